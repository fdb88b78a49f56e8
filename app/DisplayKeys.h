#pragma once

#include "platform/DisplaySettings.h"

// The learner's display settings of each screen family: where its size, family and
// (for reading) colour theme are stored, and whose default size it takes when none is.
namespace displaykeys {

using Keys = platform::DisplaySettings::Keys;
using SizeDefault = platform::DisplaySettings::SizeDefault;

// The reading drill; the home screen's first run writes the defaults.
inline const Keys reading{QStringLiteral("settingschose1"), QStringLiteral("settingschose2"),
                          QStringLiteral("settingschose3"), SizeDefault::Reading};
// The grammar course's theory page; written with the first explanation language.
inline const Keys coursePage{QStringLiteral("chosengrammarfont1_1"), QStringLiteral("chosengrammarfont2_1"), {},
                             SizeDefault::Grammar};
// All sixteen exercise screens; written with the first explanation language.
inline const Keys exercises{QStringLiteral("chosengrammarfont1_2"), QStringLiteral("chosengrammarfont2_2"), {},
                            SizeDefault::Grammar};

// The size that a first run stores for a family on a screen `width` points wide.
inline QString firstRunSize(const Keys &keys, int width)
{
    return QString::number(platform::DisplaySettings::fontBand(width).defaultSize(keys.sizeDefault));
}

} // namespace displaykeys

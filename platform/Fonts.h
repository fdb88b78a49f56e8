#pragma once

#include "platform/FontFamilies.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// The application's three font families: "Noto Sans", "Roboto" and "Open Sans",
// installed on the system (fonts-noto-core, fonts-roboto-unhinted, fonts-open-sans)
// or, where the system lacks one, loaded once from the bundle's assets/fonts/ folder
// (every .ttf and .otf there). Sizes are logical pixels, which match a phone's points.
namespace Fonts {

// The families' names and familyForChoice() are in FontFamilies.h.

// A font of one of the three families, named by the family (any letter case) or by a
// stored choice ("0", "1", anything else), so font("Roboto", 16) and font("1", 16)
// are the same font.
QFont font(const QString &familyOrChoice, int pixelSize, bool bold = false);
// The application's default family at a pixel size, for interface texts.
QFont systemFont(int pixelSize, bool bold = false);

// Whether a family resolves to itself (and not to a substitute), after the bundled
// files were loaded.
bool isAvailable(const QString &family);

} // namespace Fonts

} // namespace platform

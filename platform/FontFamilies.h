#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// The application's three font families by name, and how a stored choice names one.
// No fonts here: Fonts.h makes them (on Qt Gui); this much is shared with the core.
namespace Fonts {

inline const QString NotoSans = QStringLiteral("Noto Sans");
inline const QString Roboto = QStringLiteral("Roboto");
inline const QString OpenSans = QStringLiteral("Open Sans");

// The family of a stored font choice: "0" Noto Sans, "1" Roboto, anything else Open Sans.
QString familyForChoice(const QString &choice);

QStringList families();

} // namespace Fonts

} // namespace platform

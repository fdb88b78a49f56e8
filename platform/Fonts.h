#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

namespace platform {

// The application's three font families: "Noto Sans", "Roboto" and "Open Sans",
// installed on the system (fonts-noto-core, fonts-roboto-unhinted, fonts-open-sans)
// or, where the system lacks one, loaded once from the bundle's assets/fonts/ folder
// (every .ttf and .otf there). Sizes are logical pixels, which match a phone's points.
namespace Fonts {

inline const QString NotoSans = QStringLiteral("Noto Sans");
inline const QString Roboto = QStringLiteral("Roboto");
inline const QString OpenSans = QStringLiteral("Open Sans");

// The family of a stored font choice: "0" Noto Sans, "1" Roboto, anything else Open Sans.
QString familyForChoice(const QString &choice);

// A font of one of the three families, named by the family (any letter case) or by a
// stored choice ("0", "1", anything else), so font("Roboto", 16) and font("1", 16)
// are the same font.
QFont font(const QString &familyOrChoice, int pixelSize, bool bold = false);
// The application's default family at a pixel size, for interface texts.
QFont systemFont(int pixelSize, bool bold = false);

// Whether a family resolves to itself (and not to a substitute), after the bundled
// files were loaded.
bool isAvailable(const QString &family);
QStringList families();

} // namespace Fonts

} // namespace platform

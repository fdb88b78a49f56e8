#include "platform/Fonts.h"

#include "platform/Bundle.h"

#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>

namespace platform {

namespace {

bool resolves(const QString &family)
{
    QFont f(family);
    f.setStyleStrategy(QFont::NoFontMerging);
    return QFontInfo(f).family().compare(family, Qt::CaseInsensitive) == 0;
}

// Loads the bundle's font files once, if one of the families is not installed. The
// check asks the font database for the names alone: loading a face of each family
// (as QFontInfo does) would cost a font match per family at start-up, for families
// the first screen may not draw.
void ensureFamilies()
{
    static bool done = false;
    if (done || !qGuiApp)
        return;
    done = true;
    const QStringList installed = QFontDatabase::families();
    bool missing = false;
    for (const QString &family : Fonts::families())
        missing = missing || !installed.contains(family, Qt::CaseInsensitive);
    if (!missing)
        return;
    const QDir dir(Bundle::root() + QStringLiteral("/assets/fonts"));
    const QStringList files = dir.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files);
    for (const QString &file : files) {
        if (QFontDatabase::addApplicationFont(dir.filePath(file)) < 0)
            qWarning("Fonts: cannot load %s", qPrintable(dir.filePath(file)));
    }
    for (const QString &family : Fonts::families()) {
        if (!resolves(family))
            qWarning("Fonts: the family \"%s\" is not available; a substitute is used", qPrintable(family));
    }
}

} // namespace

QFont Fonts::font(const QString &familyOrChoice, int pixelSize, bool bold)
{
    ensureFamilies();
    QString family;
    for (const QString &f : families()) {
        if (f.compare(familyOrChoice.trimmed(), Qt::CaseInsensitive) == 0)
            family = f;
    }
    if (family.isEmpty())
        family = familyForChoice(familyOrChoice);
    QFont font(family);
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    return font;
}

QFont Fonts::systemFont(int pixelSize, bool bold)
{
    QFont font = qGuiApp ? QGuiApplication::font() : QFont();
    font.setPixelSize(std::max(1, pixelSize));
    font.setBold(bold);
    return font;
}

bool Fonts::isAvailable(const QString &family)
{
    ensureFamilies();
    return resolves(family);
}

} // namespace platform

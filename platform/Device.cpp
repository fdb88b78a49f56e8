#include "platform/Device.h"

namespace platform {

namespace {

QString &languageOverride()
{
    static QString value;
    return value;
}

} // namespace

QString Device::preferredLanguageFor(const QLocale &locale)
{
    if (locale.language() == QLocale::C)
        return QStringLiteral("en-US");
    // "de_DE" -> language and territory; the script is named only where it matters.
    const QString name = locale.name(); // language_TERRITORY
    const QString language = name.section(QLatin1Char('_'), 0, 0);
    QString territory = locale.territory() == QLocale::AnyTerritory
        ? QString()
        : QLocale::territoryToCode(locale.territory());
    QString script;
    if (locale.language() == QLocale::Chinese || locale.language() == QLocale::Cantonese) {
        QLocale::Script s = locale.script();
        if (s == QLocale::AnyScript)
            s = QLocale(locale.language(), locale.territory()).script();
        script = s == QLocale::TraditionalChineseScript ? QStringLiteral("Hant") : QStringLiteral("Hans");
    }
    QString id = language;
    if (!script.isEmpty())
        id += QLatin1Char('-') + script;
    if (!territory.isEmpty())
        id += QLatin1Char('-') + territory;
    return id;
}

QString Device::preferredLanguage()
{
    if (!languageOverride().isEmpty())
        return languageOverride();
    return preferredLanguageFor(QLocale::system());
}

void Device::setPreferredLanguageOverride(const QString &identifier)
{
    languageOverride() = identifier;
}

} // namespace platform

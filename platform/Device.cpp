#include "platform/Device.h"

#include <QFile>
#include <QSysInfo>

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

namespace {

// One line of the firmware's description of the machine, or "" (a value that only
// says the maker left it blank counts as none).
QString firmwareField(const char *name)
{
    QFile file(QStringLiteral("/sys/devices/virtual/dmi/id/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString value = QString::fromUtf8(file.readLine(256)).simplified();
    static const QStringList placeholders = {QStringLiteral("To Be Filled By O.E.M."),
                                             QStringLiteral("System Product Name"),
                                             QStringLiteral("System manufacturer"),
                                             QStringLiteral("Default string"), QStringLiteral("Not Specified")};
    for (const QString &p : placeholders)
        if (value.compare(p, Qt::CaseInsensitive) == 0)
            return {};
    return value;
}

} // namespace

QString Device::model()
{
    const QString vendor = firmwareField("sys_vendor");
    const QString product = firmwareField("product_name");
    const QString named = (vendor + QLatin1Char(' ') + product).simplified();
    if (!named.isEmpty())
        return named;
    return QStringLiteral("PC (") + QSysInfo::currentCpuArchitecture() + QLatin1Char(')');
}

QString Device::systemVersion()
{
    return QSysInfo::prettyProductName();
}

} // namespace platform

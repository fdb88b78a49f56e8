#include "app/HomeFirstRun.h"

#include "app/DisplayKeys.h"

#include "app/DudoConfig.h"
#include "app/LanguageTable.h"
#include "app/ReadingStatistics.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QStringList>

const QString HomeFirstRun::kMarker = QStringLiteral("firtsun.plist");

namespace {

const QString kFontSize = QStringLiteral("settingschose1");
const QString kFontFamily = QStringLiteral("settingschose2");
const QString kColourTheme = QStringLiteral("settingschose3");
const QString kLanguageKey = QStringLiteral("chosenlangkey");
const QString kLanguageCode = QStringLiteral("chosenlangstring");

// The stored interface language is kept when it is whole (both its key and its code)
// and the language table lists it; a table that cannot be read cannot tell, and the
// choice stays.
bool isUsableLanguage(const DudoConfig &mc)
{
    const QString key = mc.settings().setting(kLanguageKey);
    const QString code = mc.settings().setting(kLanguageCode);
    if (key.isEmpty() || code.isEmpty())
        return false;
    return LanguageTable::isInterfaceLanguage(key, code).value_or(true);
}

} // namespace

bool HomeFirstRun::isDue(const DudoConfig &mc)
{
    return !platform::Documents::fileExists(kMarker) || !mc.settings().exist();
}

QString HomeFirstRun::readingFontSize(int width)
{
    return displaykeys::firstRunSize(displaykeys::reading, width);
}

bool HomeFirstRun::isUsableReadingSetting(const QString &key, const QString &value)
{
    if (key == kFontSize) {
        bool ok = false;
        const int size = value.trimmed().toInt(&ok);
        return ok && size > 0;
    }
    if (key == kFontFamily)
        return QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}.contains(value);
    if (key == kColourTheme)
        return QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}
            .contains(value);
    return false;
}

bool HomeFirstRun::run(DudoConfig &mc, int width)
{
    // The table is made when missing; a repeated set-up keeps the learner's rows.
    if (!ReadingStatistics().createTable())
        qWarning("Home: the reading statistics table could not be created");

    // Without readable settings the set-up starts from none (a damaged file was
    // moved aside as it was read).
    mc.settings().start();

    if (!isUsableLanguage(mc))
        mc.firstsborlang();

    const QString defaults[][2] = {
        {kFontSize, readingFontSize(width)}, {kFontFamily, QStringLiteral("0")}, {kColourTheme, QStringLiteral("0")}};
    for (const auto &[key, value] : defaults) {
        if (!isUsableReadingSetting(key, mc.settings().setting(key)))
            mc.settings().setSetting(key, value);
    }

    // The marker says the set-up is done: it is written only once the settings are,
    // so a failed write makes the next load try again.
    if (!mc.settings().saveSettings()) {
        qWarning("Home: the settings file %s could not be written; the first-run set-up will run again",
                 qPrintable(mc.settings().filePathSettingsChangedNew()));
        return false;
    }
    if (!platform::PropertyList::writeDictionaryAtomically({}, platform::Documents::filePath(kMarker))) {
        qWarning("Home: the marker %s could not be written", qPrintable(kMarker));
        return false;
    }
    return true;
}

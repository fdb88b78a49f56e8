#include "app/DudoConfig.h"

#include "app/DisplayKeys.h"
#include "app/GrammarStatistics.h"
#include "app/LanguageTable.h"

#include "platform/Bundle.h"
#include "platform/Device.h"
#include "platform/PropertyList.h"

#include <QRegularExpression>

#include <memory>
#include <mutex>

const QString DudoConfig::kSettingsFile = QStringLiteral("SettingsChangedNew.plist");
const QString DudoConfig::kFirstRunMarker = QStringLiteral("megafirstrun.plist");
const QString DudoConfig::kGrammarStatistics = QStringLiteral("DudoStatGrammarName.db");

namespace {

std::mutex &sharedMutex()
{
    static std::mutex m;
    return m;
}

std::unique_ptr<DudoConfig> &sharedInstance()
{
    static std::unique_ptr<DudoConfig> instance;
    return instance;
}

QVariantMap bundleDictionary(const QString &name)
{
    return platform::Bundle::dictionary(name).value_or(QVariantMap());
}

} // namespace

DudoConfig *DudoConfig::saved()
{
    std::lock_guard lock(sharedMutex());
    auto &instance = sharedInstance();
    if (!instance) {
        instance = std::make_unique<DudoConfig>();
        instance->initall();
        instance->initgrammar();
    }
    return instance.get();
}

void DudoConfig::resetSharedForTesting()
{
    std::lock_guard lock(sharedMutex());
    sharedInstance().reset();
}

QString DudoConfig::deviceLanguageOf(const QString &identifier)
{
    return identifier.left(2);
}

QString DudoConfig::normalisedLanguageOf(const QString &identifier)
{
    const QString two = deviceLanguageOf(identifier);
    if (two == QLatin1String("zh")) {
        if (identifier.size() >= 7)
            return identifier.left(7).remove(QLatin1Char('-')).toLower();
        // A short form such as zh-HK names no script: take it from the region.
        static const QStringList traditional = {QStringLiteral("zh-HK"), QStringLiteral("zh-TW"),
                                                QStringLiteral("zh-MO")};
        return traditional.contains(identifier, Qt::CaseInsensitive) ? QStringLiteral("zhhant")
                                                                     : QStringLiteral("zhhans");
    }
    if (two == QLatin1String("yu"))
        return QStringLiteral("zhhant");
    return two;
}

bool DudoConfig::isContentIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[a-z0-9_]+\\z"));
    return pattern.match(name).hasMatch();
}

void DudoConfig::initall()
{
    const QString preferred = platform::Device::preferredLanguage();
    languages_.devicelang1 = deviceLanguageOf(preferred);
    languages_.truelang = normalisedLanguageOf(preferred);
    setSettings_main_app(bundleDictionary(QStringLiteral("settings_main_app")));
    settings_.load(platform::Documents::filePath(kSettingsFile));
    settings_module_main_ = bundleDictionary(QStringLiteral("settings_module_main_quorlith"));

    if (!platform::Documents::fileExists(kFirstRunMarker)) {
        GrammarStatistics().createTables();
        platform::PropertyList::writeDictionaryAtomically({}, platform::Documents::filePath(kFirstRunMarker));
    }
}

void DudoConfig::initgrammar()
{
    settings_module_grammar_ = bundleDictionary(QStringLiteral("settings_module_grammar"));
}

void DudoConfig::setSettings_main_app(const QVariantMap &settings)
{
    settings_main_app_ = settings;
    cipher_.useKeysOf(settings);
}

// ---- texts ----

TextDictionary DudoConfig::localizationwithbase(const QString &base, const QString &table) const
{
    return InterfaceTextTable::read(base, table, languages_.chosenlangstring, InterfaceTextTable::Cells::Encrypted,
                                    cipher_);
}

TextDictionary DudoConfig::localization_without_crypt(const QString &base, const QString &table) const
{
    return InterfaceTextTable::read(base, table, languages_.chosenlangstring, InterfaceTextTable::Cells::Plain,
                                    cipher_);
}

// ---- default languages ----

void DudoConfig::firstsborlang()
{
    const auto found = LanguageTable::defaultSearches(LanguageTable::Table::Interface,
                                                      platform::Device::preferredLanguage(), languages_.truelang);
    for (const auto &row : found) {
        if (row) {
            languages_.chosenlangkey = row->key;
            languages_.chosenlangstring = row->loc;
            break;
        }
    }
    settings_.setSetting(QStringLiteral("chosenlangkey"), languages_.chosenlangkey);
    settings_.setSetting(QStringLiteral("chosenlangstring"), languages_.chosenlangstring);
}

void DudoConfig::firstsborgrammarlangandsettings(int width)
{
    const auto found = LanguageTable::defaultSearches(LanguageTable::Table::Explanation,
                                                      platform::Device::preferredLanguage(), languages_.truelang);
    ChosenLanguages &l = languages_;
    for (const auto &row : found) {
        if (row) {
            l.chosengrammarlangkey = row->key;
            l.chosengrammarlangstring = row->loc;
            break;
        }
    }
    if (const auto &row = found[1]) {
        l.chosengrammarlangkey2 = row->key;
        l.chosengrammarlangstring2 = row->loc;
    }
    if (const auto &row = found[2]) {
        l.chosengrammarlangkey3 = row->key;
        l.chosengrammarlangstring3 = row->loc;
    }

    LearnerSettings &s = settings_;
    s.setSetting(displaykeys::coursePage.size, displaykeys::firstRunSize(displaykeys::coursePage, width));
    s.setSetting(displaykeys::exercises.size, displaykeys::firstRunSize(displaykeys::exercises, width));
    s.setSetting(displaykeys::coursePage.family, QStringLiteral("0"));
    s.setSetting(displaykeys::exercises.family, QStringLiteral("0"));
    s.setSetting(QStringLiteral("chosengrammarlangkey"), l.chosengrammarlangkey);
    s.setSetting(QStringLiteral("chosengrammarlangstring"), l.chosengrammarlangstring);
    s.setSetting(QStringLiteral("chosengrammarlangkey2"), l.chosengrammarlangkey2);
    s.setSetting(QStringLiteral("chosengrammarlangstring2"), l.chosengrammarlangstring2);
    s.setSetting(QStringLiteral("chosengrammarlangkey3"), l.chosengrammarlangkey3);
    s.setSetting(QStringLiteral("chosengrammarlangstring3"), l.chosengrammarlangstring3);
    s.saveSettings();
}

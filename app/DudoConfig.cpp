#include "app/DudoConfig.h"

#include "app/DisplayKeys.h"
#include "app/GrammarStatistics.h"

#include "db/Database.h"
#include "platform/Bundle.h"
#include "platform/Crypto.h"
#include "platform/Device.h"
#include "platform/PropertyList.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <mutex>

const QString DudoConfig::kSettingsFile = QStringLiteral("SettingsChangedNew.plist");
const QString DudoConfig::kFirstRunMarker = QStringLiteral("megafirstrun.plist");
const QString DudoConfig::kGrammarStatistics = QStringLiteral("DudoStatGrammarName.db");

namespace {

const QString kUntranslated = QStringLiteral("$*$*$*$*");
const QString kInterfaceLanguages = QStringLiteral("basesql_module_localization_app_locale_ios");
const QString kInterfaceLanguageTable = QStringLiteral("table_module_localization_app_locale_ios");
const QString kExplanationLanguages = QStringLiteral("basesql_module_grammar_locale");
const QString kExplanationLanguageTable = QStringLiteral("table_module_grammar_locale");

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

bool DudoConfig::isSafeIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    return pattern.match(name).hasMatch();
}

bool DudoConfig::isContentIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[a-z0-9_]+\\z"));
    return pattern.match(name).hasMatch();
}

void DudoConfig::initall()
{
    const QString preferred = platform::Device::preferredLanguage();
    devicelang1 = deviceLanguageOf(preferred);
    truelang = normalisedLanguageOf(preferred);
    settings_main_app = bundleDictionary(QStringLiteral("settings_main_app"));
    filePathSettingsChangedNew = platform::Documents::filePath(kSettingsFile);

    SettingsChangedNew.reset();
    if (const auto stored = platform::PropertyList::readDictionary(filePathSettingsChangedNew)) {
        SettingsDictionary settings;
        for (auto it = stored->cbegin(); it != stored->cend(); ++it)
            settings.insert(it.key(), it.value().toString());
        SettingsChangedNew = settings;
    } else if (const QFileInfo info(filePathSettingsChangedNew); info.isFile() && info.size() > 0) {
        // A file that is there but does not parse would block every later save: it is
        // kept under a dated name and the home screen makes the default settings again.
        const QString aside = platform::Documents::moveAside(filePathSettingsChangedNew);
        if (aside.isNull())
            qWarning("Settings: %s does not parse and could not be moved aside",
                     qPrintable(filePathSettingsChangedNew));
        else
            qWarning("Settings: %s does not parse; it is kept as %s and the defaults are used",
                     qPrintable(filePathSettingsChangedNew), qPrintable(aside));
    }

    settings_module_main = bundleDictionary(QStringLiteral("settings_module_main_quorlith"));

    if (!platform::Documents::fileExists(kFirstRunMarker)) {
        GrammarStatistics().createTables();
        platform::PropertyList::writeDictionaryAtomically({}, platform::Documents::filePath(kFirstRunMarker));
    }
}

void DudoConfig::initgrammar()
{
    settings_module_grammar = bundleDictionary(QStringLiteral("settings_module_grammar"));
}

// ---- settings ----

QString DudoConfig::setting(const QString &key) const
{
    if (!SettingsChangedNew)
        return {};
    const auto it = SettingsChangedNew->constFind(key);
    return it == SettingsChangedNew->cend() ? QString() : it.value();
}

void DudoConfig::setSetting(const QString &key, const QString &value)
{
    if (!SettingsChangedNew)
        return;
    if (value.isNull())
        SettingsChangedNew->remove(key);
    else
        SettingsChangedNew->insert(key, value);
}

bool DudoConfig::saveSettings() const
{
    if (!SettingsChangedNew)
        return false;
    QVariantMap out;
    for (auto it = SettingsChangedNew->cbegin(); it != SettingsChangedNew->cend(); ++it)
        out.insert(it.key(), it.value());
    return platform::PropertyList::writeDictionaryAtomically(out, filePathSettingsChangedNew);
}

// ---- texts ----

TextDictionary DudoConfig::loadTexts(const QString &base, const QString &table, bool encrypted) const
{
    TextDictionary texts;
    // A table name cannot be bound as a parameter; only a plain identifier may stand
    // in the statement.
    if (!isSafeIdentifier(table))
        return texts;
    db::Connection connection = db::Connection::openResource(base);
    db::Query rows = connection.query(QStringLiteral("SELECT * FROM [") + table
                                      + QStringLiteral("] ORDER BY [open_key_localization]"));
    // A column the table lacks, or no chosen language at all, reads as no text.
    const int keyColumn = rows.columnIndex(QStringLiteral("open_key_localization"));
    const int enColumn = rows.columnIndex(QStringLiteral("en"));
    const int chosenColumn = chosenlangstring.isNull() ? -1 : rows.columnIndex(chosenlangstring);
    while (rows.next()) {
        const QString key = rows.text(keyColumn);
        if (key.isEmpty())
            continue;
        const QString cell = rows.text(chosenColumn);
        QString text;
        if (encrypted) {
            text = Decrypt(cell);
            // Only an empty or marked translation falls back to English; one that is
            // not UTF-8 stays no text.
            if (!text.isNull() && (text.isEmpty() || text.contains(kUntranslated)))
                text = Decrypt(rows.text(enColumn));
        } else if (!cell.isEmpty()) {
            text = cell;
        } else {
            // The English cell of a plain table is stored plain, for the readers who
            // chose English; a fallback decrypts it and takes it as it stands when it
            // is not ciphertext, so the English text shows either way.
            const QString english = rows.text(enColumn);
            text = Decrypt(english);
            if (!text.isNull() && text.isEmpty())
                text = english;
        }
        // A text that is not UTF-8 cannot be shown: it reads as the empty string.
        texts.insert(key, text.isNull() ? QStringLiteral("") : text);
    }
    return texts;
}

TextDictionary DudoConfig::localizationwithbase(const QString &base, const QString &table) const
{
    return loadTexts(base, table, true);
}

TextDictionary DudoConfig::localization_without_crypt(const QString &base, const QString &table) const
{
    return loadTexts(base, table, false);
}

// ---- language searches ----

std::optional<DudoConfig::LanguageRow> DudoConfig::searchLanguage(db::Connection &connection, const QString &table,
                                                                  int attempt) const
{
    const QString select = QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] WHERE ");
    db::Query rows;
    switch (attempt) {
    case 1:
        rows = connection.query(select + QStringLiteral("[key_ios] = ?"), {platform::Device::preferredLanguage()});
        break;
    case 2:
        rows = connection.query(select + QStringLiteral("[key_loc] = ? AND ([priority] = 2 OR [priority] = 3)"),
                                {truelang});
        break;
    default:
        rows = connection.query(select + QStringLiteral("[priority] = 3"));
        break;
    }
    if (!rows.next())
        return std::nullopt;
    return LanguageRow{rows.text(QStringLiteral("key_lang")), rows.text(QStringLiteral("key_loc"))};
}

void DudoConfig::firstsborlang()
{
    db::Connection languages = db::Connection::openResource(kInterfaceLanguages);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (const auto row = searchLanguage(languages, kInterfaceLanguageTable, attempt)) {
            chosenlangkey = row->key;
            chosenlangstring = row->loc;
            break;
        }
    }
    languages.close();
    setSetting(QStringLiteral("chosenlangkey"), chosenlangkey);
    setSetting(QStringLiteral("chosenlangstring"), chosenlangstring);
}

std::optional<bool> DudoConfig::isInterfaceLanguage(const QString &key, const QString &code) const
{
    db::Connection languages = db::Connection::openResource(kInterfaceLanguages);
    db::Query rows = languages.query(QStringLiteral("SELECT count(*) FROM [") + kInterfaceLanguageTable
                                         + QStringLiteral("] WHERE [key_lang] = ? AND [key_loc] = ?"),
                                     {key, code});
    if (!rows.next())
        return std::nullopt;
    return rows.int32(0) > 0;
}

void DudoConfig::firstsborgrammarlangandsettings(int width)
{
    db::Connection languages = db::Connection::openResource(kExplanationLanguages);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (const auto row = searchLanguage(languages, kExplanationLanguageTable, attempt)) {
            chosengrammarlangkey = row->key;
            chosengrammarlangstring = row->loc;
            break;
        }
    }
    if (const auto row = searchLanguage(languages, kExplanationLanguageTable, 2)) {
        chosengrammarlangkey2 = row->key;
        chosengrammarlangstring2 = row->loc;
    }
    if (const auto row = searchLanguage(languages, kExplanationLanguageTable, 3)) {
        chosengrammarlangkey3 = row->key;
        chosengrammarlangstring3 = row->loc;
    }
    languages.close();

    setSetting(displaykeys::coursePage.size, displaykeys::firstRunSize(displaykeys::coursePage, width));
    setSetting(displaykeys::exercises.size, displaykeys::firstRunSize(displaykeys::exercises, width));
    setSetting(displaykeys::coursePage.family, QStringLiteral("0"));
    setSetting(displaykeys::exercises.family, QStringLiteral("0"));
    setSetting(QStringLiteral("chosengrammarlangkey"), chosengrammarlangkey);
    setSetting(QStringLiteral("chosengrammarlangstring"), chosengrammarlangstring);
    setSetting(QStringLiteral("chosengrammarlangkey2"), chosengrammarlangkey2);
    setSetting(QStringLiteral("chosengrammarlangstring2"), chosengrammarlangstring2);
    setSetting(QStringLiteral("chosengrammarlangkey3"), chosengrammarlangkey3);
    setSetting(QStringLiteral("chosengrammarlangstring3"), chosengrammarlangstring3);
    saveSettings();
}

// ---- decryption ----

QString DudoConfig::Decrypt(const QString &text) const
{
    if (text.isNull())
        return QStringLiteral("");
    const auto cipher = platform::base64DecodeStrict(text);
    if (!cipher)
        return QStringLiteral("");

    // The key and vector are decoded again only when settings_main_app was replaced.
    if (!cachedSettings_.isSharedWith(settings_main_app)) {
        cachedSettings_ = settings_main_app;
        const QString keyText = settings_main_app.value(QStringLiteral("content_key")).toString();
        const QString ivText = settings_main_app.value(QStringLiteral("4")).toString();
        key_ = platform::base64DecodeStrict(keyText).value_or(QByteArray());
        iv_ = platform::base64DecodeStrict(ivText).value_or(QByteArray());
    }

    const auto plain = platform::aes256CbcDecrypt(*cipher, key_, iv_);
    if (!plain)
        return QStringLiteral("");
    if (plain->isEmpty())
        return QStringLiteral("");
    if (!QByteArrayView(*plain).isValidUtf8())
        return {};
    return QString::fromUtf8(*plain);
}

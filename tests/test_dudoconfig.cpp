/*
 * Checks the app configuration object against throwaway data folders and fixture bundles. Each
 * test builds database tables as SQL text, puts them into the bundle, optionally sets a preferred
 * device language, runs initall and then a language search, grammar-slot setup or text loader, and
 * checks what ends up in memory and in the settings file. The device-language override and the
 * shared configuration are process-wide, so cleanup resets both after every test. Further cases
 * cover identifier checks, first-run statistics and its marker, when settings may be written,
 * property-list round trips and damaged binary property lists.
 */
#include "app/DudoConfig.h"
#include "db/Database.h"
#include "platform/Bundle.h"
#include "platform/Crypto.h"
#include "platform/Device.h"
#include "platform/PropertyList.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using testenv::FixtureBundle;

namespace {

// Column list shared by every locale table; localeTable fills only key_lang, key_ios, key_loc and
// priority, so name, country, key_flag and sorting stay NULL in every fixture.
const char *kLocaleColumns = "(key_lang TEXT, key_ios TEXT, key_loc TEXT, name TEXT, name_en TEXT, "
                             "country TEXT, priority INTEGER, key_flag TEXT, sorting INTEGER)";

// One locale row: key goes to key_lang, ios to key_ios (the whole device identifier), loc to
// key_loc (the language string the search returns); the tests use priority 3 for the row a failed
// search falls back to.
struct LocaleRow {
    const char *key;
    const char *ios;
    const char *loc;
    int priority;
};

// Builds one SQL script: the CREATE statement, then one INSERT per row, in the order given.
QString localeTable(const QString &table, const QList<LocaleRow> &rows)
{
    QString sql = "CREATE TABLE " + table + " " + kLocaleColumns + ";";
    // The first arg call fills %1 to %4 and the second fills %5; for example {"1", "en-US", "en",
    // 3} gives VALUES ('1', 'en-US', 'en', 3). The strings go between single quotes as given, so
    // fixture values must not hold a quote.
    for (const LocaleRow &r : rows)
        sql += QString("INSERT INTO %1 (key_lang, key_ios, key_loc, priority) VALUES ('%2', '%3', '%4', %5);")
                   .arg(table, r.key, r.ios, r.loc)
                   .arg(r.priority);
    return sql;
}

// A text table row: key, English cell, German cell (null = NULL).
struct TextRow {
    // Goes into open_key_localization and is never encrypted, even when the cells are.
    QString key;
    QString en;
    QString de;
};

// Builds a text table with a key column and en and de columns; with encrypted set, each non-empty
// cell is passed through FixtureBundle::encrypt, while empty cells stay empty and null cells stay
// NULL either way.
QString textTable(const QString &table, const QList<TextRow> &rows, bool encrypted)
{
    QString sql = "CREATE TABLE " + table + " (open_key_localization TEXT, en TEXT, de TEXT);";
    for (const TextRow &r : rows) {
        // A null QString becomes the SQL literal NULL; an empty string is quoted as is, so the
        // loaders see an empty cell and a missing cell as two different cases.
        auto cell = [&](const QString &s) {
            if (s.isNull())
                return QStringLiteral("NULL");
            return FixtureBundle::sql(encrypted && !s.isEmpty() ? FixtureBundle::encrypt(s) : s);
        };
        sql += "INSERT INTO " + table + " VALUES (" + FixtureBundle::sql(r.key) + ", " + cell(r.en) + ", "
            + cell(r.de) + ");";
    }
    return sql;
}

// An encrypted cell whose plain bytes are not UTF-8.
QString notUtf8Cell()
{
    // Encrypts raw bytes with the fixture's key and IV directly, because FixtureBundle::encrypt
    // takes a QString and so could only produce valid text.
    const auto cipher = platform::aes256CbcEncrypt(QByteArray("\xff\xfe\xfd"), FixtureBundle::key(), FixtureBundle::iv());
    // The cipher is stored as base64 text like the other encrypted cells; if encryption fails, the
    // cell is a null string.
    return cipher ? QString::fromLatin1(platform::base64Encode(*cipher)) : QString();
}

// The first row is the only one with priority 3; interfaceLanguageSearch drops it with
// removeFirst, so it must stay first. Each language has several rows, so a search can match either
// the whole identifier or only the language.
const QList<LocaleRow> kInterfaceRows = {
    {"1", "en-US", "en", 3}, {"2", "en-GB", "en", 0},     {"3", "de-DE", "de", 2},
    {"4", "de-AT", "de", 0}, {"5", "zh-Hans-CN", "zhhans", 2}, {"6", "zh-Hant-TW", "zhhant", 2},
};

} // namespace

class DudoConfigTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every test function; without it the language override and the shared
    // configuration from one case would carry over into the next.
    void cleanup()
    {
        platform::Device::setPreferredLanguageOverride(QString());
        DudoConfig::resetSharedForTesting();
    }

    // As the rows show, devicelang1 is the identifier's first two characters ("yue-Hant-HK" gives
    // "yu"), while truelang sorts Chinese by script or region: Hans or CN gives zhhans; Hant, TW
    // or HK gives zhhant.
    void deviceLanguageCodes_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<QString>("devicelang1");
        QTest::addColumn<QString>("truelang");
        QTest::newRow("en-GB") << "en-GB" << "en" << "en";
        QTest::newRow("de-DE") << "de-DE" << "de" << "de";
        QTest::newRow("zh-Hans-CN") << "zh-Hans-CN" << "zh" << "zhhans";
        QTest::newRow("zh-Hant-TW") << "zh-Hant-TW" << "zh" << "zhhant";
        QTest::newRow("yue-Hant-HK") << "yue-Hant-HK" << "yu" << "zhhant";
        QTest::newRow("zh-HK short") << "zh-HK" << "zh" << "zhhant";
        QTest::newRow("zh-CN short") << "zh-CN" << "zh" << "zhhans";
    }

    void deviceLanguageCodes()
    {
        QFETCH(QString, preferred);
        QFETCH(QString, devicelang1);
        QFETCH(QString, truelang);
        // The folder and bundle are declared before the configuration, so they are destroyed after
        // it and stay in place for as long as it can read them.
        testenv::DataFolder data;
        FixtureBundle bundle;
        // The override must be set before initall, which reads the device language.
        platform::Device::setPreferredLanguageOverride(preferred);
        DudoConfig c;
        c.initall();
        QCOMPARE(c.languages().devicelang1, devicelang1);
        QCOMPARE(c.languages().truelang, truelang);
    }

    void preferredLanguageFromLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("identifier");
        // The C locale maps to en-US, and the Chinese locales gain a script part (Hans or Hant)
        // that the plain locale name lacks.
        QTest::newRow("C") << "C" << "en-US";
        QTest::newRow("de_DE") << "de_DE" << "de-DE";
        QTest::newRow("en_GB") << "en_GB" << "en-GB";
        QTest::newRow("zh_CN") << "zh_CN" << "zh-Hans-CN";
        QTest::newRow("zh_TW") << "zh_TW" << "zh-Hant-TW";
        QTest::newRow("yue_HK") << "yue_HK" << "yue-Hant-HK";
    }

    void preferredLanguageFromLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, identifier);
        QCOMPARE(platform::Device::preferredLanguageFor(QLocale(locale)), identifier);
    }

    void interfaceLanguageSearch_data()
    {
        QTest::addColumn<QString>("preferred");
        QTest::addColumn<bool>("withPriority3");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("loc");
        // Expected search order: a row whose identifier equals the whole device identifier, then a
        // row matched by truelang, then the priority-3 row; with none of these, key and string
        // stay null.
        QTest::newRow("whole identifier") << "de-AT" << true << "4" << "de";
        QTest::newRow("en-GB row exists") << "en-GB" << true << "2" << "en";
        QTest::newRow("en-IE by truelang") << "en-IE" << true << "1" << "en";
        QTest::newRow("de-CH by truelang") << "de-CH" << true << "3" << "de";
        QTest::newRow("zh-Hans-SG by truelang") << "zh-Hans-SG" << true << "5" << "zhhans";
        QTest::newRow("yue-Hant-HK by truelang") << "yue-Hant-HK" << true << "6" << "zhhant";
        QTest::newRow("fr-FR falls to priority 3") << "fr-FR" << true << "1" << "en";
        QTest::newRow("no priority 3, no match") << "fr-FR" << false << QString() << QString();
    }

    void interfaceLanguageSearch()
    {
        QFETCH(QString, preferred);
        QFETCH(bool, withPriority3);
        QFETCH(QString, key);
        QFETCH(QString, loc);
        testenv::DataFolder data;
        FixtureBundle bundle;
        QList<LocaleRow> rows = kInterfaceRows;
        // Drops the en-US priority-3 row, so fr-FR matches nothing and has nothing to fall back
        // to.
        if (!withPriority3)
            rows.removeFirst();
        bundle.addDatabase("basesql_module_localization_app_locale_ios",
                           localeTable("table_module_localization_app_locale_ios", rows));
        platform::Device::setPreferredLanguageOverride(preferred);
        DudoConfig c;
        c.initall();
        // Gives the settings an empty dictionary in memory; without one, setSetting is ignored
        // (see settingsWithoutAFileStayNil) and the chosen key would never be stored.
        c.settings().replace(SettingsDictionary());
        c.firstsborlang();
        QCOMPARE(c.languages().chosenlangkey, key);
        QCOMPARE(c.languages().chosenlangstring, loc);
        QCOMPARE(c.settings().setting("chosenlangkey"), key);
        // chosenlangstring is only added to the changed settings when a row matched; with no
        // match, the chosenlangkey setting reads back as null.
        QCOMPARE(c.settings().SettingsChangedNew()->contains("chosenlangstring"), !loc.isNull());
        // The caller writes the file.
        QVERIFY(!QFile::exists(c.settings().filePathSettingsChangedNew()));
    }

    void explanationLanguagesAndFontBands_data()
    {
        // The widths sit on both sides of the band edges at 400 and 700, and each expected size is
        // the grammar default of its band: 22, 26 and 34.
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("size");
        QTest::newRow("399") << 399 << "22";
        QTest::newRow("400") << 400 << "26";
        QTest::newRow("699") << 699 << "26";
        QTest::newRow("700") << 700 << "34";
    }

    void explanationLanguagesAndFontBands()
    {
        QFETCH(int, width);
        QFETCH(QString, size);
        testenv::DataFolder data;
        FixtureBundle bundle;
        bundle.addDatabase("basesql_module_grammar_locale",
                           localeTable("table_module_grammar_locale",
                                       {{"1", "en-US", "en", 3}, {"2", "ru-RU", "ru", 2}, {"3", "de-DE", "de", 2}}));
        platform::Device::setPreferredLanguageOverride("de-AT");
        DudoConfig c;
        c.initall();
        c.settings().replace(SettingsDictionary());
        // Unlike firstsborlang, this call writes the settings file itself, so the test reads the
        // result from disk rather than from memory.
        c.firstsborgrammarlangandsettings(width);
        // Slot 1 by truelang (no whole-identifier row), slot 2 the same query again,
        // slot 3 the priority-3 row.
        QCOMPARE(c.languages().chosengrammarlangkey, QString("3"));
        QCOMPARE(c.languages().chosengrammarlangkey2, QString("3"));
        QCOMPARE(c.languages().chosengrammarlangkey3, QString("1"));
        const auto stored = platform::PropertyList::readDictionary(c.settings().filePathSettingsChangedNew());
        QVERIFY(stored);
        QCOMPARE(stored->value("chosengrammarfont1_1").toString(), size);
        QCOMPARE(stored->value("chosengrammarfont1_2").toString(), size);
        // The second font slot stores the family choice, which starts at "0".
        QCOMPARE(stored->value("chosengrammarfont2_1").toString(), QString("0"));
        QCOMPARE(stored->value("chosengrammarlangstring3").toString(), QString("en"));
        // The language string must be stored as a text value in the property list, not as a number
        // or any other type.
        QCOMPARE(stored->value("chosengrammarlangstring").typeId(), QMetaType::QString);
    }

    // With fr-FR, no priority-3 row and no ru match, none of the five language entries is written,
    // but the font size for width 390 is still stored as 22.
    void explanationSlotsStayEmptyWithoutAnyMatch()
    {
        testenv::DataFolder data;
        FixtureBundle bundle;
        bundle.addDatabase("basesql_module_grammar_locale",
                           localeTable("table_module_grammar_locale", {{"2", "ru-RU", "ru", 2}}));
        platform::Device::setPreferredLanguageOverride("fr-FR");
        DudoConfig c;
        c.initall();
        c.settings().replace(SettingsDictionary());
        c.firstsborgrammarlangandsettings(390);
        QVERIFY(c.languages().chosengrammarlangkey.isNull());
        const auto stored = platform::PropertyList::readDictionary(c.settings().filePathSettingsChangedNew());
        QVERIFY(stored);
        for (const char *k : {"chosengrammarlangkey", "chosengrammarlangstring", "chosengrammarlangkey2",
                              "chosengrammarlangkey3", "chosengrammarlangstring3"})
            QVERIFY2(!stored->contains(k), k);
        QCOMPARE(stored->value("chosengrammarfont1_1").toString(), QString("22"));
    }

    void encryptedLoader_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        // Rows: 1 translated, 2 marked untranslated, 3 empty German, 4 NULL German,
        // 5 English empty too, key 6 twice (the later row wins), and 7 a German cell
        // that decrypts to bytes that are not UTF-8 (no text, not the English one).
        QTest::newRow("German") << "de" << "1=Eins|2=Two|3=Three|4=Four|5=|6=Sechs neu|7=";
        // With English chosen, the non-UTF-8 German cell is never read, so row 7 shows its English
        // text; "fr" has no column, and a null choice acts the same, both falling back to English.
        QTest::newRow("English") << "en" << "1=One|2=Two|3=Three|4=Four|5=|6=Six new|7=Seven";
        QTest::newRow("missing column") << "fr" << "1=One|2=Two|3=Three|4=Four|5=|6=Six new|7=Seven";
        QTest::newRow("no language") << QString() << "1=One|2=Two|3=Three|4=Four|5=|6=Six new|7=Seven";
    }

    void encryptedLoader()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        testenv::DataFolder data;
        FixtureBundle bundle;
        bundle.addMainSettings();
        // Rows 1 to 6 are encrypted by textTable; row 7 is built by hand so that its German cell
        // can hold the cipher of bytes that are not UTF-8.
        bundle.addDatabase("texts", textTable("t",
                                              {{"1", "One", "Eins"},
                                               {"2", "Two", "Zwei $*$*$*$* noch"},
                                               {"3", "Three", ""},
                                               {"4", "Four", QString()},
                                               {"5", "", ""},
                                               {"6", "Six", "Sechs"},
                                               {"6", "Six new", "Sechs neu"}},
                                              true)
                                        + "INSERT INTO t VALUES ('7', " + FixtureBundle::sql(FixtureBundle::encrypt("Seven"))
                                        + ", " + FixtureBundle::sql(notUtf8Cell()) + ");");
        DudoConfig c;
        c.initall();
        // Set after initall, and read when the loader runs, to choose which column is read.
        c.languages().chosenlangstring = chosen;
        const TextDictionary texts = c.localizationwithbase("texts", "t");
        QStringList got;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            got << it.key() + "=" + it.value();
        QCOMPARE(got.join('|'), expected);
    }

    void plainLoader_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");
        // English cells are stored plain for English readers; row 3's is encrypted, as
        // a table may store it for the fallback. Rows: 1 translated, 2 carrying the
        // marker (it means nothing here), 3 empty German, 4 NULL German, 5 English
        // empty too. Whenever English serves as the fallback both kinds of cell read.
        const QString cipherThree = FixtureBundle::encrypt("Three");
        QTest::newRow("German") << "de" << "1=Eins|2=Zwei $*$*$*$*|3=Three|4=Four|5=";
        // When English is the chosen column it is read plain, so row 3's encrypted English cell
        // comes back as the cipher text itself; in the German row, row 3's empty German falls back
        // to English, which is decrypted to "Three".
        QTest::newRow("English") << "en" << "1=One|2=Two|3=" + cipherThree + "|4=Four|5=";
        QTest::newRow("missing column") << "fr" << "1=One|2=Two|3=Three|4=Four|5=";
        QTest::newRow("no language") << QString() << "1=One|2=Two|3=Three|4=Four|5=";
    }

    void plainLoader()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        testenv::DataFolder data;
        FixtureBundle bundle;
        bundle.addMainSettings();
        // Row 3 is left out here and added by hand below, with an encrypted English cell and an
        // empty German one.
        bundle.addDatabase("plain", textTable("t",
                                              {{"1", "One", "Eins"},
                                               {"2", "Two", "Zwei $*$*$*$*"},
                                               {"4", "Four", QString()},
                                               {"5", "", ""}},
                                              false)
                                        + "INSERT INTO t VALUES ('3', " + FixtureBundle::sql(FixtureBundle::encrypt("Three"))
                                        + ", '');");
        DudoConfig c;
        c.initall();
        c.languages().chosenlangstring = chosen;
        const TextDictionary texts = c.localization_without_crypt("plain", "t");
        QStringList got;
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            got << it.key() + "=" + it.value();
        QCOMPARE(got.join('|'), expected);
    }

    void identifierChecks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<bool>("content");
        // A content identifier must also be lower case, so the upper-case statistics table name is
        // safe but not content; a trailing line break fails both checks.
        QTest::newRow("lower") << "table_module_a1" << true << true;
        QTest::newRow("upper") << "MegastatGrammarTable" << true << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("trailing line break") << "abc\n" << false << false;
        QTest::newRow("bracket") << "t]" << false << false;
        QTest::newRow("quote") << "t'" << false << false;
        QTest::newRow("dot dot") << ".." << false << false;
        QTest::newRow("slash") << "a/b" << false << false;
        QTest::newRow("space") << "a b" << false << false;
    }

    void identifierChecks()
    {
        QFETCH(QString, name);
        QFETCH(bool, safe);
        QFETCH(bool, content);
        QCOMPARE(db::isSafeIdentifier(name), safe);
        QCOMPARE(DudoConfig::isContentIdentifier(name), content);
    }

    void loaderRefusesATableNameThatIsNotAnIdentifier()
    {
        testenv::DataFolder data;
        FixtureBundle bundle;
        bundle.addMainSettings();
        bundle.addDatabase("texts", textTable("t", {{"1", "One", "Eins"}}, true));
        DudoConfig c;
        c.initall();
        c.languages().chosenlangstring = "de";
        // A table name that fails the identifier check gives an empty dictionary instead of
        // running the query; an unknown database is also empty, and a valid name still loads
        // afterwards.
        QVERIFY(c.localizationwithbase("texts", "t] UNION SELECT 1,2,3 --").isEmpty());
        QVERIFY(c.localizationwithbase("missing", "t").isEmpty());
        QCOMPARE(c.localizationwithbase("texts", "t").value("1"), QString("Eins"));
    }

    void firstRunCreatesStatisticsAndMarker()
    {
        testenv::DataFolder data;
        FixtureBundle bundle;
        DudoConfig c;
        c.initall();
        const QString marker = data.path() + "/megafirstrun.plist";
        QVERIFY(QFile::exists(marker));
        // The first run leaves the marker holding an empty dictionary and writes no settings file.
        QCOMPARE(platform::PropertyList::readDictionary(marker), std::optional<QVariantMap>(QVariantMap()));
        QVERIFY(!c.settings().exist());

        {
            // The block closes this connection before the next configuration opens the same file;
            // the SELECT checks that all eight column names exist.
            db::Connection stats = db::Connection::openDocument("DudoStatGrammarName.db");
            QVERIFY(stats.exec("INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'b', 't', 'l', 3, 1, 75)"));
            QVERIFY(stats.exec("INSERT INTO MegastatGrammarTableCheck VALUES (1, 'b', 'x', 2)"));
            db::Query cols = stats.query("SELECT keylang, type, base, tablename, link, da, net, procent "
                                         "FROM MegastatGrammarTable");
            QVERIFY(cols.isValid());
        }
        // Returns -1 when the query yields no row; 2 means the single row inserted into each table
        // survived.
        auto count = [] {
            db::Connection stats = db::Connection::openDocument("DudoStatGrammarName.db");
            db::Query q = stats.query("SELECT (SELECT COUNT(*) FROM MegastatGrammarTable) + "
                                      "(SELECT COUNT(*) FROM MegastatGrammarTableCheck)");
            return q.next() ? q.int32(0) : -1;
        };

        // With the marker in place a new start keeps the statistics.
        DudoConfig again;
        again.initall();
        QCOMPARE(count(), 2);

        // Without it the first run comes again (a marker that could not be written, say):
        // the tables are made where missing, and the learner's rows survive it.
        QVERIFY(QFile::remove(marker));
        DudoConfig recreated;
        recreated.initall();
        QCOMPARE(count(), 2);
        QVERIFY(QFile::exists(marker));
    }

    void settingsWithoutAFileStayNil()
    {
        testenv::DataFolder data;
        FixtureBundle bundle;
        DudoConfig c;
        c.initall();
        c.settings().setSetting("settingschose1", "18");
        // Before replace there is no dictionary, so the value is dropped, saving fails and no file
        // appears.
        QVERIFY(c.settings().setting("settingschose1").isNull());
        QVERIFY(!c.settings().saveSettings());
        QVERIFY(!QFile::exists(c.settings().filePathSettingsChangedNew()));

        c.settings().replace(SettingsDictionary());
        c.settings().setSetting("settingschose1", "18");
        c.settings().setSetting("gone", "x");
        // Setting a null value removes the key, so "gone" is missing when the file is read back.
        c.settings().setSetting("gone", QString());
        QVERIFY(c.settings().saveSettings());
        DudoConfig reread;
        reread.initall();
        QCOMPARE(reread.settings().SettingsChangedNew(), std::optional<SettingsDictionary>({{"settingschose1", "18"}}));
    }

    void bundleSettingsAreLoaded()
    {
        testenv::DataFolder data;
        FixtureBundle bundle;
        bundle.addMainSettings();
        bundle.addPlist("settings_module_main_quorlith", {{"bazaquotesname", "quotes"}});
        bundle.addPlist("settings_module_grammar", {{"storyboard_main", "Grammar"}});
        // saved() returns the same shared instance on every call until cleanup resets it.
        DudoConfig *shared = DudoConfig::saved();
        QCOMPARE(DudoConfig::saved(), shared);
        QCOMPARE(shared->settings_module_main().value("bazaquotesname").toString(), QString("quotes"));
        QCOMPARE(shared->settings_module_grammar().value("storyboard_main").toString(), QString("Grammar"));
        // Comes from the main settings that addMainSettings puts into the bundle.
        QVERIFY(shared->settings_main_app().contains("4"));
        QCOMPARE(shared->settings().filePathSettingsChangedNew(), data.path() + "/SettingsChangedNew.plist");
    }

    void propertyListsRoundTripAndOtherReadersAgree()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("s.plist");
        const QVariantMap written = {{"chosenlangkey", "3"}, {"name", "Grüße & <tags>"}, {"empty", ""}};
        // The round trip must keep the empty string, the non-ASCII letters and the XML-special
        // characters; writing into a directory that does not exist fails instead of creating it.
        QVERIFY(platform::PropertyList::writeDictionaryAtomically(written, path));
        QCOMPARE(platform::PropertyList::readDictionary(path), std::optional<QVariantMap>(written));
        QVERIFY(!platform::PropertyList::writeDictionaryAtomically(written, dir.filePath("no/such/dir/x.plist")));
        QVERIFY(!platform::PropertyList::readDictionary(dir.filePath("none.plist")));

        // Python's plistlib reads the file as a second reader; sorted keys and ensure_ascii=False
        // make the JSON output fixed and keep the letters as written.
        const QString python = QStandardPaths::findExecutable("python3");
        QVERIFY2(!python.isEmpty(), "no python3 program (scripts/setup.sh installs it)");
        QProcess p;
        p.start(python, {"-c", "import plistlib,sys,json; print(json.dumps(plistlib.load(open(sys.argv[1],'rb')), "
                               "sort_keys=True, ensure_ascii=False))",
                         path});
        // Waits up to ten seconds for the script to finish.
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                 QString(R"({"chosenlangkey": "3", "empty": "", "name": "Grüße & <tags>"})"));
    }

    // Damaged binary property lists read as none; a text holding a 0 byte used to stop
    // the program inside the property-list library.
    void damagedBinaryPropertyListsReadAsNone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // { "a\0b": "x" } and { "k": "a\0b" }, the texts in UTF-16.
        QTest::newRow("a key with a 0 character")
            << QByteArray::fromHex("62706c6973743030d10102630061000000625178080b12000000000000010100000000000000030000"
                                   "0000000000000000000000000014");
        QTest::newRow("a string with a 0 character")
            << QByteArray::fromHex("62706c6973743030d10102516b63006100000062080b0d000000000000010100000000000000030000"
                                   "0000000000000000000000000014");
        // A list cut off partway; like the two rows above, it must give no dictionary rather than
        // a partial one.
        QTest::newRow("cut short") << QByteArray::fromHex("62706c6973743030d10102516b5178");
    }
    void damagedBinaryPropertyListsReadAsNone()
    {
        QFETCH(QByteArray, bytes);
        // parseDictionary reads bytes from memory, so these cases need no file.
        QVERIFY(!platform::PropertyList::parseDictionary(bytes));
    }
};

QTEST_GUILESS_MAIN(DudoConfigTest)
#include "test_dudoconfig.moc"

// What the home screen and the reading library ask of the data, without a screen: the
// first-run set-up over settings that read, are damaged or are missing; the quote drawn
// from the quotes database; the interface language and texts both screens take.

#include "app/DudoConfig.h"
#include "app/LanguageTable.h"
#include "app/HomeContent.h"
#include "app/HomeFirstRun.h"
#include "app/MainInterface.h"
#include "platform/Bundle.h"
#include "platform/Device.h"
#include "platform/PropertyList.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QSet>
#include <QtTest>

#include <memory>

using testenv::FixtureBundle;

// QVERIFY for a function that returns a value.
#define QVERIFY_RETURN(statement, value)                                                                               \
    do {                                                                                                               \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))                         \
            return value;                                                                                              \
    } while (false)

namespace {

QVariantMap settingsFile(const DudoConfig &mc)
{
    return platform::PropertyList::readDictionary(mc.settings().filePathSettingsChangedNew()).value_or(QVariantMap());
}

SettingsDictionary strings(const QVariantMap &map)
{
    SettingsDictionary out;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        out.insert(it.key(), it.value().toString());
    return out;
}

// The interface language the built bundle picks for en-US, and the reading defaults of
// a screen 390 points wide.
const QVariantMap kDefaults{{"chosenlangkey", "1"},   {"chosenlangstring", "en"}, {"settingschose1", "16"},
                            {"settingschose2", "0"},  {"settingschose3", "0"}};

QVariantMap with(QVariantMap map, const QVariantMap &changes)
{
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().isNull())
            map.remove(it.key());
        else
            map.insert(it.key(), it.value());
    }
    return map;
}

// A bundle with the quotes database "quotes" (made by `sql`, none when it is empty) and
// the main module's settings naming `table` in it.
struct QuoteBundle {
    FixtureBundle bundle;
    QVariantMap settings;

    QuoteBundle(const QString &table, const QString &sql)
    {
        settings = {{"bazaquotesname", "quotes"}, {"bazaquotestable", table}};
        if (!sql.isEmpty())
            bundle.addDatabase(QStringLiteral("quotes"), sql);
    }
};

const QString kQuotes = QStringLiteral("CREATE TABLE table_quotes (text TEXT, author TEXT);");

} // namespace

class TestHomeContent : public QObject {
    Q_OBJECT

    std::unique_ptr<testenv::DataFolder> data_;

    // The shared object as the home screen's load finds it, over the settings file
    // `stored` (none when it is not a map).
    std::unique_ptr<DudoConfig> loadWith(const QVariant &stored)
    {
        if (stored.typeId() == QMetaType::QVariantMap)
            QVERIFY_RETURN(platform::PropertyList::writeDictionaryAtomically(
                               stored.toMap(), platform::Documents::filePath(DudoConfig::kSettingsFile)),
                           nullptr);
        auto mc = std::make_unique<DudoConfig>();
        mc->initall();
        return mc;
    }

private slots:
    void init()
    {
        data_ = std::make_unique<testenv::DataFolder>();
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Device::setPreferredLanguageOverride(QStringLiteral("en-US"));
    }

    void cleanup()
    {
        platform::Device::setPreferredLanguageOverride(QString());
        platform::Bundle::setRoot(QString());
        data_.reset();
    }

    // ---- the first-run set-up --------------------------------------------------------

    void firstRunKeepsWhatTheLearnerChose_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariantMap>("expected");

        const QVariantMap learner{{"chosenlangkey", "23"},         {"chosenlangstring", "de"},
                                  {"settingschose1", "20"},        {"settingschose2", "2"},
                                  {"settingschose3", "3"},         {"chosengrammarfont1_1", "26"},
                                  {"chosengrammarlangkey", "7"},   {"chosengrammarlangstring", "ru"}};

        QTest::newRow("no settings file") << QVariant() << kDefaults;
        QTest::newRow("empty settings") << QVariant(QVariantMap()) << kDefaults;
        QTest::newRow("every choice kept") << QVariant(learner) << learner;
        // A size outside every band is still a size: the display keeps it in the band.
        QTest::newRow("size outside the bands") << QVariant(with(learner, {{"settingschose1", "40"}}))
                                                << with(learner, {{"settingschose1", "40"}});
        QTest::newRow("missing reading settings")
            << QVariant(with(learner, {{"settingschose1", {}}, {"settingschose2", {}}, {"settingschose3", {}}}))
            << with(learner, {{"settingschose1", "16"}, {"settingschose2", "0"}, {"settingschose3", "0"}});
        QTest::newRow("unusable reading settings")
            << QVariant(with(learner, {{"settingschose1", "big"}, {"settingschose2", "5"}, {"settingschose3", "-1"}}))
            << with(learner, {{"settingschose1", "16"}, {"settingschose2", "0"}, {"settingschose3", "0"}});
        QTest::newRow("language the table does not list")
            << QVariant(with(learner, {{"chosenlangkey", "77"}, {"chosenlangstring", "fr"}}))
            << with(learner, {{"chosenlangkey", "1"}, {"chosenlangstring", "en"}});
        QTest::newRow("language key and code of two languages")
            << QVariant(with(learner, {{"chosenlangkey", "23"}, {"chosenlangstring", "fr"}}))
            << with(learner, {{"chosenlangkey", "1"}, {"chosenlangstring", "en"}});
        QTest::newRow("language code without its key")
            << QVariant(with(learner, {{"chosenlangkey", {}}})) << with(learner, {{"chosenlangkey", "1"}, {"chosenlangstring", "en"}});
    }

    // The marker is gone (or was never written): the set-up runs over what the
    // settings file holds, gives defaults only where a value is missing or unusable,
    // and writes the settings and then the marker.
    void firstRunKeepsWhatTheLearnerChose()
    {
        QFETCH(QVariant, stored);
        QFETCH(QVariantMap, expected);
        std::unique_ptr<DudoConfig> mc = loadWith(stored);
        QVERIFY(mc);
        QVERIFY(HomeFirstRun::isDue(*mc));

        QVERIFY(HomeFirstRun::run(*mc, 390));
        QCOMPARE(settingsFile(*mc), expected);
        QCOMPARE(*mc->settings().SettingsChangedNew(), strings(expected));
        QVERIFY(platform::Documents::fileExists(HomeFirstRun::kMarker));
        QVERIFY(!HomeFirstRun::isDue(*mc));
    }

    void usableReadingSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("usable");
        const QString size = QStringLiteral("settingschose1");
        const QString family = QStringLiteral("settingschose2");
        const QString theme = QStringLiteral("settingschose3");
        QTest::newRow("size 16") << size << "16" << true;
        QTest::newRow("size 34") << size << "34" << true;
        QTest::newRow("size 99, outside every band") << size << "99" << true;
        QTest::newRow("size 0") << size << "0" << false;
        QTest::newRow("size -2") << size << "-2" << false;
        QTest::newRow("size 16.5") << size << "16.5" << false;
        QTest::newRow("size in words") << size << "sixteen" << false;
        QTest::newRow("size empty") << size << "" << false;
        QTest::newRow("size none") << size << QString() << false;
        for (const char *v : {"0", "1", "2"})
            QTest::addRow("family %s", v) << family << v << true;
        QTest::newRow("family 3") << family << "3" << false;
        QTest::newRow("family ' 1'") << family << " 1" << false;
        QTest::newRow("family empty") << family << "" << false;
        for (const char *v : {"0", "1", "2", "3"})
            QTest::addRow("theme %s", v) << theme << v << true;
        QTest::newRow("theme 4") << theme << "4" << false;
        QTest::newRow("theme -1") << theme << "-1" << false;
    }
    void usableReadingSettings()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QTEST(HomeFirstRun::isUsableReadingSetting(key, value), "usable");
    }

    // Without a language table to ask, a stored language cannot be found wanting: it
    // stays, and the reading defaults are still added.
    void storedLanguageStaysWithoutALanguageTable()
    {
        FixtureBundle bundle;
        bundle.addMainSettings();
        std::unique_ptr<DudoConfig> mc =
            loadWith(QVariantMap{{"chosenlangkey", "23"}, {"chosenlangstring", "de"}, {"settingschose2", "1"}});
        QVERIFY(mc);
        QVERIFY(!LanguageTable::isInterfaceLanguage("23", "de").has_value());

        QVERIFY(HomeFirstRun::run(*mc, 700));
        QCOMPARE(settingsFile(*mc), (QVariantMap{{"chosenlangkey", "23"},
                                                 {"chosenlangstring", "de"},
                                                 {"settingschose1", "30"},
                                                 {"settingschose2", "1"},
                                                 {"settingschose3", "0"}}));
    }

    // Due while the marker is missing and while there are no readable settings; once
    // run, not due until one of them goes again.
    void dueWhileTheMarkerOrTheSettingsAreMissing()
    {
        std::unique_ptr<DudoConfig> mc = loadWith(QVariant());
        QVERIFY(HomeFirstRun::isDue(*mc));
        QVERIFY(HomeFirstRun::run(*mc, 390));
        QVERIFY(!HomeFirstRun::isDue(*mc));

        mc->settings().replace(std::nullopt); // a damaged file was moved aside
        QVERIFY(HomeFirstRun::isDue(*mc));
        QVERIFY(HomeFirstRun::run(*mc, 390));
        QVERIFY(!HomeFirstRun::isDue(*mc));

        QVERIFY(QFile::remove(platform::Documents::filePath(HomeFirstRun::kMarker)));
        QVERIFY(HomeFirstRun::isDue(*mc));
    }

    // ---- the quote -------------------------------------------------------------------

    void quoteFromTheQuotesTable_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("author");
        const QString one = kQuotes + QStringLiteral("INSERT INTO table_quotes VALUES ('Be brief.', 'A. Writer');");
        QTest::newRow("one quote") << "table_quotes" << one << true << "Be brief." << "A. Writer";
        QTest::newRow("no author") << "table_quotes"
                                   << kQuotes + "INSERT INTO table_quotes VALUES ('Unsigned.', NULL);" << true
                                   << "Unsigned." << QString();
        QTest::newRow("no rows") << "table_quotes" << kQuotes << false << QString() << QString();
        QTest::newRow("no database") << "table_quotes" << QString() << false << QString() << QString();
        QTest::newRow("no such table") << "table_sayings" << one << false << QString() << QString();
        QTest::newRow("no table named") << "" << one << false << QString() << QString();
        // Spliced into the statement, this name would read a quote of its own.
        QTest::newRow("name with SQL in it") << "table_quotes] UNION SELECT 'injected' AS text, 'x' AS author --"
                                             << kQuotes << false << QString() << QString();
    }
    void quoteFromTheQuotesTable()
    {
        QFETCH(QString, table);
        QFETCH(QString, sql);
        QFETCH(bool, drawn);
        QuoteBundle bundle(table, sql);
        const std::optional<home::Quote> quote = home::randomQuote(bundle.settings);
        QCOMPARE(quote.has_value(), drawn);
        if (quote) {
            QTEST(quote->text, "text");
            QTEST(quote->author, "author");
        }
    }

    // Drawn at random at every call: each quote of the table comes up.
    void everyQuoteComesUp()
    {
        QuoteBundle bundle(QStringLiteral("table_quotes"),
                           kQuotes + QStringLiteral("INSERT INTO table_quotes VALUES ('One', 'A'), ('Two', 'B'), "
                                                    "('Three', 'C');"));
        QSet<QString> seen;
        for (int i = 0; i < 200 && seen.size() < 3; ++i) {
            const std::optional<home::Quote> quote = home::randomQuote(bundle.settings);
            QVERIFY(quote);
            seen.insert(quote->text + QLatin1Char('/') + quote->author);
        }
        QCOMPARE(seen, (QSet<QString>{"One/A", "Two/B", "Three/C"}));
    }

    // ---- the interface language and texts --------------------------------------------

    void interfaceLanguageAndTexts_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("books");
        QTest::newRow("German") << QVariant(QVariantMap{{"chosenlangkey", "23"}, {"chosenlangstring", "de"}}) << "23"
                                << "de" << "Bücher";
        QTest::newRow("French") << QVariant(QVariantMap{{"chosenlangkey", "19"}, {"chosenlangstring", "fr"}}) << "19"
                                << "fr" << "Livres";
        // No language chosen: the English texts.
        QTest::newRow("no settings") << QVariant() << QString() << QString() << "Books";
    }
    void interfaceLanguageAndTexts()
    {
        QFETCH(QVariant, stored);
        std::unique_ptr<DudoConfig> mc = loadWith(stored);
        QVERIFY(mc);
        mc->languages().chosenlangkey = QStringLiteral("left over");
        MainInterface::takeChosenLanguage(*mc);
        QTEST(mc->languages().chosenlangkey, "key");
        QTEST(mc->languages().chosenlangstring, "code");
        MainInterface::loadTexts(*mc);
        QTEST(mc->texts().localization_app.value(QStringLiteral("700002")), "books");
    }
};

QTEST_GUILESS_MAIN(TestHomeContent)
#include "test_home_content.moc"

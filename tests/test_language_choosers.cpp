// The two language choosers (explanation language of the grammar course, interface
// language of the application): grouping, the device's languages first, the
// accordion, a choice and what it writes, flags, and the way a choice reaches the
// course and the home screen.
//
// With QUORLITH_SCREENSHOTS=<folder> set, both choosers with a group open are also
// saved there as language-{grammar,module}-{light,dark}.png, at twice the density.

#include "app/DudoConfig.h"
#include "app/LanguageChooser.h"
#include "db/Database.h"
#include "grammar/course/CourseButton.h"
#include "grammar/course/CourseWebView.h"
#include "grammar/course/ViewControllerNewSuperGrammarLang.h"
#include "main/home/ViewController.h"
#include "modules/language/Code_UIViewController_module_localization_app.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/ControlButton.h"
#include "platform/Device.h"
#include "platform/MainQueue.h"
#include "platform/PropertyList.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "resources/Storyboards.h"
#include "support/TestEnv.h"
#include "course_model_lists.h"
#include "test_grammar_course_fixture.h"

#include <QDir>
#include <QPointer>
#include <QtTest>

#include <memory>

using platform::Appearance;
using platform::ControlButton;
using platform::Window;
using testenv::FixtureBundle;

namespace {

// Each data-driven test runs once per kind, and `namesOf` turns the kind into the names the test
// checks against.
enum class Kind { Grammar, Module };

// `database` and `table` name the locale table the fixture builds, `keySetting` and `locSetting`
// are the settings-file keys a choice writes, and `imagePrefix` and `colorPrefix` begin the flag
// image and colour names the cells report. `storyboard` also prefixes the data-row names.
struct Names {
    QString database, table, storyboard, identifier, keySetting, locSetting, imagePrefix, colorPrefix;
};

// Any kind other than Grammar gets the interface-language names. The strings are compared
// literally with what the screens report, so each must stay exactly as written.
Names namesOf(Kind kind)
{
    if (kind == Kind::Grammar)
        return {"basesql_module_grammar_locale", "table_module_grammar_locale", "Grammar",
                "ViewControllerNewSuperGrammarLang", "chosengrammarlangkey", "chosengrammarlangstring",
                "image_module_grammar_localization_", "color_module_grammar_language_table_background_"};
    return {"basesql_module_localization_app_locale_ios", "table_module_localization_app_locale_ios", "Localization",
            "Code_UIViewController_module_localization_app", "chosenlangkey", "chosenlangstring",
            "image_module_localizatinon_app_localization_", "color_module_localization_app_background_"};
}

// One row of a language table; its display order is its place in the list given.
struct Row {
    // The fields become `key_lang`, `key_ios`, `key_loc`, `name_en`, `country` and `key_flag`, in
    // that order. `name` is derived from `nameEn`.
    QString key, ios, loc, nameEn, country, flag;
};

// Only four English names have a native form here. Any other name is returned unchanged, so an
// "English" group header reads "English | English" while a "German" one reads "Deutsch | German".
QString nativeName(const QString &english)
{
    // Built once, on the first call.
    static const QMap<QString, QString> names = {{"German", "Deutsch"}, {"Russian", "Русский"},
                                                 {"Chinese (Simplified)", "简体中文"},
                                                 {"Chinese (Traditional)", "繁體中文"}};
    return names.value(english, english);
}

// Gives one `CREATE TABLE` and one `INSERT` per row, with `priority` always 1 and `sorting` set to
// ten times the row's position plus one. For `kFour`, "1" gets 10, "3" (German) gets 30 and "4"
// gets 40.
QString localeTableSql(const QString &table, const QList<Row> &rows)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (key_lang TEXT, key_ios TEXT, key_loc TEXT, name TEXT, name_en TEXT, "
                                 "country TEXT, priority INTEGER, key_flag TEXT, sorting INTEGER);")
                      .arg(table);
    // Stored last first: the screens have to order by `sorting` themselves.
    for (qsizetype i = rows.size() - 1; i >= 0; --i) {
        // `i` counts down, so the rows are inserted last first.
        const Row &r = rows[i];
        // The eight-argument `arg` fills %1 to %8 in order, and the following `arg` fills the only
        // placeholder left, %9, with the sorting value. Every text goes through
        // `FixtureBundle::sql` before it is pasted into the statement.
        sql += QStringLiteral("INSERT INTO %1 VALUES (%2, %3, %4, %5, %6, %7, 1, %8, %9);")
                   .arg(table, FixtureBundle::sql(r.key), FixtureBundle::sql(r.ios), FixtureBundle::sql(r.loc),
                        FixtureBundle::sql(nativeName(r.nameEn)), FixtureBundle::sql(r.nameEn),
                        FixtureBundle::sql(r.country), FixtureBundle::sql(r.flag))
                   .arg(10 * (i + 1));
    }
    return sql;
}

// A failed write records a test failure and returns from this helper only; the calling test
// carries on.
void writeSettingsFile(const QVariantMap &settings)
{
    QVERIFY(platform::PropertyList::writeDictionaryAtomically(
        settings, platform::Documents::filePath(DudoConfig::kSettingsFile)));
}

// A missing or unparsable file gives an empty map, so a later `value(...).toString()` yields an
// empty string rather than failing.
QVariantMap readSettingsFile()
{
    return platform::PropertyList::readDictionary(platform::Documents::filePath(DudoConfig::kSettingsFile))
        .value_or(QVariantMap());
}

// A bundle with both language tables holding the same rows, the module's texts, and
// the built asset catalogue (colours, check marks, flags); English (key "1") chosen
// in both.
class Fixture {
public:
    // None of the rows the tests build with the default "ja-JP" has a Japanese `ios` key, so with
    // that device language the rows keep their `sorting` order.
    explicit Fixture(const QList<Row> &rows, const QString &device = QStringLiteral("ja-JP"))
    {
        platform::Device::setPreferredLanguageOverride(device);
        DudoConfig::resetSharedForTesting();
        bundle.addMainSettings();
        // The built asset catalogue is copied in so that colour, check mark and flag names
        // resolve. `Appearance::reload` is called only after the copy.
        testenv::copyTree(testenv::builtBundle() + QStringLiteral("/assets"),
                                bundle.path() + QStringLiteral("/assets"));
        Appearance::reload();
        // Both choosers read the same rows, so every data-driven test can expect the same groups
        // for either kind.
        for (Kind kind : {Kind::Grammar, Kind::Module})
            bundle.addDatabase(namesOf(kind).database, localeTableSql(namesOf(kind).table, rows));
        // Points the interface-language module at the "texts" base and its table "t". These are
        // created just below, with key 700001 in English and German.
        bundle.addPlist(QStringLiteral("settings_module_localization_app"),
                        {{"storyboard_main", "Localization"},
                         {"storyboard_class", "Code_UIViewController_module_localization_app"},
                         {"bazalocalizationname", "texts"},
                         {"bazalocalizationtable", "t"}});
        bundle.addDatabase(QStringLiteral("texts"),
                           QStringLiteral("CREATE TABLE t (open_key_localization TEXT, en TEXT, de TEXT);"
                                          "INSERT INTO t VALUES ('700001', 'App language', 'App-Sprache');"));
        // English (key "1") is written to the file and to the shared object alike. A test can then
        // tell what a choice changed, and that the other chooser's key stayed "1".
        writeSettingsFile({{"chosenlangkey", "1"}, {"chosenlangstring", "en"},
                           {"chosengrammarlangkey", "1"}, {"chosengrammarlangstring", "en"}});
        mc = DudoConfig::saved();
        mc->languages().chosenlangkey = QStringLiteral("1");
        mc->languages().chosenlangstring = QStringLiteral("en");
        mc->languages().chosengrammarlangkey = QStringLiteral("1");
        mc->languages().chosengrammarlangstring = QStringLiteral("en");
        // Lists every row key, so the grammar chooser shows all rows unless a test narrows
        // `grammarlangs`.
        for (const Row &r : rows)
            mc->languages().grammarlangs << r.key;
    }

    // The window goes first, then the shared configuration and the device override are cleared, so
    // the next test starts from defaults.
    ~Fixture()
    {
        window.reset();
        DudoConfig::resetSharedForTesting();
        platform::Device::setPreferredLanguageOverride(QString());
    }

    // The chooser presented over a blank screen, loaded.
    LanguageChooser *show(Kind kind)
    {
        // Each call builds a fresh window and root. That lets a test change the configuration and
        // show a chooser again, as `grammarListsOnlyTheCourseLanguages` and
        // `deviceLanguagesComeFirst` do.
        window = std::make_unique<Window>();
        window->resize(390, 844);
        root = new platform::ViewController;
        window->setRootViewController(root);
        window->show();
        // `qobject_cast` yields null if the storyboard entry is no `LanguageChooser`; callers use
        // the result at once.
        auto *chooser = qobject_cast<LanguageChooser *>(
            platform::Storyboard::instantiate(namesOf(kind).storyboard, namesOf(kind).identifier));
        // Presented without animation. `processEvents` then lets the screen load its table before
        // the test reads it.
        root->presentViewController(chooser, false);
        QCoreApplication::processEvents();
        return chooser;
    }

    testenv::DataFolder data;
    FixtureBundle bundle;
    // Points at the object `DudoConfig::saved()` returns; the fixture never deletes it.
    DudoConfig *mc = nullptr;
    std::unique_ptr<Window> window;
    // A `QPointer`, so it reads null once the root view controller is deleted.
    QPointer<platform::ViewController> root;
};

// Null when section `s` has no header view or its header is not a `LanguageHeaderCell`.
LanguageHeaderCell *header(LanguageChooser *c, int s)
{
    return qobject_cast<LanguageHeaderCell *>(c->views().table->headerView(s));
}

LanguageRowCell *cell(LanguageChooser *c, int s, int r)
{
    return qobject_cast<LanguageRowCell *>(c->views().table->cellAt(s, r));
}

// Clicks the centre of the button through `QTest`, so the button's own click handling runs as it
// would for a user.
void tap(ControlButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// One size per group in display order. For rows English, English, German the result is {2, 1}.
QList<int> groupSizes(const LanguageChooser *c)
{
    QList<int> sizes;
    for (const QStringList &keys : c->groupKeys())
        sizes << int(keys.size());
    return sizes;
}

// Flattens the groups' iOS keys in display order. Tests compare the result with `rowIosKeys` to
// check that grouping keeps the row order.
QStringList displayedIos(const LanguageChooser *c)
{
    QStringList ios;
    for (const QStringList &group : c->groupIosKeys())
        ios << group;
    return ios;
}

// Gives three groups: English with two rows (United States, United Kingdom), German with key "3"
// and locale "de", and Russian. Several tests rely on these exact positions and values.
const QList<Row> kFour = {
    {"1", "en-US", "en", "English", "United States", "us"},
    {"2", "en-GB", "en", "English", "United Kingdom", "gb"},
    {"3", "de-DE", "de", "German", "Germany", "de"},
    {"4", "ru-RU", "ru", "Russian", "Russia", "ru"},
};

} // namespace

// Needed for `Kind` to serve as a `QTest` data column and go through `QFETCH`.
Q_DECLARE_METATYPE(Kind)

class TestLanguageChoosers : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Transitions run at time scale 0 and the web engine is off for the whole run. Storyboards
        // are cleared and registered again so `instantiate` finds the screens.
        platform::Transition::setTimeScale(0);
        grammar::GrammarWebView::setEngineEnabled(false);
        platform::Storyboard::clear();
        resources::registerStoryboards();
    }

    // Runs after every test function, undoing the dark or light override that `screenshots` sets.
    void cleanup() { Appearance::setOverride(Appearance::Style::Unspecified); }

    // Five cases for each kind, ten rows in all.
    void groupsAreRunsOfEqualEnglishNames_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QStringList>("englishNames");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QList<int>>("sizes");
        // A group is a run of equal adjacent English names, not a set. "English German English"
        // gives three groups, and names differing only in case stay apart.
        const struct {
            const char *name;
            QStringList englishNames, groups;
            QList<int> sizes;
        } cases[] = {
            {"English English German", {"English", "English", "German"}, {"English", "German"}, {2, 1}},
            {"English German English", {"English", "German", "English"}, {"English", "German", "English"}, {1, 1, 1}},
            {"compared exactly", {"English", "english"}, {"English", "english"}, {1, 1}},
            {"one row", {"German"}, {"German"}, {1}},
            {"no rows", {}, {}, {}},
        };
        for (Kind kind : {Kind::Grammar, Kind::Module})
            for (const auto &c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(namesOf(kind).storyboard, c.name)))
                    << kind << c.englishNames << c.groups << c.sizes;
    }

    // Builds one row per English name with `ios` keys "xx-0", "xx-1"…, which match no device
    // language. Table order therefore decides the run boundaries.
    void groupsAreRunsOfEqualEnglishNames()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, englishNames);
        QFETCH(QStringList, groups);
        QFETCH(QList<int>, sizes);
        QList<Row> rows;
        for (int i = 0; i < englishNames.size(); ++i)
            rows << Row{QString::number(i + 1), QStringLiteral("xx-%1").arg(i), QStringLiteral("xx"), englishNames[i],
                        QStringLiteral("Country %1").arg(i + 1), QStringLiteral("us")};
        Fixture f(rows);
        LanguageChooser *c = f.show(kind);

        // Every group starts closed: one "0" per group, no rows in any section, and headers of the
        // form native name, " | ", English name.
        QCOMPARE(c->groupNamesEn(), groups);
        QCOMPARE(groupSizes(c), sizes);
        QCOMPARE(c->views().table->numberOfSections(), groups.size());
        QCOMPARE(c->openGroups(), QStringList(groups.size(), QStringLiteral("0")));
        for (int s = 0; s < groups.size(); ++s) {
            QCOMPARE(header(c, s)->label->text(), nativeName(groups[s]) + QStringLiteral(" | ") + groups[s]);
            QCOMPARE(c->views().table->numberOfRows(s), 0);
        }
        // Every row is in exactly one group, in order.
        QStringList keys;
        // Concatenating the groups must give back every row key once, in row order.
        for (const QStringList &group : c->groupKeys())
            keys << group;
        QCOMPARE(keys, c->rowKeys());
    }

    // The "5" and "1" in `grammarlangs` leave German ("3") out.
    void grammarListsOnlyTheCourseLanguages()
    {
        // German has no content: the two English rows around it become one group.
        Fixture f({{"1", "en-US", "en", "English", "United States", "us"},
                   {"3", "de-DE", "de", "German", "Germany", "de"},
                   {"5", "en-GB", "en", "English", "United Kingdom", "gb"}});
        // The resulting group keeps table order, "1" then "5", not the order of `grammarlangs`.
        f.mc->languages().grammarlangs = {QStringLiteral("5"), QStringLiteral("1")};
        LanguageChooser *c = f.show(Kind::Grammar);
        QCOMPARE(c->groupNamesEn(), QStringList{"English"});
        QCOMPARE(c->groupKeys(), (QList<QStringList>{{"1", "5"}}));

        // A course without any listed language gives an empty list, and nothing breaks.
        f.mc->languages().grammarlangs.clear();
        c = f.show(Kind::Grammar);
        QCOMPARE(c->views().table->numberOfSections(), 0);
        tap(c->views().buttonclose);
        QCOMPARE(f.window->topViewController(), f.root.data());
    }

    // `sorting` is the plain table order. Rows matching the device language move to the front, in
    // table order, and every other row keeps its place.
    void deviceLanguagesComeFirst_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("order");
        // For example, "de-AT" puts "de-DE" first and "zh-Hant-TW" brings both Traditional Chinese
        // rows forward. "yue-Hant-HK" is expected to do the same. The last three devices match
        // nothing and must leave the order untouched.
        const QStringList sorting = {"en-US", "de-DE", "zh-Hans-CN", "zh-Hant-TW", "en-GB", "ru-RU", "zh-Hant-HK"};
        const struct {
            const char *device;
            QStringList order;
        } cases[] = {
            {"en-GB", {"en-US", "en-GB", "de-DE", "zh-Hans-CN", "zh-Hant-TW", "ru-RU", "zh-Hant-HK"}},
            {"de-AT", {"de-DE", "en-US", "zh-Hans-CN", "zh-Hant-TW", "en-GB", "ru-RU", "zh-Hant-HK"}},
            {"zh-Hans-CN", {"zh-Hans-CN", "en-US", "de-DE", "zh-Hant-TW", "en-GB", "ru-RU", "zh-Hant-HK"}},
            {"zh-Hant-TW", {"zh-Hant-TW", "zh-Hant-HK", "en-US", "de-DE", "zh-Hans-CN", "en-GB", "ru-RU"}},
            {"yue-Hant-HK", {"zh-Hant-TW", "zh-Hant-HK", "en-US", "de-DE", "zh-Hans-CN", "en-GB", "ru-RU"}},
            // No language of the table; a device text that would be SQL or a
            // wildcard if it were pasted into the query.
            {"C", sorting},
            {"x'); DROP TABLE t; --", sorting},
            {"_n-XX", sorting},
        };
        for (Kind kind : {Kind::Grammar, Kind::Module})
            for (const auto &c : cases)
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(namesOf(kind).storyboard, c.device)))
                    << kind << QString::fromUtf8(c.device) << c.order;
    }

    // Rows 3, 4 and 7 share the native names of `nativeName`, and rows 1 and 5 are both English.
    // Moving a row therefore also changes which rows are adjacent and can form a group.
    void deviceLanguagesComeFirst()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, device);
        QFETCH(QStringList, order);
        Fixture f({{"1", "en-US", "en", "English", "United States", "us"},
                   {"2", "de-DE", "de", "German", "Germany", "de"},
                   {"3", "zh-Hans-CN", "zhhans", "Chinese (Simplified)", "China", "cn"},
                   {"4", "zh-Hant-TW", "zhhant", "Chinese (Traditional)", "Taiwan", "tw"},
                   {"5", "en-GB", "en", "English", "United Kingdom", "gb"},
                   {"6", "ru-RU", "ru", "Russian", "Russia", "ru"},
                   {"7", "zh-Hant-HK", "zhhant", "Chinese (Traditional)", "Hong Kong", "hk"}},
                  device);
        LanguageChooser *c = f.show(kind);
        // Checked twice: as the row list and as the flattened groups. A second `show` must give
        // the same order again.
        QCOMPARE(c->rowIosKeys(), order);
        QCOMPARE(displayedIos(c), order);
        // The table is still there for the next opening.
        QCOMPARE(f.show(kind)->rowIosKeys(), order);
    }

    void accordionKeepsOneGroupOpen_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("grammar") << Kind::Grammar;
        QTest::newRow("module") << Kind::Module;
    }

    // Uses `kFour`, whose groups are English (2 rows), German and Russian. The header colour names
    // are the kind's prefix plus "headercell_on" or "headercell_off".
    void accordionKeepsOneGroupOpen()
    {
        QFETCH(Kind, kind);
        Fixture f(kFour);
        LanguageChooser *c = f.show(kind);
        const QString off = namesOf(kind).colorPrefix + QStringLiteral("headercell_off");
        const QString on = namesOf(kind).colorPrefix + QStringLiteral("headercell_on");

        // Opening English shows its two rows; the second row's label is the country, "United
        // Kingdom".
        tap(header(c, 0)->button);
        QCOMPARE(c->openGroups(), (QStringList{"1", "0", "0"}));
        QCOMPARE(c->views().table->numberOfRows(0), 2);
        QCOMPARE(cell(c, 0, 1)->label->text(), QStringLiteral("United Kingdom"));
        QCOMPARE(header(c, 0)->backgroundColorName(), on);
        QCOMPARE(header(c, 1)->backgroundColorName(), off);
        // The rows push in from the right.
        QCoreApplication::processEvents();
        // The transition last played on the first row must be a 0.5 push from the right with
        // ease-in-ease-out timing.
        const auto pushed = platform::Transition::lastPlayed(cell(c, 0, 0));
        QVERIFY(pushed);
        QCOMPARE(*pushed, platform::Transition::push(platform::Transition::Direction::FromRight, 0.5)
                              .withTiming(platform::Transition::Timing::EaseInEaseOut));

        // Another group's header opens it and closes the open one.
        tap(header(c, 1)->button);
        QCOMPARE(c->openGroups(), (QStringList{"0", "1", "0"}));
        QCOMPARE(c->views().table->numberOfRows(0), 0);
        QCOMPARE(c->views().table->numberOfRows(1), 1);
        QCOMPARE(header(c, 0)->backgroundColorName(), off);
        QCOMPARE(header(c, 1)->backgroundColorName(), on);

        // The open group's header closes it.
        tap(header(c, 1)->button);
        QCOMPARE(c->openGroups(), (QStringList{"0", "0", "0"}));
        QCOMPARE(c->views().table->numberOfRows(1), 0);
        QCOMPARE(header(c, 1)->backgroundColorName(), off);
    }

    // The same kind-only data as the accordion test.
    void choiceMovesTheCheckMarkAndIsStored_data() { accordionKeepsOneGroupOpen_data(); }

    // Before any tap, only the English header shows its check mark, because the fixture chose key
    // "1".
    void choiceMovesTheCheckMarkAndIsStored()
    {
        QFETCH(Kind, kind);
        const Names names = namesOf(kind);
        Fixture f(kFour);
        LanguageChooser *c = f.show(kind);
        QVERIFY(!header(c, 0)->image->isHidden()); // English is chosen
        QVERIFY(header(c, 1)->image->isHidden());

        // German is section 1, row 0: key "3", locale "de". Before the tap the row carries the
        // "cell_off" colour and no check mark.
        tap(header(c, 1)->button);
        LanguageRowCell *german = cell(c, 1, 0);
        QVERIFY(german->image1->isHidden());
        QCOMPARE(german->backgroundColorName(), names.colorPrefix + QStringLiteral("cell_off"));
        tap(german->button);

        // Stored at once, in the shared object and in the settings file; the screen stays.
        const bool grammar = kind == Kind::Grammar;
        // The choice must reach both the shared `languages()` object and the settings file under
        // the kind's own keys.
        const ChosenLanguages &chosen = f.mc->languages();
        QCOMPARE(grammar ? chosen.chosengrammarlangkey : chosen.chosenlangkey, QStringLiteral("3"));
        QCOMPARE(grammar ? chosen.chosengrammarlangstring : chosen.chosenlangstring, QStringLiteral("de"));
        const QVariantMap stored = readSettingsFile();
        QCOMPARE(stored.value(names.keySetting).toString(), QStringLiteral("3"));
        QCOMPARE(stored.value(names.locSetting).toString(), QStringLiteral("de"));
        // The other chooser's language is left alone.
        const QString otherKey = grammar ? QStringLiteral("chosenlangkey") : QStringLiteral("chosengrammarlangkey");
        QCOMPARE(stored.value(otherKey).toString(), QStringLiteral("1"));
        QCOMPARE(f.window->topViewController(), c);

        // The check marks and colours follow; the open group stays open.
        QCOMPARE(c->openGroups(), (QStringList{"0", "1", "0"}));
        // The check mark moves from the English header to the German header and to German's row,
        // whose colour becomes "cell_on".
        QVERIFY(header(c, 0)->image->isHidden());
        QVERIFY(!header(c, 1)->image->isHidden());
        QVERIFY(!cell(c, 1, 0)->image1->isHidden());
        QCOMPARE(cell(c, 1, 0)->backgroundColorName(), names.colorPrefix + QStringLiteral("cell_on"));

        // The interface-language screen shows its title in the new language at once.
        if (!grammar)
            QCOMPARE(c->views().title->text(),
                     QStringLiteral("App-Sprache"));

        // Choosing the chosen language again writes the same values again.
        QVERIFY(QFile::remove(platform::Documents::filePath(DudoConfig::kSettingsFile)));
        tap(cell(c, 1, 0)->button);
        QCOMPARE(readSettingsFile().value(names.keySetting).toString(), QStringLiteral("3"));
        QCOMPARE(readSettingsFile().value(names.locSetting).toString(), QStringLiteral("de"));

        // Closing must dismiss the chooser back to the root.
        tap(c->views().buttonclose);
        QCOMPARE(f.window->topViewController(), f.root.data());
    }

    void aChoiceThatCannotBeSavedIsLogged_data() { accordionKeepsOneGroupOpen_data(); }

    // A settings file that cannot be written (a folder stands in its place): the
    // choice holds for the session, with its check mark, and one line in the log
    // tells that it was not saved.
    void aChoiceThatCannotBeSavedIsLogged()
    {
        // A folder is put in place of the settings file so the write fails.
        QFETCH(Kind, kind);
        Fixture f(kFour);
        LanguageChooser *c = f.show(kind);
        const QString settings = platform::Documents::filePath(DudoConfig::kSettingsFile);
        QVERIFY(QFile::remove(settings));
        QVERIFY(QDir().mkpath(settings));

        const bool grammar = kind == Kind::Grammar;
        const QString message = grammar ? QStringLiteral("Explanation language: the chosen language was not saved")
                                        : QStringLiteral("Interface language: the chosen language was not saved");
        // `ignoreMessage` absorbs one such warning and fails the test if it never comes.
        // `failOnWarning` turns any further copy of it into a failure, so the message must appear
        // exactly once.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(message));
        QTest::failOnWarning(qPrintable(message));
        tap(header(c, 1)->button);
        tap(cell(c, 1, 0)->button);
        // In spite of the failed write, the shared object holds "3" and the row shows its check
        // mark. The folder is still in place.
        QCOMPARE(grammar ? f.mc->languages().chosengrammarlangkey : f.mc->languages().chosenlangkey,
                 QStringLiteral("3"));
        QVERIFY(!cell(c, 1, 0)->image1->isHidden());
        QVERIFY(QFileInfo(settings).isDir());
    }

    void keyThatIsNoPlainNumberChoosesNothing_data() { accordionKeepsOneGroupOpen_data(); }

    // The German row's key is "007". The file and the shared object must both keep "1", and the
    // German row must not gain a check mark.
    void keyThatIsNoPlainNumberChoosesNothing()
    {
        QFETCH(Kind, kind);
        Fixture f({{"1", "en-US", "en", "English", "United States", "us"},
                   {"007", "de-DE", "de", "German", "Germany", "de"}});
        LanguageChooser *c = f.show(kind);
        tap(header(c, 1)->button);
        tap(cell(c, 1, 0)->button); // its tag 7 reads back as "7", which no row has
        const QVariantMap stored = readSettingsFile();
        QCOMPARE(stored.value(namesOf(kind).keySetting).toString(), QStringLiteral("1"));
        QCOMPARE(kind == Kind::Grammar ? f.mc->languages().chosengrammarlangkey : f.mc->languages().chosenlangkey,
                 QStringLiteral("1"));
        QVERIFY(cell(c, 1, 0)->image1->isHidden());
    }

    void rowsShowTheirFlagsOrNone_data() { accordionKeepsOneGroupOpen_data(); }

    // Both rows are German, so they form one group with two rows. Flag "de" must give the kind's
    // image prefix plus "de" and a loaded pixmap. Flag "zz" must give an empty flag name and a
    // null pixmap.
    void rowsShowTheirFlagsOrNone()
    {
        QFETCH(Kind, kind);
        Fixture f({{"1", "de-DE", "de", "German", "Germany", "de"},
                   {"2", "de-XX", "de", "German", "Nowhere", "zz"}});
        LanguageChooser *c = f.show(kind);
        tap(header(c, 0)->button);
        QCOMPARE(cell(c, 0, 0)->flagName(), namesOf(kind).imagePrefix + QStringLiteral("de"));
        QVERIFY(!cell(c, 0, 0)->image2->pixmap().isNull());
        QCOMPARE(cell(c, 0, 1)->flagName(), QString());
        QVERIFY(cell(c, 0, 1)->image2->pixmap().isNull());
    }

    // The built content: every row of both language tables has its flag in the bundle.
    void builtContentHasEveryFlag_data() { accordionKeepsOneGroupOpen_data(); }

    // Reads every `key_flag` from the built table of the chosen kind and requires an image for
    // prefix plus flag. `count > 0` ensures the query found rows, so an empty table cannot pass.
    void builtContentHasEveryFlag()
    {
        QFETCH(Kind, kind);
        const Names names = namesOf(kind);
        platform::Bundle::setRoot(testenv::builtBundle());
        db::Connection languages = db::Connection::openResource(names.database);
        db::Query rows = languages.query(QStringLiteral("SELECT key_flag FROM ") + names.table);
        int count = 0;
        while (rows.next()) {
            ++count;
            const QString image = names.imagePrefix + rows.text(0);
            QVERIFY2(Appearance::hasImage(image), qPrintable(image));
        }
        QVERIFY(count > 0);
        platform::Bundle::setRoot(QString());
    }

    // A language whose code has no column in the home screen's text table: the home
    // screen shows its English texts when it appears again.
    void languageWithoutTextsShowsEnglish()
    {
        // Works on a copy of the built bundle, so the added Esperanto row (locale "eo", key "900")
        // does not touch the built content.
        testenv::DataFolder data;
        QTemporaryDir copy;
        testenv::copyTree(testenv::builtBundle(), copy.path());
        {
            db::Connection languages(copy.filePath(QStringLiteral("basesql_module_localization_app_locale_ios.db")),
                                     db::Mode::ReadWriteCreate);
            QVERIFY(languages.exec(QStringLiteral(
                "INSERT INTO table_module_localization_app_locale_ios VALUES ('900', 'eo-001', 'eo', 'Esperanto', "
                "'Esperanto', 'World', 1, 'eo', 5)")));
        }
        platform::Bundle::setRoot(copy.path());
        // A German device makes German the starting interface language; the home label is read in
        // German before any choice.
        platform::Device::setPreferredLanguageOverride(QStringLiteral("de-DE"));
        DudoConfig::resetSharedForTesting();
        platform::MainQueue::setManualClock(true);

        {
            Window window;
            window.resize(390, 844);
            auto *home = qobject_cast<ViewController *>(
                platform::Storyboard::instantiate(QStringLiteral("Main"), QStringLiteral("ViewController")));
            window.setRootViewController(home);
            window.show();
            DudoConfig *mc = DudoConfig::saved();
            QCOMPARE(mc->languages().chosenlangstring, QStringLiteral("de"));
            const QString german = home->views().l1->text();

            // Opens the interface-language module from the home screen. The Esperanto group is
            // looked up by name, because its position depends on the built rows.
            home->views().settingsb6->click();
            auto *module = qobject_cast<Code_UIViewController_module_localization_app *>(window.topViewController());
            QVERIFY(module);
            const int group = int(module->groupNamesEn().indexOf(QStringLiteral("Esperanto")));
            QVERIFY(group >= 0);
            tap(header(module, group)->button);
            tap(cell(module, group, 0)->button);
            QCOMPARE(mc->languages().chosenlangstring, QStringLiteral("eo"));
            tap(module->views().buttonclose);
            QCOMPARE(window.topViewController(), home);

            // The expected English text of key 700001 is computed afterwards by setting "en" in
            // the shared object. The home label had already been refreshed when the home screen
            // appeared again.
            const QString base = mc->settings_module_main().value(QStringLiteral("bazalocalizationname")).toString();
            const QString table = mc->settings_module_main().value(QStringLiteral("bazalocalizationtable")).toString();
            mc->languages().chosenlangstring = QStringLiteral("en");
            const QString english = mc->localizationwithbase(base, table).value(QStringLiteral("700001"));
            QVERIFY(!english.isEmpty());
            QVERIFY(english != german);
            QCOMPARE(home->views().l1->text(), english);
        }
        // The window is gone by now, since it lived in the block above; only then are the clock,
        // configuration, device override and bundle root reset.
        platform::MainQueue::setManualClock(false);
        DudoConfig::resetSharedForTesting();
        platform::Device::setPreferredLanguageOverride(QString());
        platform::Bundle::setRoot(QString());
    }

    // Through both screens: German chosen in the chooser, the course shows the section
    // that has German in German and falls back for the one that has not; English again
    // brings back the English section.
    void courseFollowsTheChosenLanguage()
    {
        // The grammar locale table uses `kFour`.
        coursefixture::Course course;
        course.bundle.addDatabase(QStringLiteral("basesql_module_grammar_locale"),
                                  localeTableSql(QStringLiteral("table_module_grammar_locale"), kFour));
        coursefixture::Course::writeSettings(QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("1"));
        const auto topic = [](const QString &title) {
            return QList<coursefixture::Topic>{coursefixture::Topic{QStringLiteral("leaf"), title, {}}};
        };
        // Section "sa" has English ("1") and German ("3") texts. Section "sb" has English and
        // Russian ("4").
        course.addSection(QStringLiteral("sa"), QStringLiteral("ta"), QStringLiteral("A"), 1);
        course.addLanguage(QStringLiteral("sa"), QStringLiteral("ta"), QStringLiteral("1"), topic("Articles"));
        course.addLanguage(QStringLiteral("sa"), QStringLiteral("ta"), QStringLiteral("3"), topic("Artikel"));
        course.addSection(QStringLiteral("sb"), QStringLiteral("tb"), QStringLiteral("B"), 2);
        course.addLanguage(QStringLiteral("sb"), QStringLiteral("tb"), QStringLiteral("1"), topic("Modal verbs"));
        course.addLanguage(QStringLiteral("sb"), QStringLiteral("tb"), QStringLiteral("4"), topic("Модальные глаголы"));
        course.addText(QStringLiteral("700004"), QStringLiteral("Explanation language"));
        DudoConfig::resetSharedForTesting();

        Window window;
        ViewControllerNewSuperGrammar *vc = coursefixture::showCourse(window);
        QCoreApplication::processEvents();
        QCOMPARE(courselists::truetitles2(vc->model().sections()), (QList<QStringList>{{"Articles"}, {"Modal verbs"}}));

        // Each pass opens the chooser from the course, checks its title (text 700004) and groups,
        // picks row 0 of the named group and closes. A `QVERIFY` inside this lambda returns from
        // the lambda only.
        const auto choose = [&](const QString &englishName) {
            vc->views().langandsettings->click();
            auto *chooser = qobject_cast<ViewControllerNewSuperGrammarLang *>(window.topViewController());
            QVERIFY(chooser);
            QCOMPARE(chooser->views().title->text(), QStringLiteral("Explanation language"));
            // Only the languages the course has: English, German, Russian.
            QCOMPARE(chooser->groupNamesEn(), (QStringList{"English", "German", "Russian"}));
            const int group = int(chooser->groupNamesEn().indexOf(englishName));
            tap(header(chooser, group)->button);
            tap(cell(chooser, group, 0)->button);
            tap(chooser->views().buttonclose);
            QCOMPARE(window.topViewController(), vc);
        };

        // German gives "Artikel" with key "3" for "sa". For "sb", which has no German, the section
        // shows the Russian title with key "4" rather than English.
        choose(QStringLiteral("German"));
        QCOMPARE(courselists::truetitles2(vc->model().sections()), (QList<QStringList>{{"Artikel"}, {"Модальные глаголы"}}));
        QCOMPARE(courselists::column(vc->model().sections(), &grammar::CourseSection::tableskeylang1), (QStringList{"3", "4"}));
        QCOMPARE(readSettingsFile().value("chosengrammarlangkey").toString(), QStringLiteral("3"));
        QCOMPARE(readSettingsFile().value("chosengrammarlangstring").toString(), QStringLiteral("de"));
        // Slots 2 and 3 stay as they were.
        QCOMPARE(readSettingsFile().value("chosengrammarlangkey2").toString(), QStringLiteral("4"));

        // Choosing English again gives key "1" and the English titles for both sections.
        choose(QStringLiteral("English"));
        QCOMPARE(courselists::truetitles2(vc->model().sections()), (QList<QStringList>{{"Articles"}, {"Modal verbs"}}));
        QCOMPARE(courselists::column(vc->model().sections(), &grammar::CourseSection::tableskeylang1), (QStringList{"1", "1"}));
        DudoConfig::resetSharedForTesting();
    }

    // The same with the built content: the section that has German explanations shows
    // them, every other section keeps its fallback language.
    void builtCourseShowsTheGermanSection()
    {
        // Runs on the built content with an English device, so the English group must come first
        // and German after it.
        testenv::DataFolder data;
        platform::Bundle::setRoot(testenv::builtBundle());
        Appearance::reload();
        platform::Device::setPreferredLanguageOverride(QStringLiteral("en-US"));
        DudoConfig::resetSharedForTesting();
        // The settings the home screen's first run leaves.
        DudoConfig::saved()->settings().replace(SettingsDictionary());
        {
            Window window;
            ViewControllerNewSuperGrammar *vc = coursefixture::showCourse(window);
            QCoreApplication::processEvents();
            // No section may show German before the choice; the list must not be empty.
            const QStringList before = courselists::column(vc->model().sections(), &grammar::CourseSection::tableskeylang1);
            QVERIFY(!before.isEmpty());
            QVERIFY(!before.contains(QStringLiteral("3")));

            vc->views().langandsettings->click();
            auto *chooser = qobject_cast<ViewControllerNewSuperGrammarLang *>(window.topViewController());
            QVERIFY(chooser);
            QCOMPARE(chooser->groupNamesEn().first(), QStringLiteral("English")); // the device's language
            const int german = int(chooser->groupNamesEn().indexOf(QStringLiteral("German")));
            QVERIFY(german > 0);
            tap(header(chooser, german)->button);
            tap(cell(chooser, german, 0)->button);
            tap(chooser->views().buttonclose);

            // After choosing German, every section either switches to "3" or keeps its earlier
            // key. At least one section must switch and at least one must keep its key.
            const QStringList after = courselists::column(vc->model().sections(), &grammar::CourseSection::tableskeylang1);
            QCOMPARE(after.size(), before.size());
            int inGerman = 0;
            for (int i = 0; i < after.size(); ++i) {
                if (after[i] == QLatin1String("3"))
                    ++inGerman;
                else
                    QCOMPARE(after[i], before[i]);
            }
            QVERIFY(inGerman > 0);
            QVERIFY(inGerman < after.size());
        }
        DudoConfig::resetSharedForTesting();
        platform::Device::setPreferredLanguageOverride(QString());
        platform::Bundle::setRoot(QString());
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("light") << QStringLiteral("light");
        QTest::newRow("dark") << QStringLiteral("dark");
    }

    // Skipped unless QUORLITH_SCREENSHOTS names a folder, which is created if needed.
    void screenshots()
    {
        const QString folder = qEnvironmentVariable("QUORLITH_SCREENSHOTS");
        if (folder.isEmpty())
            QSKIP("QUORLITH_SCREENSHOTS is not set");
        QFETCH(QString, style);
        QVERIFY(QDir().mkpath(folder));
        testenv::DataFolder data;
        platform::Bundle::setRoot(testenv::builtBundle());
        Appearance::reload();
        platform::Device::setPreferredLanguageOverride(QStringLiteral("en-US"));
        DudoConfig::resetSharedForTesting();
        // The style override chosen here is undone by `cleanup`.
        Appearance::setOverride(style == QLatin1String("dark") ? Appearance::Style::Dark : Appearance::Style::Light);
        DudoConfig *mc = DudoConfig::saved();
        mc->settings().replace(SettingsDictionary());
        // Interface key "2" and grammar key "3" (German) are set so that check marks appear.
        // Grammar languages 1 to 3 are listed, and the grammar texts are loaded before the screens
        // are built.
        mc->languages().chosenlangkey = QStringLiteral("2");
        mc->languages().chosenlangstring = QStringLiteral("en");
        mc->languages().chosengrammarlangkey = QStringLiteral("3");
        mc->languages().chosengrammarlangstring = QStringLiteral("de");
        mc->languages().grammarlangs = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
        mc->texts().localization_grammar =
            mc->localizationwithbase(mc->settings_module_grammar().value("bazalocalizationname").toString(),
                                     mc->settings_module_grammar().value("bazalocalizationtable").toString());

        // Each kind gets its own window, destroyed at the end of its iteration. The grammar
        // chooser opens its German group and the module chooser opens its first group before the
        // grab.
        for (Kind kind : {Kind::Grammar, Kind::Module}) {
            Window window;
            window.resize(390, 844);
            auto *root = new platform::ViewController;
            window.setRootViewController(root);
            window.show();
            auto *c = qobject_cast<LanguageChooser *>(
                platform::Storyboard::instantiate(namesOf(kind).storyboard, namesOf(kind).identifier));
            root->presentViewController(c, false);
            const int open = kind == Kind::Grammar ? int(c->groupNamesEn().indexOf(QStringLiteral("German"))) : 0;
            tap(header(c, open)->button);
            QCoreApplication::processEvents();
            const QString file = QStringLiteral("language-%1-%2.png")
                                     .arg(kind == Kind::Grammar ? QStringLiteral("grammar") : QStringLiteral("module"),
                                          style);
            // The grab is saved as language-grammar or language-module, followed by the style, as
            // a PNG.
            QVERIFY(window.grab().save(QDir(folder).filePath(file)));
        }
        DudoConfig::resetSharedForTesting();
        platform::Device::setPreferredLanguageOverride(QString());
        platform::Bundle::setRoot(QString());
    }
};

// `QT_SCALE_FACTOR` is set to 2 only for screenshot runs that have not set it themselves. It must
// be in the environment before `QApplication` is built, which gives the screenshots twice the
// density.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet("QUORLITH_SCREENSHOTS") && !qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestLanguageChoosers test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_language_choosers.moc"

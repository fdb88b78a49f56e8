// The exercise screens' common skeleton, through exercise type 01: loading an exercise
// from a fixture bundle (tasks, help text, statistics row), width bands and fonts, the
// settings and help panels, light and dark, answering with the StatLine and the
// statistics row, the answer buttons' feedback, and the review.

#include "app/DisplaySettingsPanel.h"
#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "grammar/exercises/TaskMarkup.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType03.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType13.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Fonts.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QtTest>

#include <memory>
#include <optional>

using platform::Appearance;
using platform::ControlButton;
using platform::StyledText;
using platform::TextRange;
using testenv::FixtureBundle;
using Type01 = ViewControllerNewSuperGrammarType01;
using Type03 = ViewControllerNewSuperGrammarType03;
using Type13 = ViewControllerNewSuperGrammarType13;

namespace {

// The default base database, table and link. Stage::open hands these over unless a test passes
// others, and every fixture task row carries kLink unless changed.
const QString kBase = QStringLiteral("basesql_module_grammar_test_exercises");
const QString kTable = QStringLiteral("table_module_grammar_test_type01");
const QString kLink = QStringLiteral("test_link");
const QString kMarker = grammar::kUntranslatedMarker;
const QString kRight = GrammarExerciseScreen::kColorRight;
const QString kWrong = GrammarExerciseScreen::kColorWrong;
const QString kText = GrammarExerciseScreen::kColorText;

// A stored cell: encrypted text, NULL, or stored exactly as given (not decryptable).
struct Cell {
    QString text;
    // Encrypted by default, so plain literals in task lists become ordinary readable cells.
    enum Kind { Encrypted, Null, Raw } kind = Encrypted;
    // The implicit constructors let string literals and QStrings stand directly in lists of Cell.
    Cell(const char *t) : text(QString::fromUtf8(t)) {}
    Cell(const QString &t) : text(t) {}
    static Cell null()
    {
        // The text is empty; only the kind matters for a null cell.
        Cell c("");
        c.kind = Null;
        return c;
    }
    static Cell raw(const QString &t)
    {
        Cell c(t);
        c.kind = Raw;
        return c;
    }
    QString sql() const
    {
        switch (kind) {
        case Null:
            return QStringLiteral("NULL");
        case Raw:
            return FixtureBundle::sql(text);
        case Encrypted:
            break;
        }
        return FixtureBundle::sql(FixtureBundle::encrypt(text));
    }
};

// One task row: en is the task text and right goes into answer_00. The options fill answer_01 to
// answer_04. The link is stored unencrypted and defaults to kLink, so the default open() finds the
// row.
struct Task {
    Cell en;
    Cell right;
    QList<Cell> options; // answer_01 to answer_04
    QString link = kLink;
};

// Four options, the fourth may be the marker.
Task task(const char *en, const char *right, QList<Cell> options)
{
    return {Cell(en), Cell(right), std::move(options)};
}

// Builds the CREATE TABLE and one INSERT per task. Options beyond those given become NULL; for
// example, a task with three options stores NULL in answer_04.
QString taskTableSql(const QString &table, const QList<Task> &tasks)
{
    QString sql = QStringLiteral("CREATE TABLE [%1] (open_grammar_link TEXT, en TEXT, answer_00 TEXT, answer_01 TEXT, "
                                 "answer_02 TEXT, answer_03 TEXT, answer_04 TEXT);")
                      .arg(table);
    for (const Task &t : tasks) {
        QStringList cells{FixtureBundle::sql(t.link), t.en.sql(), t.right.sql()};
        for (int i = 0; i < 4; ++i)
            cells << (i < t.options.size() ? t.options[i].sql() : QStringLiteral("NULL"));
        sql += QStringLiteral("INSERT INTO [%1] VALUES (%2);").arg(table, cells.join(QStringLiteral(", ")));
    }
    return sql;
}

struct HelpRow {
    QString link;
    std::optional<QString> en;
    std::optional<QString> ru;
    std::optional<QString> de;
};

// Creates "<table>_localization" with en, ru and de columns only, so a chosen language of "fr"
// finds no column. A present cell is encrypted; a missing optional becomes NULL.
QString helpTableSql(const QString &table, const QList<HelpRow> &rows)
{
    QString sql = QStringLiteral("CREATE TABLE [%1_localization] (open_grammar_link TEXT, en TEXT, ru TEXT, de TEXT);")
                      .arg(table);
    auto cell = [](const std::optional<QString> &t) {
        return t ? FixtureBundle::sql(FixtureBundle::encrypt(*t)) : QStringLiteral("NULL");
    };
    for (const HelpRow &r : rows)
        sql += QStringLiteral("INSERT INTO [%1_localization] VALUES (%2, %3, %4, %5);")
                   .arg(table, FixtureBundle::sql(r.link), cell(r.en), cell(r.ru), cell(r.de));
    return sql;
}

// The five tasks of the counting tests, in stored order (fixed shuffles keep it).
QList<Task> fiveTasks()
{
    return {
        task("She @has@ a cat.", "has", {"has", "have", "having", kMarker}),
        task("They @are@ late.", "are", {"is", "are", "be", "am"}),
        task("I @am@ here.", "am", {"am", "is", "are", kMarker}),
        task("We @were@ out.", "were", {"was", "were", "be", "been"}),
        task("He @does@ not know.", "does", {"do", "does", "did", kMarker}),
    };
}

// A data folder, a fixture bundle and a shown window with a root screen over which
// the exercise is presented. Shuffles keep the stored order unless told otherwise.
struct Stage {
    testenv::DataFolder data;
    FixtureBundle bundle;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;

    // The colour file is copied from the built bundle so that named colours resolve in the fixture
    // bundle. The identity random source keeps the stored order of tasks and options. Default
    // settings of size "22" and family "0" are written last.
    explicit Stage(int width = 390)
    {
        bundle.addMainSettings();
        QDir().mkpath(bundle.path() + QStringLiteral("/assets"));
        QFile::copy(testenv::builtBundle() + QStringLiteral("/assets/colors.json"),
                    bundle.path() + QStringLiteral("/assets/colors.json"));
        Appearance::reload();
        platform::Random::setSource(std::make_shared<platform::IdentityRandom>());
        window = std::make_unique<platform::Window>();
        window->resize(width, 844);
        root = new platform::ViewController();
        window->setRootViewController(root);
        window->show();
        grammar::registerExerciseScreens();
        writeSettings(QStringLiteral("22"), QStringLiteral("0"));
    }
    // The window goes first, so the screen is destroyed before the configuration is reset. The
    // storyboard is cleared so the next Stage registers the screens afresh.
    ~Stage()
    {
        window.reset();
        DudoConfig::resetSharedForTesting();
        platform::Random::setSource(nullptr);
        Appearance::setOverride(Appearance::Style::Unspecified);
        platform::Storyboard::clear();
    }

    // Replaces the whole settings file. A missing family leaves its key out entirely, which is the
    // "missing" case of fontFamilyChoice.
    void writeSettings(const QString &size, const std::optional<QString> &family)
    {
        QVariantMap settings{{QStringLiteral("chosengrammarfont1_2"), size}};
        if (family)
            settings.insert(QStringLiteral("chosengrammarfont2_2"), *family);
        platform::PropertyList::writeDictionaryAtomically(settings, platform::Documents::filePath(DudoConfig::kSettingsFile));
    }
    // Gives an empty map when the file is missing or unreadable.
    QVariantMap storedSettings() const
    {
        return platform::PropertyList::readDictionary(platform::Documents::filePath(DudoConfig::kSettingsFile))
            .value_or(QVariantMap());
    }

    // Puts the task table and its help table into one database named by the base.
    void addExercise(const QList<Task> &tasks, const QList<HelpRow> &help = {},
                     const QString &table = kTable, const QString &base = kBase)
    {
        bundle.addDatabase(base, taskTableSql(table, tasks) + helpTableSql(table, help));
    }

    // Fills in only the two settings-button titles when no grammar localization has been loaded,
    // so "Dark mode" and "Light mode" can be shown. A loaded localization is left as it is.
    DudoConfig *config()
    {
        DudoConfig *mc = DudoConfig::saved();
        if (mc->texts().localization_grammar.isEmpty())
            mc->texts().localization_grammar = {{QStringLiteral("700002"), QStringLiteral("Light mode")},
                                                {QStringLiteral("700003"), QStringLiteral("Dark mode")}};
        return mc;
    }

    Type01 *open(const QString &base = kBase, const QString &table = kTable, const QString &link = kLink,
                 const QString &chosenlang = QStringLiteral("en"))
    {
        return openAs<Type01>(QStringLiteral("Type01"), base, table, link, chosenlang);
    }
    // The screen of another type, from the grammar storyboard.
    template <class Screen>
    Screen *openAs(const QString &type, const QString &base = kBase, const QString &table = kTable,
                   const QString &link = kLink, const QString &chosenlang = QStringLiteral("en"))
    {
        DudoConfig *mc = config();
        mc->languages().chosenlangstring = chosenlang;
        mc->exerciseHandover() = {QStringLiteral("1"), type, QStringLiteral("Do or does?"), base, table, link};
        auto *screen = qobject_cast<Screen *>(platform::Storyboard::instantiate(
            grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammar") + type));
        if (screen)
            root->presentViewController(screen, false);
        return screen;
    }

    // A value of -1 means no row was read. count is the number of matching rows, and the other
    // fields come from the last row read.
    struct Row {
        int da = -1, net = -1, procent = -1;
        int count = 0;
    };
    // Reads the Type01 row for the default base and table and the given link. All three are bound
    // as parameters.
    Row statisticsRow(const QString &link = kLink) const
    {
        db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        db::Query q = c.query(QStringLiteral("SELECT da, net, procent FROM MegastatGrammarTable WHERE keylang = 1 AND "
                                             "type = 'Type01' AND base = ? AND tablename = ? AND link = ?"),
                              {kBase, kTable, link});
        Row row;
        while (q.next()) {
            ++row.count;
            row.da = q.int32(0);
            row.net = q.int32(1);
            row.procent = q.int32(2);
        }
        return row;
    }
};

// The answer button whose title is `option`.
ControlButton *buttonFor(Type01 *s, const QString &option)
{
    for (ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4}) {
        if (!b->isHidden() && b->text() == option)
            return b;
    }
    return nullptr;
}

// On a null button the QVERIFY failure returns from tap only. The calling test is still marked
// failed.
void tap(ControlButton *b)
{
    QVERIFY(b);
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
}

// (range, colour name) of every coloured stretch.
QList<QPair<TextRange, QString>> colourRuns(const StyledText &t)
{
    QList<QPair<TextRange, QString>> out;
    for (const auto &run : t.runsOf(StyledText::ColorKey))
        out.append({run.first, run.second.toString()});
    return out;
}

// True for an empty range, since the loop never runs.
bool boldOver(const StyledText &t, TextRange r)
{
    for (qsizetype i = r.location; i < r.end(); ++i) {
        if (!t.isBold(i))
            return false;
    }
    return true;
}

} // namespace

// Lets these types serve as QTest data columns.
Q_DECLARE_METATYPE(QList<HelpRow>)
Q_DECLARE_METATYPE(TextRange)
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(QList<Cell>)

class ExerciseSkeletonTest : public QObject {
    Q_OBJECT

private slots:
    // --- width bands and fonts ------------------------------------------------------

    void widthBands_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("statSmaller");
        QTest::addColumn<int>("drawn"); // a stored 20, drawn as stored in every band
        QTest::newRow("399") << 399 << 14 << 22 << 2 << 20;
        QTest::newRow("400") << 400 << 16 << 26 << 4 << 20;
        QTest::newRow("699") << 699 << 16 << 26 << 4 << 20;
        QTest::newRow("700") << 700 << 22 << 34 << 6 << 20;
    }
    // Stores size 20 and family choice "1" at the row's window width. It then checks the band, the
    // task fonts, the main label, an answer button and the statistics label.
    void widthBands()
    {
        QFETCH(int, width);
        Stage stage(width);
        stage.writeSettings(QStringLiteral("20"), QStringLiteral("1"));
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        QVERIFY(s);
        const platform::DisplaySettings &display = s->settingsPanel()->display();
        QCOMPARE(display.width(), width);
        QTEST(display.band().min, "min");
        QTEST(display.band().max, "max");
        QCOMPARE(display.band().step, 2);
        QFETCH(int, drawn);
        QCOMPARE(s->taskFonts().fontsize, QString::number(drawn));
        QCOMPARE(s->taskFonts().font.pixelSize(), drawn);
        QVERIFY(s->taskFonts().boldfont.bold());
        QCOMPARE(s->views().mainlabel->font().pixelSize(), drawn);
        QCOMPARE(s->views().b1->font().pixelSize(), drawn);
        QFETCH(int, statSmaller);
        // For example, in the 700 band the label is 20 − 6 = 14 px.
        QCOMPARE(s->views().labelstat->font().pixelSize(), drawn - statSmaller);
        QCOMPARE(s->views().labelstat->font().family(), QStringLiteral("Roboto"));
    }

    // The size drawn is the stored size, or the band's default when none is stored;
    // the buttons step from it, each clamping only at its own end of the band.
    void fontButtonsStepTheSizeShown_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("larger");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("expected");
        // Band 400 to 699: 16 to 26.
        QTest::newRow("max stays at max") << 500 << "26" << true << 26 << "26";
        QTest::newRow("min stays at min") << 500 << "16" << false << 16 << "16";
        QTest::newRow("one step below max") << 500 << "24" << true << 24 << "26";
        QTest::newRow("odd value near max") << 500 << "25" << true << 25 << "26";
        QTest::newRow("above the band, smaller: one step toward it") << 500 << "40" << false << 40 << "38";
        QTest::newRow("below the band, larger: one step toward it") << 500 << "10" << true << 10 << "12";
        QTest::newRow("above the band, larger: the band's top") << 500 << "40" << true << 40 << "26";
        QTest::newRow("below the band, smaller: the band's bottom") << 500 << "10" << false << 10 << "16";
        QTest::newRow("unreadable: the default, smaller") << 500 << "big" << false << 26 << "24";
        QTest::newRow("missing: the default, larger") << 500 << "" << true << 26 << "26";
        // A size stored in a wide window, in a narrow one (band 14 to 22).
        QTest::newRow("34 in a narrow window, smaller") << 390 << "34" << false << 34 << "32";
        QTest::newRow("missing in a narrow window, smaller") << 390 << "" << false << 22 << "20";
    }
    // The settings file is deleted before the tap, so the value read back must come from the tap's
    // own write. The main label is scribbled over, so its restored task text proves the screen was
    // redrawn.
    void fontButtonsStepTheSizeShown()
    {
        QFETCH(int, width);
        QFETCH(QString, stored);
        QFETCH(bool, larger);
        Stage stage(width);
        stage.writeSettings(stored, QStringLiteral("0"));
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        QTEST(s->views().mainlabel->font().pixelSize(), "shown");
        // Overwritten on purpose; a correct redraw puts the task text back.
        s->views().mainlabel->setText(QStringLiteral("scribbled over"));
        QVERIFY(QFile::remove(platform::Documents::filePath(DudoConfig::kSettingsFile)));
        tap(larger ? s->views().settingsb3 : s->views().settingsb1);
        // Written to the file even when the size did not change, and redrawn.
        QTEST(stage.storedSettings().value(QStringLiteral("chosengrammarfont1_2")).toString(), "expected");
        QTEST(s->taskFonts().fontsize, "expected");
        QFETCH(QString, expected);
        QCOMPARE(s->views().mainlabel->font().pixelSize(), expected.toInt());
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("She ___ a cat."));
    }

    // Only the exact strings "0", "1" and "2" pick Noto Sans, Roboto and Open Sans. Anything else,
    // including empty, "01", a family name or a missing key, falls back to Open Sans, the same as
    // "2".
    void fontFamilyChoice_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("family");
        QTest::newRow("0") << std::optional<QString>("0") << "Noto Sans";
        QTest::newRow("1") << std::optional<QString>("1") << "Roboto";
        QTest::newRow("2") << std::optional<QString>("2") << "Open Sans";
        QTest::newRow("empty") << std::optional<QString>("") << "Open Sans";
        QTest::newRow("01") << std::optional<QString>("01") << "Open Sans";
        QTest::newRow("Roboto by name") << std::optional<QString>("Roboto") << "Open Sans";
        QTest::newRow("missing") << std::optional<QString>() << "Open Sans";
    }
    void fontFamilyChoice()
    {
        QFETCH(std::optional<QString>, stored);
        Stage stage;
        stage.writeSettings(QStringLiteral("22"), stored);
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        QTEST(s->taskFonts().fontname, "family");
        QTEST(s->views().mainlabel->font().family(), "family");
    }

    // The taps go in the order 2, 1, 0, starting from the stored "0", so each tap changes the
    // choice. Every tap must store its choice, set the task font's family from
    // Fonts::familyForChoice and restyle an answer button.
    void familyButtonsWriteTheirChoice()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        QCOMPARE(s->views().settingsb4->text(), QStringLiteral("Noto Sans"));
        QCOMPARE(s->views().settingsb5->text(), QStringLiteral("Roboto"));
        QCOMPARE(s->views().settingsb6->text(), QStringLiteral("Open Sans"));
        const QList<std::pair<ControlButton *, QString>> cases{
            {s->views().settingsb6, "2"}, {s->views().settingsb5, "1"}, {s->views().settingsb4, "0"}};
        for (const auto &[button, choice] : cases) {
            s->views().settings->show();
            tap(button);
            QCOMPARE(stage.storedSettings().value(QStringLiteral("chosengrammarfont2_2")).toString(), choice);
            QCOMPARE(s->taskFonts().fontname, platform::Fonts::familyForChoice(choice));
            QCOMPARE(s->views().b2->font().family(), s->taskFonts().fontname);
        }
    }

    void fontChangeRedrawsTheSameTaskAndReview()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        // A seeded source, so the option order differs from the stored one. The test can then see
        // that a font change does not reshuffle.
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(7));
        Type01 *s = stage.open();
        tap(buttonFor(s, s->tasks().answer0[0]));
        const QString task = s->views().mainlabel->text();
        const QStringList order{s->views().b1->text(), s->views().b2->text(), s->views().b3->text(), s->views().b4->text()};
        s->views().settings->show();
        // The smaller button takes the size shown from 22 to 20 in this narrow window.
        tap(s->views().settingsb1);
        // Still on the second task; a font change redraws and does not advance.
        QCOMPARE(s->progress().index, 1);
        QCOMPARE(s->views().mainlabel->text(), task);
        QCOMPARE((QStringList{s->views().b1->text(), s->views().b2->text(), s->views().b3->text(), s->views().b4->text()}), order);
        QCOMPARE(s->views().mainlabel->font().pixelSize(), 20);

        while (s->progress().index < s->taskCount())
            tap(buttonFor(s, s->tasks().answer0[s->progress().index]));
        QVERIFY(s->isShowingReview());
        QCOMPARE(s->views().finaltextview->styledText().attribute(StyledText::FontKey, 3).value<QFont>().pixelSize(), 20);
        // Larger takes the review font from 20 back to 22.
        tap(s->views().settingsb3);
        const StyledText review = s->views().finaltextview->styledText();
        QCOMPARE(review.attribute(StyledText::FontKey, 3).value<QFont>().pixelSize(), 22);
        // Five entries joined by blank lines give four separators. More would mean the review was
        // appended to rather than rebuilt.
        QCOMPARE(review.text().count(QStringLiteral("\n\n")), 4); // rebuilt, not appended to
    }

    // --- light and dark --------------------------------------------------------------

    void themeToggleAndItsTitle()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        QCOMPARE(Appearance::override(), Appearance::Style::Unspecified);
        QCOMPARE(s->views().settingsb2->text(), QStringLiteral("Dark mode"));
        tap(s->views().settingsb2);
        QCOMPARE(Appearance::override(), Appearance::Style::Dark);
        QCOMPARE(s->views().settingsb2->text(), QStringLiteral("Light mode"));
        tap(s->views().settingsb2);
        QCOMPARE(Appearance::override(), Appearance::Style::Light);
        QCOMPARE(s->views().settingsb2->text(), QStringLiteral("Dark mode"));
        tap(s->views().settingsb2);
        QCOMPARE(Appearance::override(), Appearance::Style::Dark);
        QCOMPARE(stage.storedSettings().size(), 2); // nothing of it is stored
    }

    // The button title follows an override already in force when the screen opens, not a default.
    void opensUnderADarkOverrideSetBefore()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Appearance::setOverride(Appearance::Style::Dark); // as the course leaves it
        Type01 *s = stage.open();
        QCOMPARE(s->views().settingsb2->text(), QStringLiteral("Light mode"));
        tap(s->views().settingsb2);
        QCOMPARE(Appearance::override(), Appearance::Style::Light);
        QCOMPARE(s->views().settingsb2->text(), QStringLiteral("Dark mode"));
    }

    // --- panels and leaving -----------------------------------------------------------

    void panelsAreNeverShownTogether()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        QVERIFY(s->views().settings->isHidden());
        QVERIFY(s->views().viewhelp->isHidden());
        tap(s->views().settingsbutton);
        QVERIFY(!s->views().settings->isHidden());
        tap(s->views().helpbutton);
        QVERIFY(!s->views().viewhelp->isHidden());
        QVERIFY(s->views().settings->isHidden());
        tap(s->views().helpbutton);
        QVERIFY(s->views().viewhelp->isHidden());
        tap(s->views().settingsbutton);
        tap(s->views().settingsbutton);
        QVERIFY(s->views().settings->isHidden());
        QCOMPARE(s->views().labeltop->text(), QStringLiteral("Do or does?"));

        // QPointer turns null once the dismissed screen is deleted. QTRY_VERIFY waits, since the
        // deletion may be deferred to the event loop.
        QPointer<Type01> alive(s);
        tap(s->views().backbutton);
        QCOMPARE(stage.root->presentedViewController(), nullptr);
        QTRY_VERIFY(!alive);
    }

    // --- answering ----------------------------------------------------------------------

    void fiveAnswersGiveTheStatLinesAndTheRow()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        QCOMPARE(s->views().labelstat->text(), QString());
        const QList<bool> answers{true, false, true, true, false};
        const QStringList lines{"20%     1 / 0", "40%     1 / 1", "60%     2 / 1", "80%     3 / 1", "100%     3 / 2"};
        const QList<int> percents{20, 40, 60, 80, 100};
        for (int i = 0; i < answers.size(); ++i) {
            const QString right = s->tasks().answer0[i];
            // The wrong answer is the first option that differs from the right one.
            QString wrong;
            const QStringList options = s->tasks().buttons[i];
            for (const QString &o : options) {
                if (o != right) {
                    wrong = o;
                    break;
                }
            }
            tap(buttonFor(s, answers[i] ? right : wrong));
            QCOMPARE(s->views().labelstat->text(), lines[i]);
            QVERIFY(s->views().labelstat->isStyled());
            QCOMPARE(stage.statisticsRow().procent, percents[i]);
            QVERIFY(s->statisticsStored());
        }
        const Stage::Row row = stage.statisticsRow();
        QCOMPARE(row.count, 1);
        QCOMPARE(row.da, 3);
        QCOMPARE(row.net, 2);
        QCOMPARE(row.procent, 100);
        QVERIFY(s->isShowingReview());
        // After the last task a tap changes nothing.
        s->press(s->views().b1);
        QCOMPARE(s->progress().da + s->progress().net, 5);
    }

    // The percentage for n of t answered is n × 100 / t, truncated.
    void percentageIsTruncatedNotRounded()
    {
        // Three tasks: 1/3 and 2/3 answered give 33 and 66 (not 67), shown and stored.
        Stage stage;
        stage.addExercise(fiveTasks().mid(0, 3));
        Type01 *s = stage.open();
        const QStringList given{"has", "is", "am"}; // right, wrong, right
        const QStringList lines{"33%     1 / 0", "66%     1 / 1", "100%     2 / 1"};
        const QList<int> percents{33, 66, 100};
        for (int i = 0; i < given.size(); ++i) {
            tap(buttonFor(s, given[i]));
            QCOMPARE(s->views().labelstat->text(), lines[i]);
            QCOMPARE(stage.statisticsRow().procent, percents[i]);
        }
    }

    // The line is "<percent>%", five spaces, then "<da> / <net>". Only the digits of da and net
    // are coloured. For example, in "7%     12 / 3" the number 12 is at 7 with length 2, and the 3
    // is at 12, after " / ".
    void statLineColours_data()
    {
        QTest::addColumn<int>("procent");
        QTest::addColumn<int>("da");
        QTest::addColumn<int>("net");
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextRange>("right");
        QTest::addColumn<TextRange>("wrong");
        QTest::newRow("100% 3 / 2") << 100 << 3 << 2 << "100%     3 / 2" << TextRange{9, 1} << TextRange{13, 1};
        QTest::newRow("7% 12 / 3") << 7 << 12 << 3 << "7%     12 / 3" << TextRange{7, 2} << TextRange{12, 1};
        QTest::newRow("0% 0 / 10") << 0 << 0 << 10 << "0%     0 / 10" << TextRange{7, 1} << TextRange{11, 2};
    }
    void statLineColours()
    {
        QFETCH(int, procent);
        QFETCH(int, da);
        QFETCH(int, net);
        QFETCH(TextRange, right);
        QFETCH(TextRange, wrong);
        // A static call; no screen is needed.
        const StyledText line = GrammarExerciseScreen::statLine(procent, da, net);
        QTEST(line.text(), "text");
        QCOMPARE(colourRuns(line), (QList<QPair<TextRange, QString>>{{right, kRight}, {wrong, kWrong}}));
    }

    // A row stored earlier (da 4, net 1, procent 100) survives opening. The first answer, a wrong
    // "have", overwrites it with this attempt's counts from zero: 0, 1 and 20%. It stays one row.
    void existingRowIsKeptUntilTheFirstAnswer()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        // Called for its side effect of creating the statistics database before the insert.
        stage.config(); // creates the statistics database
        {
            db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
            QVERIFY(c.exec(QStringLiteral("INSERT INTO MegastatGrammarTable VALUES ('1', 'Type01', ?, ?, ?, '4', '1', '100')"),
                           {kBase, kTable, kLink}));
        }
        Type01 *s = stage.open();
        Stage::Row row = stage.statisticsRow();
        QCOMPARE(row.count, 1);
        QCOMPARE(row.da, 4);
        QCOMPARE(row.procent, 100);
        QCOMPARE(s->progress().da, 0); // the screen counts from zero
        tap(buttonFor(s, QStringLiteral("have")));
        row = stage.statisticsRow();
        QCOMPARE(row.count, 1);
        QCOMPARE(row.da, 0);
        QCOMPARE(row.net, 1);
        QCOMPARE(row.procent, 20);
    }

    // Opening writes a zero row. Two right answers and leaving give da 2 and 40%, the values
    // written with the last answer.
    void newRowStartsAtZeroAndLeavingEarlyKeepsTheLastWrite()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        Stage::Row row = stage.statisticsRow();
        QCOMPARE(row.count, 1);
        QCOMPARE(row.da, 0);
        QCOMPARE(row.procent, 0);
        tap(buttonFor(s, QStringLiteral("has")));
        tap(buttonFor(s, QStringLiteral("are")));
        tap(s->views().backbutton);
        row = stage.statisticsRow();
        QCOMPARE(row.da, 2);
        QCOMPARE(row.procent, 40);
    }

    // Dropping the table makes the next write fail, with the expected warning. The screen must
    // then report nothing stored and still show its count and advance.
    void aFailedStatisticsWriteIsNotReportedAsStored()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        {
            db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
            QVERIFY(c.exec(QStringLiteral("DROP TABLE MegastatGrammarTable")));
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("statistics not stored.*")));
        tap(buttonFor(s, QStringLiteral("has")));
        QVERIFY(!s->statisticsStored());
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("20%     1 / 0")); // this attempt's count is still shown
        QCOMPARE(s->progress().index, 1);
    }

    // Deleting the row after opening does not stop statistics: the next answer inserts the row
    // again.
    void aLostRowIsWrittenAgain()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        {
            db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
            QVERIFY(c.exec(QStringLiteral("DELETE FROM MegastatGrammarTable")));
        }
        tap(buttonFor(s, QStringLiteral("has")));
        QVERIFY(s->statisticsStored());
        QCOMPARE(stage.statisticsRow().count, 1);
        QCOMPARE(stage.statisticsRow().da, 1);
    }

    // --- the task on screen --------------------------------------------------------------

    void threeOptionsStackVerticallyFourHorizontally()
    {
        Stage stage;
        stage.addExercise({
            task("A @b@ c.", "b", {"b", "x", "y", "z"}),
            task("D @e@ f.", "e", {"e", "x", "y", kMarker}),
            task("G @h@ i.", "h", {"h", "x", "y", "z"}),
            task("J @k@ l.", "k", {"k", "x", "y", QStringLiteral("not ") + kMarker}), // the marker anywhere drops it
        });
        Type01 *s = stage.open();
        const QList<bool> four{true, false, true, false};
        for (int i = 0; i < four.size(); ++i) {
            QCOMPARE(s->tasks().buttons[i].size(), four[i] ? 4 : 3);
            QCOMPARE(s->views().b4->isHidden(), !four[i]);
            if (four[i])
                QVERIFY(s->views().b4->isEnabled());
            const Qt::Orientation axis = four[i] ? Qt::Horizontal : Qt::Vertical;
            QCOMPARE(s->views().stackbuttons1->axis(), axis);
            QCOMPARE(s->views().stackbuttons2->axis(), axis);
            QVERIFY(!s->views().b1->isHidden() && !s->views().b2->isHidden() && !s->views().b3->isHidden());
            tap(buttonFor(s, s->tasks().answer0[i]));
        }
        QCOMPARE(s->progress().da, 4);
    }

    // Each "@...@" gap shows as "___". Two spaces on either side collapse to one, while three or
    // four leave two. A lone "@" stays, as do markup characters.
    void taskTextWithItsGapOpen_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one gap") << "She @has@ a cat." << "She ___ a cat.";
        QTest::newRow("two spaces around the gap") << "I  @am@  here." << "I ___ here.";
        QTest::newRow("three spaces leave two") << "I   am @here@." << "I  am ___.";
        QTest::newRow("four spaces leave two") << "I    am @here@." << "I  am ___.";
        QTest::newRow("no gap") << "No gap here." << "No gap here.";
        QTest::newRow("lone @ on its line") << "Mail me@home\nShe @has@ it" << "Mail me@home\nShe ___ it";
        QTest::newRow("case of the mark") << "A @B@ c @D@" << "A ___ c ___";
        QTest::newRow("markup characters") << "<b>x</b> & @y@" << "<b>x</b> & ___";
    }
    // Only the first task is stored. The gap markup is kept in tasks().en for the review.
    void taskTextWithItsGapOpen()
    {
        QFETCH(QString, stored);
        Stage stage;
        stage.addExercise({{Cell(stored), Cell("x"), {"x", "y", "z", kMarker}}});
        Type01 *s = stage.open();
        QTEST(s->views().mainlabel->text(), "shown");
        QCOMPARE(s->tasks().en[0], stored); // the stored text keeps its marks for the review
    }

    // The zero source reorders the tasks as 2, 3, 4, 5, 1. The first shown task's stored options
    // "is", "are", "be", "am" become "are", "be", "am", "is", and b1 to b4 follow that order.
    void optionsAndTasksFollowTheRandomSource()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        platform::Random::setSource(std::make_shared<platform::ZeroRandom>());
        Type01 *s = stage.open();
        // Five tasks under "always 0": 2, 3, 4, 5, 1 of the stored order.
        QCOMPARE(s->tasks().answer0, (QStringList{"are", "am", "were", "does", "has"}));
        QCOMPARE(s->tasks().buttons[0], (QStringList{"are", "be", "am", "is"}));
        QCOMPARE(s->views().b1->text(), QStringLiteral("are"));
        QCOMPARE(s->views().b4->text(), QStringLiteral("is"));
    }

    // The right answer "b" is not among the options, so tapping b1 counts as wrong.
    void rightAnswerMustBeAmongTheOptions()
    {
        Stage stage;
        stage.addExercise({task("A @b@.", "b", {"x", "y", "z", kMarker})});
        Type01 *s = stage.open();
        tap(s->views().b1);
        QCOMPARE(s->progress().net, 1);
        QCOMPARE(s->progress().da, 0);
    }

    // --- answer buttons --------------------------------------------------------------

    void heldButtonDisablesTheOthers()
    {
        Stage stage;
        stage.addExercise(fiveTasks());
        Type01 *s = stage.open();
        // Task 1 has three options; go to the four-option task 2.
        tap(buttonFor(s, QStringLiteral("has")));
        QCOMPARE(s->views().b4->isHidden(), false);
        for (ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4}) {
            QCOMPARE(b->cornerRadius(), 8.0);
            QCOMPARE(b->titleLineLimit(), 0);
            QCOMPARE(b->tag(), QList<ControlButton *>({s->views().b1, s->views().b2, s->views().b3, s->views().b4}).indexOf(b));
        }

        QTest::mousePress(s->views().b2, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(s->views().b2->isEnabled());
        QVERIFY(!s->views().b1->isEnabled() && !s->views().b3->isEnabled() && !s->views().b4->isEnabled());
        QCOMPARE(s->views().b2->backgroundColorName(), GrammarExerciseScreen::kColorHeld);
        // Released outside: no answer, all enabled again.
        QMouseEvent away(QEvent::MouseMove, QPointF(-50, -50), s->views().b2->mapToGlobal(QPointF(-50, -50)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s->views().b2, &away);
        QTest::mouseRelease(s->views().b2, Qt::LeftButton, {}, QPoint(-50, -50));
        QCOMPARE(s->progress().index, 1);
        for (ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4})
            QVERIFY(b->isEnabled());
        QCOMPARE(s->views().b2->backgroundColorName(), GrammarExerciseScreen::kColorReleased);

        // A tap: press: runs before the release feedback, which then enables all four.
        QTest::mousePress(s->views().b3, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(s->views().b3, Qt::LeftButton, {}, QPoint(5, 5));
        // A full tap on b3 answers the second task.
        QCOMPARE(s->progress().index, 2);
        QVERIFY(s->views().b4->isEnabled()); // enabled, though hidden for this three-option task
        QVERIFY(s->views().b4->isHidden());
    }

    // --- the review -----------------------------------------------------------------

    void reviewEntriesWithTheirStyles()
    {
        Stage stage;
        stage.addExercise({
            task("She @has@ a cat.", "has", {"has", "have", "had", kMarker}),
            task("She @has@ a cat.", "has", {"has", "have", "had", kMarker}),
        });
        Type01 *s = stage.open();
        tap(buttonFor(s, QStringLiteral("have")));
        tap(buttonFor(s, QStringLiteral("has")));
        QVERIFY(s->isShowingReview());
        // Hidden; the release feedback of the last tap enabled them again, which a
        // hidden button does not show.
        QVERIFY(s->views().b1->isHidden() && s->views().b2->isHidden() && s->views().b3->isHidden());
        QVERIFY(s->views().b4->isHidden());
        QCOMPARE(s->views().mainlabel->text(), QString());
        QVERIFY(!s->views().finaltextview->isHidden());

        const StyledText review = s->views().finaltextview->styledText();
        QCOMPARE(review.text(), QStringLiteral("- She have (has) a cat.\n\n+ She has a cat."));
        // Wrong entry: "-" and "have" bold in the wrong colour, "has" bold in the right.
        QCOMPARE(colourRuns(review.mid({0, 23})),
                 (QList<QPair<TextRange, QString>>{{{0, 1}, kWrong},
                                                   {{1, 5}, kText},
                                                   {{6, 4}, kWrong},
                                                   {{10, 2}, kText},
                                                   {{12, 3}, kRight},
                                                   {{15, 8}, kText}}));
        QVERIFY(boldOver(review, {0, 1}));
        QVERIFY(boldOver(review, {6, 4}));
        QVERIFY(boldOver(review, {12, 3}));
        QVERIFY(!review.isBold(1) && !review.isBold(10) && !review.isBold(11) && !review.isBold(15));
        // Right entry, after an empty line.
        const StyledText right = review.mid({25, review.length() - 25});
        QCOMPARE(right.text(), QStringLiteral("+ She has a cat."));
        QCOMPARE(colourRuns(right), (QList<QPair<TextRange, QString>>{{{0, 1}, kRight},
                                                                      {{1, 5}, kText},
                                                                      {{6, 3}, kRight},
                                                                      {{9, 7}, kText}}));
        QVERIFY(boldOver(right, {0, 1}) && boldOver(right, {6, 3}));
        QVERIFY(!right.isBold(5) && !right.isBold(9));
        // The review is set in the same task font as the main label.
        QCOMPARE(review.attribute(StyledText::FontKey, 3).value<QFont>(), s->taskFonts().font);
    }

    // The options hold "$1", "$0" and "\1". They must appear exactly as written in the review.
    void answersAreShownAsWritten()
    {
        // "$1" and "\" in an option are text, not a template.
        Stage stage;
        stage.addExercise({task("Pay @$5@ now.", "$5", {"$5", "\\1", "$1$0", kMarker}),
                           task("Pay @$5@ now.", "$5", {"$5", "\\1", "$1$0", kMarker})});
        Type01 *s = stage.open();
        tap(buttonFor(s, QStringLiteral("$1$0")));
        tap(buttonFor(s, QStringLiteral("$5")));
        const StyledText review = s->views().finaltextview->styledText();
        QCOMPARE(review.text(), QStringLiteral("- Pay $1$0 ($5) now.\n\n+ Pay $5 now."));
        // Position 6 starts the wrong answer "$1$0", and 12 starts the right "$5" after " (".
        QCOMPARE(review.colorName(6), kWrong);
        QCOMPARE(review.colorName(12), kRight);
    }

    // A task without a gap, and one with a lone "@", are reviewed as their stored text.
    void reviewOfATaskWithoutAGap()
    {
        Stage stage;
        stage.addExercise({task("No gap at all.", "x", {"x", "y", "z", kMarker}),
                           task("Lone @ sign.", "x", {"x", "y", "z", kMarker})});
        Type01 *s = stage.open();
        tap(buttonFor(s, QStringLiteral("y")));
        tap(buttonFor(s, QStringLiteral("x")));
        const StyledText review = s->views().finaltextview->styledText();
        QCOMPARE(review.text(), QStringLiteral("- No gap at all.\n\n+ Lone @ sign."));
        // Only the signs are coloured.
        QCOMPARE(review.colorName(0), kWrong);
        // Position 4 is the space after "No", within the first entry of 16 characters. Position 25
        // is the lone "@" of the second entry, which starts at 18.
        QCOMPARE(review.colorName(4), kText);
        QCOMPARE(review.colorName(25), kText);
    }

    // --- help text --------------------------------------------------------------------

    void helpText_data()
    {
        QTest::addColumn<QList<HelpRow>>("rows");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");

        const QString english = QStringLiteral("Use does with he. ") + kMarker + QStringLiteral("Note for translators.")
                              + kMarker + QStringLiteral(" Use do with I.");
        QTest::newRow("translated") << QList<HelpRow>{{kLink, english, QStringLiteral("Русский текст"), kMarker}}
                                    << "ru" << "Русский текст";
        QTest::newRow("empty cell: no English fallback")
            << QList<HelpRow>{{kLink, english, QStringLiteral(""), kMarker}} << "ru" << "";
        QTest::newRow("NULL cell: no English fallback")
            << QList<HelpRow>{{kLink, english, std::nullopt, kMarker}} << "ru" << "";
        QTest::newRow("marker: English with the stretch cut")
            << QList<HelpRow>{{kLink, english, QStringLiteral("x"), kMarker}} << "de"
            << "Use does with he. Use do with I.";
        QTest::newRow("English chosen: cut too") << QList<HelpRow>{{kLink, english, QStringLiteral("x"), kMarker}}
                                                 << "en" << "Use does with he. Use do with I.";
        // Only the first marked stretch on each line is cut. The second line keeps "z" with its
        // markers.
        QTest::newRow("cut on each line")
            << QList<HelpRow>{{kLink,
                               QStringLiteral("A ") + kMarker + "x" + kMarker + " b\nC " + kMarker + "y" + kMarker
                                   + " d " + kMarker + "z" + kMarker + " e",
                               std::nullopt, kMarker}}
            << "de" << "A b\nC d " + kMarker + "z" + kMarker + " e";
        QTest::newRow("English without a closing marker stays")
            << QList<HelpRow>{{kLink, "Half " + kMarker + " open", std::nullopt, kMarker}} << "de"
            << "Half " + kMarker + " open";
        QTest::newRow("no row for the link") << QList<HelpRow>{{QStringLiteral("other"), english, english, english}}
                                             << "ru" << "";
        QTest::newRow("no column for the language")
            << QList<HelpRow>{{kLink, english, english, english}} << "fr" << "";
        QTest::newRow("only the first row counts")
            << QList<HelpRow>{{kLink, english, QStringLiteral("first"), kMarker},
                              {kLink, english, QStringLiteral("second"), kMarker}}
            << "ru" << "first";
        QTest::newRow("markup shown as written") << QList<HelpRow>{{kLink, english, QStringLiteral("<b>do</b> &amp;"), kMarker}}
                                                 << "ru" << "<b>do</b> &amp;";
    }
    // The row's language is handed over as the chosen language, and the help label must show the
    // row's expected text.
    void helpText()
    {
        QFETCH(QList<HelpRow>, rows);
        QFETCH(QString, language);
        Stage stage;
        stage.addExercise(fiveTasks(), rows);
        Type01 *s = stage.open(kBase, kTable, kLink, language);
        QTEST(s->views().labelhelp->text(), "shown");
    }

    // --- what the content or the link may get wrong ------------------------------------

    void exerciseWithoutTasksShowsAnEmptyReview()
    {
        Stage stage;
        stage.addExercise({task("A @b@.", "b", {"b", "c", "d", kMarker})});
        Type01 *s = stage.open(kBase, kTable, QStringLiteral("no_such_link"));
        QCOMPARE(s->taskCount(), 0);
        QVERIFY(s->isShowingReview());
        QCOMPARE(s->views().finaltextview->text(), QString());
        s->press(s->views().b1);
        QCOMPARE(s->progress().net, 0);
    }

    // Each row names a table or base the screen must refuse: SQL in the table name, upper case, a
    // base leaving the bundle or holding a slash, or an empty base.
    void handOverThatCannotNameATable_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("table");
        QTest::newRow("table with SQL") << kBase << "x] WHERE 1; DROP TABLE [x";
        QTest::newRow("table upper case") << kBase << "Table_Module";
        QTest::newRow("base leaves the bundle") << "../" + kBase << kTable;
        QTest::newRow("base with a slash") << "sub/" + kBase << kTable;
        QTest::newRow("empty base") << "" << kTable;
    }
    // A refused handover logs the expected warning, loads nothing and shows the review. It writes
    // no statistics row, so the count is 0.
    void handOverThatCannotNameATable()
    {
        QFETCH(QString, base);
        QFETCH(QString, table);
        Stage stage;
        stage.addExercise(fiveTasks());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refusing exercise.*")));
        Type01 *s = stage.open(base, table);
        QVERIFY(!s->hasValidKey());
        QCOMPARE(s->taskCount(), 0);
        QVERIFY(s->isShowingReview());
        db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        db::Query q = c.query(QStringLiteral("SELECT COUNT(*) FROM MegastatGrammarTable"));
        QVERIFY(q.next());
        QCOMPARE(q.int32(0), 0);
    }

    // The link is full of quotes. It only matches the first task's row, so one task loads, and its
    // statistics row is found under the same link.
    void linkIsAValueNeverSql()
    {
        Stage stage;
        const QString odd = QStringLiteral("it's' OR '1'='1");
        QList<Task> tasks = fiveTasks();
        tasks[0].link = odd;
        stage.addExercise(tasks);
        Type01 *s = stage.open(kBase, kTable, odd);
        QCOMPARE(s->taskCount(), 1);
        QCOMPARE(s->tasks().answer0[0], QStringLiteral("has"));
        tap(buttonFor(s, QStringLiteral("has")));
        QCOMPARE(stage.statisticsRow(odd).count, 1);
        QCOMPARE(stage.statisticsRow(odd).procent, 100);
    }

    // NULL cells and cells stored as given read as empty text. Task 1 has a NULL text, so the main
    // label is empty. Its options become {"x", "", ""}, with the marked fourth dropped. Task 2's
    // NULL right answer is empty, so its empty fourth option counts as right, and both review
    // entries are "+ " with no text.
    void brokenCellsReadAsEmptyText()
    {
        Stage stage;
        stage.addExercise({
            {Cell::null(), Cell("x"), {"x", Cell::null(), Cell::raw(QStringLiteral("not base64 !")), kMarker}},
            {Cell::raw(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA==")), Cell::null(), {"x", "y", "z", Cell::null()}},
        });
        Type01 *s = stage.open();
        QCOMPARE(s->taskCount(), 2);
        QCOMPARE(s->views().mainlabel->text(), QString());
        QCOMPARE(s->tasks().buttons[0], (QStringList{"x", "", ""}));
        // A NULL fourth option is an (empty) option, not a dropped one.
        QCOMPARE(s->tasks().buttons[1], (QStringList{"x", "y", "z", ""}));
        tap(buttonFor(s, QStringLiteral("x")));
        QCOMPARE(s->tasks().en[1], QString());
        tap(s->views().b4); // empty option equals the empty right answer
        QCOMPARE(s->progress().da, 2);
        QCOMPARE(s->views().finaltextview->text(), QStringLiteral("+ \n\n+ "));
    }

    // Type01 and Type02 are registered. Type17 gives no screen.
    void registeredOnlyForBuiltTypes()
    {
        Stage stage;
        const QStringList ids = platform::Storyboard::identifiers(grammar::kGrammarStoryboard);
        QVERIFY(ids.contains(QStringLiteral("ViewControllerNewSuperGrammarType01")));
        QVERIFY(ids.contains(QStringLiteral("ViewControllerNewSuperGrammarType02")));
        QVERIFY(!platform::Storyboard::instantiate(grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammarType17")));
    }

    // --- the shared markup helpers ---------------------------------------------------

    void emphasisLoop()
    {
        QFont regular(QStringLiteral("Roboto"));
        regular.setPixelSize(18);
        QFont bold = regular;
        bold.setBold(true);
        StyledText t(QStringLiteral("@He@ has @gone@ home @ now\nx@y"), {{StyledText::FontKey, regular}});
        t.addAttribute(StyledText::ColorKey, kRight, {10, 4}); // "gone" coloured before the pass
        grammar::emphasize(t, bold);
        QCOMPARE(t.text(), QStringLiteral("He has gone home @ now\nx@y"));
        QVERIFY(boldOver(t, {0, 2}));
        QVERIFY(boldOver(t, {7, 4}));
        QVERIFY(!t.isBold(2) && !t.isBold(6) && !t.isBold(17));
        QCOMPARE(t.colorName(7), kRight);
        QCOMPARE(t.colorName(10), kRight);
        QCOMPARE(t.colorName(11), QString());
    }

    // --- types 03 and 13: the emphasised part ---------------------------------------

    void type03ShowsEmphasisInTaskAndOptions()
    {
        Stage stage;
        stage.addExercise({task("I @have been@ waiting.", "@for@ an hour", {"@for@ an hour", "@since@ an hour"}),
                           task("Plain task", "a", {"a", "b"})});
        Type03 *s = stage.openAs<Type03>(QStringLiteral("Type03"));
        QVERIFY(s);
        QVERIFY(!s->views().b3 && !s->views().b4 && !s->views().stackbuttons2);
        const StyledText shown = s->views().mainlabel->styledText();
        QCOMPARE(shown.text(), QStringLiteral("I have been waiting."));
        QVERIFY(boldOver(shown, {2, 9}));
        QVERIFY(!shown.isBold(0) && !shown.isBold(12));
        const QList<std::pair<ControlButton *, QString>> options{{s->views().b1, "for an hour"}, {s->views().b2, "since an hour"}};
        for (const auto &[button, text] : options) {
            QVERIFY(button->showsStyledTitle());
            const StyledText title = button->styledTitle();
            QCOMPARE(title.text(), text);
            QCOMPARE(button->text(), text);
            QVERIFY(title.isBold(0) && !title.isBold(text.indexOf(QLatin1Char(' ')) + 1));
            QCOMPARE(title.attribute(StyledText::AlignmentKey, 0).toInt(), int(Qt::AlignJustify));
            QCOMPARE(title.attribute(StyledText::FontKey, text.size() - 1).value<QFont>().pixelSize(), 22);
        }
        // A font change rebuilds the titles in the new size.
        tap(s->views().settingsb1);
        QCOMPARE(s->views().b1->styledTitle().attribute(StyledText::FontKey, 5).value<QFont>().pixelSize(), 20);

        tap(s->views().b1);
        // One of two tasks answered right gives 50%.
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("50%     1 / 0"));
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("Plain task")); // no marks: plain
        QVERIFY(!s->views().mainlabel->styledText().isBold(0));
    }

    // Review entries: (position, length) ranges as counted in the whole review, after
    // the first two characters went and the "@" marks with them.
    void choiceReviews_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("tapRight");
        QTest::addColumn<QString>("review");
        QTest::addColumn<TextRange>("rightRange");
        QTest::addColumn<TextRange>("wrongRange");
        QTest::addColumn<TextRange>("boldPart");
        QTest::newRow("03 right") << "Type03" << true << "+ I have been waiting.\nfor an hour" << TextRange{23, 11}
                                  << TextRange{} << TextRange{4, 9};
        QTest::newRow("03 wrong") << "Type03" << false
                                  << "- I have been waiting.\nfor an hour\nsince an hour" << TextRange{23, 11}
                                  << TextRange{35, 13} << TextRange{23, 3};
        QTest::newRow("13 right") << "Type13" << true << "+ She has gone home.\n(Present Perfect)"
                                  << TextRange{22, 15} << TextRange{} << TextRange{6, 8};
        QTest::newRow("13 wrong") << "Type13" << false
                                  << "- She has gone home.\n(Present Perfect)\n(Past Simple)" << TextRange{22, 15}
                                  << TextRange{40, 11} << TextRange{6, 8};
    }
    // Opens a one-task exercise of the row's type and answers with b1, which holds the right
    // option, or b2, which holds a wrong one. The review's sign must be bold and coloured by
    // correctness, and the listed ranges must have their colours and bold part.
    void choiceReviews()
    {
        QFETCH(QString, type);
        QFETCH(bool, tapRight);
        Stage stage;
        ChoiceExerciseScreen *s = nullptr;
        if (type == QLatin1String("Type03")) {
            stage.addExercise(
                {task("I @have been@ waiting.", "@for@ an hour", {"@for@ an hour", "@since@ an hour"})});
            s = stage.openAs<Type03>(type);
        } else {
            stage.addExercise({task("She @has gone@ home.", "Present Perfect",
                                    {"Present Perfect", "Past Simple", kMarker, kMarker})});
            s = stage.openAs<Type13>(type);
        }
        QVERIFY(s);
        tap(tapRight ? s->views().b1 : s->views().b2);
        QVERIFY(s->isShowingReview());
        QVERIFY(s->views().b1->isHidden() && s->views().b2->isHidden());
        const StyledText review = s->views().finaltextview->styledText();
        QTEST(review.text(), "review");
        QFETCH(TextRange, rightRange);
        QFETCH(TextRange, wrongRange);
        QList<QPair<TextRange, QString>> colours{{{0, 1}, tapRight ? kRight : kWrong}};
        colours.append({rightRange, kRight});
        if (wrongRange.length > 0)
            colours.append({wrongRange, kWrong});
        // Everything else is in the review colour.
        for (const auto &[range, name] : colours)
            for (qsizetype i = range.location; i < range.end(); ++i)
                QCOMPARE(review.colorName(i), name);
        // Position 2 is inside the task text, which is in the review colour.
        QCOMPARE(review.colorName(2), kText);
        QVERIFY(review.isBold(0));
        QFETCH(TextRange, boldPart);
        QVERIFY(boldOver(review, boldPart));
    }

    // A marker drops the third or the fourth option independently of the other. Four options lie
    // horizontally and fewer stand vertically. A NULL option stays as an empty one.
    void type13ShowsTwoToFourOptions_data()
    {
        QTest::addColumn<QList<Cell>>("options");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("axis");
        QTest::newRow("third and fourth dropped") << QList<Cell>{"a", "b", kMarker, kMarker} << QStringList{"a", "b"}
                                                  << int(Qt::Vertical);
        QTest::newRow("fourth dropped") << QList<Cell>{"a", "b", "c", kMarker} << QStringList{"a", "b", "c"}
                                        << int(Qt::Vertical);
        QTest::newRow("third dropped, fourth kept") << QList<Cell>{"a", "b", kMarker, "d"}
                                                    << QStringList{"a", "b", "d"} << int(Qt::Vertical);
        QTest::newRow("four") << QList<Cell>{"a", "b", "c", "d"} << QStringList{"a", "b", "c", "d"}
                              << int(Qt::Horizontal);
        QTest::newRow("NULL option stays, empty") << QList<Cell>{"a", Cell::null(), "c", kMarker}
                                                  << QStringList{"a", "", "c"} << int(Qt::Vertical);
    }
    // Answering the first task right with b1 moves to the second, whose options come from the row.
    // Buttons left hidden keep the task font size of 22, and the "@" marks are gone from the main
    // label.
    void type13ShowsTwoToFourOptions()
    {
        QFETCH(QList<Cell>, options);
        QFETCH(QStringList, shown);
        Stage stage;
        // A four-option task first, so that every button has been shown before.
        stage.addExercise({task("@Had@ I known", "a", {"a", "b", "c", "d"}), task("I @had@ known", "a", options)});
        Type13 *s = stage.openAs<Type13>(QStringLiteral("Type13"));
        QVERIFY(s);
        QCOMPARE(s->views().b4->isHidden(), false);
        tap(s->views().b1);
        QCOMPARE(s->tasks().buttons[1], shown);
        const QList<ControlButton *> all{s->views().b1, s->views().b2, s->views().b3, s->views().b4};
        QStringList titles;
        for (ControlButton *b : all) {
            if (!b->isHidden())
                titles << b->text();
        }
        QCOMPARE(titles, shown);
        QTEST(int(s->views().stackbuttons1->axis()), "axis");
        QTEST(int(s->views().stackbuttons2->axis()), "axis");
        QCOMPARE(s->views().b4->font().pixelSize(), 22);
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("I had known"));
    }
};

QTEST_MAIN(ExerciseSkeletonTest)
#include "test_exercise_skeleton.moc"

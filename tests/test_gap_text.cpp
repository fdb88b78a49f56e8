// The gap texts: the text with numbered gaps on its own (building, selecting, answers
// written in, styling again), and the three gap-text screens (02 with choices, 05 and
// 10 with typed answers) opened from a theory page of the built course and done to
// their end; on small fixtures, rows stored out of their sorting order, and the typed
// answer keeping the keyboard while the learner clicks around the text.
//
// With QUORLITH_SCREENSHOT_DIR set, each screen is saved there in progress and at its
// end as gaptext-<type>-<progress|end>.png.

#include "app/DisplaySettingsPanel.h"
#include "app/DudoConfig.h"
#include "grammar/course/GrammarStoryboard.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "grammar/exercises/GapText.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType02.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType05.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType10.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QTextCursor>
#include <QtTest>

#include <memory>

using grammar::GapText;
using platform::StyledText;
using platform::TextRange;
using Runs = QList<QPair<TextRange, QVariant>>;

// Registers the list of (range, value) pairs as a metatype. Without this, QTest::addColumn<Runs>
// and QFETCH could not carry the expected runs in the data rows of buildsNumberedGaps.
Q_DECLARE_METATYPE(Runs)

namespace {

// Plain font handed to every GapText built here. restylingKeepsColoursAndSelection swaps it for a
// 30-pixel one and checks that the new size reaches every character.
const QFont kFont = QFont(QStringLiteral("Noto Sans"), 20);
// Same family and size as kFont with bold set. It is built in a lambda so the constant can be
// initialised in one expression.
const QFont kBold = [] {
    QFont f(QStringLiteral("Noto Sans"), 20);
    f.setBold(true);
    return f;
}();

// Builds a GapText from @-marked source. Only the first `rows` gaps get a number and can be
// selected. A null hints pointer means no hint words are written after the gaps.
GapText built(const QString &source, int rows, const QStringList *hints = nullptr)
{
    GapText g;
    g.build(source, rows, kFont, kBold, hints);
    return g;
}

// Taps the character at position, as the screen does.
bool tapAt(GapText &g, qsizetype position)
{
    // False both when the position lies in no selectable gap and when press itself reports false.
    // press reports false when the tap lands on the selected gap and deselects it, as
    // selectingMovesAndUndoes shows.
    const auto hit = g.gapAt(position);
    return hit && g.press(*hit);
}

// The runs come back in text order as (range, value) pairs, so they compare directly with lists
// built from run().
Runs tagRuns(const GapText &g, const QString &key)
{
    return g.text().runsOf(key);
}

// Expected run for gap `gap`. The gap number is stored as a string, so run(2, 3, 0) means
// characters 2 to 4 tagged "0". gapPosition reads the value back with toString().toInt().
QPair<TextRange, QVariant> run(qsizetype at, qsizetype length, int gap)
{
    return {TextRange{at, length}, QVariant(QString::number(gap))};
}

} // namespace

// Each slot gets a fresh data folder, built bundle, window and course screen from init().
// cleanup() takes all of them down again, so no slot sees another slot's screens or settings.
class GapTextTest : public QObject {
    Q_OBJECT

private:
    // Created first in init and destroyed last in cleanup, so the settings file written in init
    // lives inside it.
    std::unique_ptr<testenv::DataFolder> data_;
    // Replaced by openFixture when a fixture needs a window without the course in it; reset first
    // in cleanup.
    std::unique_ptr<platform::Window> window_;
    // Set to null by the first openFixture of a slot, which also skips the window rebuild for
    // every later fixture in that slot.
    ViewControllerNewSuperGrammar *course_ = nullptr;
    // The window's root controller; fixture screens are presented on it, while openFromPage
    // screens are presented by course_.
    platform::ViewController *root_ = nullptr;
    // Never reset by init. Fixture database names therefore stay distinct across all slots of the
    // run: basesql_fixture1, basesql_fixture2 and so on.
    int fixtures_ = 0;

    // Opens the exercise behind a page's placeholder, through the button's link.
    template <class Screen>
    Screen *openFromPage(const QString &placeholder, const QString &link)
    {
        // Everything before the first underscore, e.g. "tenses12_type05" gives "tenses12", which
        // is matched against each exercise's keyStat.
        const QString key = placeholder.section(QLatin1Char('_'), 0, 0);
        // The scan does not stop at a match, so when several sections hold the key, the last one
        // is shown.
        int section = -1;
        const QList<grammar::CourseSection> &sections = course_->model().sections();
        for (int s = 0; s < sections.size(); ++s) {
            for (const grammar::CourseExercise &e : sections[s].exercises) {
                if (e.keyStat == key)
                    section = s;
            }
        }
        // No section holds the key: the caller's QVERIFY(s) then fails.
        if (section < 0)
            return nullptr;
        // Shows the section with a page body holding only the placeholder, wrapped in underscores
        // and runs of @. backToPage later reads the button's figures from this page.
        course_->showPage(section, QStringLiteral("<p>Practice:</p>@@@@@@@@@@@@@@@@@@_%1_@@@@@@@@@@@@@@@@@@").arg(placeholder));
        // A true answer is treated as the link not opening a screen, so there is nothing to
        // return.
        if (course_->decidePolicyForNavigation(QUrl(link)))
            return nullptr;
        // Null when nothing is presented or the presented screen is of another type.
        return qobject_cast<Screen *>(course_->presentedViewController());
    }

    // Back on the page: its button carries the figures of the StatLine.
    void backToPage(GrammarExerciseScreen *screen, int da, int net, int procent)
    {
        // After back the course presents nothing. The page is then expected to show the new right
        // count, wrong count and percentage.
        screen->back();
        QCOMPARE(course_->presentedViewController(), nullptr);
        // Right and wrong counts each sit in their own font element, e.g. da 7 gives ">7</font>".
        // Equal counts would both match the same element, since only containment is checked.
        QVERIFY(course_->document().contains(QStringLiteral(">%1</font>").arg(da)));
        QVERIFY(course_->document().contains(QStringLiteral(">%1</font>").arg(net)));
        QVERIFY(course_->document().contains(QStringLiteral("%1% )").arg(procent)));
    }

    void screenshot(const QString &name)
    {
        // Without the variable set, no screenshot is taken and nothing is checked.
        const QString dir = qEnvironmentVariable("QUORLITH_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        // Pending layout and paint events are handled first, so the grab shows the screen's
        // current state.
        QCoreApplication::processEvents();
        // A failed save returns from this helper only; QTest marks the slot failed, but the
        // calling slot runs on.
        QVERIFY(window_->grab().toImage().save(dir + QStringLiteral("/gaptext-%1.png").arg(name)));
    }

    // The position of gap n's first character in the shown text.
    static qsizetype gapPosition(const GapTextScreen *s, int gap)
    {
        // Only open or selected gaps carry kTag; answered gaps and gaps beyond the rows do not.
        // Once a gap is selected, its run starts at the opening bracket.
        for (const auto &[range, value] : s->tasks().enattributed.text().runsOf(GapText::kTag)) {
            if (value.toString().toInt() == gap)
                return range.location;
        }
        // Not found, e.g. for an answered gap: callers then tap position -1 or 0.
        return -1;
    }

    // Taps one character into the gap. For a selected "[___]" that is its first underscore rather
    // than the bracket. An unknown gap gives -1 + 1, a tap on position 0.
    static void select(GapTextScreen *s, int gap) { s->tapRecognized(int(gapPosition(s, gap)) + 1); }

    // A real click on the text view, on the character at position.
    static void clickCharacter(platform::TextView *view, qsizetype position)
    {
        // Two cursors, at the character and just after it, give its left and right edges.
        QTextCursor cursor(view->document());
        cursor.setPosition(int(position));
        QTextCursor next = cursor;
        next.setPosition(int(position) + 1);
        // Halfway between the character's two edges, on its line.
        const QRect before = view->cursorRect(cursor);
        const QRect after = view->cursorRect(next);
        // Clicking right on an edge could land on the neighbouring character; the midpoint keeps
        // the click inside this one.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint((before.center().x() + after.center().x()) / 2,
                                                                       before.center().y()));
    }

    // A gap-text exercise from rows of (open_sorting, en, answer_00, word_00, and the
    // four choices answer_01 to answer_04 of type 02), stored in the order given; a
    // null QString is stored as NULL, and so are choices left out. A help text, when
    // given, is the exercise's help row.
    struct Row {
        // Value of open_sorting; rows are inserted in list order, not sorted by this.
        int sorting;
        // A null QString becomes SQL NULL, while an empty but non-null one is encrypted like any
        // text.
        QString en, answer, word;
        // Missing entries are read with value(k), which gives a null QString and so NULL.
        QStringList choices = {};
    };
    template <class Screen>
    Screen *openFixture(testenv::FixtureBundle &bundle, const QString &type, const QList<Row> &rows,
                        const QString &help = QString())
    {
        // Non-null text is encrypted and then quoted with FixtureBundle::sql before it goes into
        // the SQL.
        const auto cell = [](const QString &text) {
            return text.isNull() ? QStringLiteral("NULL") : testenv::FixtureBundle::sql(testenv::FixtureBundle::encrypt(text));
        };
        // Twelve columns. Each insert fills help_00, title_00 and autor_00 with NULL and the last
        // four with the choices, in that order.
        QString sql = QStringLiteral("CREATE TABLE t (open_grammar_link TEXT, open_sorting INTEGER, en TEXT, answer_00 TEXT, "
                                     "word_00 TEXT, help_00 TEXT, title_00 TEXT, autor_00 TEXT, answer_01 TEXT, "
                                     "answer_02 TEXT, answer_03 TEXT, answer_04 TEXT);"
                                     "CREATE TABLE t_localization (open_grammar_link TEXT, en TEXT);");
        // Rows keep the order given, so gapsFollowTheSortingOrder can store sorting 3 before 1 and
        // 2.
        for (const Row &r : rows) {
            QStringList choices;
            for (int k = 0; k < 4; ++k)
                choices << cell(r.choices.value(k));
            // Every row is linked to 'x', the same link the handover names below.
            sql += QStringLiteral("INSERT INTO t VALUES ('x', %1, %2, %3, %4, NULL, NULL, NULL, %5);")
                       .arg(r.sorting)
                       .arg(cell(r.en), cell(r.answer), cell(r.word), choices.join(QStringLiteral(", ")));
        }
        // Only a non-null help text adds a localization row; an empty non-null one still adds it.
        if (!help.isNull())
            sql += QStringLiteral("INSERT INTO t_localization VALUES ('x', %1);").arg(cell(help));
        // A fresh database name per fixture, so several fixtures in one slot share the bundle
        // without clashing.
        const QString base = QStringLiteral("basesql_fixture%1").arg(++fixtures_);
        if (course_) {
            // The course belongs to the built bundle's configuration: a fresh window.
            window_.reset();
            course_ = nullptr;
            window_ = std::make_unique<platform::Window>();
            window_->resize(390, 844);
            root_ = new platform::ViewController();
            window_->setRootViewController(root_);
            window_->show();
            // QFile::copy does not overwrite and its result is not checked. This runs once per
            // slot, on a fresh bundle, so the target is not there yet.
            QDir().mkpath(bundle.path() + QStringLiteral("/assets"));
            QFile::copy(testenv::builtBundle() + QStringLiteral("/assets/colors.json"),
                        bundle.path() + QStringLiteral("/assets/colors.json"));
            platform::Appearance::reload();
        }
        // Settings and database go into the bundle before the configuration is reset and read
        // again below.
        bundle.addMainSettings();
        bundle.addDatabase(base, sql);
        // Dropped before DudoConfig::saved() is called, so the handover below is set on a
        // configuration read after this fixture's files exist.
        DudoConfig::resetSharedForTesting();
        DudoConfig *mc = DudoConfig::saved();
        // Names the screen type, the fixture database, table t and link x, matching the rows
        // inserted above.
        mc->exerciseHandover() = {QStringLiteral("1"), type, QStringLiteral("Fixture"),
                                  base, QStringLiteral("t"), QStringLiteral("x")};
        // The help row was stored in t_localization under en, so the chosen language is set to
        // match whenever help is given.
        if (!help.isNull())
            mc->languages().chosenlangstring = QStringLiteral("en");
        // The storyboard id is the course id plus the type, e.g.
        // "ViewControllerNewSuperGrammarType05". The cast gives null if the screen is not a
        // Screen.
        auto *screen = qobject_cast<Screen *>(platform::Storyboard::instantiate(
            grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammar") + type));
        // Presented without animation only on success; a null result is caught by the caller's
        // QVERIFY.
        if (screen)
            root_->presentViewController(screen, false);
        return screen;
    }

private slots:
    void init()
    {
        // Comes first, before the settings file below is written into its documents folder.
        data_ = std::make_unique<testenv::DataFolder>();
        platform::Bundle::setRoot(testenv::builtBundle());
        platform::Appearance::reload();
        // A fixed seed makes every draw from platform::Random repeat from run to run; the source
        // is cleared again in cleanup.
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(5));
        // Written before any DudoConfig is read, so every screen starts with English chosen under
        // key "1".
        platform::PropertyList::writeDictionaryAtomically({{QStringLiteral("chosenlangkey"), QStringLiteral("1")},
                                                           {QStringLiteral("chosenlangstring"), QStringLiteral("en")}},
                                                          platform::Documents::filePath(DudoConfig::kSettingsFile));
        // Both registrations have to happen before Storyboard::instantiate; cleanup clears them
        // with Storyboard::clear, so each init registers again.
        grammar::registerGrammarStoryboard();
        grammar::registerExerciseScreens();
        window_ = std::make_unique<platform::Window>();
        window_->resize(390, 844);
        root_ = new platform::ViewController();
        window_->setRootViewController(root_);
        window_->show();
        // Every slot starts with the course screen presented on root_. openFromPage navigates it,
        // and openFixture replaces it.
        course_ = qobject_cast<ViewControllerNewSuperGrammar *>(
            platform::Storyboard::instantiate(grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammar")));
        QVERIFY(course_);
        root_->presentViewController(course_, false);
    }

    void cleanup()
    {
        // Runs in reverse of init: window and screens first, then the configuration, random
        // source, storyboards and bundle root, and last the data folder.
        window_.reset();
        DudoConfig::resetSharedForTesting();
        platform::Random::setSource(nullptr);
        platform::Storyboard::clear();
        platform::Bundle::setRoot(QString());
        data_.reset();
    }

    // ---- the text on its own ----

    void buildsNumberedGaps_data()
    {
        // source is the @-marked text and rows the number of numbered gaps. hints are the words
        // after the gaps, an empty list meaning none. shown is the resulting text; open and
        // hintRuns are the expected kTag and kTagBold runs.
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<Runs>("open");
        QTest::addColumn<Runs>("hintRuns");

        // "I ___ here, " puts gap 1 at 12: "I" 0, space 1, gap 2 to 4, space 5, "here" 6 to 9,
        // comma 10, space 11.
        QTest::newRow("two gaps, marked words dropped")
            << "I @am@ here, @you@ there." << 2 << QStringList() << "I ___ here, ___ there." << Runs{run(2, 3, 0), run(12, 3, 1)}
            << Runs{};
        // The shared @@ does not merge the gaps: each "@x@" becomes its own three-character gap.
        QTest::newRow("touching gaps stay two")
            << "@a@@b@!" << 2 << QStringList() << "______!" << Runs{run(0, 3, 0), run(3, 3, 1)} << Runs{};
        // @ marks pair up within one line only, so "mail@home" on the second line is kept as
        // written.
        QTest::newRow("an @ without a partner on its line")
            << "x @b@ y\nmail@home" << 1 << QStringList() << "x ___ y\nmail@home" << Runs{run(2, 3, 0)} << Runs{};
        QTest::newRow("more gaps than rows: the rest cannot be selected")
            << "@a@ @b@ @c@" << 1 << QStringList() << "___ ___ ___" << Runs{run(0, 3, 0)} << Runs{};
        QTest::newRow("no text") << "" << 3 << QStringList() << "" << Runs{} << Runs{};
        // Each hint word goes in brackets after its gap and only the word is tagged bold: "She ___
        // (" is 9 characters, so "go" is run(9, 2, 0).
        QTest::newRow("hint words after the gaps")
            << "She @went@ home. We @ran@." << 2 << QStringList{"go", "run"} << "She ___ (go) home. We ___ (run)."
            << Runs{run(4, 3, 0), run(22, 3, 1)} << Runs{run(9, 2, 0), run(27, 3, 1)};
        QTest::newRow("a hint word holding @ is written as it is")
            << "@a@ @b@" << 2 << QStringList{"@", "x@"} << "___ (@) ___ (x@)" << Runs{run(0, 3, 0), run(8, 3, 1)}
            << Runs{run(5, 1, 0), run(13, 2, 1)};
        // The brackets are written, but an empty word gives no kTagBold run.
        QTest::newRow("an empty hint word leaves empty brackets")
            << "@a@." << 1 << QStringList{""} << "___ ()." << Runs{run(0, 3, 0)} << Runs{};
    }

    void buildsNumberedGaps()
    {
        QFETCH(QString, source);
        QFETCH(int, rows);
        QFETCH(QStringList, hints);
        QFETCH(QString, shown);
        QFETCH(Runs, open);
        QFETCH(Runs, hintRuns);
        // An empty hints list is passed as null. The empty-hint row still passes a pointer, since
        // {""} is not an empty list.
        const GapText g = built(source, rows, hints.isEmpty() ? nullptr : &hints);
        QCOMPARE(g.text().text(), shown);
        QCOMPARE(tagRuns(g, GapText::kTag), open);
        QCOMPARE(tagRuns(g, GapText::kTagBold), hintRuns);
        // Open gaps are bold in the waiting colour; everything else is plain text.
        for (const auto &[range, value] : open) {
            QCOMPARE(g.text().colorName(range.location), GapText::kColorOpen);
            QVERIFY(g.text().isBold(range.location));
        }
        // Brackets around hint words carry neither tag, so they are checked as plain text here
        // too.
        for (qsizetype i = 0; i < g.text().length(); ++i) {
            if (!g.text().attribute(GapText::kTag, i).isValid() && !g.text().attribute(GapText::kTagBold, i).isValid()) {
                QCOMPARE(g.text().colorName(i), GapText::kColorText);
                QVERIFY(!g.text().isBold(i));
            }
        }
    }

    void selectingMovesAndUndoes()
    {
        GapText g = built(QStringLiteral("@a@ b @c@ d @e@"), 3);
        QCOMPARE(g.text().text(), QStringLiteral("___ b ___ d ___"));

        // Gap 0, then gap 1: the selection moves, and gap 1 stands two characters
        // further left than before the old brackets went.
        QVERIFY(tapAt(g, 1));
        // The selected gap is drawn with brackets and its pressrange covers all five characters.
        QCOMPARE(g.text().text(), QStringLiteral("[___] b ___ d ___"));
        QCOMPARE(g.pressrange(), (TextRange{0, 5}));
        QCOMPARE(g.gapAt(8)->range, (TextRange{8, 3}));
        QVERIFY(tapAt(g, 8));
        QCOMPARE(g.text().text(), QStringLiteral("___ b [___] d ___"));
        QCOMPARE(g.pressrange(), (TextRange{6, 5}));
        QCOMPARE(g.selectedGap(), 1);
        // Selection is reversible: gap 1's tagged run grows to the five bracketed characters, and
        // gap 2 moves from 12 to 14.
        QCOMPARE(tagRuns(g, GapText::kTag), (Runs{run(0, 3, 0), run(6, 5, 1), run(14, 3, 2)}));

        // Gap 0 while gap 1 is selected: gap 0 stands before it and keeps its place.
        QVERIFY(tapAt(g, 0));
        QCOMPARE(g.text().text(), QStringLiteral("[___] b ___ d ___"));
        QCOMPARE(g.pressrange(), (TextRange{0, 5}));

        // Plain text and the selected gap: the first changes nothing, the second
        // deselects.
        QVERIFY(!g.gapAt(6));
        // Positions before the text and at its length find no gap rather than failing.
        QVERIFY(!g.gapAt(-1));
        QVERIFY(!g.gapAt(g.text().length()));
        // Index 5 is the space after "[___]": plain text, so the selection stays on gap 0.
        QVERIFY(!tapAt(g, 5));
        QCOMPARE(g.selectedGap(), 0);
        QVERIFY(!tapAt(g, 4)); // the closing bracket of "[___]"
        QCOMPARE(g.text().text(), QStringLiteral("___ b ___ d ___"));
        // Deselecting gives pressrange back as the bare three-character gap.
        QCOMPARE(g.pressrange(), (TextRange{0, 3}));
        QCOMPARE(g.selectedGap(), std::nullopt);
        QCOMPARE(tagRuns(g, GapText::kTag), (Runs{run(0, 3, 0), run(6, 3, 1), run(12, 3, 2)}));
    }

    void touchingGapsSelectOneAtATime()
    {
        GapText g = built(QStringLiteral("@a@@b@"), 2);
        // In "______", position 4 lies in the second gap (3 to 5).
        QVERIFY(tapAt(g, 4));
        QCOMPARE(g.text().text(), QStringLiteral("___[___]"));
        QCOMPARE(tagRuns(g, GapText::kTag), (Runs{run(0, 3, 0), run(3, 5, 1)}));
        QVERIFY(tapAt(g, 2));
        QCOMPARE(g.text().text(), QStringLiteral("[___]___"));
        QCOMPARE(g.selectedGap(), 0);
        g.answerRight(QStringLiteral("a"));
        // The answer replaces gap 0's three characters, so gap 1 now starts at 1, and position 0
        // is answered text.
        QCOMPARE(g.text().text(), QStringLiteral("a___"));
        QVERIFY(!g.gapAt(0));
        QCOMPARE(g.gapAt(1)->gap, 1);
    }

    void answersAreWrittenIn()
    {
        const QStringList hints{QStringLiteral("have"), QStringLiteral("go")};
        GapText g = built(QStringLiteral("She @has@ it and @went@."), 2, &hints);
        QCOMPARE(g.text().text(), QStringLiteral("She ___ (have) it and ___ (go)."));

        // Right: only "___" is replaced, the hint word stays after the answer.
        QVERIFY(tapAt(g, 4));
        g.answerRight(QStringLiteral("has"));
        QCOMPARE(g.text().text(), QStringLiteral("She has (have) it and ___ (go)."));
        QCOMPARE(tagRuns(g, GapText::kTagTrue), (Runs{run(4, 3, 0)}));
        QCOMPARE(g.text().colorName(4), GapText::kColorRight);
        QVERIFY(g.text().isBold(4));
        QCOMPARE(g.selectedGap(), std::nullopt);
        QVERIFY(!g.gapAt(4)); // answered: never selected again

        // Wrong: typed text, the stored answer in brackets, then the hint word.
        QVERIFY(tapAt(g, 23));
        g.answerWrong(QStringLiteral("goed"), QStringLiteral("went"));
        QCOMPARE(g.text().text(), QStringLiteral("She has (have) it and goed (went) (go)."));
        // "goed" is 22 to 25, " (" 26 to 27, and "went" 28 to 31 carries kTagTrue for gap 1.
        QCOMPARE(tagRuns(g, GapText::kTagFalse), (Runs{run(22, 4, 1)}));
        QCOMPARE(tagRuns(g, GapText::kTagTrue), (Runs{run(4, 3, 0), run(28, 4, 1)}));
        QCOMPARE(g.text().colorName(22), GapText::kColorWrong);
        QCOMPARE(g.text().colorName(26), GapText::kColorText); // " ("
        QVERIFY(!g.text().isBold(26));
        QCOMPARE(g.text().colorName(32), GapText::kColorText); // ")"
        QVERIFY(g.text().isBold(28));
        // With both gaps answered, no kTag run is left.
        QCOMPARE(tagRuns(g, GapText::kTag), Runs{});

        // Nothing selected: an answer writes nothing.
        const StyledText before = g.text();
        g.answerRight(QStringLiteral("x"));
        g.answerWrong(QStringLiteral("x"), QStringLiteral("y"));
        QCOMPARE(g.text(), before);
    }

    void typedMarkupNeverCorruptsTheText_data()
    {
        QTest::addColumn<QString>("typed");
        // Each typed text looks like markup the gap text uses; the test shows it is written
        // literally and never taken for a gap or a placeholder.
        QTest::newRow("selected-gap look") << QStringLiteral("[___]");
        QTest::newRow("open-gap look") << QStringLiteral("___");
        QTest::newRow("template reference") << QStringLiteral("$1");
        QTest::newRow("gap marks") << QStringLiteral("@x@");
        QTest::newRow("spaces only") << QStringLiteral("   ");
    }

    void typedMarkupNeverCorruptsTheText()
    {
        QFETCH(QString, typed);
        // The wrong answer is written in as typed plus " (has)", shifting everything after gap 0.
        GapText g = built(QStringLiteral("@a@ and @b@ and @c@"), 3);
        QVERIFY(tapAt(g, 0));
        g.answerWrong(typed, QStringLiteral("has"));
        const QString first = typed + QStringLiteral(" (has)");
        QCOMPARE(g.text().text(), first + QStringLiteral(" and ___ and ___"));
        QCOMPARE(g.selectedGap(), std::nullopt);
        QVERIFY(!g.gapAt(0));

        // The next selections find their own gaps, never the typed text.
        const qsizetype second = first.size() + 5;
        QVERIFY(tapAt(g, second));
        QCOMPARE(g.text().text(), first + QStringLiteral(" and [___] and ___"));
        // Gap 1 is now "[___]" (5) followed by " and " (5), so gap 2 runs from second + 10 to
        // second + 12; this taps its last underscore.
        QVERIFY(tapAt(g, second + 12));
        QCOMPARE(g.text().text(), first + QStringLiteral(" and ___ and [___]"));
        QCOMPARE(g.selectedGap(), 2);
        // "$1" is written as it stands, with nothing substituted for it.
        g.answerRight(QStringLiteral("$1"));
        QCOMPARE(g.text().text(), first + QStringLiteral(" and ___ and $1"));
        QCOMPARE(tagRuns(g, GapText::kTagFalse), (Runs{run(0, typed.size(), 0)}));
    }

    void restylingKeepsColoursAndSelection()
    {
        const QStringList hints{QStringLiteral("be"), QStringLiteral("go"), QStringLiteral("do")};
        GapText g = built(QStringLiteral("@a@ @b@ @c@"), 3, &hints);
        QVERIFY(tapAt(g, 0));
        g.answerRight(QStringLiteral("is"));
        // Accepts gap 1 at either position, whatever length gap 0's answer and hint leave before
        // it.
        QVERIFY(tapAt(g, g.gapAt(8) ? 8 : 9));
        g.answerWrong(QStringLiteral("goes"), QStringLiteral("went"));
        // The only "___" left is gap 2, which is then selected before restyling.
        const qsizetype open = g.text().text().indexOf(QStringLiteral("___"));
        QVERIFY(tapAt(g, open));
        const StyledText before = g.text();

        QFont bigger = kFont;
        bigger.setPixelSize(30);
        QFont biggerBold = bigger;
        biggerBold.setBold(true);
        g.restyle(bigger, biggerBold);
        QCOMPARE(g.text().text(), before.text());
        QCOMPARE(g.selectedGap(), 2);
        for (qsizetype i = 0; i < g.text().length(); ++i) {
            QCOMPARE(g.text().colorName(i), before.colorName(i));
            QCOMPARE(g.text().isBold(i), before.isBold(i));
            // Every character, plain or bold, takes the new size.
            QCOMPARE(g.text().attributes(i).value(StyledText::FontKey).value<QFont>().pixelSize(), 30);
        }
        // All four tag kinds must keep their runs exactly, so answered gaps and hint words stay
        // where they were.
        for (const QString &key : {GapText::kTag, GapText::kTagTrue, GapText::kTagFalse, GapText::kTagBold})
            QCOMPARE(tagRuns(g, key), before.runsOf(key));
    }

    // ---- the screens ----

    void faultyDataNeverBreaksTheScreen()
    {
        // One bundle serves all three fixtures; each gets its own database name from openFixture.
        testenv::FixtureBundle bundle;
        {
            // More gaps than rows: the gap without a row shows but cannot be selected,
            // and the rows that are there reach 100.
            auto *s = openFixture<ViewControllerNewSuperGrammarType10>(
                bundle, QStringLiteral("Type10"),
                {{1, QStringLiteral("It @is@ and they @are@ and @z@."), QStringLiteral("is"), QStringLiteral("be")},
                 {2, QString(), QStringLiteral("are"), QStringLiteral("be")}});
            QVERIFY(s);
            // The third gap has no row: no hint word is written after it.
            QCOMPARE(s->views().finaltextview->text(), QStringLiteral("It ___ (be) and they ___ (be) and ___."));
            // Tapping the unnumbered third gap selects nothing and leaves the field disabled.
            s->tapRecognized(int(s->views().finaltextview->text().lastIndexOf(QStringLiteral("___"))) + 1);
            QCOMPARE(s->tasks().enattributed.selectedGap(), std::nullopt);
            QVERIFY(!s->views().textfield->isEnabled());
            for (int gap = 0; gap < 2; ++gap) {
                select(s, gap);
                // The stored answers themselves are typed, so both rows are judged right.
                s->views().textfield->setText(s->tasks().answer0[gap]);
                QVERIFY(s->views().textfield->pressReturn());
            }
            QCOMPARE(s->progress().procent, 100);
            QVERIFY(s->views().textfield->isHidden());
            s->back();
        }
        {
            // A row without a gap: the one gap answered gives 50, and no gap is left.
            auto *s = openFixture<ViewControllerNewSuperGrammarType05>(
                bundle, QStringLiteral("Type05"),
                {{1, QStringLiteral("It @is@ here."), QStringLiteral("is"), QString()}, {2, QString(), QStringLiteral("are"), QString()}});
            QVERIFY(s);
            select(s, 0);
            s->views().textfield->setText(QStringLiteral("is"));
            QVERIFY(s->views().textfield->pressReturn());
            // Label reads percent, then right / wrong: one of two rows answered gives 50, with 1
            // right and 0 wrong.
            QCOMPARE(s->views().labelstat->text(), QStringLiteral("50%     1 / 0"));
            QCOMPARE(s->tasks().enattributed.text().runsOf(GapText::kTag), Runs{});
            s->back();
        }
        {
            // NULL text and answer: an empty text, nothing to select.
            auto *s = openFixture<ViewControllerNewSuperGrammarType02>(bundle, QStringLiteral("Type02"),
                                                                       {{1, QString(), QString(), QString()}});
            QVERIFY(s);
            QCOMPARE(s->views().finaltextview->text(), QString());
            // Positions 0 and -1 on an empty text select nothing and do not fail.
            s->tapRecognized(0);
            s->tapRecognized(-1);
            QCOMPARE(s->views().b1->alpha(), 0.0);
            s->pressbutton(s->views().b1); // nothing selected: nothing judged
            QCOMPARE(s->progress().net, 0);
            s->back();
        }
    }

    // Rows stored out of open_sorting order: gap n is still answered by the n-th row in
    // that order, by its own word (and in type 02 among its own choices, in type 10
    // with its own hint word).
    void gapsFollowTheSortingOrder_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("02") << QStringLiteral("Type02");
        QTest::newRow("05") << QStringLiteral("Type05");
        QTest::newRow("10") << QStringLiteral("Type10");
    }
    void gapsFollowTheSortingOrder()
    {
        QFETCH(QString, type);
        // Only the second choice equals the word, e.g. "one" gives "not one", "one", "ones" and
        // "one!", so a click on the exact word picks that row's own choices.
        const auto choices = [](const QString &word) {
            return QStringList{QStringLiteral("not ") + word, word, word + QLatin1Char('s'), word + QLatin1Char('!')};
        };
        testenv::FixtureBundle bundle;
        auto *s = openFixture<GapTextScreen>(
            bundle, type,
            {{3, QString(), QStringLiteral("three"), QStringLiteral("c"), choices(QStringLiteral("three"))},
             {1, QStringLiteral("Count @a@, @b@ and @c@."), QStringLiteral("one"), QStringLiteral("a"),
              choices(QStringLiteral("one"))},
             {2, QString(), QStringLiteral("two"), QStringLiteral("b"), choices(QStringLiteral("two"))}});
        QVERIFY(s);
        // Only type 10 writes each row's word_00 in brackets after its gap.
        const bool hints = type == QLatin1String("Type10");
        QCOMPARE(s->views().finaltextview->text(), hints ? QStringLiteral("Count ___ (a), ___ (b) and ___ (c).")
                                                 : QStringLiteral("Count ___, ___ and ___."));
        const QStringList words{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
        for (int gap = 0; gap < words.size(); ++gap) {
            select(s, gap);
            // Types 05 and 10 take a typed answer; type 02 falls through to the choice buttons.
            if (auto *typed = qobject_cast<TypedGapTextScreen *>(s)) {
                typed->views().textfield->setText(words[gap]);
                QVERIFY(typed->views().textfield->pressReturn());
                continue;
            }
            platform::ControlButton *chosen = nullptr;
            for (platform::ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4}) {
                if (b->text() == words[gap])
                    chosen = b;
            }
            // The message names the word when none of the four buttons shows it.
            QVERIFY2(chosen, qPrintable(words[gap]));
            QTest::mouseClick(chosen, Qt::LeftButton, {}, QPoint(5, 5));
        }
        QCOMPARE(s->progress().da, 3);
        QCOMPARE(s->progress().net, 0);
        QCOMPARE(s->progress().procent, 100);
        // All three right: each gap shows its own row's answer in sorting order, not in storage
        // order.
        QCOMPARE(s->views().finaltextview->text(), hints ? QStringLiteral("Count one (a), two (b) and three (c).")
                                                 : QStringLiteral("Count one, two and three."));
    }

    void keyboardMovesTheField()
    {
        auto *s = openFromPage<ViewControllerNewSuperGrammarType05>(
            QStringLiteral("tenses12_type05"),
            QStringLiteral("type05://basesql_module_grammar_tenses_exercises/table_module_grammar_tenses_type05/"
                           "past_perfect_story/1"));
        QVERIFY(s);
        // A constant of 2.0 is the field's resting position.
        QCOMPARE(s->views().bottomconstraint->constant(), 2.0);
        // A desktop keyboard (height 0) covers nothing: the field stays where it is.
        select(s, 0);
        QCOMPARE(s->views().bottomconstraint->constant(), 2.0);
        // A second tap on the selected gap deselects it, so gap 1 is selected next with the taller
        // keyboard.
        select(s, 0);
        // A keyboard that covers the field lifts it by its height less 28, and hiding
        // it puts the field back.
        platform::Keyboard::setHeight(300);
        select(s, 1);
        // 300 - 28 = 272.
        QCOMPARE(s->views().bottomconstraint->constant(), 272.0);
        s->back(); // closes the keyboard only
        QCOMPARE(s->views().bottomconstraint->constant(), 2.0);
        // Keyboard height is not reset in cleanup, so it is set back here for the following slots.
        platform::Keyboard::setHeight(0);
        s->back();
    }

    void type02ChoicesFromAPageToTheEnd()
    {
        auto *s = openFromPage<ViewControllerNewSuperGrammarType02>(
            QStringLiteral("tenses06_type02"),
            QStringLiteral("type02://basesql_module_grammar_tenses_exercises/table_module_grammar_tenses_type02/"
                           "present_tenses_letter/1"));
        QVERIFY(s);
        // One choice set per gap: taskCount, gapCount and the number of button sets must agree.
        const int gaps = s->taskCount();
        QCOMPARE(s->tasks().enattributed.gapCount(), gaps);
        QCOMPARE(s->tasks().buttons.size(), gaps);
        QVERIFY(!s->views().finaltextview->text().contains(QLatin1Char('@')));
        // Before anything is selected, all four buttons are invisible and disabled.
        for (platform::ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4}) {
            QCOMPARE(b->alpha(), 0.0);
            QVERIFY(!b->isEnabled());
        }

        // A real tap on gap 0's characters selects it.
        QTextCursor cursor(s->views().finaltextview->document());
        cursor.setPosition(int(gapPosition(s, 0)) + 1);
        // The click goes at the centre of the cursor rectangle one character into gap 0.
        QTest::mouseClick(s->views().finaltextview->viewport(), Qt::LeftButton, {}, s->views().finaltextview->cursorRect(cursor).center());
        QCOMPARE(s->tasks().enattributed.selectedGap(), 0);
        QVERIFY(s->views().finaltextview->text().contains(QStringLiteral("[___]")));
        // The four buttons show the selected gap's choices in stored order.
        QCOMPARE((QStringList{s->views().b1->text(), s->views().b2->text(), s->views().b3->text(), s->views().b4->text()}), s->tasks().buttons[0]);
        QCOMPARE(s->views().b1->alpha(), 1.0);

        // Selecting gap 1 while gap 0 is selected.
        select(s, 1);
        // progress().index follows the selected gap.
        QCOMPARE(s->progress().index, 1);
        QCOMPARE(s->tasks().enattributed.selectedGap(), 1);
        QCOMPARE(s->views().finaltextview->text().count(QStringLiteral("[___]")), 1);
        QCOMPARE(s->views().b1->text(), s->tasks().buttons[1][0]);

        // A wrong choice removes only its button; the gap stays selected.
        platform::ControlButton *wrong = nullptr;
        // The last button whose text differs from gap 1's answer is used as the wrong choice.
        for (platform::ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4}) {
            if (b->text() != s->tasks().answer0[1])
                wrong = b;
        }
        QTest::mouseClick(wrong, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(s->progress().net, 1);
        // The percentage counts right gaps only, so a wrong choice leaves it at 0.
        QCOMPARE(s->progress().procent, 0);
        QCOMPARE(s->tasks().enattributed.selectedGap(), 1);
        for (platform::ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4})
            QCOMPARE(b->alpha(), b == wrong ? 0.0 : 1.0);
        // Invisible, it takes no taps.
        QTest::mouseClick(wrong, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(s->progress().net, 1);
        // Deselecting and selecting again brings all four back, in the same order.
        select(s, 1);
        QCOMPARE(s->tasks().enattributed.selectedGap(), std::nullopt);
        QCOMPARE(s->views().b1->alpha(), 0.0);
        select(s, 1);
        // All four buttons come back, the wrongly chosen one included.
        QCOMPARE(wrong->alpha(), 1.0);
        QCOMPARE(s->views().b1->text(), s->tasks().buttons[1][0]);
        screenshot(QStringLiteral("02-progress"));

        // A font change keeps the selection.
        s->settingsPanel()->larger();
        QCOMPARE(s->tasks().enattributed.selectedGap(), 1);

        // Every gap answered right, in order: the percentage counts right gaps only.
        for (int gap = 0; gap < gaps; ++gap) {
            // Gap 1 is still selected when the loop starts, so only the other gaps need a tap.
            if (s->tasks().enattributed.selectedGap() != gap)
                select(s, gap);
            for (platform::ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4}) {
                if (b->text() == s->tasks().answer0[gap]) {
                    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
                    break;
                }
            }
            QCOMPARE(s->progress().da, gap + 1);
            // Integer division, e.g. 9 gaps: 11, 22, 33 and so on up to 100.
            QCOMPARE(s->progress().procent, (gap + 1) * 100 / gaps);
        }
        QCOMPARE(s->views().finaltextview->text().count(QStringLiteral("___")), 0);
        // All gaps right and the one wrong click from before: "100%     n / 1".
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("100%     %1 / 1").arg(gaps));
        QVERIFY(s->views().b1->isHidden() && s->views().b4->isHidden());
        // No kTag run is left, so gapPosition gives -1, and a tap there must select nothing.
        s->tapRecognized(int(gapPosition(s, 0)));
        QCOMPARE(s->tasks().enattributed.selectedGap(), std::nullopt);
        screenshot(QStringLiteral("02-end"));
        // The page shows the same figures the screen ended with.
        backToPage(s, gaps, 1, 100);
    }

    void typedAnswersAreJudged_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        // Rows show that surrounding spaces, a trailing line break and letter case are forgiven. A
        // space inside, a full stop, or spaces only are judged wrong.
        QTest::newRow("as stored") << "has" << "has" << true;
        QTest::newRow("capital") << "has" << "Has" << true;
        QTest::newRow("spaces and capitals") << "has" << "  HAS " << true;
        QTest::newRow("line break at the end") << "has" << "has\n" << true;
        QTest::newRow("space inside") << "has" << "ha s" << false;
        QTest::newRow("full stop") << "has" << "has." << false;
        // Typing the stored answer with its trailing space is still judged wrong, so a stored
        // trailing space is not forgiven the way typed ones are.
        QTest::newRow("stored with a space") << "has " << "has " << false;
        QTest::newRow("spaces only") << "has" << "   " << false;
    }

    void typedAnswersAreJudged()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        // The first gap stores the answer of the row; the second keeps the text going.
        testenv::FixtureBundle bundle;
        auto *s = openFixture<ViewControllerNewSuperGrammarType05>(
            bundle, QStringLiteral("Type05"),
            {{1, QStringLiteral("She @has@ gone home, and they @were@ late."), stored, QStringLiteral("have")},
             {2, QString(), QStringLiteral("were"), QStringLiteral("be")}});
        QVERIFY(s);
        // The first row in sorting order gives gap 0's answer.
        QCOMPARE(s->tasks().answer0.value(0), stored);
        select(s, 0);
        QVERIFY(s->views().textfield->isFirstResponder());
        s->views().textfield->setText(typed);
        QVERIFY(s->views().textfield->pressReturn());
        QCOMPARE(s->progress().da, right ? 1 : 0);
        QCOMPARE(s->progress().net, right ? 0 : 1);
        // Every answer, right or wrong, takes the keyboard away and disables the field until the
        // next selection.
        QVERIFY(!s->views().textfield->isFirstResponder());
        QVERIFY(!s->views().textfield->isEnabled());
        const QString text = s->views().finaltextview->text();
        // The kTagTrue run marks the stored answer, written in brackets after a wrong typed
        // answer.
        const qsizetype at = s->tasks().enattributed.text().runsOf(GapText::kTagTrue).value(0).first.location;
        if (right) {
            QCOMPARE(text.mid(at, stored.size()), stored); // the stored answer, not the typed text
        } else {
            // A wrong answer reads typed, " (", stored, ")", e.g. "ha s (has)", starting
            // typed.size() + 2 before the stored answer.
            QCOMPARE(text.mid(at - typed.size() - 2, typed.size() + 3 + stored.size()),
                     typed + QStringLiteral(" (") + stored + QStringLiteral(")"));
        }
        // Typed screens count an answered gap towards the percentage, right or wrong: one of two
        // gaps gives 50.
        QCOMPARE(s->progress().procent, 100 / s->taskCount());
        s->back();
    }

    void type05ReturnFieldAndBack()
    {
        auto *s = openFromPage<ViewControllerNewSuperGrammarType05>(
            QStringLiteral("tenses12_type05"),
            QStringLiteral("type05://basesql_module_grammar_tenses_exercises/table_module_grammar_tenses_type05/"
                           "past_perfect_story/1"));
        QVERIFY(s);
        QVERIFY(!s->views().textfield->isEnabled());
        // Before a selection the field is disabled and invisible, yet shows placeholder text.
        QCOMPARE(s->views().textfield->alpha(), 0.0);
        QVERIFY(!s->views().textfield->placeholderText().isEmpty());

        // Return with nothing typed: only the keyboard closes.
        select(s, 0);
        // pressReturn reports false when nothing is typed, and nothing is judged.
        QVERIFY(!s->views().textfield->pressReturn());
        QVERIFY(!s->views().textfield->isFirstResponder());
        QCOMPARE(s->tasks().enattributed.selectedGap(), 0);
        QVERIFY(s->views().textfield->isEnabled());
        QCOMPARE(s->progress().da + s->progress().net, 0);

        // Another gap while typing: the field is emptied, the keyboard stays.
        QVERIFY(s->views().textfield->becomeFirstResponder());
        s->views().textfield->setText(QStringLiteral("half"));
        select(s, 1);
        QCOMPARE(s->views().textfield->text(), QString());
        QVERIFY(s->views().textfield->isFirstResponder());
        QCOMPARE(s->views().finaltextview->text().count(QStringLiteral("[___]")), 1);
        // The selected gap again: field away, keyboard closed.
        select(s, 1);
        QVERIFY(!s->views().textfield->isFirstResponder());
        QCOMPARE(s->views().textfield->alpha(), 0.0);

        // With the keyboard open, back first closes it; the second tap leaves.
        select(s, 2);
        QVERIFY(s->views().textfield->isFirstResponder());
        s->back();
        QCOMPARE(course_->presentedViewController(), s);
        QVERIFY(!s->views().textfield->isFirstResponder());
        s->back();
        QCOMPARE(course_->presentedViewController(), nullptr);
    }

    // While a gap is typed into, a real click on plain text, on an answered gap or into
    // the open help panel changes nothing: the field keeps the keyboard, so what is typed
    // next lands in it and Return answers the selected gap. The keys go wherever the
    // keyboard focus is, as a keyboard's do.
    void clicksAroundTheTextKeepTheTyping_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("target");
        // Six rows: each typed screen type with each click target.
        for (const char *type : {"Type05", "Type10"}) {
            for (const char *target : {"plain text", "answered gap", "help panel"})
                QTest::addRow("%s, %s", type, target) << QString::fromLatin1(type) << QString::fromLatin1(target);
        }
    }
    void clicksAroundTheTextKeepTheTyping()
    {
        QFETCH(QString, type);
        QFETCH(QString, target);
        testenv::FixtureBundle bundle;
        auto *s = openFixture<TypedGapTextScreen>(
            bundle, type,
            {{1, QStringLiteral("It @is@ here and they @are@ there, far away."), QStringLiteral("is"), QStringLiteral("be")},
             {2, QString(), QStringLiteral("are"), QStringLiteral("be")}},
            QStringLiteral("Write the form of the verb in brackets."));
        QVERIFY(s);
        // The window has to be active for focusWidget and real key clicks to reach the field.
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // Keys go to whatever widget holds focus. toLatin1 limits this helper to Latin-1 text.
        const auto typeAtFocus = [](const QString &text) {
            for (const QChar c : text)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };

        // For this target gap 1 is answered first by real clicks and keys, so that an answered gap
        // exists to click later.
        if (target == QLatin1String("answered gap")) {
            clickCharacter(s->views().finaltextview, gapPosition(s, 1) + 1);
            QCOMPARE(QApplication::focusWidget(), s->views().textfield);
            typeAtFocus(QStringLiteral("are"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(s->progress().da, 1);
        }
        clickCharacter(s->views().finaltextview, gapPosition(s, 0) + 1);
        QCOMPARE(s->tasks().enattributed.selectedGap(), 0);
        QVERIFY(s->views().textfield->isFirstResponder());
        QCOMPARE(QApplication::focusWidget(), s->views().textfield);
        // Half the answer is typed before the click under test; the rest after it must join it in
        // the field.
        typeAtFocus(QStringLiteral("i"));

        const QString shown = s->views().finaltextview->text();
        if (target == QLatin1String("plain text")) {
            clickCharacter(s->views().finaltextview, shown.indexOf(QStringLiteral("far")) + 1);
        } else if (target == QLatin1String("answered gap")) {
            const qsizetype answered = s->tasks().enattributed.text().runsOf(GapText::kTagTrue).value(0).first.location;
            QCOMPARE(shown.mid(answered, 3), QStringLiteral("are"));
            clickCharacter(s->views().finaltextview, answered + 1);
        } else {
            QTest::mouseClick(s->views().helpbutton, Qt::LeftButton, {}, QPoint(5, 5));
            QVERIFY(s->views().viewhelp->isVisible());
            // The label must be taller than the click's y of 20, so the click lands inside it.
            QVERIFY(s->views().labelhelp->height() > 20);
            QTest::mouseClick(s->views().labelhelp, Qt::LeftButton, {}, QPoint(30, 20));
        }
        QCOMPARE(s->views().finaltextview->text(), shown);
        QCOMPARE(s->tasks().enattributed.selectedGap(), 0);
        QVERIFY(s->views().textfield->isFirstResponder());
        QCOMPARE(QApplication::focusWidget(), s->views().textfield);

        typeAtFocus(QStringLiteral("s"));
        QCOMPARE(s->views().textfield->text(), QStringLiteral("is"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // One right answer already exists only for the answered-gap target.
        const int answeredBefore = target == QLatin1String("answered gap") ? 1 : 0;
        QCOMPARE(s->tasks().enattributed.text().runsOf(GapText::kTagTrue).size(), answeredBefore + 1);
        QCOMPARE(s->progress().da, answeredBefore + 1);
        QCOMPARE(s->progress().net, 0);
    }

    // With the field open, a click on the text leaves it open: the first click on back
    // then closes it, and the second leaves the screen.
    void backAfterAClickOnTheText()
    {
        testenv::FixtureBundle bundle;
        auto *s = openFixture<TypedGapTextScreen>(
            bundle, QStringLiteral("Type05"), {{1, QStringLiteral("It @is@ here, far away."), QStringLiteral("is"), QString()}});
        QVERIFY(s);
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        // Select gap 0 with a real click, then click plain text; the field keeps the focus.
        clickCharacter(s->views().finaltextview, gapPosition(s, 0) + 1);
        clickCharacter(s->views().finaltextview, s->views().finaltextview->text().indexOf(QStringLiteral("far")) + 1);
        QCOMPARE(QApplication::focusWidget(), s->views().textfield);

        QTest::mouseClick(s->views().backbutton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(root_->presentedViewController(), s);
        QVERIFY(!s->views().textfield->isFirstResponder());
        QVERIFY(QApplication::focusWidget() != s->views().textfield);
        QTest::mouseClick(s->views().backbutton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(root_->presentedViewController(), nullptr);
    }

    void type05FromAPageToTheEnd()
    {
        auto *s = openFromPage<ViewControllerNewSuperGrammarType05>(
            QStringLiteral("tenses12_type05"),
            QStringLiteral("type05://basesql_module_grammar_tenses_exercises/table_module_grammar_tenses_type05/"
                           "past_perfect_story/1"));
        QVERIFY(s);
        const int gaps = s->taskCount();
        // At least eight gaps, so the every-third-wrong pattern gives several wrong answers.
        QVERIFY(gaps >= 8);
        QCOMPARE(s->tasks().enattributed.gapCount(), gaps);
        for (int gap = 0; gap < gaps; ++gap) {
            select(s, gap);
            // Every third answer is wrong; one try per gap.
            s->views().textfield->setText(gap % 3 == 1 ? QStringLiteral("gone") : QStringLiteral(" %1 ").arg(s->tasks().answer0[gap].toUpper()));
            if (gap == 3)
                screenshot(QStringLiteral("05-progress"));
            QVERIFY(s->views().textfield->pressReturn());
            QCOMPARE(s->progress().procent, (gap + 1) * 100 / gaps);
            // Runs come in text order and gaps are answered in order, so the last kTagTrue run is
            // the gap just answered. A tap on it must select nothing.
            s->tapRecognized(int(s->tasks().enattributed.text().runsOf(GapText::kTagTrue).last().first.location));
            QCOMPARE(s->tasks().enattributed.selectedGap(), std::nullopt);
        }
        // Wrong gaps are 1, 4, 7 and so on: (gaps + 1) / 3, e.g. 8 gaps give 3.
        const int wrong = (gaps + 1) / 3;
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("100%     %1 / %2").arg(gaps - wrong).arg(wrong));
        QVERIFY(s->views().textfield->isHidden());
        QVERIFY(!s->views().finaltextview->text().contains(QStringLiteral("___")));
        screenshot(QStringLiteral("05-end"));
        backToPage(s, gaps - wrong, wrong, 100);
    }

    void type10HintsHelpAndEnd()
    {
        auto *s = openFromPage<ViewControllerNewSuperGrammarType10>(
            QStringLiteral("tenses16_type10"),
            QStringLiteral("type10://basesql_module_grammar_tenses_exercises/table_module_grammar_tenses_type10/"
                           "perfect_or_past_text/1"));
        QVERIFY(s);
        // The two top labels hold text from the start, while label3 stays empty until a gap is
        // selected.
        QVERIFY(!s->views().label1->text().isEmpty());
        QVERIFY(!s->views().label2->text().isEmpty());
        QCOMPARE(s->views().label3->text(), QString());
        const int gaps = s->taskCount();
        QVERIFY(gaps >= 8);
        // One bold hint word per gap.
        QCOMPARE(s->tasks().enattributed.text().runsOf(GapText::kTagBold).size(), gaps);
        QVERIFY(s->views().finaltextview->text().contains(QStringLiteral("___ (") + s->tasks().word0[0] + QStringLiteral(")")));

        for (int gap = 0; gap < gaps; ++gap) {
            select(s, gap);
            // label3 shows the selected gap's help text and is emptied after each answer.
            QCOMPARE(s->views().label3->text(), s->tasks().help0[gap]);
            if (gap == 1) {
                s->views().textfield->setText(QStringLiteral("x"));
                screenshot(QStringLiteral("10-progress"));
                // Shrinking the font while an answer is half typed must keep gap 1 selected and
                // the hint words bold.
                s->settingsPanel()->smaller(); // keeps the selection and the bold hint words
                QCOMPARE(s->tasks().enattributed.selectedGap(), 1);
                const qsizetype hint = s->tasks().enattributed.text().runsOf(GapText::kTagBold).first().first.location;
                QVERIFY(s->tasks().enattributed.text().isBold(hint));
            }
            const bool right = gap != 1;
            s->views().textfield->setText(right ? s->tasks().answer0[gap] : QStringLiteral("x"));
            QVERIFY(s->views().textfield->pressReturn());
            QCOMPARE(s->views().label3->text(), QString());
            // After the answer, the hint word still follows, e.g. "x (went) (go)" for a wrong one.
            const QString shown = right ? s->tasks().answer0[gap] : QStringLiteral("x (") + s->tasks().answer0[gap] + QStringLiteral(")");
            QVERIFY(s->views().finaltextview->text().contains(shown + QStringLiteral(" (") + s->tasks().word0[gap] + QStringLiteral(")")));
        }
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("100%     %1 / 1").arg(gaps - 1));
        QVERIFY(s->views().label3->isHidden());
        QVERIFY(s->views().textfield->isHidden());
        screenshot(QStringLiteral("10-end"));
        backToPage(s, gaps - 1, 1, 100);
    }
};

// Runs every private slot of GapTextTest with a real QApplication, as the tests need widgets,
// focus and mouse clicks.
int main(int argc, char **argv)
{
    // Qt requires this attribute to be set before the QApplication is constructed.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    GapTextTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_gap_text.moc"

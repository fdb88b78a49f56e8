// The grammar course screen: the content load with its language slots, the topic
// list, statuses and rings, section statistics, search, the built page, the exercise
// links and the page settings. The web engine stays off here (the built documents are
// checked as text); test_grammar_webview drives the real one.

#include "app/DudoConfig.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseWebView.h"
#include "grammar/course/GrammarStoryboard.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "grammar/course/WebEngine.h"
#include "platform/Appearance.h"
#include "platform/ExternalLinks.h"
#include "platform/MainQueue.h"
#include "platform/ProgressRing.h"
#include "platform/PropertyList.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "course_model_lists.h"
#include "test_grammar_course_fixture.h"

#include <QPainterPath>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QTextDocumentFragment>
#include <QUrlQuery>
#include <QtTest>

using courselists::column;
using courselists::openSections;
using courselists::openTopics;
using coursefixture::Course;
using coursefixture::Exercise;
using coursefixture::HandOverRecorder;
using coursefixture::Topic;
using platform::Appearance;
using platform::Storyboard;

namespace {

// Angle, in radians, that an open section's or topic's disclosure button is turned to; a closed
// one stays at 0.0, as sectionsAndTopicsOpenOneAtATime checks.
constexpr double kHalfPi = 3.14159265358979323846 / 2;
// Marker that a theory page carries where an exercise button goes: %1 takes the exercise key and
// %2 a second field. The tests expect the second field to make no difference to the button, so "x"
// and "y" for the same key give identical markup.
const QString kPlaceholder = QStringLiteral("@@@@@@@@@@@@@@@@@@_%1_%2_@@@@@@@@@@@@@@@@@@");

// Builds one marker for an exercise key. The default second field "x" lets most tests pass only
// the key, for example placeholder("k1") for the "Fill the gaps" exercise of buildPageCourse.
QString placeholder(const QString &key, const QString &second = QStringLiteral("x"))
{
    return kPlaceholder.arg(key, second);
}

// Records the links handed to the learner's browser, for as long as it lives.
struct LinkRecorder {
    // Every address the course handed to the browser opener, in the order it was handed over.
    QList<QUrl> opened;
    LinkRecorder()
    {
        // The opener captures this and reports every hand-over as opened, so the course code
        // behaves as if a browser took the link.
        platform::ExternalLinks::setOpenerForTesting([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    // Clearing the opener on destruction keeps later tests from writing into a recorder that no
    // longer exists.
    ~LinkRecorder() { platform::ExternalLinks::setOpenerForTesting({}); }
    // A copy would leave the installed opener pointing at the original, so copying is ruled out.
    LinkRecorder(const LinkRecorder &) = delete;
    LinkRecorder &operator=(const LinkRecorder &) = delete;
};

// The course screen in a window, as the home screen would show it.
struct Harness {
    // Declared before vc so the window exists when showCourse places the screen in it.
    platform::Window window;
    // Points at the screen shown in window; the Harness itself never deletes it.
    ViewControllerNewSuperGrammar *vc = nullptr;

    explicit Harness(int width = 390, int height = 844)
    {
        // The screen reads the shared configuration when it is shown, so a fresh one lets it pick
        // up the settings the test's Course wrote beforehand. Tests therefore build the Course
        // before they make the Harness.
        DudoConfig::resetSharedForTesting();
        vc = coursefixture::showCourse(window, width, height);
    }

    // Null when the header at section s is not a course header, because qobject_cast refuses the
    // wrong type.
    TableViewHeaderNewSuperGrammar *header(int s) const
    {
        return qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->views().table->headerView(s));
    }
    // Top-level topic rows use this cell type; a subtopic row gives null here and must be read
    // through subcell.
    TableViewCellNewSuperGrammar *cell(int s, int r) const
    {
        return qobject_cast<TableViewCellNewSuperGrammar *>(vc->views().table->cellAt(s, r));
    }
    // Subtopic rows use their own cell type. For example, with topic 2 of three open, rows 3 and 4
    // are its subtopics and row 5 is the next topic.
    TableViewLevel3NewSuperGrammar *subcell(int s, int r) const
    {
        return qobject_cast<TableViewLevel3NewSuperGrammar *>(vc->views().table->cellAt(s, r));
    }
    // The header button toggles the section: a second click on an open section closes it, and
    // opening one section closes any other.
    void openSection(int s) const { header(s)->button->click(); }
    // Presents a screen over the course and dismisses it: the course appears again.
    void coverAndUncover() const
    {
        // Presenting and dismissing another screen makes the course appear again. On appearance it
        // reloads its statistics and, when the chosen language has changed, its whole topic tree.
        auto *cover = new HandOverRecorder;
        vc->presentViewController(cover, false);
        cover->dismissViewControllerAnimated(false);
    }
};

// One section of leaves with the given statuses stored for language 1.
void addLeafSection(Course &course, const QString &base, int sorting, const QList<int> &statuses)
{
    // Statuses are 0 for new, 1 for opened and 2 for done, going by the status images the tests
    // expect for each value.
    QList<Topic> topics;
    QString sql;
    for (int i = 0; i < statuses.size(); ++i) {
        // Keys run leaf0, leaf1 and so on within each section, so different sections reuse the
        // same leaf keys and only the section base tells their rows apart.
        const QString key = QStringLiteral("leaf%1").arg(i);
        topics << Topic{key, QStringLiteral("Leaf %1 of %2").arg(i).arg(base), {}};
        // Each status row holds language 1, the section base, the leaf key and the status. For
        // statuses {2, 1, 0} the section's stat1 is 3 out of a stat1all of 6.
        sql += QStringLiteral("INSERT INTO MegastatGrammarTableCheck VALUES (1, '%1', '%2', %3);")
                   .arg(base, key)
                   .arg(statuses[i]);
    }
    // Sections are registered with title key base_title and the base in upper case as heading. The
    // sorting value decides their order on screen.
    course.addSection(base, base + QStringLiteral("_title"), base.toUpper(), sorting);
    course.addLanguage(base, base + QStringLiteral("_title"), QStringLiteral("1"), topics);
    // An empty status list writes no SQL at all, which leaves a section without leaves, like
    // "empty" in sectionStatistics.
    if (!sql.isEmpty())
        Course::statistics(sql);
}

// The exercise catalogue of a section: n exercises of type 01 in base_exercise.
void addExercises(Course &course, const QString &section, const QString &exerciseBase, int n)
{
    // Exercise i of section "some" gets key somek0 to somek3, type type01, table t01 and exercise
    // e0 to e3. The statistics rows in sectionStatistics name exactly those exercises.
    for (int i = 0; i < n; ++i)
        course.addExercise(section, Exercise{QStringLiteral("%1k%2").arg(section).arg(i), QStringLiteral("type01"),
                                             exerciseBase, QStringLiteral("t01"), QStringLiteral("e%1").arg(i),
                                             QStringLiteral("%1_e%2").arg(section).arg(i)});
}

} // namespace

class TestGrammarCourse : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sectionsFallBackOverTheLanguageSlots();
    void statusToggle_data();
    void statusToggle();
    void leafTapOpensPageAndMarksItOpened();
    void statusWriteWithoutItsRow_data();
    void statusWriteWithoutItsRow();
    void sectionStatistics_data();
    void sectionStatistics();
    void statisticsAreShownAnewAtEveryAppearance();
    void unreadableStatisticsShowNoStatistics();
    void sectionsAndTopicsOpenOneAtATime();
    void search();
    void sectionLinksOpenOnlyWebAddresses_data();
    void sectionLinksOpenOnlyWebAddresses();
    void pageIsBuiltFromPlaceholders();
    void sameKeyTwiceGivesTwoIdenticalButtons();
    void lowerCaseOriginalColourIsExchanged();
    void exerciseLinkFillsHandOverAndOpensItsType();
    void pageLoadsNoOtherAddress_data();
    void pageLoadsNoOtherAddress();
    void viewAsksOnlyAboutFollowedLinks_data();
    void viewAsksOnlyAboutFollowedLinks();
    void linkToTypeWithoutScreenShowsNotice();
    void titleKeyWithoutTextGivesEmptyTitle();
    void badLinksOpenNothing_data();
    void badLinksOpenNothing();
    void fontSizeBands_data();
    void fontSizeBands();
    void fontFamilies_data();
    void fontFamilies();
    void unwrittenChoiceIsLoggedOnce();
    void lightDarkToggle();
    void hexStringFromColor_data();
    void hexStringFromColor();
    void backLeavesPageThenKeyboardThenCourse();
    void languageButtonInListAndPageMode();
    void keyboardInsetsTheList();
    void otherLanguageReloadsTheTree();
    void ringPathRunsCounterClockwiseFromTheTop();
    void ringStrokeAnimations();

private:
    // A section "sec" with a leaf topic and a topic with two subtopics, every leaf with a
    // page, and a catalogue of two exercises (k1 type05, k2 type01).
    void buildPageCourse(Course &course, const QString &page);
    void showPage(Harness &h);
};

void TestGrammarCourse::initTestCase()
{
    // A time scale of 0 makes every transition end at once, so the visible state can be checked
    // right after a click. ringStrokeAnimations switches to real time and back again.
    platform::Transition::setTimeScale(0);
    // With the engine off, the pages are compared as text through document() and the view's
    // html().
    grammar::GrammarWebView::setEngineEnabled(false);
}

void TestGrammarCourse::init()
{
    // Each test starts from a fresh shared configuration and a storyboard holding only the grammar
    // screens. Tests that need an exercise or language screen register it themselves.
    DudoConfig::resetSharedForTesting();
    Storyboard::clear();
    grammar::registerGrammarStoryboard();
    Appearance::setOverride(Appearance::Style::Unspecified);
    // The recorded hand-over is static and outlives each test, so it is emptied before the next
    // one.
    HandOverRecorder::handover.clear();
}

void TestGrammarCourse::cleanup()
{
    // Some tests switch to a manual clock for queued work; switching it off here keeps later tests
    // running queued work by themselves.
    platform::MainQueue::setManualClock(false);
    DudoConfig::resetSharedForTesting();
    Appearance::setOverride(Appearance::Style::Unspecified);
}

// The catalogue holds three exercises: k1 type05 "Fill the gaps", k2 type01 "Choose the word", and
// k17 type17 "Coming soon". No screen is ever registered for type17.
void TestGrammarCourse::buildPageCourse(Course &course, const QString &page)
{
    // The course has three leaves, leaf, past_simple and past_perfect, so a section's stat1all is
    // 3 × 2 = 6.
    course.addSection(QStringLiteral("sec"), QStringLiteral("800001"), QStringLiteral("Tenses"), 1);
    course.addLanguage(QStringLiteral("sec"), QStringLiteral("800001"), QStringLiteral("1"),
                       {Topic{QStringLiteral("leaf"), QStringLiteral("Present simple"), {}},
                        Topic{QStringLiteral("past"),
                              QStringLiteral("Past tenses"),
                              {{QStringLiteral("past_simple"), QStringLiteral("Past simple")},
                               {QStringLiteral("past_perfect"), QStringLiteral("Past perfect")}}}},
                       {{QStringLiteral("leaf"), page},
                        {QStringLiteral("past_simple"), QStringLiteral("<p>Past simple</p>")},
                        {QStringLiteral("past_perfect"), QStringLiteral("<p>Past perfect</p>")}});
    course.addExercise(QStringLiteral("sec"),
                       Exercise{QStringLiteral("k1"), QStringLiteral("type05"), QStringLiteral("sec_ex"),
                                QStringLiteral("tbl5"), QStringLiteral("ex_one"), QStringLiteral("810001")},
                       QStringLiteral("Fill the gaps"));
    course.addExercise(QStringLiteral("sec"),
                       Exercise{QStringLiteral("k2"), QStringLiteral("type01"), QStringLiteral("sec_ex"),
                                QStringLiteral("tbl1"), QStringLiteral("ex_two"), QStringLiteral("810002")},
                       QStringLiteral("Choose the word"));
    course.addExercise(QStringLiteral("sec"),
                       Exercise{QStringLiteral("k17"), QStringLiteral("type17"), QStringLiteral("sec_ex"),
                                QStringLiteral("tbl17"), QStringLiteral("ex_new"), QStringLiteral("810017")},
                       QStringLiteral("Coming soon"));
    // All three language slots are set to 1, so everything is shown and stored under language 1.
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
}

void TestGrammarCourse::showPage(Harness &h)
{
    // Opening section 0 and tapping the title of its first row, the leaf "leaf", shows that leaf's
    // page.
    h.openSection(0);
    h.cell(0, 0)->button2->click();
    QVERIFY(h.vc->isPageShown());
}

// ---- content ----

void TestGrammarCourse::sectionsFallBackOverTheLanguageSlots()
{
    // Each section takes its tables from the first slot, in slot order, that has a row for it.
    Course course;
    // Slots: 2, then 3, then 1.
    Course::writeSettings(QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1"));
    // Each section gets one leaf whose title names its language, so the titles read back show
    // which slot was chosen.
    const auto topic = [](const QString &lang) { return QList<Topic>{Topic{QStringLiteral("leaf"), lang, {}}}; };
    course.addSection(QStringLiteral("sa"), QStringLiteral("ta"), QStringLiteral("A"), 1);
    course.addLanguage(QStringLiteral("sa"), QStringLiteral("ta"), QStringLiteral("1"), topic(QStringLiteral("A in 1")));
    course.addLanguage(QStringLiteral("sa"), QStringLiteral("ta"), QStringLiteral("2"), topic(QStringLiteral("A in 2")));
    course.addSection(QStringLiteral("sb"), QStringLiteral("tb"), QStringLiteral("B"), 2);
    course.addLanguage(QStringLiteral("sb"), QStringLiteral("tb"), QStringLiteral("1"), topic(QStringLiteral("B in 1")));
    course.addSection(QStringLiteral("sc"), QStringLiteral("tc"), QStringLiteral("C"), 3);
    course.addLanguage(QStringLiteral("sc"), QStringLiteral("tc"), QStringLiteral("3"), topic(QStringLiteral("C in 3")));
    course.addLanguage(QStringLiteral("sc"), QStringLiteral("tc"), QStringLiteral("1"), topic(QStringLiteral("C in 1")));
    // No row in any slot: it must not take its neighbour's tables.
    course.addSection(QStringLiteral("sd"), QStringLiteral("td"), QStringLiteral("D"), 4);
    // Language 4 is in no slot, so sd must end up with empty keys rather than a neighbour's
    // tables.
    course.addLanguage(QStringLiteral("sd"), QStringLiteral("td"), QStringLiteral("4"), topic(QStringLiteral("D in 4")));
    course.addSection(QStringLiteral("se"), QStringLiteral("te"), QStringLiteral("E"), 5);
    course.addLanguage(QStringLiteral("se"), QStringLiteral("te"), QStringLiteral("2"), topic(QStringLiteral("E in 2")));
    // Only the language-1 row counts for sb, since sb is shown in language 1: 5 done and 1 wrong.
    // The language-2 row (7, 2) is left out.
    Course::statistics(QStringLiteral(
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'sb_ex', 't', 'e', 5, 1, 80);"
        "INSERT INTO MegastatGrammarTable VALUES (2, 'Type01', 'sb_ex', 't', 'e', 7, 2, 60);"));

    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    const QList<grammar::CourseSection> &sections = vc->model().sections();
    // In slot order 2, 3, 1: sa has 1 and 2 and takes 2; sb has only 1; sc has 3 and 1 and takes
    // 3; sd has none; se takes 2.
    QCOMPARE(column(sections, &grammar::CourseSection::bases1), (QStringList{"sa", "sb", "sc", "sd", "se"}));
    QCOMPARE(column(sections, &grammar::CourseSection::tableskeylang1), (QStringList{"2", "1", "3", "", "2"}));
    QCOMPARE(column(sections, &grammar::CourseSection::tablestitles1),
             (QStringList{"titles_2", "titles_1", "titles_3", "", "titles_2"}));
    QCOMPARE(column(sections, &grammar::CourseSection::tablesdata1).size(), 5);
    QCOMPARE(courselists::truetitles2(sections),
             (QList<QStringList>{{"A in 2"}, {"B in 1"}, {"C in 3"}, {}, {"E in 2"}}));
    // The list records every language row added, in the order of the addLanguage calls and with
    // repeats: sa 1, 2; sb 1; sc 3, 1; sd 4; se 2.
    QCOMPARE(vc->config()->languages().grammarlangs, (QStringList{"1", "2", "1", "3", "1", "4", "2"}));

    // Statuses and statistics use the key of the language shown.
    QCOMPARE(Course::storedStatus(QStringLiteral("1"), QStringLiteral("sb"), QStringLiteral("leaf")), 0);
    // Loading stores a row with status 0 only for the language a section is shown in; -1 means no
    // row exists, as for sb in language 2.
    QCOMPARE(Course::storedStatus(QStringLiteral("2"), QStringLiteral("sb"), QStringLiteral("leaf")), -1);
    QCOMPARE(Course::storedStatus(QStringLiteral("3"), QStringLiteral("sc"), QStringLiteral("leaf")), 0);
    QCOMPARE(vc->model().totals().value(1).statda, 5);
    QCOMPARE(vc->model().totals().value(1).statnet, 1);
    // The section without a language shows its header and nothing under it.
    QCOMPARE(vc->views().table->numberOfSections(), 5);
    // Opening sd shows no rows, and with no leaves its ring reads 0%.
    h.openSection(3);
    QCOMPARE(vc->views().table->numberOfRows(3), 0);
    QCOMPARE(h.header(3)->label1->text(), QStringLiteral("0%"));
}

// ---- statuses ----

void TestGrammarCourse::statusToggle_data()
{
    QTest::addColumn<bool>("subtopic");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<QString>("image");
    // Toggling sends new and opened to done, and done back to new; opened is never the result of a
    // toggle.
    QTest::newRow("topic new -> done") << false << 0 << 2 << "image_grammar_status_finish";
    QTest::newRow("topic opened -> done") << false << 1 << 2 << "image_grammar_status_finish";
    QTest::newRow("topic done -> new") << false << 2 << 0 << "image_grammar_status_start";
    QTest::newRow("subtopic new -> done") << true << 0 << 2 << "image_grammar_status_finish";
    QTest::newRow("subtopic opened -> done") << true << 1 << 2 << "image_grammar_status_finish";
    QTest::newRow("subtopic done -> new") << true << 2 << 0 << "image_grammar_status_start";
}

void TestGrammarCourse::statusToggle()
{
    QFETCH(bool, subtopic);
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(QString, image);

    Course course;
    buildPageCourse(course, QStringLiteral("<p>page</p>"));
    // The target is either the leaf topic or the second subtopic of "past". past_simple sits at 1
    // in both cases, so the section sum is before + 1.
    const QString target = subtopic ? QStringLiteral("past_perfect") : QStringLiteral("leaf");
    // Three leaves: the target, and past_simple opened.
    Course::statistics(QStringLiteral("INSERT INTO MegastatGrammarTableCheck VALUES (1, 'sec', '%1', %2);"
                                      "INSERT INTO MegastatGrammarTableCheck VALUES (1, 'sec', 'past_simple', 1);")
                           .arg(target)
                           .arg(before));
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    // The sum covers the target's before, past_simple's 1, and 0 for the third leaf, whose row the
    // load creates.
    QCOMPARE(vc->model().state(0).stat1, before + 1);
    QCOMPARE(vc->model().state(0).stat1all, 6);
    h.openSection(0);

    grammar::CourseButton *status = nullptr;
    if (subtopic) {
        // Tapping topic 1's title opens its subtopics below it: past_simple at row 2 and
        // past_perfect at row 3.
        h.cell(0, 1)->button2->click(); // shows the subtopics: rows 2 and 3
        QVERIFY(h.subcell(0, 3));
        status = h.subcell(0, 3)->button1;
    } else {
        status = h.cell(0, 0)->button1;
    }
    // In section 0 a status button's tag equals its row; sectionsAndTopicsOpenOneAtATime shows
    // that section 2 adds 2000.
    QCOMPARE(status->tag, subtopic ? 3 : 0);
    status->click();

    // After the toggle, past_simple still contributes 1, so done gives 3 and new gives 1.
    const int sum = after + 1;
    QCOMPARE(vc->model().state(0).stat1, sum);
    // stat2 holds one status per leaf of a topic. The leaf topic has its single value at index 0;
    // "past" has its second subtopic at index 1.
    QCOMPARE(vc->model().state(0).topics[subtopic ? 1 : 0].stat2.value(subtopic ? 1 : 0), after);
    QCOMPARE(Course::storedStatus(QStringLiteral("1"), QStringLiteral("sec"), target), after);
    grammar::CourseButton *shown = subtopic ? h.subcell(0, 3)->button1 : h.cell(0, 0)->button1;
    QCOMPARE(shown->imageName(), image);
    // The ring follows at once.
    const int percent = sum * 100 / 6;
    QCOMPARE(h.header(0)->label1->text(), QString::number(percent) + QStringLiteral("%"));
    QCOMPARE(h.header(0)->view1->strokeCount(), 1);
    // The ring's resting start is 1 minus the fraction, for example 0.5 at 50%.
    QVERIFY(qFuzzyCompare(h.header(0)->view1->restingStart(), 1 - percent / 100.0));
}

void TestGrammarCourse::statusWriteWithoutItsRow_data()
{
    QTest::addColumn<bool>("tableGone");
    QTest::newRow("row deleted since the load: made again") << false;
    QTest::newRow("table gone: not stored, one log line") << true;
}

// The leaves' rows, made when the course loaded, are lost behind its back. A status
// toggle stores the leaf's row again; where nothing can be stored, the screen keeps
// the new status and the log has one line.
void TestGrammarCourse::statusWriteWithoutItsRow()
{
    QFETCH(bool, tableGone);
    Course course;
    buildPageCourse(course, QStringLiteral("<p>page</p>"));
    Harness h;
    h.openSection(0);
    QCOMPARE(Course::storedStatus(QStringLiteral("1"), QStringLiteral("sec"), QStringLiteral("leaf")), 0);
    // The rows vanish after the load, while the screen still believes they exist.
    Course::statistics(tableGone ? QStringLiteral("DROP TABLE MegastatGrammarTableCheck")
                                 : QStringLiteral("DELETE FROM MegastatGrammarTableCheck"));
    // failOnWarning makes this message fail the test unless an ignoreMessage consumes it. In the
    // dropped-table case exactly one occurrence is allowed; in the other case none is.
    const char *message = "Course: the topic's status was not stored";
    if (tableGone)
        QTest::ignoreMessage(QtWarningMsg, message);
    QTest::failOnWarning(message);

    h.cell(0, 0)->button1->click();
    // The screen keeps the new status 2 even where storing it fails.
    QCOMPARE(h.vc->model().state(0).topics[0].stat2.value(0), 2);
    QCOMPARE(Course::storedStatus(QStringLiteral("1"), QStringLiteral("sec"), QStringLiteral("leaf")),
             tableGone ? -1 : 2);

    if (tableGone) {
        // The next load cannot make the leaves' rows either, and says so once.
        const char *load = "Course: the statuses of new topics were not stored";
        QTest::ignoreMessage(QtWarningMsg, load);
        QTest::failOnWarning(load);
        // A second screen loads from scratch and cannot create the rows either; the leaf still
        // shows as new, 0.
        Harness again;
        QCOMPARE(again.vc->model().state(0).topics[0].stat2.value(0), 0);
    }
}

void TestGrammarCourse::leafTapOpensPageAndMarksItOpened()
{
    Course course;
    buildPageCourse(course, QStringLiteral("<p>The page</p>"));
    // A leaf without a page row.
    course.addLanguage(QStringLiteral("sec2"), QStringLiteral("800002"), QStringLiteral("1"),
                       {Topic{QStringLiteral("bare"), QStringLiteral("No page yet"), {}}});
    course.addSection(QStringLiteral("sec2"), QStringLiteral("800002"), QStringLiteral("Other"), 2);
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    h.openSection(0);
    // Before the tap the leaf is new and shows the start image.
    QCOMPARE(h.cell(0, 0)->button1->imageName(), QStringLiteral("image_grammar_status_start"));
    // The title tap shows the page, hides the list and the search bar, and stores status 1 for the
    // leaf.
    h.cell(0, 0)->button2->click();
    QVERIFY(vc->isPageShown());
    QVERIFY(vc->views().table->isHidden());
    QVERIFY(vc->views().searchbar->isHidden());
    QVERIFY(vc->document().contains(QStringLiteral("<p>The page</p>")));
    QCOMPARE(vc->views().webview->html(), vc->document());
    // The top-right button shows the settings image on a page and the language image on the list.
    QCOMPARE(vc->views().langandsettings->imageName(), QStringLiteral("image_grammar_settings"));
    QCOMPARE(Course::storedStatus(QStringLiteral("1"), QStringLiteral("sec"), QStringLiteral("leaf")), 1);

    vc->backTapped();
    QVERIFY(!vc->isPageShown());
    // After back, the view keeps a blank body in the page background colour instead of the old
    // page.
    QVERIFY(vc->views().webview->html().contains(QStringLiteral("<body style=\"background-color: ") + vc->pageStyle().colorstring01));
    QCOMPARE(vc->views().langandsettings->imageName(), QStringLiteral("image_grammar_language"));
    // Opened, status 1, shows the select image.
    QCOMPARE(h.cell(0, 0)->button1->imageName(), QStringLiteral("image_grammar_status_select"));
    // A second tap leaves an opened leaf at 1, and the section sum stays 1 out of 6.
    h.cell(0, 0)->button2->click();
    QCOMPARE(vc->model().state(0).topics[0].stat2.value(0), 1);
    QCOMPARE(vc->model().state(0).stat1, 1);
    vc->backTapped();

    // No page: opened all the same, and the list stays.
    h.openSection(1);
    // A leaf with no page row is still marked opened, but no page is shown.
    h.cell(1, 0)->button2->click();
    QVERIFY(!vc->isPageShown());
    QCOMPARE(Course::storedStatus(QStringLiteral("1"), QStringLiteral("sec2"), QStringLiteral("bare")), 1);
    QCOMPARE(h.cell(1, 0)->button1->imageName(), QStringLiteral("image_grammar_status_select"));
}

// ---- section statistics ----

void TestGrammarCourse::sectionStatistics_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("stat1");
    QTest::addColumn<int>("stat1all");
    QTest::addColumn<QString>("ring");
    QTest::addColumn<int>("da");
    QTest::addColumn<int>("net");
    QTest::addColumn<int>("percent");
    // See the course built in sectionStatistics().
    QTest::newRow("none done, none practised") << 0 << 0 << 6 << "0%" << 0 << 0 << 0;
    // Statuses 2 + 1 + 0 = 3 of 6 give 50%. The exercises give 2 + 3 + 4 = 9 done and 3 + 0 + 1 =
    // 4 wrong, and 150 over four exercises gives 37, truncated from 37.5.
    QTest::newRow("some done, 4 exercises summing 150%") << 1 << 3 << 6 << "50%" << 9 << 4 << 37;
    // A section without exercises shows 100% for its exercises, while its ring, with no leaves,
    // shows 0%.
    QTest::newRow("no leaves, no exercises") << 2 << 0 << 0 << "0%" << 0 << 0 << 100;
    // g1 counts only the g1_ex row (2 done, 1 wrong, 50), not the g10_ex row, even though g1
    // begins g10.
    QTest::newRow("prefix of another base") << 3 << 4 << 4 << "100%" << 2 << 1 << 50;
    QTest::newRow("the longer base") << 4 << 0 << 2 << "0%" << 6 << 0 << 90;
    // u_1 counts only its own row (1, 1, 10); the uX1_ex row would match if '_' worked as a
    // pattern.
    QTest::newRow("underscore is no wildcard") << 5 << 0 << 2 << "0%" << 1 << 1 << 10;
}

void TestGrammarCourse::sectionStatistics()
{
    QFETCH(int, section);
    QFETCH(int, stat1);
    QFETCH(int, stat1all);
    QFETCH(QString, ring);
    QFETCH(int, da);
    QFETCH(int, net);
    QFETCH(int, percent);

    Course course;
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    addLeafSection(course, QStringLiteral("none"), 1, {0, 0, 0});
    addExercises(course, QStringLiteral("none"), QStringLiteral("none_ex"), 2);
    addLeafSection(course, QStringLiteral("some"), 2, {2, 1, 0});
    addExercises(course, QStringLiteral("some"), QStringLiteral("some_ex"), 4);
    addLeafSection(course, QStringLiteral("empty"), 3, {});
    addLeafSection(course, QStringLiteral("g1"), 4, {2, 2});
    addExercises(course, QStringLiteral("g1"), QStringLiteral("g1_ex"), 1);
    addLeafSection(course, QStringLiteral("g10"), 5, {0});
    addExercises(course, QStringLiteral("g10"), QStringLiteral("g10_ex"), 1);
    addLeafSection(course, QStringLiteral("u_1"), 6, {0});
    addExercises(course, QStringLiteral("u_1"), QStringLiteral("u_1_ex"), 1);
    // uX1 has leaves but no catalogue, so its statistics row is there only to tempt u_1.
    addLeafSection(course, QStringLiteral("uX1"), 7, {0});
    Course::statistics(QStringLiteral(
        // some: three of four exercises done, 40 + 50 + 60 = 150
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'some_ex', 't01', 'e0', 2, 3, 40);"
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'some_ex', 't01', 'e1', 3, 0, 50);"
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'some_ex', 't01', 'e2', 4, 1, 60);"
        // another language's row for the same section does not count
        "INSERT INTO MegastatGrammarTable VALUES (2, 'Type01', 'some_ex', 't01', 'e3', 9, 9, 99);"
        // g1 is the beginning of g10: each row counts for one section only
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'g1_ex', 't01', 'e0', 2, 1, 50);"
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'g10_ex', 't01', 'e0', 6, 0, 90);"
        // '_' in u_1 would match the X of uX1 as a pattern
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'u_1_ex', 't01', 'e0', 1, 1, 10);"
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'uX1_ex', 't01', 'e0', 5, 5, 50);"));

    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    QCOMPARE(vc->model().state(section).stat1, stat1);
    QCOMPARE(vc->model().state(section).stat1all, stat1all);
    QVERIFY(section < vc->model().totals().size());
    QCOMPARE(vc->model().totals()[section],
             (grammar::CourseModel::SectionTotals{qint64(da), qint64(net), percent}));

    TableViewHeaderNewSuperGrammar *header = h.header(section);
    QCOMPARE(header->label1->text(), ring);
    // The number without its percent sign, for example 50 from "50%".
    const int o = ring.chopped(1).toInt();
    // Both sides get 1 added because qFuzzyCompare cannot compare against 0. At 100% the resting
    // start is 1 - 1 = 0.
    QVERIFY(qFuzzyCompare(header->view1->restingStart() + 1, 1 - o / 100.0 + 1));
    if (o == 0) // an empty ring: the stroke comes to rest with nothing left to draw
        QCOMPARE(header->view1->strokeStart(), header->view1->strokeEnd());
    // The label is HTML; as plain text it reads "Exercises", then "done / wrong", then the
    // percent, on three lines.
    const QString shown = QTextDocumentFragment::fromHtml(header->label3stat->text()).toPlainText();
    QCOMPARE(shown, QStringLiteral("Exercises\n%1 / %2\n%3%").arg(da).arg(net).arg(percent));
}

void TestGrammarCourse::statisticsAreShownAnewAtEveryAppearance()
{
    Course course;
    // The page carries k1's marker, so its button can show statistics once a row for it exists.
    buildPageCourse(course, QStringLiteral("<p>x</p>") + placeholder(QStringLiteral("k1")));
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    QCOMPARE(vc->model().totals().value(0).statda, 0);
    showPage(h);
    // With no statistics row yet, the button has no "( done / wrong ... )" part.
    QVERIFY(!vc->document().contains(QStringLiteral("<br>( ")));
    const int loads = vc->views().webview->loadCount();

    // An exercise screen comes and goes and leaves its statistics row behind.
    auto *exercise = new HandOverRecorder;
    vc->presentViewController(exercise, false);
    Course::statistics(QStringLiteral(
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type05', 'sec_ex', 'tbl5', 'ex_one', 4, 2, 66);"));
    exercise->dismissViewControllerAnimated(false);

    QCOMPARE(vc->model().totals().value(0), (grammar::CourseModel::SectionTotals{4, 2, 22})); // 66 over three exercises
    // The new figures reach the page only through a fresh load of the view.
    QVERIFY(vc->views().webview->loadCount() > loads);
    QVERIFY(vc->document().contains(QStringLiteral(">4</font> / ")));
    QVERIFY(vc->views().webview->html() == vc->document());
}

// With the exercise statistics table dropped, the totals cannot be read at all.
void TestGrammarCourse::unreadableStatisticsShowNoStatistics()
{
    Course course;
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    addLeafSection(course, QStringLiteral("a"), 1, {2, 0});
    addExercises(course, QStringLiteral("a"), QStringLiteral("a_ex"), 2);
    addLeafSection(course, QStringLiteral("b"), 2, {});
    // Dropping the table makes every statistics query fail.
    Course::statistics(QStringLiteral("DROP TABLE MegastatGrammarTable;"));
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    // No figures at all, not zeros (nor 100% for the section without exercises).
    QVERIFY(vc->model().totals().isEmpty());
    for (int s = 0; s < 2; ++s)
        QCOMPARE(h.header(s)->label3stat->text(), QString());
    // The rings come from the statuses, which are still there.
    QCOMPARE(h.header(0)->label1->text(), QStringLiteral("50%"));
}

// ---- the list ----

void TestGrammarCourse::sectionsAndTopicsOpenOneAtATime()
{
    Course course;
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    QList<Topic> topics;
    // Three topics with subtopics a and b each, plus a leaf topic t3. Every section's list
    // therefore has four top rows.
    for (int i = 0; i < 3; ++i)
        topics << Topic{QStringLiteral("t%1").arg(i),
                        QStringLiteral("Topic %1").arg(i),
                        {{QStringLiteral("t%1a").arg(i), QStringLiteral("A")}, {QStringLiteral("t%1b").arg(i), QStringLiteral("B")}}};
    topics << Topic{QStringLiteral("t3"), QStringLiteral("Leaf topic"), {}};
    // Sorting follows s, so s0 to s2 are sections 0 to 2 on screen.
    for (int s = 0; s < 3; ++s) {
        const QString base = QStringLiteral("s%1").arg(s);
        course.addSection(base, base + QStringLiteral("k"), base, s);
        course.addLanguage(base, base + QStringLiteral("k"), QStringLiteral("1"), topics);
    }
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    QCOMPARE(openSections(vc->model()), (QList<bool>{false, false, false}));
    // A closed section has no rows in the list.
    QCOMPARE(vc->views().table->numberOfRows(0), 0);

    h.openSection(1);
    QCOMPARE(openSections(vc->model()), (QList<bool>{false, true, false}));
    // Level 0 means the last tap was on a section and not on a topic.
    QCOMPARE(vc->model().selection().currentclicklevel, 0);
    QCOMPARE(h.header(1)->button2->rotation(), kHalfPi);
    QCOMPARE(h.header(0)->button2->rotation(), 0.0);
    h.openSection(2);
    QCOMPARE(openSections(vc->model()), (QList<bool>{false, false, true}));
    // Only the four top rows show until a topic opens.
    QCOMPARE(vc->views().table->numberOfRows(2), 4);

    // Topics: one open at a time within the section; closing keeps the others' state.
    h.cell(2, 0)->button3->click();
    QCOMPARE(openTopics(vc->model(), 2), (QList<bool>{true, false, false, false}));
    QCOMPARE(vc->model().selection().currentclicklevel, 1);
    QCOMPARE(vc->views().table->numberOfRows(2), 6);
    QCOMPARE(h.cell(2, 0)->button3->rotation(), kHalfPi);
    // Tags are section × 1000 + row. Row 3 is topic 1 here, because topic 0's subtopics take rows
    // 1 and 2.
    QCOMPARE(h.cell(2, 3)->button2->tag, 2003);
    h.cell(2, 3)->button2->click(); // topic 1's own row
    QCOMPARE(openTopics(vc->model(), 2), (QList<bool>{false, true, false, false}));
    QCOMPARE(vc->model().selection().currenttrueindex, 1);
    // With topic 1 open, its subtopics take rows 2 and 3, so topic 2 is at row 4.
    h.cell(2, 4)->button2->click(); // topic 2's own row
    QCOMPARE(openTopics(vc->model(), 2), (QList<bool>{false, false, true, false}));
    // Now topics 0 to 2 are rows 0 to 2, topic 2's subtopics rows 3 and 4, and the leaf topic row
    // 5.
    QCOMPARE(h.subcell(2, 3)->button2->tag, 2003);
    QCOMPARE(h.subcell(2, 3)->button1->tag, 2003);
    QCOMPARE(h.cell(2, 5)->button2->tag, 2005); // row 5 of section 2
    QCOMPARE(h.cell(2, 5)->label->text(), QStringLiteral("Leaf topic"));

    // Closing and reopening the section keeps its open topic.
    h.openSection(2);
    QCOMPARE(openSections(vc->model()), (QList<bool>{false, false, false}));
    h.openSection(2);
    QCOMPARE(openTopics(vc->model(), 2), (QList<bool>{false, false, true, false}));
    QCOMPARE(vc->views().table->numberOfRows(2), 6);
}

void TestGrammarCourse::search()
{
    Course course;
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    course.addSection(QStringLiteral("s0"), QStringLiteral("k0"), QStringLiteral("Tenses"), 0);
    course.addLanguage(QStringLiteral("s0"), QStringLiteral("k0"), QStringLiteral("1"),
                       {Topic{QStringLiteral("a"), QStringLiteral("Present simple"), {}},
                        Topic{QStringLiteral("b"),
                              QStringLiteral("Past tenses"),
                              {{QStringLiteral("b1"), QStringLiteral("Past continuous")},
                               {QStringLiteral("b2"), QStringLiteral("Past SIMPLE")}}}});
    course.addSection(QStringLiteral("s1"), QStringLiteral("k1"), QStringLiteral("Clauses"), 1);
    course.addLanguage(QStringLiteral("s1"), QStringLiteral("k1"), QStringLiteral("1"),
                       {Topic{QStringLiteral("c"), QStringLiteral("Relative clauses"), {}},
                        Topic{QStringLiteral("d"), QStringLiteral("Simple sentences"), {}}});
    // Enough further sections that no scroll target is cut off by the end of the list.
    for (int s = 2; s < 12; ++s) {
        const QString base = QStringLiteral("s%1").arg(s);
        course.addSection(base, base + QStringLiteral("k"), base, s);
        course.addLanguage(base, base + QStringLiteral("k"), QStringLiteral("1"),
                           {Topic{base + QStringLiteral("t"), QStringLiteral("Other"), {}}});
    }
    // A 600-point-high window keeps the list scrollable, so each hit's scroll position can be
    // checked.
    Harness h(390, 600);
    ViewControllerNewSuperGrammar *vc = h.vc;
    platform::SectionedList *table = vc->views().table;
    // An open section and a scrolled list, set up beforehand, show that a search replaces both.
    h.openSection(5);
    table->setContentOffset(300, false);

    const auto expectTop = [&](int s, int r) {
        QCOMPARE(table->contentOffset(), table->rectForRow(s, r).top());
    };
    // Typing shows the first hit: the topic "Present simple".
    vc->views().searchbar->setText(QStringLiteral("simple"));
    // The hit counter starts at 0 for the first hit.
    QCOMPARE(vc->model().poiskcount(), 0);
    QCOMPARE(openSections(vc->model()).mid(0, 6), (QList<bool>{true, false, false, false, false, false}));
    QCOMPARE(openTopics(vc->model(), 0), (QList<bool>{false, false}));
    expectTop(0, 0);
    // Next: the subtopic "Past SIMPLE" (topic 1, subtopic 1: row 1 + 1 + 1).
    vc->searchBarSearchButtonClicked();
    QCOMPARE(openTopics(vc->model(), 0), (QList<bool>{false, true}));
    QCOMPARE(h.subcell(0, 3)->label->text(), QStringLiteral("Past SIMPLE"));
    expectTop(0, 3);
    // Next: another section's topic.
    vc->searchBarSearchButtonClicked();
    QCOMPARE(openSections(vc->model()).mid(0, 2), (QList<bool>{false, true}));
    QCOMPARE(openTopics(vc->model(), 0), (QList<bool>{false, false}));
    expectTop(1, 1);
    // After the last hit: the first again.
    vc->searchBarSearchButtonClicked();
    QCOMPARE(vc->model().poiskcount(), 0);
    QCOMPARE(openSections(vc->model()).mid(0, 2), (QList<bool>{true, false}));
    expectTop(0, 0);

    // Found nowhere, or no text: everything closed, back at the top.
    for (const QString &text : {QStringLiteral("zzz"), QString()}) {
        vc->searchBarSearchButtonClicked();
        table->setContentOffset(200, false);
        vc->views().searchbar->setText(text);
        QVERIFY(!openSections(vc->model()).contains(true));
        QCOMPARE(table->contentOffset(), 0);
    }
}

void TestGrammarCourse::sectionLinksOpenOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<bool>("opens");
    // Only http and https addresses with a host open, in either letter case of the scheme.
    QTest::newRow("https") << "https://example.org/more" << true;
    QTest::newRow("http") << "http://example.org/" << true;
    QTest::newRow("upper-case scheme") << "HTTPS://example.org/" << true;
    QTest::newRow("https without a host") << "https:example.org/more" << false;
    QTest::newRow("http with an empty host") << "http:///more" << false;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("javascript") << "javascript:alert(1)" << false;
    QTest::newRow("custom scheme") << "type05://a/b/c/1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestGrammarCourse::sectionLinksOpenOnlyWebAddresses()
{
    QFETCH(QString, link);
    QFETCH(bool, opens);
    Course course;
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // The last argument is the section's practice link.
    course.addSection(QStringLiteral("s0"), QStringLiteral("k0"), QStringLiteral("Tenses"), 0, link);
    course.addLanguage(QStringLiteral("s0"), QStringLiteral("k0"), QStringLiteral("1"), {});
    LinkRecorder recorder;
    Harness h;
    // The tap goes through selectpractice with the header's practice button as sender.
    h.vc->selectpractice(h.header(0)->button3);
    QCOMPARE(recorder.opened.size(), opens ? 1 : 0);
    if (opens)
        QCOMPARE(recorder.opened.first(), QUrl(link));
    // A section whose link would not open hides its practice button.
    QCOMPARE(h.header(0)->button3->isHidden(), !opens);
}

// ---- the page ----

void TestGrammarCourse::pageIsBuiltFromPlaceholders()
{
    Course course;
    // The marker for k1 carries "type05" as its second field, and the "unknown" key names no
    // exercise.
    const QString page = QStringLiteral("<p>one</p>") + placeholder(QStringLiteral("k1"), QStringLiteral("type05"))
        + QStringLiteral("<p>two</p>") + placeholder(QStringLiteral("unknown")) + QStringLiteral("<p>three</p>")
        + placeholder(QStringLiteral("k2"));
    buildPageCourse(course, page);
    // Only the language-1 row of k1 is shown, even though the language-2 row is stored first. k2's
    // row is stored with a lower-case type and does not match, so k2's button has no statistics.
    Course::statistics(QStringLiteral(
        // another explanation language's row of the same exercise, stored first
        "INSERT INTO MegastatGrammarTable VALUES (2, 'Type05', 'sec_ex', 'tbl5', 'ex_one', 8, 8, 8);"
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type05', 'sec_ex', 'tbl5', 'ex_one', 3, 1, 75);"
        // stored as written in the catalogue: not the row the course looks for
        "INSERT INTO MegastatGrammarTable VALUES (1, 'type01', 'sec_ex', 'tbl1', 'ex_two', 9, 9, 9);"));
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);

    // The stored percent, 75, is shown as it is. The done count uses colorbutton04 and the wrong
    // count colorbutton05.
    const QString stats = QStringLiteral("<br>( <font style=\"color:") + vc->pageStyle().colorbutton04 + QStringLiteral(";\">3")
        + QStringLiteral("</font> / <font style=\"color:") + vc->pageStyle().colorbutton05 + QStringLiteral(";\">1")
        + QStringLiteral("</font>      75% )");
    const QString first = QStringLiteral("<div style = \"text-align: center;\"> <button data-link=\""
                                         "type05://sec_ex/tbl5/ex_one/1\" onclick=\"location.href = this.dataset.link\" "
                                         "type=\"button\"><b>Fill the gaps</b> ")
        + stats + QStringLiteral("</button></div>");
    const QString second = QStringLiteral("<div style = \"text-align: center;\"> <button data-link=\""
                                          "type01://sec_ex/tbl1/ex_two/1\" onclick=\"location.href = this.dataset.link\" "
                                          "type=\"button\"><b>Choose the word</b> </button></div>");
    // The unknown key leaves 50 spaces where its marker stood.
    const QString body = QStringLiteral("<p>one</p>") + first + QStringLiteral("<p>two</p>") + QString(50, QLatin1Char(' '))
        + QStringLiteral("<p>three</p>") + second;
    // The head carries the page colours and the font; 44px is twice the size 22, the doubling
    // fontSizeBands expects in a 390-point window.
    const QString head = QStringLiteral("<html><head><style type=\"text/css\">*{-webkit-user-select: none; } body{color: ")
        + vc->pageStyle().colorstring02 + QStringLiteral("; background-color: ") + vc->pageStyle().colorstring01
        + QStringLiteral("; bordercolor: ") + vc->pageStyle().colorstring03 + QStringLiteral("; font-family: Noto Sans;font-size: 44px;} ")
        + QStringLiteral("button{border-radius:10px; background-color: ") + vc->pageStyle().colorbutton01
        + QStringLiteral("; border: 2px solid ") + vc->pageStyle().colorbutton02 + QStringLiteral("; color: ") + vc->pageStyle().colorbutton03
        + QStringLiteral("; padding: 10px 15px;font-size: 44px;} table{font-size:100%;} ol{padding-left:80px;}</style> ")
        + vc->pageStyle().truefontlink + QStringLiteral("</head><body>");
    QCOMPARE(vc->document(), head + body + QStringLiteral("</body></html>"));
    QCOMPARE(vc->views().webview->html(), vc->document());
    // Relative resources in the page resolve inside the bundle folder; the trailing slash makes
    // that folder the base and not its parent.
    QCOMPARE(vc->views().webview->baseUrl(), QUrl::fromLocalFile(platform::Bundle::root() + QLatin1Char('/')));
    // Colours are written as '#' plus eight hex digits, red, green, blue and alpha, as in
    // hexStringFromColor.
    QVERIFY(vc->pageStyle().colorbutton04.startsWith(QLatin1Char('#')) && vc->pageStyle().colorbutton04.size() == 9);
}

void TestGrammarCourse::sameKeyTwiceGivesTwoIdenticalButtons()
{
    Course course;
    buildPageCourse(course, placeholder(QStringLiteral("k2")) + QStringLiteral("|") + placeholder(QStringLiteral("k2"), QStringLiteral("y")));
    Harness h;
    showPage(h);
    // Takes the text between <body> and </body>; the two markers are separated by '|'.
    const QString body = h.vc->document().section(QStringLiteral("<body>"), 1).section(QStringLiteral("</body>"), 0, 0);
    const QStringList buttons = body.split(QLatin1Char('|'));
    QCOMPARE(buttons.size(), 2);
    QCOMPARE(buttons[0], buttons[1]);
    QVERIFY(buttons[0].contains(QStringLiteral("type01://sec_ex/tbl1/ex_two/1")));
}

void TestGrammarCourse::lowerCaseOriginalColourIsExchanged()
{
    Course course;
    // The original colours are in lower, upper and mixed case; each is to be exchanged whatever
    // its case.
    buildPageCourse(course, QStringLiteral("<span style=\"color:#2e7d32ff\">right</span>"
                                           "<span style=\"color:#C62828FF\">wrong</span>"
                                           "<span style=\"color:#1565c0FF\">form</span>"));
    // Dark mode gives the exchanged colours values that differ from the originals.
    Appearance::setOverride(Appearance::Style::Dark);
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    // The original true colour is kept in upper case.
    QCOMPARE(vc->pageStyle().colortrue1, QStringLiteral("#2E7D32FF"));
    QVERIFY(vc->pageStyle().colortrue2 != vc->pageStyle().colortrue1);
    const QString body = vc->document().section(QStringLiteral("<body>"), 1);
    QVERIFY(body.contains(QStringLiteral("color:") + vc->pageStyle().colortrue2 + QStringLiteral("\">right")));
    QVERIFY(body.contains(QStringLiteral("color:") + vc->pageStyle().colorfalse2 + QStringLiteral("\">wrong")));
    QVERIFY(body.contains(QStringLiteral("color:") + vc->pageStyle().colorreserv2 + QStringLiteral("\">form")));
    // No copy of the original colour is left in any letter case.
    QVERIFY(!body.contains(QStringLiteral("#2e7d32ff"), Qt::CaseInsensitive));
}

void TestGrammarCourse::exerciseLinkFillsHandOverAndOpensItsType()
{
    Course course;
    buildPageCourse(course, placeholder(QStringLiteral("k2")) + placeholder(QStringLiteral("k1")));
    // Without a registered screen for type05 the link would show a notice instead of opening.
    Storyboard::registerScreen(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammarType05"),
                               [] { return new HandOverRecorder; });
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);

    // A false decision keeps the view on the page; the exercise screen is presented over the
    // course instead.
    QVERIFY(!vc->decidePolicyForNavigation(QUrl(QStringLiteral("type05://sec_ex/tbl5/ex_one/1"))));
    platform::ViewController *top = h.window.topViewController();
    QVERIFY(top != vc);
    QCOMPARE(top->storyboardIdentifier(), QStringLiteral("ViewControllerNewSuperGrammarType05"));
    QCOMPARE(top->presentingViewController(), vc);
    // The hand-over holds, in order, "1", the capitalised type, the title, the base, the table and
    // the exercise.
    QCOMPARE(HandOverRecorder::handover, (QStringList{"1", "Type05", "Fill the gaps", "sec_ex", "tbl5", "ex_one"}));
    top->dismissViewControllerAnimated(false);

    // A link no button carries opens its screen with no title.
    QVERIFY(!vc->decidePolicyForNavigation(QUrl(QStringLiteral("type05://sec_ex/tbl5/other/1"))));
    // No button carries the exercise "other", so its title is null rather than an empty string;
    // isNull tells the two apart.
    QCOMPARE(HandOverRecorder::handover.value(2), QString());
    QVERIFY(HandOverRecorder::handover.value(2).isNull());
}

// The page never loads another address in its view: a web address opens in the
// learner's browser, anything else is refused and logged; either way the learner stays
// on the page and no exercise opens.
void TestGrammarCourse::pageLoadsNoOtherAddress_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("inBrowser");
    QTest::newRow("https") << QUrl(QStringLiteral("https://example.org/")) << true;
    QTest::newRow("http with a path and query") << QUrl(QStringLiteral("http://example.org/a?b=c")) << true;
    QTest::newRow("upper-case scheme") << QUrl(QStringLiteral("HTTPS://example.org/x")) << true;
    QTest::newRow("https without a host") << QUrl(QStringLiteral("https:example.org")) << false;
    QTest::newRow("the bundle folder") << QUrl::fromLocalFile(platform::Bundle::root() + QLatin1Char('/')) << false;
    QTest::newRow("a file") << QUrl(QStringLiteral("file:///etc/passwd")) << false;
    QTest::newRow("data") << QUrl(QStringLiteral("data:text/html,<p>x</p>")) << false;
    QTest::newRow("javascript") << QUrl(QStringLiteral("javascript:alert(1)")) << false;
    QTest::newRow("mail") << QUrl(QStringLiteral("mailto:someone@example.org")) << false;
    QTest::newRow("ftp") << QUrl(QStringLiteral("ftp://example.org/file")) << false;
    QTest::newRow("the web-font service") << QUrl(QStringLiteral("qfonts://fonts/css2?family=Roboto")) << false;
    QTest::newRow("relative") << QUrl(QStringLiteral("other.html")) << false;
}

void TestGrammarCourse::pageLoadsNoOtherAddress()
{
    QFETCH(QUrl, url);
    QFETCH(bool, inBrowser);
    Course course;
    buildPageCourse(course, placeholder(QStringLiteral("k1")));
    Storyboard::registerScreen(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammarType05"),
                               [] { return new HandOverRecorder; });
    // With a manual clock, anything the decision queues waits for runPending, so the checks below
    // also cover queued work.
    platform::MainQueue::setManualClock(true);
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    LinkRecorder browser;
    // Only refused addresses log the warning; web addresses go to the browser without one.
    if (!inBrowser)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The theory page followed a link .*refused")));
    QVERIFY(!vc->decidePolicyForNavigation(url));
    platform::MainQueue::runPending();
    QCOMPARE(browser.opened, inBrowser ? QList<QUrl>{url} : QList<QUrl>{});
    QCOMPARE(h.window.topViewController(), vc);
    QVERIFY(vc->isPageShown());
    QVERIFY(!vc->notice());
    // A null type shows that no exercise hand-over was filled.
    QVERIFY(vc->config()->exerciseHandover().type.isNull());
}

// What the view asks the course: only a link the learner follows in the page itself.
// Its own documents load without asking; frames, history, reloads, forms, redirects and
// windows a script opens are refused (and logged) without asking.
void TestGrammarCourse::viewAsksOnlyAboutFollowedLinks_data()
{
    using Kind = grammar::WebNavigation::Kind;
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("mainFrame");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("its own document") << int(Kind::Typed) << true << false << true;
    QTest::newRow("a link clicked") << int(Kind::LinkClicked) << true << true << false;
    QTest::newRow("a script's change of location") << int(Kind::Other) << true << true << false;
    QTest::newRow("a link into a new window") << int(Kind::NewWindow) << true << true << false;
    QTest::newRow("a link in a frame") << int(Kind::LinkClicked) << false << false << false;
    QTest::newRow("a frame's own load") << int(Kind::Typed) << false << false << false;
    QTest::newRow("a frame's location") << int(Kind::Other) << false << false << false;
    QTest::newRow("back or forward") << int(Kind::BackForward) << true << false << false;
    QTest::newRow("reload") << int(Kind::Reload) << true << false << false;
    QTest::newRow("a form") << int(Kind::FormSubmitted) << true << false << false;
    QTest::newRow("a redirect") << int(Kind::Redirect) << true << false << false;
    QTest::newRow("a window a script opens") << int(Kind::Popup) << true << false << false;
}

void TestGrammarCourse::viewAsksOnlyAboutFollowedLinks()
{
    QFETCH(int, kind);
    QFETCH(bool, mainFrame);
    QFETCH(bool, asked);
    QFETCH(bool, allowed);
    // A bare view without a course: only its own navigation rules are at work here.
    grammar::GrammarWebView view;
    const grammar::WebNavigation navigation{QUrl(QStringLiteral("https://example.org/")),
                                            grammar::WebNavigation::Kind(kind), mainFrame};
    // Without a link decider, a followed link is refused too.
    if (asked)
        QVERIFY(!view.decideNavigation(navigation));
    QList<QUrl> links;
    view.setLinkDecider([&links](const QUrl &url) {
        links << url;
        return false;
    });
    // Navigations refused without asking log a warning; asked ones are left to the decider and log
    // nothing here.
    if (!asked && !allowed)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The theory page's navigation to "
                                                                             "https://example.org/ was refused")));
    QCOMPARE(view.decideNavigation(navigation), allowed);
    QCOMPARE(links, asked ? QList<QUrl>{navigation.url} : QList<QUrl>{});
}

void TestGrammarCourse::linkToTypeWithoutScreenShowsNotice()
{
    Course course;
    buildPageCourse(course, placeholder(QStringLiteral("k17")));
    // The notice is queued, and the manual clock lets the test see it absent within the decision
    // and present after runPending.
    platform::MainQueue::setManualClock(true);
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    // An exercise with no screen still gets its button.
    QVERIFY(vc->document().contains(QStringLiteral("type17://sec_ex/tbl17/ex_new/1")));

    QVERIFY(!vc->decidePolicyForNavigation(QUrl(QStringLiteral("type17://sec_ex/tbl17/ex_new/1"))));
    QCOMPARE(h.window.topViewController(), vc);
    // Even though nothing opens, the hand-over keeps the type and title the link named.
    QCOMPARE(vc->config()->exerciseHandover().type, QStringLiteral("Type17")); // the hand-over stays filled
    QCOMPARE(vc->config()->exerciseHandover().title, QStringLiteral("Coming soon"));
    QVERIFY(!vc->notice()); // queued, not shown within the decision
    platform::MainQueue::runPending();

    QLabel *notice = vc->notice();
    QVERIFY(notice);
    QCOMPARE(notice->text(), QStringLiteral("In development"));
    QVERIFY(notice->isVisible());
    // The notice is half the screen's width and 100 points high, centred on the screen.
    QCOMPARE(notice->size(), QSize(vc->width() / 2, 100));
    QCOMPARE(notice->geometry().center(), vc->rect().center());
    auto *fade = notice->findChild<QPropertyAnimation *>(QStringLiteral("fade"));
    QVERIFY(fade);
    // It fades over 3000 ms to opacity 0.
    QCOMPARE(fade->duration(), 3000);
    QCOMPARE(fade->endValue().toDouble(), 0.0);
    QVERIFY(vc->isPageShown());
    // Jumping the fade to its end lets the notice be deleted later; sending the deferred-delete
    // events carries that out, after which notice() is null.
    fade->setCurrentTime(3000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!vc->notice());
}

void TestGrammarCourse::titleKeyWithoutTextGivesEmptyTitle()
{
    // A done exercise whose title key has no text: the button shows no title, and the
    // exercise opens with none either (not a piece of the button's markup).
    Course course;
    // k3 is added without a title argument, so its title key has no text.
    buildPageCourse(course, placeholder(QStringLiteral("k1")) + placeholder(QStringLiteral("k3")));
    course.addExercise(QStringLiteral("sec"),
                       Exercise{QStringLiteral("k3"), QStringLiteral("type05"), QStringLiteral("sec_ex"),
                                QStringLiteral("tbl5"), QStringLiteral("ex_three"), QStringLiteral("810099")});
    // A stored row for k3 gives its button a statistics part, so the empty title sits right before
    // "<br>( ".
    Course::statistics(QStringLiteral("INSERT INTO MegastatGrammarTable VALUES (1, 'Type05', 'sec_ex', 'tbl5', "
                                      "'ex_three', 2, 1, 66);"));
    Storyboard::registerScreen(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammarType05"),
                               [] { return new HandOverRecorder; });
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    QVERIFY(vc->document().contains(QStringLiteral("type05://sec_ex/tbl5/ex_three/1\" onclick=\"location.href = "
                                              "this.dataset.link\" type=\"button\"><b></b> <br>( ")));

    QVERIFY(!vc->decidePolicyForNavigation(QUrl(QStringLiteral("type05://sec_ex/tbl5/ex_three/1"))));
    // Index 5 is the exercise and index 2 the title in the hand-over.
    QCOMPARE(HandOverRecorder::handover.value(5), QStringLiteral("ex_three"));
    QCOMPARE(HandOverRecorder::handover.value(2), QString());
    h.window.topViewController()->dismissViewControllerAnimated(false);

    // The other button keeps its own title.
    QVERIFY(!vc->decidePolicyForNavigation(QUrl(QStringLiteral("type05://sec_ex/tbl5/ex_one/1"))));
    QCOMPARE(HandOverRecorder::handover.value(2), QStringLiteral("Fill the gaps"));
}

void TestGrammarCourse::badLinksOpenNothing_data()
{
    QTest::addColumn<QString>("link");
    // Each link either holds a character outside the allowed set in a part, or has the wrong
    // number of parts.
    QTest::newRow("dot in a part") << "type05://sec_ex/tbl.5/ex_one/1";
    QTest::newRow("upper case in a part") << "type05://sec_ex/tbl5/Ex_one/1";
    QTest::newRow("parent folder") << "type05://sec_ex/../ex_one/1";
    QTest::newRow("extra part") << "type05://sec_ex/tbl5/ex_one/1/2";
    QTest::newRow("empty part") << "type05://sec_ex//ex_one/1";
    QTest::newRow("quote") << "type05://sec_ex/tbl5/ex'one/1";
    QTest::newRow("too few parts") << "type05://sec_ex/tbl5";
}

void TestGrammarCourse::badLinksOpenNothing()
{
    QFETCH(QString, link);
    Course course;
    buildPageCourse(course, placeholder(QStringLiteral("k1")));
    Storyboard::registerScreen(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammarType05"),
                               [] { return new HandOverRecorder; });
    platform::MainQueue::setManualClock(true);
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("^The theory page followed an exercise link that names no "
                                                           "exercise; refused")));
    // Every malformed link is refused with the same warning, fills no hand-over, opens no screen
    // and, after the queued work runs, shows no notice.
    QVERIFY(!vc->decidePolicyForNavigation(QUrl(link)));
    platform::MainQueue::runPending();
    QCOMPARE(h.window.topViewController(), vc);
    QVERIFY(vc->config()->exerciseHandover().type.isNull());
    QVERIFY(vc->config()->exerciseHandover().base.isNull());
    QVERIFY(!vc->notice());
}

// ---- settings ----

void TestGrammarCourse::fontSizeBands_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("button"); // "", "min" or "max"
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QString>("css");
    // The tests expect three bands: up to 390 points sizes 14 to 22 drawn twice as large, at 500
    // points 16 to 26 drawn twice, at 800 points 22 to 34 drawn as stored. The size stored in the
    // settings is always the unscaled one.
    QTest::newRow("narrow 22") << 390 << "22" << "" << "22" << "44";
    QTest::newRow("narrow larger at 22 keeps 22") << 390 << "22" << "max" << "22" << "44";
    QTest::newRow("narrow smaller at 14 keeps 14") << 390 << "14" << "min" << "14" << "28";
    // One step is 2: 22 down gives 20, drawn as 40.
    QTest::newRow("narrow smaller from 22") << 390 << "22" << "min" << "20" << "40";
    QTest::newRow("middle larger at 26 keeps 26") << 500 << "26" << "max" << "26" << "52";
    QTest::newRow("middle smaller at 16 keeps 16") << 500 << "16" << "min" << "16" << "32";
    QTest::newRow("middle larger from 20") << 500 << "20" << "max" << "22" << "44";
    QTest::newRow("wide factor 1") << 800 << "34" << "" << "34" << "34";
    QTest::newRow("wide larger at 34 keeps 34") << 800 << "34" << "max" << "34" << "34";
    QTest::newRow("wide smaller at 22 keeps 22") << 800 << "22" << "min" << "22" << "22";
    QTest::newRow("wide smaller from 30") << 800 << "30" << "min" << "28" << "28";
    // The size shown is the size stepped from: a size stored in another band is drawn
    // as stored and moves toward this band one step at a time (or goes to its edge
    // with the other button); a missing one is the band's default.
    QTest::newRow("wide 34 in a narrow window shows 34") << 390 << "34" << "" << "34" << "68";
    QTest::newRow("wide 34 in a narrow window, smaller gives 32") << 390 << "34" << "min" << "32" << "64";
    // From above the band, larger goes to the band's top edge, 22.
    QTest::newRow("wide 34 in a narrow window, larger gives 22") << 390 << "34" << "max" << "22" << "44";
    QTest::newRow("narrow 14 in a wide window, larger gives 16") << 800 << "14" << "max" << "16" << "16";
    // From below the wide band, smaller goes to its bottom edge, 22, and larger steps once, 14 to
    // 16.
    QTest::newRow("narrow 14 in a wide window, smaller gives 22") << 800 << "14" << "min" << "22" << "22";
    // An unreadable value counts as the wide default 34, so one step down gives 32.
    QTest::newRow("unreadable, smaller steps from the default") << 800 << "x" << "min" << "32" << "32";
    // The middle default is 26, its top edge, so larger keeps it.
    QTest::newRow("missing, larger keeps the default") << 500 << "" << "max" << "26" << "52";
    QTest::newRow("missing, smaller steps from the default") << 500 << "" << "min" << "24" << "48";
}

void TestGrammarCourse::fontSizeBands()
{
    QFETCH(int, width);
    QFETCH(QString, stored);
    QFETCH(QString, button);
    QFETCH(QString, storedAfter);
    QFETCH(QString, css);
    Course course;
    buildPageCourse(course, QStringLiteral("<p>x</p>"));
    // The fourth argument is the stored font size; an empty string stores none.
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), stored);
    // The window width alone picks the band.
    Harness h(width);
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    const int loads = vc->views().webview->loadCount();
    if (button == QLatin1String("min"))
        vc->views().settingsb1->click();
    else if (button == QLatin1String("max"))
        vc->views().settingsb3->click();
    // The setting key is chosengrammarfont1_1.
    QCOMPARE(vc->config()->settings().setting(QStringLiteral("chosengrammarfont1_1")), storedAfter);
    QCOMPARE(vc->pageStyle().fontsize, css);
    QVERIFY(vc->document().contains(QStringLiteral(";font-size: ") + css + QStringLiteral("px;}")));
    if (!button.isEmpty()) {
        // Each size button reloads the page exactly once.
        QCOMPARE(vc->views().webview->loadCount(), loads + 1);
        // The new size is also written to the settings file, not only held in memory.
        const auto file = platform::PropertyList::readDictionary(vc->config()->settings().filePathSettingsChangedNew());
        QVERIFY(file);
        QCOMPARE(file->value(QStringLiteral("chosengrammarfont1_1")).toString(), storedAfter);
    }
}

void TestGrammarCourse::fontFamilies_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("button"); // 0: none, 4 to 6: settingsb4 to settingsb6
    QTest::addColumn<QString>("storedAfter");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("query");
    // Each family query also imports the families listed before it in the query, so the Open Sans
    // query names all three.
    const QString noto = QStringLiteral("/css2?family=Noto+Sans&family=Roboto&display=swap");
    const QString roboto = QStringLiteral("/css2?family=Roboto&display=swap");
    const QString all = QStringLiteral("/css2?family=Noto+Sans&family=Open+Sans&family=Roboto&display=swap");
    QTest::newRow("stored 0") << "0" << 0 << "0" << "Noto Sans" << noto;
    QTest::newRow("stored 1") << "1" << 0 << "1" << "Roboto" << roboto;
    QTest::newRow("stored 2") << "2" << 0 << "2" << "Open Sans" << all;
    // Any value other than 0 and 1 shows Open Sans, the same as 2.
    QTest::newRow("any other value") << "7" << 0 << "7" << "Open Sans" << all;
    QTest::newRow("Noto Sans button") << "2" << 4 << "0" << "Noto Sans" << noto;
    QTest::newRow("Roboto button") << "0" << 5 << "1" << "Roboto" << roboto;
    QTest::newRow("Open Sans button") << "0" << 6 << "2" << "Open Sans" << all;
}

void TestGrammarCourse::fontFamilies()
{
    QFETCH(QString, stored);
    QFETCH(int, button);
    QFETCH(QString, storedAfter);
    QFETCH(QString, family);
    QFETCH(QString, query);
    Course course;
    buildPageCourse(course, QStringLiteral("<p>x</p>"));
    // The fifth argument is the stored family index, with the size fixed at 22.
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("22"), stored);
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    QCOMPARE(vc->views().settingsb4->text(), QStringLiteral("Noto Sans"));
    QCOMPARE(vc->views().settingsb5->text(), QStringLiteral("Roboto"));
    QCOMPARE(vc->views().settingsb6->text(), QStringLiteral("Open Sans"));
    const QList<platform::Button *> buttons = {vc->views().settingsb4, vc->views().settingsb5, vc->views().settingsb6};
    // Buttons 4 to 6 store 0 to 2.
    if (button)
        buttons[button - 4]->click();
    QCOMPARE(vc->config()->settings().setting(QStringLiteral("chosengrammarfont2_1")), storedAfter);
    QCOMPARE(vc->pageStyle().truefontname, family);
    // The stylesheet import is the web-font base address plus the family query.
    const QString link = QStringLiteral("<style>@import url('") + grammar::webFontBaseAddress() + query
        + QStringLiteral("');</style>");
    QCOMPARE(vc->pageStyle().truefontlink, link);
    QVERIFY(vc->document().contains(QStringLiteral("font-family: ") + family + QStringLiteral(";")));
    QVERIFY(vc->document().contains(QStringLiteral("</style> ") + link + QStringLiteral("</head>")));
    // The local service serves a stylesheet for exactly the imported families.
    const QByteArray css = grammar::webFontStylesheet(
        QUrlQuery(query.section(QLatin1Char('?'), 1)).allQueryItemValues(QStringLiteral("family")));
    // Four @font-face rules per family: the Noto query, with two families, gives 8.
    QCOMPARE(css.count("@font-face"), 4 * (query.count(QStringLiteral("family="))));
    QVERIFY(css.contains("font-family: '" + family.toLatin1() + "'"));
}

// A choice whose settings file cannot be written holds for this run, is drawn, and
// is logged once per tap.
void TestGrammarCourse::unwrittenChoiceIsLoggedOnce()
{
    Course course;
    buildPageCourse(course, QStringLiteral("<p>x</p>"));
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("20"));
    Harness h(500);
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    // A folder in the settings file's place makes every write of it fail.
    QVERIFY(QFile::remove(vc->config()->settings().filePathSettingsChangedNew()));
    QVERIFY(QDir().mkpath(vc->config()->settings().filePathSettingsChangedNew()));
    // Every other warning fails the test, so each tap may log its own line exactly once.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // Size 20 in the middle band steps to 22, drawn as 44, even though it is not saved.
    QTest::ignoreMessage(QtWarningMsg, "ViewControllerNewSuperGrammar: the font size was not saved");
    vc->views().settingsb3->click();
    QCOMPARE(vc->config()->settings().setting(QStringLiteral("chosengrammarfont1_1")), QStringLiteral("22"));
    QCOMPARE(vc->pageStyle().fontsize, QStringLiteral("44"));
    QTest::ignoreMessage(QtWarningMsg, "ViewControllerNewSuperGrammar: the font family was not saved");
    vc->views().settingsb5->click();
    QCOMPARE(vc->pageStyle().truefontname, QStringLiteral("Roboto"));
    QVERIFY(vc->document().contains(QStringLiteral("font-family: Roboto;")));
}

void TestGrammarCourse::lightDarkToggle()
{
    Course course;
    buildPageCourse(course, QStringLiteral("<p>x</p>"));
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    showPage(h);
    QCOMPARE(vc->views().settingsb2->text(), QStringLiteral("Dark mode"));
    // The expected backgrounds are worked out the same way the page builds them, for each style.
    const QString dark = grammar::CoursePageSettings::hexStringFromColor(
        Appearance::color(QStringLiteral("color_module_grammar_html_background"), Appearance::Style::Dark));
    const QString light = grammar::CoursePageSettings::hexStringFromColor(
        Appearance::color(QStringLiteral("color_module_grammar_html_background"), Appearance::Style::Light));
    QVERIFY(dark != light);
    int loads = vc->views().webview->loadCount();

    // Opening the settings panel makes the light/dark button reachable.
    vc->langandsettingsTapped();
    QVERIFY(!vc->views().settings->isHidden());
    // From the unspecified style, the first tap chooses dark; the button then offers the opposite
    // style.
    vc->views().settingsb2->click();
    QCOMPARE(Appearance::override(), Appearance::Style::Dark);
    QCOMPARE(vc->views().settingsb2->text(), QStringLiteral("Light mode"));
    QCOMPARE(vc->pageStyle().colorstring01, dark);
    QVERIFY(vc->document().contains(QStringLiteral("background-color: ") + dark));
    // Each toggle reloads the page exactly once.
    QCOMPARE(vc->views().webview->loadCount(), ++loads);

    vc->views().settingsb2->click();
    QCOMPARE(Appearance::override(), Appearance::Style::Light);
    QCOMPARE(vc->views().settingsb2->text(), QStringLiteral("Dark mode"));
    QCOMPARE(vc->pageStyle().colorstring01, light);
    QCOMPARE(vc->views().webview->loadCount(), ++loads);
    // Nothing of it is stored.
    QVERIFY(vc->config()->settings().SettingsChangedNew());
    for (const QString &value : vc->config()->settings().SettingsChangedNew()->values())
        QVERIFY(value != QLatin1String("Dark") && value != QLatin1String("Light"));
}

void TestGrammarCourse::hexStringFromColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");
    QTest::newRow("opaque") << QColor(0x2E, 0x7D, 0x32) << "#2E7D32FF";
    // 0.5 of 255 gives 0x80, 0.25 gives 0x40 and 1.0 gives 0xFF.
    QTest::newRow("halves round away from zero") << QColor::fromRgbF(0.5f, 0.25f, 1.0f, 0.5f) << "#8040FF80";
    QTest::newRow("clear black") << QColor(0, 0, 0, 0) << "#00000000";
    // A colour parsed from an eight-digit catalogue value is written back unchanged.
    QTest::newRow("from a catalogue value with alpha") << Appearance::parseHex(QStringLiteral("#1565C0FF"))
                                                       << "#1565C0FF";
}

void TestGrammarCourse::hexStringFromColor()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(grammar::CoursePageSettings::hexStringFromColor(color), text);
}

// ---- leaving and the top bar ----

void TestGrammarCourse::backLeavesPageThenKeyboardThenCourse()
{
    Course course;
    buildPageCourse(course, QStringLiteral("<p>x</p>"));
    // This test builds its own window, so it resets the shared configuration itself, as Harness
    // would.
    DudoConfig::resetSharedForTesting();
    platform::Window window;
    window.resize(390, 844);
    // A home screen presents the course, so the last back has a screen to return to.
    auto *home = new HandOverRecorder;
    window.setRootViewController(home);
    window.show();
    auto *vc = static_cast<ViewControllerNewSuperGrammar *>(
        Storyboard::instantiate(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammar")));
    home->presentViewController(vc, false);
    auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->views().table->headerView(0));
    header->button->click();
    qobject_cast<TableViewCellNewSuperGrammar *>(vc->views().table->cellAt(0, 0))->button2->click();
    // The page and its settings panel are both open before the first back.
    vc->langandsettingsTapped();
    QVERIFY(vc->isPageShown());
    QVERIFY(!vc->views().settings->isHidden());

    // The first back closes the page and its panel together and shows the list and the search bar
    // again.
    vc->views().back->click();
    QVERIFY(!vc->isPageShown());
    QVERIFY(vc->views().settings->isHidden());
    QVERIFY(!vc->views().table->isHidden());
    QVERIFY(!vc->views().searchbar->isHidden());
    QCOMPARE(window.topViewController(), vc);

    // The window must be active before the search bar can take focus; QTRY waits until it has.
    window.activateWindow();
    vc->views().searchbar->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(vc->views().searchbar->hasFocus());
    // With the search bar focused, back drops the keyboard focus only, and the course stays.
    vc->views().back->click();
    QVERIFY(!vc->views().searchbar->hasFocus());
    QCOMPARE(window.topViewController(), vc);

    // With nothing left to close, back dismisses the course to the home screen.
    vc->views().back->click();
    QCOMPARE(window.topViewController(), home);
}

void TestGrammarCourse::languageButtonInListAndPageMode()
{
    Course course;
    buildPageCourse(course, QStringLiteral("<p>x</p>"));
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    // No chooser in the storyboard yet: nothing happens.
    vc->views().langandsettings->click();
    QCOMPARE(h.window.topViewController(), vc);
    QVERIFY(vc->views().settings->isHidden());

    Storyboard::registerScreen(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammarLang"),
                               [] { return new HandOverRecorder; });
    vc->views().langandsettings->click();
    QCOMPARE(h.window.topViewController()->storyboardIdentifier(), QStringLiteral("ViewControllerNewSuperGrammarLang"));
    h.window.topViewController()->dismissViewControllerAnimated(false);

    // On a page it shows and hides the settings panel.
    showPage(h);
    vc->views().langandsettings->click();
    QVERIFY(!vc->views().settings->isHidden());
    QCOMPARE(h.window.topViewController(), vc);
    vc->views().langandsettings->click();
    QVERIFY(vc->views().settings->isHidden());
}

void TestGrammarCourse::keyboardInsetsTheList()
{
    Course course;
    buildPageCourse(course, QStringLiteral("<p>x</p>"));
    Harness h(390, 844);
    ViewControllerNewSuperGrammar *vc = h.vc;
    // The table's frame in window coordinates, for comparison with the keyboard's frame.
    const QRect tableInWindow(vc->views().table->mapTo(&h.window, QPoint(0, 0)), vc->views().table->size());
    // A keyboard covering the lowest 300 points of the window.
    ViewControllerNewSuperGrammar::KeyboardNotification shown;
    shown.endFrame = QRect(0, 844 - 300, 390, 300);
    vc->keyboardWillShow(shown);
    // The bottom inset is the overlap between table and keyboard. QRect::bottom() is the last row,
    // hence the + 1; the keyboard top is 844 - 300 = 544.
    QCOMPARE(vc->views().table->contentInsets(), QMargins(0, 0, 0, tableInWindow.bottom() + 1 - (844 - 300)));
    QCOMPARE(vc->views().table->scrollIndicatorInsets(), vc->views().table->contentInsets());
    // One that misses the list changes nothing; hiding goes back to no insets.
    ViewControllerNewSuperGrammar::KeyboardNotification elsewhere;
    elsewhere.endFrame = QRect(0, 900, 390, 300);
    // Hiding resets the insets; the second keyboard starts at 900, below an 844-point window, and
    // overlaps nothing.
    vc->keyboardWillHide(shown);
    vc->keyboardWillShow(elsewhere);
    QCOMPARE(vc->views().table->contentInsets(), QMargins());
    // The desktop has no on-screen keyboard: the search bar's focus brings an empty frame.
    h.window.activateWindow();
    vc->views().searchbar->setFocus(Qt::MouseFocusReason);
    QTRY_VERIFY(vc->views().searchbar->hasFocus());
    // The empty frame overlaps nothing, so the insets stay at zero.
    QCOMPARE(vc->views().table->contentInsets(), QMargins());
}

void TestGrammarCourse::otherLanguageReloadsTheTree()
{
    Course course;
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    course.addSection(QStringLiteral("s0"), QStringLiteral("k0"), QStringLiteral("Tenses"), 0);
    course.addLanguage(QStringLiteral("s0"), QStringLiteral("k0"), QStringLiteral("1"),
                       {Topic{QStringLiteral("a"), QStringLiteral("English title"), {}}});
    course.addLanguage(QStringLiteral("s0"), QStringLiteral("k0"), QStringLiteral("2"),
                       {Topic{QStringLiteral("a"), QStringLiteral("Russian title"), {}}});
    Harness h;
    ViewControllerNewSuperGrammar *vc = h.vc;
    h.openSection(0);
    QCOMPARE(vc->loadedLanguage(), QStringLiteral("1"));

    // The chooser sets slot 1 while it is shown.
    vc->config()->languages().chosengrammarlangkey = QStringLiteral("2");
    // On appearance the course sees the changed language and reloads the whole tree.
    h.coverAndUncover();
    QCOMPARE(vc->loadedLanguage(), QStringLiteral("2"));
    QCOMPARE(courselists::truetitles2(vc->model().sections()), (QList<QStringList>{{"Russian title"}}));
    // The reload closes every section.
    QCOMPARE(openSections(vc->model()), (QList<bool>{false}));
    QCOMPARE(column(vc->model().sections(), &grammar::CourseSection::tableskeylang1), (QStringList{"2"}));
    // The reload also creates the status rows for the new language.
    QCOMPARE(Course::storedStatus(QStringLiteral("2"), QStringLiteral("s0"), QStringLiteral("a")), 0);
}

// ---- the progress ring ----

void TestGrammarCourse::ringPathRunsCounterClockwiseFromTheTop()
{
    // Equal points give no lead-in curve, so the path is the circle alone.
    const auto none = ViewControllerNewSuperGrammar::curvePoints(QPointF(0, 0), QPointF(0, 0));
    // A 40 × 40 rectangle with corner radius 20 is a circle of radius 20, starting at its top
    // point (20, 0).
    const QPainterPath path =
        platform::ProgressRing::strokePath(QRectF(0, 0, 40, 40), 20, QPointF(20, 0), {none, none});
    const auto near = [](QPointF a, QPointF b) { return QLineF(a, b).length() < 0.5; };
    QVERIFY(near(path.pointAtPercent(0), QPointF(20, 0)));
    // Counter-clockwise from the top: a quarter of the way is the left point, half is the bottom,
    // three quarters is the right.
    QVERIFY(near(path.pointAtPercent(0.25), QPointF(0, 20)));
    QVERIFY(near(path.pointAtPercent(0.5), QPointF(20, 40)));
    QVERIFY(near(path.pointAtPercent(0.75), QPointF(40, 20)));
    QVERIFY(near(path.pointAtPercent(1), QPointF(20, 0)));
    // The full circle is 2π × 20, about 125.7.
    QVERIFY(qAbs(path.length() - 2 * 3.14159265 * 20) < 0.5);
    // A start point away from the top adds the lead-in curves before the circle.
    const QPainterPath lead = platform::ProgressRing::strokePath(QRectF(0, 0, 40, 40), 20, QPointF(20, 20), {none, none});
    // The lead-in adds 20, the distance from the centre to the top.
    QVERIFY(qAbs(lead.length() - path.length() - 20) < 0.5);
}

void TestGrammarCourse::ringStrokeAnimations()
{
    // Real time, so the animation can be watched between its start and its end.
    platform::Transition::setTimeScale(1);
    platform::ProgressRing ring;
    ring.resize(40, 40);
    ring.setCornerRadius(20);
    platform::ProgressRing::Stroke stroke;
    stroke.color = Qt::blue;
    stroke.startPoint = QPointF(20, 0);
    // roll 0.6 is the point along the path where the stroke's start comes to rest.
    stroke.roll = 0.6;
    stroke.duration = 1.0;
    ring.addStroke(stroke);
    ring.addStroke(stroke); // each configuration adds a stroke above the others
    QCOMPARE(ring.strokeCount(), 2);
    QVERIFY(ring.isAnimating());
    // Just after the start the end has barely moved.
    QVERIFY(ring.strokeEnd() < 0.2);
    // On the way: the end runs ahead; the start eases in well behind it (it ends at
    // 0.6 of the path, 1.2 times later).
    QTRY_VERIFY_WITH_TIMEOUT(ring.strokeEnd() > 0.3, 2000);
    QVERIFY(ring.strokeEnd() < 1.0);
    QVERIFY(ring.strokeStart() < ring.strokeEnd() * 0.6);
    // Waits out both parts of the animation: the end over the 1.0 duration, the start over 1.2
    // times that.
    QTRY_VERIFY_WITH_TIMEOUT(!ring.isAnimating(), 3000);
    QCOMPARE(ring.strokeEnd(), 1.0);
    // At rest the stroke covers the last 0.4 of the path, from 0.6 to 1.0.
    QCOMPARE(ring.strokeStart(), 0.6);
    ring.removeStrokes();
    QCOMPARE(ring.strokeCount(), 0);
    // The time scale is set only in initTestCase, so it is put back to 0 for the tests that
    // follow.
    platform::Transition::setTimeScale(0);
}

// QTEST_MAIN creates the application object and runs every private slot in declaration order, each
// wrapped in init and cleanup.
QTEST_MAIN(TestGrammarCourse)
#include "test_grammar_course.moc"

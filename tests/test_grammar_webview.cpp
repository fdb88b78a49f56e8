// The course's theory page in the real web engine: exercise links reach the course's
// navigation decision, the hand-over is filled and the navigation is cancelled, the
// web fonts come from the local service, the page is laid out at a phone's width.
//
// The web engine is loaded the way the program loads it: from its library, when the
// first page is shown, after the application object exists.
//
// With QUORLITH_SCREENSHOTS=<folder> set, screenshots() also draws the course from the
// built bundle into that folder.

#include "app/DisplaySettingsPanel.h"
#include "app/DudoConfig.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseWebView.h"
#include "grammar/course/GrammarStoryboard.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "grammar/course/WebEngine.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/MainQueue.h"
#include "platform/ProgressRing.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "test_grammar_course_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtTest>

using coursefixture::Course;
using coursefixture::Exercise;
using coursefixture::HandOverRecorder;
using coursefixture::Topic;
using coursefixture::showCourse;
using platform::Appearance;
using platform::Storyboard;

namespace {

const QString kBase = QStringLiteral("sec1");

// Section kBase with one topic, a leaf whose page is `page`, and exercise k1 (type05).
void addLeafSection(Course &course, const QString &title, const QString &page)
{
    course.addSection(kBase, QStringLiteral("800001"), QStringLiteral("Tenses"), 1);
    course.addLanguage(kBase, QStringLiteral("800001"), QStringLiteral("1"),
                       {Topic{QStringLiteral("leaf"), title, {}}}, {{QStringLiteral("leaf"), page}});
    course.addExercise(kBase,
                       Exercise{QStringLiteral("k1"), QStringLiteral("type05"), QStringLiteral("sec1_ex"),
                                QStringLiteral("table_t05"), QStringLiteral("story_one"), QStringLiteral("810001")},
                       QStringLiteral("Story: type the verbs"));
}

// How many processes descend from this one (the engine's helpers).
int helperProcesses()
{
    QHash<int, int> parent;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!ok || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        parent.insert(pid, text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toInt());
    }
    QList<int> tree{int(QCoreApplication::applicationPid())};
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
            if (it.value() == tree[i])
                tree << it.key();
        }
    }
    return int(tree.size()) - 1;
}

bool waitForLoad(grammar::GrammarWebView *view, int timeoutMs = 15000)
{
    QSignalSpy spy(view, &grammar::GrammarWebView::loadFinished);
    return spy.wait(timeoutMs) && spy.first().value(0).toBool();
}

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    QElapsedTimer timer;
    timer.start();
    while (!done && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return result;
}

} // namespace

class TestGrammarWebView : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exerciseButtonFillsHandOverAndIsCancelled();
    void linkToTypeWithoutScreenShowsNoticeOnPage();
    void webFontsComeFromLocalService();
    void pageIsLaidOutAtPhoneWidth();
    void rebuiltPageKeepsItsScrollPosition();
    void pageOverTheDataUrlLimitStillShows();
    void closingTheCourseEndsTheRendererAndTheNextCourseWorks();
    void screenshots();

private:
    void buildCourse(Course &course);
    void openLeaf(ViewControllerNewSuperGrammar *vc, int section, int row);
};

void TestGrammarWebView::initTestCase()
{
    QVERIFY(!grammar::webEngineLoaded());
    QVERIFY(grammar::courseUrlSchemesRegistered()); // loads the engine
    platform::Transition::setTimeScale(0);
}

void TestGrammarWebView::init()
{
    DudoConfig::resetSharedForTesting();
    Storyboard::clear();
    grammar::registerGrammarStoryboard();
    Storyboard::registerScreen(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammarType05"),
                               [] { return new HandOverRecorder; });
    HandOverRecorder::handover.clear();
    Appearance::setOverride(Appearance::Style::Unspecified);
    grammar::GrammarWebView::setEngineEnabled(true);
}

void TestGrammarWebView::cleanup()
{
    DudoConfig::resetSharedForTesting();
    Appearance::setOverride(Appearance::Style::Unspecified);
}

void TestGrammarWebView::buildCourse(Course &course)
{
    const QString page = QStringLiteral("<h2>Present simple</h2>")
        + QStringLiteral("<p>She <span style=\"color:#2E7D32FF\">works</span> in a bank.</p>").repeated(40)
        + QStringLiteral("@@@@@@@@@@@@@@@@@@_k1_x_@@@@@@@@@@@@@@@@@@"
                         "@@@@@@@@@@@@@@@@@@_k2_x_@@@@@@@@@@@@@@@@@@");
    addLeafSection(course, QStringLiteral("Present simple"), page);
    course.addExercise(kBase,
                       Exercise{QStringLiteral("k2"), QStringLiteral("type17"), QStringLiteral("sec1_ex"),
                                QStringLiteral("table_t17"), QStringLiteral("future_one"), QStringLiteral("810002")},
                       QStringLiteral("Not built yet"));
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
}

void TestGrammarWebView::openLeaf(ViewControllerNewSuperGrammar *vc, int section, int row)
{
    auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->table->headerView(section));
    QVERIFY(header);
    if (vc->otkritost1.value(section) == QLatin1String("0"))
        header->button->click();
    auto *cell = qobject_cast<TableViewCellNewSuperGrammar *>(vc->table->cellAt(section, row));
    QVERIFY(cell);
    cell->button2->click();
    QVERIFY(vc->isPageShown());
}

void TestGrammarWebView::exerciseButtonFillsHandOverAndIsCancelled()
{
    Course course;
    buildCourse(course);
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(vc->webview->engineView());
    QVERIFY(waitForLoad(vc->webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->webview->page());
    const QUrl before = page->url();
    const int historyBefore = page->history()->count();

    QCOMPARE(evaluate(page, QStringLiteral("document.querySelectorAll('button').length")).toInt(), 2);
    page->runJavaScript(QStringLiteral("document.querySelectorAll('button')[0].click();"));
    QTRY_VERIFY_WITH_TIMEOUT(window.topViewController() != vc, 10000);

    QCOMPARE(window.topViewController()->storyboardIdentifier(), QStringLiteral("ViewControllerNewSuperGrammarType05"));
    QCOMPARE(HandOverRecorder::handover, (QStringList{QStringLiteral("1"), QStringLiteral("Type05"),
                                                      QStringLiteral("Story: type the verbs"), QStringLiteral("sec1_ex"),
                                                      QStringLiteral("table_t05"), QStringLiteral("story_one")}));
    // Cancelled: the page stayed where it was.
    QTest::qWait(200);
    QCOMPARE(page->url(), before);
    QCOMPARE(page->history()->count(), historyBefore);
    QCOMPARE(evaluate(page, QStringLiteral("document.querySelectorAll('button').length")).toInt(), 2);
}

void TestGrammarWebView::linkToTypeWithoutScreenShowsNoticeOnPage()
{
    Course course;
    buildCourse(course);
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->webview->page());
    const QUrl before = page->url();

    page->runJavaScript(QStringLiteral("document.querySelectorAll('button')[1].click();"));
    QTRY_VERIFY_WITH_TIMEOUT(vc->notice() != nullptr, 10000);
    QCOMPARE(vc->notice()->text(), QStringLiteral("In development"));
    QCOMPARE(window.topViewController(), vc);
    QCOMPARE(DudoConfig::saved()->type, QStringLiteral("Type17"));
    QVERIFY(vc->isPageShown());
    QTest::qWait(200);
    QCOMPARE(page->url(), before);
}

void TestGrammarWebView::webFontsComeFromLocalService()
{
    Course course;
    buildCourse(course);
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("22"),
                          QStringLiteral("2"));
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->webview->page());
    // The imported stylesheet holds four faces for each of the three families.
    const QString rules = QStringLiteral(
        "(() => { const i = document.styleSheets[1].cssRules[0]; return i.styleSheet ? i.styleSheet.cssRules.length : -1; })()");
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, rules).toInt(), 12, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(evaluate(page, QStringLiteral("document.fonts.check('16px \"Open Sans\"')")).toBool(),
                             10000);
    QCOMPARE(evaluate(page, QStringLiteral("getComputedStyle(document.body).fontFamily")).toString(),
             QStringLiteral("\"Open Sans\""));
}

void TestGrammarWebView::pageIsLaidOutAtPhoneWidth()
{
    Course course;
    buildCourse(course);
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->webview->page());
    QCOMPARE(page->zoomFactor(), vc->webview->engineView()->width() / 980.0);
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, QStringLiteral("window.innerWidth")).toInt(), 980, 5000);
    QCOMPARE(evaluate(page, QStringLiteral("getComputedStyle(document.body).fontSize")).toString(),
             QStringLiteral("44px"));
}

void TestGrammarWebView::rebuiltPageKeepsItsScrollPosition()
{
    Course course;
    buildCourse(course);
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->webview->page());
    // The zoom makes the position a little uneven: compare within a pixel or two.
    const double scrolled = evaluate(page, QStringLiteral("window.scrollTo(0, 1500); window.scrollY")).toDouble();
    QVERIFY(qAbs(scrolled - 1500) <= 2);
    QTRY_VERIFY_WITH_TIMEOUT(page->scrollPosition().y() > 0, 5000);

    // Light or dark rebuilds the page in place: the reader stays where they were.
    vc->settingsPanel()->toggleLightDark();
    QVERIFY(waitForLoad(vc->webview));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(evaluate(page, QStringLiteral("window.scrollY")).toDouble() - scrolled) <= 2, 5000);

    // Coming back from a screen presented over the course (an exercise) rebuilds the
    // page with its new statistics where the reader left it, although the engine
    // reported no position while the page was covered.
    auto *cover = new platform::ViewController;
    vc->presentViewController(cover, false);
    cover->dismissViewControllerAnimated(false);
    QVERIFY(waitForLoad(vc->webview));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(evaluate(page, QStringLiteral("window.scrollY")).toDouble() - scrolled) <= 2, 5000);

    // Another page starts at its top.
    vc->backTapped();
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->webview));
    QCOMPARE(evaluate(page, QStringLiteral("window.scrollY")).toInt(), 0);
}

void TestGrammarWebView::pageOverTheDataUrlLimitStillShows()
{
    Course course;
    // About 1.9 MB of text, some 3 MB once percent-encoded for a data URL.
    const QString text = QStringLiteral("<p>She <span style=\"color:#2E7D32FF\">works</span> in a bank.</p>")
                             .repeated(30000)
        + QStringLiteral("@@@@@@@@@@@@@@@@@@_k1_x_@@@@@@@@@@@@@@@@@@");
    addLeafSection(course, QStringLiteral("Long page"), text);
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(vc->data2.toUtf8().toPercentEncoding().size() > 2 * 1024 * 1024);
    QVERIFY(waitForLoad(vc->webview, 30000));
    auto *page = qobject_cast<QWebEnginePage *>(vc->webview->page());
    QCOMPARE(evaluate(page, QStringLiteral("document.querySelectorAll('p').length")).toInt(), 30000);
    // Relative references still resolve in the bundle, and the link still reaches the course.
    QCOMPARE(evaluate(page, QStringLiteral("document.baseURI")).toString(),
             QUrl::fromLocalFile(platform::Bundle::root() + QLatin1Char('/')).toString());
    page->runJavaScript(QStringLiteral("document.querySelector('button').click();"));
    QTRY_VERIFY_WITH_TIMEOUT(window.topViewController() != vc, 10000);
    QCOMPARE(HandOverRecorder::handover.value(1), QStringLiteral("Type05"));
}

void TestGrammarWebView::screenshots()
{
    const QString folder = qEnvironmentVariable("QUORLITH_SCREENSHOTS");
    if (folder.isEmpty())
        QSKIP("set QUORLITH_SCREENSHOTS to a folder to draw the screenshots");
    QDir().mkpath(folder);

    testenv::DataFolder data;
    platform::Bundle::setRoot(testenv::builtBundle());
    platform::Appearance::reload();
    DudoConfig::resetSharedForTesting();
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // Some progress: two leaves done, one opened, and a few exercises practised.
    Course::statistics(QStringLiteral(
        "INSERT INTO MegastatGrammarTableCheck VALUES (1, 'basesql_module_grammar_tenses', 'present_simple', 2);"
        "INSERT INTO MegastatGrammarTableCheck VALUES (1, 'basesql_module_grammar_tenses', 'present_continuous', 2);"
        "INSERT INTO MegastatGrammarTableCheck VALUES (1, 'basesql_module_grammar_tenses', 'past_simple', 1);"
        "INSERT INTO MegastatGrammarTableCheck VALUES (1, 'basesql_module_grammar_tenses', 'future_forms', 2);"
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type06', 'basesql_module_grammar_tenses_exercises', "
        "'table_module_grammar_tenses_type06', 'present_simple_s_endings', 9, 1, 90);"
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', 'basesql_module_grammar_tenses_exercises', "
        "'table_module_grammar_tenses_type01', 'present_simple_do_does', 7, 3, 70);"
        "INSERT INTO MegastatGrammarTable VALUES (1, 'Type09', 'basesql_module_grammar_tenses_exercises', "
        "'table_module_grammar_tenses_type09', 'present_continuous_forms', 8, 2, 80);"));

    for (const bool dark : {false, true}) {
        Appearance::setOverride(dark ? Appearance::Style::Dark : Appearance::Style::Light);
        platform::Window window;
        ViewControllerNewSuperGrammar *vc = showCourse(window);
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");

        auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->table->headerView(0));
        QVERIFY(header);
        header->button->click();
        QTest::qWait(100);
        window.grab().save(folder + QStringLiteral("/course-") + mode + QStringLiteral(".png"));

        if (!dark) {
            // A topic with its subtopics shown.
            auto *topic = qobject_cast<TableViewCellNewSuperGrammar *>(vc->table->cellAt(0, 1));
            QVERIFY(topic);
            topic->button2->click();
            QTest::qWait(100);
            window.grab().save(folder + QStringLiteral("/course-topic-open.png"));

            vc->searchbar->setText(QStringLiteral("reported"));
            vc->searchbar->setFocus();
            vc->searchBarSearchButtonClicked();
            QTest::qWait(100);
            window.grab().save(folder + QStringLiteral("/course-search.png"));
            vc->searchbar->clear();
            vc->searchbar->clearFocus();
            header = qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->table->headerView(0));
            header->button->click();
        }

        // The theory page of the first topic's first subtopic, scrolled to its exercises.
        auto *present = qobject_cast<TableViewCellNewSuperGrammar *>(vc->table->cellAt(0, 0));
        QVERIFY(present);
        present->button2->click();
        auto *leaf = qobject_cast<TableViewLevel3NewSuperGrammar *>(vc->table->cellAt(0, 1));
        QVERIFY(leaf);
        leaf->button2->click();
        QVERIFY(vc->isPageShown());
        QVERIFY(waitForLoad(vc->webview));
        evaluate(qobject_cast<QWebEnginePage *>(vc->webview->page()), QStringLiteral("window.scrollTo(0, document.body.scrollHeight); 1"));
        QTest::qWait(1500);
        window.grab().save(folder + QStringLiteral("/page-") + mode + QStringLiteral(".png"));
        if (!dark) {
            vc->langandsettingsTapped();
            QTest::qWait(300);
            window.grab().save(folder + QStringLiteral("/page-settings.png"));
        }
    }
    platform::Bundle::setRoot(QString());
}

// The course's pages and the engine's profile go with the course, and the renderer
// with them; the next course makes them anew, links and all.
void TestGrammarWebView::closingTheCourseEndsTheRendererAndTheNextCourseWorks()
{
    Course course;
    buildCourse(course);
    int withPage = 0;
    {
        platform::Window window;
        ViewControllerNewSuperGrammar *vc = showCourse(window);
        openLeaf(vc, 0, 0);
        QVERIFY(waitForLoad(vc->webview));
        QCOMPARE(grammar::GrammarWebView::liveEngineViews(), 1);
        withPage = helperProcesses();
        QVERIFY(withPage > 0);
    }
    QCOMPARE(grammar::GrammarWebView::liveEngineViews(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(helperProcesses() < withPage, 15000);

    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->webview->page());
    page->runJavaScript(QStringLiteral("document.querySelectorAll('button')[0].click();"));
    QTRY_VERIFY_WITH_TIMEOUT(window.topViewController() != vc, 10000);
    QCOMPARE(HandOverRecorder::handover.value(1), QStringLiteral("Type05"));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TestGrammarWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_grammar_webview.moc"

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
#include "platform/ExternalLinks.h"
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
#include <QWebEngineLoadingInfo>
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

// The section key every course here is built under; addLeafSection and buildCourse both add their
// exercises to it, so the leaf page and its exercises belong to one section.
const QString kBase = QStringLiteral("sec1");

// Section kBase with one topic, a leaf whose page is `page`, and exercise k1 (type05).
void addLeafSection(Course &course, const QString &title, const QString &page)
{
    course.addSection(kBase, QStringLiteral("800001"), QStringLiteral("Tenses"), 1);
    // A single topic keyed "leaf" with no subtopics, and the page map gives that same key its
    // text, so openLeaf(vc, 0, 0) shows `page`.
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
    // Maps each process id to its parent's id, so the descendants of this process can be collected
    // without any platform call beyond reading /proc.
    QHash<int, int> parent;
    // Only directories whose names are numbers are processes; other names fail toInt and are
    // skipped below.
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const int pid = entry.toInt(&ok);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // The `!ok` test comes first, so for a name that is not a number the file is never opened.
        if (!ok || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        // The command name in parentheses may hold spaces, so fields are counted from after the
        // last ')'; +2 skips ") ", leaving the state as field 0 and the parent id as field 1. For
        // "123 (a b) S 45 …" the split reads "S", "45", … and stores 45.
        parent.insert(pid, text.mid(text.lastIndexOf(')') + 2).split(' ').value(1).toInt());
    }
    // A breadth-first walk: the list grows while it is read, so each child that is appended is
    // itself searched for children later in the same loop.
    QList<int> tree{int(QCoreApplication::applicationPid())};
    for (qsizetype i = 0; i < tree.size(); ++i) {
        for (auto it = parent.cbegin(); it != parent.cend(); ++it) {
            if (it.value() == tree[i])
                tree << it.key();
        }
    }
    // Minus one for this process itself. If /proc cannot be listed, only this process is in the
    // list and the result is 0.
    return int(tree.size()) - 1;
}

// The spy only sees a loadFinished emitted after this call, so the call must come before the event
// loop has run the load to its end. It returns true only for a load that finishes within the
// timeout with its ok argument true.
bool waitForLoad(grammar::GrammarWebView *view, int timeoutMs = 15000)
{
    QSignalSpy spy(view, &grammar::GrammarWebView::loadFinished);
    return spy.wait(timeoutMs) && spy.first().value(0).toBool();
}

// The page's own account of how its navigations ended. A navigation the view refuses
// still starts and then stops, unloaded, with the engine's "aborted" error; once the
// page has said so, the engine is done with it.
class NavigationEnds {
public:
    // context_ is the connection's receiver, so the connection is dropped when this object is
    // destroyed and the lambda, which captures this, is never called on a dead object.
    explicit NavigationEnds(QWebEnginePage *page)
    {
        QObject::connect(page, &QWebEnginePage::loadingChanged, &context_, [this](const QWebEngineLoadingInfo &info) {
            // Every status except "started" counts as an end: stopped, succeeded and failed
            // navigations are all recorded.
            if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                ended_.append(info);
        });
    }
    // Waits until a navigation to `url` has ended; its status, or nothing on timeout.
    std::optional<QWebEngineLoadingInfo::LoadStatus> waitFor(const QUrl &url, int timeoutMs = 10000)
    {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // Each round scans everything recorded so far, so an end that arrived before waitFor
            // was called is found as well. The first entry with that URL decides the result.
            for (const QWebEngineLoadingInfo &info : std::as_const(ended_)) {
                if (info.url() == url)
                    return info.status();
            }
            if (timer.elapsed() > timeoutMs)
                return std::nullopt;
            // Events are processed in rounds of up to 20 ms, and the timer is read only between
            // rounds, so a wait can run one round past timeoutMs.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    }

private:
    // A plain object used only as the receiver that bounds the lifetime of the connection made in
    // the constructor.
    QObject context_;
    // Never cleared, so every navigation end for the object's whole life stays searchable.
    QList<QWebEngineLoadingInfo> ended_;
};

// Records the links handed to the learner's browser, for as long as it lives.
struct BrowserLinks {
    // Links in the order they were handed over.
    QList<QUrl> opened;
    BrowserLinks()
    {
        // The installed opener captures this, records each link and returns true.
        platform::ExternalLinks::setOpenerForTesting([this](const QUrl &url) {
            opened << url;
            return true;
        });
    }
    // Removes the opener on destruction, so the lambda holding this object's address is not left
    // installed for later tests.
    ~BrowserLinks() { platform::ExternalLinks::setOpenerForTesting({}); }
};

// Runs a script and pumps events until its callback has delivered the value or 10 s have passed.
// On timeout the result stays an invalid QVariant, which reads as 0 through toInt and as an empty
// string through toString.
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
    void otherLinksNeverLoadInTheView();
    void quotesInACatalogueLinkStayInTheLink();
    void webFontsComeFromLocalService();
    void pageIsLaidOutAtPhoneWidth();
    void rebuiltPageKeepsItsScrollPosition();
    void pageOverTheDataUrlLimitStillShows();
    void closingTheCourseEndsTheRendererAndTheNextCourseWorks();
    void screenshots();

private:
    // Writes the two-exercise course most tests open: one tall leaf page with buttons for k1 and
    // k2.
    void buildCourse(Course &course);
    // Opens the section if needed, then the page of the given row.
    void openLeaf(ViewControllerNewSuperGrammar *vc, int section, int row);
};

void TestGrammarWebView::initTestCase()
{
    // Nothing before this point may have loaded the engine; the registration call on the next line
    // is what loads it, after QApplication exists in main.
    QVERIFY(!grammar::webEngineLoaded());
    QVERIFY(grammar::courseUrlSchemesRegistered()); // loads the engine
    // A time scale of 0 makes transitions finish at once, so presenting and pushing screens needs
    // no waiting.
    platform::Transition::setTimeScale(0);
}

void TestGrammarWebView::init()
{
    // Each test starts from a fresh shared configuration, so a hand-over or setting left by an
    // earlier test cannot leak into the next.
    DudoConfig::resetSharedForTesting();
    Storyboard::clear();
    grammar::registerGrammarStoryboard();
    // Replaces the Type05 exercise screen with HandOverRecorder, so following a k1 link opens a
    // screen that records what it was handed instead of the real exercise.
    Storyboard::registerScreen(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammarType05"),
                               [] { return new HandOverRecorder; });
    // handover is static and outlives each recorder, so it is emptied here before every test.
    HandOverRecorder::handover.clear();
    Appearance::setOverride(Appearance::Style::Unspecified);
    // Each test starts with the engine switched on.
    grammar::GrammarWebView::setEngineEnabled(true);
}

void TestGrammarWebView::cleanup()
{
    DudoConfig::resetSharedForTesting();
    Appearance::setOverride(Appearance::Style::Unspecified);
}

void TestGrammarWebView::buildCourse(Course &course)
{
    // Forty paragraphs make the page tall enough to be scrolled to 1500 px, and the two markers
    // for k1 and k2 give the page the two buttons the tests count.
    const QString page = QStringLiteral("<h2>Present simple</h2>")
        + QStringLiteral("<p>She <span style=\"color:#2E7D32FF\">works</span> in a bank.</p>").repeated(40)
        + QStringLiteral("@@@@@@@@@@@@@@@@@@_k1_x_@@@@@@@@@@@@@@@@@@"
                         "@@@@@@@@@@@@@@@@@@_k2_x_@@@@@@@@@@@@@@@@@@");
    addLeafSection(course, QStringLiteral("Present simple"), page);
    // k2 is of type17; following its link shows the "In development" notice instead of opening a
    // screen.
    course.addExercise(kBase,
                       Exercise{QStringLiteral("k2"), QStringLiteral("type17"), QStringLiteral("sec1_ex"),
                                QStringLiteral("table_t17"), QStringLiteral("future_one"), QStringLiteral("810002")},
                       QStringLiteral("Not built yet"));
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
}

void TestGrammarWebView::openLeaf(ViewControllerNewSuperGrammar *vc, int section, int row)
{
    auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->views().table->headerView(section));
    QVERIFY(header);
    // The header's button toggles the section, so it is clicked only while the section is closed;
    // a click on an open section would close it.
    if (!vc->model().isOpen(section))
        header->button->click();
    auto *cell = qobject_cast<TableViewCellNewSuperGrammar *>(vc->views().table->cellAt(section, row));
    QVERIFY(cell);
    // The cell's button2 opens the row's page, and isPageShown confirms that the page replaced the
    // list.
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
    // The engine view exists as soon as a page is shown, before its load has finished.
    QVERIFY(vc->views().webview->engineView());
    QVERIFY(waitForLoad(vc->views().webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    // The URL and history length before the click are kept, to show afterwards that the refused
    // navigation changed neither.
    const QUrl before = page->url();
    const int historyBefore = page->history()->count();

    // One button for each of the markers k1 and k2.
    QCOMPARE(evaluate(page, QStringLiteral("document.querySelectorAll('button').length")).toInt(), 2);
    // Created before the click, so the navigation's end is recorded even if it comes before
    // waitFor is called.
    NavigationEnds ends(page);
    // The first button belongs to k1, whose type05 screen is the recorder.
    page->runJavaScript(QStringLiteral("document.querySelectorAll('button')[0].click();"));
    // The recorder is pushed over the course, so the top screen stops being the course.
    QTRY_VERIFY_WITH_TIMEOUT(window.topViewController() != vc, 10000);

    QCOMPARE(window.topViewController()->storyboardIdentifier(), QStringLiteral("ViewControllerNewSuperGrammarType05"));
    // The lower-case type05 of the link arrives capitalised as Type05, between the leading "1" and
    // the exercise's title and its three fields.
    QCOMPARE(HandOverRecorder::handover, (QStringList{QStringLiteral("1"), QStringLiteral("Type05"),
                                                      QStringLiteral("Story: type the verbs"), QStringLiteral("sec1_ex"),
                                                      QStringLiteral("table_t05"), QStringLiteral("story_one")}));
    // Cancelled: the navigation ended unloaded and the page stayed where it was.
    QCOMPARE(ends.waitFor(QUrl(QStringLiteral("type05://sec1_ex/table_t05/story_one/1"))),
             std::optional(QWebEngineLoadingInfo::LoadStoppedStatus));
    QCOMPARE(page->url(), before);
    QCOMPARE(page->history()->count(), historyBefore);
    // Both buttons are still there, so the page was neither replaced nor reloaded.
    QCOMPARE(evaluate(page, QStringLiteral("document.querySelectorAll('button').length")).toInt(), 2);
}

void TestGrammarWebView::linkToTypeWithoutScreenShowsNoticeOnPage()
{
    Course course;
    buildCourse(course);
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->views().webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    const QUrl before = page->url();

    NavigationEnds ends(page);
    // The second button is k2, of type17.
    page->runJavaScript(QStringLiteral("document.querySelectorAll('button')[1].click();"));
    QTRY_VERIFY_WITH_TIMEOUT(vc->notice() != nullptr, 10000);
    QCOMPARE(vc->notice()->text(), QStringLiteral("In development"));
    QCOMPARE(window.topViewController(), vc);
    // The hand-over is stored in the saved configuration even though no exercise screen opened.
    QCOMPARE(DudoConfig::saved()->exerciseHandover().type, QStringLiteral("Type17"));
    QVERIFY(vc->isPageShown());
    QCOMPARE(ends.waitFor(QUrl(QStringLiteral("type17://sec1_ex/table_t17/future_one/1"))),
             std::optional(QWebEngineLoadingInfo::LoadStoppedStatus));
    QCOMPARE(page->url(), before);
    QCOMPARE(evaluate(page, QStringLiteral("document.querySelectorAll('button').length")).toInt(), 2);
}

// Links a page text may hold: a web address opens in the learner's browser, anything
// else is refused; the page stays as it is and its history does not grow.
void TestGrammarWebView::otherLinksNeverLoadInTheView()
{
    Course course;
    addLeafSection(course, QStringLiteral("Links"),
                   // The link clicked with the mouse comes first and fills a block of its own, so
                   // the web fonts arriving late cannot move another link under the click.
                   QStringLiteral("<a id=\"window\" target=\"_blank\" href=\"https://example.org/window\" "
                                  "style=\"display:block;height:120px\">window</a>"
                                  "<p><a id=\"web\" href=\"https://example.org/more\">web</a> "
                                  "<a id=\"file\" href=\"file:///etc/passwd\">file</a> "
                                  "<a id=\"relative\" href=\"other.html\">relative</a></p>"
                                  "<iframe src=\"https://example.org/framed\"></iframe>")
                       + QStringLiteral("@@@@@@@@@@@@@@@@@@_k1_x_@@@@@@@@@@@@@@@@@@"));
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    // Made before the page loads and kept for the whole test, so every link handed to the browser,
    // including the later mouse click, is recorded.
    BrowserLinks browser;
    // Each refusal is logged: the frame's load, the file and the relative link.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
        "^The theory page's navigation to https://example.org/framed was refused .*in a frame")));
    // The second pattern ends in other.html because the relative link resolves against the bundle
    // folder. Expected messages are registered before the page loads, since the frame's refusal
    // comes during the load itself.
    for (const QString &link : {QStringLiteral("file:///etc/passwd"), QStringLiteral("file://.*/other.html")})
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
            "^The theory page followed a link that is neither an exercise nor a web address; refused: ") + link));
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->views().webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    const QUrl before = page->url();
    const int historyBefore = page->history()->count();
    // Created after the page has loaded, so the frame's refused load is not among the ends it
    // records.
    NavigationEnds ends(page);

    // One link at a time: a navigation that starts cancels one still on its way.
    const QUrl relative = QUrl::fromLocalFile(platform::Bundle::root() + QStringLiteral("/other.html"));
    const QList<QPair<QString, QUrl>> links = {{QStringLiteral("web"), QUrl(QStringLiteral("https://example.org/more"))},
                                               {QStringLiteral("file"), QUrl(QStringLiteral("file:///etc/passwd"))},
                                               {QStringLiteral("relative"), relative}};
    // Each click is awaited until its navigation stops, so no two of these navigations are on
    // their way at once.
    for (const auto &[id, url] : links) {
        page->runJavaScript(QStringLiteral("document.getElementById('%1').click();").arg(id));
        QCOMPARE(ends.waitFor(url), std::optional(QWebEngineLoadingInfo::LoadStoppedStatus));
    }
    // Only the web address reached the browser; the file and relative links were refused.
    QCOMPARE(browser.opened, QList<QUrl>{links[0].second});
    // A link into a new window asks for one only on the learner's own click.
    const QVariantList at = evaluate(page, QStringLiteral("(() => { const r = document.getElementById('window')"
                                                          ".getBoundingClientRect(); return [r.left + r.width / 2, "
                                                          "r.top + r.height / 2]; })()"))
                                .toList();
    QCOMPARE(at.size(), 2);
    // Mouse events go to the engine view's focus proxy, the widget that actually receives input.
    QWidget *surface = vc->views().webview->engineView()->focusProxy();
    QVERIFY(surface);
    // CSS pixels are scaled by the zoom factor to get widget pixels: with a factor of 0.4, a
    // centre at (200, 60) is clicked at (80, 24).
    const QPoint click(qRound(at[0].toDouble() * page->zoomFactor()), qRound(at[1].toDouble() * page->zoomFactor()));
    QTest::mouseClick(surface, Qt::LeftButton, {}, click);
    QTRY_COMPARE_WITH_TIMEOUT(browser.opened.size(), 2, 10000);
    QCOMPARE(browser.opened, (QList<QUrl>{QUrl(QStringLiteral("https://example.org/more")),
                                          QUrl(QStringLiteral("https://example.org/window"))}));
    QCOMPARE(page->url(), before);
    QCOMPARE(page->history()->count(), historyBefore);
    // This page has a single exercise marker, so a single button.
    QCOMPARE(evaluate(page, QStringLiteral("document.querySelectorAll('button').length")).toInt(), 1);
    QCOMPARE(window.topViewController(), vc);
}

// A catalogue link holding an apostrophe and quotes: the button hands it to the course
// as it stands (which refuses it, as no exercise is named so), and no part of it runs
// as script.
void TestGrammarWebView::quotesInACatalogueLinkStayInTheLink()
{
    Course course;
    // The page holds only the k2 marker, so querySelector('button') finds k2's button.
    addLeafSection(course, QStringLiteral("Quotes"), QStringLiteral("@@@@@@@@@@@@@@@@@@_k2_x_@@@@@@@@@@@@@@@@@@"));
    // k2's fourth field holds an apostrophe, quotes and a statement that would set the document
    // title if it ran as script.
    course.addExercise(kBase,
                       Exercise{QStringLiteral("k2"), QStringLiteral("type05"), QStringLiteral("sec1_ex"),
                                QStringLiteral("table_t05"), QStringLiteral("one';document.title='\"owned\""),
                                QStringLiteral("810002")},
                       QStringLiteral("Quoted"));
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->views().webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    // The title before the click, to compare against after it.
    const QString title = evaluate(page, QStringLiteral("document.title")).toString();
    NavigationEnds ends(page);

    // Registered before the click, since the refusal is logged while the click is handled.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^The theory page followed an exercise link "
                                                                         "that names no exercise; refused")));
    page->runJavaScript(QStringLiteral("document.querySelector('button').click();"));
    // The expected link holds the quotes exactly as the exercise field has them.
    const QUrl link(QStringLiteral("type05://sec1_ex/table_t05/one';document.title='\"owned\"/1"));
    QCOMPARE(ends.waitFor(link), std::optional(QWebEngineLoadingInfo::LoadStoppedStatus));
    // An unchanged title shows that no part of the field ran as script.
    QCOMPARE(evaluate(page, QStringLiteral("document.title")).toString(), title);
    QCOMPARE(window.topViewController(), vc);
    // No recorder was made, so the static hand-over list stays empty.
    QVERIFY(HandOverRecorder::handover.isEmpty());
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
    QVERIFY(waitForLoad(vc->views().webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    // The imported stylesheet holds four faces for each of the three families.
    const QString rules = QStringLiteral(
        "(() => { const i = document.styleSheets[1].cssRules[0]; return i.styleSheet ? i.styleSheet.cssRules.length : -1; })()");
    // Retried until the imported sheet has arrived, since it loads after the page itself.
    QTRY_COMPARE_WITH_TIMEOUT(evaluate(page, rules).toInt(), 12, 10000);
    // check() becomes true only once the face is loaded, which can happen after the page has
    // finished loading.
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
    QVERIFY(waitForLoad(vc->views().webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    // The zoom is the view's width over 980, so a layout 980 CSS pixels wide exactly fills the
    // view: a 392-pixel view gets 0.4. QCOMPARE compares the doubles fuzzily.
    QCOMPARE(page->zoomFactor(), vc->views().webview->engineView()->width() / 980.0);
    // Retried because the page's inner width reaches 980 only once the zoom has been applied.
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
    QVERIFY(waitForLoad(vc->views().webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    // The zoom makes the position a little uneven: compare within a pixel or two.
    const double scrolled = evaluate(page, QStringLiteral("window.scrollTo(0, 1500); window.scrollY")).toDouble();
    QVERIFY(qAbs(scrolled - 1500) <= 2);
    // Retried because the engine reports the new scroll position after the script has run.
    QTRY_VERIFY_WITH_TIMEOUT(page->scrollPosition().y() > 0, 5000);

    // Light or dark rebuilds the page in place: the reader stays where they were.
    vc->settingsPanel()->toggleLightDark();
    // Toggling rebuilds the page, so a new load has to finish before the position is read.
    QVERIFY(waitForLoad(vc->views().webview));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(evaluate(page, QStringLiteral("window.scrollY")).toDouble() - scrolled) <= 2, 5000);

    // Coming back from a screen presented over the course (an exercise) rebuilds the
    // page with its new statistics where the reader left it, although the engine
    // reported no position while the page was covered.
    auto *cover = new platform::ViewController;
    vc->presentViewController(cover, false);
    cover->dismissViewControllerAnimated(false);
    QVERIFY(waitForLoad(vc->views().webview));
    QTRY_VERIFY_WITH_TIMEOUT(qAbs(evaluate(page, QStringLiteral("window.scrollY")).toDouble() - scrolled) <= 2, 5000);

    // Another page starts at its top.
    vc->backTapped();
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->views().webview));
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
    // Confirms that the page, once percent-encoded, really is over 2 MiB, so the test covers a
    // page above that size.
    QVERIFY(vc->document().toUtf8().toPercentEncoding().size() > 2 * 1024 * 1024);
    // The long page gets twice the default wait.
    QVERIFY(waitForLoad(vc->views().webview, 30000));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    // All 30000 paragraphs arrived, so the page was not cut short.
    QCOMPARE(evaluate(page, QStringLiteral("document.querySelectorAll('p').length")).toInt(), 30000);
    // Relative references still resolve in the bundle, and the link still reaches the course.
    QCOMPARE(evaluate(page, QStringLiteral("document.baseURI")).toString(),
             QUrl::fromLocalFile(platform::Bundle::root() + QLatin1Char('/')).toString());
    page->runJavaScript(QStringLiteral("document.querySelector('button').click();"));
    QTRY_VERIFY_WITH_TIMEOUT(window.topViewController() != vc, 10000);
    // The k1 button still hands over a Type05 exercise from the long page.
    QCOMPARE(HandOverRecorder::handover.value(1), QStringLiteral("Type05"));
}

void TestGrammarWebView::screenshots()
{
    const QString folder = qEnvironmentVariable("QUORLITH_SCREENSHOTS");
    // Without the variable the test is skipped, so ordinary runs draw nothing.
    if (folder.isEmpty())
        QSKIP("set QUORLITH_SCREENSHOTS to a folder to draw the screenshots");
    QDir().mkpath(folder);

    testenv::DataFolder data;
    // The screenshots use the built bundle's real course, so the root is switched here and set
    // back to empty at the end.
    platform::Bundle::setRoot(testenv::builtBundle());
    // Appearance is reloaded after the root changes, so colours come from the new bundle.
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

    // One pass in light mode, one in dark; each pass makes its own window and course screen.
    for (const bool dark : {false, true}) {
        Appearance::setOverride(dark ? Appearance::Style::Dark : Appearance::Style::Light);
        platform::Window window;
        ViewControllerNewSuperGrammar *vc = showCourse(window);
        const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");

        auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->views().table->headerView(0));
        QVERIFY(header);
        header->button->click();
        // The short waits let the window redraw before each grab.
        QTest::qWait(100);
        window.grab().save(folder + QStringLiteral("/course-") + mode + QStringLiteral(".png"));

        // The open topic, the search and the settings panel are drawn in light mode only.
        if (!dark) {
            // A topic with its subtopics shown.
            auto *topic = qobject_cast<TableViewCellNewSuperGrammar *>(vc->views().table->cellAt(0, 1));
            QVERIFY(topic);
            topic->button2->click();
            QTest::qWait(100);
            window.grab().save(folder + QStringLiteral("/course-topic-open.png"));

            vc->views().searchbar->setText(QStringLiteral("reported"));
            vc->views().searchbar->setFocus();
            vc->searchBarSearchButtonClicked();
            QTest::qWait(100);
            window.grab().save(folder + QStringLiteral("/course-search.png"));
            vc->views().searchbar->clear();
            vc->views().searchbar->clearFocus();
            // The header is fetched again after the search has been cleared, and then clicked.
            header = qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->views().table->headerView(0));
            header->button->click();
        }

        // The theory page of the first topic's first subtopic, scrolled to its exercises.
        auto *present = qobject_cast<TableViewCellNewSuperGrammar *>(vc->views().table->cellAt(0, 0));
        QVERIFY(present);
        present->button2->click();
        // After the topic in row 0 is opened, its first subtopic sits in row 1.
        auto *leaf = qobject_cast<TableViewLevel3NewSuperGrammar *>(vc->views().table->cellAt(0, 1));
        QVERIFY(leaf);
        leaf->button2->click();
        QVERIFY(vc->isPageShown());
        QVERIFY(waitForLoad(vc->views().webview));
        // The trailing 1 gives the script a plain value to return once the scroll has been made.
        evaluate(qobject_cast<QWebEnginePage *>(vc->views().webview->page()), QStringLiteral("window.scrollTo(0, document.body.scrollHeight); 1"));
        // Gives the scroll and the late web fonts time to settle before the grab.
        QTest::qWait(1500);
        window.grab().save(folder + QStringLiteral("/page-") + mode + QStringLiteral(".png"));
        if (!dark) {
            vc->langandsettingsTapped();
            QTest::qWait(300);
            window.grab().save(folder + QStringLiteral("/page-settings.png"));
        }
    }
    // An empty root takes the bundle back to its default for the tests that follow.
    platform::Bundle::setRoot(QString());
}

// The course's pages and the engine's profile go with the course, and the renderer
// with them; the next course makes them anew, links and all.
void TestGrammarWebView::closingTheCourseEndsTheRendererAndTheNextCourseWorks()
{
    Course course;
    buildCourse(course);
    // Kept outside the inner scope, so the count taken with the page open can be compared after
    // the course has closed.
    int withPage = 0;
    {
        platform::Window window;
        ViewControllerNewSuperGrammar *vc = showCourse(window);
        openLeaf(vc, 0, 0);
        QVERIFY(waitForLoad(vc->views().webview));
        // Exactly one engine view is alive while the course shows its page.
        QCOMPARE(grammar::GrammarWebView::liveEngineViews(), 1);
        withPage = helperProcesses();
        QVERIFY(withPage > 0);
    }
    // The window and course screen were destroyed at the end of the scope, and the engine view
    // went with them.
    QCOMPARE(grammar::GrammarWebView::liveEngineViews(), 0);
    // Helper processes exit some time after the view is gone, hence the retry of up to 15 s.
    QTRY_VERIFY_WITH_TIMEOUT(helperProcesses() < withPage, 15000);

    platform::Window window;
    ViewControllerNewSuperGrammar *vc = showCourse(window);
    openLeaf(vc, 0, 0);
    QVERIFY(waitForLoad(vc->views().webview));
    auto *page = qobject_cast<QWebEnginePage *>(vc->views().webview->page());
    // The first button in the new course still reaches the recorder.
    page->runJavaScript(QStringLiteral("document.querySelectorAll('button')[0].click();"));
    QTRY_VERIFY_WITH_TIMEOUT(window.topViewController() != vc, 10000);
    QCOMPARE(HandOverRecorder::handover.value(1), QStringLiteral("Type05"));
}

int main(int argc, char **argv)
{
    // The application object is made before the test runs, and initTestCase loads the engine only
    // after it exists.
    QApplication app(argc, argv);
    TestGrammarWebView test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_grammar_webview.moc"

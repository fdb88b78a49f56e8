// Screens, the window, storyboards and the main queue: the order of the load and
// appearance calls as screens are presented and dismissed, which screen the window
// shows, the size a screen has when it loads, and deferred work bound to screens.

#include "platform/MainQueue.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

using platform::MainQueue;
using platform::Storyboard;
using platform::ViewController;
using platform::Window;

namespace {

// A screen that writes each of its load and appearance calls into a shared log.
class ProbeScreen : public ViewController {
    Q_OBJECT

public:
    ProbeScreen(const QString &name, QStringList *log) : name_(name), log_(log) {}

    void viewDidLoad() override
    {
        ViewController::viewDidLoad();
        widthAtLoad = width();
        heightAtLoad = height();
        add(QStringLiteral("load"));
    }
    void viewWillAppear(bool animated) override { add(QStringLiteral("willAppear")); }
    void viewDidAppear(bool animated) override { add(QStringLiteral("didAppear")); }
    void viewWillDisappear(bool animated) override { add(QStringLiteral("willDisappear")); }
    void viewDidDisappear(bool animated) override { add(QStringLiteral("didDisappear")); }

    int widthAtLoad = -1;
    int heightAtLoad = -1;

private:
    void add(const QString &event)
    {
        if (log_)
            log_->append(name_ + QLatin1Char(':') + event);
    }
    QString name_;
    QStringList *log_;
};

// A window with root screen A and two screens B and C ready to be presented.
struct Stage {
    QStringList log;
    std::unique_ptr<Window> window = std::make_unique<Window>();
    QPointer<ProbeScreen> a = new ProbeScreen(QStringLiteral("A"), &log);
    QPointer<ProbeScreen> b = new ProbeScreen(QStringLiteral("B"), &log);
    QPointer<ProbeScreen> c = new ProbeScreen(QStringLiteral("C"), &log);

    ~Stage()
    {
        window.reset();
        // Screens never presented are not owned by anyone.
        for (ProbeScreen *s : {a.data(), b.data(), c.data()})
            if (s && !s->parent())
                delete s;
    }

    void showWithRoot()
    {
        window->setRootViewController(a);
        window->show();
    }
    std::function<void()> completion()
    {
        return [this] { log.append(QStringLiteral("completion")); };
    }
};

using Scenario = std::function<void(Stage &)>;

// Each scenario prepares the stage, clears the log, then does the step whose calls
// the test checks.
const std::map<QString, Scenario> &scenarios()
{
    static const std::map<QString, Scenario> all = {
        {"root set, then window shown",
         [](Stage &s) {
             s.window->setRootViewController(s.a);
             s.window->show();
         }},
        {"root set on a window already shown",
         [](Stage &s) {
             s.window->show();
             s.window->setRootViewController(s.a);
         }},
        {"present over the root",
         [](Stage &s) {
             s.showWithRoot();
             s.log.clear();
             s.a->presentViewController(s.b, false, s.completion());
         }},
        {"presented screen dismisses itself",
         [](Stage &s) {
             s.showWithRoot();
             s.a->presentViewController(s.b, false);
             s.log.clear();
             s.b->dismissViewControllerAnimated(false, s.completion());
         }},
        {"presenter dismisses the screen over it",
         [](Stage &s) {
             s.showWithRoot();
             s.a->presentViewController(s.b, false);
             s.log.clear();
             s.a->dismissViewControllerAnimated(false, s.completion());
         }},
        {"root dismisses a chain of two",
         [](Stage &s) {
             s.showWithRoot();
             s.a->presentViewController(s.b, false);
             s.b->presentViewController(s.c, false);
             s.log.clear();
             s.a->dismissViewControllerAnimated(false, s.completion());
         }},
        {"middle screen dismisses the top one",
         [](Stage &s) {
             s.showWithRoot();
             s.a->presentViewController(s.b, false);
             s.b->presentViewController(s.c, false);
             s.log.clear();
             s.b->dismissViewControllerAnimated(false, s.completion());
         }},
        {"root with nothing presented ignores dismissal",
         [](Stage &s) {
             s.showWithRoot();
             s.log.clear();
             s.a->dismissViewControllerAnimated(false, s.completion());
         }},
        {"dismissing twice dismisses once",
         [](Stage &s) {
             s.showWithRoot();
             s.a->presentViewController(s.b, false);
             s.log.clear();
             s.b->dismissViewControllerAnimated(false);
             s.b->dismissViewControllerAnimated(false, s.completion());
         }},
        {"a screen that presents one cannot present a second",
         [](Stage &s) {
             s.showWithRoot();
             s.a->presentViewController(s.b, false);
             s.log.clear();
             QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot present .*already presents"));
             s.a->presentViewController(s.c, false, s.completion());
         }},
        {"present again after a dismissal",
         [](Stage &s) {
             s.showWithRoot();
             s.a->presentViewController(s.b, false);
             s.b->dismissViewControllerAnimated(false);
             s.log.clear();
             s.a->presentViewController(s.c, false, s.completion());
         }},
        {"presented before the window is shown",
         [](Stage &s) {
             s.window->setRootViewController(s.a);
             s.a->presentViewController(s.b, false, s.completion());
             s.window->show();
         }},
    };
    return all;
}

} // namespace

class TestPlatformScreens : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        MainQueue::setManualClock(false);
        Storyboard::clear();
    }
    void cleanup()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainQueue::setManualClock(false);
        Storyboard::clear();
    }

    void lifecycleOrder_data()
    {
        QTest::addColumn<QString>("scenario");
        QTest::addColumn<QStringList>("expected");

        const QStringList present = {"B:load", "A:willDisappear", "B:willAppear", "B:didAppear", "A:didDisappear",
                                     "completion"};
        const QStringList dismissB = {"B:willDisappear", "A:willAppear", "A:didAppear", "B:didDisappear",
                                      "completion"};

        QTest::newRow("root set, then window shown")
            << "root set, then window shown" << QStringList{"A:load", "A:willAppear", "A:didAppear"};
        QTest::newRow("root set on a window already shown")
            << "root set on a window already shown" << QStringList{"A:load", "A:willAppear", "A:didAppear"};
        QTest::newRow("present over the root") << "present over the root" << present;
        QTest::newRow("presented screen dismisses itself") << "presented screen dismisses itself" << dismissB;
        QTest::newRow("presenter dismisses the screen over it")
            << "presenter dismisses the screen over it" << dismissB;
        // B was covered already: it neither appears nor disappears again.
        QTest::newRow("root dismisses a chain of two")
            << "root dismisses a chain of two"
            << QStringList{"C:willDisappear", "A:willAppear", "A:didAppear", "C:didDisappear", "completion"};
        QTest::newRow("middle screen dismisses the top one")
            << "middle screen dismisses the top one"
            << QStringList{"C:willDisappear", "B:willAppear", "B:didAppear", "C:didDisappear", "completion"};
        QTest::newRow("root with nothing presented ignores dismissal")
            << "root with nothing presented ignores dismissal" << QStringList{};
        QTest::newRow("dismissing twice dismisses once")
            << "dismissing twice dismisses once"
            << QStringList{"B:willDisappear", "A:willAppear", "A:didAppear", "B:didDisappear"};
        QTest::newRow("a screen that presents one cannot present a second")
            << "a screen that presents one cannot present a second" << QStringList{};
        QTest::newRow("present again after a dismissal")
            << "present again after a dismissal"
            << QStringList{"C:load", "A:willDisappear", "C:willAppear", "C:didAppear", "A:didDisappear", "completion"};
        // Nothing appears before the window is shown; then only the top screen does.
        QTest::newRow("presented before the window is shown")
            << "presented before the window is shown"
            << QStringList{"A:load", "B:load", "completion", "B:willAppear", "B:didAppear"};
    }

    void lifecycleOrder()
    {
        QFETCH(QString, scenario);
        QFETCH(QStringList, expected);
        Stage stage;
        const auto it = scenarios().find(scenario);
        QVERIFY(it != scenarios().end());
        it->second(stage);
        QCOMPARE(stage.log, expected);
    }

    void loadRunsOnce()
    {
        QStringList log;
        ProbeScreen screen(QStringLiteral("S"), &log);
        QVERIFY(!screen.isViewLoaded());
        screen.loadViewIfNeeded();
        screen.loadViewIfNeeded();
        QVERIFY(screen.isViewLoaded());
        QCOMPARE(log, QStringList{"S:load"});

        // A screen already loaded is not loaded again when it becomes root.
        Window window;
        auto *root = new ProbeScreen(QStringLiteral("R"), &log);
        root->loadViewIfNeeded();
        window.setRootViewController(root);
        window.show();
        QCOMPARE(log, (QStringList{"S:load", "R:load", "R:willAppear", "R:didAppear"}));
    }

    void linksAndVisibility()
    {
        Stage s;
        s.showWithRoot();
        s.a->presentViewController(s.b, false);
        s.b->presentViewController(s.c, false);

        QCOMPARE(s.window->rootViewController(), s.a.data());
        QCOMPARE(s.window->topViewController(), s.c.data());
        QCOMPARE(s.a->presentedViewController(), s.b.data());
        QCOMPARE(s.c->presentingViewController(), s.b.data());
        QCOMPARE(s.c->hostWindow(), s.window.get());
        QVERIFY(s.c->isVisible());
        QVERIFY(!s.a->isVisible());
        QVERIFY(!s.b->isVisible());
        QVERIFY(s.c->isAppeared());
        QVERIFY(!s.a->isAppeared());

        s.a->dismissViewControllerAnimated(false);
        QCOMPARE(s.window->topViewController(), s.a.data());
        QVERIFY(!s.a->presentedViewController());
        QVERIFY(s.a->isVisible());
        QVERIFY(s.a->isAppeared());
        // Both dismissed screens are unlinked and hidden at once and deleted later.
        QVERIFY(s.b && s.c);
        QVERIFY(!s.b->presentingViewController() && !s.c->presentingViewController());
        QVERIFY(!s.b->isVisible() && !s.c->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!s.b);
        QVERIFY(!s.c);
        QVERIFY(s.a);
    }

    // A presented screen deleted outright (not dismissed) takes the screens above it
    // along and uncovers its presenter; nothing dangles.
    void deletingAPresentedScreen()
    {
        Stage s;
        s.showWithRoot();
        s.a->presentViewController(s.b, false);
        s.b->presentViewController(s.c, false);
        delete s.b.data();
        QCOMPARE(s.window->topViewController(), s.a.data());
        QVERIFY(!s.a->presentedViewController());
        QVERIFY(s.a->isVisible());
        QVERIFY(s.c && !s.c->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!s.c);

        // The window can present again.
        auto *d = new ProbeScreen(QStringLiteral("D"), &s.log);
        s.a->presentViewController(d, false);
        QCOMPARE(s.window->topViewController(), d);
    }

    void presentingFromNoWindowDoesNothing()
    {
        QStringList log;
        ProbeScreen loose(QStringLiteral("L"), &log);
        QPointer<ProbeScreen> other = new ProbeScreen(QStringLiteral("O"), &log);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot present .*in no window"));
        bool completed = false;
        loose.presentViewController(other, false, [&] { completed = true; });
        QVERIFY(!completed);
        QVERIFY(!loose.presentedViewController());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!other); // the refused screen is not leaked
        QCOMPARE(log, QStringList{});

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no screen to present"));
        loose.presentViewController(nullptr, false);
    }

    void replacingTheRoot()
    {
        Stage s;
        s.showWithRoot();
        s.a->presentViewController(s.b, false);
        s.log.clear();
        auto *fresh = new ProbeScreen(QStringLiteral("N"), &s.log);
        s.window->setRootViewController(fresh);
        QCOMPARE(s.log, (QStringList{"B:willDisappear", "N:load", "N:willAppear", "N:didAppear", "B:didDisappear"}));
        QCOMPARE(s.window->topViewController(), fresh);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!s.a);
        QVERIFY(!s.b);
    }

    void widthAtLoad_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("default phone") << 390 << 844;
        QTest::newRow("399 wide") << 399 << 800;
        QTest::newRow("400 wide") << 400 << 800;
        QTest::newRow("700 wide") << 700 << 1000;
    }

    // The screen width in points, which screens read in viewDidLoad, is the window's
    // width, for the root screen and for a presented one.
    void widthAtLoad()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        Stage s;
        s.window->resize(width, height);
        s.showWithRoot();
        QCOMPARE(s.a->widthAtLoad, width);
        QCOMPARE(s.a->heightAtLoad, height);
        s.a->presentViewController(s.b, false);
        QCOMPARE(s.b->widthAtLoad, width);
        QCOMPARE(s.b->heightAtLoad, height);
    }

    void windowOpensPhoneSizedAndResizesScreens()
    {
        Stage s;
        QCOMPARE(s.window->size(), QSize(390, 844));
        s.showWithRoot();
        s.a->presentViewController(s.b, false);
        s.window->resize(500, 600);
        QTRY_COMPARE(s.b->size(), QSize(500, 600));
        QCOMPARE(s.b->geometry(), s.window->rect());
        s.b->dismissViewControllerAnimated(false);
        QCOMPARE(s.a->size(), QSize(500, 600));
    }

    // --- storyboards ---

    void storyboardLookup_data()
    {
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<bool>("found");
        QTest::newRow("registered screen") << "Main" << "Second" << true;
        QTest::newRow("identifier of another storyboard") << "Main" << "Lesson" << false;
        QTest::newRow("unknown identifier") << "Main" << "Nowhere" << false;
        QTest::newRow("identifier differs in case") << "Main" << "second" << false;
        QTest::newRow("unknown storyboard") << "Missing" << "Second" << false;
        QTest::newRow("empty storyboard name") << "" << "Second" << false;
        QTest::newRow("empty identifier") << "Main" << "" << false;
        QTest::newRow("other storyboard") << "Course" << "Lesson" << true;
    }

    void storyboardLookup()
    {
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        QFETCH(bool, found);
        Storyboard::registerScreen("Main", "First", [] { return new ViewController(); });
        Storyboard::registerScreen("Main", "Second", [] { return new ViewController(); });
        Storyboard::registerScreen("Course", "Lesson", [] { return new ViewController(); });
        std::unique_ptr<ViewController> vc(Storyboard::instantiate(storyboard, identifier));
        QCOMPARE(bool(vc), found);
        if (vc) {
            QCOMPARE(vc->storyboardName(), storyboard);
            QCOMPARE(vc->storyboardIdentifier(), identifier);
            QVERIFY(!vc->isViewLoaded());
        }
    }

    void storyboardInitialAndOwnStoryboard()
    {
        QVERIFY(!Storyboard::exists("Main"));
        QVERIFY(!Storyboard::instantiateInitial("Main"));
        Storyboard::registerScreen("Main", "Home", [] { return new ViewController(); });
        QVERIFY(Storyboard::exists("Main"));
        QVERIFY(!Storyboard::instantiateInitial("Main")); // no initial screen yet
        Storyboard::setInitialScreen("Main", "Ghost");
        QVERIFY(!Storyboard::instantiateInitial("Main")); // initial names no screen
        Storyboard::setInitialScreen("Main", "Home");
        Storyboard::registerScreen("Main", "Library", [] { return new ViewController(); });
        Storyboard::registerScreen("Course", "Library", [] { return new ViewController(); });

        std::unique_ptr<ViewController> home(Storyboard::instantiateInitial("Main"));
        QVERIFY(home);
        QCOMPARE(home->storyboardIdentifier(), QStringLiteral("Home"));

        // A fixed identifier is looked up in the presenter's own storyboard.
        std::unique_ptr<ViewController> library(home->instantiateFromOwnStoryboard("Library"));
        QVERIFY(library);
        QCOMPARE(library->storyboardName(), QStringLiteral("Main"));
        QVERIFY(!home->instantiateFromOwnStoryboard("Lesson"));

        // A screen made directly belongs to no storyboard.
        ViewController loose;
        QVERIFY(!loose.instantiateFromOwnStoryboard("Library"));
    }

    // --- main queue ---

    void manualClockOrder_data()
    {
        QTest::addColumn<QStringList>("tasks"); // "name@delay", or "name@delay>child@delay"
        QTest::addColumn<QList<int>>("advances");
        QTest::addColumn<QStringList>("expected"); // "name@time", "|" after each advance

        QTest::newRow("earliest first") << QStringList{"a@300", "b@100", "c@200"} << QList<int>{1000}
                                        << QStringList{"b@100", "c@200", "a@300", "|"};
        QTest::newRow("ties in queue order") << QStringList{"a@100", "b@100", "c@0", "d@100"} << QList<int>{100}
                                             << QStringList{"c@0", "a@100", "b@100", "d@100", "|"};
        QTest::newRow("nothing before it is due") << QStringList{"a@500"} << QList<int>{499, 1}
                                                  << QStringList{"|", "a@500", "|"};
        QTest::newRow("runPending runs only what is due") << QStringList{"a@0", "b@1"} << QList<int>{0, 0, 1}
                                                          << QStringList{"a@0", "|", "|", "b@1", "|"};
        QTest::newRow("queued by a task, due within the advance")
            << QStringList{"a@100>x@50", "b@200"} << QList<int>{300}
            << QStringList{"a@100", "x@150", "b@200", "|"};
        QTest::newRow("queued by a task, due after the advance")
            << QStringList{"a@100>x@500"} << QList<int>{200, 399, 1}
            << QStringList{"a@100", "|", "|", "x@600", "|"};
        QTest::newRow("queued now by a task runs after earlier ties")
            << QStringList{"a@100>x@0", "b@100"} << QList<int>{100} << QStringList{"a@100", "b@100", "x@100", "|"};
        QTest::newRow("clock keeps its time between advances")
            << QStringList{"a@250"} << QList<int>{100, 100, 100} << QStringList{"|", "|", "a@250", "|"};
    }

    void manualClockOrder()
    {
        QFETCH(QStringList, tasks);
        QFETCH(QList<int>, advances);
        QFETCH(QStringList, expected);
        MainQueue::setManualClock(true);
        QObject owner;
        QStringList ran;
        const auto record = [&ran](const QString &name) {
            ran.append(name + QLatin1Char('@') + QString::number(MainQueue::now()));
        };
        for (const QString &entry : tasks) {
            const QStringList parts = entry.split(QLatin1Char('>'));
            const QString name = parts[0].section('@', 0, 0);
            const int delay = parts[0].section('@', 1).toInt();
            QString child;
            int childDelay = 0;
            if (parts.size() > 1) {
                child = parts[1].section('@', 0, 0);
                childDelay = parts[1].section('@', 1).toInt();
            }
            MainQueue::after(&owner, delay, [&, name, child, childDelay] {
                record(name);
                if (!child.isEmpty())
                    MainQueue::after(&owner, childDelay, [&, child] { record(child); });
            });
        }
        for (int step : advances) {
            if (step == 0)
                MainQueue::runPending();
            else
                MainQueue::advance(step);
            ran.append(QStringLiteral("|"));
        }
        QCOMPARE(ran, expected);
        QCOMPARE(MainQueue::pendingCount(), 0);
    }

    void manualClockDropsWorkOfDeletedAndCancelledOwners()
    {
        MainQueue::setManualClock(true);
        QStringList ran;
        auto parent = std::make_unique<QObject>();
        auto *child = new QObject(parent.get());
        auto gone = std::make_unique<QObject>();
        QObject keeper;
        MainQueue::after(parent.get(), 10, [&] { ran << "parent"; });
        MainQueue::after(child, 10, [&] { ran << "child"; });
        MainQueue::after(gone.get(), 10, [&] { ran << "gone"; });
        MainQueue::after(&keeper, 10, [&] { ran << "keeper"; });
        MainQueue::async(nullptr, [&] { ran << "application"; });
        QCOMPARE(MainQueue::pendingCount(), 5);

        gone.reset();
        QCOMPARE(MainQueue::pendingCount(), 4);
        MainQueue::cancel(parent.get()); // takes the child's work too
        QCOMPARE(MainQueue::pendingCount(), 2);
        MainQueue::advance(10);
        QCOMPARE(ran, (QStringList{"application", "keeper"})); // due order
        QCOMPARE(MainQueue::pendingCount(), 0);
    }

    void realModeRunsInOrderAndSkipsDeletedOwners()
    {
        QStringList ran;
        QObject keeper;
        auto gone = std::make_unique<QObject>();
        MainQueue::after(&keeper, 30, [&] { ran << "late"; });
        MainQueue::async(&keeper, [&] { ran << "first"; });
        MainQueue::async(&keeper, [&] { ran << "second"; });
        MainQueue::async(gone.get(), [&] { ran << "gone"; });
        MainQueue::after(gone.get(), 10, [&] { ran << "gone later"; });
        QVERIFY(ran.isEmpty()); // never runs inside the call that queues it
        QCOMPARE(MainQueue::pendingCount(), 5);
        gone.reset();
        QCOMPARE(MainQueue::pendingCount(), 3);
        QTRY_COMPARE(ran, (QStringList{"first", "second", "late"}));
        QCOMPARE(MainQueue::pendingCount(), 0);
    }

    void dismissedScreenWorkNeverRuns_data()
    {
        QTest::addColumn<bool>("manualClock");
        QTest::newRow("manual clock") << true;
        QTest::newRow("real timers") << false;
    }

    // Work a screen queued (also through one of its labels) is dropped when the screen
    // is dismissed, even before the screen is deleted; the presenter's work still runs.
    void dismissedScreenWorkNeverRuns()
    {
        QFETCH(bool, manualClock);
        MainQueue::setManualClock(manualClock);
        QStringList ran;
        {
            Stage s;
            s.showWithRoot();
            s.a->presentViewController(s.b, false);
            auto *label = new QLabel(s.b);
            MainQueue::async(s.b, [&ran, b = s.b] { ran << "B now" << (b ? "alive" : "deleted"); });
            MainQueue::after(s.b, 20, [&] { ran << "B later"; });
            MainQueue::after(label, 20, [&ran, label] {
                label->setText("cleared"); // would touch freed memory if it ran late
                ran << "label";
            });
            MainQueue::after(s.a, 20, [&] { ran << "A"; });
            s.b->dismissViewControllerAnimated(false);
            if (manualClock) {
                MainQueue::advance(100);
            } else {
                QTest::qWait(80);
                QTRY_VERIFY(!s.b);
            }
            QCOMPARE(ran, QStringList{"A"});
        }
        QCOMPARE(MainQueue::pendingCount(), 0);
    }
};

QTEST_MAIN(TestPlatformScreens)
#include "test_platform_screens.moc"

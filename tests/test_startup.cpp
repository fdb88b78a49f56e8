// Start-up: the application and scene delegates made by class name, the scene
// configuration looked up in Info.plist, the window with the storyboard's initial
// screen, the scene callbacks, the steps of AppDelegate, and the crash reports.

#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "main/home/ViewController.h"
#include "platform/AdvertisingClient.h"
#include "platform/Application.h"
#include "platform/Bundle.h"
#include "platform/CrashReporter.h"
#include "platform/PropertyList.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "resources/Storyboards.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::Application;
using platform::SceneConfiguration;
using platform::Window;

namespace {

QStringList &events()
{
    static QStringList log;
    return log;
}

class ProbeHome : public platform::ViewController {
    Q_OBJECT
public:
    void viewDidLoad() override
    {
        events() << QStringLiteral("home:load");
        widthAtLoad = width();
    }
    void viewWillAppear(bool) override { events() << QStringLiteral("home:willAppear"); }
    void viewDidAppear(bool) override { events() << QStringLiteral("home:didAppear"); }
    int widthAtLoad = -1;
};

// Answers the configuration name the test sets.
class ProbeAppDelegate : public platform::ApplicationDelegate {
    Q_OBJECT
public:
    static inline QString configurationName;
    bool didFinishLaunching() override
    {
        events() << QStringLiteral("app:didFinishLaunching");
        return true;
    }
    SceneConfiguration configurationForConnectingScene(const QString &role) override
    {
        events() << QStringLiteral("app:configurationForConnectingScene");
        return SceneConfiguration{configurationName, role};
    }
};

class ProbeSceneDelegate : public platform::WindowSceneDelegate {
    Q_OBJECT
public:
    Window *window() const override { return window_; }
    void setWindow(Window *w) override
    {
        events() << (w ? QStringLiteral("scene:setWindow") : QStringLiteral("scene:setWindow(null)"));
        window_ = w;
    }
    void sceneWillConnect(Window *scene, const SceneConfiguration &c) override
    {
        events() << QStringLiteral("scene:willConnect %1 %2").arg(c.name, c.role);
        QVERIFY(scene == window_);
    }
    void sceneDidDisconnect(Window *) override { events() << QStringLiteral("scene:didDisconnect"); }
    void sceneDidBecomeActive(Window *) override { events() << QStringLiteral("scene:didBecomeActive"); }
    void sceneWillResignActive(Window *) override { events() << QStringLiteral("scene:willResignActive"); }
    void sceneWillEnterForeground(Window *) override { events() << QStringLiteral("scene:willEnterForeground"); }
    void sceneDidEnterBackground(Window *) override { events() << QStringLiteral("scene:didEnterBackground"); }

private:
    QPointer<Window> window_;
};

QVariantMap sceneEntry(const QString &name, const QString &delegate, const QString &storyboard)
{
    return QVariantMap{{"name", name}, {"delegate", delegate}, {"storyboard", storyboard}};
}

const char kNoDefault[] = "No scene configuration named 'Default Configuration' in Info.plist";

} // namespace

class TestStartup : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> bundle_;
    std::unique_ptr<testenv::DataFolder> data_;

    void writeInfo(const QVariantList &entries)
    {
        const QVariantMap info{{"name", "Quorlith Test"}, {"scene_configurations", entries}};
        QVERIFY(platform::PropertyList::writeDictionaryAtomically(info, bundle_->filePath("Info.plist")));
    }

private slots:
    void init()
    {
        data_ = std::make_unique<testenv::DataFolder>();
        bundle_ = std::make_unique<QTemporaryDir>();
        platform::Bundle::setRoot(bundle_->path());
        events().clear();
        platform::Storyboard::clear();
        platform::Storyboard::registerScreen<ProbeHome>("TestMain", "Home");
        platform::Storyboard::setInitialScreen("TestMain", "Home");
        platform::Storyboard::registerScreen<ProbeHome>("NoInitial", "Home");
        platform::ClassRegistry::clear();
        platform::ClassRegistry::registerClass<ProbeAppDelegate>();
        platform::ClassRegistry::registerClass<ProbeSceneDelegate>();
        ProbeAppDelegate::configurationName = QStringLiteral("Default Configuration");
    }

    void cleanup()
    {
        Application::terminate();
        platform::CrashReporter::sharedInstance()->setCollectionEnabled(false);
        platform::Bundle::setRoot(QString());
        platform::Storyboard::clear();
        platform::ClassRegistry::clear();
        bundle_.reset();
        data_.reset();
    }

    void launchFailures_data()
    {
        QTest::addColumn<bool>("writeInfoPlist");
        QTest::addColumn<QVariantList>("entries");
        QTest::addColumn<QString>("delegateClass");
        QTest::addColumn<QStringList>("messages");

        const QString app = "ProbeAppDelegate";
        QTest::newRow("name differs in case")
            << true << QVariantList{sceneEntry("default configuration", "ProbeSceneDelegate", "TestMain")} << app
            << QStringList{kNoDefault};
        QTest::newRow("name with a trailing space")
            << true << QVariantList{sceneEntry("Default Configuration ", "ProbeSceneDelegate", "TestMain")} << app
            << QStringList{kNoDefault};
        QTest::newRow("no scene configurations") << true << QVariantList{} << app << QStringList{kNoDefault};
        QTest::newRow("no Info.plist")
            << false << QVariantList{} << app
            << QStringList{"Cannot read Info.plist in the bundle at .*", kNoDefault};
        QTest::newRow("unknown scene delegate")
            << true << QVariantList{sceneEntry("Default Configuration", "MissingDelegate", "TestMain")} << app
            << QStringList{"No scene delegate class named 'MissingDelegate' is registered .*"};
        QTest::newRow("unknown storyboard")
            << true << QVariantList{sceneEntry("Default Configuration", "ProbeSceneDelegate", "Nowhere")} << app
            << QStringList{"Storyboard 'Nowhere' of scene configuration 'Default Configuration' has no initial screen"};
        QTest::newRow("storyboard without initial screen")
            << true << QVariantList{sceneEntry("Default Configuration", "ProbeSceneDelegate", "NoInitial")} << app
            << QStringList{"Storyboard 'NoInitial' .* has no initial screen"};
        QTest::newRow("unknown application delegate")
            << true << QVariantList{sceneEntry("Default Configuration", "ProbeSceneDelegate", "TestMain")}
            << "NoSuchDelegate" << QStringList{"No application delegate class named 'NoSuchDelegate' is registered"};
    }

    // A launch that cannot find its scene says why on stderr, ends with exit code 1 and
    // leaves no window or delegate behind.
    void launchFailures()
    {
        QFETCH(bool, writeInfoPlist);
        QFETCH(QVariantList, entries);
        QFETCH(QString, delegateClass);
        QFETCH(QStringList, messages);
        if (writeInfoPlist)
            writeInfo(entries);
        for (const QString &m : messages)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^" + m + "$"));
        QCOMPARE(Application::launch(delegateClass), int(Application::LaunchFailed));
        QVERIFY(!Application::window());
        QVERIFY(!Application::delegate());
        QVERIFY(!Application::sceneDelegate());
        QVERIFY(!events().contains("home:load"));
    }

    void launchBuildsWindowWithInitialScreen()
    {
        writeInfo({sceneEntry("Other", "", "Nowhere"), sceneEntry("Default Configuration", "ProbeSceneDelegate", "TestMain")});
        QCOMPARE(Application::launch("ProbeAppDelegate"), int(Application::LaunchSucceeded));

        Window *window = Application::window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->size(), QSize(390, 844));
        QPointer<ProbeHome> home = qobject_cast<ProbeHome *>(window->rootViewController());
        QVERIFY(home);
        QVERIFY(home->isViewLoaded());
        QCOMPARE(home->widthAtLoad, 390);
        QCOMPARE(home->storyboardName(), QStringLiteral("TestMain"));
        QCOMPARE(window->topViewController(), home.data());
        QCOMPARE(Application::sceneDelegate()->window(), window);
        QCOMPARE(Application::sceneConfiguration().name, QStringLiteral("Default Configuration"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Quorlith Test"));

        const QString willConnect =
            QStringLiteral("scene:willConnect Default Configuration %1").arg(platform::applicationSceneRole());
        QStringList expected{"app:didFinishLaunching", "app:configurationForConnectingScene", "home:load",
                             "scene:setWindow", willConnect, "scene:willEnterForeground", "home:willAppear",
                             "home:didAppear"};
        QCOMPARE(events().mid(0, expected.size()), expected);

        events().clear();
        Application::terminate();
        QVERIFY(!Application::window());
        QCOMPARE(events().value(0), QStringLiteral("scene:didDisconnect"));
        QVERIFY(home.isNull()); // the window took its screens along
    }

    void sceneCallbacksFollowApplicationState_data()
    {
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<QStringList>("expected");
        const int active = Qt::ApplicationActive, inactive = Qt::ApplicationInactive,
                  hidden = Qt::ApplicationHidden, suspended = Qt::ApplicationSuspended;
        QTest::newRow("becomes active") << QList<int>{active} << QStringList{"scene:didBecomeActive"};
        QTest::newRow("active to background and back")
            << QList<int>{active, hidden, active}
            << QStringList{"scene:didBecomeActive", "scene:willResignActive", "scene:didEnterBackground",
                           "scene:willEnterForeground", "scene:didBecomeActive"};
        QTest::newRow("suspended counts as background")
            << QList<int>{active, suspended, hidden, inactive}
            << QStringList{"scene:didBecomeActive", "scene:willResignActive", "scene:didEnterBackground",
                           "scene:willEnterForeground"};
        QTest::newRow("inactive then background")
            << QList<int>{active, inactive, hidden}
            << QStringList{"scene:didBecomeActive", "scene:willResignActive", "scene:didEnterBackground"};
        QTest::newRow("repeated state changes nothing")
            << QList<int>{inactive, inactive} << QStringList{};
    }

    void sceneCallbacksFollowApplicationState()
    {
        QFETCH(QList<int>, states);
        QFETCH(QStringList, expected);
        writeInfo({sceneEntry("Default Configuration", "ProbeSceneDelegate", "TestMain")});
        QCOMPARE(Application::launch("ProbeAppDelegate"), int(Application::LaunchSucceeded));
        // Start from a known state: foreground, not active.
        Application::handleApplicationState(Qt::ApplicationInactive);
        events().clear();
        for (int s : states)
            Application::handleApplicationState(Qt::ApplicationState(s));
        QCOMPARE(events(), expected);

        // The scene never outlives the launch: nothing arrives after it disconnected.
        Application::terminate();
        events().clear();
        Application::handleApplicationState(Qt::ApplicationActive);
        QVERIFY(events().isEmpty());
    }

    // The real delegates: AppDelegate switches crash collection on and starts the
    // advertising client, names "Default Configuration", and SceneDelegate receives
    // the window in its `window` property.
    void appAndSceneDelegates()
    {
        platform::ClassRegistry::registerClass<AppDelegate>();
        platform::ClassRegistry::registerClass<SceneDelegate>();
        writeInfo({sceneEntry("Default Configuration", "SceneDelegate", "TestMain")});
        QVERIFY(!platform::CrashReporter::sharedInstance()->isCollectionEnabled());

        QCOMPARE(Application::launch(QString::fromLatin1(AppDelegate::staticMetaObject.className())),
                 int(Application::LaunchSucceeded));
        QVERIFY(platform::CrashReporterCore::isConfigured());
        QVERIFY(platform::CrashReporter::sharedInstance()->isCollectionEnabled());
        QCOMPARE(platform::CrashReporter::sharedInstance()->reportFolder(), data_->path() + "/crashes");
        QVERIFY(QFileInfo(data_->path() + "/crashes").isDir());
        QVERIFY(platform::AdvertisingClient::sharedInstance()->isStarted());

        QVERIFY(qobject_cast<SceneDelegate *>(Application::sceneDelegate()));
        QCOMPARE(Application::sceneDelegate()->property("window").value<Window *>(), Application::window());
        QVERIFY(qobject_cast<ProbeHome *>(Application::window()->rootViewController()));

        AppDelegate delegate;
        const SceneConfiguration c = delegate.configurationForConnectingScene("some role");
        QCOMPARE(c.name, QStringLiteral("Default Configuration"));
        QCOMPARE(c.role, QStringLiteral("some role"));
    }

    // The bundle the program ships with names the same configuration as AppDelegate,
    // with SceneDelegate and a storyboard whose initial screen is the home screen.
    void shippedInfoPlistMatchesTheDelegates()
    {
        platform::Bundle::setRoot(testenv::builtBundle());
        const auto info = platform::Bundle::dictionary("Info");
        QVERIFY2(info, "Info.plist missing from the built bundle");

        AppDelegate delegate;
        const QString wanted = delegate.configurationForConnectingScene(platform::applicationSceneRole()).name;
        QVariantMap entry;
        for (const QVariant &e : info->value("scene_configurations").toList())
            if (e.toMap().value("name").toString() == wanted)
                entry = e.toMap();
        QVERIFY2(!entry.isEmpty(), qPrintable("no entry named " + wanted));
        QCOMPARE(entry.value("delegate").toString(), QString::fromLatin1(SceneDelegate::staticMetaObject.className()));

        platform::Storyboard::clear();
        resources::registerStoryboards();
        std::unique_ptr<platform::ViewController> initial(
            platform::Storyboard::instantiateInitial(entry.value("storyboard").toString()));
        QVERIFY(initial);
        QVERIFY(qobject_cast<::ViewController *>(initial.get()));
        QVERIFY(!initial->isViewLoaded());
    }

    // --- crash reports ---

    void crashReportForFatalSignal_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGSEGV") << int(SIGSEGV) << "SIGSEGV";
        QTest::newRow("SIGABRT") << int(SIGABRT) << "SIGABRT";
        QTest::newRow("SIGFPE") << int(SIGFPE) << "SIGFPE";
        QTest::newRow("SIGBUS") << int(SIGBUS) << "SIGBUS";
        QTest::newRow("SIGILL") << int(SIGILL) << "SIGILL";
    }

    // A child process switches collection on and dies of the signal: the report lands
    // in the data folder, and the signal still ends the process.
    void crashReportForFatalSignal()
    {
        QFETCH(int, signalNumber);
        QFETCH(QString, name);
        const QString folder = data_->path() + "/crashes";
        const qint64 before = QDateTime::currentSecsSinceEpoch();

        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            struct rlimit noCore {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            platform::CrashReporter::sharedInstance()->setCollectionEnabled(true);
            raise(signalNumber);
            _exit(42); // not reached
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), "the child was not ended by the signal");
        QCOMPARE(WTERMSIG(status), signalNumber);

        const QStringList reports = QDir(folder).entryList({"crash-*.txt"}, QDir::Files);
        QCOMPARE(reports.size(), 1);
        const qint64 stamp = reports.first().section('-', 1).section('.', 0, 0).toLongLong();
        QVERIFY(stamp >= before && stamp <= QDateTime::currentSecsSinceEpoch());

        QFile file(folder + "/" + reports.first());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY2(text.contains(QStringLiteral("signal: %1 (%2)").arg(signalNumber).arg(name)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("time: %1").arg(stamp)));
        QVERIFY(text.contains(QStringLiteral("pid: %1").arg(child)));
        const QString trace = text.section("backtrace:\n", 1);
        QVERIFY2(trace.count('\n') >= 2, qPrintable(text)); // one line per frame
    }

    // Switched off again, the previous handlers are back and no report is written.
    void noReportWhenCollectionIsOff()
    {
        const QString folder = data_->path() + "/crashes";
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            struct rlimit noCore {0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            signal(SIGABRT, SIG_DFL);
            platform::CrashReporter::sharedInstance()->setCollectionEnabled(true);
            platform::CrashReporter::sharedInstance()->setCollectionEnabled(false);
            raise(SIGABRT);
            _exit(42);
        }
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(WTERMSIG(status), int(SIGABRT));
        QVERIFY(QDir(folder).entryList({"crash-*.txt"}, QDir::Files).isEmpty());
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"

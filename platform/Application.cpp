/*
 * Starts the application from its bundle: the delegate classes are made by name from a registry,
 * the Info.plist scene entry picks the scene delegate and storyboard, and the window is built and
 * shown. One global Running record holds the delegate, scene delegate, window and signal
 * connections from launch until terminate. The application's state changes are turned into scene
 * callbacks through a three-step activity (background, inactive, active), with each change sent
 * only when the activity moves. A failed launch and the end of the event loop both go through
 * terminate, which disconnects the scene once and deletes what launch made. applicationMain wraps
 * this with the early hooks and a single-instance check.
 */
#include "platform/Application.h"

#include "platform/Bundle.h"
#include "platform/MainQueue.h"
#include "platform/SingleInstance.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "platform/Window.h"

#include <QApplication>
#include <QHash>
#include <QMetaObject>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace platform {

// This one role string is both what the delegate is asked about and the fallback for an empty role
// in its answer.
QString applicationSceneRole()
{
    return QStringLiteral("window-application");
}

// --- delegates ---------------------------------------------------------------

ApplicationDelegate::ApplicationDelegate(QObject *parent) : QObject(parent) {}

bool ApplicationDelegate::didFinishLaunching()
{
    return true;
}

SceneConfiguration ApplicationDelegate::configurationForConnectingScene(const QString &role)
{
    // The empty name makes launch take the first scene_configurations entry.
    return SceneConfiguration{QString(), role};
}

void ApplicationDelegate::didDiscardSceneSessions(const QStringList &) {}

WindowSceneDelegate::WindowSceneDelegate(QObject *parent) : QObject(parent) {}

Window *WindowSceneDelegate::window() const
{
    return nullptr;
}

void WindowSceneDelegate::setWindow(Window *) {}
void WindowSceneDelegate::sceneWillConnect(Window *, const SceneConfiguration &) {}
void WindowSceneDelegate::sceneDidDisconnect(Window *) {}
void WindowSceneDelegate::sceneDidBecomeActive(Window *) {}
void WindowSceneDelegate::sceneWillResignActive(Window *) {}
void WindowSceneDelegate::sceneWillEnterForeground(Window *) {}
void WindowSceneDelegate::sceneDidEnterBackground(Window *) {}

// --- class registry ----------------------------------------------------------

namespace {

// Filled by registerClass or registerFactory before launch; create is the only place launch makes
// delegates.
QHash<QString, ClassRegistry::Factory> &classes()
{
    static QHash<QString, ClassRegistry::Factory> registry;
    return registry;
}

std::vector<std::function<void()>> &beforeApplicationHooks()
{
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

} // namespace

void ClassRegistry::registerFactory(const QString &className, Factory factory)
{
    if (className.isEmpty() || !factory)
        return;
    // insert replaces an earlier factory of the same name; an empty name or an empty factory is
    // ignored.
    classes().insert(className, std::move(factory));
}

bool ClassRegistry::contains(const QString &className)
{
    return classes().contains(className);
}

QObject *ClassRegistry::create(const QString &className)
{
    const auto it = classes().constFind(className);
    // Calls the factory on each request, so every call gives a new object, which the caller must
    // delete.
    return it == classes().constEnd() ? nullptr : (*it)();
}

void ClassRegistry::clear()
{
    classes().clear();
}

void addBeforeApplicationHook(std::function<void()> hook)
{
    if (hook)
        beforeApplicationHooks().push_back(std::move(hook));
}

// --- the running application -------------------------------------------------

namespace {

enum class SceneActivity { Background, Inactive, Active };

// The single record of the launched application; the QPointer fields read null once their object
// is deleted.
struct Running {
    QPointer<ApplicationDelegate> delegate;
    QPointer<WindowSceneDelegate> sceneDelegate;
    QPointer<Window> window;
    SceneConfiguration configuration;
    SceneActivity activity = SceneActivity::Background;
    bool connected = false; // the scene delegate got sceneWillConnect and not yet sceneDidDisconnect
    QList<QMetaObject::Connection> connections;
};

Running &running()
{
    static Running r;
    return r;
}

bool launched()
{
    // A launch counts as done once a delegate or window exists, so a second launch before
    // terminate fails.
    return running().delegate || running().window;
}

void failLaunch(const QString &message)
{
    qCritical().noquote() << message;
    // terminate deletes whatever launch had made and resets the record, so a later launch can
    // start afresh.
    Application::terminate();
}

void disconnectScene()
{
    Running &r = running();
    // The flag makes sceneDidDisconnect fire at most once, whether aboutToQuit or terminate comes
    // first.
    if (!r.connected)
        return;
    r.connected = false;
    if (r.sceneDelegate)
        r.sceneDelegate->sceneDidDisconnect(r.window);
}

} // namespace

int Application::launch(const QString &delegateClassName)
{
    // Widgets need a QApplication; a QGuiApplication or QCoreApplication alone is refused.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())) {
        qCritical("The application cannot launch without a QApplication");
        return LaunchFailed;
    }
    if (launched()) {
        qCritical("The application has already launched");
        return LaunchFailed;
    }
    Running &r = running();

    // A missing Info dictionary is not fatal here: it only leaves the entry search with no
    // entries, which fails below.
    const std::optional<QVariantMap> info = Bundle::dictionary(QStringLiteral("Info"));
    if (info) {
        const QString displayName = info->value(QStringLiteral("name")).toString();
        if (!displayName.isEmpty())
            QGuiApplication::setApplicationDisplayName(displayName);
        const QString version = info->value(QStringLiteral("version")).toString();
        if (!version.isEmpty())
            QCoreApplication::setApplicationVersion(version);
    }

    QObject *delegateObject = ClassRegistry::create(delegateClassName);
    // qobject_cast gives null both for an unknown name and for a class that is not an
    // ApplicationDelegate; launch deletes the object in the second case because it owns it.
    r.delegate = qobject_cast<ApplicationDelegate *>(delegateObject);
    if (!r.delegate) {
        delete delegateObject;
        failLaunch(QStringLiteral("No application delegate class named '%1' is registered").arg(delegateClassName));
        return LaunchFailed;
    }
    // The returned bool is ignored; launch goes on either way.
    r.delegate->didFinishLaunching();

    const QString role = applicationSceneRole();
    SceneConfiguration configuration = r.delegate->configurationForConnectingScene(role);
    // Only the role is defaulted; an empty name stays empty and selects the first entry below.
    if (configuration.role.isEmpty())
        configuration.role = role;

    // The entry of that exact name; a delegate that names none takes the first.
    const QVariantList entries = info ? info->value(QStringLiteral("scene_configurations")).toList() : QVariantList();
    std::optional<QVariantMap> entry;
    for (const QVariant &e : entries) {
        const QVariantMap map = e.toMap();
        // With a name, the first entry of exactly that name wins; without one, the first entry is
        // taken whatever it holds.
        if (configuration.name.isEmpty() || map.value(QStringLiteral("name")).toString() == configuration.name) {
            entry = map;
            break;
        }
    }
    if (!entry) {
        // The extra message tells an unreadable Info.plist apart from a name that is not listed.
        if (!info)
            qCritical().noquote() << QStringLiteral("Cannot read Info.plist in the bundle at %1").arg(Bundle::root());
        failLaunch(QStringLiteral("No scene configuration named '%1' in Info.plist").arg(configuration.name));
        return LaunchFailed;
    }
    if (configuration.name.isEmpty())
        configuration.name = entry->value(QStringLiteral("name")).toString();
    r.configuration = configuration;

    const QString sceneDelegateName = entry->value(QStringLiteral("delegate")).toString();
    // An entry without a delegate launches with no scene delegate; connected then stays false and
    // no scene callbacks are ever made.
    if (!sceneDelegateName.isEmpty()) {
        QObject *sceneObject = ClassRegistry::create(sceneDelegateName);
        r.sceneDelegate = qobject_cast<WindowSceneDelegate *>(sceneObject);
        if (!r.sceneDelegate) {
            delete sceneObject;
            failLaunch(QStringLiteral("No scene delegate class named '%1' is registered (scene configuration '%2')")
                           .arg(sceneDelegateName, configuration.name));
            return LaunchFailed;
        }
    }

    const QString storyboard = entry->value(QStringLiteral("storyboard")).toString();
    ViewController *root = Storyboard::instantiateInitial(storyboard);
    // The window is not made yet, so terminate here only deletes the delegates.
    if (!root) {
        failLaunch(QStringLiteral("Storyboard '%1' of scene configuration '%2' has no initial screen")
                       .arg(storyboard, configuration.name));
        return LaunchFailed;
    }

    r.window = new Window();
    // Screens that load before they are shown take this window's size.
    ViewController::setLoadingWindowSource([]() -> const QWidget * { return Application::window(); });
    r.window->setRootViewController(root);
    // setWindow comes before sceneWillConnect, and connected is set first so the state handling
    // below reaches the delegate.
    if (r.sceneDelegate) {
        r.sceneDelegate->setWindow(r.window);
        r.connected = true;
        r.sceneDelegate->sceneWillConnect(r.window, configuration);
    }
    // The scene enters the foreground as the window is shown, and becomes active
    // with the application.
    r.activity = SceneActivity::Background;
    // With activity reset to Background, the move to Inactive sends sceneWillEnterForeground
    // before the window appears.
    handleApplicationState(Qt::ApplicationInactive);
    r.window->show();
    // An application that is already active gets sceneDidBecomeActive now, since no state-change
    // signal may follow.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        handleApplicationState(Qt::ApplicationActive);

    auto *app = qGuiApp;
    // The connections are kept so terminate can cut them and a later launch does not add a second
    // set.
    r.connections.append(QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                                          [](Qt::ApplicationState state) { handleApplicationState(state); }));
    r.connections.append(QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { disconnectScene(); }));
    return LaunchSucceeded;
}

void Application::handleApplicationState(Qt::ApplicationState state)
{
    Running &r = running();
    // Without a connected scene delegate nothing is tracked, so activity stays as it was.
    if (!r.connected)
        return;
    WindowSceneDelegate *d = r.sceneDelegate;
    Window *w = r.window;

    // Hidden and Suspended both count as background.
    SceneActivity next = SceneActivity::Background;
    if (state == Qt::ApplicationActive)
        next = SceneActivity::Active;
    else if (state == Qt::ApplicationInactive)
        next = SceneActivity::Inactive;
    if (next == r.activity)
        return;

    const SceneActivity previous = r.activity;
    r.activity = next;
    // Background straight to Active sends sceneWillEnterForeground then sceneDidBecomeActive;
    // Active to Background sends sceneWillResignActive then sceneDidEnterBackground.
    switch (next) {
    case SceneActivity::Active:
        if (previous == SceneActivity::Background)
            d->sceneWillEnterForeground(w);
        d->sceneDidBecomeActive(w);
        break;
    // Inactive is reached from Active by resigning and from Background by entering the foreground.
    case SceneActivity::Inactive:
        if (previous == SceneActivity::Active)
            d->sceneWillResignActive(w);
        else
            d->sceneWillEnterForeground(w);
        break;
    case SceneActivity::Background:
        if (previous == SceneActivity::Active)
            d->sceneWillResignActive(w);
        d->sceneDidEnterBackground(w);
        break;
    }
}

Window *Application::window()
{
    return running().window;
}

ApplicationDelegate *Application::delegate()
{
    return running().delegate;
}

WindowSceneDelegate *Application::sceneDelegate()
{
    return running().sceneDelegate;
}

SceneConfiguration Application::sceneConfiguration()
{
    return running().configuration;
}

void Application::terminate()
{
    // The scene disconnects while its window still exists, so the delegate gets a live window.
    disconnectScene();
    Running &r = running();
    for (const QMetaObject::Connection &c : std::as_const(r.connections))
        QObject::disconnect(c);
    r.connections.clear();
    // The delegate's window is cleared before the window is deleted below.
    if (r.sceneDelegate)
        r.sceneDelegate->setWindow(nullptr);
    // Deleting through data() is harmless for a pointer already null; the window goes first, then
    // the scene delegate, then the application delegate.
    delete r.window.data();
    delete r.sceneDelegate.data();
    delete r.delegate.data();
    // The reset record has no delegate and no window, so launched() is false again.
    r = Running();
}

int applicationMain(int argc, char **argv, const QString &delegateClassName)
{
    // Hooks run before the application name is set and before the QApplication exists.
    for (const auto &hook : beforeApplicationHooks())
        hook();

    // The data folder follows the application's name: ~/.local/share/<name>.
    QCoreApplication::setApplicationName(QStringLiteral(APPLICATION_NAME));
    QApplication app(argc, argv);

    // A second start brings the running copy's window forward and ends.
    SingleInstance instance(Documents::path(), QStringLiteral(APPLICATION_NAME));
    // When another copy holds the claim, this process ends with 0 without launching.
    if (!instance.claim())
        return 0;
    QObject::connect(&instance, &SingleInstance::activationRequested, &app, [] {
        // The running copy's window is restored if minimised, raised and activated; before launch
        // or after terminate the request does nothing.
        if (Window *w = Application::window()) {
            if (w->isMinimized())
                w->showNormal();
            w->raise();
            w->activateWindow();
        }
    });

    const int launchResult = Application::launch(delegateClassName);
    // LaunchFailed is returned as the exit code, so a failed launch ends the process with 1.
    if (launchResult != Application::LaunchSucceeded)
        return launchResult;
    const int exitCode = app.exec();
    // terminate runs after the loop ends, so the scene disconnects and the window and delegates
    // are deleted before the QApplication is destroyed.
    Application::terminate();
    return exitCode;
}

} // namespace platform

#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

class Window;

// What the application delegate answers for a connecting scene: the name of an
// entry of Info.plist's `scene_configurations`, and the session's role.
struct SceneConfiguration {
    QString name;
    QString role;
};

// The role of the scene that shows the application's window (the only role here).
QString applicationSceneRole();

// The application's delegate, made by class name at launch.
class ApplicationDelegate : public QObject {
    Q_OBJECT

public:
    explicit ApplicationDelegate(QObject *parent = nullptr);

    // Called once the application object exists, before any scene connects. The
    // result is not acted on.
    virtual bool didFinishLaunching();
    // The configuration for a connecting scene. The default names no configuration,
    // which picks the first entry of Info.plist.
    virtual SceneConfiguration configurationForConnectingScene(const QString &role);
    // Sessions are not kept between runs, so this is never called at launch; it is
    // here for delegates that implement it.
    virtual void didDiscardSceneSessions(const QStringList &sessionIdentifiers);
};

// The delegate of the window's scene, made by the class name that its Info.plist
// entry gives. The scene is the window itself.
class WindowSceneDelegate : public QObject {
    Q_OBJECT

public:
    explicit WindowSceneDelegate(QObject *parent = nullptr);

    // The framework hands the delegate its window through setWindow before
    // sceneWillConnect. A delegate that keeps no window ignores it (the default).
    virtual Window *window() const;
    virtual void setWindow(Window *window);

    virtual void sceneWillConnect(Window *scene, const SceneConfiguration &configuration);
    virtual void sceneDidDisconnect(Window *scene);
    virtual void sceneDidBecomeActive(Window *scene);
    virtual void sceneWillResignActive(Window *scene);
    virtual void sceneWillEnterForeground(Window *scene);
    virtual void sceneDidEnterBackground(Window *scene);
};

// Classes that start-up makes by name: the application and scene delegates. A class
// is known by T::staticMetaObject.className() (with its namespace, if any).
class ClassRegistry {
public:
    using Factory = std::function<QObject *()>;

    template <class T>
    static void registerClass()
    {
        registerFactory(QString::fromLatin1(T::staticMetaObject.className()), [] { return new T(); });
    }
    static void registerFactory(const QString &className, Factory factory);
    static bool contains(const QString &className);
    // A new object of that class, owned by the caller, or null for an unknown name.
    static QObject *create(const QString &className);
    static void clear();
};

// Runs before the QApplication exists (for what must be set up that early, such as
// URL schemes of the web view). Hooks run in the order they were added.
void addBeforeApplicationHook(std::function<void()> hook);

// The process entry point's work: runs the hooks, creates the QApplication (named
// the build's APPLICATION_NAME), launches (Application::launch) and runs the event loop. Returns the
// event loop's exit code, or 1 when the launch failed.
int applicationMain(int argc, char **argv, const QString &delegateClassName);

// The running application's start-up and its scene.
class Application {
public:
    enum { LaunchSucceeded = 0, LaunchFailed = 1 };

    // Start-up without the event loop; needs a QApplication. Creates the application
    // delegate by class name and calls didFinishLaunching, asks it for the connecting
    // scene's configuration, finds the Info.plist entry of that exact name, creates
    // the scene delegate, the window with the storyboard's initial screen as root,
    // connects the scene, shows the window and follows the application's state.
    // Returns LaunchSucceeded, or LaunchFailed after a message on stderr (and with
    // nothing left behind).
    static int launch(const QString &delegateClassName);

    // The current window (null before launch and after terminate).
    static Window *window();
    static ApplicationDelegate *delegate();
    static WindowSceneDelegate *sceneDelegate();
    static SceneConfiguration sceneConfiguration();

    // Scene callbacks for a change of the application's state; launch connects it to
    // QGuiApplication::applicationStateChanged.
    static void handleApplicationState(Qt::ApplicationState state);

    // Disconnects the scene (sceneDidDisconnect, once) and deletes the window and
    // both delegates. Runs after the event loop ends; tests call it between launches.
    static void terminate();
};

} // namespace platform

// Cold start to the first painted home screen, beside the floor: a bare Qt Widgets
// window that shows one label.
//
// Each iteration starts this program anew as a child process in one of its modes and
// times it from the spawn to its first paint; the child reports the moment through a
// pipe and then quits. Modes:
//   --noop   returns at once: the cost of starting this program and loading its
//            shared libraries, which every mode pays;
//   --floor  a QApplication and a window with one QLabel;
//   --home   the application's own start-up (storyboards, delegates, the window with
//            the home screen), the same steps as app/main.cpp.
// The home screen runs against the built bundle, once with an empty data folder (the
// first-run set-up) and once with a data folder from an earlier start. Counters:
// in_main_ms, the part of the time from main() to the first paint (the rest is the
// spawn and the loading of the shared libraries, the same in every mode, which
// --noop shows alone); peak resident memory of the child (MiB); and x_floor and
// x_floor_in_main, the home screen's times as multiples of the floor's.
//
// The children use QT_QPA_PLATFORM from the environment, offscreen when it is unset.
#include "app/AppDelegate.h"
#include "app/SceneDelegate.h"
#include "platform/Application.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "resources/Storyboards.h"

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

constexpr int kReportFd = 3;

qint64 monotonicNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

qint64 mainStartNs = 0;

// ---- the children -------------------------------------------------------------

// Tells the parent when the first paint came: nanoseconds since the spawn (the
// parent's clock reading comes in QUORLITH_BENCH_T0) and since main() began.
void reportFirstPaint()
{
    const qint64 now = monotonicNs();
    const qint64 spawned = qEnvironmentVariable("QUORLITH_BENCH_T0").toLongLong();
    const std::string line = std::to_string(now - spawned) + " " + std::to_string(now - mainStartNs) + "\n";
    if (fcntl(kReportFd, F_GETFD) != -1)
        (void)!write(kReportFd, line.data(), line.size());
}

// Ends the event loop after the first paint of the watched widget (or of a widget
// inside it) has been delivered.
class FirstPaint : public QObject {
public:
    using Watched = std::function<QWidget *()>;
    explicit FirstPaint(Watched watched) : watched_(std::move(watched)) {}

protected:
    bool eventFilter(QObject *receiver, QEvent *event) override
    {
        if (!done_ && event->type() == QEvent::Paint) {
            QWidget *target = watched_();
            auto *w = qobject_cast<QWidget *>(receiver);
            if (target && w && (w == target || target->isAncestorOf(w))) {
                done_ = true;
                reportFirstPaint();
                QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    Watched watched_;
    bool done_ = false;
};

int runFloor(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(390, 844);
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Quorlith"), &window);
    layout->addWidget(label);
    FirstPaint watcher([label] { return label; });
    app.installEventFilter(&watcher);
    window.show();
    return app.exec();
}

FirstPaint *homeWatcher = nullptr;

// Runs inside the QApplication's constructor, before the application launches.
void watchHomeScreen()
{
    homeWatcher = new FirstPaint([]() -> QWidget * {
        platform::Window *window = platform::Application::window();
        return window ? window->rootViewController() : nullptr;
    });
    qApp->installEventFilter(homeWatcher);
}

int runHome(int argc, char **argv)
{
    resources::registerStoryboards();
    platform::ClassRegistry::registerClass<AppDelegate>();
    platform::ClassRegistry::registerClass<SceneDelegate>();
    qAddPreRoutine(watchHomeScreen);
    return platform::applicationMain(argc, argv, QString::fromLatin1(AppDelegate::staticMetaObject.className()));
}

// ---- the parent ---------------------------------------------------------------

struct ChildRun {
    bool ok = false;
    double seconds = 0; // spawn to first paint (to exit for --noop)
    double inMainSeconds = 0;
    double peakMiB = 0;
    std::string error;
};

std::string selfPath()
{
    char buffer[4096];
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    buffer[n] = '\0';
    return buffer;
}

// Starts this program in a mode, with XDG_DATA_HOME set to dataHome when given, and
// waits for it (30 s at most).
ChildRun runChild(const char *mode, const QString &dataHome = QString())
{
    ChildRun result;
    static const std::string self = selfPath();

    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
            env.emplace_back(*e);
    }
    if (!dataHome.isEmpty())
        env.push_back("XDG_DATA_HOME=" + dataHome.toStdString());
    const qint64 start = monotonicNs();
    env.push_back("QUORLITH_BENCH_T0=" + std::to_string(start));
    std::vector<char *> envp;
    for (std::string &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    std::string arg0 = self;
    std::string arg1 = mode;
    char *argv[] = {arg0.data(), arg1.data(), nullptr};

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        result.error = "no pipe";
        return result;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, report[1], kReportFd);
    if (!qEnvironmentVariableIsSet("QUORLITH_BENCH_VERBOSE")) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }

    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(report[1]);
    if (spawned != 0) {
        close(report[0]);
        result.error = std::string("spawn failed: ") + std::strerror(spawned);
        return result;
    }

    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid)
            break;
        if (monotonicNs() - start > qint64(30) * 1000000000) {
            kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            close(report[0]);
            result.error = std::string(mode) + ": no first paint within 30 s";
            return result;
        }
        usleep(200);
    }
    const qint64 end = monotonicNs();
    char buffer[128] = {};
    const ssize_t n = read(report[0], buffer, sizeof buffer - 1);
    close(report[0]);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        result.error = std::string(mode) + ": the child failed";
        return result;
    }
    result.ok = true;
    long long toPaint = 0;
    long long inMain = 0;
    if (n > 0 && std::sscanf(buffer, "%lld %lld", &toPaint, &inMain) == 2) {
        result.seconds = toPaint / 1e9;
        result.inMainSeconds = inMain / 1e9;
    } else if (std::strcmp(mode, "--noop") == 0) {
        result.seconds = (end - start) / 1e9;
    } else {
        result.error = std::string(mode) + ": no report of a first paint";
        result.ok = false;
        return result;
    }
    result.peakMiB = usage.ru_maxrss / 1024.0; // kilobytes on Linux
    return result;
}

std::map<std::string, double> &means()
{
    static std::map<std::string, double> m;
    return m;
}

// Times the child in state's iterations; prepare() runs untimed before each.
void measure(benchmark::State &state, const char *mode, const std::string &name,
             const std::function<QString()> &prepare = {})
{
    double total = 0;
    double inMain = 0;
    double peak = 0;
    int runs = 0;
    for (auto _ : state) {
        const QString dataHome = prepare ? prepare() : QString();
        const ChildRun run = runChild(mode, dataHome);
        if (!run.ok) {
            state.SkipWithError(run.error.c_str());
            return;
        }
        state.SetIterationTime(run.seconds);
        total += run.seconds;
        inMain += run.inMainSeconds;
        peak += run.peakMiB;
        ++runs;
    }
    if (runs == 0)
        return;
    means()[name] = total / runs;
    means()[name + "_in_main"] = inMain / runs;
    state.counters["peak_rss_MiB"] = peak / runs;
    if (name == "noop")
        return;
    state.counters["in_main_ms"] = inMain / runs * 1000.0;
    if (means().count("floor")) {
        state.counters["x_floor"] = means()[name] / means()["floor"];
        state.counters["x_floor_in_main"] = means()[name + "_in_main"] / means()["floor_in_main"];
    }
}

void BM_SpawnNoop(benchmark::State &state)
{
    measure(state, "--noop", "noop");
}

void BM_FloorLabelWindow(benchmark::State &state)
{
    measure(state, "--floor", "floor");
}

void BM_HomeFirstRun(benchmark::State &state)
{
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
    measure(state, "--home", "home_first_run", [&folders] {
        folders.push_back(std::make_unique<QTemporaryDir>());
        return folders.back()->path();
    });
}

void BM_Home(benchmark::State &state)
{
    QTemporaryDir folder;
    // An earlier start leaves the settings, the markers and the statistics behind.
    const ChildRun first = runChild("--home", folder.path());
    if (!first.ok) {
        state.SkipWithError(first.error.c_str());
        return;
    }
    measure(state, "--home", "home", [&folder] { return folder.path(); });
}

} // namespace

BENCHMARK(BM_SpawnNoop)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_FloorLabelWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_HomeFirstRun)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Home)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char **argv)
{
    mainStartNs = monotonicNs();
    if (argc >= 2 && std::strcmp(argv[1], "--noop") == 0)
        return 0;
    if (argc >= 2 && std::strcmp(argv[1], "--floor") == 0)
        return runFloor(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--home") == 0)
        return runHome(argc, argv);

    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

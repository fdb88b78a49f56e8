// Start-up and memory probe; run under an X server (xvfb-run -a, software GL):
//   probe_startup [runs]      (default 7)
// 1. Starts the bare Qt window (probe_bare_window) and the program (quorlith) in turn,
//    `runs` times each, alternating which goes first; times each from the spawn to the
//    map of its first window (watched on the X server), and 3 s later sums the PSS of
//    its process tree. Both run against one data folder from an earlier start.
// 2. Drives the program (probe_app, the same start plus a driver on standard input),
//    three times, through the home screen, a reading drill and back, the course list, a
//    theory page, an exercise, back to the page, and home again after the course is closed, and sums the PSS of its process
//    tree 3 s after each step; and does the same for a bare Qt WebEngine page
//    (probe_bare_web).
// Prints Markdown tables of medians and ratios: the PSS of the tree, its private memory
// and its resident memory. PSS and private memory move with the other programs that
// map the same libraries (a page mapped by them is shared, by none private); resident
// memory counts every mapped page whole and does not.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

double nowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

QString binDir;
QString dataHome;

struct Child {
    pid_t pid = -1;
    int in = -1;  // its standard input, when piped
    int out = -1; // its standard output, when piped
};

Child spawnChild(const QString &program, bool piped)
{
    Child child;
    std::vector<std::string> env;
    for (char **e = environ; *e; ++e) {
        if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0)
            env.emplace_back(*e);
    }
    env.push_back("XDG_DATA_HOME=" + dataHome.toStdString());
    if (geteuid() == 0)
        env.push_back("QTWEBENGINE_DISABLE_SANDBOX=1");
    std::vector<char *> envp;
    for (std::string &s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string path = (binDir + QLatin1Char('/') + program).toStdString();
    char *argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    int toChild[2] = {-1, -1};
    int fromChild[2] = {-1, -1};
    if (piped) {
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
            return child;
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    }
    if (!qEnvironmentVariableIsSet("QUORLITH_PROBE_VERBOSE"))
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&child.pid, path.c_str(), &actions, nullptr, argv, envp.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    if (piped) {
        close(toChild[0]);
        close(fromChild[1]);
        child.in = toChild[1];
        child.out = fromChild[0];
    }
    return child;
}

void endChild(Child &child)
{
    if (child.in >= 0)
        close(child.in);
    if (child.out >= 0)
        close(child.out);
    if (child.pid > 0) {
        kill(child.pid, SIGTERM);
        const double start = nowMs();
        int status = 0;
        while (waitpid(child.pid, &status, WNOHANG) == 0) {
            if (nowMs() - start > 10000) {
                kill(child.pid, SIGKILL);
                waitpid(child.pid, &status, 0);
                break;
            }
            usleep(10000);
        }
    }
    child = Child();
}

// One line from the child's standard output, or "" after timeoutMs.
std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    const double start = nowMs();
    while (nowMs() - start < timeoutMs) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0)
            continue;
        char c;
        if (read(fd, &c, 1) != 1)
            return line;
        if (c == '\n')
            return line;
        line += c;
    }
    return line;
}

// The process and all its descendants.
std::vector<pid_t> processTree(pid_t root)
{
    std::map<pid_t, pid_t> parent;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = entry.toInt(&ok);
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const qsizetype close = text.lastIndexOf(')');
        const QList<QByteArray> fields = text.mid(close + 2).split(' ');
        if (fields.size() > 1)
            parent[pid] = fields[1].toInt();
    }
    std::vector<pid_t> tree{root};
    for (size_t i = 0; i < tree.size(); ++i) {
        for (const auto &[pid, ppid] : parent) {
            if (ppid == tree[i])
                tree.push_back(pid);
        }
    }
    return tree;
}

struct Memory {
    double rssMiB = 0; // resident pages, shared ones counted whole: what other programs do not move
    double pssMiB = 0;
    double ussMiB = 0; // private to the tree: unaffected by other programs sharing its libraries
    int processes = 0;
    std::string parts; // each process: its name and PSS
};

std::string processName(pid_t pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return "?";
    QByteArray name = comm.readAll().trimmed();
    // A helper of the web engine names its kind on its command line.
    QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (cmdline.open(QIODevice::ReadOnly)) {
        for (const QByteArray &arg : cmdline.readAll().split('\0')) {
            if (arg.startsWith("--type="))
                name += " (" + arg.mid(7) + ")";
        }
    }
    return name.toStdString();
}

Memory treeMemory(pid_t root)
{
    Memory m;
    for (pid_t pid : processTree(root)) {
        QFile rollup(QStringLiteral("/proc/%1/smaps_rollup").arg(pid));
        if (!rollup.open(QIODevice::ReadOnly))
            continue;
        ++m.processes;
        for (const QByteArray &line : rollup.readAll().split('\n')) {
            if (line.startsWith("Rss:"))
                m.rssMiB += line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
            if (line.startsWith("Private_Clean:") || line.startsWith("Private_Dirty:"))
                m.ussMiB += line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
            if (!line.startsWith("Pss:"))
                continue;
            const double mib = line.mid(4).trimmed().split(' ').value(0).toDouble() / 1024.0;
            m.pssMiB += mib;
            char part[160];
            std::snprintf(part, sizeof part, "%s%s %.1f", m.parts.empty() ? "" : ", ", processName(pid).c_str(), mib);
            m.parts += part;
        }
    }
    return m;
}

// Waits for the map of a new top-level window on the X server; false after 30 s.
bool waitForMap(xcb_connection_t *x, double *at)
{
    const int fd = xcb_get_file_descriptor(x);
    const double start = nowMs();
    while (nowMs() - start < 30000) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                && !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            free(event);
            if (mapped) {
                *at = nowMs();
                return true;
            }
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 5);
    }
    return false;
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct StartRun {
    double startMs = 0;
    Memory memory;
};

bool startOnce(xcb_connection_t *x, const QString &program, StartRun *run)
{
    // Events from before the spawn are not this window's.
    while (xcb_generic_event_t *old = xcb_poll_for_event(x))
        free(old);
    const double spawned = nowMs();
    Child child = spawnChild(program, false);
    if (child.pid <= 0)
        return false;
    double mapped = 0;
    const bool ok = waitForMap(x, &mapped);
    if (ok) {
        run->startMs = mapped - spawned;
        usleep(3000 * 1000);
        run->memory = treeMemory(child.pid);
    }
    endChild(child);
    return ok;
}

struct Stage {
    std::string name;
    Memory memory;
    bool ok = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    binDir = QCoreApplication::applicationDirPath();
    QTemporaryDir data;
    dataHome = data.path();

    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "probe_startup: no X server; run it under xvfb-run -a\n");
        return 2;
    }
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(x, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(x);

    // An earlier start: the first-run set-up is not part of what is measured.
    StartRun warm;
    if (!startOnce(x, QStringLiteral("quorlith"), &warm)) {
        std::fprintf(stderr, "probe_startup: the program showed no window\n");
        return 1;
    }

    std::vector<double> bareStart, homeStart, barePss, homePss, bareUss, homeUss, bareRss, homeRss;
    for (int i = 0; i < runs; ++i) {
        for (int k = 0; k < 2; ++k) {
            const bool bare = (i + k) % 2 == 0;
            StartRun run;
            if (!startOnce(x, bare ? QStringLiteral("probe_bare_window") : QStringLiteral("quorlith"), &run)) {
                std::fprintf(stderr, "probe_startup: a start showed no window\n");
                return 1;
            }
            (bare ? bareStart : homeStart).push_back(run.startMs);
            (bare ? barePss : homePss).push_back(run.memory.pssMiB);
            (bare ? bareUss : homeUss).push_back(run.memory.ussMiB);
            (bare ? bareRss : homeRss).push_back(run.memory.rssMiB);
            std::fprintf(stderr, "%s: %.0f ms, %.1f MiB\n", bare ? "bare" : "home", run.startMs, run.memory.pssMiB);
        }
    }

    // The stages of one learner's visit, three times, with the bare WebEngine page
    // measured between the passes; each figure is the pass with the median PSS.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"home", "home screen"},
        {"drill", "reading drill (first text)"},
        {"close-drill", "home screen after the drill"},
        {"course", "course list"},
        {"page", "theory page"},
        {"exercise", "exercise (type 01)"},
        {"close-exercise", "theory page again"},
        {"close-course", "home screen after the course closed"},
    };
    constexpr int kPasses = 3;
    std::vector<std::vector<Stage>> passes(steps.size());
    std::vector<Stage> bareWebs;
    auto measureBareWeb = [&] {
        Stage bareWeb{"bare Qt WebEngine page", {}, false};
        Child web = spawnChild(QStringLiteral("probe_bare_web"), true);
        bareWeb.ok = readLine(web.out, 60000) == "loaded";
        usleep(3000 * 1000);
        bareWeb.memory = treeMemory(web.pid);
        endChild(web);
        std::fprintf(stderr, "bare web page: %.1f MiB\n", bareWeb.memory.pssMiB);
        bareWebs.push_back(bareWeb);
    };
    for (int pass = 0; pass < kPasses; ++pass) {
        if (pass % 2 == 1)
            measureBareWeb();
        Child app_ = spawnChild(QStringLiteral("probe_app"), true);
        for (size_t i = 0; i < steps.size(); ++i) {
            const auto &[step, name] = steps[i];
            Stage stage{name, {}, false};
            const std::string command = step + "\n";
            if (write(app_.in, command.data(), command.size()) == ssize_t(command.size())) {
                const std::string reply = readLine(app_.out, 60000);
                stage.ok = reply == "ok";
                if (!stage.ok)
                    std::fprintf(stderr, "probe_startup: %s: %s\n", step.c_str(), reply.c_str());
            }
            usleep(3000 * 1000);
            stage.memory = treeMemory(app_.pid);
            std::fprintf(stderr, "%s: %.1f MiB in %d processes (%s)\n", name.c_str(), stage.memory.pssMiB,
                         stage.memory.processes, stage.memory.parts.c_str());
            passes[i].push_back(stage);
        }
        endChild(app_);
        if (pass % 2 == 0)
            measureBareWeb();
    }
    auto medianStage = [](std::vector<Stage> v) {
        std::sort(v.begin(), v.end(), [](const Stage &a, const Stage &b) { return a.memory.pssMiB < b.memory.pssMiB; });
        Stage m = v[v.size() / 2];
        for (const Stage &s : v)
            m.ok = m.ok && s.ok;
        return m;
    };
    std::vector<Stage> stages;
    for (const auto &pass : passes)
        stages.push_back(medianStage(pass));
    const Stage bareWeb = medianStage(bareWebs);
    xcb_disconnect(x);

    const double bareS = median(bareStart), homeS = median(homeStart);
    const double bareM = median(barePss), homeM = median(homePss);
    const double bareU = median(bareUss), homeU = median(homeUss);
    const double bareR = median(bareRss), homeR = median(homeRss);
    std::printf("| program | start (median of %d) | PSS (median) | private (median) | resident (median) |\n"
                "|---|---|---|---|---|\n", runs);
    std::printf("| bare Qt Widgets window (one label) | %.0f ms | %.1f MiB | %.1f MiB | %.1f MiB |\n", bareS, bareM, bareU,
                bareR);
    std::printf("| this application, home screen | %.0f ms (%.2f×) | %.1f MiB (%.2f×) | %.1f MiB (%.2f×) | %.1f MiB (%.2f×) |\n\n",
                homeS, homeS / bareS, homeM, homeM / bareM, homeU, homeU / bareU, homeR, homeR / bareR);
    std::printf("| stage (median of %d passes) | PSS of the process tree | private | PSS of each process (MiB) |\n"
                "|---|---|---|---|\n", kPasses);
    for (const Stage &s : stages)
        std::printf("| %s | %s%.1f MiB | %.1f MiB | %d: %s |\n", s.name.c_str(), s.ok ? "" : "(step failed) ",
                    s.memory.pssMiB, s.memory.ussMiB, s.memory.processes, s.memory.parts.c_str());
    std::printf("| %s | %s%.1f MiB | %.1f MiB | %d: %s |\n", bareWeb.name.c_str(), bareWeb.ok ? "" : "(no load) ",
                bareWeb.memory.pssMiB, bareWeb.memory.ussMiB, bareWeb.memory.processes, bareWeb.memory.parts.c_str());
    const double homeBefore = stages.size() > 0 ? stages[0].memory.pssMiB : 0;
    const double page = stages.size() > 4 ? stages[4].memory.pssMiB : 0;
    const double after = stages.size() > 7 ? stages[7].memory.pssMiB : 0;
    const double pageU = stages.size() > 4 ? stages[4].memory.ussMiB : 0;
    const double homeBeforeU = stages.size() > 0 ? stages[0].memory.ussMiB : 0;
    const double afterU = stages.size() > 7 ? stages[7].memory.ussMiB : 0;
    std::printf("\ntheory page / bare WebEngine page: %.2f× PSS, %.2f× private; "
                "home after the course / home before: %.2f× PSS, %.2f× private\n",
                page / bareWeb.memory.pssMiB, pageU / bareWeb.memory.ussMiB, after / homeBefore, afterU / homeBeforeU);

    // The goals of these figures, each with the figure it is judged by.
    const auto met = [](bool yes) { return yes ? "yes" : "no"; };
    const int pageProcesses = stages.size() > 4 ? stages[4].memory.processes : 0;
    const int afterProcesses = stages.size() > 7 ? stages[7].memory.processes : 0;
    std::printf("\n| goal | figure | met |\n|---|---|---|\n");
    std::printf("| home screen painted within 1.3× the bare window's start | %.2f× (%.0f ms against %.0f ms) | %s |\n",
                homeS / bareS, homeS, bareS, met(homeS <= 1.3 * bareS));
    std::printf("| home PSS within 1.4× the bare window's | %.2f× PSS (%.1f against %.1f MiB); %.2f× private, %.2f× resident | %s |\n",
                homeM / bareM, homeM, bareM, homeU / bareU, homeR / bareR, met(homeM <= 1.4 * bareM));
    std::printf("| theory page within 1.1× a bare WebEngine page | %.2f× PSS, %.2f× private | %s |\n",
                page / bareWeb.memory.pssMiB, pageU / bareWeb.memory.ussMiB, met(page <= 1.1 * bareWeb.memory.pssMiB));
    std::printf("| after the course closes, the renderer process gone | %d processes with the page, %d after | %s |\n",
                pageProcesses, afterProcesses, met(afterProcesses < pageProcesses));
    std::printf("| after the course closes, PSS within 1.5× of the home screen's before it | %.2f× PSS, %.2f× private | %s |\n",
                after / homeBefore, afterU / homeBeforeU, met(after <= 1.5 * homeBefore));
    return 0;
}

/*
 * Writes a crash report when the process receives a fatal signal. setCollectionEnabled(true)
 * creates a crashes folder in the data folder and copies its encoded path into a fixed global
 * buffer. It then installs one handler for five signals, run on an alternate stack, and saves the
 * previous handlers, which setCollectionEnabled(false) restores. The handler writes
 * crash-<seconds>.txt (or a name with the pid added) holding a header and a backtrace, resets the
 * signal to its default and raises it again. configure() only sets a flag.
 */
#include "platform/CrashReporter.h"

#include "platform/Bundle.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Set by configure() and read only by isConfigured(); nothing else here looks at it.
bool g_configured = false;

// Everything the signal handler reads is prepared before collection is switched on:
// the handler itself only formats into stack buffers and calls async-signal-safe
// functions (open, write, close, clock_gettime, getpid, sigaction, raise) plus
// backtrace, whose library is loaded in advance.
constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr const char *kSignalNames[] = {"SIGSEGV", "SIGABRT", "SIGBUS", "SIGFPE", "SIGILL"};
// The two arrays are parallel: kSignalNames[i] names kSignals[i].
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));

constexpr size_t kFolderCapacity = 4096;
char g_folder[kFolderCapacity];
struct sigaction g_previous[kSignalCount];
bool g_installed = false;

alignas(16) char g_alternateStack[64 * 1024];
bool g_alternateStackSet = false;

// A small fixed buffer to format into without allocating.
struct Line {
    // Room for the folder path plus the report file name that follows it.
    char text[kFolderCapacity + 128];
    size_t length = 0;

    void add(const char *s)
    {
        // Longer input is cut off silently, always leaving a byte for the terminator.
        while (*s && length + 1 < sizeof(text))
            text[length++] = *s++;
        text[length] = '\0';
    }
    void add(long long value)
    {
        char digits[24];
        size_t n = 0;
        // The magnitude is taken in unsigned arithmetic, so even the most negative value converts
        // without signed overflow.
        unsigned long long v = value < 0 ? 0ULL - (unsigned long long)value : (unsigned long long)value;
        do {
            // Digits are collected least significant first and copied out in reverse: -42 collects
            // "24" and writes "-", "4", "2".
            digits[n++] = char('0' + v % 10);
            v /= 10;
        } while (v && n < sizeof(digits));
        if (value < 0)
            add("-");
        while (n && length + 1 < sizeof(text))
            text[length++] = digits[--n];
        text[length] = '\0';
    }
};

void writeAll(int fd, const char *data, size_t length)
{
    // Retries on EINTR, carries on after partial writes, and gives up on any other error.
    while (length) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        length -= size_t(n);
    }
}

int openReport(long long seconds)
{
    Line path;
    path.add(g_folder);
    path.add("/crash-");
    path.add(seconds);
    path.add(".txt");
    // O_EXCL keeps a report from the same second from being overwritten; if the file exists, the
    // pid is added to the name.
    int fd = ::open(path.text, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno == EEXIST) {
        Line other;
        other.add(g_folder);
        other.add("/crash-");
        other.add(seconds);
        other.add("-");
        other.add((long long)::getpid());
        other.add(".txt");
        fd = ::open(other.text, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    return fd;
}

extern "C" void onFatalSignal(int signalNumber, siginfo_t *, void *)
{
    const int savedErrno = errno;
    // A signal not in the list is reported as "unknown".
    const char *name = "unknown";
    for (int i = 0; i < kSignalCount; ++i)
        if (kSignals[i] == signalNumber)
            name = kSignalNames[i];

    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);

    const int fd = openReport(now.tv_sec);
    if (fd >= 0) {
        Line head;
        head.add(APPLICATION_DISPLAY_NAME " crash report\nsignal: ");
        head.add((long long)signalNumber);
        head.add(" (");
        head.add(name);
        head.add(")\ntime: ");
        head.add((long long)now.tv_sec);
        head.add("\npid: ");
        head.add((long long)::getpid());
        head.add("\nbacktrace:\n");
        writeAll(fd, head.text, head.length);
        void *frames[64];
        // backtrace_symbols_fd writes the frames straight to the descriptor and needs no heap
        // memory.
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }

    // The default action (terminate, core) follows as soon as the handler returns.
    struct sigaction fallback {};
    // Resetting to SIG_DFL before raising makes the raised signal end the process instead of
    // entering this handler again.
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    ::sigaction(signalNumber, &fallback, nullptr);
    errno = savedErrno;
    ::raise(signalNumber);
}

void installHandlers()
{
    if (!g_alternateStackSet) {
        // Room to report a stack overflow.
        stack_t stack {};
        stack.ss_sp = g_alternateStack;
        stack.ss_size = sizeof(g_alternateStack);
        // If sigaltstack fails, the flag stays false and the next install tries again.
        g_alternateStackSet = ::sigaltstack(&stack, nullptr) == 0;
    }
    // backtrace() loads its unwinder on first use; do it now, not in the handler.
    void *warmUp[2];
    ::backtrace(warmUp, 2);

    // The guard keeps a second enable from overwriting g_previous with this handler, which
    // restoreHandlers() would then put back.
    if (g_installed)
        return;
    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    // SA_ONSTACK runs the handler on the alternate stack, so a stack overflow can still be
    // reported.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    g_installed = true;
}

void restoreHandlers()
{
    if (!g_installed)
        return;
    for (int i = 0; i < kSignalCount; ++i)
        ::sigaction(kSignals[i], &g_previous[i], nullptr);
    g_installed = false;
}

} // namespace

void CrashReporterCore::configure()
{
    g_configured = true;
}

bool CrashReporterCore::isConfigured()
{
    return g_configured;
}

CrashReporter *CrashReporter::sharedInstance()
{
    static CrashReporter instance;
    return &instance;
}

void CrashReporter::initialize() {}

void CrashReporter::setCollectionEnabled(bool enabled)
{
    if (!enabled) {
        restoreHandlers();
        enabled_ = false;
        folder_.clear();
        return;
    }

    const QString folder = Documents::path() + QStringLiteral("/crashes");
    const QByteArray encoded = QFile::encodeName(folder);
    // The 64 bytes leave room for "/crash-", the seconds, "-", the pid and ".txt". On failure
    // nothing changes: a reporter that was already on keeps its old folder.
    if (!QDir().mkpath(folder) || encoded.size() + 64 >= qsizetype(kFolderCapacity)) {
        qWarning("CrashReporter: cannot use the report folder %s", encoded.constData());
        return;
    }
    // The folder is copied in before the handlers are installed, so the first enable never reports
    // into an empty path.
    std::memcpy(g_folder, encoded.constData(), size_t(encoded.size()));
    g_folder[encoded.size()] = '\0';

    installHandlers();
    enabled_ = true;
    folder_ = folder;
}

bool CrashReporter::isCollectionEnabled() const
{
    return enabled_;
}

QString CrashReporter::reportFolder() const
{
    return folder_;
}

} // namespace platform

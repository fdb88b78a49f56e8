// One running copy per data folder: the lock file and the local socket that bring the
// first copy forward when the application is started again; where the socket lies,
// whatever another account has put in its way; and both ends turning away a process
// of another user.

#include "platform/SingleInstance.h"

#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <cstring>
#include <memory>

#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using platform::SingleInstance;

namespace {

const QString kName = QStringLiteral("quorlith-test");
// The account the tests act as when they play another user.
constexpr uid_t kNobody = 65534;

mode_t modeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

bool giveToNobody(const QString &path)
{
    return ::lchown(QFile::encodeName(path).constData(), kNobody, kNobody) == 0;
}

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    std::memcpy(address.sun_path, native.constData(), std::min(size_t(native.size()), sizeof address.sun_path - 1));
    return address;
}

// Runs `work` in a child process as the user nobody; the child ends with its result.
// Only system calls happen in the child.
template <typename Work>
pid_t asAnotherUser(Work work)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(90);
        ::_exit(work());
    }
    return pid;
}

// Waits for the child while the event loop runs; its exit code, or -1.
int waitForChild(pid_t pid)
{
    int status = 0;
    QDeadlineTimer deadline(5000);
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (deadline.hasExpired()) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        QTest::qWait(10);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// An environment variable set for the life of the object, and put back afterwards.
class ScopedEnv {
public:
    ScopedEnv(const char *name, const QByteArray &value, bool set = true)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), previous_(qgetenv(name))
    {
        if (set)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, previous_);
        else
            qunsetenv(name_);
    }

private:
    const char *name_;
    bool had_;
    QByteArray previous_;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT

    // Every test has a temporary folder of its own and no runtime folder, unless it
    // sets one.
    std::unique_ptr<QTemporaryDir> temp_;
    std::unique_ptr<ScopedEnv> tmpdir_;
    std::unique_ptr<ScopedEnv> runtime_;

    QString privateTemporaryFolder() const
    {
        return temp_->path() + QLatin1Char('/') + kName + QLatin1Char('-') + QString::number(::geteuid());
    }

private slots:
    void init()
    {
        // A short name: a socket's path has room for about a hundred bytes.
        temp_ = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/qsi-XXXXXX"));
        QVERIFY(temp_->isValid());
        tmpdir_ = std::make_unique<ScopedEnv>("TMPDIR", QFile::encodeName(temp_->path()));
        runtime_ = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", QByteArray(), false);
    }

    void cleanup()
    {
        runtime_.reset();
        tmpdir_.reset();
        temp_.reset();
    }

    // The first copy holds the lock; a second one on the same folder is refused and
    // asks the first to come forward, every time it is started; once the first copy
    // ends, the next start is the first copy again.
    void secondCopyBringsTheFirstForward()
    {
        QTemporaryDir data;
        auto first = std::make_unique<SingleInstance>(data.path(), kName);
        QVERIFY(first->claim());
        QVERIFY(QFile::exists(first->lockFilePath()));
        QSignalSpy forward(first.get(), &SingleInstance::activationRequested);

        for (int start = 1; start <= 2; ++start) {
            SingleInstance second(data.path(), kName);
            QVERIFY(!second.claim());
            QVERIFY(!second.isPrimary());
            QTRY_COMPARE(forward.size(), start);
        }

        const QString socket = first->socketPath();
        first.reset();
        QVERIFY(!QFile::exists(data.path() + "/quorlith-test.lock"));
        QVERIFY(!QFile::exists(socket));
        SingleInstance next(data.path(), kName);
        QVERIFY(next.claim());
    }

    // Copies on different data folders do not meet.
    void otherDataFoldersAreApart()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        SingleInstance a(one.path(), kName);
        SingleInstance b(two.path(), kName);
        QVERIFY(a.serverName() != b.serverName());
        QVERIFY(a.claim());
        QVERIFY(b.claim());
        QVERIFY(a.socketPath() != b.socketPath());
    }

    // A lock left by a copy that was killed (its process is gone) does not keep the
    // application from starting.
    void lockOfAKilledCopyIsTakenOver()
    {
        QTemporaryDir data;
        QProcess gone;
        gone.start("true");
        QVERIFY(gone.waitForFinished());
        const qint64 deadPid = gone.processId() ? gone.processId() : 999999;
        {
            QFile lock(data.path() + "/quorlith-test.lock");
            QVERIFY(lock.open(QIODevice::WriteOnly));
            lock.write(QByteArray::number(deadPid) + "\nquorlith\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        }
        SingleInstance first(data.path(), kName);
        QVERIFY(first.claim());
    }

    // A data folder where nothing can be created (here: it would lie under a regular
    // file, which stops root as well as anyone) has no room for the lock file. That
    // is no other copy: the first start runs, and a second one still finds it
    // through the socket and brings it forward.
    void folderWithoutRoomForTheLockStillStarts()
    {
        QTemporaryDir data;
        QFile file(data.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString folder = file.fileName() + "/data";

        auto first = std::make_unique<SingleInstance>(folder, kName);
        QVERIFY(first->claim());
        QVERIFY(first->isPrimary());
        QVERIFY(!QFile::exists(first->lockFilePath()));
        QSignalSpy forward(first.get(), &SingleInstance::activationRequested);

        SingleInstance second(folder, kName);
        QVERIFY(!second.claim());
        QTRY_COMPARE(forward.size(), 1);

        first.reset();
        SingleInstance next(folder, kName);
        QVERIFY(next.claim());
    }

    void socketLiesInAFolderOfThisUserAlone_data()
    {
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("folder");
        QTest::newRow("runtime folder") << "runtime" << "runtime";
        QTest::newRow("no runtime folder") << "" << "temporary";
        QTest::newRow("relative runtime folder") << "runtime relative" << "temporary";
        QTest::newRow("runtime folder others may enter") << "runtime 0755" << "temporary";
        QTest::newRow("runtime folder through a link") << "runtime link" << "temporary";
        QTest::newRow("runtime folder of another user") << "runtime nobody" << "temporary";
        // The name the socket had in the shared temporary folder, taken by a folder
        // that cannot be removed, as another account could.
        QTest::newRow("shared name taken") << "shared name taken" << "temporary";
        QTest::newRow("temporary name taken by a file") << "temporary file" << "data";
        QTest::newRow("temporary name taken by a folder others may enter") << "temporary 0777" << "data";
        QTest::newRow("temporary name is a link") << "temporary link" << "data";
        QTest::newRow("temporary name taken by another user") << "temporary nobody" << "data";
    }

    // Whatever holds the names the socket could have, the program starts, its socket
    // lies in a folder of this user's alone (mode 0700) readable and writable by the
    // user alone, and a second start still brings the first copy forward.
    void socketLiesInAFolderOfThisUserAlone()
    {
        QFETCH(QString, setUp);
        QFETCH(QString, folder);
        QTemporaryDir data(temp_->filePath("d-XXXXXX"));
        QTemporaryDir runtime(temp_->filePath("r-XXXXXX"));
        QVERIFY(setMode(runtime.path(), 0700));
        std::unique_ptr<ScopedEnv> runtimeEnv;
        const auto setRuntime = [&](const QString &path) {
            runtimeEnv = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", QFile::encodeName(path));
        };
        const QString workingFolder = QDir::currentPath();
        const auto restoreWorkingFolder = qScopeGuard([workingFolder] { QDir::setCurrent(workingFolder); });
        const QString temporary = privateTemporaryFolder();
        const QString serverName = SingleInstance(data.path(), kName).serverName();

        if (setUp == QLatin1String("runtime")) {
            setRuntime(runtime.path());
        } else if (setUp == QLatin1String("runtime relative")) {
            // A private folder all the same, named from the working folder.
            QVERIFY(QDir::setCurrent(temp_->path()));
            setRuntime(QFileInfo(runtime.path()).fileName());
        } else if (setUp == QLatin1String("runtime 0755")) {
            QVERIFY(setMode(runtime.path(), 0755));
            setRuntime(runtime.path());
        } else if (setUp == QLatin1String("runtime link")) {
            QVERIFY(QFile::link(runtime.path(), temp_->filePath("link")));
            setRuntime(temp_->filePath("link"));
        } else if (setUp == QLatin1String("runtime nobody")) {
            if (!giveToNobody(runtime.path()))
                QSKIP("only root can give a folder to another user");
            setRuntime(runtime.path());
        } else if (setUp == QLatin1String("shared name taken")) {
            QVERIFY(QDir().mkpath(temp_->filePath(serverName + "/inside")));
        } else if (setUp == QLatin1String("temporary file")) {
            QFile file(temporary);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (setUp == QLatin1String("temporary 0777")) {
            QVERIFY(QDir().mkpath(temporary));
            QVERIFY(setMode(temporary, 0777));
        } else if (setUp == QLatin1String("temporary link")) {
            QVERIFY(QFile::link(runtime.path(), temporary));
        } else if (setUp == QLatin1String("temporary nobody")) {
            QVERIFY(QDir().mkpath(temporary));
            QVERIFY(setMode(temporary, 0700));
            if (!giveToNobody(temporary))
                QSKIP("only root can give a folder to another user");
        }

        auto first = std::make_unique<SingleInstance>(data.path(), kName);
        QVERIFY(first->claim());
        const QString expected = folder == QLatin1String("runtime") ? runtime.path()
            : folder == QLatin1String("temporary")                  ? temporary
                                                                    : data.filePath(kName + "-runtime");
        QCOMPARE(first->socketPath(), expected + QLatin1Char('/') + serverName);
        QCOMPARE(modeOf(expected), mode_t(S_IFDIR | 0700));
        QCOMPARE(modeOf(first->socketPath()), mode_t(S_IFSOCK | 0600));

        QSignalSpy forward(first.get(), &SingleInstance::activationRequested);
        SingleInstance second(data.path(), kName);
        QVERIFY(!second.claim());
        QTRY_COMPARE(forward.size(), 1);
    }

    // A process of another user that reaches the socket (here the folder and the
    // socket are opened to everyone after the start) cannot bring the window forward:
    // the first copy closes its connection unanswered. A copy of this user still can.
    void requestOfAnotherUserIsNotAnswered()
    {
        if (::geteuid() != 0)
            QSKIP("only root can act as another user");
        QTemporaryDir data;
        QTemporaryDir runtime(QStringLiteral("/tmp/quorlith-peer-XXXXXX"));
        QVERIFY(setMode(runtime.path(), 0700));
        ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
        SingleInstance first(data.path(), kName);
        QVERIFY(first.claim());
        QSignalSpy forward(&first, &SingleInstance::activationRequested);
        QVERIFY(setMode(runtime.path(), 0711));
        QVERIFY(setMode(first.socketPath(), 0666));

        const sockaddr_un address = addressOf(first.socketPath());
        const pid_t child = asAnotherUser([&address] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0)
                return 2;
            static const char request[] = "activate\n";
            if (::write(fd, request, sizeof request - 1) != ssize_t(sizeof request - 1))
                return 3;
            // The first copy is done with the request when it closes the connection
            // (unread, the close resets it).
            pollfd p{fd, POLLIN, 0};
            char byte;
            return ::poll(&p, 1, 4000) == 1 && ::read(fd, &byte, 1) <= 0 ? 0 : 4;
        });
        QVERIFY(child > 0);
        QCOMPARE(waitForChild(child), 0);
        QCoreApplication::processEvents();
        QCOMPARE(forward.size(), 0);

        QVERIFY(setMode(runtime.path(), 0700)); // private again, for the next start to use
        SingleInstance second(data.path(), kName);
        QVERIFY(!second.claim());
        QTRY_COMPARE(forward.size(), 1);
    }

    // A process of another user listening under the socket's name (here it was put
    // there before the folder became private) is no copy of ours: a start that has no
    // lock to go by runs all the same, in the socket's place, and is found by the
    // next start.
    void listenerOfAnotherUserIsNoCopy()
    {
        if (::geteuid() != 0)
            QSKIP("only root can act as another user");
        QTemporaryDir parent;
        QFile file(parent.filePath("file"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QString folder = file.fileName() + "/data"; // no room for the lock
        QTemporaryDir runtime(QStringLiteral("/tmp/quorlith-peer-XXXXXX"));
        QVERIFY(setMode(runtime.path(), 0777));
        const QString socket = runtime.path() + QLatin1Char('/') + SingleInstance(folder, kName).serverName();

        int ready[2];
        QVERIFY(::pipe(ready) == 0);
        const sockaddr_un address = addressOf(socket);
        const pid_t child = asAnotherUser([&address, &ready] {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
                || ::listen(fd, 8) != 0)
                return 2;
            const char byte = 1;
            if (::write(ready[1], &byte, 1) != 1)
                return 3;
            for (;;)
                ::pause();
        });
        QVERIFY(child > 0);
        ::close(ready[1]);
        pollfd p{ready[0], POLLIN, 0};
        char byte = 0;
        const bool listening = ::poll(&p, 1, 5000) == 1 && ::read(ready[0], &byte, 1) == 1;
        ::close(ready[0]);
        const auto endChild = qScopeGuard([child] {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        });
        QVERIFY(listening);
        QVERIFY(setMode(runtime.path(), 0700));
        ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is held by a process of another user"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("running without the lock"));
        auto first = std::make_unique<SingleInstance>(folder, kName);
        QVERIFY(first->claim());
        QCOMPARE(first->socketPath(), socket);
        struct stat info;
        QVERIFY(::lstat(QFile::encodeName(socket).constData(), &info) == 0);
        QCOMPARE(info.st_uid, ::geteuid());

        QSignalSpy forward(first.get(), &SingleInstance::activationRequested);
        SingleInstance second(folder, kName);
        QVERIFY(!second.claim());
        QTRY_COMPARE(forward.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"

#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QScopeGuard>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

// The socket is a plain Unix-domain stream socket watched through Qt's event loop:
// the program then needs no network library at start-up for it.
namespace platform {

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
constexpr int kWaitMs = 1000;

// The address of a socket file; false when the path does not fit.
bool addressOf(const QString &path, sockaddr_un *address)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(address, 0, sizeof *address);
    address->sun_family = AF_UNIX;
    if (native.isEmpty() || size_t(native.size()) >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, native.constData(), size_t(native.size()));
    return true;
}

// True when `path` is a folder (not a link to one) of this user that no one else may
// enter or write: mode 0700.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 07777) == 0700;
}

// `path` as a private folder, made with mode 0700 where nothing has the name; false
// when the name is taken by anything else (a file, a link, a folder of another user or
// one that others may enter).
bool makePrivateFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) == 0)
        ::chmod(native.constData(), 0700); // the mode the umask took away
    else if (errno != EEXIST)
        return false;
    return isPrivateFolder(native);
}

// True when the process at the other end of the connected socket fd runs as this
// user.
bool peerIsThisUser(int fd)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer
        && peer.uid == ::geteuid();
}

// Waits until fd is ready for `events`, kWaitMs at most.
bool waitFor(int fd, short events)
{
    pollfd p{fd, events, 0};
    int r;
    do {
        r = ::poll(&p, 1, kWaitMs);
    } while (r < 0 && errno == EINTR);
    return r > 0 && (p.revents & events);
}

} // namespace

SingleInstance::SingleInstance(const QString &folder, const QString &name, QObject *parent)
    : QObject(parent), folder_(folder), name_(name)
{
    const QByteArray where = QDir(folder).absolutePath().toUtf8();
    serverName_ = name + QLatin1Char('-')
        + QString::fromLatin1(QCryptographicHash::hash(where, QCryptographicHash::Sha256).toHex().left(16));
}

SingleInstance::~SingleInstance()
{
    // Requests still being read end with their sockets.
    for (QSocketNotifier *notifier : findChildren<QSocketNotifier *>()) {
        if (notifier != listening_)
            ::close(int(notifier->socket()));
    }
    if (listener_ >= 0) {
        ::close(listener_);
        QFile::remove(socketPath());
    }
    if (lock_)
        lock_->unlock();
}

QString SingleInstance::socketPath() const
{
    return socketFolder_.isEmpty() ? QString() : socketFolder_ + QLatin1Char('/') + serverName_;
}

QString SingleInstance::chooseSocketFolder() const
{
    const QString uid = QString::number(::geteuid());
    // The socket's path must fit into a socket address.
    const auto fits = [this](const QString &folder) {
        sockaddr_un address;
        return addressOf(folder + QLatin1Char('/') + serverName_, &address);
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && isPrivateFolder(QFile::encodeName(runtime)) && fits(runtime))
        return QDir::cleanPath(runtime);
    for (const QString &folder : {QDir::tempPath() + QLatin1Char('/') + name_ + QLatin1Char('-') + uid,
                                  QDir(folder_).absoluteFilePath(name_ + QStringLiteral("-runtime"))}) {
        if (fits(folder) && makePrivateFolder(folder))
            return folder;
    }
    return {};
}

QString SingleInstance::lockFilePath() const
{
    return QDir(folder_).filePath(name_ + QStringLiteral(".lock"));
}

bool SingleInstance::claim()
{
    if (primary_)
        return true;
    QDir().mkpath(folder_);
    socketFolder_ = chooseSocketFolder();
    if (socketFolder_.isEmpty())
        qWarning("SingleInstance: no folder of this user's alone for the socket; running without it");
    lock_ = std::make_unique<QLockFile>(lockFilePath());
    if (lock_->tryLock(100)) {
        primary_ = true;
        listen();
        return true;
    }
    // Only a lock held by another process means another copy. A lock file that cannot
    // be made at all (a data folder where nothing can be written) says nothing: a copy
    // that answers on the socket is brought forward, and without one this copy runs
    // (it could not write the data folder anyway) and listens for later starts.
    const bool heldByAnother = lock_->error() == QLockFile::LockFailedError;
    lock_.reset();

    if (askToComeForward())
        return false;
    if (heldByAnother) {
        qWarning("SingleInstance: another copy holds %s but does not answer", qPrintable(lockFilePath()));
        return false;
    }
    qWarning("SingleInstance: cannot make %s; running without the lock", qPrintable(lockFilePath()));
    primary_ = true;
    listen();
    return true;
}

void SingleInstance::listen()
{
    const QString path = socketPath();
    sockaddr_un address;
    if (!addressOf(path, &address))
        return;
    // A socket left by a copy that crashed would block the name (the folder is this
    // user's alone: whatever has the name is ours to remove).
    QFile::remove(path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0 || ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0
        || ::chmod(address.sun_path, S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 8) != 0) {
        qWarning("SingleInstance: cannot listen on %s (%s)", qPrintable(path), std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return;
    }
    listener_ = fd;
    listening_ = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(listening_, &QSocketNotifier::activated, this, &SingleInstance::readRequests);
}

bool SingleInstance::askToComeForward()
{
    sockaddr_un address;
    if (!addressOf(socketPath(), &address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    const auto closeSocket = qScopeGuard([fd] { ::close(fd); });
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        // A listener whose queue is full takes the connection later.
        if (errno != EAGAIN && errno != EINPROGRESS)
            return false;
        int error = 0;
        socklen_t length = sizeof error;
        if (!waitFor(fd, POLLOUT) || ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return false;
    }
    // A listener of another account is no copy of ours: nothing is sent to it.
    if (!peerIsThisUser(fd)) {
        qWarning("SingleInstance: %s is held by a process of another user", qPrintable(socketPath()));
        return false;
    }
    qsizetype sent = 0;
    while (sent < kActivate.size()) {
        const ssize_t n = ::send(fd, kActivate.constData() + sent, size_t(kActivate.size() - sent), MSG_NOSIGNAL);
        if (n > 0)
            sent += n;
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && errno == EAGAIN && waitFor(fd, POLLOUT))
            continue;
        else
            break;
    }
    // Connected: the copy is there, even if the request did not get through whole.
    return true;
}

void SingleInstance::readRequests()
{
    for (;;) {
        const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Only a copy run by this user may bring the window forward.
        if (!peerIsThisUser(client)) {
            ::close(client);
            continue;
        }
        // The request is one short line; it may come in pieces.
        auto *notifier = new QSocketNotifier(client, QSocketNotifier::Read, this);
        auto line = std::make_shared<QByteArray>();
        connect(notifier, &QSocketNotifier::activated, this, [this, notifier, client, line] {
            char buffer[64];
            for (;;) {
                const ssize_t n = ::read(client, buffer, sizeof buffer);
                if (n > 0) {
                    line->append(buffer, n);
                    if (line->contains('\n') || line->size() >= 64)
                        break;
                    continue;
                }
                if (n < 0 && errno == EINTR)
                    continue;
                if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
                    return; // more to come
                break; // the other copy closed the socket, or an error
            }
            // Out of the children: the destructor closes only requests still open.
            notifier->setEnabled(false);
            notifier->setParent(nullptr);
            notifier->deleteLater();
            ::close(client);
            const qsizetype end = line->indexOf('\n');
            if (end >= 0 && line->left(end + 1) == kActivate)
                emit activationRequested();
        });
    }
}

} // namespace platform

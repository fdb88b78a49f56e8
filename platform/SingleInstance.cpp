#include "platform/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace platform {

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");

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
    if (server_)
        server_->close();
    if (lock_)
        lock_->unlock();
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
    // A socket left by a copy that crashed would block the name.
    QLocalServer::removeServer(serverName_);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readRequests);
    if (!server_->listen(serverName_))
        qWarning("SingleInstance: cannot listen on %s (%s)", qPrintable(serverName_),
                 qPrintable(server_->errorString()));
}

bool SingleInstance::askToComeForward()
{
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(1000))
        return false;
    socket.write(kActivate);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
    return true;
}

void SingleInstance::readRequests()
{
    while (QLocalSocket *socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto read = [this, socket] {
            if (!socket->canReadLine())
                return;
            const QByteArray line = socket->readLine(64);
            if (line == kActivate)
                emit activationRequested();
            socket->disconnectFromServer();
        };
        connect(socket, &QLocalSocket::readyRead, this, read);
        read();
    }
}

} // namespace platform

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
        // A socket left by a copy that crashed would block the name.
        QLocalServer::removeServer(serverName_);
        server_ = new QLocalServer(this);
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        connect(server_, &QLocalServer::newConnection, this, &SingleInstance::readRequests);
        if (!server_->listen(serverName_))
            qWarning("SingleInstance: cannot listen on %s (%s)", qPrintable(serverName_),
                     qPrintable(server_->errorString()));
        return true;
    }
    lock_.reset();

    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (socket.waitForConnected(1000)) {
        socket.write(kActivate);
        socket.waitForBytesWritten(1000);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(1000);
    } else {
        qWarning("SingleInstance: another copy holds %s but does not answer", qPrintable(lockFilePath()));
    }
    return false;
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

#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QLockFile;
class QSocketNotifier;

namespace platform {

// One running copy of the application per data folder. Two copies would overwrite
// each other's settings file and share statistics rows, so the first copy holds a
// lock file in the data folder and listens on a local socket; a later copy finds
// the lock taken, asks the first one through the socket to come forward, and quits.
// A lock left by a copy that crashed is taken over (its process is gone).
//
// The socket lies in a folder of this user's alone, so no other account can take its
// name or listen in its place: the runtime folder (XDG_RUNTIME_DIR) when it is this
// user's with mode 0700; else "<temporary folder>/<name>-<user id>", made with mode
// 0700; else "<data folder>/<name>-runtime", likewise. A folder that is a link, or
// belongs to someone else, or that others may enter is passed over. Both ends check
// that the process at the other end runs as this user (SO_PEERCRED): a request from
// another account is not answered, and a listener of another account is no copy.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    // `folder` holds the lock file "<name>.lock"; the socket's name is made from the
    // name and the folder, so copies on other data folders do not meet.
    SingleInstance(const QString &folder, const QString &name, QObject *parent = nullptr);
    ~SingleInstance() override;

    // True when this is the first copy: it keeps the lock and listens until it is
    // destroyed. False when another copy holds the lock: that copy has been asked to
    // come forward (as far as it could be reached). Where the lock file cannot be made
    // at all, a copy that answers on the socket is asked to come forward (false), and
    // without one this copy is the first (true, without the lock).
    bool claim();
    bool isPrimary() const { return primary_; }

    QString lockFilePath() const;
    QString serverName() const { return serverName_; }
    // The socket's file, "<folder>/<server name>" in the folder chosen as above when
    // claim() ran; empty before, or when no folder would do (the copy then runs
    // without the socket).
    QString socketPath() const;

signals:
    // A later copy asked this one to bring its window forward.
    void activationRequested();

private:
    // Chooses the socket's folder (see above); empty when none will do.
    QString chooseSocketFolder() const;
    void readRequests();
    // Listens on the socket for later starts.
    void listen();
    // Asks a copy listening on the socket to come forward; false when none answers.
    bool askToComeForward();

    QString folder_;
    QString name_;
    QString serverName_;
    QString socketFolder_;
    std::unique_ptr<QLockFile> lock_;
    int listener_ = -1;                   // the listening socket of the first copy
    QSocketNotifier *listening_ = nullptr; // its notifier
    bool primary_ = false;
};

} // namespace platform

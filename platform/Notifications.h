#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace platform {

// The notification centre. A desktop has no system permission dialog for
// notifications, so the application asks the learner once itself, in a small modal
// dialog over the delegate's window ("Allow" / "Don't Allow"), keeps the answer in
// the data folder (notification_permission.plist) and gives it at once to every later
// request. Nothing is ever sent to a server.
class UserNotificationCenter : public QObject {
    Q_OBJECT
public:
    enum AuthorizationOption { Badge = 1 << 0, Sound = 1 << 1, Alert = 1 << 2 };
    using Completion = std::function<void(bool granted, const QString &error)>;

    static UserNotificationCenter *current();
    static QString permissionFileName(); // in the data folder

    // The delegate is kept but never called: the application handles no callbacks.
    void setDelegate(QObject *delegate);
    QObject *delegate() const { return delegate_; }

    // Asks (once) and answers. The completion always comes later, queued on the main
    // thread, with granted or not and an empty error - or, when an error is forced for
    // a test, with not granted and that error. Requests made while the dialog is open
    // get the same answer.
    void requestAuthorization(int options, Completion completion);

    // The remembered answer, if the learner has answered.
    std::optional<bool> storedAnswer() const;
    // The dialog while it is open.
    QDialog *activePrompt() const { return prompt_; }
    // How often the learner was asked (dialog or test responder).
    int promptCount() const { return promptCount_; }

    // Tests: answer in place of the dialog (an empty function restores the dialog),
    // or make every request fail with an error (an empty text ends that).
    void setPromptResponderForTesting(std::function<bool()> responder);
    void setForcedErrorForTesting(const QString &error);
    void resetForTesting();

private:
    UserNotificationCenter() = default;
    void answer(bool granted);
    void deliver(const Completion &completion, bool granted, const QString &error);
    void openPrompt();

    QPointer<QObject> delegate_;
    QPointer<QDialog> prompt_;
    std::vector<Completion> waiting_;
    std::function<bool()> responder_;
    QString forcedError_;
    int options_ = 0;
    int promptCount_ = 0;
};

// The application object's registration for remote notifications. There is no push
// service on a desktop and the token is never used: registering does nothing and
// sends nothing; it is only counted, for tests.
namespace RemoteNotifications {

void registerForRemoteNotifications();
int registrationCount();
void resetForTesting();

} // namespace RemoteNotifications

} // namespace platform

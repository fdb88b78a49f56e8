#include "platform/Notifications.h"

#include "platform/Bundle.h"
#include "platform/PropertyList.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace platform {

namespace {

const QString kGrantedKey = QStringLiteral("granted");
const QString kOptionsKey = QStringLiteral("options");

QWidget *dialogParent(QObject *delegate)
{
    if (auto *widget = qobject_cast<QWidget *>(delegate))
        return widget->window();
    return QApplication::activeWindow();
}

} // namespace

UserNotificationCenter *UserNotificationCenter::current()
{
    static UserNotificationCenter *center = new UserNotificationCenter();
    return center;
}

QString UserNotificationCenter::permissionFileName()
{
    return QStringLiteral("notification_permission.plist");
}

void UserNotificationCenter::setDelegate(QObject *delegate)
{
    delegate_ = delegate;
}

std::optional<bool> UserNotificationCenter::storedAnswer() const
{
    if (!Documents::fileExists(permissionFileName()))
        return std::nullopt;
    const auto dict = PropertyList::readDictionary(Documents::filePath(permissionFileName()));
    if (!dict || !dict->contains(kGrantedKey))
        return std::nullopt; // unreadable: ask again
    return dict->value(kGrantedKey).toBool();
}

void UserNotificationCenter::deliver(const Completion &completion, bool granted, const QString &error)
{
    if (!completion)
        return;
    QMetaObject::invokeMethod(
        this, [completion, granted, error] { completion(granted, error); }, Qt::QueuedConnection);
}

void UserNotificationCenter::requestAuthorization(int options, Completion completion)
{
    if (!forcedError_.isEmpty()) {
        deliver(completion, false, forcedError_);
        return;
    }
    if (const auto stored = storedAnswer()) {
        deliver(completion, *stored, QString());
        return;
    }
    options_ = options;
    waiting_.push_back(std::move(completion));
    if (prompt_)
        return; // the open dialog answers this request too
    if (responder_) {
        ++promptCount_;
        answer(responder_());
        return;
    }
    openPrompt();
}

void UserNotificationCenter::answer(bool granted)
{
    const QVariantMap record{{kGrantedKey, granted}, {kOptionsKey, qlonglong(options_)}};
    if (!PropertyList::writeDictionaryAtomically(record, Documents::filePath(permissionFileName())))
        qWarning("Notifications: the answer could not be stored; the learner will be asked again");
    std::vector<Completion> waiting;
    waiting.swap(waiting_);
    for (const Completion &completion : waiting)
        deliver(completion, granted, QString());
}

void UserNotificationCenter::openPrompt()
{
    ++promptCount_;
    auto *dialog = new QDialog(dialogParent(delegate_));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QStringLiteral(APPLICATION_DISPLAY_NAME));
    dialog->setWindowModality(dialog->parentWidget() ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setObjectName(QStringLiteral("notificationPermissionPrompt"));

    auto *layout = new QVBoxLayout(dialog);
    auto *title = new QLabel(QStringLiteral("Allow Notifications?"), dialog);
    title->setTextFormat(Qt::PlainText);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    auto *message = new QLabel(
        QStringLiteral(APPLICATION_DISPLAY_NAME
                       " would like to send you notifications. They may include alerts, sounds and badges."),
        dialog);
    message->setTextFormat(Qt::PlainText);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    auto *buttons = new QDialogButtonBox(dialog);
    QPushButton *deny = buttons->addButton(QStringLiteral("Don't Allow"), QDialogButtonBox::RejectRole);
    QPushButton *allow = buttons->addButton(QStringLiteral("Allow"), QDialogButtonBox::AcceptRole);
    deny->setObjectName(QStringLiteral("dontAllow"));
    allow->setObjectName(QStringLiteral("allow"));
    allow->setDefault(true);
    layout->addWidget(title);
    layout->addWidget(message);
    layout->addWidget(buttons);
    // The wrapped message needs the height that goes with the dialog's width: fix the
    // width, as an alert has one, and take the height the layout asks for at it.
    constexpr int kPromptWidth = 300;
    dialog->setFixedSize(kPromptWidth, qMax(layout->heightForWidth(kPromptWidth), layout->sizeHint().height()));
    connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    // Closing the dialog any other way (Escape, the window's close button) is a refusal.
    connect(dialog, &QDialog::finished, this, [this](int result) { answer(result == QDialog::Accepted); });

    prompt_ = dialog;
    dialog->open();
}

void UserNotificationCenter::setPromptResponderForTesting(std::function<bool()> responder)
{
    responder_ = std::move(responder);
}

void UserNotificationCenter::setForcedErrorForTesting(const QString &error)
{
    forcedError_ = error;
}

void UserNotificationCenter::resetForTesting()
{
    if (prompt_) {
        prompt_->disconnect(this);
        prompt_->close();
    }
    prompt_ = nullptr;
    waiting_.clear();
    responder_ = nullptr;
    forcedError_.clear();
    delegate_ = nullptr;
    options_ = 0;
    promptCount_ = 0;
}

namespace {

int &registrations()
{
    static int count = 0;
    return count;
}

} // namespace

void RemoteNotifications::registerForRemoteNotifications()
{
    ++registrations();
}

int RemoteNotifications::registrationCount()
{
    return registrations();
}

void RemoteNotifications::resetForTesting()
{
    registrations() = 0;
}

} // namespace platform

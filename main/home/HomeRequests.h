#pragma once

class QObject;
class QWidget;

// The requests the home screen's settings panel sends to the system.
namespace home {

// Asks for permission to show notifications (badge, sound, alert), with `delegate` as
// the notification centre's delegate; once answered without an error, granted or
// not, the application registers for remote notifications.
void requestNotificationPermission(QObject *delegate);

// Asks the store to offer the learner a review, over `window`.
void requestStoreReview(QWidget *window);

} // namespace home

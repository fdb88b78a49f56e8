/*
 * Sends the settings panel's system requests: notification permission, followed by remote
 * registration, and a store review prompt.
 */
#include "main/home/HomeRequests.h"

#include "platform/MainQueue.h"
#include "platform/Notifications.h"
#include "platform/StoreReview.h"

namespace home {

void requestNotificationPermission(QObject *delegate)
{
    using platform::UserNotificationCenter;
    UserNotificationCenter *center = UserNotificationCenter::current();
    center->setDelegate(delegate);
    const int options = UserNotificationCenter::Badge | UserNotificationCenter::Sound | UserNotificationCenter::Alert;
    center->requestAuthorization(options, [](bool, const QString &error) {
        // Granted or not: only an error stops the registration.
        if (!error.isEmpty())
            return;
        // The registration is posted to the main queue, with no context object, rather than run
        // inside the callback.
        platform::MainQueue::async(nullptr, [] { platform::RemoteNotifications::registerForRemoteNotifications(); });
    });
}

void requestStoreReview(QWidget *window)
{
    platform::StoreReview::requestReview(window);
}

} // namespace home

#include "app/AppDelegate.h"

#include "platform/AdvertisingClient.h"
#include "platform/CrashReporter.h"

AppDelegate::AppDelegate(QObject *parent) : platform::ApplicationDelegate(parent) {}

bool AppDelegate::didFinishLaunching()
{
    platform::CrashReporterCore::configure();
    platform::CrashReporter::sharedInstance()->setCollectionEnabled(true);
    platform::CrashReporter::initialize();
    platform::AdvertisingClient::sharedInstance()->start(nullptr);
    return true;
}

platform::SceneConfiguration AppDelegate::configurationForConnectingScene(const QString &role)
{
    return platform::SceneConfiguration{QStringLiteral("Default Configuration"), role};
}

void AppDelegate::didDiscardSceneSessions(const QStringList &) {}

#include "platform/AdvertisingClient.h"

#include "platform/MainQueue.h"

#include <QCoreApplication>

namespace platform {

AdvertisingClient *AdvertisingClient::sharedInstance()
{
    static AdvertisingClient instance;
    return &instance;
}

void AdvertisingClient::start(std::function<void()> completion)
{
    started_ = true;
    if (completion && QCoreApplication::instance())
        MainQueue::async(QCoreApplication::instance(), std::move(completion));
}

bool AdvertisingClient::isStarted() const
{
    return started_;
}

} // namespace platform

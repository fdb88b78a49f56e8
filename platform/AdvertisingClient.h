#pragma once

#include <functional>

namespace platform {

// The advertising network's client, started once at launch. This stand-in opens no
// connection and shows nothing.
class AdvertisingClient {
public:
    static AdvertisingClient *sharedInstance();

    // Starts the client. A completion, when given, runs later from the main queue;
    // nobody should wait for it.
    void start(std::function<void()> completion = {});
    bool isStarted() const;

private:
    AdvertisingClient() = default;
    bool started_ = false;
};

} // namespace platform

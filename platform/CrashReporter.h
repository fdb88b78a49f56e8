#pragma once

#include <QString>

namespace platform {

// The crash reporter's core service: configured once at launch.
class CrashReporterCore {
public:
    // Takes the default configuration. Calling it again changes nothing.
    static void configure();
    static bool isConfigured();
};

// Local crash collection. While collection is on, a fatal signal (SIGSEGV, SIGABRT,
// SIGBUS, SIGFPE, SIGILL) writes a short report into the data folder, as
// crashes/crash-<unix time>.txt (signal number and name, time, process id and a
// backtrace), and then takes its default action. Nothing is sent anywhere.
class CrashReporter {
public:
    static CrashReporter *sharedInstance();
    // Explicit class initialisation; does nothing observable.
    static void initialize();

    // Switching collection on prepares the report folder and installs the signal
    // handlers; switching it off restores the handlers that were there before.
    void setCollectionEnabled(bool enabled);
    bool isCollectionEnabled() const;
    // The folder reports are written to while collection is on (empty while off).
    QString reportFolder() const;

private:
    CrashReporter() = default;
    bool enabled_ = false;
    QString folder_;
};

} // namespace platform

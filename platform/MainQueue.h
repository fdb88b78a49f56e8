#pragma once

#include <QObject>

#include <functional>

namespace platform {

// Work deferred on the main thread, bound to the lifetime of an owner: work whose
// owner has been deleted (or cancelled, see cancel) never runs.
//
// Real mode runs the work from single-shot timers that live as children of the
// owner. Tests switch to a manual clock: nothing runs until the test advances it.
class MainQueue {
public:
    // Runs fn on the main thread after `milliseconds` (negative counts as 0). A null
    // owner binds the work to the application object.
    static void after(QObject *owner, int milliseconds, std::function<void()> fn);
    // after(owner, 0, fn): runs fn from the event loop, after the current event.
    static void async(QObject *owner, std::function<void()> fn);

    // Drops the pending work of owner and of every object below it in its QObject
    // tree (a screen that is dismissed takes its labels' work with it).
    static void cancel(QObject *owner);

    // Pending work whose owner still lives.
    static int pendingCount();

    // --- manual clock (tests) ---
    // Switching the manual clock on starts it at 0 ms; switching it on or off drops
    // the work pending in the manual queue.
    static void setManualClock(bool manual);
    static bool isManualClock();
    // The manual clock's time in milliseconds.
    static qint64 now();
    // Moves the manual clock on by `milliseconds` and runs every task that falls due,
    // earliest first, tasks due at the same time in the order they were queued;
    // tasks queued by those tasks run too when they fall due within the advance.
    static void advance(int milliseconds);
    // Runs everything due at the current time: advance(0).
    static void runPending();
};

} // namespace platform

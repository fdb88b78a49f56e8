#include "platform/MainQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace platform {

namespace {

const char kTimerName[] = "platform.MainQueue";

struct ManualTask {
    qint64 due = 0;
    quint64 sequence = 0;
    QPointer<QObject> owner;
    std::function<void()> fn;
};

struct State {
    bool manual = false;
    qint64 now = 0;
    quint64 nextSequence = 0;
    bool advancing = false;
    std::vector<ManualTask> tasks;
    QSet<QTimer *> timers; // real mode: timers that have neither fired nor been cancelled
};

State &state()
{
    static State s;
    return s;
}

bool isAtOrBelow(const QObject *object, const QObject *ancestor)
{
    for (const QObject *o = object; o; o = o->parent())
        if (o == ancestor)
            return true;
    return false;
}

void dropDeadTasks()
{
    auto &tasks = state().tasks;
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(), [](const ManualTask &t) { return t.owner.isNull(); }),
                tasks.end());
}

} // namespace

void MainQueue::after(QObject *owner, int milliseconds, std::function<void()> fn)
{
    if (!fn)
        return;
    if (!owner)
        owner = QCoreApplication::instance();
    if (!owner) {
        qWarning("MainQueue: no owner and no application object; the work is dropped");
        return;
    }
    milliseconds = std::max(milliseconds, 0);
    State &s = state();

    if (s.manual) {
        s.tasks.push_back(ManualTask{s.now + milliseconds, s.nextSequence++, owner, std::move(fn)});
        return;
    }

    auto *timer = new QTimer(owner);
    timer->setObjectName(QLatin1String(kTimerName));
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    s.timers.insert(timer);
    QObject::connect(timer, &QObject::destroyed, [timer] { state().timers.remove(timer); });
    QObject::connect(timer, &QTimer::timeout, timer, [timer, fn = std::move(fn)] {
        if (!state().timers.remove(timer))
            return; // cancelled
        timer->deleteLater();
        fn();
    });
    timer->start(milliseconds);
}

void MainQueue::async(QObject *owner, std::function<void()> fn)
{
    after(owner, 0, std::move(fn));
}

void MainQueue::cancel(QObject *owner)
{
    if (!owner)
        return;
    State &s = state();
    auto &tasks = s.tasks;
    tasks.erase(std::remove_if(tasks.begin(), tasks.end(),
                               [owner](const ManualTask &t) { return t.owner.isNull() || isAtOrBelow(t.owner, owner); }),
                tasks.end());

    const auto timers = owner->findChildren<QTimer *>(QLatin1String(kTimerName), Qt::FindChildrenRecursively);
    for (QTimer *timer : timers) {
        if (!s.timers.remove(timer))
            continue;
        timer->stop();
        timer->deleteLater(); // it may be the timer whose work is running right now
    }
}

int MainQueue::pendingCount()
{
    dropDeadTasks();
    return int(state().tasks.size()) + int(state().timers.size());
}

void MainQueue::setManualClock(bool manual)
{
    State &s = state();
    s.manual = manual;
    s.now = 0;
    s.tasks.clear();
}

bool MainQueue::isManualClock()
{
    return state().manual;
}

qint64 MainQueue::now()
{
    return state().now;
}

void MainQueue::advance(int milliseconds)
{
    State &s = state();
    if (!s.manual) {
        qWarning("MainQueue::advance needs the manual clock");
        return;
    }
    if (s.advancing) {
        qWarning("MainQueue::advance called from a task; ignored");
        return;
    }
    s.advancing = true;
    const qint64 target = s.now + std::max(milliseconds, 0);
    for (;;) {
        auto &tasks = s.tasks;
        auto next = tasks.end();
        for (auto it = tasks.begin(); it != tasks.end(); ++it) {
            if (it->due > target)
                continue;
            if (next == tasks.end() || it->due < next->due
                || (it->due == next->due && it->sequence < next->sequence))
                next = it;
        }
        if (next == tasks.end())
            break;
        ManualTask task = std::move(*next);
        tasks.erase(next);
        s.now = std::max(s.now, task.due);
        if (!task.owner.isNull())
            task.fn();
    }
    s.now = target;
    s.advancing = false;
}

void MainQueue::runPending()
{
    advance(0);
}

} // namespace platform

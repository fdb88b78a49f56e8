/*
 * Drives the home screen's view transitions: hiding the module views before the entrance, pushing
 * them in from four sides, and toggling the settings panel over them. Each step attaches a
 * Transition to a view and then changes its visibility, and a null view is skipped. The toggle
 * counts openings, so that a close's deferred hide half a second later can tell whether the panel
 * was reopened in the meantime.
 */
#include "main/home/HomeAnimations.h"

#include "main/home/HomeScene.h"
#include "platform/MainQueue.h"
#include "platform/Transition.h"

#include <QWidget>

namespace home {

using platform::MainQueue;
using platform::Transition;

namespace {

void setShown(QWidget *view, bool shown)
{
    if (view)
        view->setVisible(shown);
}

void addTransition(QWidget *view, const Transition &t)
{
    if (view)
        Transition::add(view, t);
}

} // namespace

void hideModules(const HomeOutlets &o)
{
    for (QWidget *v : {o.v0.data(), o.v1.data(), o.v2.data(), o.v3.data(), o.v4.data(), o.v5.data(), o.v6.data()})
        setShown(v, false);
}

void pushInModules(const HomeOutlets &o)
{
    // v0 comes from the bottom, v1 from the left, v2 from the right, and v4 to v6 from the top; v3
    // gets none and stays hidden.
    const Transition a = Transition::push(Transition::Direction::FromLeft, 1.0);
    const Transition b = Transition::push(Transition::Direction::FromRight, 1.0);
    const Transition c = Transition::push(Transition::Direction::FromTop, 1.0);
    const Transition d = Transition::push(Transition::Direction::FromBottom, 1.0);

    addTransition(o.v0, d);
    addTransition(o.v1, a);
    addTransition(o.v2, b);
    addTransition(o.v4, c);
    addTransition(o.v5, c);
    addTransition(o.v6, c);

    // The views are shown only after their transitions are added, so the showing plays them.
    for (QWidget *v : {o.v0.data(), o.v1.data(), o.v2.data(), o.v4.data(), o.v5.data(), o.v6.data()})
        setShown(v, true);

    for (QWidget *v : {o.viewsettings.data(), o.viewsettings1.data(), o.viewsettings2.data(), o.viewsettings3.data(),
                       o.viewsettings4.data(), o.viewsettings5.data(), o.viewsettings6.data()})
        setShown(v, false);
}

void SettingsPanelAnimation::toggle(QObject *context, const HomeOutlets &o, const std::function<void()> &showModules)
{
    const Transition p = Transition::push(Transition::Direction::FromTop, 0.5);
    const Transition q = Transition::push(Transition::Direction::FromBottom, 0.5);
    const Transition r = Transition::flip(Transition::Direction::FromTop, 0.5);

    // A null panel counts as open, so the close path runs.
    const bool closed = o.viewsettings && o.viewsettings->isHidden();
    // Row 1 gets the top push in both branches.
    addTransition(o.viewsettings1, p);

    if (closed) {
        ++openings_;
        // The panel itself first: its rows' transitions play only inside a visible
        // panel. It has no transition of its own, so its showing is not animated.
        setShown(o.viewsettings, true);
        setShown(o.viewsettings1, true);
        addTransition(o.viewsettings2, p);
        setShown(o.viewsettings2, true);
        addTransition(o.viewsettings3, r);
        setShown(o.viewsettings3, true);
        addTransition(o.viewsettings4, r);
        setShown(o.viewsettings4, true);
        addTransition(o.viewsettings5, q);
        setShown(o.viewsettings5, true);
        addTransition(o.viewsettings6, q);
        setShown(o.viewsettings6, true);

        // The module views above get the same push as rows 1 and 2, and those below the same as
        // rows 5 and 6.
        for (QWidget *v : {o.v0.data(), o.v1.data(), o.v2.data()}) {
            addTransition(v, p);
            setShown(v, false);
        }
        for (QWidget *v : {o.v4.data(), o.v5.data(), o.v6.data()}) {
            addTransition(v, q);
            setShown(v, false);
        }
        return;
    }

    // Closing only attaches the rows' transitions here; the rows are hidden later, in the deferred
    // step.
    addTransition(o.viewsettings2, p);
    addTransition(o.viewsettings3, p);
    addTransition(o.viewsettings4, r);
    addTransition(o.viewsettings5, q);
    addTransition(o.viewsettings6, q);
    if (showModules)
        showModules();

    // Half a second after the panel starts to close its views are hidden (again). A
    // panel opened anew in the meantime is left open: hiding it would leave the
    // screen without a single button, the module views being hidden by the opening.
    const quint64 opening = openings_;
    // The outlets are copied, so the deferred step does not depend on o outliving this call;
    // setShown checks each pointer for null again when it runs.
    const HomeOutlets views = o;
    MainQueue::after(context, 500, [this, opening, views] {
        // Example: open (openings_ becomes 1), close (1 is captured), then reopen before the timer
        // (2); 2 differs from 1, so nothing is hidden.
        if (openings_ != opening)
            return;
        for (QWidget *v : {views.viewsettings1.data(), views.viewsettings2.data(), views.viewsettings3.data(),
                           views.viewsettings4.data(), views.viewsettings5.data(), views.viewsettings6.data(),
                           views.viewsettings.data()})
            setShown(v, false);
    });
}

} // namespace home

/*
 * Keeps one state record per widget in a static hash; the widget's visibility changes are caught
 * by an event filter, and the animation plays on snapshots painted by an overlay widget. add()
 * stores a pending transition and queues one zero-delay flush. If ShowToParent or HideToParent
 * arrives first with a real change, the filter plays the transition. Otherwise the flush plays it
 * on the current content. run() grabs the widget, places a mouse-transparent overlay over its
 * geometry, masks the widget out while it shows, and drives the overlay's progress with a
 * QVariantAnimation. Ending the animation, early or normally, removes the overlay and restores the
 * mask. animateOpacity and applyAlpha add opacity effects that work apart from this state.
 */
#include "platform/Transition.h"

#include <QEasingCurve>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHash>
#include <QLayout>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

namespace platform {

namespace {

// Tells run which snapshot the widget's content becomes: the outgoing one for Hidden, the incoming
// one for Shown and Unchanged. The other snapshot stays null.
enum class Change { Shown, Hidden, Unchanged };

// Paints one running transition: the old and the new snapshot, moved or folded by the
// animation's progress. Sits above the widget in its parent and takes no input.
class TransitionOverlay : public QWidget {
public:
    // Exactly one of from and to holds a picture, as run passes them; draw() skips the null one,
    // so that side of the transition paints nothing.
    TransitionOverlay(QWidget *parent, const Transition &t, QPixmap from, QPixmap to)
        : QWidget(parent), transition_(t), from_(std::move(from)), to_(std::move(to))
    {
        // Clicks pass through to whatever lies below, so the widget under the animation can still
        // be used while it plays.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    // p runs from 0 to 1 as the animation's eased value; update() only schedules the repaint.
    void setProgress(double p)
    {
        progress_ = p;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const double p = progress_;
        const QSizeF size = this->size();
        if (transition_.type() == Transition::Type::Push) {
            // The new content enters from the named side, the old leaves at the other.
            QPointF towards; // where the new content starts, as a fraction of the size
            switch (transition_.direction()) {
            case Transition::Direction::FromLeft: towards = {-1, 0}; break;
            case Transition::Direction::FromRight: towards = {1, 0}; break;
            case Transition::Direction::FromTop: towards = {0, -1}; break;
            case Transition::Direction::FromBottom: towards = {0, 1}; break;
            }
            // Example: FromRight on a 200-pixel-wide overlay gives unit (200, 0); at p = 0.25 the
            // old picture sits at x = -50 and the new at x = 150; at p = 1 the new one is at 0.
            const QPointF unit(towards.x() * size.width(), towards.y() * size.height());
            draw(painter, from_, -unit * p, 1.0);
            draw(painter, to_, unit * (1.0 - p), 1.0);
        } else {
            // Fold the old content to a line through the middle, then unfold the new.
            const double scale = std::cos(std::numbers::pi * p);
            // cos(pi p) falls from 1 to 0 at p = 0.5 and on to -1, so the old picture shrinks
            // during the first half and the new one grows during the second; at p = 0.75 the new
            // picture is drawn at fold 0.707.
            if (scale >= 0)
                draw(painter, from_, {}, scale);
            else
                draw(painter, to_, {}, -scale);
        }
    }

private:
    // Shifts by offset, then scales about the overlay's centre along a single axis: height for
    // FromTop and FromBottom, width otherwise. A fold of 1 draws the picture unscaled; a null
    // picture or a fold of 0 or less draws nothing.
    void draw(QPainter &painter, const QPixmap &pm, QPointF offset, double fold)
    {
        if (pm.isNull() || fold <= 0)
            return;
        painter.save();
        const bool vertical = transition_.direction() == Transition::Direction::FromTop
            || transition_.direction() == Transition::Direction::FromBottom;
        const QPointF centre(width() / 2.0, height() / 2.0);
        painter.translate(centre + offset);
        if (vertical)
            painter.scale(1.0, fold);
        else
            painter.scale(fold, 1.0);
        painter.translate(-centre);
        painter.drawPixmap(QPointF(0, 0), pm);
        painter.restore();
    }

    Transition transition_;
    QPixmap from_;
    QPixmap to_;
    double progress_ = 0;
};

// pending is the transition attached by add() and not yet played. last is set by every run, even
// one that shows nothing. knownHidden lets the filter act only on real visibility changes.
// flushQueued keeps it to one zero-delay flush per pass.
struct ViewState {
    std::optional<Transition> pending;
    std::optional<Transition> last;
    bool knownHidden = true; // the explicit hidden state last seen
    bool flushQueued = false;
    QPointer<TransitionOverlay> overlay;
    // hadMask and savedMask hold the widget's own mask, so unmask() can restore it, or clear the
    // mask when there was none.
    bool masked = false; // the widget is masked while an overlay stands in for it
    bool hadMask = false;
    QRegion savedMask;
};

// The scale is process-wide and read by run and animateOpacity. setTimeScale keeps it at 0 or
// above.
double &scaleValue()
{
    static double scale = 1.0;
    return scale;
}

// Each state lives on the heap, so a reference stays good while events run (a
// handler may attach transitions to other widgets meanwhile).
using StatePtr = std::shared_ptr<ViewState>;

// Keyed by the widget's address; the destroyed handler in watch() removes the entry, so a reused
// address never finds a stale state.
QHash<QWidget *, StatePtr> &states()
{
    static QHash<QWidget *, StatePtr> map;
    return map;
}

StatePtr stateOf(QWidget *view)
{
    return states().value(view);
}

// Does nothing unless run masked the widget, so a mask the widget set itself is never touched.
void unmask(QWidget *view, ViewState &state)
{
    if (!state.masked)
        return;
    state.masked = false;
    if (state.hadMask)
        view->setMask(state.savedMask);
    else
        view->clearMask();
}

// The overlay is deleted at once, not later, and its animation goes with it as its child. Then the
// widget becomes visible again through unmask.
void finishAnimation(QWidget *view, ViewState &state)
{
    if (state.overlay)
        delete state.overlay.data();
    state.overlay = nullptr;
    unmask(view, state);
}

QEasingCurve curveFor(Transition::Timing timing)
{
    if (timing == Transition::Timing::Linear)
        return QEasingCurve(QEasingCurve::Linear);
    QEasingCurve curve(QEasingCurve::BezierSpline); // the standard ease-in-ease-out
    curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
    return curve;
}

// The sibling directly above view in its parent's stacking order, if any.
QWidget *siblingAbove(QWidget *view)
{
    // Needs a parent; run only calls this once it has checked for one. Later children paint above
    // earlier ones, and windows are skipped because they are not part of the parent's stacking.
    QWidget *parent = view->parentWidget();
    const QObjectList &children = parent->children();
    const qsizetype index = children.indexOf(view);
    for (qsizetype i = index + 1; i < children.size(); ++i) {
        if (auto *w = qobject_cast<QWidget *>(children.at(i)); w && !w->isWindow())
            return w;
    }
    return nullptr;
}

void run(QWidget *view, const StatePtr &state, const Transition &t, Change change)
{
    // Recorded before any early return, so lastPlayed() reports the transition even when the
    // parent is hidden or the time scale is 0. Any overlay still running is ended first, so two
    // never overlap.
    state->last = t;
    finishAnimation(view, *state);

    // Example: a 0.5-second transition with a time scale of 0 gives 0 seconds and returns without
    // an overlay.
    const double seconds = t.duration() * scaleValue();
    QWidget *parent = view->parentWidget();
    if (seconds <= 0 || !parent || view->isWindow() || !parent->isVisible())
        return;
    // A Hidden change goes on even though the widget is no longer visible: its last content
    // becomes the outgoing picture.
    if (change != Change::Hidden && !view->isVisible())
        return;

    // A freshly shown widget gets its place from the layout only later; ask for it now.
    if (parent->layout())
        parent->layout()->activate();

    // Grabbed after the layout has run, so the picture and the geometry below are the widget's
    // final ones.
    const QPixmap content = view->grab();
    QPixmap from;
    QPixmap to;
    if (change == Change::Hidden)
        from = content;
    else
        to = content;

    auto *overlay = new TransitionOverlay(parent, t, from, to);
    overlay->setGeometry(view->geometry());
    // The new overlay is the parent's last child, so siblingAbove may return it; in that case
    // nothing else is above and raise() is enough. Otherwise the overlay goes just above the
    // widget, but under what covered it.
    if (QWidget *above = siblingAbove(view); above && above != overlay)
        overlay->stackUnder(above);
    else
        overlay->raise();
    overlay->setProgress(0.0);
    overlay->show();
    state->overlay = overlay;

    if (change != Change::Hidden) {
        // The overlay paints the widget while it runs: mask the widget itself out.
        state->hadMask = !view->mask().isEmpty();
        state->savedMask = view->mask();
        state->masked = true;
        // A 1×1 region outside the widget's rectangle hides all of it while it still counts as
        // visible. An empty region would mean no mask at all.
        view->setMask(QRegion(-1, -1, 1, 1));
    }

    auto *animation = new QVariantAnimation(overlay);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    // At least 1 ms: 0.0004 seconds rounds to 0 and becomes 1.
    animation->setDuration(std::max(1, int(std::lround(seconds * 1000))));
    animation->setEasingCurve(curveFor(t.timing()));
    QObject::connect(animation, &QVariantAnimation::valueChanged, overlay,
                     [overlay](const QVariant &v) { overlay->setProgress(v.toDouble()); });
    // The widget may be destroyed before the animation ends. The state is only cleared when this
    // overlay is still the current one, so a later run's overlay is left alone.
    QPointer<QWidget> guard(view);
    QObject::connect(animation, &QVariantAnimation::finished, overlay, [guard, overlay] {
        if (guard) {
            if (const StatePtr s = stateOf(guard.data()); s && s->overlay == overlay) {
                s->overlay = nullptr;
                unmask(guard.data(), *s);
            }
        }
        // Deferred, because the animation that emits this signal is the overlay's child.
        overlay->deleteLater();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

class Watcher : public QObject {
public:
    // ShowToParent and HideToParent report the widget's own show and hide, even under a hidden
    // parent. False is always returned, so the events go on as usual.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShowToParent && type != QEvent::HideToParent)
            return false;
        auto *view = static_cast<QWidget *>(watched);
        const StatePtr state = stateOf(view);
        if (!state)
            return false;
        const bool hidden = type == QEvent::HideToParent;
        // A repeated hide or show changes nothing and leaves a pending transition for the flush.
        const bool changed = state->knownHidden != hidden;
        state->knownHidden = hidden;
        if (!changed)
            return false;
        if (state->pending) {
            const Transition t = *state->pending;
            state->pending.reset();
            run(view, state, t, hidden ? Change::Hidden : Change::Shown);
        } else {
            // A change without a transition ends one that still plays.
            finishAnimation(view, *state);
        }
        return false;
    }
};

Watcher *watcher()
{
    // One watcher for every widget, never deleted. It serves as the context for the flush timers
    // and the destroyed handlers.
    static Watcher *w = new Watcher();
    return w;
}

// The filter and the cleanup are installed only once per widget; later calls return the same
// state.
StatePtr watch(QWidget *view)
{
    if (StatePtr existing = stateOf(view))
        return existing;
    auto state = std::make_shared<ViewState>();
    state->knownHidden = view->isHidden();
    states().insert(view, state);
    view->installEventFilter(watcher());
    // The captured pointer is only used as the hash key here, since the widget is already being
    // destroyed.
    QObject::connect(view, &QObject::destroyed, watcher(), [view] {
        const StatePtr gone = states().take(view);
        if (gone && gone->overlay)
            gone->overlay->deleteLater();
    });
    return state;
}

// The end of the pass: a transition whose widget did not change plays on the
// current content.
void flush(QWidget *view)
{
    // Runs after a zero-delay timer. If the widget's visibility changed, the filter has already
    // taken the pending transition; if the widget is hidden, the transition is dropped unplayed.
    const StatePtr state = stateOf(view);
    if (!state)
        return;
    state->flushQueued = false;
    if (!state->pending)
        return;
    const Transition t = *state->pending;
    state->pending.reset();
    if (!view->isHidden())
        run(view, state, t, Change::Unchanged);
}

} // namespace

Transition Transition::push(Direction from, double seconds)
{
    return Transition(Type::Push, from, seconds);
}

Transition Transition::flip(Direction from, double seconds)
{
    return Transition(Type::Flip, from, seconds);
}

Transition Transition::withTiming(Timing timing) const
{
    Transition t = *this;
    t.timing_ = timing;
    return t;
}

// Refreshing knownHidden makes the filter compare against the state at attach time. A second add()
// in the same pass replaces pending but queues no second flush.
void Transition::add(QWidget *view, const Transition &t)
{
    if (!view)
        return;
    const StatePtr state = watch(view);
    state->pending = t;
    state->knownHidden = view->isHidden();
    if (!state->flushQueued) {
        state->flushQueued = true;
        QPointer<QWidget> guard(view);
        QTimer::singleShot(0, watcher(), [guard] {
            if (guard)
                flush(guard.data());
        });
    }
}

// Clearing pending leaves nothing for a flush that is already queued.
void Transition::play(QWidget *view, const Transition &t)
{
    if (!view)
        return;
    const StatePtr state = watch(view);
    state->pending.reset();
    state->knownHidden = view->isHidden();
    run(view, state, t, Change::Unchanged);
}

std::optional<Transition> Transition::pending(QWidget *view)
{
    const StatePtr state = stateOf(view);
    return state ? state->pending : std::nullopt;
}

std::optional<Transition> Transition::lastPlayed(QWidget *view)
{
    const StatePtr state = stateOf(view);
    return state ? state->last : std::nullopt;
}

bool Transition::isAnimating(QWidget *view)
{
    const StatePtr state = stateOf(view);
    return state && state->overlay;
}

// The state entry and the event filter stay; only the transitions and the running overlay go.
void Transition::forget(QWidget *view)
{
    const StatePtr state = stateOf(view);
    if (!state)
        return;
    finishAnimation(view, *state);
    state->pending.reset();
    state->last.reset();
}

// Negative values become 0, which makes every transition instant.
void Transition::setTimeScale(double scale)
{
    scaleValue() = scale < 0 ? 0 : scale;
}

double Transition::timeScale()
{
    return scaleValue();
}

// Example: 0.3 seconds at scale 1 gives 300 ms. A zero result removes any effect, so the widget is
// drawn normally at once.
void animateOpacity(QWidget *widget, double from, double to, double seconds)
{
    const int ms = static_cast<int>(std::lround(seconds * 1000 * Transition::timeScale()));
    if (ms <= 0) {
        widget->setGraphicsEffect(nullptr);
        return;
    }
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(from);
    widget->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(ms);
    // The effect is removed only if it is still the widget's effect, so one set by a later call
    // stays.
    QObject::connect(animation, &QPropertyAnimation::finished, widget, [widget, effect] {
        if (widget->graphicsEffect() == effect)
            widget->setGraphicsEffect(nullptr);
    });
    animation->start();
}

// Example: 1.4 gives 1 and -0.2 gives 0. No effect is made while alpha stays at 1; once made, it
// is kept and set to the new opacity.
double applyAlpha(QWidget *widget, QPointer<QGraphicsOpacityEffect> &effect, double alpha)
{
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha < 1.0 && !effect) {
        effect = new QGraphicsOpacityEffect(widget);
        widget->setGraphicsEffect(effect);
    }
    if (effect)
        effect->setOpacity(alpha);
    return alpha;
}

} // namespace platform

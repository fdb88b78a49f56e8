#pragma once

#include <QGraphicsOpacityEffect>
#include <QPointer>

#include <optional>

class QWidget;

namespace platform {

// A layer transition for a widget whose visibility changes: attach one with add(),
// then show or hide the widget, and the change is animated.
//
//   Transition::add(panel, Transition::push(Transition::Direction::FromTop, 0.5));
//   panel->show(); // the content slides in from the top within the panel's rect
//
// The widget itself changes at once (isVisible()/isHidden() and its geometry are
// final the moment show() or hide() returns); the animation plays on a snapshot in an
// overlay above it, inside the widget's rect in its parent, and lets mouse events
// through. Like a layer transition, an attached transition belongs to the current
// pass of the event loop: if the widget's visibility does not change before control
// returns to the event loop, it is played on the widget's current content (when the
// widget is visible) and dropped - the way a reloaded table cell pushes its content
// in. Nothing plays visibly while the widget's parent is hidden, but every played
// transition is still recorded for lastPlayed().
class Transition {
public:
    enum class Type { Push, Flip };
    // The side the new content comes from.
    enum class Direction { FromLeft, FromRight, FromTop, FromBottom };
    enum class Timing { Linear, EaseInEaseOut };

    // push: the new content slides in from the side while the old slides out at the
    // other; flip: the old content folds away and the new unfolds (a vertical flip
    // for FromTop/FromBottom, a horizontal one for FromLeft/FromRight).
    static Transition push(Direction from, double seconds);
    static Transition flip(Direction from, double seconds);
    Transition withTiming(Timing timing) const;

    Type type() const { return type_; }
    Direction direction() const { return direction_; }
    double duration() const { return seconds_; }
    Timing timing() const { return timing_; }
    bool operator==(const Transition &other) const = default;

    // Attaches t under the widget's "transition" key; a later add replaces one that
    // has not played yet.
    static void add(QWidget *view, const Transition &t);
    // Plays t now on the widget's current content, as add() does for a widget whose
    // visibility does not change.
    static void play(QWidget *view, const Transition &t);

    // What is attached and not yet played, and what played last, for tests.
    static std::optional<Transition> pending(QWidget *view);
    static std::optional<Transition> lastPlayed(QWidget *view);
    static bool isAnimating(QWidget *view);
    // Forgets the widget's pending and last transitions and ends its animation.
    static void forget(QWidget *view);

    // Scales every duration: 0 makes every transition instant (tests); the end
    // effects happen all the same.
    static void setTimeScale(double scale);
    static double timeScale();

private:
    Transition(Type type, Direction from, double seconds) : type_(type), direction_(from), seconds_(seconds) {}

    Type type_ = Type::Push;
    Direction direction_ = Direction::FromLeft;
    double seconds_ = 0;
    Timing timing_ = Timing::Linear;
};

// An opacity animation of the whole widget from `from` to `to` over `seconds`, scaled
// by Transition::timeScale(); the widget is drawn as usual again when it ends.
void animateOpacity(QWidget *widget, double from, double to, double seconds);

// A view's alpha as the phone has it: clamped to 0...1 and drawn through an opacity
// effect that `effect` keeps (made on the first alpha below 1). Returns the clamped value.
double applyAlpha(QWidget *widget, QPointer<QGraphicsOpacityEffect> &effect, double alpha);

} // namespace platform

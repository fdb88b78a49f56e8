/*
 * Push button that paints its own rounded background and border from named colours, then hands the
 * label to paintTitle() so subclasses can draw it their way. state() is derived from the enabled
 * and down flags. updateConfiguration() is the single place the handler runs; it is reached from
 * the pressed and released signals, enable changes, every input event, and
 * setConfigurationUpdateHandler(). An alpha below 0.01 makes the button transparent to mouse hit
 * testing and makes it refuse input sent to it directly.
 */
#include "platform/Button.h"
#include "platform/Transition.h"

#include "platform/Appearance.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform {

namespace {

// The same list decides which events pass through a nearly transparent button and which events
// make event() re-check the state.
bool isInputEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

Button::Button(QWidget *parent) : QPushButton(parent)
{
    init();
}

Button::Button(const QString &text, QWidget *parent) : QPushButton(text, parent)
{
    init();
}

Button::~Button() = default;

void Button::init()
{
    // With autoDefault off, the button does not become a dialog's default button when it takes
    // focus.
    setAutoDefault(false);
    connect(this, &QAbstractButton::pressed, this, [this] { updateConfiguration(); });
    connect(this, &QAbstractButton::released, this, [this] { updateConfiguration(); });
    // Colours are looked up by name at paint time, so a repaint is enough to follow a style
    // change.
    connect(Appearance::instance(), &Appearance::styleChanged, this, [this] { update(); });
}

Button::State Button::state() const
{
    // Disabled outranks down: a disabled button that is held down reports Disabled.
    if (!isEnabled())
        return State::Disabled;
    if (isDown())
        return State::Highlighted;
    return State::Normal;
}

void Button::setConfigurationUpdateHandler(Handler handler)
{
    handler_ = std::move(handler);
    // Forced, so the new handler runs at once even when the state has not changed.
    updateConfiguration(true);
}

void Button::updateConfiguration(bool force)
{
    const State now = state();
    // handlerRan_ lets the first call through even though Normal matches the default lastState_.
    if (!force && handlerRan_ && now == lastState_)
        return;
    // The state is recorded even when nothing runs, so a change made by the handler itself
    // (re-entry) does not trigger a second run.
    lastState_ = now;
    handlerRan_ = true;
    if (!handler_ || inHandler_)
        return;
    inHandler_ = true;
    // The copy keeps the callable alive if it assigns handler_ while it is running.
    const Handler handler = handler_; // the handler may replace itself
    handler(this);
    inHandler_ = false;
}

void Button::setAlpha(double alpha)
{
    // Stores the value applyAlpha returns, then re-checks whether taps are blocked.
    alpha_ = applyAlpha(this, opacity_, alpha);
    updateTapState();
    update();
}

void Button::updateTapState()
{
    // A nearly transparent view takes no taps: they go to what lies beneath. Only the
    // crossing of the threshold touches the attribute, which others may set as well.
    const bool blocked = alpha_ < 0.01;
    if (blocked == tapsBlockedByAlpha_)
        return;
    tapsBlockedByAlpha_ = blocked;
    setAttribute(Qt::WA_TransparentForMouseEvents, blocked);
}

bool Button::acceptsTaps() const
{
    // Uses the same 0.01 threshold as updateTapState() and event().
    return isVisible() && isEnabled() && alpha_ >= 0.01;
}

void Button::setBackgroundColorName(const QString &name)
{
    if (backgroundName_ == name)
        return;
    backgroundName_ = name;
    update();
}

void Button::setBorder(const QString &colorName, double width)
{
    borderName_ = colorName;
    borderWidth_ = std::max(0.0, width);
    update();
}

void Button::setTitleColorName(const QString &name)
{
    titleName_ = name;
    update();
}

void Button::setCornerRadius(double radius)
{
    cornerRadius_ = std::max(0.0, radius);
    update();
}

Button::Handler Button::highlightHandler(const QString &highlightColorName, double highlightedAlpha)
{
    // Captures by value. In the Disabled case alpha and background stay as the previous state left
    // them.
    return [highlightColorName, highlightedAlpha](Button *button) {
        switch (button->state()) {
        case State::Highlighted:
            button->setAlpha(highlightedAlpha);
            button->setBackgroundColorName(highlightColorName);
            break;
        case State::Normal:
            button->setAlpha(1.0);
            button->setBackgroundColorName(QString());
            break;
        case State::Disabled:
            break;
        }
    };
}

bool Button::hasNothingToMeasure() const
{
    const QSizePolicy policy = sizePolicy();
    // Both policies must be Ignored and the button must have neither text nor icon.
    return policy.horizontalPolicy() == QSizePolicy::Ignored && policy.verticalPolicy() == QSizePolicy::Ignored
        && text().isEmpty() && icon().isNull();
}

QSize Button::sizeHint() const
{
    return hasNothingToMeasure() ? QSize(0, 0) : QPushButton::sizeHint();
}

QSize Button::minimumSizeHint() const
{
    return hasNothingToMeasure() ? QSize(0, 0) : QPushButton::minimumSizeHint();
}

void Button::changeEvent(QEvent *event)
{
    QPushButton::changeEvent(event);
    // Enabling or disabling emits neither pressed nor released, so the state is re-checked here.
    if (event->type() == QEvent::EnabledChange)
        updateConfiguration();
}

bool Button::event(QEvent *event)
{
    // Ignoring the event and returning false lets Qt pass it on to the parent.
    if (alpha_ < 0.01 && isInputEvent(event->type())) {
        // Delivered straight to the button (not through hit testing): pass it on.
        event->ignore();
        return false;
    }
    const bool result = QPushButton::event(event);
    // setDown() and the like change the state without a signal.
    if (isInputEvent(event->type()))
        updateConfiguration();
    return result;
}

void Button::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // The stroke is centred on the path, so insetting by half its width keeps it inside the
    // widget: a 2-pixel border insets the box by 1.
    const double inset = borderName_.isEmpty() ? 0.0 : borderWidth_ / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The radius is capped at half the shorter side: 8 on a 44 x 44 box stays 8, while 30 becomes
    // 22 and draws a circle.
    const double radius = std::min({cornerRadius_, box.width() / 2.0, box.height() / 2.0});
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    if (!backgroundName_.isEmpty())
        painter.fillPath(shape, Appearance::color(backgroundName_));
    if (!borderName_.isEmpty() && borderWidth_ > 0) {
        QPen pen(Appearance::color(borderName_), borderWidth_);
        painter.strokePath(shape, pen);
    }

    QStyleOptionButton option;
    initStyleOption(&option);
    // Clearing the focus flag keeps the style from drawing a focus frame over the label.
    option.state &= ~QStyle::State_HasFocus;
    if (!titleName_.isEmpty()) {
        const QColor title = Appearance::color(titleName_);
        // Both roles are set, so the colour applies whichever one the style reads for the label.
        option.palette.setColor(QPalette::ButtonText, title);
        option.palette.setColor(QPalette::WindowText, title);
    }
    paintTitle(painter, option);
}

void Button::paintTitle(QStylePainter &painter, QStyleOptionButton &option)
{
    // Draws only the label (text and icon), with no bevel, because the background was painted in
    // paintEvent().
    painter.drawControl(QStyle::CE_PushButtonLabel, option);
}

} // namespace platform

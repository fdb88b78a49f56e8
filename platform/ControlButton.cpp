/*
 * Button with its own press tracking (none, pointer or Space key) that turns mouse and keyboard
 * input into TouchDown, TouchUpInside, TouchUpOutside and TouchCancel, sent to the registered
 * targets in order. Each step sets the down flag, calls updateConfiguration() and then dispatches,
 * and a tap also emits clicked unless an action deleted the button. Hiding, disabling, losing the
 * active window, or losing focus during a Space press cancels tracking. With line limit 0 the size
 * hints and heightForWidth() measure the plain or styled title at the width available plus
 * padding, and paintTitle() draws an icon alone, a styled title, or wrapped plain text.
 */
#include "platform/ControlButton.h"

#include "platform/Appearance.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextDocument>

#include <cmath>

namespace platform {

namespace {

// The same flags are used for measuring and for drawing, so the wrapped height matches what is
// painted.
constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;

} // namespace

ControlButton::ControlButton(QWidget *parent) : Button(parent)
{
    init();
}

ControlButton::ControlButton(const QString &title, QWidget *parent) : Button(title, parent)
{
    init();
}

void ControlButton::init()
{
    // TabFocus: a click does not take focus, so Space acts on the button only after it is reached
    // with Tab.
    setFocusPolicy(Qt::TabFocus);
}

ControlButton *ControlButton::makeIconButton(const QString &name, const QString &image, const QString &accentColorName,
                                             const QString &highlightColorName, QWidget *parent)
{
    auto *button = new ControlButton(parent);
    button->setObjectName(name);
    button->setFixedSize(44, 44);
    button->setIconSize(QSize(24, 24));
    button->setCornerRadius(8);
    // Highlighted alpha 1.0: only the background colour marks a press.
    button->setConfigurationUpdateHandler(highlightHandler(highlightColorName, 1.0));
    // The callback rebuilds the icon from the captured image and colour name, so it follows the
    // current appearance.
    Appearance::onStyleChange(button, [button, image, accentColorName] {
        button->setIcon(Appearance::icon(image, Appearance::color(accentColorName)));
    });
    return button;
}

void ControlButton::addTarget(Events events, Action action)
{
    // An empty action or an empty event set is dropped; duplicates are kept, and each one runs.
    if (action && events)
        targets_.append({events, std::move(action)});
}

void ControlButton::removeAllTargets()
{
    targets_.clear();
}

void ControlButton::sendActions(Events events)
{
    // The order is fixed whatever the flags: sendActions(TouchUpInside | TouchDown) runs the
    // TouchDown actions first.
    for (Event e : {Event::TouchDown, Event::TouchUpInside, Event::TouchUpOutside, Event::TouchCancel}) {
        if (events.testFlag(e))
            dispatch(e);
    }
}

void ControlButton::dispatch(Event event)
{
    // Actions may add targets, hide or disable this button, or delete it.
    const QList<Target> targets = targets_;
    // The copy shields this pass from target changes made by actions, and the QPointer ends the
    // loop if an action deletes the button.
    QPointer<ControlButton> self(this);
    for (const Target &target : targets) {
        if (!self)
            return;
        if (target.events.testFlag(event))
            target.action(this);
    }
}

void ControlButton::cancelTracking()
{
    // Does nothing when idle, so hiding or disabling after a release sends no TouchCancel.
    if (tracking_ == Tracking::None)
        return;
    // Tracking is cleared first, so a nested cancel from a handler or action returns at once.
    tracking_ = Tracking::None;
    setDown(false);
    updateConfiguration();
    dispatch(Event::TouchCancel);
}

void ControlButton::mousePressEvent(QMouseEvent *event)
{
    // Takes only the left button, only while no press is tracked (a held Space blocks it), and
    // only at a point inside the hit area.
    if (event->button() != Qt::LeftButton || tracking_ != Tracking::None
        || !hitButton(event->position().toPoint())) {
        event->ignore();
        return;
    }
    tracking_ = Tracking::Pointer;
    setDown(true);
    // The base press handler is not called, so pressed is emitted here; the later
    // updateConfiguration() is skipped if the signal already recorded the state.
    emit pressed();
    updateConfiguration();
    dispatch(Event::TouchDown);
    event->accept();
}

void ControlButton::mouseMoveEvent(QMouseEvent *event)
{
    if (tracking_ != Tracking::Pointer) {
        event->ignore();
        return;
    }
    // Highlighted only while the pointer is over the button.
    const bool inside = hitButton(event->position().toPoint());
    // Acts only when the pointer crosses the edge: dragging out shows Normal, coming back shows
    // Highlighted.
    if (inside != isDown()) {
        setDown(inside);
        updateConfiguration();
    }
    event->accept();
}

void ControlButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || tracking_ != Tracking::Pointer) {
        event->ignore();
        return;
    }
    tracking_ = Tracking::None;
    // Inside or outside is judged at the release point, not from isDown().
    const bool inside = hitButton(event->position().toPoint());
    setDown(false);
    emit released();
    updateConfiguration();
    QPointer<ControlButton> self(this);
    // An action may delete the button, so clicked is emitted only if it still exists and the
    // release was inside.
    dispatch(inside ? Event::TouchUpInside : Event::TouchUpOutside);
    if (self && inside)
        emit clicked(false);
    event->accept();
}

void ControlButton::keyPressEvent(QKeyEvent *event)
{
    // Other keys and Space auto-repeats go to the base handler.
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        Button::keyPressEvent(event);
        return;
    }
    // A Space press while the pointer is tracking is accepted but changes nothing.
    if (tracking_ == Tracking::None) {
        tracking_ = Tracking::Key;
        setDown(true);
        updateConfiguration();
        dispatch(Event::TouchDown);
    }
    event->accept();
}

void ControlButton::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() != Qt::Key_Space || event->isAutoRepeat()) {
        Button::keyReleaseEvent(event);
        return;
    }
    // A release with no Space press tracked is only accepted.
    if (tracking_ == Tracking::Key) {
        tracking_ = Tracking::None;
        setDown(false);
        updateConfiguration();
        QPointer<ControlButton> self(this);
        dispatch(Event::TouchUpInside);
        if (self)
            emit clicked(false);
    }
    event->accept();
}

void ControlButton::focusOutEvent(QFocusEvent *event)
{
    // Only a keyboard press ends on focus loss; a pointer press goes on.
    if (tracking_ == Tracking::Key)
        cancelTracking();
    Button::focusOutEvent(event);
}

void ControlButton::hideEvent(QHideEvent *event)
{
    Button::hideEvent(event);
    cancelTracking();
}

void ControlButton::changeEvent(QEvent *event)
{
    Button::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        cancelTracking();
    else if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        cancelTracking();
}

void ControlButton::setTitleLineLimit(int lines)
{
    // Negative values become 0. Limits above 1 use the base hints but paint through the wrapping
    // path below.
    lineLimit_ = std::max(0, lines);
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(lineLimit_ == 0);
    // The title wraps to the width it gets and the height follows it: neither the
    // one-line width nor a fixed height may hold it.
    if (lineLimit_ == 0 && policy.horizontalPolicy() == QSizePolicy::Minimum)
        policy.setHorizontalPolicy(QSizePolicy::Preferred);
    if (lineLimit_ == 0 && policy.verticalPolicy() == QSizePolicy::Fixed)
        policy.setVerticalPolicy(QSizePolicy::Preferred);
    setSizePolicy(policy);
    updateGeometry();
    update();
}

void ControlButton::setContentPadding(const QMargins &padding)
{
    padding_ = padding;
    updateGeometry();
    update();
}

void ControlButton::setStyledTitle(const StyledText &title)
{
    styledTitle_ = title;
    hasStyledTitle_ = true;
    // The text gets the same characters so showsStyledTitle() holds; a later setText() with other
    // characters turns it off without clearing styledTitle_.
    setText(title.text());
    updateGeometry();
    update();
}

void ControlButton::layOutStyledTitle(QTextDocument &document, int textWidth) const
{
    document.setDocumentMargin(0);
    styledTitle_.render(&document, font(), palette().color(QPalette::ButtonText), Qt::AlignHCenter);
    // A width of 0 becomes 1.
    document.setTextWidth(textWidth < 0 ? -1 : std::max(1, textWidth)); // -1: unwrapped
}

int ControlButton::titleHeight(int textWidth) const
{
    // A button with only an icon is as tall as the icon.
    if (text().isEmpty() && !icon().isNull())
        return iconSize().height();
    if (showsStyledTitle()) {
        QTextDocument document;
        layOutStyledTitle(document, textWidth);
        return int(std::ceil(document.size().height()));
    }
    const QFontMetrics metrics(font());
    const int line = metrics.height();
    // An untitled button keeps the height of one line.
    const QString title = text().isEmpty() ? QStringLiteral("X") : text();
    // The 1 << 20 height leaves the box open downward, so boundingRect reports the full wrapped
    // height.
    const QRect box = metrics.boundingRect(QRect(0, 0, std::max(1, textWidth), 1 << 20), kTextFlags, title);
    return std::max(line, box.height());
}

QSize ControlButton::sizeHint() const
{
    if (lineLimit_ != 0)
        return Button::sizeHint();
    // The one-line natural width; a styled title uses its unwrapped ideal width instead.
    int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    if (showsStyledTitle()) {
        QTextDocument document;
        layOutStyledTitle(document, -1);
        textWidth = int(std::ceil(document.idealWidth()));
    }
    // With the default padding, a title 100 wide gives 126, and heightForWidth(126) measures at
    // 102, so one line plus 16.
    const int width = textWidth + padding_.left() + padding_.right() + 2;
    return {width, heightForWidth(width)};
}

QSize ControlButton::minimumSizeHint() const
{
    if (lineLimit_ != 0)
        return Button::minimumSizeHint();
    const QFontMetrics metrics(font());
    // At least three average characters wide and one line tall, so a layout can squeeze the title
    // into more lines.
    return {padding_.left() + padding_.right() + metrics.averageCharWidth() * 3,
            metrics.height() + padding_.top() + padding_.bottom()};
}

int ControlButton::heightForWidth(int width) const
{
    if (lineLimit_ != 0)
        return Button::heightForWidth(width);
    // Padding comes off the width before measuring: 200 leaves 176 for the default 12 + 12.
    return titleHeight(width - padding_.left() - padding_.right()) + padding_.top() + padding_.bottom();
}

void ControlButton::paintTitle(QStylePainter &painter, QStyleOptionButton &option)
{
    // One line: drawn by the style, as Button does.
    if (lineLimit_ == 1) {
        Button::paintTitle(painter, option);
        return;
    }
    const QRect inner = rect().marginsRemoved(padding_);
    if (text().isEmpty() && !icon().isNull()) {
        // An icon alone stands in the middle.
        const QSize size = iconSize();
        const QRect box(inner.center() - QPoint(size.width() / 2, size.height() / 2), size);
        icon().paint(&painter, box, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
        return;
    }
    if (showsStyledTitle()) {
        QTextDocument document;
        layOutStyledTitle(document, inner.width());
        const int height = int(std::ceil(document.size().height()));
        painter.save();
        // Centred vertically, but never moved above the top when the text is taller than the room.
        painter.translate(inner.left(), inner.top() + std::max(0, (inner.height() - height) / 2));
        document.drawContents(&painter);
        painter.restore();
        return;
    }
    painter.setFont(font());
    // Takes the option's palette, so a title colour set by Button::paintEvent() applies.
    painter.setPen(option.palette.color(QPalette::ButtonText));
    painter.drawText(inner, kTextFlags, text());
}

} // namespace platform

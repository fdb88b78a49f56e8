#pragma once

#include "platform/Button.h"
#include "platform/StyledText.h"

#include <QList>
#include <QMargins>

#include <functional>

namespace platform {

// A Button that delivers a phone control's events to actions, in the order the actions
// were registered:
//   TouchDown       a press inside the button;
//   TouchUpInside   the release inside (a tap);
//   TouchUpOutside  the release after the pointer moved out;
//   TouchCancel     the press ended otherwise: the button was hidden or disabled, or
//                   its window went inactive, while held.
// An action registered for several events runs once for each of them. A tap on a
// button with the actions A on up-inside, B on touch-down and C on up-inside and
// up-outside runs B, then A, then C. Space on the keyboard acts as a tap.
//
// Further: an integer tag, titles that wrap on as many lines as they need (line
// limit 0) with the button's height following the title, and styled titles.
class ControlButton : public Button {
    Q_OBJECT
    Q_PROPERTY(int tag READ tag WRITE setTag)

public:
    enum class Event {
        TouchDown = 0x1,
        TouchUpInside = 0x2,
        TouchUpOutside = 0x4,
        TouchCancel = 0x8,
    };
    Q_DECLARE_FLAGS(Events, Event)
    Q_FLAG(Events)
    using Action = std::function<void(ControlButton *sender)>;

    explicit ControlButton(QWidget *parent = nullptr);
    explicit ControlButton(const QString &title, QWidget *parent = nullptr);

    // A button of a screen's top bar: 44 x 44 with rounded corners and a 24-point
    // icon, the image `image` drawn in the named accent colour (again whenever the
    // display turns light or dark), highlighted over the named soft colour.
    static ControlButton *makeIconButton(const QString &name, const QString &image, const QString &accentColorName,
                                         const QString &highlightColorName, QWidget *parent);

    void addTarget(Events events, Action action);
    void removeAllTargets();
    int targetCount() const { return int(targets_.size()); }
    // Runs the actions registered for each of the events, in registration order.
    void sendActions(Events events);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // 1: one line (the default); 0: no limit, the title wraps and the height follows.
    void setTitleLineLimit(int lines);
    int titleLineLimit() const { return lineLimit_; }
    // A styled title: runs of fonts, colours and bold, and a paragraph alignment (such
    // as justified, StyledText::AlignmentKey) in place of the plain centred title.
    // The plain `text` becomes its characters; characters without a font or colour
    // take the button's. With line limit 0 the height follows the styled layout.
    // A later setText() with other characters shows those, plain.
    void setStyledTitle(const StyledText &title);
    bool showsStyledTitle() const { return hasStyledTitle_ && styledTitle_.text() == text(); }
    StyledText styledTitle() const { return styledTitle_; }
    // Room between the border and the title.
    void setContentPadding(const QMargins &padding);
    QMargins contentPadding() const { return padding_; }

    // Whether a press is being followed (between TouchDown and its end).
    bool isTracking() const { return tracking_ != Tracking::None; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return lineLimit_ == 0; }
    int heightForWidth(int width) const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintTitle(QStylePainter &painter, QStyleOptionButton &option) override;

private:
    enum class Tracking { None, Pointer, Key };
    struct Target {
        Events events;
        Action action;
    };

    void init();
    void dispatch(Event event);
    void cancelTracking();
    int titleHeight(int textWidth) const;
    // The styled title laid out for a width, in the colours now in force.
    void layOutStyledTitle(QTextDocument &document, int textWidth) const;

    QList<Target> targets_;
    int tag_ = 0;
    int lineLimit_ = 1;
    QMargins padding_{12, 8, 12, 8};
    Tracking tracking_ = Tracking::None;
    StyledText styledTitle_;
    bool hasStyledTitle_ = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ControlButton::Events)

} // namespace platform

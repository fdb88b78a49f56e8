#pragma once

#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QPointer>
#include <QRect>

#include <functional>

namespace platform {

class AnswerField;

// What the keyboard announces: where it will stand (in its window's coordinates) and
// how it moves there.
struct KeyboardNotification {
    QRect endFrame;
    double duration = 0.25; // seconds
    int curve = 7;          // the animation curve, as a phone numbers it
};

// The desktop's stand-in for a phone's on-screen keyboard. It follows the answer
// fields: it shows when a field becomes the first responder (again at every such
// field) and hides when that field resigns. It stands at the bottom of the field's
// window, as wide as the window and height() high. A desktop has a keyboard of its
// own, so the height is 0 unless set (tests and a touch screen may choose one); a
// keyboard of height 0 meets no view, so screens leave their layout alone.
class Keyboard : public QObject {
    Q_OBJECT
public:
    static Keyboard *instance();

    static void setHeight(int height);
    static int height();
    static bool isShown();
    // The field that holds the keyboard, or null.
    static AnswerField *owner();
    // What the keyboard announces while `field` holds it: where it stands now. For a
    // screen that starts to listen after its field took the keyboard.
    static KeyboardNotification currentNotification(const QWidget *field);

signals:
    void willShow(const platform::KeyboardNotification &note);
    void willHide(const platform::KeyboardNotification &note);

private:
    friend class AnswerField;
    explicit Keyboard(QObject *parent = nullptr);
    KeyboardNotification noteFor(const QWidget *field) const;
    void fieldBecameFirstResponder(AnswerField *field);
    void fieldResigned(AnswerField *field);

    int height_ = 0;
    QPointer<AnswerField> owner_;
};

// A one-line answer field: a placeholder, Return handed to a handler (the screen's
// "should return"), an alpha for the whole field (below 0.01 it shows nothing and
// takes no taps, but keeps its place), and a first-responder state that brings the
// keyboard stand-in out and away. A tap into an enabled field makes it the first
// responder; nothing else takes that state away but resignFirstResponder() (or the
// field's end).
class AnswerField : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double alpha READ alpha WRITE setAlpha)
public:
    using ReturnHandler = std::function<bool(AnswerField *field)>;

    explicit AnswerField(QWidget *parent = nullptr);
    ~AnswerField() override;

    // Runs on Return (and Enter); its result is the "should return" answer.
    void setReturnHandler(ReturnHandler handler) { returnHandler_ = std::move(handler); }
    // What Return gives: the handler's result, or false without a handler.
    bool pressReturn();

    void setAlpha(double alpha);
    double alpha() const { return alpha_; }

    // False (and nothing changes) when the field is disabled or hidden.
    bool becomeFirstResponder();
    // Gives the keyboard back; false when the field was not the first responder.
    bool resignFirstResponder();
    bool isFirstResponder() const { return firstResponder_; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    friend class Keyboard;
    ReturnHandler returnHandler_;
    double alpha_ = 1.0;
    QPointer<QGraphicsOpacityEffect> opacity_;
    bool firstResponder_ = false;
};

} // namespace platform

Q_DECLARE_METATYPE(platform::KeyboardNotification)

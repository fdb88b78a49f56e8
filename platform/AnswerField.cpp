#include "platform/AnswerField.h"
#include "platform/Transition.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include <algorithm>

namespace platform {

// ---- the keyboard stand-in ----

Keyboard::Keyboard(QObject *parent) : QObject(parent) {}

Keyboard *Keyboard::instance()
{
    static Keyboard *keyboard = new Keyboard;
    return keyboard;
}

void Keyboard::setHeight(int height)
{
    instance()->height_ = std::max(0, height);
}

int Keyboard::height()
{
    return instance()->height_;
}

bool Keyboard::isShown()
{
    return !instance()->owner_.isNull();
}

AnswerField *Keyboard::owner()
{
    return instance()->owner_.data();
}

KeyboardNotification Keyboard::currentNotification(const QWidget *field)
{
    return instance()->noteFor(field);
}

KeyboardNotification Keyboard::noteFor(const QWidget *field) const
{
    const QWidget *window = field->window();
    KeyboardNotification note;
    note.endFrame = QRect(0, window->height() - height_, window->width(), height_);
    return note;
}

void Keyboard::fieldBecameFirstResponder(AnswerField *field)
{
    AnswerField *previous = owner_.data();
    owner_ = field;
    if (previous && previous != field)
        previous->firstResponder_ = false;
    emit willShow(noteFor(field));
}

void Keyboard::fieldResigned(AnswerField *field)
{
    if (owner_ != field)
        return;
    owner_ = nullptr;
    KeyboardNotification note = noteFor(field);
    note.endFrame.moveTop(field->window()->height()); // below the window
    emit willHide(note);
}

// ---- the answer field ----

AnswerField::AnswerField(QWidget *parent) : QLineEdit(parent) {}

AnswerField::~AnswerField()
{
    if (firstResponder_)
        Keyboard::instance()->fieldResigned(this);
}

bool AnswerField::pressReturn()
{
    return returnHandler_ ? returnHandler_(this) : false;
}

void AnswerField::setAlpha(double alpha)
{
    alpha_ = applyAlpha(this, opacity_, alpha);
    setAttribute(Qt::WA_TransparentForMouseEvents, alpha_ < 0.01);
    update();
}

bool AnswerField::becomeFirstResponder()
{
    if (!isEnabled() || isHidden())
        return false;
    setFocus(Qt::OtherFocusReason);
    firstResponder_ = true;
    Keyboard::instance()->fieldBecameFirstResponder(this);
    return true;
}

bool AnswerField::resignFirstResponder()
{
    if (!firstResponder_)
        return false;
    firstResponder_ = false;
    clearFocus();
    Keyboard::instance()->fieldResigned(this);
    return true;
}

void AnswerField::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        pressReturn();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void AnswerField::mousePressEvent(QMouseEvent *event)
{
    if (!firstResponder_ && alpha_ >= 0.01)
        becomeFirstResponder();
    QLineEdit::mousePressEvent(event);
}

} // namespace platform

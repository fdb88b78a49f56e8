/*
 * Lays out the typed answer area and keeps the answer field above the on-screen keyboard by
 * changing bottomconstraint's constant. finishLoad makes the field take the keyboard, and
 * viewDidAppear handles a keyboard that is already up. The keyboard callbacks make the room and
 * give it back. queueClearing empties the field after a delay.
 */
#include "grammar/exercises/TypedAnswerScreen.h"

#include "platform/AnswerField.h"
#include "platform/MainQueue.h"

#include <QLayout>
#include <QPointer>
#include <QVBoxLayout>

TypedAnswerScreen::TypedAnswerScreen(QWidget *parent) : ExerciseScreenWith(parent)
{
    bottomconstraint = new platform::LayoutConstraint(0.0, this);
    bottomconstraint->setObjectName(QStringLiteral("bottomconstraint"));
}

void TypedAnswerScreen::buildTypedArea(QVBoxLayout *area, QWidget *underLabel)
{
    makeMainLabel();
    stackbuttons1 = new platform::StackView(Qt::Vertical, this);
    stackbuttons1->setObjectName(QStringLiteral("stackbuttons1"));

    area->addStretch(1);
    area->addWidget(mainlabel);
    if (underLabel)
        area->addWidget(underLabel);
    area->addSpacing(24);
    area->addWidget(stackbuttons1);
    // The stretches 1 and 2 split the free height above and below the label and buttons one to
    // two.
    area->addStretch(2);
    addAnswerField(area);
}

void TypedAnswerScreen::addAnswerField(QVBoxLayout *area)
{
    area->addWidget(makeAnswerField());
    // The spacer is made against the task area when there is one, otherwise against the screen
    // itself.
    area->addWidget(bottomconstraint->makeSpacer(taskArea() ? taskArea() : this));
}

void TypedAnswerScreen::finishLoad()
{
    GrammarExerciseScreen::finishLoad();
    // The layout pass runs first so the field's geometry is current before it takes the keyboard.
    if (layout())
        layout()->activate();
    textfield->becomeFirstResponder();
}

void TypedAnswerScreen::viewDidAppear(bool animated)
{
    GrammarExerciseScreen::viewDidAppear(animated);
    if (textfield && platform::Keyboard::owner() == textfield) {
        if (layout())
            layout()->activate();
        keyboardWillShow(platform::Keyboard::currentNotification(textfield));
    }
}

void TypedAnswerScreen::keyboardWillShow(const platform::KeyboardNotification &note)
{
    // The keyboard's frame in the field's coordinates; one that does not reach the
    // field leaves the layout alone.
    const QRect keyboard(textfield->mapFrom(textfield->window(), note.endFrame.topLeft()), note.endFrame.size());
    if (!keyboard.intersects(textfield->rect()))
        return;
    // The constant is the negative keyboard height; example: a keyboard 300 high gives -300, the
    // room kept free under the field.
    bottomconstraint->setConstant(-keyboard.height());
}

void TypedAnswerScreen::keyboardWillHide(const platform::KeyboardNotification &note)
{
    Q_UNUSED(note)
    bottomconstraint->setConstant(0.0);
}

void TypedAnswerScreen::queueClearing()
{
    // A guarded pointer, so a field deleted before the delay ends is skipped rather than used.
    QPointer<platform::AnswerField> field = textfield;
    platform::MainQueue::after(this, kClearingDelayMs, [field] {
        if (field)
            field->setText(QStringLiteral(""));
    });
}

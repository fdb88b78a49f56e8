#pragma once

#include "grammar/exercises/GrammarExerciseScreen.h"
#include "platform/LayoutConstraint.h"

class QVBoxLayout;

// The keyboard-aware answer field of the typed exercise types (09, 11, 12): the
// skeleton's answer field `textfield`, the first responder from the load on; the
// constraint `bottomconstraint` under it, which makes room for a keyboard that covers
// the field and gives it back when the keyboard hides (0 at load and after every
// hiding, minus the keyboard's height while a keyboard that covers the field is
// shown); and the clearing of the field one second after every task shown, bound to
// the screen's lifetime.
class TypedAnswerScreen : public ExerciseScreenWith<GrammarExerciseScreen, KeyboardRoomOutlets> {
    Q_OBJECT

public:
    explicit TypedAnswerScreen(QWidget *parent = nullptr);

    // A field that took the keyboard at load, before the screen listened to it,
    // makes its room now.
    void viewDidAppear(bool animated) override;

    // How long a typed text stays in the field after the next task is shown.
    static constexpr int kClearingDelayMs = 1000;

protected:
    // The task area of the typed types: mainlabel, then `underLabel` (a type's box under
    // the task text, when given), an empty column stackbuttons1, and the answer field
    // (addAnswerField). By default without a box.
    void buildTypedArea(QVBoxLayout *area, QWidget *underLabel = nullptr);
    void buildTaskArea(QVBoxLayout *area) override { buildTypedArea(area); }
    // Adds `textfield` to the area, then the room that `bottomconstraint` keeps free.
    void addAnswerField(QVBoxLayout *area);
    // chosefont and chosetheme, then a layout pass and the field takes the keyboard.
    void finishLoad() override;
    void keyboardWillShow(const platform::KeyboardNotification &note) override;
    void keyboardWillHide(const platform::KeyboardNotification &note) override;
    // Empties the field one second from now (each queued clearing runs once, unless
    // the screen is gone by then). Every display of a task ends with it.
    void queueClearing();
};

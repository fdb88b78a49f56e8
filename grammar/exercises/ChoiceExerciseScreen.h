#pragma once

#include "grammar/exercises/GrammarExerciseScreen.h"

#include <QList>
#include <QStringList>

// The button-choice exercise types (01, 03, 04, 06, 07, 13, 15, 16): per task a text,
// the right answer and the options in shown order; an answer button's tap runs press.
class ChoiceExerciseScreen : public GrammarExerciseScreen {
    Q_OBJECT

public:
    explicit ChoiceExerciseScreen(QWidget *parent = nullptr);

    QStringList en;               // per task: the task text as stored (decrypted)
    QStringList answer0;          // per task: the right answer
    QList<QStringList> buttons;   // per task: the options in shown order
    QStringList finalresultpress; // per answered task: the option tapped

    int taskCount() const override { return int(en.size()); }

    // Judges buttons[index][tag of sender] against answer0[index] (exactly), counts,
    // shows the StatLine, writes the statistics row and moves on.
    void press(platform::ControlButton *sender);

protected:
    // The task area of the choice types: mainlabel, then the answer buttons: four in
    // two rows (makeAnswerButtonRows), or two in one column.
    void buildChoiceArea(QVBoxLayout *area, int buttonCount);
    // The options of a task on b1 to b4: b1 and b2 always; b3 with three or more;
    // b4 with four, when both stacks are rows; with fewer both stacks are columns
    // and the buttons without an option are disabled and hidden.
    void showOptions(const QStringList &options);
    void resetTasks() override;
    void answerTapped(platform::ControlButton *sender) override { press(sender); }
};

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

    // The tasks of this visit and the options tapped so far.
    struct Tasks {
        QStringList en;
        QStringList answer0;
        QList<QStringList> buttons;
        QStringList finalresultpress;
    };
    Tasks tasks() const { return {en, answer0, buttons, finalresultpress}; }

    int taskCount() const override { return int(en.size()); }

    // Judges buttons[index][tag of sender] against answer0[index] (exactly), counts,
    // shows the StatLine, writes the statistics row and moves on.
    void press(platform::ControlButton *sender);

protected:
    QStringList en;               // per task: the task text as stored (decrypted)
    QStringList answer0;          // per task: the right answer
    QList<QStringList> buttons;   // per task: the options in shown order
    QStringList finalresultpress; // per answered task: the option tapped

    // The task area of the choice types: mainlabel, then `underLabel` (a type's box
    // under the task text, when given), then the answer buttons: four in two rows
    // (makeAnswerButtonRows), or two in one column.
    void buildChoiceArea(QVBoxLayout *area, int buttonCount, QWidget *underLabel = nullptr);
    // Whether showOptions() turns both stacks with the number of options.
    enum class StackAxes { Kept, ByOptionCount };
    // The options of a task on b1 to b4: b1 and b2 always; b3 with three or more;
    // b4 with four, when both stacks are rows; with fewer both stacks are columns
    // and the buttons without an option are disabled and hidden.
    void showOptions(const QStringList &options) { showOptions(options, 2, StackAxes::ByOptionCount); }
    // Four answer buttons under the task text.
    void buildTaskArea(QVBoxLayout *area) override { buildChoiceArea(area, 4); }
    void resetTasks() override;
    void answerTapped(platform::ControlButton *sender) override { press(sender); }
    // The task of a row: en, answer0 and its options (keptOptions).
    void readChoiceTask(const GrammarTaskRow &row, const QStringList &always, const QStringList &optional);

    // The options on b1 to b4: the first `always` buttons get their titles and nothing
    // else; each further button is enabled, shown and titled while there is an option
    // for it, and disabled and hidden otherwise. ByOptionCount: both stacks horizontal
    // with four options, vertical with fewer.
    void showOptions(const QStringList &options, int always, StackAxes axes);
    // The options of a row: `always` of the columns taken as they are, then each of
    // the others unless it holds the UntranslatedMarker (each tested by itself),
    // shuffled.
    static QStringList keptOptions(const GrammarTaskRow &row, const QStringList &always, const QStringList &optional);
    // The signed review entry of the sentence, then the right answer on a line of its
    // own in the right colour, and after a wrong answer the given one on a third line
    // in the wrong colour; both in brackets when bracketed. The sentence keeps its
    // marks (for the emphasis over the whole review).
    platform::StyledText answerLinesEntry(int i, bool bracketed) const;
    // The options on the given buttons as styled titles: the task font, the text
    // colour and a justified paragraph, then the emphasis loop; nothing else of the
    // buttons changes.
    void showStyledOptionTitles(const QStringList &options, const QList<platform::ControlButton *> &answers);
    // Whether task i was answered with its right answer.
    bool answeredRight(int i) const { return finalresultpress.value(i) == answer0.value(i); }
};

#pragma once

#include "grammar/exercises/GrammarExerciseScreen.h"

#include <QList>
#include <QStringList>

// The outlets type 08 adds: a third row of word buttons with b5 and b6.
struct Type08Outlets {
    platform::StackView *stackbuttons3 = nullptr;
    platform::ControlButton *b5 = nullptr;
    platform::ControlButton *b6 = nullptr;
};

// Exercise type 08, sentence building: the sentence with its open slots in bold and up
// to six word buttons. The word of the first open slot fills it; any other word's
// button vanishes until the next right tap.
class ViewControllerNewSuperGrammarType08 : public ExerciseScreenWith<GrammarExerciseScreen, Type08Outlets> {
    Q_OBJECT

public:
    using ExerciseScreenWith::ExerciseScreenWith;

    // The task data, as read and answered so far.
    struct Tasks {
        int index2 = 0;
        QStringList en;
        QList<QStringList> answer0;
        QList<QStringList> buttons;
    };
    Tasks tasks() const { return {index2, en, answer0, buttons}; }

    int taskCount() const override { return int(en.size()); }

    // A tap on a word button.
    void press(platform::ControlButton *sender);

    // The word list of a row: answer_01 and answer_02, then each of answer_03 to
    // answer_06 that does not hold the UntranslatedMarker.
    static QStringList slotWords(const GrammarTaskRow &row);

protected:
    int index2 = 0;             // slots filled in the current task: the next word's place
    QStringList en;             // per task: the working copy, filled slots as "▲word▲"
    QList<QStringList> answer0; // per task: the slot words in slot order
    QList<QStringList> buttons; // per task: the same words, shuffled

    void buildTaskArea(QVBoxLayout *area) override;
    void resetTasks() override;
    void readTaskRow(const GrammarTaskRow &row) override;
    QList<platform::ControlButton *> answerButtons() const override;
    void applyTypeFonts() override;
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override;
    void finishReview(platform::StyledText &review) const override;
    // The share of completed tasks.
    int progressPercent() const override;
    void answerTapped(platform::ControlButton *sender) override { press(sender); }

private:
    // The sentence with its filled words bold in the right colour, without their marks.
    void emphasizeFilled(platform::StyledText &text) const;
    // The current task is done: the next one (or the review) comes.
    void completeTask();
};

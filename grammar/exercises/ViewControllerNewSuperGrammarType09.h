#pragma once

#include "grammar/exercises/TypedAnswerScreen.h"

// The outlets type 09 adds: the hint word and its area under the sentence.
struct Type09Outlets {
    platform::Label *mainlabel2 = nullptr; // the hint word
    QWidget *viewmainhelp = nullptr;       // the hint word's area
};

// Exercise type 09: a sentence with one gap and a hint word in bold beside it; the
// learner types the missing word or phrase and presses Return. One try per task.
class ViewControllerNewSuperGrammarType09 : public ExerciseScreenWith<TypedAnswerScreen, Type09Outlets> {
    Q_OBJECT

public:
    using ExerciseScreenWith::ExerciseScreenWith;

    // The task data, as read and answered so far.
    struct Tasks {
        QStringList en;
        QStringList word0;
        QStringList answer0;
        QStringList finalresultpress;
    };
    Tasks tasks() const { return {en, word0, answer0, finalresultpress}; }

    int taskCount() const override { return int(en.size()); }

protected:
    QStringList en;      // per task: the sentence, its gap between two "@"
    QStringList word0;   // per task: the hint word
    QStringList answer0; // per task: the right answer
    // per answered task: the stored answer when right, the typed text as typed when wrong
    QStringList finalresultpress;

    // The task data.
    void resetTasks() override;
    void readTaskRow(const GrammarTaskRow &row) override;
    // The views: the sentence with the hint word's box under it, and the answer field.
    void buildTaskArea(QVBoxLayout *area) override;
    void applyTypeFonts() override;
    void putAwayAnswerControls() override;
    // A task, its answer and its review entry.
    void showTask() override;
    void judgeTypedAnswer(const QString &typed) override;
    platform::StyledText reviewEntry(int i) const override;
};

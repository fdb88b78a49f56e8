#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// The outlets the hint-word choice types add: the task's word and the box under the
// task text that holds it.
struct HintWordChoiceOutlets {
    platform::Label *mainlabel2 = nullptr; // the task's word, in the bold font
    QWidget *viewmainhelp = nullptr;       // the box that holds it; hidden by the review
};

// The four-button choice types with a word for each task in a box under the task text
// (a hint word or a base word): types 06, 07 and 15.
class HintWordChoiceScreen : public ExerciseScreenWith<ChoiceExerciseScreen, HintWordChoiceOutlets> {
    Q_OBJECT

public:
    explicit HintWordChoiceScreen(QWidget *parent = nullptr);

    // The base's task data and this screen's own.
    struct Tasks : ChoiceExerciseScreen::Tasks {
        QStringList word0;
    };
    Tasks tasks() const { return {ChoiceExerciseScreen::tasks(), word0}; }

protected:
    QStringList word0; // per task: the decrypted word_00

    void buildTaskArea(QVBoxLayout *area) override;
    void resetTasks() override;
    // mainlabel2 gets boldfont, the answer buttons font.
    void applyTypeFonts() override;
    // Also empties mainlabel2 and hides viewmainhelp.
    void putAwayAnswerControls() override;
    // en, word0 and answer0 of a row.
    void readSentenceAndWord(const GrammarTaskRow &row);
};

#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 03: a sentence with an emphasised part; the learner picks the right
// one of two options, whose titles may carry emphasis of their own.
class ViewControllerNewSuperGrammarType03 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    using ChoiceExerciseScreen::ChoiceExerciseScreen;

protected:
    // Two answer buttons, one above the other.
    void buildTaskArea(QVBoxLayout *area) override { buildChoiceArea(area, 2); }
    // Both options, whatever they hold.
    void readTaskRow(const GrammarTaskRow &row) override;
    void showTask() override;
    // The sentence, then the right answer on a line of its own, then a wrong one.
    platform::StyledText reviewEntry(int i) const override { return answerLinesEntry(i, false); }
    void finishReview(platform::StyledText &review) const override;
};

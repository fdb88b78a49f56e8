#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 13: a sentence with an emphasised part; the learner names it with one
// of two to four options (a tense, a form, a meaning).
class ViewControllerNewSuperGrammarType13 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    using ChoiceExerciseScreen::ChoiceExerciseScreen;

protected:
    // Two options, and the third and the fourth each unless it holds the marker.
    void readTaskRow(const GrammarTaskRow &row) override;
    void showTask() override;
    void applyTypeFonts() override;
    // The sentence, then the right answer in brackets, then a wrong one in brackets;
    // then the emphasis over the whole review.
    platform::StyledText reviewEntry(int i) const override { return answerLinesEntry(i, true); }
    void finishReview(platform::StyledText &review) const override;
};

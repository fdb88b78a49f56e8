#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 01: a sentence with one gap; the learner picks the missing word or
// phrase from three or four answer buttons.
class ViewControllerNewSuperGrammarType01 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    using ChoiceExerciseScreen::ChoiceExerciseScreen;

protected:
    // Three options, and the fourth unless it holds the marker.
    void readTaskRow(const GrammarTaskRow &row) override;
    void applyTypeFonts() override;
    void showTask() override;
    // The sentence with its gap filled.
    platform::StyledText reviewEntry(int i) const override
    {
        return newReviewEntry().sign(answeredRight(i)).filledGap(en[i], finalresultpress.value(i), answer0[i]).styled();
    }
};

#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 04: a prompt in the learner's interface language (English where it has
// no translation) and four English answers on buttons with styled, justified titles.
class ViewControllerNewSuperGrammarType04 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    // The prompt of a row: the column of the interface language, or the English one
    // (its marked stretch cut out) where that is missing, empty or the marker.
    static QString prompt(const GrammarTaskRow &row, const QString &language);

    using ChoiceExerciseScreen::ChoiceExerciseScreen;

protected:
    void readTaskRow(const GrammarTaskRow &row) override;
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override;
    void finishReview(platform::StyledText &review) const override;
};

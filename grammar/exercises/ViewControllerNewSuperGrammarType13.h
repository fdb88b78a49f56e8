#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 13: a sentence with an emphasised part; the learner names it with one
// of two to four options (a tense, a form, a meaning).
class ViewControllerNewSuperGrammarType13 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    explicit ViewControllerNewSuperGrammarType13(QWidget *parent = nullptr);

protected:
    void buildTaskArea(QVBoxLayout *area) override;
    void readTaskRow(const GrammarTaskRow &row) override;
    void applyTypeFonts() override;
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override;
    void finishReview(platform::StyledText &review) const override;
};

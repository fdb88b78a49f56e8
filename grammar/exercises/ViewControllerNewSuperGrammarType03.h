#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 03: a sentence with an emphasised part; the learner picks the right
// one of two options, whose titles may carry emphasis of their own.
class ViewControllerNewSuperGrammarType03 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    explicit ViewControllerNewSuperGrammarType03(QWidget *parent = nullptr);

protected:
    void buildTaskArea(QVBoxLayout *area) override;
    void readTaskRow(const GrammarTaskRow &row) override;
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override;
    void finishReview(platform::StyledText &review) const override;
};

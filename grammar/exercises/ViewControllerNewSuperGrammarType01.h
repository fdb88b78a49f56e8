#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 01: a sentence with one gap; the learner picks the missing word or
// phrase from three or four answer buttons.
class ViewControllerNewSuperGrammarType01 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    explicit ViewControllerNewSuperGrammarType01(QWidget *parent = nullptr);

protected:
    void buildTaskArea(QVBoxLayout *area) override;
    void readTaskRow(const GrammarTaskRow &row) override;
    void applyTypeFonts() override;
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override;
};

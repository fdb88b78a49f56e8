#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 16: a sentence whose marked part is blanked, shown as a bold "___";
// three or four answer buttons.
class ViewControllerNewSuperGrammarType16 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    explicit ViewControllerNewSuperGrammarType16(QWidget *parent = nullptr);

protected:
    // The stored part is replaced by a marked blank as the task is read.
    void readTaskRow(const GrammarTaskRow &row) override;
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override { return answerLinesEntry(i, true); }
    void finishReview(platform::StyledText &review) const override;
    void buildTaskArea(QVBoxLayout *area) override { buildChoiceArea(area, 4); }
    void applyTypeFonts() override;
};

#pragma once

#include "grammar/exercises/ChoiceExerciseScreen.h"

// Exercise type 16: a sentence whose marked part is blanked, shown as a bold "___";
// three or four answer buttons.
class ViewControllerNewSuperGrammarType16 : public ChoiceExerciseScreen {
    Q_OBJECT

public:
    using ChoiceExerciseScreen::ChoiceExerciseScreen;

    // The task as shown: its marked part, which is never shown, replaced by a marked
    // blank.
    static QString blankedTask(const QString &stored);

protected:
    // Three options, and the fourth unless it holds the marker; the task blanked.
    void readTaskRow(const GrammarTaskRow &row) override;
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override { return answerLinesEntry(i, true); }
    void finishReview(platform::StyledText &review) const override;
    void applyTypeFonts() override;
};

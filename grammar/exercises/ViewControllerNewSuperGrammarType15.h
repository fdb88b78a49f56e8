#pragma once

#include "grammar/exercises/HintWordChoiceScreen.h"

// Exercise type 15: a sentence with its gap shown as "___", a hint word under it, and
// four answer buttons.
class ViewControllerNewSuperGrammarType15 : public HintWordChoiceScreen {
    Q_OBJECT

public:
    using HintWordChoiceScreen::HintWordChoiceScreen;

protected:
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override;
    // mainlabel too gets the task font: it shows a plain text.
    void applyTypeFonts() override;
    void finishReview(platform::StyledText &review) const override;
    // All four options, whatever they hold.
    void readTaskRow(const GrammarTaskRow &row) override;
};

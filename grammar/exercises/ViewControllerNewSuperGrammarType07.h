#pragma once

#include "grammar/exercises/HintWordChoiceScreen.h"

// Exercise type 07, hint-word choice: a sentence with its marked parts in bold, a hint
// word under it, and two to four answer buttons.
class ViewControllerNewSuperGrammarType07 : public HintWordChoiceScreen {
    Q_OBJECT

public:
    using HintWordChoiceScreen::HintWordChoiceScreen;

protected:
    void showTask() override;
    void finishReview(platform::StyledText &review) const override;
    platform::StyledText reviewEntry(int i) const override;
    // Two to four options: answer_03 and answer_04 drop on the marker.
    void readTaskRow(const GrammarTaskRow &row) override;
};

#pragma once

#include "grammar/exercises/ThreePartLineScreen.h"

// Exercise type 11: a line of three parts with a gap; the learner types the first
// gap's part. One try per line; the review marks each line right or wrong.
class ViewControllerNewSuperGrammarType11 : public ThreePartLineScreen {
    Q_OBJECT

public:
    using ThreePartLineScreen::ThreePartLineScreen;

protected:
    bool asksEveryGap() const override { return false; }
    void applyTypeFonts() override;
    void showTask() override;
    platform::StyledText reviewEntry(int i) const override;
};

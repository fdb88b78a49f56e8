#pragma once

#include "grammar/exercises/ThreePartLineScreen.h"

// Exercise type 12: a line of three parts with one or more gaps; the learner types
// every gap in turn from left to right, one try each. An answered gap shows its right
// part in the line; the next line follows when none is open. The review fills every
// gap with its answer, without signs.
class ViewControllerNewSuperGrammarType12 : public ThreePartLineScreen {
    Q_OBJECT

public:
    using ThreePartLineScreen::ThreePartLineScreen;

protected:
    bool asksEveryGap() const override { return true; }
    void applyTypeFonts() override;
    void showTask() override;
    int progressPercent() const override;
    platform::StyledText reviewEntry(int i) const override;
};

#pragma once

#include "grammar/exercises/HintWordChoiceScreen.h"

// Exercise type 06, word formation: a sentence with a blank, a base word under it, and
// four words formed from the base word with four stored affixes.
class ViewControllerNewSuperGrammarType06 : public HintWordChoiceScreen {
    Q_OBJECT

public:
    using HintWordChoiceScreen::HintWordChoiceScreen;

    // The word an affix forms: "-x" is a suffix (base + x); any other affix loses its
    // last character (its hyphen) and goes in front. An empty affix forms the base word.
    static QString formedWord(const QString &base, const QString &affix);

protected:
    platform::StyledText reviewEntry(int i) const override
    {
        return newReviewEntry().sign(answeredRight(i)).filledGap(en[i], finalresultpress.value(i), answer0[i]).styled();
    }
    void showTask() override;
    // Four options, one formed with each affix.
    void readTaskRow(const GrammarTaskRow &row) override;
};

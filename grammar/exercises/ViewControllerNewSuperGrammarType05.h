#pragma once

#include "grammar/exercises/GapTextScreen.h"

// Exercise type 05: a text with many gaps; the learner taps a gap and types its word.
class ViewControllerNewSuperGrammarType05 : public TypedGapTextScreen {
    Q_OBJECT

public:
    using TypedGapTextScreen::TypedGapTextScreen;
};

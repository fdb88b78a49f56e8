#include "grammar/exercises/ExerciseScreens.h"

#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType02.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType03.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType05.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType09.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType10.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType13.h"
#include "platform/Storyboard.h"

namespace grammar {

void registerExerciseScreens(const QString &storyboard)
{
    using platform::Storyboard;
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType01>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType01"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType02>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType02"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType05>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType05"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType09>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType09"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType10>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType10"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType03>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType03"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType13>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType13"));
}

} // namespace grammar

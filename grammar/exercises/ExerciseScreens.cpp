#include "grammar/exercises/ExerciseScreens.h"

#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"
#include "platform/Storyboard.h"

namespace grammar {

void registerExerciseScreens(const QString &storyboard)
{
    using platform::Storyboard;
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType01>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType01"));
}

} // namespace grammar

#include "grammar/exercises/ExerciseScreens.h"

#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType02.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType03.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType04.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType05.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType06.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType07.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType08.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType09.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType10.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType11.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType12.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType13.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType14.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType15.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType16.h"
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
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType11>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType11"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType12>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType12"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType14>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType14"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType04>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType04"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType06>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType06"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType07>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType07"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType08>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType08"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType15>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType15"));
    Storyboard::registerScreen<ViewControllerNewSuperGrammarType16>(storyboard,
                                                                    QStringLiteral("ViewControllerNewSuperGrammarType16"));
}

} // namespace grammar

#pragma once

#include <QString>

namespace grammar {

// The grammar storyboard's name, as settings_module_grammar names it.
inline const QString kGrammarStoryboard = QStringLiteral("Grammar");

// Registers the exercise screens that exist under "ViewControllerNewSuperGrammar" +
// "TypeNN" in the grammar storyboard. A type without a screen is not registered, so
// the course shows its notice for it.
void registerExerciseScreens(const QString &storyboard = kGrammarStoryboard);

} // namespace grammar

#pragma once

namespace grammar {

// Registers the course screen in the grammar module's storyboard ("Grammar", as
// settings_module_grammar names it). The chooser and the exercise screens register
// themselves in the same storyboard.
void registerGrammarStoryboard();

} // namespace grammar

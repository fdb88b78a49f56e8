#pragma once

namespace grammar {

// Registers the course screen in the grammar module's storyboard ("Grammar", as
// settings_module_grammar names it). The chooser and the exercise screens register
// themselves in the same storyboard.
void registerGrammarStoryboard();

// Arranges for the theory pages' URL schemes to be registered before the application
// object exists (platform::addBeforeApplicationHook). Called by the entry point
// before applicationMain.
void registerWebSchemes();

} // namespace grammar

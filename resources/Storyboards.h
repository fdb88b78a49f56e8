#pragma once

namespace resources {

// Registers every storyboard of the application with platform::Storyboard: which
// screen each (storyboard, identifier) pair makes, and each storyboard's initial
// screen.
void registerStoryboards();

} // namespace resources

#pragma once

#include <QString>

class DudoConfig;

namespace platform {
class ViewController;
}

// Where the home screen's buttons lead: each opens a screen full screen, without
// animation, over `home`. A screen that is not part of this build leaves the tap
// doing nothing.
namespace home {

// The reading library of texts (chose1 0) or books (1), from `home`'s own storyboard;
// the choice is kept in `mc.readingSelection().chose1` for the library to read.
void openLibrary(platform::ViewController *home, DudoConfig *mc, int chose1);

// The grammar course, by the storyboard and screen its module settings name.
void openGrammar(platform::ViewController *home, const DudoConfig &mc);

// A module by its settings file in the bundle, read at every tap: the file names the
// module's storyboard and screen.
void openModule(platform::ViewController *home, const QString &moduleSettingsFile);

} // namespace home

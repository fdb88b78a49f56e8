#pragma once

class DudoConfig;

// What the home screen and the reading library share as they load and appear: the
// chosen interface language, copied from the learner's settings into the shared
// object as a screen loads (the course copies it the same way), and the main
// module's interface texts, loaded in that
// language each time a screen appears (so a language chosen in the interface-language
// module shows as soon as either screen is shown again).
class MainInterface {
public:
    // chosenlangkey and chosenlangstring of mc.languages() := the settings' values
    // (null without).
    static void takeChosenLanguage(DudoConfig &mc);
    // localization_app of mc.texts() := the texts of the table named by
    // bazalocalizationname and bazalocalizationtable of settings_module_main_quorlith,
    // in the chosen language.
    static void loadTexts(DudoConfig &mc);
};

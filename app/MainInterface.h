#pragma once

class DudoConfig;

// What the home screen and the reading library share as they load and appear: the
// chosen interface language, copied from the learner's settings into the shared
// object as a screen loads, and the main module's interface texts, loaded in that
// language each time a screen appears (so a language chosen in the interface-language
// module shows as soon as either screen is shown again).
class MainInterface {
public:
    // mc.languages().chosenlangkey and mc.languages().chosenlangstring := the settings' values (null without).
    static void takeChosenLanguage(DudoConfig &mc);
    // mc.texts().localization_app := the texts of the table named by bazalocalizationname and
    // bazalocalizationtable of settings_module_main_quorlith, in the chosen language.
    static void loadTexts(DudoConfig &mc);
};

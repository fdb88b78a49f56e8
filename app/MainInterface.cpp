/*
 * Copies the chosen language from the learner's settings into the shared configuration, and loads
 * the app's localized texts from the database and table named in the main module's settings.
 */
#include "app/MainInterface.h"

#include "app/DudoConfig.h"

void MainInterface::takeChosenLanguage(DudoConfig &mc)
{
    // An absent setting reads as a null QString, which overwrites the field.
    mc.languages().chosenlangkey = mc.settings().setting(QStringLiteral("chosenlangkey"));
    mc.languages().chosenlangstring = mc.settings().setting(QStringLiteral("chosenlangstring"));
}

void MainInterface::loadTexts(DudoConfig &mc)
{
    const QVariantMap &module = mc.settings_module_main();
    mc.texts().localization_app =
        mc.localizationwithbase(module.value(QStringLiteral("bazalocalizationname")).toString(),
                                module.value(QStringLiteral("bazalocalizationtable")).toString());
}

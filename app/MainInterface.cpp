#include "app/MainInterface.h"

#include "app/DudoConfig.h"

void MainInterface::takeChosenLanguage(DudoConfig &mc)
{
    mc.chosenlangkey = mc.setting(QStringLiteral("chosenlangkey"));
    mc.chosenlangstring = mc.setting(QStringLiteral("chosenlangstring"));
}

void MainInterface::loadTexts(DudoConfig &mc)
{
    mc.localization_app =
        mc.localizationwithbase(mc.settings_module_main.value(QStringLiteral("bazalocalizationname")).toString(),
                                mc.settings_module_main.value(QStringLiteral("bazalocalizationtable")).toString());
}

#pragma once

// The drill's named colours, shared by its scene and its screen.

#include <QString>

namespace reading::drilllook {

inline const QString kBackground = QStringLiteral("color_module_main_quorlith_app_background");

// The text and background colour names of colour theme 0 to 3.
inline QString themeText(int theme)
{
    return QStringLiteral("color_module_main_quorlith_system_settings_text%1").arg(theme + 1);
}
inline QString themeBackground(int theme)
{
    return QStringLiteral("color_module_main_quorlith_system_settings_background%1").arg(theme + 1);
}

} // namespace reading::drilllook

#pragma once

#include "grammar/course/CoursePage.h"
#include "platform/DisplaySettings.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

class DudoConfig;
class QObject;

namespace platform {
class Button;
}

namespace grammar {

// The course page's settings panel: font size steps within the width's limits, the
// three families, light or dark, and the page colours of the appearance in force. It
// works on the panel's buttons and the settings store; the course screen wires the
// buttons and rebuilds its page after a change.
class CoursePageSettings {
public:
    // The panel's buttons: smaller font, light or dark, larger font, the three families.
    struct Buttons {
        platform::Button *settingsb1 = nullptr;
        platform::Button *settingsb2 = nullptr;
        platform::Button *settingsb3 = nullptr;
        platform::Button *settingsb4 = nullptr;
        platform::Button *settingsb5 = nullptr;
        platform::Button *settingsb6 = nullptr;
    };
    using Text = std::function<QString(const QString &key)>;

    CoursePageSettings(DudoConfig *mc, const Buttons &buttons, Text text);

    // The family buttons' titles and fonts, and every button's action for as long as
    // `context` lives; `pageChanged` follows each change (the page is built anew).
    void wire(QObject *context, std::function<void()> pageChanged);
    // The font size limits, step and factor of a screen `width` wide.
    void chooseFontLimits(int width);

    // The buttons' actions, each followed by `pageChanged`: the font one size smaller or
    // larger within the limits, the families Noto Sans, Roboto and Open Sans, and light
    // becoming dark and dark light.
    void fontmin();
    void fontmax();
    void font1();
    void font2();
    void font3();
    void theme();
    // The page font of the stored choices, marked on the panel.
    void chosefont();
    // The page colours of the appearance in force, and the light-or-dark button's title.
    void chosetheme();

    // Colours and font of the page as last chosen.
    const PageStyle &style() const { return style_; }

    // "#RRGGBBAA", upper-case hexadecimal.
    static QString hexStringFromColor(const QColor &color);

private:
    void fontChanged();

    DudoConfig *mc_ = nullptr;
    Buttons buttons_;
    Text text_;
    std::function<void()> pageChanged_;
    std::optional<platform::DisplaySettings> display_; // made at load, for this width
    int settingschose1koef = 0; // the page's factor over the font size (limits and step: display_)
    PageStyle style_;
};

} // namespace grammar

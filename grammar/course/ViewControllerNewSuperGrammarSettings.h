#pragma once

#include "grammar/course/CoursePage.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class DisplaySettingsPanel;
class DudoConfig;
class QObject;

namespace platform {
class Button;
}

namespace grammar {

// The course page's settings: the shared display-settings panel on the course's six
// buttons (font size steps, the three families, light or dark), and what the page takes
// from it and from the appearance in force: its font, its web-font link and its colours.
// The course screen rebuilds its page after every change.
class CoursePageSettings {
public:
    using Text = std::function<QString(const QString &key)>;

    // `settingsb`: the panel's buttons settingsb1 to settingsb6, in order (smaller font,
    // light or dark, larger font, the three families).
    CoursePageSettings(DudoConfig *mc, QList<platform::Button *> settingsb, Text text);

    // Makes the panel on the buttons, owned by `context`; `pageChanged` follows each
    // change (the page is built anew).
    void wire(QObject *context, std::function<void()> pageChanged);
    // The font sizes of a screen `width` wide, and the stored choices.
    void chooseFontLimits(int width);
    // The panel: its buttons' actions and the settings it keeps.
    DisplaySettingsPanel *panel() const { return panel_; }

    // The page font of the stored choices.
    void chosefont();
    // The page colours of the appearance in force, and the light-or-dark button's title.
    void chosetheme();

    // Colours and font of the page as last chosen.
    const PageStyle &style() const { return style_; }

    // "#RRGGBBAA", upper-case hexadecimal.
    static QString hexStringFromColor(const QColor &color);

private:
    DudoConfig *mc_ = nullptr;
    QList<platform::Button *> settingsb_;
    Text text_;
    DisplaySettingsPanel *panel_ = nullptr; // made by wire(), owned by its context
    PageStyle style_;
};

} // namespace grammar

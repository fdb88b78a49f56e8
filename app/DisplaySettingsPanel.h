#pragma once

#include "platform/DisplaySettings.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace platform {
class Button;
class ControlButton;
} // namespace platform

// The display-settings panel of the exercise screens, the course page and the reading
// drill: "smaller" and "larger", the three font families with the one in use marked,
// and either the light/dark toggle (grammar) or the four colour themes (reading), all
// kept through one platform::DisplaySettings.
//
// Each screen makes and lays out the panel's buttons in its own look and hands them
// over; the panel gives the family buttons their names and fonts, acts on their taps
// (a control button on touch-up-inside, any other button on clicked), stores every
// choice in the learner's settings, logs a choice whose settings file could not be
// written (one warning per tap), marks the family and theme in use, and then tells the
// screen what to apply again: fontChosen() after a size or family, themeChosen()
// after a theme or the light/dark toggle.
class DisplaySettingsPanel : public QObject {
    Q_OBJECT

public:
    struct Buttons {
        platform::Button *smaller = nullptr;
        platform::Button *larger = nullptr;
        QList<platform::Button *> families; // Noto Sans, Roboto, Open Sans
        platform::Button *lightDark = nullptr; // grammar screens
        QList<platform::Button *> themes;      // reading: themes 1 to 4
    };

    // The grammar screens' six buttons, settingsb1 to settingsb6: smaller, light or
    // dark, larger, Noto Sans, Roboto, Open Sans.
    static Buttons grammarButtons(const QList<platform::Button *> &settingsb);

    // How a family or theme button shows whether it is the one in use: its border.
    struct Marks {
        QString chosenColor;
        double chosenWidth = 0;
        QString otherColor; // empty: no border
        double otherWidth = 0;
    };

    // `owner` names the screen in the log.
    DisplaySettingsPanel(const QString &owner, Buttons buttons, Marks marks, QObject *parent);

    // Reads the settings under `keys` from `store` for a screen `width` points wide,
    // and marks the choices in force. Until then the buttons do nothing.
    void load(platform::SettingsStore *store, const platform::DisplaySettings::Keys &keys, int width);
    bool isLoaded() const { return display_.has_value(); }
    // The settings in force (only once loaded).
    const platform::DisplaySettings &display() const { return *display_; }

    // What the buttons do.
    void smaller() { stepFontSize(-1); }
    void larger() { stepFontSize(+1); }
    void chooseFamily(int index);
    void chooseTheme(int index);
    // Light or dark for the whole window (not stored).
    void toggleLightDark();

    // The light/dark button's title for the style in force: `whenDark` offers light,
    // `whenLight` offers dark.
    void showLightDark(const QString &whenDark, const QString &whenLight);
    // Borders the family and the theme in use.
    void markChoices();

    // Gives a size button its image (24 by 24) in the named colour of the style in
    // force; the image's name also names the button for screen readers.
    static void showImage(platform::Button *button, const QString &image, const QString &colorName);
    // A button of the panel: rounded, framed in `borderColor`, at least 40 high, its
    // title 15 pixels high in `titleColor`. The screen adds its background and its
    // highlight.
    static platform::ControlButton *makeButton(const QString &name, QWidget *parent, const QString &borderColor,
                                               const QString &titleColor);

signals:
    void fontChosen();
    void themeChosen();

private:
    void stepFontSize(int direction);
    void wire(platform::Button *button, std::function<void()> action);
    // After a choice was stored: logs a failed write, marks the choices, and has the
    // screen `apply` it.
    void chosen(bool written, const char *what, void (DisplaySettingsPanel::*apply)());

    QString owner_;
    QList<QPointer<platform::Button>> families_;
    QList<QPointer<platform::Button>> themes_;
    QPointer<platform::Button> lightDark_;
    Marks marks_;
    std::optional<platform::DisplaySettings> display_;
};

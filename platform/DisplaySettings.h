#pragma once

#include <QString>

namespace platform {

// Where display choices are kept: the learner's settings, one string per key.
// A null QString from setting() stands for "no value".
class SettingsStore {
public:
    virtual ~SettingsStore() = default;
    virtual QString setting(const QString &key) const = 0;
    virtual void setSetting(const QString &key, const QString &value) = 0;
    // Writes the settings to their file; false when they were not written.
    virtual bool saveSettings() const = 0;
};

// The reading display of a screen: its width band with the font-size limits, the
// chosen font size and family, and (for the reading screens) the colour theme.
// No widgets: a screen reads the values here and applies them to its views.
//
// One rule for the size: the size a screen draws with and the size the smaller and
// larger buttons step from are the same value, fontSize(): the stored size kept
// within the band's limits, or the band's default when no usable size is stored.
// So a size stored in a wider window ("34") draws as this band's maximum and the
// first "smaller" goes one step below that maximum.
//
// Light and dark are not stored: they are the window's override
// (Appearance::toggleOverride()). The colour themes of the reading screens are.
//
// Use:
//     platform::DisplaySettings display(mc, {"settingschose1", "settingschose2",
//                                            "settingschose3"}, width());
//     font = platform::Fonts::font(display.fontFamily(), display.fontSize());
//     statFont = platform::Fonts::font(display.fontFamily(), display.statLineSize());
//     display.stepFontSize(+1);      // "larger": stores and writes the settings file
//     display.setFontChoice(1);      // Roboto
//     switch (display.colourTheme()) { ... }   // 0 to 3
class DisplaySettings {
public:
    // The three bands of screen width: up to 399, 400 to 699, 700 and more.
    enum class WidthBand { Narrow, Medium, Wide };

    // What a width band allows.
    struct FontBand {
        int min = 0;          // smallest font size
        int max = 0;          // largest font size
        int step = 2;         // what "smaller" and "larger" change the size by
        int defaultSize = 0;  // the size when none is stored (also the first-run default)
        int statLineReduction = 0; // how much smaller a StatLine is than the text
        int pageScale = 1;    // pixels per size unit on a web page (theory pages)
    };

    // The settings keys of one screen family. `theme` is empty where the screen has
    // no colour themes.
    struct Keys {
        QString size;
        QString family;
        QString theme;
    };

    // The band of a width in points (the one place the band limits live).
    static WidthBand widthBand(int width);
    static FontBand fontBand(int width);
    // A stored size read by the rule above: within the band, or its default.
    static int clampedSize(const QString &stored, const FontBand &band);
    // The family button of a stored choice: "0" is 0 (Noto Sans), "1" is 1 (Roboto),
    // anything else 2 (Open Sans), as Fonts::familyForChoice() reads it.
    static int familyIndex(const QString &choice);
    // The colour theme of a stored choice: "0", "1", "2" are 0, 1, 2; anything else 3.
    static int themeIndex(const QString &choice);

    DisplaySettings(SettingsStore *store, Keys keys, int width);

    int width() const { return width_; }
    WidthBand widthBand() const { return widthBand(width_); }
    const FontBand &band() const { return band_; }

    // The stored size as stored ("" or null when none).
    QString storedFontSize() const;
    // The size to draw with and to step from.
    int fontSize() const;
    // The size of a StatLine beside text of fontSize().
    int statLineSize() const { return fontSize() - band_.statLineReduction; }
    // The chosen family's name (Fonts::familyForChoice) and its button, 0 to 2.
    QString fontFamily() const;
    int fontChoice() const;
    int colourTheme() const;

    // "smaller" (direction < 0) or "larger" (> 0): fontSize() moved by one step,
    // kept within the band, stored (even when unchanged) and written. The result of
    // the write.
    bool stepFontSize(int direction);
    // Stores "0", "1" or "2" as the family and writes the settings.
    bool setFontChoice(int index);
    // Stores "0" to "3" as the colour theme and writes the settings.
    bool setColourTheme(int index);

private:
    bool store(const QString &key, const QString &value);

    SettingsStore *store_ = nullptr;
    Keys keys_;
    int width_ = 0;
    FontBand band_;
};

} // namespace platform

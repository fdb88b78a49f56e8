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
// The width bands are one table (fontBand()): every screen that sizes by width takes
// its band from here, and so do the first-run defaults of the stored sizes.
//
// The size rule: a stored size that reads as a positive whole number is drawn as
// stored, also when it lies outside this width's band (it was chosen in a window of
// another width). Only a missing or unreadable size gives way to the band's default,
// the reading or the grammar one as the screen's keys say. The smaller and larger
// buttons step from the size drawn and each clamps only at its own end: a size
// outside the band moves by one step toward it with the button that points there,
// and goes to the band's edge with the other ("34" in the narrow band: "smaller"
// stores "32", "larger" stores "22").
//
// Light and dark are not stored: they are the window's override
// (Appearance::toggleOverride()). The colour themes of the reading screens are.
//
// Use:
//     platform::DisplaySettings display(mc, keys, width());
//     font = platform::Fonts::font(display.fontFamily(), display.fontSize());
//     statFont = platform::Fonts::font(display.fontFamily(), display.statLineSize());
//     display.stepFontSize(+1);      // "larger": stores and writes the settings file
//     display.setFontChoice(1);      // Roboto
//     switch (display.colourTheme()) { ... }   // 0 to 3
class DisplaySettings {
public:
    // The three bands of screen width: up to 399, 400 to 699, 700 and more.
    enum class WidthBand { Narrow, Medium, Wide };

    // Whose default a size takes when none is stored: the reading screens' (the
    // home screen's first run writes it) or the grammar screens' (written with the
    // first choice of the explanation languages).
    enum class SizeDefault { Reading, Grammar };

    // What a width band allows.
    struct FontBand {
        int min = 0;               // smallest size the buttons step to
        int max = 0;               // largest size the buttons step to
        int step = 2;              // what "smaller" and "larger" change the size by
        int readingDefault = 0;    // the reading screens' size when none is stored
        int grammarDefault = 0;    // the course page's and the exercises' likewise
        int statLineReduction = 0; // how much smaller a StatLine is than the text
        int pageScale = 1;         // pixels per size unit on a web page (theory pages)

        int defaultSize(SizeDefault which) const
        {
            return which == SizeDefault::Reading ? readingDefault : grammarDefault;
        }
    };

    // The settings keys of one screen family and whose default size it takes.
    // `theme` is empty where the screen has no colour themes.
    struct Keys {
        QString size;
        QString family;
        QString theme;
        SizeDefault sizeDefault = SizeDefault::Grammar;
    };

    // The band of a width in points, and what it allows (the one table).
    static WidthBand widthBand(int width);
    static FontBand fontBand(int width);
    // A stored size read by the rule above: the stored value when it is a positive
    // whole number, else `fallback`.
    static int sizeOrDefault(const QString &stored, int fallback);
    // One "smaller" (direction < 0) or "larger" (> 0) from `size` in `band`: a step
    // in that direction, clamped only at the band's end in that direction.
    static int steppedSize(int size, int direction, const FontBand &band);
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
    // The size to draw with and to step from: the stored one, or the default.
    int fontSize() const;
    // This screen's default for its band.
    int defaultFontSize() const { return band_.defaultSize(keys_.sizeDefault); }
    // The size of a StatLine beside text of fontSize().
    int statLineSize() const { return fontSize() - band_.statLineReduction; }
    // The chosen family's name (Fonts::familyForChoice) and its button, 0 to 2.
    QString fontFamily() const;
    int fontChoice() const;
    int colourTheme() const;

    // "smaller" (direction < 0) or "larger" (> 0): steppedSize() from fontSize(),
    // stored (even when unchanged) and written. The result of the write.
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

#pragma once

#include <QPointer>
#include <QString>

#include <vector>

class QLabel;
class QWidget;

namespace platform {
class Button;
}

namespace home {

class ImageView;

// The home screen's views under their outlet names (weak: null when the scene has no
// such view).
struct HomeOutlets {
    // Module views, pushed in at every appearance; v3 is never shown.
    QPointer<QWidget> v0, v1, v2, v3, v4, v5, v6;
    // Module buttons: b1 texts, b2 books, b3 nothing, b4 grammar, b6 settings panel.
    QPointer<platform::Button> b1, b2, b3, b4, b6;
    // The quote and its author.
    QPointer<QLabel> l01, l02;
    // Captions of the module buttons (l3 never gets a text).
    QPointer<QLabel> l1, l2, l3, l4, l6;
    // The settings panel and its six animated rows.
    QPointer<QWidget> viewsettings;
    QPointer<QWidget> viewsettings1, viewsettings2, viewsettings3, viewsettings4, viewsettings5, viewsettings6;
    QPointer<QWidget> settingsl1view, settingsl2view, settingsl3view, settingsl4view, settingsl5view,
        settingsl6view;
    QPointer<QLabel> settingsl1, settingsl3, settingsl4, settingsl5, settingsl6;
    // Panel entries: settingsb1 closes, settingsb3 notifications, settingsb4 further
    // apps, settingsb5 store review, settingsb6 interface language.
    QPointer<platform::Button> settingsb1, settingsb3, settingsb4, settingsb5, settingsb6;
    QPointer<ImageView> settingsi1, settingsi2, settingsi3, settingsi4, settingsi5, settingsi6;
    QPointer<QWidget> settingsi1view, settingsi2view, settingsi3view, settingsi4view, settingsi5view,
        settingsi6view;
};

// A size of the built scene that follows the width band: a font's pixel size, a
// minimum height, a square's side or an image's side, given for the narrowest band.
struct Styled {
    enum Kind { Font, BoldFont, MinimumHeight, Square, Image };
    QPointer<QWidget> widget;
    Kind kind;
    int base;
};

// The built scene: its outlets, the column that holds them (centred by the screen),
// the header's application name (left out by the screen when the header is too
// narrow) and the sizes that follow the width band.
struct HomeScene {
    HomeOutlets outlets;
    QPointer<QWidget> column;
    QPointer<QLabel> appName;
    std::vector<Styled> styled;
};

// Makes the home screen's views in `screen`: the header (application name and the
// settings button), the quote card, the library tiles and the grammar row, and over
// them the settings panel, closed, its layouts off until it is first shown. The quote
// card (v0) and the panel report their events to `screen`'s event filter. The band
// sizes are recorded, not applied: the screen applies them for its width.
HomeScene buildHomeScene(QWidget *screen);

// The screen's background colour of the asset catalogue.
extern const QString kBackground;

// The quote's largest and smallest font sizes (the largest for the narrowest band).
constexpr int kQuotePixelSize = 23;
constexpr int kQuoteSmallestPixelSize = 13;

} // namespace home

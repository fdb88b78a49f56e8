#pragma once

#include "app/HomeFirstRun.h"
#include "app/ReadingStatistics.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <vector>

class DudoConfig;
class QLabel;

namespace platform {
class Button;
}
namespace home {
class ImageView;
}

// The home screen, initial screen of the main storyboard, and the hub every module
// opens from: a quote drawn anew each time the screen is shown, the module buttons
// (texts, books, grammar) pushed in with animations, and the settings panel
// (notifications, store review, further apps, interface language).
//
// Its load runs the first-run set-up while it is due (HomeFirstRun: the reading
// statistics table, the interface language and the reading display settings for the
// screen's width) and takes the chosen interface language; each appearance loads the
// interface texts (MainInterface, shared with the reading library). The quote comes
// from home::randomQuote. The screen itself runs no SQL.
//
// A screen derived from it may override buildLayout() to build a scene of its own; the
// outlets below then stay null and every step that uses them skips them.
class ViewController : public platform::ViewController {
    Q_OBJECT

public:
    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    void viewDidAppear(bool animated) override;
    // The entrance animation of the module views, the panel hidden and a new quote.
    void showanimation();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Actions (touch up inside). An action is named after its button; the trailing
    // underscore keeps it apart from the outlet of the same name.
    void b1_(QObject *sender);         // the texts library
    void b2_(QObject *sender);         // the books library
    void b3_(QObject *sender);         // no action
    void b4_(QObject *sender);         // the grammar course
    void b6_(QObject *sender);         // opens or closes the settings panel
    void settingsb1_(QObject *sender); // closes the panel (sends b6_)
    void settingsb3_(QObject *sender); // notification permission
    void settingsb4_(QObject *sender); // further apps
    void settingsb5_(QObject *sender); // store review
    void settingsb6_(QObject *sender); // interface language

    // Names of the files the home screen's first run keeps in the documents folder.
    static inline const QString &kFirstRunMarker = HomeFirstRun::kMarker;             // firtsun.plist
    static inline const QString &kReadingStatistics = ReadingStatistics::kFileName;  // bazatests.db

    // --- outlets (weak: null when the scene has no such view) ---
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
    QPointer<home::ImageView> settingsi1, settingsi2, settingsi3, settingsi4, settingsi5, settingsi6;
    QPointer<QWidget> settingsi1view, settingsi2view, settingsi3view, settingsi4view, settingsi5view,
        settingsi6view;

    // The shared configuration object, set at load.
    DudoConfig *mc = nullptr;

protected:
    // Builds the home screen's scene and sets the outlets; runs first in viewDidLoad,
    // as a storyboard scene exists before its screen loads. A derived screen with a
    // scene of its own overrides it.
    virtual void buildLayout();

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A size of the built scene that follows the width band: a font's pixel size, a
    // minimum height, a square's side or an image's side, given for the narrowest band.
    struct Styled {
        enum Kind { Font, BoldFont, MinimumHeight, Square, Image };
        QPointer<QWidget> widget;
        Kind kind;
        int base;
    };
    void style(QWidget *widget, Styled::Kind kind, int base);
    void applyMetrics();
    void applyBandSizes();
    void wireButtons();
    void openLibrary(int chose1);
    void presentFromStoryboard(const QString &storyboard, const QString &identifier);
    void openModule(const QString &moduleSettingsFile);
    void drawQuote();
    void fitQuote();
    void fitHeader();

    // Layout bookkeeping of the built scene (fonts and sizes by width band).
    std::vector<Styled> styled_;
    QPointer<QWidget> column_;
    QPointer<QLabel> appName_;
    int band_ = -1;
    // Counts the openings of the settings panel: the deferred hide of a close leaves
    // a panel that was opened again meanwhile alone.
    quint64 panelOpenings_ = 0;
};

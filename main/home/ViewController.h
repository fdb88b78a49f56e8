#pragma once

#include "app/HomeFirstRun.h"
#include "app/ReadingStatistics.h"
#include "main/home/HomeAnimations.h"
#include "main/home/HomeScene.h"
#include "platform/ViewController.h"

#include <QPointer>

#include <vector>

class DudoConfig;
class QLabel;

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
// The screen keeps its lifecycle, its outlets and their wiring, and the sizes that
// follow the window's width band; the rest is done beside it: the scene is built by
// home::buildHomeScene (HomeScene.h), which hands over the outlets (home::HomeOutlets);
// the module entrance and the settings panel animate in HomeAnimations; the buttons'
// destinations are in HomeNavigation and the requests to the system in HomeRequests.
//
// The outlets are the screen's own through the protected home::HomeOutlets base: the
// screen and a screen derived from it read them by their names, everyone else reads
// them through views(), which cannot reseat them.
//
// A screen derived from it may override buildLayout() to build a scene of its own; the
// outlets then stay null and every step that uses them skips them.
class ViewController : public platform::ViewController, protected home::HomeOutlets {
    Q_OBJECT

public:
    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    // The home scene's views under their outlet names (null where the scene has none).
    const home::HomeOutlets &views() const { return *this; }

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

    // The shared configuration object, set at load.
    DudoConfig *config() const { return mc; }

protected:
    // Builds the home screen's scene and sets the outlets; runs first in viewDidLoad,
    // as a storyboard scene exists before its screen loads. A derived screen with a
    // scene of its own overrides it.
    virtual void buildLayout();

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using Styled = home::Styled;

    void applyMetrics();
    void applyBandSizes();
    void wireButtons();
    void drawQuote();
    void fitQuote();
    void fitHeader();

    // Layout bookkeeping of the built scene (fonts and sizes by width band).
    std::vector<Styled> styled_;
    QPointer<QWidget> column_;
    QPointer<QLabel> appName_;
    int band_ = -1;
    home::SettingsPanelAnimation panel_;
    DudoConfig *mc = nullptr;
};

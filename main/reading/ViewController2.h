#pragma once

#include "app/ReadingStatistics.h"
#include "main/reading/DrillText.h"
#include "main/reading/ReadingContent.h"
#include "platform/StyledText.h"
#include "platform/ViewController.h"

#include <QFont>
#include <QPointer>
#include <QStringList>

#include <optional>

class DisplaySettingsPanel;
class DudoConfig;

namespace platform {
class ActivityIndicator;
class ControlButton;
class Label;
class RotatingButton;
class StackView;
class TextView;
}

namespace reading {

// The height of a view that a screen changes by its constant, as a layout
// constraint does.
class HeightConstraint {
public:
    void attach(QWidget *view) { view_ = view; }
    double constant() const { return constant_; }
    void setConstant(double constant);

private:
    QPointer<QWidget> view_;
    double constant_ = 100.0;
};

} // namespace reading

// The reading drill: one chapter of a book (or part of a text) as a gap text. Every
// occurrence of a cut word is a gap; the learner fills the gaps in text order by
// choosing among two or three words. The counts and the text with its state are kept
// per chapter in the reading statistics, so a drill resumes where it was left; the
// reload button starts the chapter afresh. The screen carries the reading settings
// panel (font size, family and colour theme).
//
// Opened by the library with the ReadingSelection filled in: chose1 (1 books, 0
// texts), chose2 (book or text), chose3 (chapter or part id), chose4 (its title).
class ViewController2 : public platform::ViewController {
    Q_OBJECT

public:
    explicit ViewController2(QWidget *parent = nullptr);
    ~ViewController2() override;

    void viewDidLoad() override;

    // Loads the chapter: restores its stored text or queues the building of a new one.
    void set1();
    // Marks the first open gap as current and prepares its choices.
    void nextindex();
    void setbuttons();
    // Judges a choice (sender: a choice button, tag 0 to 2).
    void buttonpress(platform::ControlButton *sender);
    void showstat();
    // The statistics row: made after a build, updated after each choice.
    void addstat();
    void savestat1();
    void savestat2();

    void buttonnext_(QObject *sender);
    void buttonreload_(QObject *sender);
    void buttonclose_(QObject *sender);

    // The settings panel: settingsb1 smaller, settingsb2 larger, settingsb3 to
    // settingsb5 the families, settingsb6 to settingsb9 the themes 1 to 4, and the
    // settings they keep.
    DisplaySettingsPanel *settingsPanel() const { return settingsPanel_; }
    void chosefont();
    void chosetheme();
    void updatetext();
    void changesettingsview();
    void buttonsettings_(QObject *sender);
    void settingsclose_(QObject *sender);

    // The outlets, for reading.
    struct Views {
        QWidget *viewmain;
        platform::Label *labeltop;
        platform::ControlButton *buttonclose;
        platform::RotatingButton *buttonsettings;
        platform::ControlButton *buttonnext;
        platform::ControlButton *buttonreload;
        platform::TextView *texviewmain;
        platform::ControlButton *button1, *button2, *button3;
        platform::Label *labelbottom;
        QWidget *settingsview, *settingsview2;
        platform::StackView *settingsview2stack, *settingsview2stack1, *settingsview2stack2;
        platform::ControlButton *settingsb1, *settingsb2, *settingsb3, *settingsb4, *settingsb5, *settingsb6,
            *settingsb7, *settingsb8, *settingsb9, *settingsclose;
        platform::ActivityIndicator *indicator;
    };
    Views views() const;
    // The height of the row of choices: 100 while a choice is open, 0 when none is.
    double buttonsHeight() const { return heightbuttons.constant(); }

    // The counts of the chapter: right (da), wrong (net), the percentage (procent) and
    // the number of gaps (all).
    struct Counts {
        int da, net, procent, all;
    };
    Counts counts() const { return {da, net, procent, all}; }
    // The drill text as shown (data3) and its current gap (pressrange).
    const platform::StyledText &drillText() const { return data3; }
    platform::TextRange currentGap() const { return pressrange; }
    // The right word of the current gap as the choices show it (trueword2).
    QString rightWord() const { return trueword2; }
    // The text's font, its family's name and the colour theme's text and background
    // colour names, as the settings give them.
    QFont textFont() const { return font; }
    QString fontName() const { return fontname; }
    QString textColor() const { return colortext; }
    QString backgroundColor() const { return colorback; }

    // Whether the drill text exists (built or restored).
    bool hasDrillText() const { return hasText_; }

private:
    // --- outlets ---
    QPointer<QWidget> viewmain;
    QPointer<platform::Label> labeltop;
    QPointer<platform::ControlButton> buttonclose;
    QPointer<platform::RotatingButton> buttonsettings;
    QPointer<platform::ControlButton> buttonnext;
    QPointer<platform::ControlButton> buttonreload;
    QPointer<platform::TextView> texviewmain;
    QPointer<platform::ControlButton> button1, button2, button3;
    reading::HeightConstraint heightbuttons;
    QPointer<platform::Label> labelbottom;
    QPointer<QWidget> settingsview, settingsview2;
    QPointer<platform::StackView> settingsview2stack, settingsview2stack1, settingsview2stack2;
    QPointer<platform::ControlButton> settingsb1, settingsb2, settingsb3, settingsb4, settingsb5, settingsb6, settingsb7,
        settingsb8, settingsb9, settingsclose;
    QPointer<platform::ActivityIndicator> indicator;

    // --- state ---
    QString base;
    QString tabledata;
    platform::StyledText data3;
    platform::TextRange pressrange;
    int da = 0;
    int net = 0;
    int procent = 0;
    int all = 0;
    int help = 0;
    reading::CutWords cutwords;
    QString trueword;
    QString trueword2;
    QStringList buttons;
    QFont font;
    QFont boldfont;
    QString fontsize;
    QString fontname;
    QString colorback;
    QString colortext;
    DudoConfig *mc = nullptr;

    void buildViews();
    void build();
    void finishShowing();
    reading::DrillStyle style() const;
    ReadingStatistics::ChapterKey key() const;
    QList<platform::ControlButton *> choiceButtons() const;
    void hideChoices();

    ReadingStatistics stats_;
    reading::LibraryNames names_;
    DisplaySettingsPanel *settingsPanel_ = nullptr; // its settings are read at load, for this width
    bool hasText_ = false;
};

#pragma once

#include "grammar/course/CoursePage.h"
#include "grammar/course/CourseTree.h"
#include "platform/ProgressRing.h"
#include "platform/SectionedList.h"
#include "platform/ViewController.h"

#include <QColor>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>


class DisplaySettingsPanel;
class DudoConfig;
class QLineEdit;
class QUrl;

namespace grammar {
class CourseButton;
class GrammarWebView;
} // namespace grammar

namespace platform {
class Button;
}

// The grammar course: the topic tree in sections (list mode) and the theory page of
// a leaf in the web view (page mode).
//
// List mode shows the search bar and the table: one expandable section per course
// section with its progress ring and statistics, its topics and, under an opened
// topic, the topic's subtopics. A leaf (a topic without subtopics, or a subtopic) has
// a status: 0 new, 1 opened, 2 done. Page mode shows the leaf's page, built as HTML
// with one button per exercise; a tap on one fills the exercise hand-over in
// DudoConfig and presents the exercise screen of its type from the grammar storyboard.
//
// The course's content comes from the assets database and one database per section
// named in it; table names from the content only stand in SQL after an identifier
// check, every value is a bound parameter.
class ViewControllerNewSuperGrammar : public platform::ViewController, public platform::SectionedListDataSource {
    Q_OBJECT

public:
    using ControlPoints = platform::ProgressRing::ControlPoints;

    // What a keyboard notification carries: the keyboard's end frame in window
    // coordinates, the animation's duration and curve.
    struct KeyboardNotification {
        QRect endFrame;
        double duration = 0.25;
        int curve = 7;
    };

    explicit ViewControllerNewSuperGrammar(QWidget *parent = nullptr);
    ~ViewControllerNewSuperGrammar() override;

    // --- views ---
    grammar::CourseButton *back = nullptr;            // top bar: back
    QLabel *lable = nullptr;                          // top bar: title, text key "700001"
    grammar::CourseButton *langandsettings = nullptr; // top bar: language chooser / settings panel
    QLineEdit *searchbar = nullptr;
    platform::SectionedList *table = nullptr;
    grammar::GrammarWebView *webview = nullptr; // its web engine is made with the first page
    QWidget *settings = nullptr;                // the page's settings panel
    platform::Button *settingsb1 = nullptr;     // smaller font
    platform::Button *settingsb2 = nullptr;     // light or dark
    platform::Button *settingsb3 = nullptr;     // larger font
    platform::Button *settingsb4 = nullptr;     // Noto Sans
    platform::Button *settingsb5 = nullptr;     // Roboto
    platform::Button *settingsb6 = nullptr;     // Open Sans

    QPointF controlPoint1;
    QPointF controlPoint2;
    QString templangkey; // slot-1 language the tree was last loaded for

    // --- per section ---
    QStringList statda, statnet, statprocent;
    QStringList baseslocalkeys1, bases1, links1;
    QStringList allkeyslangs1;
    // Index-aligned with the sections: a section without a language row in any of the
    // three slots holds empty texts here (and shows no topics).
    QStringList tableslocalkeys1, tablestitles1, tablessubtitles1, tablesdata1, tableskeylang1;
    QList<QStringList> truetitles2, truetitles2keys;                  // [section][topic]
    QList<QList<QStringList>> truesubtitles2, truesubtitles2keys;     // [section][topic][subtopic]
    QList<QStringList> keystats2, types2, baseexercises2, tables2, exercises2, locales2; // [section][exercise]
    QStringList otkritost1;        // "0" closed, "1" open
    QList<QStringList> otkritost2; // [section][topic]: subtopics hidden "0" / shown "1"
    QStringList stat1, stat1all;
    // [section][topic]: a leaf topic holds its one status; a topic with subtopics one
    // status per subtopic.
    QList<QList<QStringList>> stat2;

    // --- the page ---
    QString data;  // the leaf's page text, decrypted
    QString data2; // the page being built, then the whole document shown
    QString colorstring01, colorstring02, colorstring03;
    QString colorbutton01, colorbutton02, colorbutton03, colorbutton04, colorbutton05;
    QString colortrue1, colortrue2, colorfalse1, colorfalse2, colorreserv1, colorreserv2;
    QString truefontname;
    QString fontsize;
    QString truefontlink;

    // --- the last tap ---
    int currentclicklevel = -1; // 0 section header, 1 topic with subtopics, 2 leaf row
    int currentsection = -1;
    int currentrow = -1;
    int currenttrueindex = -1;
    int poiskcount = 0; // which search hit to show

    DudoConfig *mc = nullptr;

    // --- lifecycle ---
    void viewDidAppear(bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLoad() override;

    // Loads the whole course tree and the leaf statuses.
    void supersbor();
    // The section statistics (statda, statnet, statprocent), as every appearance
    // computes them.
    void computeStatistics();
    // The top-bar buttons (back: and langandsettings:).
    void backTapped();
    void langandsettingsTapped();

    // --- search ---
    void searchBarTextDidChange(const QString &text);
    void searchBarSearchButtonClicked();
    void searchandscroll();

    // --- keyboard (the desktop has no on-screen keyboard: the search bar's focus
    // brings these with an empty frame) ---
    void keyboardWillShow(const KeyboardNotification &notification);
    void keyboardWillHide(const KeyboardNotification &notification);

    // --- the progress ring ---
    static ControlPoints curvePoints(const QPointF &point1, const QPointF &point2);
    void animateLinesWithColor(const QColor &color, double lineWidth, const QPointF &startPoint, double roll,
                               const QList<ControlPoints> &controlPoints, double duration,
                               platform::ProgressRing *view);

    // --- the table ---
    QWidget *viewForHeaderInSection(int section);
    QWidget *cellForRowAtIndexPath(int section, int row);
    int numberOfRowsInSection(int section);
    int numberOfSectionsInTableView() const;

    // --- taps (each reads its button's tag) ---
    void selectstat2(grammar::CourseButton *sender);
    void selectstat3(grammar::CourseButton *sender);
    void select0(grammar::CourseButton *sender);
    void select0animation(grammar::CourseButton *sender);
    void selectpractice(grammar::CourseButton *sender);
    void select1(grammar::CourseButton *sender);
    void select2(grammar::CourseButton *sender);
    void select3(grammar::CourseButton *sender);

    // --- the page ---
    // Builds the page of `data` for section `currentsection` and shows it.
    void sbordata();
    // The navigation decision for every navigation of the web view: true lets it go on.
    bool decidePolicyForNavigation(const QUrl &url);
    // The page's settings panel (settingsb1 to settingsb6) and the settings it keeps.
    DisplaySettingsPanel *settingsPanel() const { return settingsPanel_; }
    void chosefont();
    void chosetheme();
    // "#RRGGBBAA", upper-case hexadecimal.
    static QString hexStringFromColor(const QColor &color);

    // The text of a key in the grammar module's interface texts ("" when missing).
    QString localizedText(const QString &key) const;
    // The "In development" notice shown last (null once it has faded and gone).
    QLabel *notice() const { return notice_; }
    // True in page mode.
    bool isPageShown() const;

    // platform::SectionedListDataSource
    int numberOfSections(platform::SectionedList *list) override;
    int numberOfRows(platform::SectionedList *list, int section) override;
    QWidget *headerForSection(platform::SectionedList *list, int section) override;
    QWidget *cellForRow(platform::SectionedList *list, int section, int row) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    using Place = grammar::CourseTree::Place;
    // The tree state over this screen's lists.
    grammar::CourseTree tree();
    // The row a button's tag (section * 1000 + row) names, made the current row and
    // section; topic -1 when the tag names no row.
    Place selectRowOf(grammar::CourseButton *sender);
    // The leaf statuses over this screen's lists.
    grammar::LeafStatuses statuses();
    // A leaf's status, shown and stored.
    void changeStatus(int section, const Place &place, int status);
    grammar::PageStyle pageStyle() const;
    void showNotice();
    void buildViews();
    void layoutSettingsPanel();
    // Load steps of the settings panel: its buttons, then its settings for the
    // screen's width.
    void wireSettingsPanel();
    void chooseFontLimits();

    DisplaySettingsPanel *settingsPanel_ = nullptr;
    QPointer<QLabel> notice_;
    bool observesKeyboard_ = false;
    QString shownPage_; // the `data` of the page on show, for keeping its scroll position
    QHash<QString, QString> buttonTitles_; // the page's button titles by link text
};

#pragma once

#include "grammar/course/CoursePage.h"
#include "grammar/course/CourseLayout.h"
#include "grammar/course/CourseModel.h"
#include "grammar/course/ViewControllerNewSuperGrammarSettings.h"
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
//
// The outlets (back, lable, ..., settingsb6) are the screen's own members through the
// private grammar::CourseViews base, which the layout fills and views() returns.
class ViewControllerNewSuperGrammar : public platform::ViewController,
                                      public platform::SectionedListDataSource,
                                      private grammar::CourseViews {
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

    // The screen's views under their outlet names.
    grammar::CourseViews views() const;
    // The shared configuration the screen reads and fills (DudoConfig::saved()).
    DudoConfig *config() const { return mc; }
    // The slot-1 explanation language the topics were last loaded for.
    const QString &loadedLanguage() const { return templangkey; }
    // The decrypted text of the page last built, and the whole document shown for it.
    const QString &pageText() const { return data; }
    const QString &document() const { return data2; }

    // --- lifecycle ---
    void viewDidAppear(bool animated) override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLoad() override;

    // Loads the whole course tree and the leaf statuses.
    void supersbor();
    // The section statistics, as every appearance reads them.
    void computeStatistics();
    // The course as the screen shows it: content, open sections and topics, statuses,
    // totals, the last tap and the search.
    const grammar::CourseModel &model() const { return model_; }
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
    // Builds the page of `data` for the current section and shows it.
    void sbordata();
    // Shows `text` as a page of section `section`.
    void showPage(int section, const QString &text);
    // The decision for a link the learner follows on the page (true would let it load
    // in the web view, which never happens): an exercise link opens its exercise, a web
    // address opens in the learner's browser, anything else is refused and logged.
    bool decidePolicyForNavigation(const QUrl &url);
    // Colours and font of the page as last chosen.
    grammar::PageStyle pageStyle() const;
    // The page's settings panel (settingsb1 to settingsb6) and the settings it keeps.
    DisplaySettingsPanel *settingsPanel() const;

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
    using Place = grammar::CourseModel::Place;
    // The row a button's tag (section * 1000 + row) names, made the current row and
    // section; topic -1 when the tag names no row.
    Place selectRowOf(grammar::CourseButton *sender);
    void showNotice();
    void buildViews();
    void layoutSettingsPanel();
    // The settings panel's titles and actions.
    void wireSettingsPanel();

    DudoConfig *mc = nullptr;
    QString templangkey; // slot-1 language the tree was last loaded for
    QString data;        // the leaf's page text, decrypted
    QString data2;       // the page being built, then the whole document shown
    grammar::CourseModel model_;
    std::optional<grammar::CoursePageSettings> pageSettings_; // made at load with the panel
    QPointer<QLabel> notice_;
    bool observesKeyboard_ = false;
    QString shownPage_; // the `data` of the page on show, for keeping its scroll position
    QHash<QString, QString> buttonTitles_; // the page's button titles by link text
};

#pragma once

#include "app/GrammarStatistics.h"
#include "grammar/exercises/ExerciseContent.h"
#include "grammar/exercises/ReviewText.h"
#include "platform/AnswerField.h"
#include "platform/ControlButton.h"
#include "platform/Label.h"
#include "platform/StackView.h"
#include "platform/StyledText.h"
#include "platform/TextView.h"
#include "platform/ViewController.h"

#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DudoConfig;
class DisplaySettingsPanel;
class QVBoxLayout;

namespace platform {
class LayoutConstraint;
} // namespace platform

// The outlets every exercise screen has (null where the type has none): the screen
// keeps them as its own members and shows them through views().
struct GrammarExerciseOutlets {
    // --- outlets of every type ---
    platform::ControlButton *backbutton = nullptr;
    platform::Label *labeltop = nullptr;
    platform::ControlButton *helpbutton = nullptr;
    platform::ControlButton *settingsbutton = nullptr;
    platform::StackView *settings = nullptr;
    platform::ControlButton *settingsb1 = nullptr; // smaller font
    platform::ControlButton *settingsb2 = nullptr; // light / dark
    platform::ControlButton *settingsb3 = nullptr; // larger font
    platform::ControlButton *settingsb4 = nullptr; // Noto Sans
    platform::ControlButton *settingsb5 = nullptr; // Roboto
    platform::ControlButton *settingsb6 = nullptr; // Open Sans
    QWidget *viewhelp = nullptr;
    platform::Label *labelhelp = nullptr;
    // --- outlets of the task area (the types that have them) ---
    platform::Label *mainlabel = nullptr;
    platform::StackView *stackbuttons1 = nullptr;
    platform::StackView *stackbuttons2 = nullptr;
    platform::ControlButton *b1 = nullptr;
    platform::ControlButton *b2 = nullptr;
    platform::ControlButton *b3 = nullptr;
    platform::ControlButton *b4 = nullptr;
    // the answer field of the typed types (made by the type, see makeAnswerField())
    platform::AnswerField *textfield = nullptr;
    // --- outlets of every type ---
    platform::Label *labelstat = nullptr;
    platform::TextView *finaltextview = nullptr;
};

// The outlet of the typed screens that make room for the keyboard under the answer
// field: the constraint under the field's row, which each sets as a keyboard comes
// and goes.
struct KeyboardRoomOutlets {
    platform::LayoutConstraint *bottomconstraint = nullptr;
};

// The common skeleton of the grammar exercise screens: the load (hand-over, tasks,
// help text, statistics row), the settings panel with font size, font family and light
// or dark display, the help panel, leaving, the answer buttons' feedback, counting an
// answer with the StatLine and the statistics row, the answer field's Return and the
// keyboard, and the frame of the review.
//
// A type derives from it (the button-choice types from ChoiceExerciseScreen) and
// states only how it differs: its task data and how a task row becomes a task, the
// views of its task area and where they stand, how a task is shown and judged, which
// views get the fonts, and its review entries. Everything else is here, once: the
// views and the factories of the task area in GrammarExerciseViews.cpp, the rest in
// GrammarExerciseScreen.cpp. The outlets, the counters and the fonts are the screen's
// own; views(), progress() and taskFonts() show them.
//
// The contract, in the order of a visit:
//   load      resetTasks(), readTaskRow() per row in taskOrder(), buildTaskArea() and
//             bodyArrangement() for the views, answerButtons() are wired to
//             answerTapped(), finishLoad() (chosefont, chosetheme, then the type's own).
//   show      set(): showTask() while index < taskCount(), then (hasReview()) the
//             review from reviewEntry(i) and finishReview().
//   answer    buttons: answerTapped(sender); typed: Return in `textfield` runs
//             textFieldShouldReturn(), which hands the text to judgeTypedAnswer().
//             Either ends in countAnswer(right), which counts, takes progressPercent(),
//             shows the StatLine and writes the statistics row.
//   keyboard  while the screen is shown, keyboardWillShow()/keyboardWillHide() run
//             with the keyboard stand-in (platform::Keyboard).
//   leave     back(): closeBeforeLeaving() may close something first and keep the
//             screen; otherwise it is dismissed.
//
class GrammarExerciseScreen : public platform::ViewController, protected GrammarExerciseOutlets {
    Q_OBJECT

public:
    explicit GrammarExerciseScreen(QWidget *parent = nullptr);
    ~GrammarExerciseScreen() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    // The outlets, under their names (null where the type has none).
    using Views = GrammarExerciseOutlets;
    Views views() const { return *this; }

    // Where this attempt stands: the task shown, the right and wrong answers, the
    // percentage last written.
    struct Progress {
        int index = 0;
        int da = 0;
        int net = 0;
        int procent = 0;
    };
    Progress progress() const { return {index, da, net, procent}; }

    // The task fonts in use and the stored choices they come from.
    struct TaskFonts {
        QFont font;
        QFont boldfont;
        QString fontsize;
        QString fontname;
    };
    TaskFonts taskFonts() const { return {font, boldfont, fontsize, fontname}; }

    // --- operations ---
    // Shows task `index`, or the review once every task is answered.
    virtual void set();
    // Touch down on an answer button: highlight it, disable the others.
    virtual void presshighlighted1(platform::ControlButton *sender);
    // Touch up or cancel: back to the plain background, every answer button enabled.
    virtual void presshighlighted2(platform::ControlButton *sender);
    // Leaves the screen, unless closeBeforeLeaving() closed something first.
    void back();
    void help();
    void toggleSettings(); // the settings button
    // The settings panel's buttons (settingsb1 to settingsb6) and the settings they keep.
    DisplaySettingsPanel *settingsPanel() const { return settingsPanel_; }
    void chosefont();
    void chosetheme();

    // The result line: "<procent>%     <da> / <net>", da in the right colour and net
    // in the wrong colour.
    static platform::StyledText statLine(int procent, int da, int net);

    // The identity of this exercise's statistics row.
    using ExerciseKey = GrammarStatistics::ExerciseKey;
    ExerciseKey exerciseKey() const { return key_; }
    // False when the hand-over names a database or table that cannot be one.
    bool hasValidKey() const { return keyValid_; }
    // Whether the last statistics write is known to be in the database.
    bool statisticsStored() const { return statisticsStored_; }
    // The number of tasks of this visit.
    virtual int taskCount() const = 0;
    bool isShowingReview() const { return showingReview_; }

    // The order of the task rows (grammar::ExerciseContent reads them).
    using TaskOrder = grammar::ExerciseContent::TaskOrder;

    // Named colours of the exercise screens.
    // right count, "+" and right answers
    inline static const QString kColorRight = QStringLiteral("color_module_grammar_system_stat_true");
    // wrong count, "-" and wrong answers
    inline static const QString kColorWrong = QStringLiteral("color_module_grammar_system_stat_false");
    // task and review text
    inline static const QString kColorText = QStringLiteral("color_module_grammar_exercise_text");
    // an answer button held down
    inline static const QString kColorHeld = QStringLiteral("color_module_grammar_exercise_button_background");
    // an answer button released
    inline static const QString kColorReleased = QStringLiteral("color_module_grammar_exercise_background");

    // Where the body's views stand.
    enum class BodyArrangement {
        // The task area under the StatLine; the review replaces it at the end.
        ReviewReplacesTasks,
        // finaltextview from the start, taking the room; the task area (the type's
        // controls) under it. For the types whose text is their task (gap texts).
        TextViewAboveControls,
    };

protected:

    // --- fonts (the width band and the stored choices: settingsPanel(); taskFonts()) ---
    QFont font;
    QFont boldfont;
    QString fontsize;
    QString fontname;

    // --- this attempt (progress()); the task data (en, answer0, buttons, ...)
    // belongs to each type ---
    int index = 0;
    int da = 0;
    int net = 0;
    int procent = 0;
    DudoConfig *mc = nullptr;

    // --- what a type states ---
    // Makes the type's views inside the task area: mainlabel, the stacks and the
    // answer buttons, the answer field, or its own.
    virtual void buildTaskArea(QVBoxLayout *area) = 0;
    virtual BodyArrangement bodyArrangement() const { return BodyArrangement::ReviewReplacesTasks; }
    // The order of the task rows: a new random order per opening, or open_sorting.
    virtual TaskOrder taskOrder() const { return TaskOrder::Random; }
    // Empties the type's task data (before the rows are read).
    virtual void resetTasks() = 0;
    // Turns one stored row into the type's task.
    virtual void readTaskRow(const GrammarTaskRow &row) = 0;
    // The answer buttons, b1, b2, ... (empty for the typed types).
    virtual QList<platform::ControlButton *> answerButtons() const;
    // Within chosefont, once the fonts are chosen: the type's own views get them.
    virtual void applyTypeFonts() {}
    // Shows task `index` (index < taskCount()).
    virtual void showTask() = 0;
    // Whether the type ends with a review (all but the gap texts).
    virtual bool hasReview() const { return true; }
    // The review entry of task i, beginning with "\n\n" (newReviewEntry()).
    virtual platform::StyledText reviewEntry(int i) const { Q_UNUSED(i) return {}; }
    // Runs over the whole review before its first two characters are deleted.
    virtual void finishReview(platform::StyledText &review) const { Q_UNUSED(review) }
    // Puts the answer controls away for the review: the answer buttons disabled, then
    // hidden; the answer field disabled, then hidden; mainlabel emptied.
    virtual void putAwayAnswerControls();
    // The percentage after an answer: the share of tasks answered.
    virtual int progressPercent() const;
    // The last step of the load: chosefont (which shows the first task), chosetheme.
    virtual void finishLoad();
    // The action an answer button's tap runs (the choice types: press).
    virtual void answerTapped(platform::ControlButton *sender) { Q_UNUSED(sender) }
    // Return in the answer field; the result is the field's "should return". By
    // default: an empty text does nothing, any other (spaces too) goes to
    // judgeTypedAnswer(); the field keeps the focus and the keyboard stays.
    virtual bool textFieldShouldReturn(platform::AnswerField *field);
    // Judges a typed answer (no sender: Return calls it). A type that takes typed
    // answers judges with grammar::TypedAnswerMatch and ends in countAnswer().
    virtual void judgeTypedAnswer(const QString &typed) { Q_UNUSED(typed) }
    // The keyboard stand-in announces itself (only while the screen is shown and has
    // an answer field).
    virtual void keyboardWillShow(const platform::KeyboardNotification &note) { Q_UNUSED(note) }
    virtual void keyboardWillHide(const platform::KeyboardNotification &note) { Q_UNUSED(note) }
    // The leave step: true when it closed something (the keyboard) and the screen
    // stays for now.
    virtual bool closeBeforeLeaving() { return false; }

    // --- helpers for the types ---
    // A review entry to build from styled pieces, in the task fonts and the exercise
    // colours.
    grammar::ReviewEntry newReviewEntry() const;
    // A text in the task font and colour, then the emphasis loop for "@x@" in boldfont.
    platform::StyledText emphasizedText(const QString &text) const;
    // Counts an answer (da or net), takes progressPercent(), shows the StatLine and
    // writes the statistics row.
    void countAnswer(bool right);
    // Shows the StatLine of the counters and writes the statistics row.
    void recordAnswer();
    // A label of the task area under its outlet name: centred, in the task text
    // colour; made in `parent` (the screen by default).
    platform::Label *makeTaskLabel(const QString &name, QWidget *parent = nullptr);
    // mainlabel (makeTaskLabel).
    void makeMainLabel();
    // An answer button with the exercise look.
    platform::ControlButton *makeAnswerButton(const QString &name);
    // A stack of answer buttons under its outlet name, 10 apart along `axis`.
    platform::StackView *makeButtonStack(const QString &name, Qt::Orientation axis,
                                         const QList<platform::ControlButton *> &buttons);
    // The two rows of answer buttons, stackbuttons1 with b1 and b2 and stackbuttons2
    // with b3 and b4, added to area one under the other.
    void makeAnswerButtonRows(QVBoxLayout *area);
    // The answer field `textfield` with the exercise look; its Return runs
    // textFieldShouldReturn(). The placeholder is set at load.
    platform::AnswerField *makeAnswerField();
    QWidget *taskArea() const { return taskArea_; }

    void resizeEvent(QResizeEvent *event) override;

private:
    void fitHelpPanel();
    void buildViews();
    void loadExercise();
    void ensureStatisticsRow();
    bool writeStatistics();
    void showReview();

    DisplaySettingsPanel *settingsPanel_ = nullptr; // its settings are read at load, for this width
    ExerciseKey key_;
    bool keyValid_ = false;
    bool statisticsStored_ = false;
    bool showingReview_ = false;
    QWidget *taskArea_ = nullptr;
    QMetaObject::Connection keyboardShow_;
    QMetaObject::Connection keyboardHide_;
};

// A screen that adds outlets of its own to those of `Base`: it keeps them in the
// protected record `Outlets`, so that its code reads them by name as it reads the
// skeleton's, and views() shows the base's outlets together with them.
template <class Base, class Outlets>
class ExerciseScreenWith : public Base, protected Outlets {
public:
    using Base::Base;

    struct Views : Base::Views, Outlets {};
    Views views() const { return {Base::views(), *this}; }
};

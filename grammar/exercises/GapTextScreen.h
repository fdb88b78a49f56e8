#pragma once

#include "grammar/exercises/GapText.h"
#include "grammar/exercises/GrammarExerciseScreen.h"
#include "platform/LayoutConstraint.h"

#include <QStringList>

// The gap-text exercise types (02, 05, 10): one text with many gaps, shown from the
// start in finaltextview. The rows are read in open_sorting order; the row whose
// open_sorting is 1 gives the text (the last such row, if several), and row n answers
// gap n. A tap on an open gap selects it, a second tap deselects it; the type brings
// its answer controls out and puts them away. There is no review: the text shows
// which gaps are done.
class GapTextScreen : public GrammarExerciseScreen {
    Q_OBJECT

public:
    explicit GapTextScreen(QWidget *parent = nullptr);

    // The text, its gaps' answers and the styled text with the gaps' states.
    struct Tasks {
        QString en;
        QStringList answer0;
        grammar::GapText enattributed;
    };
    Tasks tasks() const { return {en, answer0, enattributed}; }

    int taskCount() const override { return int(answer0.size()); }

    // Styles the text again with the current fonts (the end of every chosefont).
    void set() override;
    // A tap on the text at a character: a gap under it is handed to presstext.
    void tapRecognized(int characterIndex);
    // Selects the tapped gap, or deselects it when it is the selected one.
    void presstext(const grammar::GapText::Hit &hit);

protected:
    QString en;        // the source text
    QStringList answer0; // per gap: the right answer
    grammar::GapText enattributed;

    TaskOrder taskOrder() const override { return TaskOrder::BySorting; }
    BodyArrangement bodyArrangement() const override { return BodyArrangement::TextViewAboveControls; }
    bool hasReview() const override { return false; }
    void resetTasks() override;
    void readTaskRow(const GrammarTaskRow &row) override;
    void showTask() override {}
    void finishLoad() override;

    // --- what a gap-text type states ---
    virtual void resetGapTasks() {}
    // The columns of a row beyond open_sorting, en and answer_00 (text says whether
    // this is the text row).
    virtual void readGapRow(const GrammarTaskRow &row, bool textRow) { Q_UNUSED(row) Q_UNUSED(textRow) }
    // Hint words written after the gaps (type 10), or none.
    virtual const QStringList *hintWords() const { return nullptr; }
    virtual void bringOutAnswerControls() = 0;
    virtual void putAwayGapControls() = 0;

    // finaltextview shows the text again.
    void showText();

private:
    bool built_ = false;
};

// The typed gap texts (05, 10): the answer field comes out with the keyboard for a
// selected gap; Return judges the typed text with TypedAnswerMatch, once per gap.
// `bottomconstraint` keeps the space under the answer field's row: the keyboard's
// height less 28 while a keyboard covers the field, 2 otherwise.
class TypedGapTextScreen : public ExerciseScreenWith<GapTextScreen, KeyboardRoomOutlets> {
    Q_OBJECT

public:
    explicit TypedGapTextScreen(QWidget *parent = nullptr);

    // Judges the field's text for the selected gap (Return calls it).
    void pressbutton();

protected:
    void buildTaskArea(QVBoxLayout *area) override;
    void applyTypeFonts() override;
    void finishLoad() override;
    void bringOutAnswerControls() override;
    void putAwayGapControls() override;
    bool textFieldShouldReturn(platform::AnswerField *field) override;
    void keyboardWillShow(const platform::KeyboardNotification &note) override;
    void keyboardWillHide(const platform::KeyboardNotification &note) override;
    bool closeBeforeLeaving() override;

    // Type 10's help line for the selected gap, and its emptying.
    virtual void showHelpLine(const QString &line) { Q_UNUSED(line) }
    virtual void hideHelpLine() {}
    virtual QString helpLineOf(int gap) const { Q_UNUSED(gap) return {}; }
    // Every gap answered: the answer controls are hidden for the rest of the visit.
    virtual void allGapsAnswered();

private:
    QWidget *keyboardSpace_ = nullptr;
};

#pragma once

#include "grammar/exercises/GrammarExerciseScreen.h"
#include "platform/LayoutConstraint.h"
#include "platform/SectionedList.h"

// A row of the word board: two word buttons side by side.
class ViewControllerNewSuperGrammarTableViewCellType14 : public QWidget {
    Q_OBJECT

public:
    explicit ViewControllerNewSuperGrammarTableViewCellType14(QWidget *parent = nullptr);

    platform::StackView *stackbuttons = nullptr;
    platform::ControlButton *button1 = nullptr; // the left word
    platform::ControlButton *button2 = nullptr; // the right word
};

// The outlets type 14 adds: the words placed so far and the word board with its height.
struct Type14Outlets {
    platform::Label *mainlabel2 = nullptr;    // the words placed so far
    platform::SectionedList *table = nullptr; // the word board
    platform::LayoutConstraint *tableheight = nullptr;
};

// Exercise type 14: the learner builds a sentence by tapping its words, shown in a
// random order two to a row, in the sentence's order. A right tap places the word (green,
// inactive, appended to the placed words); a wrong one turns it red and inactive until
// the next right tap. A complete sentence brings the next task at once; the review lists
// each task with its sentence.
class ViewControllerNewSuperGrammarType14 : public ExerciseScreenWith<GrammarExerciseScreen, Type14Outlets>,
                                           public platform::SectionedListDataSource {
    Q_OBJECT

public:
    explicit ViewControllerNewSuperGrammarType14(QWidget *parent = nullptr);

    // The tallest the word board grows; beyond it, it scrolls.
    static constexpr int kMaxBoardHeight = 300;
    // The word states.
    inline static const QString kOpen = QStringLiteral("1");
    inline static const QString kPlaced = QStringLiteral("2");
    inline static const QString kWrong = QStringLiteral("0");
    inline static const QString kColorPlaced = QStringLiteral("color_module_grammar_html_button_stat_true");
    inline static const QString kColorWrongWord = QStringLiteral("color_module_grammar_html_button_stat_false");

    // The task data, as read and answered so far.
    struct Tasks {
        int index2 = -1;
        QStringList en;
        QStringList answer0;
        QStringList truebuttons;
        QStringList buttons;
        QStringList vkluchennost;
    };
    Tasks tasks() const { return {index2, en, answer0, truebuttons, buttons, vkluchennost}; }

    int taskCount() const override { return int(en.size()); }
    // Shows the current task (moving on past a complete one), or the review; then the
    // board is drawn again.
    void set() override;
    // A word tapped.
    void press(platform::ControlButton *sender);
    void presshighlighted1(platform::ControlButton *sender) override;
    void presshighlighted2(platform::ControlButton *sender) override;

    // The board.
    int numberOfSections(platform::SectionedList *list) override;
    int numberOfRows(platform::SectionedList *list, int section) override;
    QWidget *cellForRow(platform::SectionedList *list, int section, int row) override;

protected:
    int index2 = -1; // words placed in the current task; -1 before it is set up
    QStringList en;
    QStringList answer0;
    QStringList truebuttons;  // the current sentence's words in order
    QStringList buttons;      // the same words as shown
    QStringList vkluchennost; // per shown word: kOpen, kPlaced or kWrong

    void buildTaskArea(QVBoxLayout *area) override;
    void resetTasks() override;
    void readTaskRow(const GrammarTaskRow &row) override;
    void applyTypeFonts() override;
    void showTask() override;
    void putAwayAnswerControls() override;
    int progressPercent() const override;
    platform::StyledText reviewEntry(int i) const override;

private:
    void configureWord(platform::ControlButton *button, int word);
};

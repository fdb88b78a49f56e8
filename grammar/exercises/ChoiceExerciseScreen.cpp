/*
 * Holds the task lists of the choice exercise types and the loop that answers them. readChoiceTask
 * fills the parallel per-task lists en, answer0 and buttons from a content row. buildChoiceArea
 * lays out mainlabel and the answer buttons, and showOptions puts a task's options on b1 to b4.
 * press records the option tapped, counts it against the right answer, advances index and calls
 * set() for the next task. finalresultpress grows by one entry per answer, so its size follows
 * index, and answerLinesEntry builds a task's review line from these lists.
 */
#include "grammar/exercises/ChoiceExerciseScreen.h"

#include "grammar/exercises/TaskMarkup.h"
#include "platform/Random.h"

#include <QVBoxLayout>

using platform::StyledText;

ChoiceExerciseScreen::ChoiceExerciseScreen(QWidget *parent) : GrammarExerciseScreen(parent) {}

void ChoiceExerciseScreen::resetTasks()
{
    // All four lists are cleared together so that they stay aligned by task index.
    en.clear();
    answer0.clear();
    buttons.clear();
    finalresultpress.clear();
}

void ChoiceExerciseScreen::press(platform::ControlButton *sender)
{
    // A null sender, or a tap after every task has been answered, is ignored.
    if (!sender || index >= taskCount())
        return;
    // value() returns an empty string for a tag with no option, so such a tap counts as wrong
    // unless the right answer is itself empty.
    const QString given = buttons.value(index).value(sender->tag());
    finalresultpress.append(given);
    // The comparison is exact: case and spacing must match answer0.
    countAnswer(answer0.value(index) == given);
    // The index is incremented before set() so that set() works from the next task.
    ++index;
    set();
}

void ChoiceExerciseScreen::buildChoiceArea(QVBoxLayout *area, int buttonCount, QWidget *underLabel)
{
    makeMainLabel();

    area->addStretch(1);
    area->addWidget(mainlabel);
    if (underLabel) {
        area->addSpacing(16);
        area->addWidget(underLabel, 0, Qt::AlignHCenter);
    }
    area->addSpacing(32);
    // With two buttons, only b1, b2 and stackbuttons1 are made here.
    if (buttonCount > 2) {
        makeAnswerButtonRows(area);
    } else {
        // Two options, one above the other (they may be whole sentences).
        b1 = makeAnswerButton(QStringLiteral("b1"));
        b2 = makeAnswerButton(QStringLiteral("b2"));
        stackbuttons1 = makeButtonStack(QStringLiteral("stackbuttons1"), Qt::Vertical, {b1, b2});
        area->addWidget(stackbuttons1);
    }
    area->addStretch(2);
}

void ChoiceExerciseScreen::showOptions(const QStringList &options, int always, StackAxes axes)
{
    const QList<platform::ControlButton *> all{b1, b2, b3, b4};
    for (int k = 0; k < all.size(); ++k) {
        platform::ControlButton *b = all[k];
        // The first `always` buttons only get a title and keep their enabled and visible state;
        // value() gives them an empty title when there are fewer options than that.
        if (k < always) {
            b->setText(options.value(k));
        } else if (k < options.size()) {
            b->setEnabled(true);
            b->show();
            b->setText(options[k]);
        } else {
            b->setEnabled(false);
            b->hide();
        }
    }
    if (axes == StackAxes::ByOptionCount) {
        // Four options put both stacks in rows; three make both stacks columns, with b4 hidden.
        const Qt::Orientation axis = options.size() == 4 ? Qt::Horizontal : Qt::Vertical;
        stackbuttons1->setAxis(axis);
        stackbuttons2->setAxis(axis);
    }
}

void ChoiceExerciseScreen::readChoiceTask(const GrammarTaskRow &row, const QStringList &always,
                                          const QStringList &optional)
{
    en.append(row.text(QStringLiteral("en")));
    answer0.append(row.text(QStringLiteral("answer_00")));
    buttons.append(keptOptions(row, always, optional));
}

QStringList ChoiceExerciseScreen::keptOptions(const GrammarTaskRow &row, const QStringList &always,
                                              const QStringList &optional)
{
    QStringList options;
    // Columns in `always` are kept even if they hold the untranslated marker.
    for (const QString &column : always)
        options.append(row.text(column));
    for (const QString &column : optional) {
        const QString option = row.text(column);
        if (!option.contains(grammar::kUntranslatedMarker))
            options.append(option);
    }
    // buttons stores this shuffled list, so a button's tag indexes the options in the order they
    // are shown.
    return platform::shuffled(options);
}

void ChoiceExerciseScreen::showStyledOptionTitles(const QStringList &options,
                                                  const QList<platform::ControlButton *> &answers)
{
    for (int k = 0; k < answers.size(); ++k) {
        // When there are more buttons than options, the extra buttons get an empty title.
        StyledText title(options.value(k), {{StyledText::FontKey, font},
                                            {StyledText::ColorKey, kColorText},
                                            {StyledText::AlignmentKey, int(Qt::AlignJustify)}});
        // The emphasis is applied over the base font, colour and alignment set just above.
        grammar::emphasize(title, boldfont);
        answers[k]->setStyledTitle(title);
    }
}

StyledText ChoiceExerciseScreen::answerLinesEntry(int i, bool bracketed) const
{
    // A task with no recorded answer compares an empty string, so it counts as right only when its
    // answer is empty.
    const bool right = answeredRight(i);
    return newReviewEntry()
        .sign(right)
        .text(en[i])
        .answerLines(right, finalresultpress.value(i), answer0[i], bracketed)
        .styled();
}

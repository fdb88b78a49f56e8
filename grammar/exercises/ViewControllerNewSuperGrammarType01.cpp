#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"

#include "grammar/exercises/TaskMarkup.h"

#include <QVBoxLayout>

ViewControllerNewSuperGrammarType01::ViewControllerNewSuperGrammarType01(QWidget *parent)
    : ChoiceExerciseScreen(parent)
{
}

void ViewControllerNewSuperGrammarType01::buildTaskArea(QVBoxLayout *area)
{
    buildChoiceArea(area, 4);
}

void ViewControllerNewSuperGrammarType01::readTaskRow(const GrammarTaskRow &row)
{
    en.append(row.text(QStringLiteral("en")));
    answer0.append(row.text(QStringLiteral("answer_00")));
    buttons.append(keptOptions(row, {QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_03")},
                               {QStringLiteral("answer_04")}));
}

void ViewControllerNewSuperGrammarType01::applyTypeFonts()
{
    mainlabel->setFont(font);
    for (platform::ControlButton *b : {b1, b2, b3, b4})
        b->setFont(font);
}

void ViewControllerNewSuperGrammarType01::showTask()
{
    mainlabel->setText(grammar::withOpenGaps(en[index]));
    showOptions(buttons[index]);
}

platform::StyledText ViewControllerNewSuperGrammarType01::reviewEntry(int i) const
{
    return newReviewEntry().sign(answeredRight(i)).filledGap(en[i], finalresultpress.value(i), answer0[i]).styled();
}

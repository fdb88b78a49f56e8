/*
 * Type 01 reads three options and an optional fourth, shows the sentence with its gap as "___",
 * and puts the options on the buttons.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"

#include "grammar/exercises/TaskMarkup.h"

void ViewControllerNewSuperGrammarType01::readTaskRow(const GrammarTaskRow &row)
{
    // answer_04 is in the second list, the one whose option is dropped when it holds the marker.
    readChoiceTask(row, {QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_03")},
                   {QStringLiteral("answer_04")});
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

/*
 * Type 03 reads exactly two options and shows the sentence and both titles with their emphasis. It
 * also turns "@x@" marks in the finished review into bold.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType03.h"

#include "grammar/exercises/TaskMarkup.h"

void ViewControllerNewSuperGrammarType03::readTaskRow(const GrammarTaskRow &row)
{
    readChoiceTask(row, {QStringLiteral("answer_01"), QStringLiteral("answer_02")}, {});
}

void ViewControllerNewSuperGrammarType03::showTask()
{
    mainlabel->setStyledText(emphasizedText(en[index]));
    showStyledOptionTitles(buttons[index], {b1, b2});
}

void ViewControllerNewSuperGrammarType03::finishReview(platform::StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

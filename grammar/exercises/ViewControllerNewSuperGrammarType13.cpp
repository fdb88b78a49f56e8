/*
 * Tasks that ask the learner to name an emphasised part. readChoiceTask reads the sentence and two
 * to four options. showTask shows the sentence with its emphasis and the options on b1 to b4. The
 * review bolds the emphasised parts once, over the whole text.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType13.h"

#include "grammar/exercises/TaskMarkup.h"

void ViewControllerNewSuperGrammarType13::readTaskRow(const GrammarTaskRow &row)
{
    readChoiceTask(row, {QStringLiteral("answer_01"), QStringLiteral("answer_02")},
                   {QStringLiteral("answer_03"), QStringLiteral("answer_04")});
}

void ViewControllerNewSuperGrammarType13::applyTypeFonts()
{
    for (platform::ControlButton *b : {b1, b2, b3, b4})
        b->setFont(font);
}

void ViewControllerNewSuperGrammarType13::showTask()
{
    mainlabel->setStyledText(emphasizedText(en[index]));
    showOptions(buttons[index]);
}

void ViewControllerNewSuperGrammarType13::finishReview(platform::StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

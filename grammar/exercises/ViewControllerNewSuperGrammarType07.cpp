#include "grammar/exercises/ViewControllerNewSuperGrammarType07.h"

#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;

ViewControllerNewSuperGrammarType07::ViewControllerNewSuperGrammarType07(QWidget *parent)
    : HintWordChoiceScreen(parent)
{
}

void ViewControllerNewSuperGrammarType07::readTaskRow(const GrammarTaskRow &row)
{
    readSentenceAndWord(row);
    buttons.append(keptOptions(row, {QStringLiteral("answer_01"), QStringLiteral("answer_02")},
                               {QStringLiteral("answer_03"), QStringLiteral("answer_04")}));
}

void ViewControllerNewSuperGrammarType07::showTask()
{
    mainlabel->setStyledText(emphasizedText(en[index]));
    mainlabel2->setText(word0[index]);
    showOptions(buttons[index], 2, StackAxes::Kept);
}

StyledText ViewControllerNewSuperGrammarType07::reviewEntry(int i) const
{
    // The given answer and the " / " after it in its sign's colour, then the sentence.
    const bool right = answeredRight(i);
    const QString given = finalresultpress.value(i);
    StyledText entry = signedReviewEntry(right, given + QStringLiteral(" / ") + en[i]);
    entry.addAttribute(StyledText::ColorKey, right ? kColorRight : kColorWrong, {4, given.size() + 3});
    return entry;
}

void ViewControllerNewSuperGrammarType07::finishReview(StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

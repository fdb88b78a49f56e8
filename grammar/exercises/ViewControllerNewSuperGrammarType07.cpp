/*
 * Hint-word choice tasks. Each row gives a sentence, a hint word and two to four options. showTask
 * shows the sentence with its marked parts emphasised, the hint word under it, and the options.
 * Each review line starts with the given answer in the tone of its sign, followed by the sentence.
 * The bold emphasis is then laid over the review as a whole.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType07.h"

#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;

void ViewControllerNewSuperGrammarType07::readTaskRow(const GrammarTaskRow &row)
{
    readSentenceAndWord(row);
    // answer_01 and answer_02 are passed as the first list and answer_03 and answer_04 as the
    // second.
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
    using Tone = grammar::ReviewEntry::Tone;
    return newReviewEntry()
        .sign(right)
        .text(finalresultpress.value(i) + QStringLiteral(" / "), right ? Tone::Right : Tone::Wrong)
        .text(en[i])
        .styled();
}

void ViewControllerNewSuperGrammarType07::finishReview(StyledText &review) const
{
    // The emphasis is applied once over the joined review, not inside each entry.
    grammar::emphasize(review, boldfont);
}

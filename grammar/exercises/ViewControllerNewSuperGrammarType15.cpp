/*
 * Type 15 reads each task row as a sentence, its hint word and four options. It shows them as the
 * sentence with its gaps opened, the hint word in mainlabel2 and the options in a four-button
 * stack. Each review line starts with a right or wrong sign, and finishReview then applies bold
 * emphasis across the whole review once every entry exists.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType15.h"

#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;

void ViewControllerNewSuperGrammarType15::readTaskRow(const GrammarTaskRow &row)
{
    readSentenceAndWord(row);
    // All four stored options, whatever they hold.
    buttons.append(keptOptions(row,
                               {QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_03"),
                                QStringLiteral("answer_04")},
                               {}));
}

void ViewControllerNewSuperGrammarType15::applyTypeFonts()
{
    HintWordChoiceScreen::applyTypeFonts();
    mainlabel->setFont(font);
}

void ViewControllerNewSuperGrammarType15::showTask()
{
    mainlabel->setText(grammar::withOpenGaps(en[index]));
    mainlabel2->setText(word0[index]);
    showOptions(buttons[index], 4, StackAxes::Kept);
}

StyledText ViewControllerNewSuperGrammarType15::reviewEntry(int i) const
{
    // The answer first (a wrong one before the right one), then the sentence with its
    // gap word (bold after the emphasis).
    using Tone = grammar::ReviewEntry::Tone;
    const QString separator = QStringLiteral(" / ");
    const bool right = answeredRight(i);
    grammar::ReviewEntry entry = newReviewEntry();
    entry.sign(right);
    if (!right)
        entry.text(finalresultpress.value(i), Tone::Wrong).text(separator);
    return entry.text(answer0[i], Tone::Right).text(separator + en[i]).styled();
}

void ViewControllerNewSuperGrammarType15::finishReview(StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

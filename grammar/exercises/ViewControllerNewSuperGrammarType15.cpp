#include "grammar/exercises/ViewControllerNewSuperGrammarType15.h"

#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;

ViewControllerNewSuperGrammarType15::ViewControllerNewSuperGrammarType15(QWidget *parent)
    : HintWordChoiceScreen(parent)
{
}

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
    // The answer first, then the sentence with its gap word (bold after the emphasis).
    const QString &right = answer0[i];
    const QString given = finalresultpress.value(i);
    const QString separator = QStringLiteral(" / ");
    if (given == right) {
        StyledText entry = signedReviewEntry(true, right + separator + en[i]);
        entry.addAttribute(StyledText::ColorKey, kColorRight, {4, right.size()});
        return entry;
    }
    StyledText entry = signedReviewEntry(false, given + separator + right + separator + en[i]);
    entry.addAttribute(StyledText::ColorKey, kColorWrong, {4, given.size()});
    entry.addAttribute(StyledText::ColorKey, kColorRight, {given.size() + 7, right.size()});
    return entry;
}

void ViewControllerNewSuperGrammarType15::finishReview(StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

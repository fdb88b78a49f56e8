/*
 * Type 16 reads a choice task with three options and passes answer_04 apart. It stores the
 * sentence with its marked part already blanked, so showing and reviewing only emphasize what is
 * stored.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType16.h"

#include "grammar/exercises/TaskMarkup.h"

QString ViewControllerNewSuperGrammarType16::blankedTask(const QString &stored)
{
    // The blank stays marked, so that it shows in bold.
    return grammar::replaceMarkedParts(stored, QStringLiteral("@") + grammar::kOpenGap + QStringLiteral("@"));
}

void ViewControllerNewSuperGrammarType16::readTaskRow(const GrammarTaskRow &row)
{
    readChoiceTask(row, {QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_03")},
                   {QStringLiteral("answer_04")});
    // readChoiceTask must have appended this row's sentence to en; calling last() on an empty list
    // is not allowed.
    en.last() = blankedTask(en.last());
}

void ViewControllerNewSuperGrammarType16::applyTypeFonts()
{
    // Unlike type 15, the base class's fonts are not applied first, and b4 gets the font whether
    // or not a fourth option is shown.
    for (platform::ControlButton *b : {b1, b2, b3, b4})
        b->setFont(font);
}

void ViewControllerNewSuperGrammarType16::showTask()
{
    mainlabel->setStyledText(emphasizedText(grammar::singleSpaced(en[index])));
    showOptions(buttons[index], 3, StackAxes::ByOptionCount);
}

void ViewControllerNewSuperGrammarType16::finishReview(platform::StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

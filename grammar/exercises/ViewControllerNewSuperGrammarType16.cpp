#include "grammar/exercises/ViewControllerNewSuperGrammarType16.h"

#include "grammar/exercises/TaskMarkup.h"

ViewControllerNewSuperGrammarType16::ViewControllerNewSuperGrammarType16(QWidget *parent)
    : ChoiceExerciseScreen(parent)
{
}

void ViewControllerNewSuperGrammarType16::readTaskRow(const GrammarTaskRow &row)
{
    // The stored part is never shown: it stays marked, as a blank.
    en.append(grammar::replaceMarkedParts(row.text(QStringLiteral("en")),
                                          QStringLiteral("@") + grammar::kOpenGap + QStringLiteral("@")));
    answer0.append(row.text(QStringLiteral("answer_00")));
    buttons.append(keptOptions(row, {QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_03")},
                               {QStringLiteral("answer_04")}));
}

void ViewControllerNewSuperGrammarType16::applyTypeFonts()
{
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

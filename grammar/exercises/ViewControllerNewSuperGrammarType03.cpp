#include "grammar/exercises/ViewControllerNewSuperGrammarType03.h"

#include "grammar/exercises/TaskMarkup.h"
#include "platform/Random.h"

using platform::StyledText;

ViewControllerNewSuperGrammarType03::ViewControllerNewSuperGrammarType03(QWidget *parent)
    : ChoiceExerciseScreen(parent)
{
}

void ViewControllerNewSuperGrammarType03::buildTaskArea(QVBoxLayout *area)
{
    buildChoiceArea(area, 2);
}

void ViewControllerNewSuperGrammarType03::readTaskRow(const GrammarTaskRow &row)
{
    en.append(row.text(QStringLiteral("en")));
    answer0.append(row.text(QStringLiteral("answer_00")));
    buttons.append(platform::shuffled(QStringList{row.text(QStringLiteral("answer_01")),
                                                  row.text(QStringLiteral("answer_02"))}));
}

void ViewControllerNewSuperGrammarType03::showTask()
{
    mainlabel->setStyledText(emphasizedText(en[index]));
    showStyledOptionTitles(buttons[index], {b1, b2});
}

StyledText ViewControllerNewSuperGrammarType03::reviewEntry(int i) const
{
    // The sentence, then the right answer on a line of its own, then a wrong one.
    return answerLinesEntry(i, false);
}

void ViewControllerNewSuperGrammarType03::finishReview(StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

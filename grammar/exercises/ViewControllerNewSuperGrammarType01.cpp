#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"

#include "grammar/exercises/TaskMarkup.h"
#include "platform/Random.h"

#include <QVBoxLayout>

using platform::StyledText;

ViewControllerNewSuperGrammarType01::ViewControllerNewSuperGrammarType01(QWidget *parent)
    : ChoiceExerciseScreen(parent)
{
}

void ViewControllerNewSuperGrammarType01::buildTaskArea(QVBoxLayout *area)
{
    buildChoiceArea(area, 4);
}

void ViewControllerNewSuperGrammarType01::readTaskRow(const GrammarTaskRow &row)
{
    en.append(row.text(QStringLiteral("en")));
    answer0.append(row.text(QStringLiteral("answer_00")));
    QStringList options{row.text(QStringLiteral("answer_01")), row.text(QStringLiteral("answer_02")),
                        row.text(QStringLiteral("answer_03"))};
    const QString fourth = row.text(QStringLiteral("answer_04"));
    if (!fourth.contains(grammar::kUntranslatedMarker))
        options.append(fourth);
    buttons.append(platform::shuffled(options));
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

StyledText ViewControllerNewSuperGrammarType01::reviewEntry(int i) const
{
    return oneGapReviewEntry(en[i], answer0[i], finalresultpress.value(i));
}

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
    mainlabel = new platform::Label(this);
    mainlabel->setObjectName(QStringLiteral("mainlabel"));
    mainlabel->setAlignment(Qt::AlignCenter);
    mainlabel->setTextColorName(kColorText);

    area->addStretch(1);
    area->addWidget(mainlabel);
    area->addSpacing(32);
    makeAnswerButtonRows(area);
    area->addStretch(2);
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
    const QStringList &options = buttons[index];
    mainlabel->setText(grammar::withOpenGaps(en[index]));
    b1->setText(options.value(0));
    b2->setText(options.value(1));
    b3->setText(options.value(2));
    if (options.size() == 4) {
        b4->setEnabled(true);
        b4->show();
        b4->setText(options[3]);
        stackbuttons1->setAxis(Qt::Horizontal);
        stackbuttons2->setAxis(Qt::Horizontal);
    } else {
        b4->setEnabled(false);
        b4->hide();
        stackbuttons1->setAxis(Qt::Vertical);
        stackbuttons2->setAxis(Qt::Vertical);
    }
}

StyledText ViewControllerNewSuperGrammarType01::reviewEntry(int i) const
{
    return oneGapReviewEntry(en[i], answer0[i], finalresultpress.value(i));
}

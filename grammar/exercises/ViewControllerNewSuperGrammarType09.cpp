#include "grammar/exercises/ViewControllerNewSuperGrammarType09.h"

#include "grammar/exercises/TaskMarkup.h"

#include <QVBoxLayout>

ViewControllerNewSuperGrammarType09::ViewControllerNewSuperGrammarType09(QWidget *parent) : TypedAnswerScreen(parent) {}

void ViewControllerNewSuperGrammarType09::buildTaskArea(QVBoxLayout *area)
{
    mainlabel = new platform::Label(this);
    mainlabel->setObjectName(QStringLiteral("mainlabel"));
    mainlabel->setAlignment(Qt::AlignCenter);
    mainlabel->setTextColorName(kColorText);

    viewmainhelp = new QWidget(this);
    viewmainhelp->setObjectName(QStringLiteral("viewmainhelp"));
    auto *hint = new QVBoxLayout(viewmainhelp);
    hint->setContentsMargins(0, 8, 0, 8);
    mainlabel2 = new platform::Label(viewmainhelp);
    mainlabel2->setObjectName(QStringLiteral("mainlabel2"));
    mainlabel2->setAlignment(Qt::AlignCenter);
    mainlabel2->setTextColorName(kColorText);
    hint->addWidget(mainlabel2);

    stackbuttons1 = new platform::StackView(Qt::Vertical, this);
    stackbuttons1->setObjectName(QStringLiteral("stackbuttons1"));

    area->addStretch(1);
    area->addWidget(mainlabel);
    area->addWidget(viewmainhelp);
    area->addSpacing(24);
    area->addWidget(stackbuttons1);
    area->addStretch(2);
    addAnswerField(area);
}

void ViewControllerNewSuperGrammarType09::resetTasks()
{
    en.clear();
    word0.clear();
    answer0.clear();
    finalresultpress.clear();
}

void ViewControllerNewSuperGrammarType09::readTaskRow(const GrammarTaskRow &row)
{
    en.append(row.text(QStringLiteral("en")));
    word0.append(row.text(QStringLiteral("word_00")));
    answer0.append(row.text(QStringLiteral("answer_00")));
}

void ViewControllerNewSuperGrammarType09::applyTypeFonts()
{
    mainlabel->setFont(font);
    mainlabel2->setFont(boldfont);
    textfield->setFont(font);
}

void ViewControllerNewSuperGrammarType09::showTask()
{
    mainlabel->setText(grammar::withOpenGaps(en[index]));
    mainlabel2->setText(word0[index]);
    queueClearing();
}

void ViewControllerNewSuperGrammarType09::judgeTypedAnswer(const QString &typed)
{
    const QString &right = answer0[index];
    const bool matched = grammar::TypedAnswerMatch(right, typed);
    finalresultpress.append(matched ? right : typed);
    countAnswer(matched);
    ++index;
    set();
}

void ViewControllerNewSuperGrammarType09::putAwayAnswerControls()
{
    TypedAnswerScreen::putAwayAnswerControls();
    mainlabel2->setText(QStringLiteral(""));
    viewmainhelp->hide();
}

platform::StyledText ViewControllerNewSuperGrammarType09::reviewEntry(int i) const
{
    // The stored answer after a right one, the typed text after a wrong one.
    const QString given = finalresultpress.value(i);
    return newReviewEntry().sign(given == answer0[i]).filledGap(en[i], given, answer0[i]).styled();
}

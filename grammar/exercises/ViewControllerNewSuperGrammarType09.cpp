/*
 * Typed single-gap tasks. Each row gives a sentence, a hint word and the right answer. showTask
 * shows the sentence with its gap open and the hint word in a box under it, and queues the answer
 * field for clearing. judgeTypedAnswer records exactly one answer per task and moves on. Each
 * review entry shows the sentence with the given answer in the gap and its sign.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType09.h"

#include "grammar/exercises/TaskMarkup.h"

#include <QVBoxLayout>

void ViewControllerNewSuperGrammarType09::buildTaskArea(QVBoxLayout *area)
{
    // The hint word in a box under the sentence.
    viewmainhelp = new QWidget(this);
    viewmainhelp->setObjectName(QStringLiteral("viewmainhelp"));
    auto *hint = new QVBoxLayout(viewmainhelp);
    hint->setContentsMargins(0, 8, 0, 8);
    mainlabel2 = makeTaskLabel(QStringLiteral("mainlabel2"), viewmainhelp);
    hint->addWidget(mainlabel2);
    buildTypedArea(area, viewmainhelp);
}

void ViewControllerNewSuperGrammarType09::resetTasks()
{
    // finalresultpress is cleared with the task lists because review entries pair answers to tasks
    // by position.
    for (QStringList *list : {&en, &word0, &answer0, &finalresultpress})
        list->clear();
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
    // Past the last task (the review) there is nothing to judge.
    if (index >= taskCount())
        return;
    const QString &right = answer0[index];
    const bool matched = grammar::TypedAnswerMatch(right, typed);
    // On a match the right answer is stored rather than the typed text. This makes reviewEntry's
    // given == answer0[i] test true for every accepted answer, whatever form was typed.
    finalresultpress.append(matched ? right : typed);
    countAnswer(matched);
    // index moves on before set, so set meets either the next task or, after the last one, the end
    // of the tasks.
    ++index;
    set();
}

void ViewControllerNewSuperGrammarType09::putAwayAnswerControls()
{
    TypedAnswerScreen::putAwayAnswerControls();
    // After the last task, the hint word is cleared and its box hidden along with the answer
    // controls.
    mainlabel2->setText(QStringLiteral(""));
    viewmainhelp->hide();
}

platform::StyledText ViewControllerNewSuperGrammarType09::reviewEntry(int i) const
{
    // The stored answer after a right one, the typed text after a wrong one.
    const QString given = finalresultpress.value(i);
    // A task with no stored answer gets an empty string from value, which shows as a wrong sign
    // unless the right answer is itself empty.
    return newReviewEntry().sign(given == answer0[i]).filledGap(en[i], given, answer0[i]).styled();
}

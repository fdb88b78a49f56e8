/*
 * Builds the task area of the hint-word choice types and reads each row's sentence, word and
 * answer into lists that run in parallel, one entry per task. The area is a panel box holding a
 * bold word label, passed along with four answer buttons. resetTasks and putAwayAnswerControls
 * first run the base's versions and then handle word0 and the word box.
 */
#include "grammar/exercises/HintWordChoiceScreen.h"

#include "platform/Appearance.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

HintWordChoiceScreen::HintWordChoiceScreen(QWidget *parent) : ExerciseScreenWith(parent) {}

void HintWordChoiceScreen::buildTaskArea(QVBoxLayout *area)
{
    viewmainhelp = new QWidget(this);
    viewmainhelp->setObjectName(QStringLiteral("viewmainhelp"));
    platform::Appearance::bindBackground(viewmainhelp, QStringLiteral("color_module_grammar_exercise_panel_background"));
    auto *box = new QHBoxLayout(viewmainhelp);
    box->setContentsMargins(18, 8, 18, 8);
    mainlabel2 = makeTaskLabel(QStringLiteral("mainlabel2"), viewmainhelp);
    box->addWidget(mainlabel2);
    // viewmainhelp is not added to a layout here; buildChoiceArea gets it along with the button
    // count of 4.
    buildChoiceArea(area, 4, viewmainhelp);
}

void HintWordChoiceScreen::resetTasks()
{
    ChoiceExerciseScreen::resetTasks();
    // Cleared along with the base lists so word0 stays the same length as en and answer0 when
    // readSentenceAndWord appends to all three.
    word0.clear();
}

void HintWordChoiceScreen::applyTypeFonts()
{
    mainlabel2->setFont(boldfont);
    for (platform::ControlButton *b : {b1, b2, b3, b4})
        b->setFont(font);
}

void HintWordChoiceScreen::putAwayAnswerControls()
{
    ChoiceExerciseScreen::putAwayAnswerControls();
    mainlabel2->setText(QStringLiteral(""));
    viewmainhelp->hide();
}

void HintWordChoiceScreen::readSentenceAndWord(const GrammarTaskRow &row)
{
    en.append(row.text(QStringLiteral("en")));
    word0.append(row.text(QStringLiteral("word_00")));
    answer0.append(row.text(QStringLiteral("answer_00")));
}

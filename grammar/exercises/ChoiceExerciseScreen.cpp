#include "grammar/exercises/ChoiceExerciseScreen.h"

ChoiceExerciseScreen::ChoiceExerciseScreen(QWidget *parent) : GrammarExerciseScreen(parent) {}

void ChoiceExerciseScreen::resetTasks()
{
    en.clear();
    answer0.clear();
    buttons.clear();
    finalresultpress.clear();
}

void ChoiceExerciseScreen::press(platform::ControlButton *sender)
{
    if (!sender || index >= taskCount())
        return;
    const QString given = buttons.value(index).value(sender->tag());
    finalresultpress.append(given);
    countAnswer(answer0.value(index) == given);
    ++index;
    set();
}

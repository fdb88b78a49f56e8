#include "grammar/exercises/ChoiceExerciseScreen.h"

#include <QVBoxLayout>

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

void ChoiceExerciseScreen::buildChoiceArea(QVBoxLayout *area, int buttonCount)
{
    mainlabel = new platform::Label(this);
    mainlabel->setObjectName(QStringLiteral("mainlabel"));
    mainlabel->setAlignment(Qt::AlignCenter);
    mainlabel->setTextColorName(kColorText);

    area->addStretch(1);
    area->addWidget(mainlabel);
    area->addSpacing(32);
    if (buttonCount > 2) {
        makeAnswerButtonRows(area);
    } else {
        // Two options, one above the other (they may be whole sentences).
        stackbuttons1 = new platform::StackView(Qt::Vertical, this);
        stackbuttons1->setObjectName(QStringLiteral("stackbuttons1"));
        stackbuttons1->setSpacing(10);
        b1 = makeAnswerButton(QStringLiteral("b1"));
        b2 = makeAnswerButton(QStringLiteral("b2"));
        stackbuttons1->addArrangedSubview(b1);
        stackbuttons1->addArrangedSubview(b2);
        area->addWidget(stackbuttons1);
    }
    area->addStretch(2);
}

void ChoiceExerciseScreen::showOptions(const QStringList &options)
{
    b1->setText(options.value(0));
    b2->setText(options.value(1));
    const auto showIf = [](platform::ControlButton *b, bool shown, const QString &title) {
        b->setEnabled(shown);
        b->setVisible(shown);
        if (shown)
            b->setText(title);
    };
    showIf(b3, options.size() >= 3, options.value(2));
    showIf(b4, options.size() == 4, options.value(3));
    const Qt::Orientation axis = options.size() == 4 ? Qt::Horizontal : Qt::Vertical;
    stackbuttons1->setAxis(axis);
    stackbuttons2->setAxis(axis);
}

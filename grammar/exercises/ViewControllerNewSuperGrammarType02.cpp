/*
 * Type 02 keeps four shuffled choices per gap and shows them on four buttons only while a gap is
 * selected. finishLoad hides and disables the buttons, and bringOutAnswerControls shows them with
 * the current gap's choices. pressbutton judges a choice: a right one puts the buttons away, fills
 * the gap and redraws the text, while a wrong one removes only its own button.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType02.h"

#include "platform/Random.h"

#include <QVBoxLayout>

void ViewControllerNewSuperGrammarType02::buildTaskArea(QVBoxLayout *area)
{
    area->addSpacing(8);
    makeAnswerButtonRows(area);
}

void ViewControllerNewSuperGrammarType02::readGapRow(const GrammarTaskRow &row, bool textRow)
{
    Q_UNUSED(textRow)
    // All four choices, in an order drawn once for the visit.
    buttons.append(platform::shuffled(QStringList{row.text(QStringLiteral("answer_01")), row.text(QStringLiteral("answer_02")),
                                                  row.text(QStringLiteral("answer_03")), row.text(QStringLiteral("answer_04"))}));
}

void ViewControllerNewSuperGrammarType02::applyTypeFonts()
{
    for (platform::ControlButton *b : all())
        b->setFont(font);
}

void ViewControllerNewSuperGrammarType02::finishLoad()
{
    // No answer button can be seen or pressed before a gap is selected.
    for (platform::ControlButton *b : all()) {
        b->setEnabled(false);
        b->setAlpha(0.0);
    }
    GapTextScreen::finishLoad();
}

void ViewControllerNewSuperGrammarType02::bringOutAnswerControls()
{
    for (platform::ControlButton *b : all())
        b->setAlpha(1.0);
    for (platform::ControlButton *b : all())
        b->setEnabled(true);
    const QStringList choices = buttons.value(index);
    const QList<platform::ControlButton *> shown = all();
    // A missing choice list gives empty titles rather than an out-of-range read.
    for (int i = 0; i < shown.size(); ++i)
        shown[i]->setText(choices.value(i));
}

void ViewControllerNewSuperGrammarType02::putAwayGapControls()
{
    for (platform::ControlButton *b : all())
        b->setAlpha(0.0);
    for (platform::ControlButton *b : all())
        b->setEnabled(false);
}

void ViewControllerNewSuperGrammarType02::pressbutton(platform::ControlButton *sender)
{
    // Only a selected gap takes a choice.
    if (!sender || enattributed.selectedGap() != index)
        return;
    const QString right = answer0.value(index);
    // The button's tag indexes the gap's choices, the same order in which bringOutAnswerControls
    // set the titles.
    const QString chosen = buttons.value(index).value(sender->tag());
    const bool matched = chosen == right;
    if (matched) {
        // On a right choice the buttons go away before the gap is filled and the text is redrawn.
        putAwayGapControls();
        enattributed.answerRight(right);
        showText();
    } else {
        sender->setAlpha(0.0);
        sender->setEnabled(false);
    }
    countAnswer(matched);
    if (procent == 100) {
        for (platform::ControlButton *b : all())
            b->hide(); // for the rest of the visit
    }
}

int ViewControllerNewSuperGrammarType02::progressPercent() const
{
    // Example: 3 gaps right out of 12 give 3 * 100 / 12 = 25; max keeps a task count of zero from
    // dividing by zero.
    return qint32(da) * 100 / std::max(1, taskCount());
}

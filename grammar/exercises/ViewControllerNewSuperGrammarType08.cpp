/*
 * Sentence building. Each task is a sentence with marked slots and a list of words, one per slot
 * in slot order. index2 is the position of the word the next open slot needs. A right tap writes
 * the tapped word into the first marked slot between kFilledMark marks, brings back every vanished
 * button, and then either moves index2 on or completes the task. A wrong tap makes its button
 * transparent and disables it. Both the screen and the review show filled words bold in the right
 * colour.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType08.h"

#include "grammar/exercises/TaskMarkup.h"
#include "platform/Random.h"

#include <QVBoxLayout>

using platform::ControlButton;
using platform::StyledText;

void ViewControllerNewSuperGrammarType08::buildTaskArea(QVBoxLayout *area)
{
    makeMainLabel();
    area->addStretch(1);
    area->addWidget(mainlabel);
    area->addSpacing(32);

    // Two words to a row, in three rows.
    QList<ControlButton *> words;
    for (int k = 1; k <= 6; ++k)
        words.append(makeAnswerButton(QStringLiteral("b%1").arg(k)));
    // The six buttons are kept in the named fields, so answerButtons can list them by name.
    b1 = words[0];
    b2 = words[1];
    b3 = words[2];
    b4 = words[3];
    b5 = words[4];
    b6 = words[5];
    QList<platform::StackView *> stacks;
    for (int s = 1; s <= 3; ++s) {
        // Row s takes buttons 2(s-1) and 2(s-1)+1: row 1 holds b1 and b2, row 2 holds b3 and b4,
        // row 3 holds b5 and b6.
        auto *stack = makeButtonStack(QStringLiteral("stackbuttons%1").arg(s), Qt::Horizontal,
                                      {words[2 * (s - 1)], words[2 * (s - 1) + 1]});
        if (s > 1)
            area->addSpacing(10);
        area->addWidget(stack);
        stacks.append(stack);
    }
    stackbuttons1 = stacks[0];
    stackbuttons2 = stacks[1];
    stackbuttons3 = stacks[2];
    area->addStretch(2);
}

void ViewControllerNewSuperGrammarType08::resetTasks()
{
    // The slot position returns to the first word, and every per-task list is emptied before rows
    // are read again.
    index2 = 0;
    en.clear();
    answer0.clear();
    buttons.clear();
}

QStringList ViewControllerNewSuperGrammarType08::slotWords(const GrammarTaskRow &row)
{
    // answer_01 and answer_02 are taken whatever they hold, so a task always has at least two
    // words and at most six.
    QStringList words{row.text(QStringLiteral("answer_01")), row.text(QStringLiteral("answer_02"))};
    for (int k = 3; k <= 6; ++k) {
        const QString word = row.text(QStringLiteral("answer_0%1").arg(k));
        if (!word.contains(grammar::kUntranslatedMarker))
            words.append(word);
    }
    return words;
}

void ViewControllerNewSuperGrammarType08::readTaskRow(const GrammarTaskRow &row)
{
    en.append(row.text(QStringLiteral("en")));
    const QStringList words = slotWords(row);
    // answer0 keeps the slot order that press checks taps against. buttons holds the same words
    // shuffled, and press looks up the tapped word in it by the button's tag.
    answer0.append(words);
    buttons.append(platform::shuffled(words));
}

QList<ControlButton *> ViewControllerNewSuperGrammarType08::answerButtons() const
{
    QList<ControlButton *> out = GrammarExerciseScreen::answerButtons();
    // b5 and b6 are null-checked and appended after the base list, so position k in the returned
    // list is word k of the shuffled list in showTask.
    for (ControlButton *b : {b5, b6}) {
        if (b)
            out.append(b);
    }
    return out;
}

void ViewControllerNewSuperGrammarType08::applyTypeFonts()
{
    for (ControlButton *b : answerButtons())
        b->setFont(font);
}

void ViewControllerNewSuperGrammarType08::emphasizeFilled(StyledText &text) const
{
    grammar::emphasize(text, grammar::filledPart(),
                       {{StyledText::FontKey, boldfont}, {StyledText::ColorKey, kColorRight}});
}

void ViewControllerNewSuperGrammarType08::showTask()
{
    StyledText sentence = emphasizedText(en[index]);
    emphasizeFilled(sentence);
    mainlabel->setStyledText(sentence);

    // b1 and b2 always carry words; the others while the task has a word for them.
    // A vanished button keeps its transparency here.
    const QStringList &words = buttons[index];
    const QList<ControlButton *> all = answerButtons();
    for (int k = 0; k < all.size(); ++k) {
        ControlButton *b = all[k];
        // With three words, for example, b1 to b3 show words and b4 to b6 are hidden and disabled.
        // With fewer than two words, value gives b1 or b2 an empty title.
        if (k < 2 || k < words.size()) {
            b->setEnabled(true);
            if (k >= 2)
                b->show();
            b->setText(words.value(k));
        } else {
            b->setEnabled(false);
            b->hide();
        }
    }
}

void ViewControllerNewSuperGrammarType08::completeTask()
{
    index2 = 0;
    ++index;
}

void ViewControllerNewSuperGrammarType08::press(ControlButton *sender)
{
    // A null sender, or a tap after the last task (during the review), changes nothing.
    if (!sender || index >= taskCount())
        return;
    const QStringList &words = answer0[index];
    // value gives an empty string when the tag is out of range.
    const QString tapped = buttons[index].value(sender->tag());
    // More open slots than words: the task ends with its last word, so a missing word
    // never holds the learner on it.
    const bool right = index2 < words.size() && words[index2] == tapped;
    if (right) {
        // If no marked slot is left in the working copy, the task is complete.
        const auto slot = grammar::markedPart().firstMatch(en[index]);
        if (!slot.isValid()) {
            completeTask();
        } else {
            en[index].replace(slot.start, slot.length, grammar::kFilledMark + tapped + grammar::kFilledMark);
            // Each button a wrong tap made transparent becomes visible again after every right
            // tap.
            for (ControlButton *b : answerButtons())
                b->setAlpha(1.0);
            // For example, with three words and four slots, the third right tap gives index2 + 1
            // == 3, so the task completes and leaves the fourth slot open.
            if (grammar::markedPart().contains(en[index]) && index2 + 1 < words.size())
                ++index2;
            else
                completeTask();
        }
        set();
        // da counts right taps and net counts wrong taps, one per tap, not one per task.
        ++da;
    } else {
        sender->setAlpha(0.0);
        sender->setEnabled(false);
        ++net;
    }
    // Progress is updated after every tap, right or wrong.
    procent = progressPercent();
    recordAnswer();
}

int ViewControllerNewSuperGrammarType08::progressPercent() const
{
    const qint32 count = std::max(1, taskCount());
    // The count is at least 1, so a screen with no tasks divides by 1. For example, index 3 of 8
    // tasks gives 300 / 8 = 37.
    return int(quint64(quint32(qint32(index) * 100)) / quint64(count));
}

StyledText ViewControllerNewSuperGrammarType08::reviewEntry(int i) const
{
    // The entry is the working copy as the learner left it, with filled slots still carrying their
    // marks.
    return newReviewEntry().text(en[i]).styled();
}

void ViewControllerNewSuperGrammarType08::finishReview(StyledText &review) const
{
    // Filled words are emphasised first, so the plain bold pass that follows meets only the slots
    // left open.
    emphasizeFilled(review);
    // Slots left open (a task that ran out of words) show in bold without their marks.
    grammar::emphasize(review, boldfont);
}

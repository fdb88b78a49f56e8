#include "grammar/exercises/ViewControllerNewSuperGrammarType12.h"

#include "grammar/exercises/TaskMarkup.h"

#include <algorithm>

using platform::StyledText;

void ViewControllerNewSuperGrammarType12::resetTasks()
{
    ThreePartLineScreen::resetTasks();
    answercounttrue.clear();
}

void ViewControllerNewSuperGrammarType12::readTaskRow(const GrammarTaskRow &row)
{
    ThreePartLineScreen::readTaskRow(row);
    answercounttrue << answercount.last();
}

void ViewControllerNewSuperGrammarType12::applyTypeFonts()
{
    // The line carries its fonts itself.
    textfield->setFont(font);
}

void ViewControllerNewSuperGrammarType12::showTask()
{
    // Given parts plain, open gaps a bold "___", answered gaps their right part in
    // bold in the right colour (also after a wrong answer).
    const StyledText::Attributes plain{{StyledText::FontKey, font}, {StyledText::ColorKey, kColorText}};
    const StyledText::Attributes open{{StyledText::FontKey, boldfont}, {StyledText::ColorKey, kColorText}};
    const StyledText::Attributes filled{{StyledText::FontKey, boldfont}, {StyledText::ColorKey, kColorRight}};
    StyledText line;
    for (int part = 0; part < 3; ++part) {
        if (part > 0)
            line.append(kSeparator, plain);
        if (answercounttrue[index][part] != kGap)
            line.append(partText(index, part), plain);
        else if (answercount[index][part] == kGap)
            line.append(grammar::kOpenGap, open);
        else
            line.append(partText(index, part), filled);
    }
    mainlabel->setStyledText(line);
    queueClearing();
}

int ViewControllerNewSuperGrammarType12::progressPercent() const
{
    return qint32(index) * 100 / std::max(1, taskCount());
}

StyledText ViewControllerNewSuperGrammarType12::reviewEntry(int i) const
{
    // This line's answers, in the order given: one per gap from the left. Answers
    // are paired with the gaps of their own line, so a line that had no gap to
    // answer cannot shift the later ones.
    QList<int> answers;
    for (int k = 0; k < answerTask.size(); ++k) {
        if (answerTask[k] == i)
            answers << k;
    }
    grammar::ReviewEntry entry = newReviewEntry();
    for (int part = 0; part < 3; ++part) {
        if (part > 0)
            entry.text(kSeparator);
        if (answercounttrue[i][part] != kGap) {
            entry.text(partText(i, part));
        } else if (answers.isEmpty()) {
            entry.text(grammar::kOpenGap);
        } else {
            const int k = answers.takeFirst();
            entry.answer(finalresultpress.value(k) == QStringLiteral("1"), finalpress2.value(k), finalpress1.value(k),
                         true);
        }
    }
    return entry.styled();
}

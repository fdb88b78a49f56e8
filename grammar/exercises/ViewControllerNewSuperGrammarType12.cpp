#include "grammar/exercises/ViewControllerNewSuperGrammarType12.h"

#include "grammar/exercises/TaskMarkup.h"

#include <algorithm>

using platform::StyledText;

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
    const ThreePartLine &task = lines_[index];
    StyledText line;
    for (int part = 0; part < 3; ++part) {
        if (part > 0)
            line.append(kSeparator, plain);
        if (task.answercounttrue[part])
            line.append(partText(index, part), plain);
        else if (!task.answercount[part])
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
    for (int k = 0; k < answers_.size(); ++k) {
        if (answers_[k].task == i)
            answers << k;
    }
    grammar::ReviewEntry entry = newReviewEntry();
    for (int part = 0; part < 3; ++part) {
        if (part > 0)
            entry.text(kSeparator);
        if (lines_[i].answercounttrue[part]) {
            entry.text(partText(i, part));
        } else if (answers.isEmpty()) {
            entry.text(grammar::kOpenGap);
        } else {
            const ThreePartAnswer &answer = answers_[answers.takeFirst()];
            entry.answer(answer.finalresultpress, answer.finalpress2, answer.finalpress1, true);
        }
    }
    return entry.styled();
}

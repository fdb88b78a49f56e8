#include "grammar/exercises/ViewControllerNewSuperGrammarType11.h"

#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;

void ViewControllerNewSuperGrammarType11::applyTypeFonts()
{
    mainlabel->setFont(font);
    textfield->setFont(font);
}

void ViewControllerNewSuperGrammarType11::showTask()
{
    mainlabel->setText(plainLine(index, lines_[index].answercount));
    queueClearing();
}

StyledText ViewControllerNewSuperGrammarType11::reviewEntry(int i) const
{
    // The line with its first gap answered (as written, bold) and any other gap open;
    // a line that asked nothing keeps its sign plain.
    const ThreePartAnswer answer = answers_.value(i);
    const bool right = answer.finalresultpress;
    const int gap = lines_[i].firstOpenGap();
    grammar::ReviewEntry entry = newReviewEntry();
    entry.sign(right, gap >= 0);
    for (int part = 0; part < 3; ++part) {
        if (part > 0)
            entry.text(kSeparator);
        if (part == gap)
            entry.answer(right, answer.finalpress2, answer.finalpress1, true);
        else
            entry.text(lines_[i].answercount[part] ? partText(i, part) : grammar::kOpenGap);
    }
    return entry.styled();
}

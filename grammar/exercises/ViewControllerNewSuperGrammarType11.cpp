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
    mainlabel->setText(plainLine(index, answercount[index]));
    queueClearing();
}

StyledText ViewControllerNewSuperGrammarType11::reviewEntry(int i) const
{
    // The line with its first gap answered (as written, bold) and any other gap open;
    // a line that asked nothing keeps its sign plain.
    const bool right = finalresultpress.value(i) == QStringLiteral("1");
    const int gap = firstOpenGap(i);
    grammar::ReviewEntry entry = newReviewEntry();
    entry.sign(right, gap >= 0);
    for (int part = 0; part < 3; ++part) {
        if (part > 0)
            entry.text(kSeparator);
        if (part == gap)
            entry.answer(right, finalpress2.value(i), finalpress1.value(i), true);
        else
            entry.text(answercount[i][part] == kGap ? grammar::kOpenGap : partText(i, part));
    }
    return entry.styled();
}

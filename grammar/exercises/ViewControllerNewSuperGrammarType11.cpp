#include "grammar/exercises/ViewControllerNewSuperGrammarType11.h"

#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;

ViewControllerNewSuperGrammarType11::ViewControllerNewSuperGrammarType11(QWidget *parent) : ThreePartLineScreen(parent)
{
}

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
    const ThreePartAnswer answer = answers_.value(i);
    const bool right = answer.finalresultpress;
    const QString line = plainLine(i, lines_[i].answercount);
    const int gap = lines_[i].firstOpenGap();
    StyledText entry((right ? QStringLiteral("\n\n+ ") : QStringLiteral("\n\n- ")) + line,
                     {{StyledText::FontKey, font}, {StyledText::ColorKey, kColorText}});
    if (gap < 0)
        return entry; // nothing was asked: the sign stays plain
    // The asked gap's "___", found by the parts before it (a part's own text may hold
    // underscores); the answers go in as written.
    qsizetype m = 4;
    for (int part = 0; part < gap; ++part)
        m += partText(i, part).size() + kSeparator.size();
    const QString &r = answer.finalpress1;
    const StyledText::Attributes rightStyle{{StyledText::FontKey, boldfont}, {StyledText::ColorKey, kColorRight}};
    if (right) {
        entry.replace({m, grammar::kOpenGap.size()}, r);
        entry.addAttributes(rightStyle, {2, 1});
        entry.addAttributes(rightStyle, {m, r.size()});
        return entry;
    }
    const QString &g = answer.finalpress2;
    entry.replace({m, grammar::kOpenGap.size()}, g + QStringLiteral(" (") + r + QStringLiteral(")"));
    const StyledText::Attributes wrongStyle{{StyledText::FontKey, boldfont}, {StyledText::ColorKey, kColorWrong}};
    entry.addAttributes(wrongStyle, {2, 1});
    entry.addAttributes(wrongStyle, {m, g.size()});
    entry.addAttributes(rightStyle, {m + g.size() + 2, r.size()});
    return entry;
}

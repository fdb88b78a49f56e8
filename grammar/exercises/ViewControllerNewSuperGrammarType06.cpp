/*
 * Builds word-formation tasks. Each row's four affix columns become four candidate words formed
 * from the task's base word, and these are shown shuffled as four buttons. Above the buttons stand
 * the sentence, with its first open gap in bold, and the base word. readTaskRow depends on
 * readSentenceAndWord having just appended the row's base word to word0.
 */
#include "grammar/exercises/ViewControllerNewSuperGrammarType06.h"

#include "grammar/exercises/TaskMarkup.h"
#include "platform/Random.h"

using platform::StyledText;

QString ViewControllerNewSuperGrammarType06::formedWord(const QString &base, const QString &affix)
{
    // For example, base "kind" with affix "-ness" gives "kindness", and base "happy" with "un-"
    // gives "unhappy".
    if (affix.startsWith(QLatin1Char('-')))
        return base + affix.mid(1);
    // max keeps the count at zero for an empty affix, so left(0) adds nothing and the base word
    // comes back unchanged.
    return affix.left(std::max<qsizetype>(0, affix.size() - 1)) + base;
}

void ViewControllerNewSuperGrammarType06::readTaskRow(const GrammarTaskRow &row)
{
    readSentenceAndWord(row);
    // This must follow readSentenceAndWord, since the last entry of word0 is the base word that
    // call just appended for this row.
    const QString &base = word0.constLast();
    QStringList options;
    for (const QString &column :
         {QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_03"), QStringLiteral("answer_04")})
        options.append(formedWord(base, row.text(column)));
    // The shuffled copy is stored, so the buttons do not follow the column order.
    buttons.append(platform::shuffled(options));
}

void ViewControllerNewSuperGrammarType06::showTask()
{
    const QString shown = grammar::withOpenGaps(en[index]);
    StyledText text(shown, {{StyledText::FontKey, font}, {StyledText::ColorKey, kColorText}});
    // Only the first open gap is set in bold; with no gap, indexOf gives -1 and the text stays
    // plain.
    const qsizetype gap = shown.indexOf(grammar::kOpenGap);
    if (gap >= 0)
        text.addAttribute(StyledText::FontKey, boldfont, {gap, grammar::kOpenGap.size()});
    mainlabel->setStyledText(text);
    mainlabel2->setText(word0[index]);
    showOptions(buttons[index], 4, StackAxes::Kept);
}

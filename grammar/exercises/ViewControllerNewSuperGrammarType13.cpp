#include "grammar/exercises/ViewControllerNewSuperGrammarType13.h"

#include "grammar/exercises/TaskMarkup.h"
#include "platform/Random.h"

using platform::StyledText;

ViewControllerNewSuperGrammarType13::ViewControllerNewSuperGrammarType13(QWidget *parent)
    : ChoiceExerciseScreen(parent)
{
}

void ViewControllerNewSuperGrammarType13::buildTaskArea(QVBoxLayout *area)
{
    buildChoiceArea(area, 4);
}

void ViewControllerNewSuperGrammarType13::readTaskRow(const GrammarTaskRow &row)
{
    en.append(row.text(QStringLiteral("en")));
    answer0.append(row.text(QStringLiteral("answer_00")));
    QStringList options{row.text(QStringLiteral("answer_01")), row.text(QStringLiteral("answer_02"))};
    // The third and the fourth option each stay unless they hold the marker.
    for (const char *column : {"answer_03", "answer_04"}) {
        const QString option = row.text(QString::fromLatin1(column));
        if (!option.contains(grammar::kUntranslatedMarker))
            options.append(option);
    }
    buttons.append(platform::shuffled(options));
}

void ViewControllerNewSuperGrammarType13::applyTypeFonts()
{
    for (platform::ControlButton *b : {b1, b2, b3, b4})
        b->setFont(font);
}

void ViewControllerNewSuperGrammarType13::showTask()
{
    mainlabel->setStyledText(emphasizedText(en[index]));
    showOptions(buttons[index]);
}

StyledText ViewControllerNewSuperGrammarType13::reviewEntry(int i) const
{
    // The sentence, then the right answer in brackets, then a wrong one in brackets.
    return answerLinesEntry(i, true);
}

void ViewControllerNewSuperGrammarType13::finishReview(StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

#include "grammar/exercises/ViewControllerNewSuperGrammarType04.h"

#include "app/DudoConfig.h"
#include "grammar/exercises/TaskMarkup.h"
#include "platform/Random.h"

using platform::StyledText;

ViewControllerNewSuperGrammarType04::ViewControllerNewSuperGrammarType04(QWidget *parent)
    : ChoiceExerciseScreen(parent)
{
}

QString ViewControllerNewSuperGrammarType04::prompt(const GrammarTaskRow &row, const QString &language)
{
    QString text = language.isEmpty() ? QString() : row.text(language);
    if (text.isEmpty() || text.contains(grammar::kUntranslatedMarker)) {
        // English; a stored text that does not decrypt is shown as it is stored.
        text = row.text(QStringLiteral("en"));
        if (text.isEmpty())
            text = row.raw(QStringLiteral("en"));
    }
    return grammar::cutMarkedStretch(text);
}

void ViewControllerNewSuperGrammarType04::readTaskRow(const GrammarTaskRow &row)
{
    en.append(prompt(row, mc->chosenlangstring));
    answer0.append(row.text(QStringLiteral("answer_00")));
    buttons.append(keptOptions(row,
                               {QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_03"),
                                QStringLiteral("answer_04")},
                               {}));
}

void ViewControllerNewSuperGrammarType04::showTask()
{
    mainlabel->setStyledText(emphasizedText(en[index]));
    // The titles carry their fonts, their colour and the justified paragraph; the
    // buttons' visibility and the stacks stay as laid out.
    showStyledOptionTitles(buttons[index], {b1, b2, b3, b4});
}

StyledText ViewControllerNewSuperGrammarType04::reviewEntry(int i) const
{
    const QString &prompt = en[i];
    const QString &right = answer0[i];
    const QString given = finalresultpress.value(i);
    if (given == right) {
        StyledText entry = signedReviewEntry(true, prompt + QStringLiteral("\n") + right);
        entry.addAttribute(StyledText::ColorKey, kColorRight, {prompt.size() + 5, right.size()});
        return entry;
    }
    StyledText entry =
        signedReviewEntry(false, prompt + QStringLiteral("\n") + given + QStringLiteral(" (") + right + QStringLiteral(")"));
    entry.addAttribute(StyledText::ColorKey, kColorWrong, {prompt.size() + 5, given.size()});
    entry.addAttribute(StyledText::ColorKey, kColorRight, {prompt.size() + given.size() + 7, right.size()});
    return entry;
}

void ViewControllerNewSuperGrammarType04::finishReview(StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

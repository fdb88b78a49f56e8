#include "grammar/exercises/ViewControllerNewSuperGrammarType04.h"

#include "app/DudoConfig.h"
#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;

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
    en.append(prompt(row, mc->languages().chosenlangstring));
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
    // The prompt, then on a line of its own the answer: "given (right)" after a wrong one.
    const bool right = answeredRight(i);
    return newReviewEntry()
        .sign(right)
        .text(en[i] + QStringLiteral("\n"))
        .answer(right, finalresultpress.value(i), answer0[i], false)
        .styled();
}

void ViewControllerNewSuperGrammarType04::finishReview(StyledText &review) const
{
    grammar::emphasize(review, boldfont);
}

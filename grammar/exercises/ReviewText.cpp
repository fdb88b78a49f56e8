/*
 * Builds one review entry as a chain of styled pieces. Each call appends its text with a font and
 * colour taken from the ReviewStyle, then returns the entry so calls can be strung together in
 * display order. sign, answer, answerLines and filledGap are made from text, bold and attributes,
 * so every piece gets its style in one place.
 */
#include "grammar/exercises/ReviewText.h"

#include "grammar/exercises/TaskMarkup.h"

using platform::StyledText;

namespace grammar {

ReviewEntry::ReviewEntry(const ReviewStyle &style) : style_(style)
{
    text(QStringLiteral("\n\n"));
}

StyledText::Attributes ReviewEntry::attributes(bool inBold, Tone tone) const
{
    // Tone::Text, and any tone other than Right and Wrong, falls back to the plain text colour.
    const QString &color = tone == Tone::Right   ? style_.rightColor
                           : tone == Tone::Wrong ? style_.wrongColor
                                                 : style_.textColor;
    return {{StyledText::FontKey, inBold ? style_.boldFont : style_.font}, {StyledText::ColorKey, color}};
}

ReviewEntry &ReviewEntry::sign(bool right, bool marked)
{
    const QString mark = right ? QStringLiteral("+") : QStringLiteral("-");
    if (marked)
        bold(mark, right ? Tone::Right : Tone::Wrong);
    else
        text(mark);
    return text(QStringLiteral(" "));
}

ReviewEntry &ReviewEntry::text(const QString &piece, Tone tone)
{
    text_.append(piece, attributes(false, tone));
    return *this;
}

ReviewEntry &ReviewEntry::bold(const QString &piece, Tone tone)
{
    text_.append(piece, attributes(true, tone));
    return *this;
}

ReviewEntry &ReviewEntry::answer(bool right, const QString &given, const QString &rightAnswer, bool inBold)
{
    if (!right) {
        // Example: given "go" and right "went" give "go (went)", with "go" in the wrong colour and
        // "went" in the right one; a right answer gives "went" alone.
        text_.append(given, attributes(inBold, Tone::Wrong));
        text(QStringLiteral(" ("));
    }
    text_.append(rightAnswer, attributes(inBold, Tone::Right));
    if (!right)
        text(QStringLiteral(")"));
    return *this;
}

ReviewEntry &ReviewEntry::answerLines(bool right, const QString &given, const QString &rightAnswer, bool bracketed)
{
    const QString open = bracketed ? QStringLiteral("\n(") : QStringLiteral("\n");
    const QString close = bracketed ? QStringLiteral(")") : QString();
    // With bracketed false, close is an empty piece, so only the line break comes before each
    // answer.
    text(open).text(rightAnswer, Tone::Right).text(close);
    if (!right)
        text(open).text(given, Tone::Wrong).text(close);
    return *this;
}

ReviewEntry &ReviewEntry::filledGap(const QString &task, const QString &given, const QString &rightAnswer)
{
    // Only the first marked part becomes the bold answer; a task with none is appended unchanged.
    const auto gap = markedPart().firstMatch(task);
    if (!gap.isValid())
        return text(task);
    // The comparison is exact, so case and spaces count here, unlike in TypedAnswerMatch.
    const bool right = given == rightAnswer;
    // The further marked parts get the answer's text as the first one shows it.
    const QString filling = right ? rightAnswer : given + QStringLiteral(" (") + rightAnswer + QStringLiteral(")");
    text(task.left(gap.start));
    answer(right, given, rightAnswer, true);
    // Example: task "I @am@ here, @am@ I?" with given "is" and right "am" gives "I ", then bold
    // "is (am)", then the plain " here, is (am) I?".
    return text(replaceMarkedParts(task.mid(gap.end()), filling));
}

} // namespace grammar

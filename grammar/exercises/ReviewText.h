#pragma once

#include "platform/StyledText.h"

#include <QFont>
#include <QString>

namespace grammar {

// How a review looks: the task font and its bold form, and the named colours of the
// text and of right and wrong answers.
struct ReviewStyle {
    QFont font;
    QFont boldFont;
    QString textColor;
    QString rightColor;
    QString wrongColor;
};

// One entry of an exercise's review, built from styled pieces in the order they are
// shown. It begins with a blank line ("\n\n"); every piece is in the task font and
// the text colour unless it says otherwise. No widgets, and no position is counted by
// hand: each piece carries its own style.
class ReviewEntry {
public:
    // The colour of a piece: the text's, a right answer's or a wrong answer's.
    enum class Tone { Text, Right, Wrong };

    explicit ReviewEntry(const ReviewStyle &style);

    // "+ " for a right answer, "- " for a wrong one; a marked sign is bold in the
    // colour of its answer, an unmarked one plain.
    ReviewEntry &sign(bool right, bool marked = true);
    // A piece in the task font.
    ReviewEntry &text(const QString &piece, Tone tone = Tone::Text);
    // A piece in the bold font.
    ReviewEntry &bold(const QString &piece, Tone tone = Tone::Text);
    // An answer on its line: the right answer alone, in the right colour; after a
    // wrong answer the given one in the wrong colour and the right one in brackets
    // after it, "given (right)". Both answers bold when inBold; the brackets plain.
    ReviewEntry &answer(bool right, const QString &given, const QString &rightAnswer, bool inBold);
    // The answers under a task: the right answer on a line of its own in the right
    // colour, and after a wrong answer the given one on a further line in the wrong
    // colour; each in brackets when bracketed (the brackets plain).
    ReviewEntry &answerLines(bool right, const QString &given, const QString &rightAnswer, bool bracketed);
    // A task with its first "@gap@" filled with the answer (answer(), bold; right when
    // given equals rightAnswer exactly); every further marked part shows the same
    // text, plain. Answers go in as written. A task without a gap stays as it is.
    ReviewEntry &filledGap(const QString &task, const QString &given, const QString &rightAnswer);

    platform::StyledText styled() const { return text_; }

private:
    platform::StyledText::Attributes attributes(bool inBold, Tone tone) const;

    ReviewStyle style_;
    platform::StyledText text_;
};

} // namespace grammar

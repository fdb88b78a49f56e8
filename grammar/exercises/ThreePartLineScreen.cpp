/*
 * Loads the three-part lines of types 11 and 12 and judges each typed answer against the leftmost
 * open gap of the current line. readTaskRow turns each row into a ThreePartLine whose flags mark
 * its gaps. judgeTypedAnswer records a ThreePartAnswer and may close the gap. It then moves index
 * on as asksEveryGap decides, counts the answer and redraws through set.
 */
#include "grammar/exercises/ThreePartLineScreen.h"

#include "grammar/exercises/TaskMarkup.h"

ThreePartLineScreen::ThreePartLineScreen(QWidget *parent) : TypedAnswerScreen(parent) {}

void ThreePartLineScreen::resetTasks()
{
    lines_.clear();
    answers_.clear();
}

void ThreePartLineScreen::readTaskRow(const GrammarTaskRow &row)
{
    const QString parts[3] = {row.text(QStringLiteral("answer_01")), row.text(QStringLiteral("answer_02")),
                              row.text(QStringLiteral("answer_03"))};
    auto alternative = [&row](const QString &column) {
        const QString text = row.text(column);
        // An alternative that holds the marker counts as none, so it is neither shown nor
        // accepted.
        return text.contains(grammar::kUntranslatedMarker) ? QStringLiteral("") : text;
    };
    auto bare = [](QString text) { return text.remove(QLatin1Char('@')); };
    ThreePartLine line;
    for (const QString &part : parts)
        line.answercount << !part.startsWith(QLatin1Char('@'));
    // Kept as the loaded state, because judgeTypedAnswer changes answercount.
    line.answercounttrue = line.answercount;
    line.answer01 = bare(parts[0]);
    line.answer02 = bare(parts[1]);
    line.answer02d = bare(alternative(QStringLiteral("answer_02d")));
    line.answer03 = bare(parts[2]);
    line.answer03d = bare(alternative(QStringLiteral("answer_03d")));
    lines_ << line;
}

QString ThreePartLine::part(int part) const
{
    switch (part) {
    case 0:
        return answer01;
    case 1:
        return answer02;
    default:
        return answer03;
    }
}

QString ThreePartLine::alternative(int part) const
{
    return part == 1 ? answer02d : part == 2 ? answer03d : QString();
}

QString ThreePartLineScreen::plainLine(int i, const QList<bool> &flags) const
{
    QStringList parts;
    for (int part = 0; part < 3; ++part)
        parts << (!flags.value(part, true) ? grammar::kOpenGap : partText(i, part));
    return parts.join(kSeparator);
}

void ThreePartLineScreen::judgeTypedAnswer(const QString &typed)
{
    if (index >= taskCount())
        return;
    ThreePartLine &line = lines_[index];
    const int gap = line.firstOpenGap();
    QString p;
    QString q;
    if (gap >= 0) {
        p = line.part(gap);
        q = line.alternative(gap);
        // The gap is closed whether the answer was right or wrong, and only when asksEveryGap;
        // otherwise the flags stay as loaded.
        if (asksEveryGap())
            line.answercount[gap] = true;
    }
    // Example: part "gone" with alternative "went" shows "gone | went", and typing either one is
    // right.
    const QString shown = q.isEmpty() ? p : p + QStringLiteral(" | ") + q;
    // A line without a gap asks nothing: whatever is typed is wrong.
    const bool right =
        gap >= 0 && (grammar::TypedAnswerMatch(p, typed) || (!q.isEmpty() && grammar::TypedAnswerMatch(q, typed)));
    answers_ << ThreePartAnswer{shown, right ? QStringLiteral("") : typed, right, index};
    // Type 11 moves on after every answer, type 12 once the line has no open gap.
    if (!asksEveryGap() || line.firstOpenGap() < 0)
        ++index;
    countAnswer(right);
    set();
}

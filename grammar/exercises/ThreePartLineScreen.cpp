#include "grammar/exercises/ThreePartLineScreen.h"

#include "grammar/exercises/TaskMarkup.h"

ThreePartLineScreen::ThreePartLineScreen(QWidget *parent) : TypedAnswerScreen(parent) {}

void ThreePartLineScreen::resetTasks()
{
    for (QStringList *list : {&answer01, &answer02, &answer02d, &answer03, &answer03d, &finalpress1, &finalpress2,
                              &finalresultpress})
        list->clear();
    answercount.clear();
    answerTask.clear();
}

void ThreePartLineScreen::readTaskRow(const GrammarTaskRow &row)
{
    const QString parts[3] = {row.text(QStringLiteral("answer_01")), row.text(QStringLiteral("answer_02")),
                              row.text(QStringLiteral("answer_03"))};
    auto alternative = [&row](const QString &column) {
        const QString text = row.text(column);
        return text.contains(grammar::kUntranslatedMarker) ? QStringLiteral("") : text;
    };
    QStringList flags;
    for (const QString &part : parts)
        flags << (part.startsWith(QLatin1Char('@')) ? kGap : kGiven);
    auto bare = [](QString text) { return text.remove(QLatin1Char('@')); };
    answer01 << bare(parts[0]);
    answer02 << bare(parts[1]);
    answer02d << bare(alternative(QStringLiteral("answer_02d")));
    answer03 << bare(parts[2]);
    answer03d << bare(alternative(QStringLiteral("answer_03d")));
    answercount << flags;
}

QString ThreePartLineScreen::partText(int i, int part) const
{
    switch (part) {
    case 0:
        return answer01[i];
    case 1:
        return answer02[i];
    default:
        return answer03[i];
    }
}

int ThreePartLineScreen::firstOpenGap(int i) const
{
    return int(answercount[i].indexOf(kGap));
}

QString ThreePartLineScreen::plainLine(int i, const QStringList &flags) const
{
    QStringList parts;
    for (int part = 0; part < 3; ++part)
        parts << (flags.value(part) == kGap ? grammar::kOpenGap : partText(i, part));
    return parts.join(kSeparator);
}

void ThreePartLineScreen::judgeTypedAnswer(const QString &typed)
{
    if (index >= taskCount())
        return;
    const int gap = firstOpenGap(index);
    QString p;
    QString q;
    if (gap >= 0) {
        p = partText(index, gap);
        q = gap == 1 ? answer02d[index] : gap == 2 ? answer03d[index] : QString();
        if (asksEveryGap())
            answercount[index][gap] = kGiven;
    }
    const QString shown = q.isEmpty() ? p : p + QStringLiteral(" | ") + q;
    // A line without a gap asks nothing: whatever is typed is wrong.
    const bool right =
        gap >= 0 && (grammar::TypedAnswerMatch(p, typed) || (!q.isEmpty() && grammar::TypedAnswerMatch(q, typed)));
    finalpress1 << shown;
    finalpress2 << (right ? QStringLiteral("") : typed);
    finalresultpress << (right ? QStringLiteral("1") : QStringLiteral("0"));
    answerTask << index;
    // Type 11 moves on after every answer, type 12 once the line has no open gap.
    if (!asksEveryGap() || firstOpenGap(index) < 0)
        ++index;
    countAnswer(right);
    set();
}

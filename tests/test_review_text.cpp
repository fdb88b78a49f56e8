// The review-text builder without a screen: each piece of an entry in its own style
// (the task font or its bold form, the text colour or a right or a wrong answer's),
// the signs, an answer and its brackets, the answer lines under a task, and a task's
// first gap filled with the answer as written.

#include "grammar/exercises/ReviewText.h"

#include <QtTest>

using grammar::ReviewEntry;
using grammar::ReviewStyle;
using platform::StyledText;
using Tone = ReviewEntry::Tone;

namespace {

const QString kText = QStringLiteral("text");
const QString kRight = QStringLiteral("right");
const QString kWrong = QStringLiteral("wrong");

ReviewStyle style()
{
    QFont bold(QStringLiteral("Noto Sans"), 20);
    bold.setBold(true);
    return {QFont(QStringLiteral("Noto Sans"), 20), bold, kText, kRight, kWrong};
}

// One letter per character: '.' plain, 'B' bold, 'R' and 'W' bold in the right and
// the wrong colour, 'r' and 'w' in those colours in the task font; '?' for any other
// set of attributes.
QString styles(const StyledText &text)
{
    const ReviewStyle look = style();
    QString out;
    for (qsizetype i = 0; i < text.length(); ++i) {
        const StyledText::Attributes a = text.attributes(i);
        const QFont font = a.value(StyledText::FontKey).value<QFont>();
        const QString color = a.value(StyledText::ColorKey).toString();
        const bool bold = font == look.boldFont;
        QChar letter = QLatin1Char('?');
        if (a.size() == 2 && (bold || font == look.font)) {
            if (color == kText)
                letter = bold ? QLatin1Char('B') : QLatin1Char('.');
            else if (color == kRight)
                letter = bold ? QLatin1Char('R') : QLatin1Char('r');
            else if (color == kWrong)
                letter = bold ? QLatin1Char('W') : QLatin1Char('w');
        }
        out += letter;
    }
    return out;
}

} // namespace

class TestReviewText : public QObject {
    Q_OBJECT

private slots:
    void piecesKeepTheirStyles()
    {
        const StyledText entry = ReviewEntry(style())
                                     .text(QStringLiteral("a"))
                                     .bold(QStringLiteral("b"))
                                     .text(QStringLiteral("c"), Tone::Right)
                                     .bold(QStringLiteral("d"), Tone::Wrong)
                                     .text(QStringLiteral("e"), Tone::Wrong)
                                     .bold(QStringLiteral("f"), Tone::Right)
                                     .text(QString())
                                     .styled();
        QCOMPARE(entry.text(), QStringLiteral("\n\nabcdef"));
        QCOMPARE(styles(entry), QStringLiteral("...BrWwR"));
    }

    // One row per entry: how it is built (a sign, an answer, the answer lines under a
    // task, a filled gap), with its flag (marked, bold, bracketed; unused for a gap).
    void entries_data()
    {
        QTest::addColumn<QString>("form");
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("styles");
        const auto row = [](const char *name, const char *form, bool flag, const QString &task, const QString &given,
                            const QString &right, const QString &text, const QString &styles) {
            QTest::newRow(name) << QString::fromLatin1(form) << flag << task << given << right << text << styles;
        };
        row("sign, right", "sign", true, "", "go", "go", "\n\n+ ", "..R.");
        row("sign, wrong", "sign", true, "", "went", "go", "\n\n- ", "..W.");
        row("sign, right, unmarked", "sign", false, "", "go", "go", "\n\n+ ", "....");
        row("sign, wrong, unmarked", "sign", false, "", "went", "go", "\n\n- ", "....");

        row("answer, right, bold", "answer", true, "", "go", "go", "\n\ngo", "..RR");
        row("answer, wrong, bold", "answer", true, "", "went", "go", "\n\nwent (go)", "..WWWW..RR.");
        row("answer, right", "answer", false, "", "go", "go", "\n\ngo", "..rr");
        row("answer, wrong", "answer", false, "", "went", "go", "\n\nwent (go)", "..wwww..rr.");

        row("lines, right", "lines", false, "Task", "go", "go", "\n\nTask\ngo", ".......rr");
        row("lines, wrong", "lines", false, "Task", "went", "go", "\n\nTask\ngo\nwent", ".......rr.wwww");
        row("lines, right, bracketed", "lines", true, "Task", "go", "go", "\n\nTask\n(go)", "........rr.");
        row("lines, wrong, bracketed", "lines", true, "Task", "went", "go", "\n\nTask\n(go)\n(went)",
            "........rr...wwww.");

        row("gap, right", "gap", false, "She @has@ a cat.", "has", "has", "\n\nShe has a cat.", "......RRR.......");
        row("gap, wrong", "gap", false, "She @has@ a cat.", "have", "has", "\n\nShe have (has) a cat.",
            "......WWWW..RRR........");
        // Every marked part shows the answer's text; only the first is styled.
        row("gap, two of them", "gap", false, "@A@ and @B@", "x", "y", "\n\nx (y) and x (y)", "..W..R...........");
        row("gap, none", "gap", false, "No gap.", "a", "b", "\n\nNo gap.", ".........");
        row("gap, an answer with marks goes in as written", "gap", false, "A @b@.", "a@b@", "a@b@", "\n\nA a@b@.",
            "....RRRR.");
        row("gap at the start, nothing given", "gap", false, "@is@ it?", "", "is", "\n\n (is) it?", "....RR.....");
        row("gap, answers differ in case: wrong", "gap", false, "@Is@ it?", "is", "Is", "\n\nis (Is) it?",
            "..WW..RR.....");
    }
    void entries()
    {
        QFETCH(QString, form);
        QFETCH(bool, flag);
        QFETCH(QString, task);
        QFETCH(QString, given);
        QFETCH(QString, right);
        ReviewEntry entry(style());
        const bool isRight = given == right;
        if (form == QLatin1String("sign"))
            entry.sign(isRight, flag);
        else if (form == QLatin1String("answer"))
            entry.answer(isRight, given, right, flag);
        else if (form == QLatin1String("lines"))
            entry.text(task).answerLines(isRight, given, right, flag);
        else
            entry.filledGap(task, given, right);
        QTEST(entry.styled().text(), "text");
        QTEST(styles(entry.styled()), "styles");
    }
};

QTEST_MAIN(TestReviewText)
#include "test_review_text.moc"

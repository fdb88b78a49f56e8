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

    void signs_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("marked");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("styles");
        QTest::newRow("right") << true << true << "\n\n+ " << "..R.";
        QTest::newRow("wrong") << false << true << "\n\n- " << "..W.";
        QTest::newRow("right, unmarked") << true << false << "\n\n+ " << "....";
        QTest::newRow("wrong, unmarked") << false << false << "\n\n- " << "....";
    }
    void signs()
    {
        QFETCH(bool, right);
        QFETCH(bool, marked);
        const StyledText entry = ReviewEntry(style()).sign(right, marked).styled();
        QTEST(entry.text(), "text");
        QTEST(styles(entry), "styles");
    }

    void answer_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("inBold");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("styles");
        QTest::newRow("right, bold") << true << true << "\n\ngo" << "..RR";
        QTest::newRow("wrong, bold") << false << true << "\n\nwent (go)" << "..WWWW..RR.";
        QTest::newRow("right") << true << false << "\n\ngo" << "..rr";
        QTest::newRow("wrong") << false << false << "\n\nwent (go)" << "..wwww..rr.";
    }
    void answer()
    {
        QFETCH(bool, right);
        QFETCH(bool, inBold);
        const QString given = right ? QStringLiteral("go") : QStringLiteral("went");
        const StyledText entry = ReviewEntry(style()).answer(right, given, QStringLiteral("go"), inBold).styled();
        QTEST(entry.text(), "text");
        QTEST(styles(entry), "styles");
    }

    void answerLines_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("bracketed");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("styles");
        QTest::newRow("right") << true << false << "\n\nTask\ngo" << ".......rr";
        QTest::newRow("wrong") << false << false << "\n\nTask\ngo\nwent" << ".......rr.wwww";
        QTest::newRow("right, bracketed") << true << true << "\n\nTask\n(go)" << "........rr.";
        QTest::newRow("wrong, bracketed") << false << true << "\n\nTask\n(go)\n(went)" << "........rr...wwww.";
    }
    void answerLines()
    {
        QFETCH(bool, right);
        QFETCH(bool, bracketed);
        const QString given = right ? QStringLiteral("go") : QStringLiteral("went");
        const StyledText entry = ReviewEntry(style())
                                     .text(QStringLiteral("Task"))
                                     .answerLines(right, given, QStringLiteral("go"), bracketed)
                                     .styled();
        QTEST(entry.text(), "text");
        QTEST(styles(entry), "styles");
    }

    void filledGap_data()
    {
        QTest::addColumn<QString>("task");
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("right");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("styles");
        QTest::newRow("right") << "She @has@ a cat." << "has" << "has" << "\n\nShe has a cat."
                               << "......RRR.......";
        QTest::newRow("wrong") << "She @has@ a cat." << "have" << "has" << "\n\nShe have (has) a cat."
                               << "......WWWW..RRR........";
        // Every marked part shows the answer's text; only the first is styled.
        QTest::newRow("two gaps") << "@A@ and @B@" << "x" << "y" << "\n\nx (y) and x (y)" << "..W..R...........";
        QTest::newRow("no gap") << "No gap." << "a" << "b" << "\n\nNo gap." << ".........";
        QTest::newRow("an answer with marks goes in as written") << "A @b@." << "a@b@" << "a@b@" << "\n\nA a@b@."
                                                                 << "....RRRR.";
        QTest::newRow("a gap at the start, nothing given") << "@is@ it?" << "" << "is" << "\n\n (is) it?"
                                                           << "....RR.....";
        QTest::newRow("answers differ in case: wrong") << "@Is@ it?" << "is" << "Is" << "\n\nis (Is) it?"
                                                       << "..WW..RR.....";
    }
    void filledGap()
    {
        QFETCH(QString, task);
        QFETCH(QString, given);
        QFETCH(QString, right);
        const StyledText entry = ReviewEntry(style()).filledGap(task, given, right).styled();
        QTEST(entry.text(), "text");
        QTEST(styles(entry), "styles");
    }
};

QTEST_MAIN(TestReviewText)
#include "test_review_text.moc"

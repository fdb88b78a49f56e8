// Exercise types 11 and 12, lines of three parts with gaps: reading the parts, gap
// flags and alternatives, the line shown, which gap is asked and how it is judged, the
// percentage of each type, type 12's filled gaps, and both reviews (typed texts
// inserted literally, a line without a gap not shifting the others).

#include "app/DisplaySettingsPanel.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType11.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType12.h"
#include "grammar/exercises/TaskMarkup.h"
#include "typed_exercise_fixture.h"

using platform::MainQueue;
using platform::StyledText;
using platform::TextRange;
using Type11 = ViewControllerNewSuperGrammarType11;
using Type12 = ViewControllerNewSuperGrammarType12;
using namespace typedfixture;

namespace {

// One field of every answer given, in order.
template <typename Field>
QList<Field> answerColumn(const ThreePartLineScreen *s, Field ThreePartAnswer::*field)
{
    QList<Field> values;
    for (const ThreePartAnswer &a : s->answers())
        values << a.*field;
    return values;
}

const QStringList kColumns{QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_02d"),
                           QStringLiteral("answer_03"), QStringLiteral("answer_03d")};
const QString kM = grammar::kUntranslatedMarker;
const QString kRight = GrammarExerciseScreen::kColorRight;
const QString kWrong = GrammarExerciseScreen::kColorWrong;

QList<Cell> line(const QString &a, const QString &b, const QString &c, const Cell &bd = kM, const Cell &cd = kM)
{
    return {a, b, bd, c, cd};
}

// Whether `range` of t is bold and exactly one stretch of colour `colour`.
bool styledStretch(const StyledText &t, TextRange range, const QString &colour)
{
    bool found = false;
    for (const auto &run : t.runsOf(StyledText::ColorKey))
        found = found || (run.first == range && run.second.toString() == colour);
    for (qsizetype i = range.location; i < range.location + range.length; ++i)
        found = found && t.isBold(i);
    return found;
}

} // namespace

Q_DECLARE_METATYPE(TextRange)

class ThreePartLinesTest : public QObject {
    Q_OBJECT

private slots:
    void type11AsksTheFirstGap_data()
    {
        QTest::addColumn<QList<Cell>>("row");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("review");
        QTest::addColumn<TextRange>("wrongRange"); // location -1: right
        QTest::addColumn<TextRange>("rightRange");
        const auto none = TextRange{-1, 0};
        QTest::newRow("part 2, right with a space after")
            << line("go", "@went", "gone") << "go — ___ — gone" << "Went " << "+ go — went — gone" << none
            << TextRange{7, 4};
        QTest::newRow("part 3 by its alternative")
            << line("get", "got", "@got", kM, QStringLiteral("gotten")) << "get — got — ___" << "gotten"
            << "+ get — got — got | gotten" << none << TextRange{14, 12};
        QTest::newRow("part 3 in capitals") << line("get", "got", "@got", kM, QStringLiteral("gotten")) << "get — got — ___"
                                            << "GOT" << "+ get — got — got | gotten" << none << TextRange{14, 12};
        QTest::newRow("part 3 wrong") << line("get", "got", "@got", kM, QStringLiteral("gotten")) << "get — got — ___"
                                      << "getted" << "- get — got — getted (got | gotten)" << TextRange{14, 6}
                                      << TextRange{22, 12};
        QTest::newRow("part 1, spaces round") << line("@be", "was", "been") << "___ — was — been" << " BE "
                                              << "+ be — was — been" << none << TextRange{2, 2};
        QTest::newRow("part 1, spaces only") << line("@be", "was", "been") << "___ — was — been" << "   "
                                             << "-     (be) — was — been" << TextRange{2, 3} << TextRange{7, 2};
        QTest::newRow("two gaps: only the first is asked")
            << line("@go", "@went", "gone") << "___ — ___ — gone" << "went" << "- went (go) — ___ — gone"
            << TextRange{2, 4} << TextRange{8, 2};
        QTest::newRow("a NULL alternative is none") << line("go", "@went", "gone", std::nullopt) << "go — ___ — gone"
                                                    << "went" << "+ go — went — gone" << none << TextRange{7, 4};
        QTest::newRow("a gap mark typed") << line("go", "@went", "gone") << "go — ___ — gone" << "[___]"
                                          << "- go — [___] (went) — gone" << TextRange{7, 5} << TextRange{14, 4};
        QTest::newRow("template marks typed") << line("go", "@went", "gone") << "go — ___ — gone" << "$1"
                                              << "- go — $1 (went) — gone" << TextRange{7, 2} << TextRange{11, 4};
        QTest::newRow("a NULL part") << QList<Cell>{std::nullopt, QStringLiteral("@was"), kM, QStringLiteral("been"), kM}
                                     << " — ___ — been" << "was" << "+  — was — been" << none << TextRange{5, 3};
    }
    void type11AsksTheFirstGap()
    {
        QFETCH(QList<Cell>, row);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(QString, review);
        QFETCH(TextRange, wrongRange);
        QFETCH(TextRange, rightRange);
        Stage stage(kColumns, {row});
        auto *s = stage.open<Type11>(QStringLiteral("Type11"));
        QVERIFY(s);
        QCOMPARE(s->views().mainlabel->text(), shown);
        QVERIFY(!shown.contains(QLatin1Char('@')));
        typeAndReturn(s->views().textfield, typed);
        const bool right = wrongRange.location < 0;
        QCOMPARE(answerColumn(s, &ThreePartAnswer::finalresultpress), QList<bool>{right});
        QCOMPARE(answerColumn(s, &ThreePartAnswer::finalpress2), QStringList{right ? QString() : typed});
        QVERIFY(s->isShowingReview());
        const StyledText text = s->views().finaltextview->styledText();
        QCOMPARE(text.text(), review);
        QVERIFY(styledStretch(text, {0, 1}, right ? kRight : kWrong));
        if (!right)
            QVERIFY(styledStretch(text, wrongRange, kWrong));
        QVERIFY(styledStretch(text, rightRange, kRight));
    }

    void type11CountsTasks()
    {
        Stage stage(kColumns, {line("go", "@went", "gone"), line("see", "@saw", "seen"), line("do", "did", "@done"),
                               line("be", "was", "been")});
        auto *s = stage.open<Type11>(QStringLiteral("Type11"));
        QCOMPARE(s->lines()[0].answercount, (QList<bool>{true, false, true}));
        QCOMPARE(s->lines()[0].answer02, QStringLiteral("went"));
        QCOMPARE(s->lines()[0].answer02d, QString()); // the marker is no alternative
        const QStringList typed{"went", "seen", "done", "anything"};
        const QList<int> percent{25, 50, 75, 100};
        for (int i = 0; i < 4; ++i) {
            typeAndReturn(s->views().textfield, typed[i]);
            QCOMPARE(s->progress().procent, percent[i]);
        }
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("100%     2 / 2"));
        QCOMPARE(stage.statisticsRow(QStringLiteral("Type11")).procent, 100);
        // The line without a gap asked nothing: wrong, and its sign stays plain.
        const StyledText review = s->views().finaltextview->styledText();
        QVERIFY(review.text().endsWith(QStringLiteral("\n\n- be — was — been")));
        const qsizetype sign = review.text().lastIndexOf(QLatin1Char('-'), review.length() - 16);
        QVERIFY(!review.isBold(sign));
        QVERIFY(s->views().textfield->isHidden());
        QVERIFY(!s->views().textfield->isEnabled());
        QCOMPARE(s->views().mainlabel->text(), QString());
    }

    void type12AsksEveryGapInTurn()
    {
        Stage stage(kColumns, {line("@go", "@went", "gone"), line("see", "@saw", "@seen")});
        auto *s = stage.open<Type12>(QStringLiteral("Type12"));
        QVERIFY(s);
        StyledText shown = s->views().mainlabel->styledText();
        QCOMPARE(shown.text(), QStringLiteral("___ — ___ — gone"));
        QVERIFY(shown.isBold(0) && shown.isBold(6) && !shown.isBold(12));

        // The first Return answers part 1, whatever it was meant for.
        typeAndReturn(s->views().textfield, QStringLiteral("went"));
        QCOMPARE(s->progress().net, 1);
        QCOMPARE(s->progress().index, 0);
        QCOMPARE(s->lines()[0].answercount, (QList<bool>{true, false, true}));
        QCOMPARE(s->lines()[0].answercounttrue, (QList<bool>{false, false, true}));
        shown = s->views().mainlabel->styledText();
        QCOMPARE(shown.text(), QStringLiteral("go — ___ — gone"));
        QVERIFY(styledStretch(shown, {0, 2}, kRight));
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("0%     0 / 1"));
        // The field is cleared a second after the line is shown again.
        QCOMPARE(s->views().textfield->text(), QStringLiteral("went"));
        MainQueue::advance(1000);
        QCOMPARE(s->views().textfield->text(), QString());

        typeAndReturn(s->views().textfield, QStringLiteral("went"));
        QCOMPARE(s->progress().index, 1);
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("50%     1 / 1"));
        QCOMPARE(s->views().mainlabel->styledText().text(), QStringLiteral("see — ___ — ___"));

        typeAndReturn(s->views().textfield, QStringLiteral("Saw"));
        typeAndReturn(s->views().textfield, QStringLiteral("[___] $1"));
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("100%     2 / 2"));
        QCOMPARE(answerColumn(s, &ThreePartAnswer::finalpress1), (QStringList{"go", "went", "saw", "seen"}));
        QCOMPARE(answerColumn(s, &ThreePartAnswer::finalpress2), (QStringList{"went", "", "", "[___] $1"}));
        QCOMPARE(answerColumn(s, &ThreePartAnswer::task), (QList<int>{0, 0, 1, 1}));

        // The review: every gap filled with its answer, no signs.
        QVERIFY(s->isShowingReview());
        const StyledText review = s->views().finaltextview->styledText();
        QCOMPARE(review.text(), QStringLiteral("went (go) — went — gone\n\nsee — saw — [___] $1 (seen)"));
        QVERIFY(styledStretch(review, {0, 4}, kWrong));
        QVERIFY(styledStretch(review, {6, 2}, kRight));
        QVERIFY(!review.isBold(5) && !review.isBold(8));
        QVERIFY(styledStretch(review, {12, 4}, kRight));
        QVERIFY(styledStretch(review, {31, 3}, kRight));
        QVERIFY(styledStretch(review, {37, 8}, kWrong));
        QVERIFY(styledStretch(review, {47, 4}, kRight));
    }

    void type12LineWithoutAGapShiftsNoAnswers()
    {
        Stage stage(kColumns, {line("be", "was", "been"), line("go", "@went", "gone")});
        auto *s = stage.open<Type12>(QStringLiteral("Type12"));
        typeAndReturn(s->views().textfield, QStringLiteral("was"));
        QCOMPARE(s->progress().net, 1); // nothing to answer: wrong, and the next line
        QCOMPARE(s->progress().index, 1);
        typeAndReturn(s->views().textfield, QStringLiteral("went"));
        QCOMPARE(s->progress().da, 1);
        QCOMPARE(s->views().finaltextview->styledText().text(), QStringLiteral("be — was — been\n\ngo — went — gone"));
        QVERIFY(styledStretch(s->views().finaltextview->styledText(), {22, 4}, kRight));
    }

    void fontChangeKeepsTheLineStyles()
    {
        Stage stage(kColumns, {line("@go", "@went", "gone")});
        auto *s12 = stage.open<Type12>(QStringLiteral("Type12"));
        typeAndReturn(s12->views().textfield, QStringLiteral("go"));
        s12->settingsPanel()->chooseFamily(1);
        const StyledText shown = s12->views().mainlabel->styledText();
        QCOMPARE(shown.attribute(StyledText::FontKey, 0).value<QFont>(), s12->taskFonts().boldfont);
        QCOMPARE(shown.attribute(StyledText::FontKey, 12).value<QFont>(), s12->taskFonts().font);
        QCOMPARE(s12->views().textfield->font(), s12->taskFonts().font);
        MainQueue::advance(1000);
        QCOMPARE(s12->views().textfield->text(), QString());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ThreePartLinesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_three_part_lines.moc"

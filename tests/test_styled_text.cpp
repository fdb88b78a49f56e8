// Styled text (runs of attributes in UTF-16 units), its rendering into labels and text
// views without HTML, the character under a point, and regular expressions with a
// phone's meaning (line breaks, templates, literal replacement).

#include "platform/Appearance.h"
#include "platform/Label.h"
#include "platform/Regex.h"
#include "platform/StyledText.h"
#include "platform/TextView.h"

#include <QAbstractTextDocumentLayout>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using platform::Label;
using platform::Regex;
using platform::StyledText;
using platform::TextRange;
using platform::TextView;

namespace {

const QString kTag = QStringLiteral("myCustomTag");
const QString kColor = StyledText::ColorKey;

StyledText sample()
{
    // "ab" red, "cd" blue + tag 1, "ef" plain
    StyledText t;
    t.append(QStringLiteral("ab"), {{kColor, QStringLiteral("red")}});
    t.append(QStringLiteral("cd"), {{kColor, QStringLiteral("blue")}, {kTag, QStringLiteral("1")}});
    t.append(QStringLiteral("ef"));
    return t;
}

QString colours(const StyledText &t)
{
    // One letter per character: first letter of its colour name, '.' for none.
    QString out;
    for (qsizetype i = 0; i < t.length(); ++i) {
        const QString c = t.colorName(i);
        out += c.isEmpty() ? QLatin1Char('.') : c.at(0);
    }
    return out;
}

} // namespace

class StyledTextTest : public QObject {
    Q_OBJECT

private slots:
    // --- the model ---------------------------------------------------------------

    void replaceTakesTheFirstReplacedCharactersAttributes_data()
    {
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("with");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colours");

        QTest::newRow("across two runs") << 1 << 2 << "XYZ" << "aXYZdef" << "rrrrb..";
        QTest::newRow("inside one run") << 2 << 1 << "__" << "ab__def" << "rrbbb..";
        QTest::newRow("shorter") << 0 << 4 << "Q" << "Qef" << "r..";
        QTest::newRow("empty range inserts like the character before") << 2 << 0 << "+" << "ab+cdef" << "rrrbb..";
        QTest::newRow("empty range at the start takes the first character") << 0 << 0 << "+" << "+abcdef"
                                                                           << "rrrbb..";
        QTest::newRow("range past the end is clipped") << 5 << 10 << "!" << "abcde!" << "rrbb..";
        QTest::newRow("replace by nothing deletes") << 1 << 3 << "" << "aef" << "r..";
    }
    void replaceTakesTheFirstReplacedCharactersAttributes()
    {
        QFETCH(int, location);
        QFETCH(int, length);
        QFETCH(QString, with);
        StyledText t = sample();
        t.replace({location, length}, with);
        QTEST(t.text(), "text");
        QTEST(colours(t), "colours");
    }

    void styledReplacementKeepsItsOwnAttributesAndRunsMerge()
    {
        StyledText t = sample();
        t.replace({2, 2}, StyledText(QStringLiteral("XY"), {{kColor, QStringLiteral("red")}}));
        QCOMPARE(t.text(), QStringLiteral("abXYef"));
        QCOMPARE(colours(t), QStringLiteral("rrrr.."));
        QCOMPARE(t.runs().size(), 2); // the new red joins the old red
        QVERIFY(!t.attribute(kTag, 2).isValid());

        // Removing a range in the middle of a run and adding back merges again.
        StyledText u(QStringLiteral("abcdef"), {{kColor, QStringLiteral("red")}});
        u.addAttribute(StyledText::BoldKey, true, {2, 2});
        QCOMPARE(u.runs().size(), 3);
        u.removeAttribute(StyledText::BoldKey, {0, 6});
        QCOMPARE(u.runs().size(), 1);
        QCOMPARE(u, StyledText(QStringLiteral("abcdef"), {{kColor, QStringLiteral("red")}}));
    }

    void attributesMoveWithTheirCharactersOnDeletion()
    {
        // The emphasis loop's way: style a range, delete the marks, the style moves.
        StyledText t(QStringLiteral("I @am@ here"), {{kColor, QStringLiteral("text")}});
        t.addAttribute(StyledText::BoldKey, true, {2, 4});
        t.addAttribute(kColor, QStringLiteral("green"), {9, 2});
        t.remove({5, 1});
        t.remove({2, 1});
        QCOMPARE(t.text(), QStringLiteral("I am here"));
        QVERIFY(!t.isBold(1));
        QVERIFY(t.isBold(2) && t.isBold(3));
        QVERIFY(!t.isBold(4));
        QCOMPARE(t.colorName(7), QStringLiteral("green"));
        QCOMPARE(t.colorName(8), QStringLiteral("green"));
        QCOMPARE(t.colorName(6), QStringLiteral("text"));
    }

    void attributeAtPositionWithItsRanges()
    {
        StyledText t;
        t.append(QStringLiteral("xx"));
        t.append(QStringLiteral("[___]"), {{kTag, QStringLiteral("3")}, {kColor, QStringLiteral("loading")}});
        t.append(QStringLiteral("yy"), {{kTag, QStringLiteral("3")}});
        TextRange effective;
        QCOMPARE(t.attribute(kTag, 4, &effective), QVariant(QStringLiteral("3")));
        QCOMPARE(effective, (TextRange{2, 5})); // same attributes, all keys alike
        TextRange longest;
        QCOMPARE(t.attributeLongest(kTag, 4, &longest), QVariant(QStringLiteral("3")));
        QCOMPARE(longest, (TextRange{2, 7})); // the tag alone runs on
        QVERIFY(!t.attribute(kTag, 0, &effective).isValid());
        QCOMPARE(effective, (TextRange{0, 2}));
        QVERIFY(!t.attribute(kTag, 9).isValid());  // past the end
        QVERIFY(!t.attribute(kTag, -1).isValid());
    }

    void enumerateGivesEachValuesLongestStretches()
    {
        StyledText t;
        t.append(QStringLiteral("a"));
        t.append(QStringLiteral("___"), {{kTag, QStringLiteral("0")}});
        t.append(QStringLiteral("___"), {{kTag, QStringLiteral("0")}, {StyledText::BoldKey, true}});
        t.append(QStringLiteral("___"), {{kTag, QStringLiteral("1")}}); // touches gap 0
        t.append(QStringLiteral(" b "));
        t.append(QStringLiteral("___"), {{kTag, QStringLiteral("2")}});
        const auto runs = t.runsOf(kTag);
        QCOMPARE(runs.size(), 3);
        QCOMPARE(runs[0].first, (TextRange{1, 6}));
        QCOMPARE(runs[0].second.toString(), QStringLiteral("0"));
        QCOMPARE(runs[1].first, (TextRange{7, 3}));
        QCOMPARE(runs[2].first, (TextRange{13, 3}));

        // Within a range, and stopping early.
        int calls = 0;
        t.enumerateAttribute(kTag, {5, 6}, [&](const QVariant &, TextRange r) {
            ++calls;
            if (calls == 1)
                EXPECT_RANGE(r, 5, 2);
            return false;
        });
        QCOMPARE(calls, 1);
    }

    void positionsCountUtf16Units()
    {
        // A character outside the basic plane is two units long, as on the phone.
        StyledText t(QStringLiteral("\U0001F600 @x@"));
        QCOMPARE(t.length(), 6);
        const auto m = Regex(QStringLiteral("@(.*?)@")).firstMatch(t.text());
        QCOMPARE(m.start, 3);
        t.addAttribute(StyledText::BoldKey, true, {m.start, m.length});
        QVERIFY(!t.isBold(2));
        QVERIFY(t.isBold(3));
        QCOMPARE(t.mid({3, 3}).text(), QStringLiteral("@x@"));
    }

    // --- rendering -----------------------------------------------------------------

    void markupInContentIsShownAsWritten()
    {
        const QString content = QStringLiteral("<b>Tom</b> & Jerry &amp; <i>");
        Label label;
        label.setText(content);
        QCOMPARE(label.text(), content);
        QCOMPARE(label.property("text").toString(), content);
        QCOMPARE(label.accessibleName(), content);

        StyledText styled(content, {{StyledText::FontKey, QFont(QStringLiteral("Roboto"), 12)}});
        label.setStyledText(styled);
        QCOMPARE(label.text(), content);

        TextView view;
        view.setStyledText(styled);
        QCOMPARE(view.text(), content);
        QCOMPARE(view.document()->toPlainText(), content);
    }

    void renderingCarriesFontsColoursAndAlignment()
    {
        QFont regular(QStringLiteral("Roboto"));
        regular.setPixelSize(20);
        QFont bold = regular;
        bold.setBold(true);
        StyledText t(QStringLiteral("She has\na cat"), {{StyledText::FontKey, regular}});
        t.addAttribute(StyledText::FontKey, bold, {4, 3});
        t.addAttribute(StyledText::ColorKey, QStringLiteral("color_that_is_not_there"), {0, 3});
        t.addAttribute(StyledText::AlignmentKey, int(Qt::AlignJustify), {8, 1});

        QTextDocument doc;
        t.render(&doc, QFont(), QColor(Qt::black), Qt::AlignHCenter);
        QCOMPARE(doc.toPlainText(), t.text());
        QCOMPARE(doc.characterCount() - 1, t.length()); // positions line up one to one

        auto formatAt = [&](int position) {
            QTextCursor c(&doc);
            c.setPosition(position + 1); // the format of the character before the cursor
            return c.charFormat();
        };
        QVERIFY(!formatAt(1).font().bold());
        QVERIFY(formatAt(4).font().bold());
        QVERIFY(formatAt(6).font().bold());
        QCOMPARE(formatAt(5).font().pixelSize(), 20);
        QCOMPARE(formatAt(0).foreground().color(), platform::Appearance::fallbackColor());
        QCOMPARE(formatAt(4).foreground().color(), QColor(Qt::black));
        QCOMPARE(doc.begin().blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(doc.begin().next().blockFormat().alignment(), Qt::AlignJustify);
    }

    void labelTakesTheHeightOfItsLines()
    {
        Label label;
        label.setFont(QFont(QStringLiteral("Roboto"), 14));
        QCOMPARE(label.heightForWidth(200), 0); // empty: no room
        label.setText(QStringLiteral("one line"));
        const int one = label.heightForWidth(400);
        // No margin around the text, as on a phone's label.
        QVERIFY(std::abs(one - QFontMetrics(label.font()).height()) <= 1);
        label.setText(QStringLiteral("a text long enough to wrap over several lines in a narrow label"));
        QVERIFY(label.heightForWidth(80) >= 3 * one);
    }

    void textViewFindsTheCharacterUnderAPoint()
    {
        TextView view;
        view.resize(220, 300);
        view.setFont(QFont(QStringLiteral("Roboto"), 16));
        StyledText t(QStringLiteral("first line\nThe [___] gap in a paragraph that wraps over lines"));
        view.setStyledText(t);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        // Centre of each character's box, from the view's own cursor rectangles.
        auto centreOf = [&](int position) {
            QTextCursor a(view.document());
            a.setPosition(position);
            QTextCursor b(view.document());
            b.setPosition(position + 1);
            const QRect left = view.cursorRect(a);
            const QRect right = view.cursorRect(b);
            const int x = right.top() == left.top() ? (left.left() + right.left()) / 2 : left.left() + 3;
            return QPoint(x, left.center().y());
        };
        for (int position : {0, 4, 11, 15, 17, 19, int(t.length()) - 1})
            QCOMPARE(view.characterIndexAt(centreOf(position)), position);

        // Far right of the first line: the paragraph break.
        QCOMPARE(view.characterIndexAt(QPoint(215, centreOf(0).y())), 10);
        // Below the text: the nearest line, the last one.
        QVERIFY(view.characterIndexAt(QPoint(5, 295)) >= t.text().lastIndexOf(QLatin1Char(' ')) - 10);

        QSignalSpy taps(&view, &TextView::tapped);
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, centreOf(16));
        QCOMPARE(taps.size(), 1);
        QCOMPARE(taps[0][0].toInt(), 16);
        QCOMPARE(t.text().at(16), QLatin1Char('_'));

        TextView empty;
        QCOMPARE(empty.characterIndexAt(QPoint(1, 1)), -1);
    }

    void textViewRerendersWhenTheStyleChanges()
    {
        TextView view;
        view.setStyledText(StyledText(QStringLiteral("x"), {{StyledText::ColorKey, QStringLiteral("color_missing")}}));
        view.setStyledText(view.styledText());
        QCOMPARE(view.text(), QStringLiteral("x"));
        platform::Appearance::setOverride(platform::Appearance::Style::Dark);
        QCOMPARE(view.document()->toPlainText(), QStringLiteral("x"));
        platform::Appearance::setOverride(platform::Appearance::Style::Unspecified);
    }

    // --- regular expressions --------------------------------------------------------

    void dotNeverMatchesALineBreak_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matches");
        QTest::newRow("same line") << "a @x@ b" << true;
        QTest::newRow("\\n") << "a @x\ny@ b" << false;
        QTest::newRow("\\r") << "a @x\ry@ b" << false;
        QTest::newRow("\\r\\n") << "a @x\r\ny@ b" << false;
        QTest::newRow("U+2028") << QStringLiteral("a @x\u2028y@ b") << false;
        QTest::newRow("U+2029") << QStringLiteral("a @x\u2029y@ b") << false;
        QTest::newRow("U+0085") << QStringLiteral("a @x\u0085y@ b") << false;
    }
    void dotNeverMatchesALineBreak()
    {
        QFETCH(QString, text);
        QTEST(Regex(QStringLiteral("@(.*?)@")).contains(text), "matches");
    }

    void caseInsensitiveOnlyWhereAsked()
    {
        QVERIFY(Regex(QStringLiteral("has"), Regex::CaseInsensitive).contains(QStringLiteral("She HAS")));
        QVERIFY(!Regex(QStringLiteral("has")).contains(QStringLiteral("She HAS")));
        QVERIFY(Regex(QStringLiteral("ä"), Regex::CaseInsensitive).contains(QStringLiteral("Ä")));
        // "^" only at the start of the whole text.
        QCOMPARE(Regex(QStringLiteral("^b")).matches(QStringLiteral("a\nb")).size(), 0);
    }

    void lazyMatchesGoLeftToRight()
    {
        const auto all = Regex(QStringLiteral("@(.*?)@")).matches(QStringLiteral("@a@ x @bc@ @ y"));
        QCOMPARE(all.size(), 2);
        QCOMPARE(all[0].start, 0);
        QCOMPARE(all[0].captured(1), QStringLiteral("a"));
        QCOMPARE(all[1].start, 6);
        QCOMPARE(all[1].length, 4);
    }

    void templateAndLiteralReplacement_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("asTemplate");
        QTest::addColumn<QString>("asLiteral");

        QTest::newRow("groups") << "(a)(b)" << "xaby" << "$2$1" << "xbay" << "x$2$1y";
        QTest::newRow("escaped dollar") << "b" << "abc" << "\\$1" << "a$1c" << "a\\$1c";
        QTest::newRow("backslash") << "b" << "abc" << "\\\\" << "a\\c" << "a\\\\c";
        QTest::newRow("group number longer than the groups") << "(a)" << "a" << "$12" << "a2" << "$12";
        QTest::newRow("two-digit group") << "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)" << "abcdefghij" << "$10|$1"
                                         << "j|a" << "$10|$1";
        QTest::newRow("dollar at the end") << "b" << "abc" << "5$" << "a5$c" << "a5$c";
        QTest::newRow("learner text") << "@(.*?)@" << "She @has@ a cat." << "$1 (\\has)" << "She has (has) a cat."
                                      << "She $1 (\\has) a cat.";
    }
    void templateAndLiteralReplacement()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, text);
        QFETCH(QString, replacement);
        const Regex re(pattern);
        QTEST(re.replaceWithTemplate(text, replacement), "asTemplate");
        QTEST(re.replaceLiteral(text, replacement), "asLiteral");
        // An escaped text expands to itself.
        QCOMPARE(re.replaceWithTemplate(text, Regex::escapedTemplate(replacement)), re.replaceLiteral(text, replacement));
    }

    void invalidPatternMatchesNothing()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Regex: invalid pattern.*")));
        const Regex re(QStringLiteral("(unclosed"));
        QVERIFY(!re.isValid());
        QVERIFY(!re.contains(QStringLiteral("(unclosed")));
        QCOMPARE(re.replaceLiteral(QStringLiteral("x"), QStringLiteral("y")), QStringLiteral("x"));
    }

private:
    static void EXPECT_RANGE(TextRange r, qsizetype location, qsizetype length)
    {
        QCOMPARE(r.location, location);
        QCOMPARE(r.length, length);
    }
};

QTEST_MAIN(StyledTextTest)
#include "test_styled_text.moc"

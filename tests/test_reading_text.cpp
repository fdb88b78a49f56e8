// The drill's text: gaps made from the cut words, the revealed second of two gaps, the
// choices of a gap, filling and re-styling; the HTML import it starts from, and the
// stored form of a styled text.

#include "main/reading/DrillText.h"
#include "platform/HtmlImport.h"
#include "platform/Random.h"
#include "platform/StyledTextArchive.h"
#include "platform/TextView.h"

#include <QScrollBar>
#include <QtTest>

using platform::StyledText;
using platform::TextRange;
namespace DrillText = reading::DrillText;

namespace {

// Builds the reading style every test passes in: a 16-pixel font, a bold copy of it and a colour
// name; characters that are neither gap nor revealed word are expected to carry exactly this
// colortext.
reading::DrillStyle style()
{
    QFont font(QStringLiteral("Noto Sans"));
    font.setPixelSize(16);
    QFont bold = font;
    bold.setBold(true);
    return {font, bold, QStringLiteral("color_module_main_quorlith_system_settings_text1")};
}

// "written|listed" for each open gap, in text order.
QStringList gapsOf(const StyledText &text)
{
    QStringList out;
    // Each run tagged with TagKey is one gap, and its value is the word as it was written in the
    // text. The Tag2Key attribute read at the run's first position is the word as listed, so "A|a"
    // means the text had "A" where the cut list had "a".
    for (const auto &[range, value] : text.runsOf(DrillText::TagKey))
        out << value.toString() + QLatin1Char('|') + text.attribute(DrillText::Tag2Key, range.location).toString();
    return out;
}

// Collects the TagTrueKey values in text order: the words that are shown in place, either revealed
// by build or written in later by fill.
QStringList filledOf(const StyledText &text)
{
    QStringList out;
    for (const auto &[range, value] : text.runsOf(DrillText::TagTrueKey))
        out << value.toString();
    return out;
}

} // namespace

// Each test drives DrillText, CutWords, the HTML import, StyledTextArchive or TextView through its
// public calls and checks only the text, attributes and return values that result.
class ReadingTextTest : public QObject {
    Q_OBJECT

private slots:
    // Columns: the source text, the cut words in list order, the expected text after build, the
    // expected gaps as "written|listed", the words left visible, and build's return value.
    // Revealed words are not counted in that value: "on the" gives one gap plus one revealed word,
    // so the count is 1.
    void gaps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("gapped");
        QTest::addColumn<QStringList>("gaps");
        QTest::addColumn<QStringList>("revealed");
        QTest::addColumn<int>("all");

        // "a" is listed in lower case but matches "A" at a sentence start; the gap keeps "A" as
        // written and "a" as listed.
        QTest::newRow("either case, listed as listed") << "I saw a cat. A dog ran." << QStringList{"the", "a"}
                                                       << "I saw ___ cat. ___ dog ran." << QStringList{"a|a", "A|a"}
                                                       << QStringList{} << 2;
        // "the" after ": " is cut, but "end" is the last word of the text and stays.
        QTest::newRow("after a colon and space, not at the end")
            << "He said: the end" << QStringList{"the", "end"} << "He said: ___ end" << QStringList{"the|the"}
            << QStringList{} << 1;
        QTest::newRow("not before a colon") << "He said the:" << QStringList{"the"} << "He said the:" << QStringList{}
                                            << QStringList{} << 0;
        QTest::newRow("not at a paragraph's start")
            << "We left.\nthe rain came." << QStringList{"the"} << "We left.\nthe rain came." << QStringList{}
            << QStringList{} << 0;
        QTest::newRow("at the very start") << "The rain came." << QStringList{"the"} << "___ rain came."
                                           << QStringList{"The|the"} << QStringList{} << 1;
        // Only the first "the" becomes a gap, and the second one is not marked as revealed either.
        QTest::newRow("a repeated word: only the first")
            << "in the the end." << QStringList{"the"} << "in ___ the end." << QStringList{"the|the"}
            << QStringList{} << 1;
        QTest::newRow("two in a row: the second revealed")
            << "Put it on the table." << QStringList{"on", "the"} << "Put it ___ the table." << QStringList{"on|on"}
            << QStringList{"the"} << 1;
        // In a run of adjacent cut words the gaps and revealed words alternate: in, on, at gives
        // gap, revealed, gap, so build returns 2.
        QTest::newRow("three in a row: the middle revealed")
            << "x in on at y" << QStringList{"in", "on", "at"} << "x ___ on ___ y"
            << QStringList{"in|in", "at|at"} << QStringList{"on"} << 2;
        QTest::newRow("four in a row: second and fourth")
            << "x in on at to y" << QStringList{"in", "on", "at", "to"} << "x ___ on ___ to y"
            << QStringList{"in|in", "at|at"} << QStringList{"on", "to"} << 2;
        // The dots in "e.g" must match literally, so "eXg", which the pattern e.g would match,
        // stays. "(x", which is not a valid pattern, must not cause an error.
        QTest::newRow("a word is matched as written, not as a pattern")
            << "see eXg, e.g. now" << QStringList{"e.g", "(x"} << "see eXg, ___. now" << QStringList{"e.g|e.g"}
            << QStringList{} << 1;
        // "a lot" comes first in the list, so the phrase takes "lot" with it and no separate gap
        // is made for "lot".
        QTest::newRow("earlier words win inside a phrase")
            << "a lot of fun." << QStringList{"a lot", "lot"} << "___ of fun." << QStringList{"a lot|a lot"}
            << QStringList{} << 1;
        QTest::newRow("punctuation after the word") << "Yes, and; or! but? so." << QStringList{"and", "or", "but", "so"}
                                                    << "Yes, ___; ___! ___? ___." << QStringList{"and|and", "or|or", "but|but", "so|so"}
                                                    << QStringList{} << 4;
        QTest::newRow("no cut word in the text") << "Nothing here." << QStringList{"the"} << "Nothing here."
                                                 << QStringList{} << QStringList{} << 0;
    }
    // build changes drill in place and returns the number of gaps. The text, the tags, the
    // revealed words and the count are each compared with the row.
    void gaps()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        StyledText drill(text);
        const int all = DrillText::build(drill, words, style());
        QTEST(drill.text(), "gapped");
        QTEST(gapsOf(drill), "gaps");
        QTEST(filledOf(drill), "revealed");
        QTEST(all, "all");
        // Every gap is bold and yellow, every revealed word bold and green, the rest in
        // the reading font and colour.
        for (qsizetype i = 0; i < drill.length(); ++i) {
            const auto attributes = drill.attributes(i);
            if (attributes.contains(DrillText::TagKey))
                QCOMPARE(drill.colorName(i), DrillText::Yellow);
            else if (attributes.contains(DrillText::TagTrueKey))
                QCOMPARE(drill.colorName(i), DrillText::Green);
            else
                QCOMPARE(drill.colorName(i), style().colortext);
            // Bold is exactly the set of characters that carry a gap or revealed tag, so neither
            // more nor fewer characters may be bold.
            QCOMPARE(drill.isBold(i), attributes.contains(DrillText::TagKey) || attributes.contains(DrillText::TagTrueKey));
        }
    }

    // Replacing "the" by "___" keeps the length at 3, so positions stay where they were. Index 8
    // is the first gap and index 0 the paragraph start, and both are centred. Index 20 falls in
    // "Then" in the second paragraph, which has no alignment attribute.
    void gapsKeepTheParagraphsLook()
    {
        StyledText text = platform::importHtml("<p align=\"center\">Look at the sky.</p><p>Then the sea.</p>");
        QCOMPARE(text.text(), QStringLiteral("Look at the sky.\nThen the sea."));
        DrillText::build(text, {"the"}, style());
        QCOMPARE(text.text(), QStringLiteral("Look at ___ sky.\nThen ___ sea."));
        QCOMPARE(text.attribute(StyledText::AlignmentKey, 8).toInt(), int(Qt::AlignHCenter));
        QCOMPARE(text.attribute(StyledText::AlignmentKey, 0).toInt(), int(Qt::AlignHCenter));
        QVERIFY(!text.attribute(StyledText::AlignmentKey, 20).isValid());
    }

    // Runs one whole drill: find the first gap, mark it current, fill it, and repeat until no gap
    // is left.
    void drillThroughTheGaps()
    {
        // "I saw a cat. A dog ran.": choosing "a" for the second gap writes "A".
        StyledText text(QStringLiteral("I saw a cat. A dog ran."));
        QCOMPARE(DrillText::build(text, {"a"}, style()), 2);
        auto gap = DrillText::firstGap(text);
        QVERIFY(gap);
        // markCurrent puts brackets around the gap. The returned range {6, 5} covers "[___]",
        // brackets included, and this is the range fill later replaces.
        TextRange current = DrillText::markCurrent(text, *gap, style());
        QCOMPARE(text.text(), QStringLiteral("I saw [___] cat. ___ dog ran."));
        QCOMPARE(current, (TextRange{6, 5}));
        // The current gap is still the first gap.
        QCOMPARE(DrillText::firstGap(text)->range, current);
        // Filling with trueword writes the word as it stood in the text. The second gap's trueword
        // is therefore "A", while trueword2 keeps the listed "a".
        DrillText::fill(text, current, gap->trueword, style());
        gap = DrillText::firstGap(text);
        QCOMPARE(gap->trueword, QStringLiteral("A"));
        QCOMPARE(gap->trueword2, QStringLiteral("a"));
        current = DrillText::markCurrent(text, *gap, style());
        DrillText::fill(text, current, gap->trueword, style());
        QCOMPARE(text.text(), QStringLiteral("I saw a cat. A dog ran."));
        QCOMPARE(filledOf(text), (QStringList{"a", "A"}));
        QCOMPARE(text.colorName(13), DrillText::Green);
        QVERIFY(text.isBold(13));
        // Once every gap is filled, firstGap returns an empty result.
        QVERIFY(!DrillText::firstGap(text));
    }

    // A gap that carries only TagKey, without Tag2Key, must still give a listed word: "I" is kept
    // as it is, and any other word is lowered.
    void aGapStoredWithoutItsListedWord_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("listed");
        QTest::newRow("I stays I") << "I" << "I";
        QTest::newRow("others in lower case") << "The" << "the";
    }
    void aGapStoredWithoutItsListedWord()
    {
        QFETCH(QString, written);
        StyledText text(QStringLiteral("x "));
        // The appended "___" carries only the written word, so firstGap must derive trueword2 by
        // itself.
        text.append(QStringLiteral("___"), {{DrillText::TagKey, written}});
        QTEST(DrillText::firstGap(text)->trueword2, "listed");
    }

    // restyle must change only fonts and colours: the text, including the brackets of the current
    // gap, and every tag must stay the same.
    void restyleKeepsContentAndMarks()
    {
        StyledText text(QStringLiteral("Put it on the table in a box."));
        DrillText::build(text, {"on", "the", "in", "a"}, style());
        const auto gap = DrillText::firstGap(text);
        DrillText::markCurrent(text, *gap, style());
        reading::DrillStyle other = style();
        other.font.setFamily(QStringLiteral("Roboto"));
        other.font.setPixelSize(22);
        other.boldfont = other.font;
        other.boldfont.setBold(true);
        other.colortext = QStringLiteral("color_module_main_quorlith_system_settings_text3");
        // The copy keeps the original text, so each result of restyle can be compared with it.
        StyledText restyled = text;
        DrillText::restyle(restyled, other);
        QCOMPARE(restyled.text(), text.text());
        QCOMPARE(gapsOf(restyled), gapsOf(text));
        QCOMPARE(filledOf(restyled), filledOf(text));
        for (qsizetype i = 0; i < restyled.length(); ++i) {
            const QFont f = restyled.attribute(StyledText::FontKey, i).value<QFont>();
            QCOMPARE(f.family(), QStringLiteral("Roboto"));
            const bool mark = restyled.attributes(i).contains(DrillText::TagKey)
                              || restyled.attributes(i).contains(DrillText::TagTrueKey);
            QCOMPARE(f.bold(), mark);
            // Only unmarked characters are checked for the new text colour; the colours of gaps
            // and revealed words are not checked here.
            if (!mark)
                QCOMPARE(restyled.colorName(i), other.colortext);
        }
    }

    // Groups are padded with empty strings, which are not words. The number of choices is the
    // number of non-empty words, at most 3: five or four words give 3, and two words give 2.
    void choices_data()
    {
        QTest::addColumn<QStringList>("group");
        QTest::addColumn<QString>("right");
        QTest::addColumn<int>("count");
        QTest::newRow("five words: three choices") << QStringList{"in", "on", "at", "to", "by"} << "by" << 3;
        QTest::newRow("four words: three choices") << QStringList{"in", "on", "at", "to", ""} << "in" << 3;
        QTest::newRow("three words") << QStringList{"is", "are", "am", "", ""} << "am" << 3;
        QTest::newRow("two words: two choices") << QStringList{"a", "an", "", "", ""} << "an" << 2;
    }
    // The "was"/"were" group stands beside the tested group, so the test can show that choices
    // never mix groups.
    void choices()
    {
        QFETCH(QStringList, group);
        QFETCH(QString, right);
        QFETCH(int, count);
        reading::CutWords cut;
        cut.addGroup({"was", "were"});
        cut.addGroup(group);
        // Forty different seeds check that the rules hold for every draw, not only for one lucky
        // order.
        for (quint64 seed = 0; seed < 40; ++seed) {
            platform::SeededRandom random(seed);
            const auto choices = DrillText::choices(right, cut, random);
            QVERIFY(choices);
            QCOMPARE(choices->size(), count);
            QVERIFY(choices->contains(right));
            for (const QString &c : *choices)
                QVERIFY2(group.contains(c), qPrintable(c)); // never a word of another group
            // The set is as large as the list, so no word appears twice among the choices.
            QCOMPARE(QSet<QString>(choices->begin(), choices->end()).size(), count);
        }
    }

    void aWordOfNoGroupHasNoChoices()
    {
        reading::CutWords cut;
        cut.addGroup({"a", "an"});
        // A word found in no group, and an empty word with no groups at all, both give no choices,
        // even when called without a random source.
        QVERIFY(!DrillText::choices(QStringLiteral("the"), cut));
        QVERIFY(!DrillText::choices(QString(), reading::CutWords()));
    }

    // cut.all lists the non-empty words of each group from the last column back to the first. "at,
    // on, in" comes from the first group and "an, a" from the second. "x" never appears, and from
    // {"on", "onto"} only "onto" is added because "on" is already listed. groupCount is still 3,
    // counting that last group.
    void cutWordsListEachWordOnceLastColumnFirst()
    {
        reading::CutWords cut;
        cut.addGroup({"in", "on", "at", "", ""});
        cut.addGroup({"a", "an"});
        cut.addGroup({"", "x"}); // not a group
        cut.addGroup({"on", "onto"});
        QCOMPARE(cut.groupCount(), 3);
        QCOMPARE(cut.all, (QStringList{"at", "on", "in", "an", "a", "onto"}));
    }

    void percentTruncates()
    {
        // Integer arithmetic: 2 of 3 is 66, not 67.
        QCOMPARE(DrillText::percent(7, 10), 70);
        QCOMPARE(DrillText::percent(2, 3), 66);
        // A total of zero gives 0 instead of dividing by zero.
        QCOMPARE(DrillText::percent(5, 0), 0);
    }

    void statLineColoursTheCounts()
    {
        // The layout is percent, then "%", then the separator, then "right / wrong". With five
        // spaces, "70%" takes indexes 0 to 2, the spaces take 3 to 7, and the 7 is at index 8. The
        // space at 9 has no colour, and the 2 is at 12.
        const StyledText drill = reading::statLine("70", "7", "2", QStringLiteral("     "));
        QCOMPARE(drill.text(), QStringLiteral("70%     7 / 2"));
        QCOMPARE(drill.colorName(8), DrillText::Green);
        QCOMPARE(drill.colorName(12), DrillText::Red);
        QVERIFY(drill.colorName(9).isEmpty());
        const StyledText library = reading::statLine("50", "3", "1", QStringLiteral("\n"));
        QCOMPARE(library.text(), QStringLiteral("50%\n3 / 1"));
        // With a one-character separator the counts are at indexes 4 and 8. Only those two
        // characters carry a colour, each as its own run.
        QCOMPARE(library.runsOf(StyledText::ColorKey),
                 (QList<QPair<TextRange, QVariant>>{{{4, 1}, DrillText::Green}, {{8, 1}, DrillText::Red}}));
    }

    // --- HTML import -----------------------------------------------------------------

    void htmlImport_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("text");
        // Spaces and line breaks inside a paragraph collapse to single spaces, as a browser would
        // show them. Block ends and br become "\n", entities are decoded, and the head, style and
        // script content is dropped.
        QTest::newRow("paragraphs become line breaks")
            << QByteArray("<p>One.</p><p>Two.</p>") << "One.\nTwo.";
        QTest::newRow("white space as shown") << QByteArray("<p>One   two\n three</p>") << "One two three";
        QTest::newRow("br is a line break") << QByteArray("<p>Roses are red,<br>violets blue.</p>")
                                            << "Roses are red,\nviolets blue.";
        QTest::newRow("headings and entities") << QByteArray("<h1>Title</h1><p>Tom &amp; Ann &lt;3</p>")
                                               << "Title\nTom & Ann <3";
        // The expected text is built with fromUtf8 from the same bytes, so the input bytes must be
        // read as UTF-8.
        QTest::newRow("utf-8 and no head or script")
            << QByteArray("<html><head><title>x</title><style>p{}</style></head><body><script>var a;</script>"
                          "<p>Caf\xc3\xa9 na\xc3\xafve</p></body></html>")
            << QString::fromUtf8("Caf\xc3\xa9 na\xc3\xafve");
        QTest::newRow("empty") << QByteArray() << "";
    }
    // Beyond the plain text, the test checks that no character carries a font or colour taken from
    // the HTML.
    void htmlImport()
    {
        QFETCH(QByteArray, html);
        const StyledText text = platform::importHtml(html);
        QTEST(text.text(), "text");
        // Fonts and colours of the HTML are not kept.
        for (qsizetype i = 0; i < text.length(); ++i) {
            QVERIFY(!text.attribute(StyledText::FontKey, i).isValid());
            QVERIFY(!text.attribute(StyledText::ColorKey, i).isValid());
        }
    }

    // --- the stored form ---------------------------------------------------------------

    void archiveReadsBackExactly()
    {
        // The text is built the way a drill is stored: imported with alignment, cut into gaps,
        // with one gap marked current.
        StyledText text = platform::importHtml("<p align=\"right\">I saw a cat.</p><p>A dog ran after the cat.</p>");
        DrillText::build(text, {"a", "the"}, style());
        DrillText::markCurrent(text, *DrillText::firstGap(text), style());
        const QByteArray bytes = platform::StyledTextArchive::archive(text);
        const auto back = platform::StyledTextArchive::unarchive(bytes);
        QVERIFY(back);
        // Equality alone could hold with runs split differently, so the run lists are compared as
        // well.
        QCOMPARE(*back, text);
        QCOMPARE(back->runs(), text.runs());
        // An empty text must read back as a present, empty text, not as the empty optional that
        // means failure.
        QCOMPARE(platform::StyledTextArchive::unarchive(platform::StyledTextArchive::archive(StyledText())),
                 std::optional<StyledText>(StyledText()));
    }

    void unreadableArchivesGiveNoText_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        StyledText text(QStringLiteral("abc"), {{DrillText::TagKey, QStringLiteral("a")}});
        const QByteArray good = platform::StyledTextArchive::archive(text);
        // In the header written out by hand below, a 32-bit tag is followed by a 16-bit version in
        // big-endian order, so byte 5 is the low byte of the version and this makes it 2.
        QByteArray newer = good;
        newer[5] = char(2);
        QByteArray longer = good;
        longer.append('x');
        QTest::newRow("none") << QByteArray();
        QTest::newRow("other bytes") << QByteArray("bplist00\x01\x02\x03");
        // Dropping the last three bytes leaves the final field incomplete.
        QTest::newRow("cut short") << good.left(good.size() - 3);
        QTest::newRow("a newer version") << newer;
        // One extra byte after a complete archive must make the whole read fail.
        QTest::newRow("trailing bytes") << longer;
        QTest::newRow("random") << QByteArray::fromHex("5153545800013fffffff0000000000");

        // Counts that claim far more than the bytes hold: reading them used to reserve
        // tens of gigabytes before failing (a font's family list; a list of values).
        StyledText font(QStringLiteral("abc"), {{StyledText::FontKey, QFont(QStringLiteral("Roboto"), 17)}});
        QByteArray families = platform::StyledTextArchive::archive(font);
        // The archive ends with the font's families: a count and one name, "Roboto".
        const qsizetype count = families.size() - 4 - (4 + 12);
        QCOMPARE(families.mid(count, 4), QByteArray::fromHex("00000001"));
        // 0x7fffffff is the largest 32-bit signed count, while the bytes that follow hold at most
        // one name.
        families.replace(count, 4, QByteArray::fromHex("7fffffff"));
        QTest::newRow("a font with two billion families") << families;
        // A font without a family reads, but writing it again crashed.
        QByteArray familyless = families.left(count);
        familyless.append(QByteArray::fromHex("00000000"));
        QTest::newRow("a font without a family") << familyless;
        QByteArray list;
        QDataStream out(&list, QIODevice::WriteOnly);
        // Pinning the stream version fixes how QString and QVariant are encoded, so the bytes
        // match what archive writes.
        out.setVersion(QDataStream::Qt_6_4);
        // After the text come a count of 1, a 64-bit 3 equal to the text's length, and a key "k".
        // Then comes a QVariant written by hand as its type id, a null flag of 0 and a list size
        // of 0x7fffffff, with no elements following.
        out << quint32(0x51535458) << quint16(1) << QStringLiteral("abc") << quint32(1) << qint64(3)
            << quint32(1) << QStringLiteral("k") << quint32(QMetaType::QVariantList) << qint8(0)
            << quint32(0x7fffffff);
        QTest::newRow("a list of two billion values") << list;
    }
    void unreadableArchivesGiveNoText()
    {
        QFETCH(QByteArray, bytes);
        // Every row, short, foreign, oversized or with extra bytes, must give an empty optional
        // rather than a partial text.
        QVERIFY(!platform::StyledTextArchive::unarchive(bytes));
    }

    // --- the text view ------------------------------------------------------------------

    void scrollRangeToVisible()
    {
        // A 120-pixel view holding 81 lines makes sure the end of the text lies below the visible
        // area.
        platform::TextView view;
        view.resize(200, 120);
        QString text;
        for (int i = 0; i < 80; ++i)
            text += QStringLiteral("Line %1\n").arg(i);
        text += QStringLiteral("the end");
        view.setText(text);
        view.show();
        // The view must be shown and laid out before its scroll bar has a range to move in.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        const qsizetype end = text.indexOf(QStringLiteral("the end"));
        view.scrollRangeToVisible({end, 7});
        // This first position is the reference: scrolling to the same range again, or to a range
        // past the end, must land here.
        const int down = view.verticalScrollBar()->value();
        QVERIFY(down > 0);
        view.scrollRangeToVisible({end, 7}); // already in view: stays
        QCOMPARE(view.verticalScrollBar()->value(), down);
        view.scrollRangeToVisible({0, 4});
        QCOMPARE(view.verticalScrollBar()->value(), 0);
        view.scrollRangeToVisible({100000, 5}); // clipped to the end
        QCOMPARE(view.verticalScrollBar()->value(), down);
    }
};

// QTEST_MAIN creates the application object, which the TextView test needs to show a widget.
QTEST_MAIN(ReadingTextTest)
#include "test_reading_text.moc"

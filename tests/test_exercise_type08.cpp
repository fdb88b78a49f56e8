// Sentence building (type 08): the word list of a row, the sentence with open slots in
// bold and filled words in bold and the right colour, the six word buttons with wrong
// taps vanishing until the next right one, the percentage of completed tasks, tasks
// whose words and slots do not match, and the review.

#include "app/DisplaySettingsPanel.h"
#include "exercise_types_fixture.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType08.h"

#include <QApplication>

using namespace typesfixture;
using platform::ControlButton;
using platform::StyledText;
using Type08 = ViewControllerNewSuperGrammarType08;

namespace {

// The colour the screen gives a filled-in right word; colouredParts uses it to pick out the
// stretches drawn in that colour.
const QString kRight = GrammarExerciseScreen::kColorRight;

// Builds one data row: the sentence under "en" and the six columns answer_01 to answer_06.
// Positions past the given words get kMarker, so two words give answer_01 "a", answer_02 "b" and
// kMarker in answer_03 to answer_06.
Row sentence(const char *en, const QList<Cell> &words)
{
    Row row{{QStringLiteral("en"), Cell(en)}};
    for (int k = 0; k < 6; ++k)
        row.insert(QStringLiteral("answer_0%1").arg(k + 1), k < words.size() ? words[k] : Cell(kMarker));
    return row;
}

// The order b1 to b6 is the order of the answer columns, so index k in visibleWords and in the
// expected lists means button k+1.
QList<ControlButton *> wordButtons(Type08 *s)
{
    return {s->views().b1, s->views().b2, s->views().b3, s->views().b4, s->views().b5, s->views().b6};
}

// Which buttons can be seen: shown and not vanished.
QList<bool> visibleWords(Type08 *s)
{
    QList<bool> out;
    for (ControlButton *b : wordButtons(s))
        out << (!b->isHidden() && b->alpha() > 0.5);
    return out;
}

void tapWord(Type08 *s, const QString &word)
{
    // Finds the button by its title, so the caller names a word rather than a position.
    ControlButton *b = buttonTitled(wordButtons(s), word);
    QVERIFY2(b, qPrintable(word));
    tap(b);
}

} // namespace

class Type08Test : public QObject {
    Q_OBJECT

private slots:
    void slotWords_data()
    {
        QTest::addColumn<QList<Cell>>("words");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("two") << QList<Cell>{"a", "b"} << QStringList{"a", "b"};
        QTest::newRow("six") << QList<Cell>{"a", "b", "c", "d", "e", "f"} << QStringList{"a", "b", "c", "d", "e", "f"};
        // Past the first two positions, each cell is dropped on its own when it is kMarker or
        // merely contains it ("x" + kMarker), while the words around it are kept in order.
        QTest::newRow("each tested by itself")
            << QList<Cell>{"a", "b", kMarker, "d", "x" + kMarker, "f"} << QStringList{"a", "b", "d", "f"};
        // The first two positions are kept even when they hold kMarker or NULL, and NULL comes
        // back as an empty string. The padded positions 4 to 6 are still dropped.
        QTest::newRow("first two kept, marker or NULL")
            << QList<Cell>{kMarker, Cell::null(), "c"} << QStringList{kMarker, "", "c"};
    }
    void slotWords()
    {
        QFETCH(QList<Cell>, words);
        Stage stage;
        stage.addExercise({sentence("@x@ @y@", words)});
        Type08 *s = stage.open<Type08>(QStringLiteral("08"));
        QVERIFY(s);
        QTEST(s->tasks().answer0[0], "kept");
        // The stage's shuffle leaves this list in stored order, so the buttons can be compared in
        // sequence.
        QTEST(s->tasks().buttons[0], "kept"); // shuffled in stored order here
    }

    void wrongTapsVanishUntilTheNextRightOne()
    {
        Stage stage;
        stage.addExercise({sentence("I @was@ @at@ @home@.", {"was", "at", "home"}), sentence("@Go@ @now@", {"Go", "now"})});
        Type08 *s = stage.open<Type08>(QStringLiteral("08"));
        QVERIFY(s);
        // Three words show b1 to b3. b4 to b6 are neither visible nor enabled.
        QCOMPARE(visibleWords(s), (QList<bool>{true, true, true, false, false, false}));
        QVERIFY(!s->views().b4->isEnabled());
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("I was at home."));
        // Before any tap, the three open slots are the bold parts of the plain sentence.
        QCOMPARE(boldParts(s->views().mainlabel->styledText()), (QStringList{"was", "at", "home"}));

        // The word of a later slot is wrong while an earlier one is open.
        tapWord(s, QStringLiteral("at"));
        QCOMPARE(visibleWords(s), (QList<bool>{true, false, true, false, false, false}));
        // The slot of "was" is still open, so "at" counts as wrong: net goes to 1 and b2 vanishes.
        QCOMPARE(s->progress().net, 1);
        // A vanished button takes no taps and stays vanished across a font change.
        tap(s->views().b2);
        // A second tap on the vanished b2 leaves net at 1.
        QCOMPARE(s->progress().net, 1);
        s->settingsPanel()->smaller();
        QCOMPARE(visibleWords(s), (QList<bool>{true, false, true, false, false, false}));
        QCOMPARE(s->progress().procent, 0);

        tapWord(s, QStringLiteral("was"));
        // The right tap brings back every button that had vanished.
        QCOMPARE(visibleWords(s), (QList<bool>{true, true, true, false, false, false}));
        // The filled slot swaps its @ delimiters for U+25B2 in the stored task, and index2 moves
        // on to the second slot.
        QCOMPARE(s->tasks().en[0], QStringLiteral("I \u25B2was\u25B2 @at@ @home@."));
        QCOMPARE(s->tasks().index2, 1);
        const StyledText shown = s->views().mainlabel->styledText();
        QCOMPARE(shown.text(), QStringLiteral("I was at home."));
        QCOMPARE(colouredParts(shown, kRight), QStringList{QStringLiteral("was")});
        QCOMPARE(shown.attribute(StyledText::FontKey, 2).value<QFont>(), s->taskFonts().boldfont);
        QCOMPARE(s->progress().procent, 0); // a slot is still open

        tapWord(s, QStringLiteral("at"));
        tapWord(s, QStringLiteral("home"));
        QCOMPARE(s->progress().index, 1);
        QCOMPARE(s->tasks().index2, 0);
        // One of two tasks is done, which gives 50%, with 3 right taps and 1 wrong one. The second
        // task has two words, so only b1 and b2 show.
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("50%     3 / 1"));
        QCOMPARE(visibleWords(s), (QList<bool>{true, true, false, false, false, false}));
    }

    // Rows whose words and slots do not pair one to one, and words with template
    // characters.
    void unevenTasks_data()
    {
        QTest::addColumn<QString>("en");
        QTest::addColumn<QList<Cell>>("words");
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QString>("completed");
        QTest::newRow("a word twice: either button") << "@a@ @b@ @a@" << QList<Cell>{"a", "b", "a"}
                                                    << QStringList{"a", "b", "a"} << "\u25B2a\u25B2 \u25B2b\u25B2 \u25B2a\u25B2";
        QTest::newRow("more words than slots") << "@a@ x" << QList<Cell>{"a", "b", "c"} << QStringList{"a"}
                                              << "\u25B2a\u25B2 x";
        QTest::newRow("no slot: the first right tap") << "No slot." << QList<Cell>{"a", "b"} << QStringList{"a"}
                                                     << "No slot.";
        QTest::newRow("more slots than words: ends with the last word")
            << "@a@ @b@ @c@" << QList<Cell>{"a", "b"} << QStringList{"a", "b"} << "\u25B2a\u25B2 \u25B2b\u25B2 @c@";
        QTest::newRow("dollar and backslash") << "@x@ @y@" << QList<Cell>{"$1", "\\0"} << QStringList{"$1", "\\0"}
                                             << "\u25B2$1\u25B2 \u25B2\\0\u25B2";
    }
    void unevenTasks()
    {
        QFETCH(QString, en);
        QFETCH(QList<Cell>, words);
        QFETCH(QStringList, taps);
        Stage stage;
        // A second task follows, so finishing the first yields 50% rather than the end of the
        // exercise.
        stage.addExercise({sentence(en.toUtf8().constData(), words), sentence("@z@ @w@", {"z", "w"})});
        Type08 *s = stage.open<Type08>(QStringLiteral("08"));
        QVERIFY(s);
        for (const QString &word : taps) {
            // Checks before each tap that the task did not end early.
            QCOMPARE(s->progress().index, 0);
            tapWord(s, word);
        }
        QCOMPARE(s->progress().index, 1);
        QCOMPARE(s->tasks().index2, 0);
        QTEST(s->tasks().en[0], "completed");
        QCOMPARE(s->progress().procent, 50);
        // Every tap in these rows is right, so da equals the number of taps and net stays 0.
        QCOMPARE(s->progress().da, int(taps.size()));
        QCOMPARE(s->progress().net, 0);
    }

    void percentAndReview()
    {
        Stage stage;
        stage.addExercise({sentence("I @was@ @out@.", {"was", "out"}), sentence("@It@ rained.", {"It", "was"}),
                           sentence("A @b@ \\1 $0 @c@.", {"b", "c"}), sentence("@We@ @ran@.", {"We", "ran"})});
        Type08 *s = stage.open<Type08>(QStringLiteral("08"));
        QVERIFY(s);
        // "out" is wrong while "was" is open (net 1). "was" and then "out" are right, and they
        // finish task 1 (da 2).
        tapWord(s, QStringLiteral("out"));
        tapWord(s, QStringLiteral("was"));
        tapWord(s, QStringLiteral("out"));
        // Task 2 has one slot, "It". So "was" is wrong (net 2) and "It" finishes the task (da 3).
        tapWord(s, QStringLiteral("was"));
        tapWord(s, QStringLiteral("It"));
        // 2 of 4 tasks, 3 right and 2 wrong taps.
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("50%     3 / 2"));
        tapWord(s, QStringLiteral("b"));
        tapWord(s, QStringLiteral("c"));
        tapWord(s, QStringLiteral("We"));
        tapWord(s, QStringLiteral("ran"));
        QVERIFY(s->isShowingReview());
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("100%     7 / 2"));
        for (ControlButton *b : wordButtons(s))
            QVERIFY(b->isHidden());
        QCOMPARE(s->views().mainlabel->text(), QString());
        const StyledText review = s->views().finaltextview->styledText();
        // The review joins the finished sentences with blank lines. The "\1" and "$0" in the third
        // sentence come through as written.
        QCOMPARE(review.text(), QStringLiteral("I was out.\n\nIt rained.\n\nA b \\1 $0 c.\n\nWe ran."));
        QCOMPARE(boldParts(review), (QStringList{"was", "out", "It", "b", "c", "We", "ran"}));
        QCOMPARE(colouredParts(review, kRight), (QStringList{"was", "out", "It", "b", "c", "We", "ran"}));
        // A tap after the end changes nothing; a font change rebuilds the review.
        s->press(s->views().b1);
        QCOMPARE(s->progress().da, 7);
        s->settingsPanel()->smaller();
        // Position 0 is "I", which is not a filled word, so after the rebuild it uses the regular
        // task font.
        QCOMPARE(s->views().finaltextview->styledText().attribute(StyledText::FontKey, 0).value<QFont>(), s->taskFonts().font);
    }
};

int main(int argc, char **argv)
{
    // The screens are widgets, so a QApplication must exist before the test slots run.
    QApplication app(argc, argv);
    Type08Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exercise_type08.moc"

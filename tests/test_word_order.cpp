// Exercise type 14, the word order: the board of word buttons two to a row, right and
// wrong taps with the words' states and colours, the placed words, moving on to the next
// task, the percentage of completed tasks, repeated and empty words, the board's height,
// a font change, and the review.

#include "app/DisplaySettingsPanel.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType14.h"
#include "typed_exercise_fixture.h"

using platform::ControlButton;
using platform::StyledText;
using Type14 = ViewControllerNewSuperGrammarType14;
using Cell14 = ViewControllerNewSuperGrammarTableViewCellType14;
using namespace typedfixture;

namespace {

// Each row is a prompt, followed by the sentence whose words become the board's buttons.
const QStringList kColumns{QStringLiteral("en"), QStringLiteral("answer_00")};

QList<Cell> row14(const char *en, const char *answer)
{
    return {QString::fromUtf8(en), QString::fromUtf8(answer)};
}

// Draws the scripted numbers first, then keeps lists in order.
class ScriptedRandom final : public platform::RandomSource {
public:
    // The scripted numbers are returned as given, without checking them against bound.
    explicit ScriptedRandom(QList<int> script) : script_(std::move(script)) {}
    // Script {1, 1, 0} yields 1, 1 and 0 on the first three calls, then bound - 1 on every later
    // call.
    int nextInt(int bound) override { return script_.isEmpty() ? bound - 1 : script_.takeFirst(); }

private:
    // The draws still to come, taken from the front one per call.
    QList<int> script_;
};

// The shown word buttons, in board order (left, right, next row ...).
QList<ControlButton *> wordButtons(Type14 *s)
{
    QList<ControlButton *> out;
    // The left button of each row is always taken, the right one only when shown. A five-word
    // sentence thus gives three rows and a list of five buttons.
    for (int r = 0; r < s->views().table->numberOfRows(0); ++r) {
        auto *cell = qobject_cast<Cell14 *>(s->views().table->cellAt(0, r));
        out << cell->button1;
        if (!cell->button2->isHidden())
            out << cell->button2;
    }
    return out;
}

// The first open button showing `word`.
ControlButton *wordButton(Type14 *s, const QString &word)
{
    // Placed words and wrongly tapped words are disabled, so the first enabled match is the next
    // one a learner could tap; the result is nullptr when no such word remains.
    for (ControlButton *b : wordButtons(s)) {
        if (b->text() == word && b->isEnabled())
            return b;
    }
    return nullptr;
}

void tap(Type14 *s, const QString &word)
{
    ControlButton *b = wordButton(s, word);
    // Fails the test with the missing word as its message instead of clicking a null button.
    QVERIFY2(b, qPrintable(word));
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
}

} // namespace

class WordOrderTest : public QObject {
    Q_OBJECT

private slots:
    void boardHasTwoWordsARow_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("lastRightShown");
        // Rows are half the word count rounded up, and the last row's right button is shown only
        // for an even count: five words give 3 rows, four give 2.
        QTest::newRow("five words") << "I have never been there" << 3 << false;
        QTest::newRow("four words") << "She is not here" << 2 << true;
        QTest::newRow("one word") << "Yes" << 1 << false;
    }
    void boardHasTwoWordsARow()
    {
        QFETCH(QString, sentence);
        QFETCH(int, rows);
        QFETCH(bool, lastRightShown);
        Stage stage(kColumns, {{QStringLiteral("Say it."), sentence}});
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        QVERIFY(s);
        QCOMPARE(s->views().table->numberOfRows(0), rows);
        auto *last = qobject_cast<Cell14 *>(s->views().table->cellAt(0, rows - 1));
        QCOMPARE(!last->button2->isHidden(), lastRightShown);
        // Word 2r on the left, 2r + 1 on the right, each tagged with its place.
        const QList<ControlButton *> words = wordButtons(s);
        QCOMPARE(words.size(), sentence.split(QLatin1Char(' ')).size());
        for (int i = 0; i < words.size(); ++i) {
            // Each button's tag is its place on the board, and its text follows tasks().buttons in
            // the same order.
            QCOMPARE(words[i]->tag(), i);
            QCOMPARE(words[i]->text(), s->tasks().buttons[i]);
            QCOMPARE(words[i]->backgroundColorName(), GrammarExerciseScreen::kColorReleased);
        }
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("Say it."));
        // Before any tap no words are placed, so the second label starts empty.
        QCOMPARE(s->views().mainlabel2->text(), QString());
    }

    void wrongTapIsRedUntilTheNextRightOne()
    {
        // "I am here" shown as "here", "I", "am".
        Stage stage(kColumns, {row14("Where are you?", "I am here"), row14("Who is it?", "It is me")});
        // The rows keep their order (one draw), then the first sentence's two draws.
        platform::Random::setSource(std::make_shared<ScriptedRandom>(QList<int>{1, 1, 0}));
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        // With script {1, 1, 0} the three words come out as here, I, am.
        QCOMPARE(s->tasks().buttons, (QStringList{"here", "I", "am"}));

        ControlButton *am = wordButton(s, QStringLiteral("am"));
        tap(s, QStringLiteral("am"));
        // "am" tapped while "I" is expected is wrong: it is disabled, coloured red and marked "0",
        // and one wrong is counted, giving "0%     0 / 1".
        QVERIFY(!am->isEnabled());
        QCOMPARE(am->backgroundColorName(), Type14::kColorWrongWord);
        QCOMPARE(s->tasks().vkluchennost, (QStringList{"1", "1", "0"}));
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("0%     0 / 1"));

        tap(s, QStringLiteral("I"));
        QCOMPARE(s->views().mainlabel2->text(), QStringLiteral("I "));
        // A right tap places "I" with a space after it, marks it "2", and reopens the red "am" as
        // "1". A wrong word thus stays blocked only until the next right tap.
        QCOMPARE(s->tasks().vkluchennost, (QStringList{"1", "2", "1"}));
        const QList<ControlButton *> words = wordButtons(s);
        QVERIFY(!words[1]->isEnabled());
        QCOMPARE(words[1]->backgroundColorName(), Type14::kColorPlaced);
        QVERIFY(words[2]->isEnabled()); // "am" is open again
        QCOMPARE(words[2]->backgroundColorName(), GrammarExerciseScreen::kColorReleased);
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("0%     1 / 1"));

        tap(s, QStringLiteral("am"));
        QCOMPARE(s->views().mainlabel2->text(), QStringLiteral("I am "));
        tap(s, QStringLiteral("here"));
        // Complete: the next task at once, with its own words.
        QCOMPARE(s->progress().index, 1);
        QCOMPARE(s->tasks().index2, 0);
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("Who is it?"));
        QCOMPARE(s->views().mainlabel2->text(), QString());
        QCOMPARE(s->tasks().truebuttons, (QStringList{"It", "is", "me"}));
        QCOMPARE(s->tasks().vkluchennost, (QStringList{"1", "1", "1"}));
        for (ControlButton *b : wordButtons(s))
            QVERIFY(b->isEnabled());
        // Three right taps and one wrong, with one of two tasks complete, give "50%     3 / 1";
        // the statistics row holds the same figures.
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("50%     3 / 1"));
        const Stage::Stored row = stage.statisticsRow(QStringLiteral("Type14"));
        QCOMPARE(row.da, 3);
        QCOMPARE(row.net, 1);
        QCOMPARE(row.procent, 50);
    }

    void percentCountsCompletedTasksOnly()
    {
        Stage stage(kColumns, {row14("A", "one two"), row14("B", "three four"), row14("C", "five"), row14("D", "six")});
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        tap(s, QStringLiteral("one"));
        QCOMPARE(s->progress().procent, 0);
        tap(s, QStringLiteral("two"));
        QCOMPARE(s->progress().procent, 25);
        tap(s, QStringLiteral("four")); // wrong
        QCOMPARE(s->progress().procent, 25);
        tap(s, QStringLiteral("three"));
        QCOMPARE(s->progress().procent, 25);
        tap(s, QStringLiteral("four"));
        QCOMPARE(s->progress().procent, 50);
        tap(s, QStringLiteral("five"));
        tap(s, QStringLiteral("six"));
        QCOMPARE(s->progress().procent, 100);
        // Six right taps and the single wrong one are counted across the whole run.
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("100%     6 / 1"));
        QVERIFY(s->isShowingReview());
    }

    void repeatedWordIsRightAtEitherPlace()
    {
        Stage stage(kColumns, {row14("Tell the story.", "the cat saw the dog")});
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        // The second "the" of the board first, then the first one at the fourth place.
        const QList<ControlButton *> words = wordButtons(s);
        QTest::mouseClick(words[3], Qt::LeftButton, {}, QPoint(5, 5));
        // Either "the" is accepted as the first word, so index2 moves on to 1.
        QCOMPARE(s->tasks().index2, 1);
        tap(s, QStringLiteral("cat"));
        tap(s, QStringLiteral("saw"));
        // Only the board's first "the" is still open, and it fills the fourth place.
        QCOMPARE(wordButton(s, QStringLiteral("the")), wordButtons(s)[0]);
        tap(s, QStringLiteral("the"));
        tap(s, QStringLiteral("dog"));
        QVERIFY(s->isShowingReview());
        QCOMPARE(s->progress().net, 0);
        // All five taps count right and none wrong.
        QCOMPARE(s->progress().da, 5);
    }

    void emptyWordsNeverBlockATask()
    {
        // Two spaces in a row, a space at the end, and a NULL sentence.
        Stage stage(kColumns, {row14("A", "I  am here "), {QStringLiteral("B"), std::nullopt}, row14("C", "Go")});
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        // The double space and the trailing space produce no empty words: three buttons, not five.
        QCOMPARE(s->tasks().truebuttons, (QStringList{"I", "am", "here"}));
        QCOMPARE(wordButtons(s).size(), 3);
        tap(s, QStringLiteral("I"));
        tap(s, QStringLiteral("am"));
        tap(s, QStringLiteral("here"));
        // The task without words is complete at once: straight to the third.
        QCOMPARE(s->progress().index, 2);
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("C"));
        // The wordless NULL sentence completes at once, so two of three tasks are done: 200 / 3
        // rounded down gives 66.
        QCOMPARE(s->progress().procent, 66);
        tap(s, QStringLiteral("Go"));
        QVERIFY(s->isShowingReview());
        QCOMPARE(s->progress().procent, 100);
    }

    void fontChangeRedrawsTheBoardWithRedWordsOpen()
    {
        Stage stage(kColumns, {row14("Where are you?", "I am here")});
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        tap(s, QStringLiteral("here"));
        // The wrong tap on "here" leaves it marked "0".
        QCOMPARE(s->tasks().vkluchennost, (QStringList{"1", "1", "0"}));
        s->settingsPanel()->chooseFamily(2);
        // A font family change redraws the board: every word is open again and marked "1", in the
        // task's font family and not bold.
        QCOMPARE(s->tasks().vkluchennost, (QStringList{"1", "1", "1"}));
        for (ControlButton *b : wordButtons(s)) {
            QVERIFY(b->isEnabled());
            QCOMPARE(b->font().family(), s->taskFonts().fontname);
            QVERIFY(!b->font().bold());
        }
        QCOMPARE(s->views().mainlabel->font(), s->taskFonts().font);
    }

    void releasedOutsideGetsTheOpenColourBack()
    {
        Stage stage(kColumns, {row14("Where are you?", "I am here")});
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        ControlButton *here = wordButton(s, QStringLiteral("here"));
        QTest::mousePress(here, Qt::LeftButton, {}, QPoint(5, 5));
        // Pressing shows the held colour. Releasing at (-50, -50) lies outside the button, so no
        // tap is made, nothing is counted, and the open colour returns.
        QCOMPARE(here->backgroundColorName(), GrammarExerciseScreen::kColorHeld);
        QTest::mouseRelease(here, Qt::LeftButton, {}, QPoint(-50, -50));
        QCOMPARE(here->backgroundColorName(), GrammarExerciseScreen::kColorReleased);
        QCOMPARE(s->progress().da + s->progress().net, 0);
        QVERIFY(here->isEnabled());
    }

    void boardHeightIsCappedAt300()
    {
        Stage stage(kColumns, {row14("Short", "Go home"),
                               row14("Long", "a b c d e f g h i j k l m n o p q r s t u v w x y z")});
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        // The two-word first task fits in one row, so the height constraint equals the table's
        // content height and stays under 300.
        QVERIFY(s->views().tableheight->constant() > 0);
        QVERIFY(s->views().tableheight->constant() < 300);
        QCOMPARE(s->views().tableheight->constant(), double(s->views().table->contentHeight()));
        QCOMPARE(s->views().table->height(), int(s->views().tableheight->constant()));
        tap(s, QStringLiteral("Go"));
        tap(s, QStringLiteral("home"));
        // The second task's 26 words fill 13 rows, more than 300 high, so the constraint stops at
        // 300 and the table's real height follows it.
        QVERIFY(s->views().table->contentHeight() > 300);
        QCOMPARE(s->views().tableheight->constant(), 300.0);
        QCOMPARE(s->views().table->height(), 300);
    }

    void reviewListsEachTaskWithItsSentence()
    {
        Stage stage(kColumns, {row14("Where are you?", "I am here"), row14("Who?", "Me")});
        auto *s = stage.open<Type14>(QStringLiteral("Type14"));
        for (const char *w : {"I", "am", "here", "Me"})
            tap(s, QString::fromUtf8(w));
        QVERIFY(s->isShowingReview());
        const StyledText review = s->views().finaltextview->styledText();
        // Each task appears as its prompt, then its sentence, with a blank line between tasks.
        QCOMPARE(review.text(), QStringLiteral("Where are you?\nI am here\n\nWho?\nMe"));
        QVERIFY(!review.isBold(0));
        QVERIFY(!review.isBold(13));
        for (int i = 15; i < 24; ++i)
            QVERIFY(review.isBold(i));
        QVERIFY(!review.isBold(26));
        QVERIFY(review.isBold(31));
        // In the review the word buttons are hidden, the board's height is 0, and no placed words
        // remain on the label.
        QVERIFY(s->views().stackbuttons1->isHidden());
        QCOMPARE(s->views().tableheight->constant(), 0.0);
        QCOMPARE(s->views().mainlabel2->text(), QString());
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    WordOrderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_word_order.moc"

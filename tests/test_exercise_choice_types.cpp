// The four-button choice exercises besides type 01: 04 (a prompt in the interface
// language, styled answer titles), 15 (gap and hint word), 16 (blanked part), 06 (words
// formed from a base word) and 07 (hint word, two to four options). For each: how a
// stored row becomes its options, how a task is shown, and its review entries with
// their bold and coloured ranges. For every type that judges a tapped option (01, 02,
// 03, 04, 06, 07, 08, 13, 15 and 16): an option that differs from the right answer
// only in case, or only by a space after it, is wrong.

#include "app/DisplaySettingsPanel.h"
#include "exercise_types_fixture.h"
#include "grammar/exercises/GapTextScreen.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType08.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType04.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType06.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType07.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType15.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType16.h"
#include "platform/Fonts.h"

#include <QApplication>

using namespace typesfixture;
using platform::ControlButton;
using platform::StyledText;
using Type04 = ViewControllerNewSuperGrammarType04;
using Type06 = ViewControllerNewSuperGrammarType06;
using Type07 = ViewControllerNewSuperGrammarType07;
using Type15 = ViewControllerNewSuperGrammarType15;
using Type16 = ViewControllerNewSuperGrammarType16;

namespace {

// The review paints right and wrong entries in these two colours, and the tests pass them to
// colouredParts to collect the runs painted in each.
const QString kRight = GrammarExerciseScreen::kColorRight;
const QString kWrong = GrammarExerciseScreen::kColorWrong;

// Builds a stored row: 'en' holds the task, answer_00 the right answer, and the options fill
// answer_01, answer_02 and on in list order. word_00 is added only when a word is given. The
// single-digit counter keeps two-digit column names only up to nine options. Example: options
// {"a","b","c","d"} fill answer_01 to answer_04.
Row choiceRow(const char *en, const char *right, const QList<Cell> &options, const char *word = nullptr)
{
    Row row{{QStringLiteral("en"), Cell(en)}, {QStringLiteral("answer_00"), Cell(right)}};
    for (int k = 0; k < options.size(); ++k)
        row.insert(QStringLiteral("answer_0%1").arg(k + 1), options[k]);
    if (word)
        row.insert(QStringLiteral("word_00"), Cell(word));
    return row;
}

// Taps the button showing text; the test fails when none does.
void answerWith(GrammarExerciseScreen *screen, const QString &text)
{
    // Type 08 has two more buttons, so its b5 and b6 join the search; any other screen is searched
    // among b1 to b4 only.
    QList<ControlButton *> answers{screen->views().b1, screen->views().b2, screen->views().b3, screen->views().b4};
    if (auto *type08 = qobject_cast<ViewControllerNewSuperGrammarType08 *>(screen))
        answers << type08->views().b5 << type08->views().b6;
    ControlButton *b = buttonTitled(answers, text);
    QVERIFY2(b, qPrintable(text));
    tap(b);
}

// Visibility of b1 to b4, in that order; a hidden button reads false, so a dropped option shows as
// false in its slot.
QList<bool> shownButtons(GrammarExerciseScreen *s)
{
    return {!s->views().b1->isHidden(), !s->views().b2->isHidden(), !s->views().b3->isHidden(), !s->views().b4->isHidden()};
}

} // namespace

// Each slot opens a fresh Stage, adds one exercise's rows, opens the screen for a type code and
// drives it by tapping buttons, checking the task, the options and the finished review.
class ChoiceTypesTest : public QObject {
    Q_OBJECT

private slots:
    // ---- type 04 ----

    void type04Prompt_data()
    {
        QTest::addColumn<Cell>("english");
        QTest::addColumn<Cell>("translated");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("bold");
        // The first five rows share this English cell, and its one @…@ part is the only bold run
        // whenever English is shown. In these rows the translation is shown only with language
        // "ru" and a non-empty cell without the marker; for "fr" the ru cell is ignored although
        // it holds text.
        const Cell english("Say it @now@.");
        QTest::newRow("translation, emphasis")
            << english << Cell("Ich @habe@ Zeit.") << "ru" << "Ich habe Zeit." << QStringList{"habe"};
        QTest::newRow("empty translation") << english << Cell("") << "ru" << "Say it now." << QStringList{"now"};
        QTest::newRow("NULL translation") << english << Cell::null() << "ru" << "Say it now." << QStringList{"now"};
        QTest::newRow("marker") << english << Cell(kMarker) << "ru" << "Say it now." << QStringList{"now"};
        QTest::newRow("no column for the language") << english << Cell("Привет") << "fr" << "Say it now." << QStringList{"now"};
        // The cut stretch takes one of its surrounding spaces with it: 'Say it ' + stretch + '
        // now.' shows as 'Say it now.', and nothing is bold because the kept text has no marked
        // part.
        QTest::newRow("English with its note cut")
            << Cell("Say it $*$*$*$*in brackets$*$*$*$* now.") << Cell(kMarker) << "ru" << "Say it now." << QStringList();
        // A raw cell is shown unchanged and without bold runs.
        QTest::newRow("English that does not decrypt, as stored")
            << Cell::raw("not encrypted") << Cell(kMarker) << "ru" << "not encrypted" << QStringList();
    }
    void type04Prompt()
    {
        QFETCH(Cell, english);
        QFETCH(Cell, translated);
        QFETCH(QString, language);
        Stage stage;
        // The row starts with an empty task and right answer 'a'; the en and ru columns are then
        // replaced by the data row's cells, so a NULL or marker cell reaches the screen as it is.
        Row row = choiceRow("", "a", {"a", "b", "c", "d"});
        row.insert(QStringLiteral("en"), english);
        row.insert(QStringLiteral("ru"), translated);
        stage.addExercise({row});
        // The language passed here decides which column, if any, supplies the prompt.
        Type04 *s = stage.open<Type04>(QStringLiteral("04"), language);
        QVERIFY(s);
        QTEST(s->views().mainlabel->text(), "shown");
        QTEST(boldParts(s->views().mainlabel->styledText()), "bold");
    }

    void type04StyledTitlesAndReview()
    {
        Stage stage;
        // The first task's options carry a marked part and the marker. The second's right answer
        // holds '$1', a space, then a backslash followed by 'n', which must reach the review
        // literally.
        stage.addExercise({choiceRow("A @b@ c", "x", {"@go@ home", "x", "y", kMarker}),
                           choiceRow("Two", "$1 \\n", {"$1 \\n", "q", "r", "s"})});
        Type04 *s = stage.open<Type04>(QStringLiteral("04"));
        QVERIFY(s);
        // Every option is offered, the marker too; titles are styled and justified.
        QCOMPARE(shownButtons(s), (QList<bool>{true, true, true, true}));
        QCOMPARE(s->views().b4->text(), kMarker);
        const StyledText title = s->views().b1->styledTitle();
        QCOMPARE(title.text(), QStringLiteral("go home"));
        QCOMPARE(boldParts(title), QStringList{QStringLiteral("go")});
        // Position 4 of 'go home' is the 'o' of 'home', outside the bold run, so these three
        // checks cover the plain part of the title: justified, in the task font's family and in
        // the text colour.
        QCOMPARE(title.attribute(StyledText::AlignmentKey, 4).toInt(), int(Qt::AlignJustify));
        QCOMPARE(title.attribute(StyledText::FontKey, 4).value<QFont>().family(), s->taskFonts().font.family());
        QCOMPARE(title.colorName(4), GrammarExerciseScreen::kColorText);
        // The titles follow a font change.
        const QFont before = s->taskFonts().font;
        // After smaller() the task font changes, and b1's title must carry the new font, so titles
        // are rebuilt rather than kept from the first layout.
        s->settingsPanel()->smaller();
        QVERIFY(s->taskFonts().font != before);
        QCOMPARE(s->views().b1->styledTitle().attribute(StyledText::FontKey, 4).value<QFont>(), s->taskFonts().font);

        // 'y' is wrong for the first task; the right answer for the second ends the exercise and
        // opens the review.
        answerWith(s, QStringLiteral("y"));
        answerWith(s, QStringLiteral("$1 \\n"));
        QVERIFY(s->isShowingReview());
        const StyledText review = s->views().finaltextview->styledText();
        // A wrong entry is the sign and the task with its @ marks removed, then the tapped option
        // with the right one in parentheses. A right entry is the sign, the task and the answer. A
        // blank line separates entries, and the marked 'b' stays bold.
        QCOMPARE(review.text(), QStringLiteral("- A b c\ny (x)\n\n+ Two\n$1 \\n"));
        QCOMPARE(boldParts(review), (QStringList{"-", "b", "+"}));
        QCOMPARE(colouredParts(review, kWrong), (QStringList{"-", "y"}));
        QCOMPARE(colouredParts(review, kRight), (QStringList{"x", "+", "$1 \\n"}));
    }

    // ---- type 15 ----

    void type15TaskAndReview()
    {
        Stage stage;
        // The first task's options end with the marker, yet all four buttons show. The second
        // keeps three spaces before its gap, so the task and the review can be compared on
        // spacing.
        stage.addExercise({choiceRow("She @has@ a cat.", "has", {"had", "has", "have", kMarker}, "have"),
                           choiceRow("A   @b@ c", "b", {"b", "c", "d", "e"}, "hint")});
        Type15 *s = stage.open<Type15>(QStringLiteral("15"));
        QVERIFY(s);
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("She ___ a cat."));
        QCOMPARE(s->views().mainlabel2->text(), QStringLiteral("have"));
        QCOMPARE(s->views().mainlabel2->font().bold(), true);
        QCOMPARE(shownButtons(s), (QList<bool>{true, true, true, true}));
        answerWith(s, QStringLiteral("had"));
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("A  ___ c")); // three spaces leave two
        answerWith(s, QStringLiteral("b"));

        // At the review the hint area is hidden and the hint label cleared.
        QVERIFY(s->views().viewmainhelp->isHidden());
        QCOMPARE(s->views().mainlabel2->text(), QString());
        const StyledText review = s->views().finaltextview->styledText();
        // A wrong entry lists tapped option, right answer and full sentence, split by ' / '; a
        // right entry lists only the answer and the sentence. Here the sentence keeps its three
        // spaces, while the task showed two.
        QCOMPARE(review.text(), QStringLiteral("- had / has / She has a cat.\n\n+ b / A   b c"));
        QCOMPARE(boldParts(review), (QStringList{"-", "has", "+", "b"}));
        QCOMPARE(colouredParts(review, kWrong), (QStringList{"-", "had"}));
        QCOMPARE(colouredParts(review, kRight), (QStringList{"has", "+", "b"}));
    }

    // ---- type 16 ----

    void type16BlankOptionsAndReview()
    {
        Stage stage;
        // The first task has two spaces before its blank and the marker as fourth option. The
        // second has two marked parts, and only the first is the right answer.
        stage.addExercise({choiceRow("I  @am@ here.", "am", {"am", "is", "are", kMarker}),
                           choiceRow("We @were@ @out@.", "were", {"was", "were", "be", "been"})});
        Type16 *s = stage.open<Type16>(QStringLiteral("16"));
        QVERIFY(s);
        // The task collapses the double space to one and shows the marked part as a bold blank.
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("I ___ here."));
        QCOMPARE(boldParts(s->views().mainlabel->styledText()), QStringList{QStringLiteral("___")});
        // The marker option leaves b4 hidden and disabled, and the three remaining buttons stack
        // vertically. The next task, with four options, lays out its second stack horizontally.
        QCOMPARE(shownButtons(s), (QList<bool>{true, true, true, false}));
        QVERIFY(!s->views().b4->isEnabled());
        QCOMPARE(s->views().stackbuttons1->axis(), Qt::Vertical);
        answerWith(s, QStringLiteral("is"));
        // Both marked parts are blanked, not only the one the right answer names.
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("We ___ ___."));
        QCOMPARE(shownButtons(s), (QList<bool>{true, true, true, true}));
        QCOMPARE(s->views().stackbuttons2->axis(), Qt::Horizontal);
        answerWith(s, QStringLiteral("were"));

        const StyledText review = s->views().finaltextview->styledText();
        // Each entry shows the task blanked with its stored spacing, then the right answer in
        // parentheses and, after a wrong tap, the tapped option in parentheses below it. The
        // second marked part, 'out', never appears.
        QCOMPARE(review.text(), QStringLiteral("- I  ___ here.\n(am)\n(is)\n\n+ We ___ ___.\n(were)"));
        QVERIFY(!review.text().contains(QStringLiteral("out")));
        QCOMPARE(boldParts(review), (QStringList{"-", "___", "+", "___", "___"}));
        QCOMPARE(colouredParts(review, kWrong), (QStringList{"-", "is"}));
        QCOMPARE(colouredParts(review, kRight), (QStringList{"am", "+", "were"}));
    }

    // ---- judging, every choice type ----

    void nearMissOptionsAreWrong_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("nearMiss");
        // Each choice type gets two rows: 'Has' differs from 'has' only in case, and 'has ' only
        // by a trailing space.
        for (const char *type : {"01", "02", "03", "04", "06", "07", "08", "13", "15", "16"}) {
            QTest::addRow("%s, case", type) << QString::fromLatin1(type) << "Has";
            QTest::addRow("%s, space after", type) << QString::fromLatin1(type) << "has ";
        }
    }
    void nearMissOptionsAreWrong()
    {
        QFETCH(QString, type);
        QFETCH(QString, nearMiss);
        // The right answer is "has", the near miss is offered beside it (type 06 forms
        // both from the word "ha" and an ending). Every type but two has two tasks
        // alike: the near miss is tapped in the first, the right answer in the second.
        // Type 02 has one text whose first gap takes both taps, type 08 one sentence
        // whose one slot takes both.
        const QString right = QStringLiteral("has");
        // Type 06 shows words formed from 'ha' and an ending, so its near miss is built as an
        // ending: '-s ' forms 'has ' and '-S' forms 'haS'. The case difference sits on the
        // ending's letter because every option shares the base.
        const bool formed = type == QLatin1String("06");
        const QString shownMiss = formed ? (nearMiss.endsWith(QLatin1Char(' ')) ? QStringLiteral("has ") : QStringLiteral("haS"))
                                         : nearMiss;
        // The default row holds the right answer, the near miss and two more wrong options, with
        // hint word 'have'. Type 03 gets only the right answer and the miss.
        Row row = choiceRow("She @has@ a cat.", "has", {right, nearMiss, "had", "have"}, "have");
        if (formed)
            row = choiceRow("She @has@ a cat.", "has", {"-s", "-" + shownMiss.mid(2), "-d", "-ve"}, "ha");
        else if (type == QLatin1String("03"))
            row = choiceRow("She @has@ a cat.", "has", {right, nearMiss});
        // Two equal rows give two tasks. For 02 they become a two-row gap text whose first row
        // holds a text with two gaps; for 08 they become one row whose answer_01 and answer_02 are
        // the right word and the miss.
        QList<Row> rows{row, row};
        if (type == QLatin1String("02")) {
            rows[0].insert(QStringLiteral("en"), Cell("She @has@ a cat and @has@ a dog."));
            rows[0].insert(QStringLiteral("open_sorting"), Cell::raw(QStringLiteral("1")));
            rows[1].insert(QStringLiteral("open_sorting"), Cell::raw(QStringLiteral("2")));
        } else if (type == QLatin1String("08")) {
            rows = {Row{{QStringLiteral("en"), Cell("She @has@ a cat.")},
                        {QStringLiteral("answer_01"), Cell(right)},
                        {QStringLiteral("answer_02"), Cell(nearMiss)}}};
        }
        Stage stage;
        stage.addExercise(rows);
        auto *s = stage.open<GrammarExerciseScreen>(type);
        QVERIFY(s);
        const bool oneTask = type == QLatin1String("02") || type == QLatin1String("08");
        // Only a gap-text screen takes this step. Tapping one character past the start of the
        // first '___' must select gap 0 before any option is tapped.
        if (auto *gapText = qobject_cast<GapTextScreen *>(s)) {
            gapText->tapRecognized(int(gapText->views().finaltextview->text().indexOf(QStringLiteral("___"))) + 1);
            QCOMPARE(gapText->tasks().enattributed.selectedGap(), 0);
        }

        // After the miss the first counter stays 0 and the second becomes 1. Two-task types move
        // on to the second task, while 02 and 08 stay on task 0 because the same gap or slot takes
        // the next tap.
        answerWith(s, shownMiss);
        QCOMPARE(s->progress().da, 0);
        QCOMPARE(s->progress().net, 1);
        QCOMPARE(s->progress().index, oneTask ? 0 : 1);
        // The right tap raises the first counter to 1 and leaves the second at 1.
        answerWith(s, right);
        QCOMPARE(s->progress().da, 1);
        QCOMPARE(s->progress().net, 1);
    }

    // ---- type 06 ----

    void type06FormedWord_data()
    {
        // Each row feeds 'kind' and an affix to formedWord.
        QTest::addColumn<QString>("affix");
        QTest::addColumn<QString>("word");
        QTest::newRow("suffix") << "-ness" << "kindness";
        QTest::newRow("prefix") << "un-" << "unkind";
        QTest::newRow("hyphen alone") << "-" << "kind";
        QTest::newRow("one character") << "x" << "kind";
        // '-al-' starts with a hyphen, so only that hyphen goes and 'al-' is appended. 're' has
        // none, so its last character goes and 'r' is put in front. Both 'x' and '' leave 'kind'.
        QTest::newRow("hyphens at both ends") << "-al-" << "kindal-";
        QTest::newRow("no hyphen loses its last character") << "re" << "rkind";
        QTest::newRow("empty") << "" << "kind";
    }
    void type06FormedWord()
    {
        QFETCH(QString, affix);
        QTEST(Type06::formedWord(QStringLiteral("kind"), affix), "word");
    }

    void type06TaskAndReview()
    {
        Stage stage;
        // Row two mixes an empty affix and NULL with real ones and surrounds its gap with doubled
        // spaces. Row three has no marked part, and its first option forms a word from base 'x'
        // that differs from the stored right answer by that leading 'x'.
        stage.addExercise({choiceRow("She is @kind@ and @kind@.", "kindness", {"-ness", "un-", "-ly", "-est"}, "kind"),
                           choiceRow("I  @am@  here", "unkind", {"-ness", "un-", "", Cell::null()}, "kind"),
                           choiceRow("No gap here", "$1\\", {"-$1\\", "-a", "-b", "-c"}, "x")});
        Type06 *s = stage.open<Type06>(QStringLiteral("06"));
        QVERIFY(s);
        // The options are the formed words in column order: 'kind' with '-ness', 'un-', '-ly' and
        // '-est'.
        QCOMPARE(s->tasks().buttons[0], (QStringList{"kindness", "unkind", "kindly", "kindest"}));
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("She is ___ and ___."));
        QCOMPARE(boldParts(s->views().mainlabel->styledText()), QStringList{QStringLiteral("___")});
        QCOMPARE(s->views().mainlabel2->text(), QStringLiteral("kind"));
        answerWith(s, QStringLiteral("kindness"));
        // Empty affixes form the base word; the four buttons stay.
        QCOMPARE(s->tasks().buttons[1], (QStringList{"kindness", "unkind", "kind", "kind"}));
        // The task collapses the doubled spaces around the blank.
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("I ___ here"));
        QCOMPARE(shownButtons(s), (QList<bool>{true, true, true, true}));
        // Both taps are wrong: 'kindness' for task two, and for task three the formed word, since
        // only a word equal to answer_00 counts.
        answerWith(s, QStringLiteral("kindness"));
        answerWith(s, QStringLiteral("x$1\\"));

        const StyledText review = s->views().finaltextview->styledText();
        // Each marked part is replaced by the tapped word. A wrong tap adds the right word in
        // parentheses and keeps the stored spacing, and a task without a marked part shows only
        // its text.
        QCOMPARE(review.text(), QStringLiteral("+ She is kindness and kindness.\n\n- I  kindness (unkind)  here\n\n"
                                               "- No gap here"));
        QCOMPARE(boldParts(review), (QStringList{"+", "kindness", "-", "kindness", "unkind", "-"}));
        QCOMPARE(colouredParts(review, kRight), (QStringList{"+", "kindness", "unkind"}));
        QCOMPARE(colouredParts(review, kWrong), (QStringList{"-", "kindness", "-"}));
        QVERIFY(s->views().viewmainhelp->isHidden());
    }

    // ---- type 07 ----

    void type07Options_data()
    {
        QTest::addColumn<Cell>("third");
        QTest::addColumn<Cell>("fourth");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<bool>>("shown");
        // A cell is dropped when it holds the marker anywhere, as 'x' plus the marker shows. A
        // dropped third option lets the fourth move up into b3, and NULL is kept as an empty
        // option.
        QTest::newRow("four") << Cell("c") << Cell("d") << QStringList{"a", "b", "c", "d"}
                              << QList<bool>{true, true, true, true};
        QTest::newRow("third dropped, fourth kept")
            << Cell(kMarker) << Cell("d") << QStringList{"a", "b", "d"} << QList<bool>{true, true, true, false};
        QTest::newRow("both dropped") << Cell(kMarker) << Cell("x" + kMarker) << QStringList{"a", "b"}
                                      << QList<bool>{true, true, false, false};
        QTest::newRow("NULL stays an empty option")
            << Cell("c") << Cell::null() << QStringList{"a", "b", "c", ""} << QList<bool>{true, true, true, true};
    }
    void type07Options()
    {
        QFETCH(Cell, third);
        QFETCH(Cell, fourth);
        Stage stage;
        // The first two options are fixed; the third and fourth come from the data row.
        stage.addExercise({choiceRow("@He@ has @gone@ home", "a", {"a", "b", third, fourth}, "yesterday")});
        Type07 *s = stage.open<Type07>(QStringLiteral("07"));
        QVERIFY(s);
        QTEST(s->tasks().buttons[0], "options");
        QTEST(shownButtons(s), "shown");
        // A button is enabled exactly when it is shown.
        QCOMPARE(s->views().b3->isEnabled(), !s->views().b3->isHidden());
        QCOMPARE(s->views().b4->isEnabled(), !s->views().b4->isHidden());
        QCOMPARE(s->views().stackbuttons1->axis(), Qt::Horizontal); // never turned
    }

    void type07TaskReviewAndProgress()
    {
        Stage stage;
        QList<Row> rows{choiceRow("@He@ has @gone@ home", "yes", {"yes", "no", kMarker, kMarker}, "already"),
                        choiceRow("It is @cold@.", "a $0 \\", {"a $0 \\", "b", "c", "d"}, "now")};
        // Ten filler tasks make twelve in all, so three answered tasks give 3 × 100 / 12 = 25.
        for (int i = 0; i < 10; ++i)
            rows << choiceRow("Filler @task@.", "x", {"x", "y"}, "w");
        stage.addExercise(rows);
        Type07 *s = stage.open<Type07>(QStringLiteral("07"));
        QVERIFY(s);
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("He has gone home"));
        QCOMPARE(boldParts(s->views().mainlabel->styledText()), (QStringList{"He", "gone"}));
        QCOMPARE(s->views().mainlabel2->text(), QStringLiteral("already"));
        answerWith(s, QStringLiteral("yes"));
        answerWith(s, QStringLiteral("b"));
        answerWith(s, QStringLiteral("y"));
        // Answered tasks, right or wrong: 3 of 12.
        QCOMPARE(s->progress().procent, 25);
        // '1 / 2' agrees with one right tap ('yes') and two wrong ones ('b', and 'y' for a filler
        // whose answer is 'x').
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("25%     1 / 2"));
        // Every filler's right answer is 'x', so tapping it finishes the remaining tasks.
        while (!s->isShowingReview())
            answerWith(s, QStringLiteral("x"));

        const StyledText review = s->views().finaltextview->styledText();
        // For type 07 the answer comes first, then ' / ' and the task with its marks removed. The
        // third sign in the bold list belongs to the first filler, answered wrongly with 'y'.
        QVERIFY(review.text().startsWith(QStringLiteral("+ yes / He has gone home\n\n- b / It is cold.\n\n")));
        QCOMPARE(boldParts(review).mid(0, 6), (QStringList{"+", "He", "gone", "-", "cold", "-"}));
        QCOMPARE(colouredParts(review, kRight).mid(0, 2), (QStringList{"+", "yes / "}));
        QCOMPARE(colouredParts(review, kWrong).mid(0, 2), (QStringList{"-", "b / "}));
        // The review is rebuilt in a new family.
        s->settingsPanel()->chooseFamily(2);
        QCOMPARE(s->views().finaltextview->styledText().attribute(StyledText::FontKey, 0).value<QFont>().family(),
                 platform::Fonts::font(platform::Fonts::OpenSans, 22).family());
    }
};

int main(int argc, char **argv)
{
    // The test object runs inside the QApplication created first, and qExec's result becomes the
    // exit code.
    QApplication app(argc, argv);
    ChoiceTypesTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exercise_choice_types.moc"

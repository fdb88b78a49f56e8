// The typed and word-order exercises opened from a theory page of the course, done to
// their review as a learner would (some answers wrong), and the page's button showing
// the new figures when the learner comes back, on the built bundle. With
// QUORLITH_SCREENSHOTS=<folder> set, each screen is saved in progress and at its review.

#include "course_walk_fixture.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType09.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType11.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType12.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType14.h"
#include "platform/MainQueue.h"

#include <QApplication>
#include <QtTest>

namespace {

void typeAndReturn(platform::AnswerField *field, const QString &text)
{
    // Sets the whole text at once rather than typing it key by key, then sends a single Return
    // click to the field; that Return is what makes the screen judge the text.
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// One answer of the screen; the first `wrongCount` answers wrong, the rest right.
// Returns false when the screen is not of a known type.
bool answerOne(GrammarExerciseScreen *screen, bool wrong)
{
    // A type 09 right answer is the current task's stored answer in capitals with a space before
    // it. The judge ignores case and surrounding spaces, so it is still counted right while
    // differing from the stored text. "xyz" is sent as the wrong answer.
    if (auto *s = qobject_cast<ViewControllerNewSuperGrammarType09 *>(screen)) {
        typeAndReturn(s->views().textfield, wrong ? QStringLiteral("xyz") : QStringLiteral(" ") + s->tasks().answer0[s->progress().index].toUpper());
        return true;
    }
    if (auto *s = qobject_cast<ThreePartLineScreen *>(screen)) {
        // Only the current line's first gap still open is answered, so each call fills one gap
        // with that gap's own part text.
        const int gap = s->lines()[s->progress().index].firstOpenGap();
        typeAndReturn(s->views().textfield, wrong ? QStringLiteral("xyz") : s->partText(s->progress().index, gap));
        return true;
    }
    if (auto *s = qobject_cast<ViewControllerNewSuperGrammarType14 *>(screen)) {
        // The word the board expects next is truebuttons at index2. Every row is scanned, left
        // button then right, and the first shown, enabled button is clicked whose text equals that
        // word for a right tap or differs from it for a wrong one.
        const QString next = s->tasks().truebuttons[s->tasks().index2];
        for (int r = 0; r < s->views().table->numberOfRows(0); ++r) {
            auto *cell = qobject_cast<ViewControllerNewSuperGrammarTableViewCellType14 *>(s->views().table->cellAt(0, r));
            for (platform::ControlButton *b : {cell->button1, cell->button2}) {
                // For example, with "am" expected, a right tap needs a button reading "am", while
                // a wrong tap takes any other open word, such as "here".
                if (!b->isHidden() && b->isEnabled() && (b->text() == next) != wrong) {
                    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
                    return true;
                }
            }
        }
    }
    // Also reached on a type 14 board where no open button fits, for example a wrong tap asked for
    // while every open word equals the expected one.
    return false;
}

// Leaves the screen mid-answer for a picture: a text typed, a word held.
void typeInProgress(GrammarExerciseScreen *screen)
{
    if (auto *s = qobject_cast<ViewControllerNewSuperGrammarType09 *>(screen))
        s->views().textfield->setText(s->tasks().answer0.value(s->progress().index).section(QLatin1Char(' '), 0, 0));
    if (auto *s = qobject_cast<ThreePartLineScreen *>(screen)) {
        const int gap = s->lines()[s->progress().index].firstOpenGap();
        // Line screens get the first two characters of the open gap's text; a type 14 screen is
        // left untouched.
        s->views().textfield->setText(s->partText(s->progress().index, gap).left(2));
    }
}

} // namespace

class TypedCourseTest : public QObject {
    Q_OBJECT

private slots:
    void exerciseFromAPageAndBack_data()
    {
        QTest::addColumn<QString>("stat");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("exercise");
        QTest::addColumn<QString>("base");
        // Columns are the page's statistics key, the exercise type number, the exercise table name
        // and the base name; the last three are combined into the link the page must carry.
        QTest::newRow("09") << "tenses03" << "09" << "present_continuous_forms" << "tenses";
        QTest::newRow("11") << "tenses19" << "11" << "irregular_verbs_one_form" << "tenses";
        QTest::newRow("12") << "tenses20" << "12" << "irregular_verbs_all_forms" << "tenses";
        QTest::newRow("14") << "tenses04" << "14" << "present_continuous_questions" << "tenses";
    }
    void exerciseFromAPageAndBack()
    {
        QFETCH(QString, stat);
        QFETCH(QString, type);
        QFETCH(QString, exercise);
        QFETCH(QString, base);
        CourseWalk walk(11, QStringLiteral("en"), true);
        ViewControllerNewSuperGrammar *course = walk.course;
        QVERIFY(course);
        QVERIFY(walk.showPageWith(stat, type));
        const QString exercisesBase = QStringLiteral("basesql_module_grammar_%1_exercises").arg(base);
        // The page is checked for a link of the row's type into that base's exercises table before
        // any link is followed.
        QVERIFY(course->document().contains(QStringLiteral("type%1://%2/").arg(type, exercisesBase)));

        const QUrl link(QStringLiteral("type%1://%2/table_module_grammar_%3_type%1/%4/1").arg(type, exercisesBase, base, exercise));
        // The navigation is refused here, and the exercise screen must instead be presented by the
        // course, as the next lines check.
        QVERIFY(!course->decidePolicyForNavigation(link));
        auto *screen = qobject_cast<GrammarExerciseScreen *>(course->presentedViewController());
        QVERIFY(screen);
        QCOMPARE(screen->exerciseKey().type, QStringLiteral("Type") + type);
        // At least ten tasks, so the two wrong answers at the start still leave right ones after
        // them.
        QVERIFY(screen->taskCount() >= 10);

        // Done to the review: the first two answers wrong, the rest right.
        const QString folder = qEnvironmentVariable("QUORLITH_SCREENSHOTS");
        auto shoot = [&](const QString &stage) {
            // Without the folder variable no pictures are taken. Pending events are processed
            // first so the grab shows the latest drawing, and the file is named e.g.
            // exercise-type09-review.png.
            if (folder.isEmpty())
                return;
            QCoreApplication::processEvents();
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(walk.window->grab().save(QDir(folder).filePath(QStringLiteral("exercise-type%1-%2.png").arg(type, stage))));
        };
        int answers = 0;
        // The cap of 500 answers ends a screen that never reaches its review. The answers counted
        // 0 and 1 go in wrong, all later ones right.
        while (!screen->isShowingReview() && answers < 500) {
            QVERIFY(answerOne(screen, answers < 2));
            ++answers;
            // After the fourth answer a half-typed text is left in place only for the picture.
            if (answers == 4)
                typeInProgress(screen);
            if (answers == 4)
                shoot(QStringLiteral("task"));
            // One second on the main queue runs any clearing queued when the task was shown,
            // before the next answer is given.
            platform::MainQueue::advance(1000);
        }
        shoot(QStringLiteral("review"));
        QVERIFY(screen->isShowingReview());
        QVERIFY(!screen->views().finaltextview->styledText().text().isEmpty());
        // The expected line is built by the screen's own statLine from its final figures. Two
        // wrong answers must give net 2, and the finished exercise reads 100%.
        const QString line = GrammarExerciseScreen::statLine(screen->progress().procent, screen->progress().da, screen->progress().net).text();
        QCOMPARE(screen->views().labelstat->text(), line);
        QVERIFY(line.startsWith(QStringLiteral("100%")));
        QCOMPARE(screen->progress().net, 2);
        const int da = screen->progress().da;

        // Back on the page, its button carries the new statistics.
        QTest::mouseClick(screen->views().backbutton, Qt::LeftButton, {}, QPoint(5, 5));
        // The back button must dismiss the screen so the course presents nothing.
        QCOMPARE(course->presentedViewController(), nullptr);
        // The page's button must now show the right count and the wrong count 2 in font tags,
        // followed by "100% )".
        QVERIFY(course->document().contains(QStringLiteral(">%1</font>").arg(da)));
        QVERIFY(course->document().contains(QStringLiteral(">2</font>")));
        QVERIFY(course->document().contains(QStringLiteral("100% )")));
    }
};

int main(int argc, char **argv)
{
    // Set before the QApplication is constructed, since Qt only honours this attribute then.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TypedCourseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_typed_course.moc"

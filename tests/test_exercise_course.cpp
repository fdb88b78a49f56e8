// A type 01 exercise opened from a theory page of the course, done to its review, and
// the page's button showing the new statistics when the learner comes back: the road
// through the course, the hand-over, the exercise screen and the statistics database,
// on the built bundle.

#include "course_walk_fixture.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType08.h"

#include <QApplication>
#include <QtTest>


using Type01 = ViewControllerNewSuperGrammarType01;
using Type08 = ViewControllerNewSuperGrammarType08;

namespace {

// The shown, visible button titled text, or null.
platform::ControlButton *shownButton(GrammarExerciseScreen *s, const QString &text, bool titled)
{
    for (platform::ControlButton *b : s->findChildren<platform::ControlButton *>()) {
        const QString name = b->objectName();
        if (name.size() != 2 || name[0] != QLatin1Char('b') || b->isHidden() || b->alpha() < 0.5)
            continue;
        if ((b->text() == text) == titled)
            return b;
    }
    return nullptr;
}

} // namespace

class ExerciseCourseTest : public QObject {
    Q_OBJECT

private slots:
    void exerciseFromAPageAndBack()
    {
        CourseWalk walk(11, QStringLiteral("en"));
        ViewControllerNewSuperGrammar *course = walk.course;
        QVERIFY(course);

        // The page of the section that links "tenses02", with only its placeholder.
        QVERIFY(walk.showPageWith(QStringLiteral("tenses02"), QStringLiteral("01")));
        QVERIFY(course->document().contains(QStringLiteral("type01://basesql_module_grammar_tenses_exercises/")));
        QVERIFY(!course->document().contains(QStringLiteral("% )"))); // never done: no statistics yet

        // The button's link opens the exercise screen with the hand-over filled.
        const QUrl link(QStringLiteral("type01://basesql_module_grammar_tenses_exercises/table_module_grammar_tenses_type01/"
                                       "present_simple_do_does/1"));
        QVERIFY(!course->decidePolicyForNavigation(link));
        auto *exercise = qobject_cast<Type01 *>(course->presentedViewController());
        QVERIFY(exercise);
        QCOMPARE(exercise->exerciseKey().type, QStringLiteral("Type01"));
        QCOMPARE(exercise->taskCount(), 12);
        QVERIFY(!exercise->views().labeltop->text().isEmpty());

        // Done to the review: the first three wrong, the rest right.
        while (exercise->progress().index < exercise->taskCount()) {
            const QString right = exercise->tasks().answer0[exercise->progress().index];
            const bool wrong = exercise->progress().index < 3;
            for (platform::ControlButton *b : {exercise->views().b1, exercise->views().b2, exercise->views().b3, exercise->views().b4}) {
                if (!b->isHidden() && (b->text() == right) != wrong) {
                    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
                    break;
                }
            }
        }
        QVERIFY(exercise->isShowingReview());
        QCOMPARE(exercise->views().labelstat->text(), QStringLiteral("100%     9 / 3"));

        // Back on the page, its button carries the new statistics.
        QTest::mouseClick(exercise->views().backbutton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(course->presentedViewController(), nullptr);
        QVERIFY(course->document().contains(QStringLiteral(">9</font>")));
        QVERIFY(course->document().contains(QStringLiteral(">3</font>")));
        QVERIFY(course->document().contains(QStringLiteral("100% )")));
    }

    // Each further type from its theory page, done to its review with three wrong
    // answers (type 08: one wrong tap), and the page's button with the new figures,
    // the figures of the screen's StatLine.
    void eachTypeFromAPageAndBack_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("keyStat");
        QTest::addColumn<QString>("link");
        QTest::newRow("03") << "03" << "tenses09" << "past_simple_or_continuous";
        QTest::newRow("04") << "04" << "tenses14" << "present_perfect_translation";
        QTest::newRow("06") << "06" << "tenses01" << "present_simple_s_endings";
        QTest::newRow("07") << "07" << "tenses15" << "perfect_or_past_time_words";
        QTest::newRow("08") << "08" << "tenses10" << "past_continuous_sentences";
        QTest::newRow("13") << "13" << "tenses05" << "present_tense_meaning";
        QTest::newRow("15") << "15" << "tenses08" << "past_simple_irregular_choice";
        QTest::newRow("16") << "16" << "tenses11" << "past_perfect_choice";
    }
    void eachTypeFromAPageAndBack()
    {
        QFETCH(QString, type);
        QFETCH(QString, keyStat);
        QFETCH(QString, link);
        CourseWalk walk(5, QStringLiteral("ru"));
        ViewControllerNewSuperGrammar *course = walk.course;
        QVERIFY(course);
        QVERIFY(walk.showPageWith(keyStat, type));
        const QString table = QStringLiteral("table_module_grammar_tenses_type") + type;
        const QString url = QStringLiteral("type") + type + QStringLiteral("://basesql_module_grammar_tenses_exercises/")
                            + table + QLatin1Char('/') + link + QStringLiteral("/1");
        QVERIFY2(course->document().contains(url), qPrintable(course->document()));

        QVERIFY(!course->decidePolicyForNavigation(QUrl(url)));
        auto *exercise = qobject_cast<GrammarExerciseScreen *>(course->presentedViewController());
        QVERIFY(exercise);
        QCOMPARE(exercise->exerciseKey().type, QStringLiteral("Type") + type);
        QVERIFY(exercise->taskCount() >= 10);
        QVERIFY(!exercise->views().labelhelp->text().isEmpty());
        // With QUORLITH_SCREENSHOT_DIR set: the first task and the review, as shown.
        const QString shots = qEnvironmentVariable("QUORLITH_SCREENSHOT_DIR");
        const auto shoot = [&](const QString &state) {
            if (!shots.isEmpty())
                exercise->grab().save(shots + QStringLiteral("/exercise-type") + type + QLatin1Char('-') + state
                                      + QStringLiteral(".png"));
        };
        shoot(QStringLiteral("task"));
        if (auto *builder = qobject_cast<Type08 *>(exercise)) {
            bool wrongDone = false;
            while (!builder->isShowingReview()) {
                const QString next = builder->tasks().answer0[builder->progress().index][builder->tasks().index2];
                platform::ControlButton *b = shownButton(builder, next, wrongDone);
                QVERIFY(b);
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
                wrongDone = true;
            }
        } else {
            auto *choice = qobject_cast<ChoiceExerciseScreen *>(exercise);
            QVERIFY(choice);
            while (!choice->isShowingReview()) {
                const bool wrong = choice->progress().index < 3;
                // Options with an emphasised part (type 03) show it without its marks.
                const QString right = QString(choice->tasks().answer0[choice->progress().index]).remove(QLatin1Char('@'));
                platform::ControlButton *b = shownButton(choice, right, !wrong);
                QVERIFY(b);
                QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(5, 5));
            }
        }
        QVERIFY(!exercise->views().finaltextview->text().isEmpty());
        shoot(QStringLiteral("review"));
        const QString stat = exercise->views().labelstat->text();
        QCOMPARE(stat, QStringLiteral("100%     %1 / %2").arg(exercise->progress().da).arg(exercise->progress().net));
        QCOMPARE(exercise->progress().net, qobject_cast<Type08 *>(exercise) ? 1 : 3);

        QTest::mouseClick(exercise->views().backbutton, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(course->presentedViewController(), nullptr);
        QVERIFY(course->document().contains(QStringLiteral(">%1</font>").arg(exercise->progress().da)));
        QVERIFY(course->document().contains(QStringLiteral(">%1</font>").arg(exercise->progress().net)));
        QVERIFY(course->document().contains(QStringLiteral("100% )")));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    ExerciseCourseTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_exercise_course.moc"

// Exercise type 09 and the keyboard-aware answer field it shares with types 11 and
// 12: the task and its hint, judging typed answers, the review of right and wrong
// answers (typed texts inserted literally), the StatLine, the clearing one second after
// each task, the bottom constraint moved by injected keyboard notifications, and the
// field keeping the keyboard while the learner clicks into the help panel.

#include "app/DisplaySettingsPanel.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType09.h"
#include "typed_exercise_fixture.h"

using platform::Keyboard;
using platform::KeyboardNotification;
using platform::MainQueue;
using platform::StyledText;
using platform::TextRange;
using Type09 = ViewControllerNewSuperGrammarType09;
using namespace typedfixture;

namespace {

const QStringList kColumns{QStringLiteral("en"), QStringLiteral("word_00"), QStringLiteral("answer_00")};

QList<Cell> row09(const char *en, const char *word, const char *answer)
{
    return {QString::fromUtf8(en), QString::fromUtf8(word), QString::fromUtf8(answer)};
}

const QList<QList<Cell>> kFour{
    row09("She @has@ a cat.", "have", "has"),
    row09("They @are@ late.", "be", "are"),
    row09("We @were@  out.", "be", "were"),
    row09("He @does@ not know.", "do", "does"),
};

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

class TypedAnswerTest : public QObject {
    Q_OBJECT

private slots:
    void taskShowsItsGapAndHint()
    {
        Stage stage(kColumns, kFour);
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        QVERIFY(s);
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("She ___ a cat."));
        QCOMPARE(s->views().mainlabel2->text(), QStringLiteral("have"));
        QVERIFY(s->views().mainlabel2->font().bold());
        QVERIFY(!s->views().mainlabel->font().bold());
        QCOMPARE(s->views().textfield->placeholderText(), QStringLiteral("Your answer"));
        QVERIFY(s->views().textfield->isFirstResponder());
        QCOMPARE(s->views().textfield->objectName(), QStringLiteral("textfield"));
        QCOMPARE(s->views().bottomconstraint->objectName(), QStringLiteral("bottomconstraint"));
    }

    void typedAnswersAreJudged_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::newRow("same") << "has" << "has" << true;
        QTest::newRow("capital") << "has" << "Has" << true;
        QTest::newRow("spaces round, upper case") << "has" << "  HAS " << true;
        QTest::newRow("line break after") << "has" << "has\n" << true;
        QTest::newRow("space inside") << "has" << "ha s" << false;
        QTest::newRow("full stop") << "has" << "has." << false;
        QTest::newRow("spaces only") << "has" << "   " << false;
        QTest::newRow("stored with a space after, typed so") << "has " << "has " << false;
        QTest::newRow("stored with a space after, typed bare") << "has " << "has" << false;
        QTest::newRow("a phrase") << "has been" << "Has been" << true;
    }
    void typedAnswersAreJudged()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, right);
        Stage stage(kColumns, {{QStringLiteral("She @has@ a cat."), QStringLiteral("have"), stored},
                               row09("They @are@ late.", "be", "are")});
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        typeAndReturn(s->views().textfield, typed);
        QCOMPARE(s->progress().da, right ? 1 : 0);
        QCOMPARE(s->progress().net, right ? 0 : 1);
        // Right keeps the stored answer, wrong the text exactly as typed.
        QCOMPARE(s->tasks().finalresultpress, QStringList{right ? stored : typed});
        QCOMPARE(s->progress().index, 1);
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("They ___ late."));
        QVERIFY(s->views().textfield->isFirstResponder());
    }

    void returnWithAnEmptyFieldDoesNothing()
    {
        Stage stage(kColumns, kFour);
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        typeAndReturn(s->views().textfield, QString());
        QCOMPARE(s->progress().index, 0);
        QCOMPARE(s->progress().da + s->progress().net, 0);
        QCOMPARE(s->views().labelstat->text(), QString());
        QCOMPARE(stage.statisticsRow(QStringLiteral("Type09")).da, 0); // the row as made at load
    }

    void statLineAndStatisticsRowFollowEachAnswer()
    {
        Stage stage(kColumns, kFour);
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        const QStringList typed{"has", "is", "was", "does"};
        const QStringList lines{"25%     1 / 0", "50%     1 / 1", "75%     1 / 2", "100%     2 / 2"};
        for (int i = 0; i < 4; ++i) {
            typeAndReturn(s->views().textfield, typed[i]);
            QCOMPARE(s->views().labelstat->text(), lines[i]);
        }
        const Stage::Stored row = stage.statisticsRow(QStringLiteral("Type09"));
        QCOMPARE(row.da, 2);
        QCOMPARE(row.net, 2);
        QCOMPARE(row.procent, 100);
        // The double space of the third task is shown single, and kept in the review.
        QVERIFY(s->isShowingReview());
        QVERIFY(s->views().finaltextview->styledText().text().contains(QStringLiteral("was (were)  out.")));
    }

    void reviewMarksRightAndWrongAnswers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<TextRange>("wrongRange");
        QTest::addColumn<TextRange>("rightRange");
        // Ranges within the first entry, after the review's first two characters went.
        QTest::newRow("right in capitals") << "HAS" << "+ She has a cat." << TextRange{-1, 0} << TextRange{6, 3};
        QTest::newRow("wrong with a space after")
            << "have " << "- She have  (has) a cat." << TextRange{6, 5} << TextRange{13, 3};
        QTest::newRow("gap mark typed") << "[___]" << "- She [___] (has) a cat." << TextRange{6, 5} << TextRange{13, 3};
        QTest::newRow("template marks typed") << "$1 \\0" << "- She $1 \\0 (has) a cat." << TextRange{6, 5}
                                              << TextRange{13, 3};
        QTest::newRow("at marks typed") << "@x@" << "- She @x@ (has) a cat." << TextRange{6, 3} << TextRange{11, 3};
    }
    void reviewMarksRightAndWrongAnswers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, entry);
        QFETCH(TextRange, wrongRange);
        QFETCH(TextRange, rightRange);
        Stage stage(kColumns, {row09("She @has@ a cat.", "have", "has")});
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        typeAndReturn(s->views().textfield, typed);
        QVERIFY(s->isShowingReview());
        const StyledText review = s->views().finaltextview->styledText();
        QCOMPARE(review.text(), entry);
        const bool right = wrongRange.location < 0;
        QVERIFY(styledStretch(review, {0, 1}, right ? GrammarExerciseScreen::kColorRight
                                                     : GrammarExerciseScreen::kColorWrong));
        if (!right)
            QVERIFY(styledStretch(review, wrongRange, GrammarExerciseScreen::kColorWrong));
        QVERIFY(styledStretch(review, rightRange, GrammarExerciseScreen::kColorRight));
        QVERIFY(!review.isBold(rightRange.location + rightRange.length)); // the bracket or space after is plain
    }

    void reviewPutsTheAnswerControlsAway()
    {
        Stage stage(kColumns, {row09("She @has@ a cat.", "have", "has")});
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        MainQueue::advance(1000);
        typeAndReturn(s->views().textfield, QStringLiteral("has"));
        QVERIFY(!s->views().textfield->isEnabled());
        QVERIFY(s->views().textfield->isHidden());
        QCOMPARE(s->views().mainlabel->text(), QString());
        QCOMPARE(s->views().mainlabel2->text(), QString());
        QVERIFY(s->views().viewmainhelp->isHidden());
        QVERIFY(s->views().finaltextview->isVisible());
        QCOMPARE(MainQueue::pendingCount(), 0); // the review queues no clearing
        // A font change rebuilds the review in the new font and queues nothing.
        const QString before = s->taskFonts().fontsize;
        s->settingsPanel()->smaller();
        QVERIFY(s->taskFonts().fontsize != before);
        QCOMPARE(s->views().finaltextview->styledText().attribute(StyledText::FontKey, 2).value<QFont>(), s->taskFonts().font);
        QCOMPARE(MainQueue::pendingCount(), 0);
    }

    void fieldIsClearedOneSecondAfterEachTaskShown()
    {
        Stage stage(kColumns, kFour);
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        // Typed within the first second after the load: cleared when it ends.
        s->views().textfield->setText(QStringLiteral("ha"));
        MainQueue::advance(999);
        QCOMPARE(s->views().textfield->text(), QStringLiteral("ha"));
        MainQueue::advance(1);
        QCOMPARE(s->views().textfield->text(), QString());

        // The answer stays in the field for a second; a second Return in that time
        // judges it again, against the next task.
        typeAndReturn(s->views().textfield, QStringLiteral("has"));
        QCOMPARE(s->views().textfield->text(), QStringLiteral("has"));
        QTest::keyClick(s->views().textfield, Qt::Key_Return);
        QCOMPARE(s->progress().da, 1);
        QCOMPARE(s->progress().net, 1);
        QCOMPARE(s->tasks().finalresultpress, (QStringList{"has", "has"}));
        MainQueue::advance(1000);
        QCOMPARE(s->views().textfield->text(), QString());

        // A font change shows the task again and clears the field a second later.
        s->views().textfield->setText(QStringLiteral("we"));
        s->settingsPanel()->smaller();
        MainQueue::advance(1000);
        QCOMPARE(s->views().textfield->text(), QString());
    }

    void clearingDoesNotOutliveTheScreen()
    {
        Stage stage(kColumns, kFour);
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        QVERIFY(MainQueue::pendingCount() > 0);
        QTest::mouseClick(s->views().backbutton, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainQueue::advance(1000); // the screen's queued clearing is gone with it
        QCOMPARE(stage.root->presentedViewController(), nullptr);
    }

    void keyboardMovesTheBottomConstraint()
    {
        Stage stage(kColumns, kFour);
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        QCOMPARE(s->views().bottomconstraint->constant(), 0.0);
        const QWidget *window = s->views().textfield->window();
        const int fieldBottom = s->views().textfield->mapTo(window, QPoint(0, s->views().textfield->height())).y();

        // A keyboard that does not reach the field leaves the layout alone.
        KeyboardNotification below;
        below.endFrame = QRect(0, fieldBottom + 10, window->width(), window->height() - fieldBottom - 10);
        emit Keyboard::instance()->willShow(below);
        QCOMPARE(s->views().bottomconstraint->constant(), 0.0);

        // One that covers it: minus its height, and the field moves up above it.
        KeyboardNotification covering;
        covering.endFrame = QRect(0, window->height() - 300, window->width(), 300);
        emit Keyboard::instance()->willShow(covering);
        QCOMPARE(s->views().bottomconstraint->constant(), -300.0);
        QTRY_VERIFY(s->views().textfield->mapTo(window, QPoint(0, s->views().textfield->height())).y() <= window->height() - 300);

        // Every hiding sets 0, also when nothing had moved.
        emit Keyboard::instance()->willHide(covering);
        QCOMPARE(s->views().bottomconstraint->constant(), 0.0);
        emit Keyboard::instance()->willHide(covering);
        QCOMPARE(s->views().bottomconstraint->constant(), 0.0);

        // Away from the screen the notifications no longer reach it.
        s->viewWillDisappear(false);
        emit Keyboard::instance()->willShow(covering);
        QCOMPARE(s->views().bottomconstraint->constant(), 0.0);
    }

    void keyboardTakenAtLoadMakesRoomWhenTheScreenAppears()
    {
        Stage stage(kColumns, kFour);
        Keyboard::setHeight(320);
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        QVERIFY(s->views().textfield->isFirstResponder());
        QCOMPARE(s->views().bottomconstraint->constant(), -320.0);
    }

    // A click into the open help panel while typing leaves the keyboard with the answer
    // field (types 09, 11 and 12 share it): what is typed next lands in the field and
    // Return judges it. The keys go wherever the keyboard focus is, as a keyboard's do.
    void clickIntoTheHelpPanelKeepsTheTyping_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QList<Cell>>("row");
        QTest::addColumn<QString>("answer");
        const QStringList lineColumns{QStringLiteral("answer_01"), QStringLiteral("answer_02"), QStringLiteral("answer_02d"),
                                      QStringLiteral("answer_03"), QStringLiteral("answer_03d")};
        const QList<Cell> line{QStringLiteral("go"), QStringLiteral("@went"), std::nullopt, QStringLiteral("gone"),
                               std::nullopt};
        QTest::newRow("09") << "Type09" << kColumns << row09("She @has@ a cat.", "have", "has") << "has";
        QTest::newRow("11") << "Type11" << lineColumns << line << "went";
        QTest::newRow("12") << "Type12" << lineColumns << line << "went";
    }
    void clickIntoTheHelpPanelKeepsTheTyping()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, columns);
        QFETCH(QList<Cell>, row);
        QFETCH(QString, answer);
        Stage stage(columns, {row, row}, 844, QStringLiteral("Write the missing word. Read the whole sentence first."));
        auto *s = stage.open<GrammarExerciseScreen>(type);
        QVERIFY(s);
        stage.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(stage.window.get()));
        QCOMPARE(QApplication::focusWidget(), s->views().textfield);
        const auto typeAtFocus = [](const QString &text) {
            for (const QChar c : text)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        };
        typeAtFocus(answer.left(1));

        QTest::mouseClick(s->views().helpbutton, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(s->views().viewhelp->isVisible());
        QVERIFY(s->views().labelhelp->height() > 20);
        QTest::mouseClick(s->views().labelhelp, Qt::LeftButton, {}, QPoint(30, 20));
        QVERIFY(s->views().textfield->isFirstResponder());
        QCOMPARE(QApplication::focusWidget(), s->views().textfield);

        typeAtFocus(answer.mid(1));
        QCOMPARE(s->views().textfield->text(), answer);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(s->progress().da, 1);
        QCOMPARE(s->progress().net, 0);
    }

    // After the last task the review is shown and the field is put away; a Return that
    // still reaches it judges nothing.
    void returnAfterTheLastTaskDoesNothing()
    {
        Stage stage(kColumns, {row09("She @has@ a cat.", "have", "has")});
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        typeAndReturn(s->views().textfield, QStringLiteral("had"));
        QVERIFY(s->isShowingReview());
        const QString review = s->views().finaltextview->styledText().text();
        s->views().textfield->setText(QStringLiteral("has"));
        QVERIFY(!s->views().textfield->pressReturn());
        QCOMPARE(s->progress().index, 1);
        QCOMPARE(s->progress().da, 0);
        QCOMPARE(s->progress().net, 1);
        QCOMPARE(s->tasks().finalresultpress, QStringList{QStringLiteral("had")});
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("100%     0 / 1"));
        QCOMPARE(s->views().finaltextview->styledText().text(), review);
        const Stage::Stored stored = stage.statisticsRow(QStringLiteral("Type09"));
        QCOMPARE(stored.da, 0);
        QCOMPARE(stored.net, 1);
    }

    void nullColumnsReadAsEmpty()
    {
        Stage stage(kColumns, {{QStringLiteral("She @has@ a cat."), std::nullopt, std::nullopt}});
        auto *s = stage.open<Type09>(QStringLiteral("Type09"));
        QCOMPARE(s->views().mainlabel2->text(), QString());
        // An empty answer is matched by white space only.
        typeAndReturn(s->views().textfield, QStringLiteral("  "));
        QCOMPARE(s->progress().da, 1);
        QCOMPARE(s->views().finaltextview->styledText().text(), QStringLiteral("+ She  a cat."));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    TypedAnswerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_typed_answer.moc"

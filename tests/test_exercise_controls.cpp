// The pieces the exercise screens are made of: answer buttons with a phone's event
// order, stacks whose axis changes, and the shuffle with a source tests can fix.

#include "platform/ControlButton.h"
#include "platform/Random.h"
#include "platform/StackView.h"

#include <QMap>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QtTest>

using platform::ControlButton;
using Event = platform::ControlButton::Event;
using Events = platform::ControlButton::Events;

namespace {

// A shown window with one button of 120 x 40 at (10, 10).
struct Stage {
    QWidget window;
    ControlButton *button = new ControlButton(QStringLiteral("has"), &window);
    QStringList log;

    Stage()
    {
        window.resize(300, 200);
        button->setGeometry(10, 10, 120, 40);
        window.show();
    }
    // The three actions of an answer button, registered in the screens' order.
    void wireLikeAnAnswerButton()
    {
        // The release actions are registered before the press action, so each test can show that
        // actions run in the order they were added and not in the order of the events. The target
        // on the next line fires on a press. The target after that fires for an inside release, an
        // outside release and a cancel alike.
        button->addTarget(Event::TouchUpInside, [this](ControlButton *) { log << QStringLiteral("press"); });
        button->addTarget(Event::TouchDown, [this](ControlButton *) { log << QStringLiteral("highlighted1"); });
        button->addTarget(Events(Event::TouchUpInside) | Event::TouchUpOutside | Event::TouchCancel,
                          [this](ControlButton *) { log << QStringLiteral("highlighted2"); });
    }
    void move(QPoint to)
    {
        // The event has no button of its own, but it carries Qt::LeftButton as held, so it reads
        // as a drag. The position is in the button's own coordinates and may lie outside its 120 x
        // 40 rect.
        QMouseEvent e(QEvent::MouseMove, to, button->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
        // sendEvent delivers the move straight to the button and returns only after the button has
        // handled it, so the next line can check the state at once.
        QApplication::sendEvent(button, &e);
    }
};

} // namespace

class ExerciseControlsTest : public QObject {
    Q_OBJECT

private slots:
    void tapRunsActionsInRegistrationOrder()
    {
        Stage s;
        s.wireLikeAnAnswerButton();
        // (20, 20) is in the button's own coordinates, well inside its 120 x 40 rect.
        QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(s.log, QStringList{"highlighted1"});
        QVERIFY(s.button->isTracking());
        QCOMPARE(s.button->state(), platform::Button::State::Highlighted);
        QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(20, 20));
        // Both TouchUpInside targets run on the release, in the order they were added: "press"
        // first, then the shared release feedback.
        QCOMPARE(s.log, (QStringList{"highlighted1", "press", "highlighted2"}));
        QVERIFY(!s.button->isTracking());
        QCOMPARE(s.button->state(), platform::Button::State::Normal);
    }

    void releaseOutsideIsNoTap()
    {
        Stage s;
        s.wireLikeAnAnswerButton();
        QSignalSpy clicked(s.button, &QAbstractButton::clicked);
        QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(20, 20));
        // (200, 150) lies outside the 120 x 40 rect, so the held press is now outside the button.
        s.move(QPoint(200, 150));
        QCOMPARE(s.button->state(), platform::Button::State::Normal); // not highlighted outside
        // Moving back inside during the same press brings the highlight back.
        s.move(QPoint(30, 20));
        QCOMPARE(s.button->state(), platform::Button::State::Highlighted);
        s.move(QPoint(200, 150));
        // Releasing outside fires only the shared feedback target, through TouchUpOutside. Neither
        // "press" nor the clicked signal follows.
        QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(200, 150));
        QCOMPARE(s.log, (QStringList{"highlighted1", "highlighted2"}));
        QCOMPARE(clicked.size(), 0);
    }

    void pressEndedOtherwiseIsCancelled_data()
    {
        // how is 0 to hide the button while it is held and 1 to disable it.
        QTest::addColumn<int>("how");
        QTest::newRow("hidden while held") << 0;
        QTest::newRow("disabled while held") << 1;
    }
    void pressEndedOtherwiseIsCancelled()
    {
        QFETCH(int, how);
        Stage s;
        QList<Event> seen;
        s.button->addTarget(Event::TouchCancel, [&](ControlButton *) { seen << Event::TouchCancel; });
        s.button->addTarget(Event::TouchUpInside, [&](ControlButton *) { seen << Event::TouchUpInside; });
        QTest::mousePress(s.button, Qt::LeftButton, {}, QPoint(20, 20));
        if (how == 0)
            s.button->hide();
        else
            s.button->setEnabled(false);
        // Hiding or disabling the button sends TouchCancel at once, before any release, and ends
        // tracking.
        QCOMPARE(seen, QList<Event>{Event::TouchCancel});
        QVERIFY(!s.button->isTracking());
        QTest::mouseRelease(s.button, Qt::LeftButton, {}, QPoint(20, 20));
        // Because tracking has ended, the later release inside the rect runs no TouchUpInside
        // target.
        QCOMPARE(seen, QList<Event>{Event::TouchCancel}); // no tap after the cancel
    }

    void buttonsThatTakeNoTapsRunNoActions_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("alpha 0") << "alpha0";
        QTest::newRow("alpha 0.009") << "alpha0.009";
        QTest::newRow("disabled") << "disabled";
    }
    void buttonsThatTakeNoTapsRunNoActions()
    {
        QFETCH(QString, state);
        Stage s;
        s.wireLikeAnAnswerButton();
        if (state == QLatin1String("disabled"))
            s.button->setEnabled(false);
        else
            s.button->setAlpha(state.mid(5).toDouble());
        // This click goes through the window, so it is hit-tested. Window point (20, 20) falls on
        // the button, which spans (10, 10) to (130, 50). The next click skips hit-testing, so both
        // paths are checked.
        QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, QPoint(20, 20)); // hit-tested
        QTest::mouseClick(s.button, Qt::LeftButton, {}, QPoint(20, 20));              // straight to it
        QCOMPARE(s.log, QStringList());

        // At 0.01 it takes them again.
        s.button->setEnabled(true);
        // At 0.01 taps work again, while 0.009 above took none. The threshold therefore lies
        // between these two values.
        s.button->setAlpha(0.01);
        QTest::mouseClick(s.button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(s.log, (QStringList{"highlighted1", "press", "highlighted2"}));
    }

    void actionsMayChangeTheButtonMidTap()
    {
        // The answer step may hide the very button (the review) before the release
        // feedback runs: the feedback still runs, and no cancel follows.
        Stage s;
        QStringList log;
        // The first action disables and hides the button during the release. The second action
        // re-enables it. The log shows that neither change cancels the tap in progress or adds a
        // second "release".
        s.button->addTarget(Event::TouchUpInside, [&](ControlButton *b) {
            b->setEnabled(false);
            b->hide();
            log << QStringLiteral("press");
        });
        s.button->addTarget(Events(Event::TouchUpInside) | Event::TouchCancel, [&](ControlButton *b) {
            b->setEnabled(true);
            log << QStringLiteral("release");
        });
        QTest::mouseClick(s.button, Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(log, (QStringList{"press", "release"}));
        QVERIFY(s.button->isHidden());
    }

    void keyboardSpaceActsAsATapAndSendActionsFollowsTheOrder()
    {
        Stage s;
        s.wireLikeAnAnswerButton();
        s.button->setFocus();
        // Space on a focused button gives the same three log entries, in the same order, as a
        // mouse tap.
        QTest::keyClick(s.button, Qt::Key_Space);
        QCOMPARE(s.log, (QStringList{"highlighted1", "press", "highlighted2"}));
        s.log.clear();
        // sendActions runs only the targets registered for the given events, so the TouchDown
        // entry is missing here.
        s.button->sendActions(Events(Event::TouchUpInside));
        QCOMPARE(s.log, (QStringList{"press", "highlighted2"}));
        s.button->removeAllTargets();
        // With no targets left, nothing runs, and the log keeps its two entries.
        s.button->sendActions(Event::TouchDown);
        QCOMPARE(s.log.size(), 2);
    }

    void tagAndWrappedTitleHeight()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // The button has no parent here. addWidget below places it in the window, and the window
        // then deletes it.
        auto *button = new ControlButton(QStringLiteral("short"));
        button->setTag(3);
        QCOMPARE(button->tag(), 3);
        // The tag can also be read as the Qt property "tag".
        QCOMPARE(button->property("tag").toInt(), 3);
        // With a limit of 0, the long title set below is expected to wrap over several lines.
        button->setTitleLineLimit(0);
        layout->addWidget(button);
        layout->addStretch();
        window.resize(160, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int oneLine = button->height();
        button->setText(QStringLiteral("a much longer answer that cannot stay on one line at all"));
        // The check allows 10 pixels of slack below two lines. With a one-line height of 30, the
        // button must grow past 50. QTRY waits for the deferred relayout.
        QTRY_VERIFY(button->height() > 2 * oneLine - 10);
        QCOMPARE(button->height(), button->heightForWidth(button->width()));
        // An empty title keeps one line of height.
        button->setText(QString());
        QTRY_COMPARE(button->height(), oneLine);
    }

    // A styled title lays out with its own fonts: the button is as high as that
    // layout, not as the plain title in the button's font.
    void styledTitleHeightFollowsItsLayout()
    {
        using platform::StyledText;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *button = new ControlButton;
        button->setTitleLineLimit(0);
        // The font family is fixed so that the plain height and the styled height are measured
        // against known fonts.
        button->setFont(QFont(QStringLiteral("Noto Sans")));
        layout->addWidget(button);
        layout->addStretch();
        window.resize(200, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QString words = QStringLiteral("for an hour and a half");
        button->setText(words);
        // Waits until the layout has given the button its height for its width before that height
        // is taken as the plain reference.
        QTRY_COMPARE(button->height(), button->heightForWidth(button->width()));
        const int plain = button->height();

        QFont large(QStringLiteral("Noto Sans"));
        large.setPixelSize(30);
        QFont bold = large;
        bold.setBold(true);
        StyledText title(words, {{StyledText::FontKey, large}, {StyledText::AlignmentKey, int(Qt::AlignJustify)}});
        // The bold font covers only the characters in range {0, 3} at the start of the title.
        title.addAttribute(StyledText::FontKey, bold, {0, 3});
        button->setStyledTitle(title);
        QCOMPARE(button->text(), words); // the characters stay the accessible text
        QVERIFY(button->showsStyledTitle());
        // A 30-pixel font must make the button more than 20 pixels taller than the plain title
        // did.
        QTRY_VERIFY(button->height() > plain + 20);
        QCOMPARE(button->height(), button->heightForWidth(button->width()));
        // The size hint follows the wider styled layout, not the plain advance of the words in the
        // button's own font.
        QVERIFY(button->sizeHint().width() > QFontMetrics(button->font()).horizontalAdvance(words));

        // Other plain characters show plain again.
        button->setText(QStringLiteral("since an hour and a half"));
        // The new text differs from the styled title's characters, so the styled title is dropped.
        QVERIFY(!button->showsStyledTitle());
        QTRY_VERIFY(button->height() < plain + 20);
    }

    void stackViewAxisAndHiddenViews()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *stack = new platform::StackView(Qt::Horizontal);
        layout->addWidget(stack);
        QList<QWidget *> views;
        for (int i = 0; i < 2; ++i) {
            auto *v = new QWidget;
            v->setMinimumHeight(30);
            stack->addArrangedSubview(v);
            views << v;
        }
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE(views[0]->y(), views[1]->y());
        QVERIFY(views[0]->x() < views[1]->x());
        // Allows a difference of 1 pixel between the two views, for example when an odd width is
        // split in two.
        QCOMPARE(std::abs(views[0]->width() - views[1]->width()) <= 1, true); // equal shares
        stack->setAxis(Qt::Vertical);
        QTRY_VERIFY(views[0]->y() < views[1]->y());
        QCOMPARE(views[0]->x(), views[1]->x());
        views[1]->hide();
        stack->setAxis(Qt::Horizontal);
        // After the switch back to horizontal, the one visible view fills the whole stack width.
        QTRY_COMPARE(views[0]->width(), stack->width()); // a hidden view takes no room
    }

    // --- shuffle ---------------------------------------------------------------------

    void shuffleIsUniform()
    {
        // Every order of four equally often, within a generous margin.
        platform::SeededRandom source(20240611);
        // There are 4! = 24 orders. With 24000 rounds each order is expected about 1000 times, and
        // the bounds 850 and 1150 allow 15 % either way.
        QMap<QString, int> counts;
        const int rounds = 24000;
        for (int i = 0; i < rounds; ++i)
            counts[platform::shuffled(QStringList{"a", "b", "c", "d"}, source).join(QString())]++;
        QCOMPARE(counts.size(), 24);
        for (int n : std::as_const(counts))
            QVERIFY2(n > 850 && n < 1150, qPrintable(QString::number(n)));
    }

    void shuffleFollowsAFixedSource()
    {
        platform::IdentityRandom identity;
        QCOMPARE(platform::shuffled(QStringList{"a", "b", "c"}, identity), (QStringList{"a", "b", "c"}));
        platform::ZeroRandom zero;
        // This is the order the zero source gives for three items. The reader test expects the
        // same rotation from it.
        QCOMPARE(platform::shuffled(QStringList{"a", "b", "c"}, zero), (QStringList{"b", "c", "a"}));
        QCOMPARE(platform::shuffled(QStringList{}, zero), QStringList{});

        // The shared source is replaceable and restorable.
        platform::Random::setSource(std::make_shared<platform::IdentityRandom>());
        QCOMPARE(platform::shuffled(QStringList{"x", "y", "z"}), (QStringList{"x", "y", "z"}));
        // Passing nullptr restores the default shared source, so later tests do not keep the
        // identity source.
        platform::Random::setSource(nullptr);

        // A source that answers out of range cannot break the list.
        struct Wild : platform::RandomSource {
            // Always out of range: for bound 4 it returns 4 * 7 - 100 = -72, and for bound 2 it
            // returns -86.
            int nextInt(int bound) override { return bound * 7 - 100; }
        } wild;
        QStringList out = platform::shuffled(QStringList{"a", "b", "c", "d"}, wild);
        // The order from such a source is not checked. Sorting shows that no item was lost or
        // repeated.
        std::sort(out.begin(), out.end());
        QCOMPARE(out, (QStringList{"a", "b", "c", "d"}));
    }
};

// QTEST_MAIN creates an application that can show the widgets these tests need.
QTEST_MAIN(ExerciseControlsTest)
#include "test_exercise_controls.moc"

// What the exercise skeleton offers every type, shown through a small stand-in type
// that uses each hook: rows in open_sorting order, its text view from the start with
// its controls under it, a typed answer judged on Return, its own percentage, no
// review, a leave step that first closes the keyboard, and the keyboard stand-in.
// Beside it the pure pieces: the typed-answer rule and the emphasis loop for any mark.

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/exercises/GrammarExerciseScreen.h"
#include "grammar/exercises/TaskMarkup.h"
#include "platform/AnswerField.h"
#include "platform/Appearance.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using platform::AnswerField;
using platform::Keyboard;
using platform::KeyboardNotification;
using platform::StyledText;
using platform::TextRange;
using testenv::FixtureBundle;

namespace {

const QString kBase = QStringLiteral("basesql_module_grammar_test_contract");
const QString kTable = QStringLiteral("table_module_grammar_test_typed");
const QString kLink = QStringLiteral("typed_link");

// The stand-in type: one sentence per task, typed answers, the share of right
// answers as its percentage, no review, rows in stored order.
class StandIn : public GrammarExerciseScreen {
public:
    QStringList en;
    QStringList answer0;
    QStringList given;
    QList<KeyboardNotification> shown;
    QList<KeyboardNotification> hidden;

    int taskCount() const override { return int(en.size()); }

protected:
    void buildTaskArea(QVBoxLayout *area) override
    {
        mainlabel = new platform::Label(this);
        mainlabel->setObjectName(QStringLiteral("mainlabel"));
        area->addWidget(mainlabel);
        area->addWidget(makeAnswerField());
    }
    BodyArrangement bodyArrangement() const override { return BodyArrangement::TextViewAboveControls; }
    TaskOrder taskOrder() const override { return TaskOrder::BySorting; }
    void resetTasks() override
    {
        en.clear();
        answer0.clear();
        given.clear();
    }
    void readTaskRow(const GrammarTaskRow &row) override
    {
        en.append(row.text(QStringLiteral("en")));
        answer0.append(row.text(QStringLiteral("answer_00")));
    }
    void applyTypeFonts() override { textfield->setFont(font); }
    void showTask() override
    {
        mainlabel->setText(grammar::withOpenGaps(en[index]));
        finaltextview->setStyledText(emphasizedText(en.mid(0, index + 1).join(QStringLiteral(" "))));
    }
    bool hasReview() const override { return false; }
    int progressPercent() const override { return da * 100 / std::max(1, taskCount()); }
    void finishLoad() override
    {
        GrammarExerciseScreen::finishLoad();
        textfield->becomeFirstResponder();
    }
    void judgeTypedAnswer(const QString &typed) override
    {
        if (index >= taskCount())
            return;
        given.append(typed);
        countAnswer(grammar::TypedAnswerMatch(answer0[index], typed));
        ++index;
        set();
    }
    void keyboardWillShow(const KeyboardNotification &note) override { shown.append(note); }
    void keyboardWillHide(const KeyboardNotification &note) override { hidden.append(note); }
    bool closeBeforeLeaving() override { return textfield->resignFirstResponder(); }
};

struct Row {
    int sorting;
    const char *en;
    const char *answer;
};

// A data folder, a fixture bundle and a shown window with a root screen.
struct Stage {
    testenv::DataFolder data;
    FixtureBundle bundle;
    std::unique_ptr<platform::Window> window;
    platform::ViewController *root = nullptr;

    explicit Stage(const QList<Row> &rows)
    {
        bundle.addMainSettings();
        QDir().mkpath(bundle.path() + QStringLiteral("/assets"));
        QFile::copy(testenv::builtBundle() + QStringLiteral("/assets/colors.json"),
                    bundle.path() + QStringLiteral("/assets/colors.json"));
        platform::Appearance::reload();
        QString sql = QStringLiteral("CREATE TABLE [%1] (open_grammar_link TEXT, open_sorting INTEGER, en TEXT, "
                                     "answer_00 TEXT);")
                          .arg(kTable);
        for (const Row &r : rows)
            sql += QStringLiteral("INSERT INTO [%1] VALUES (%2, %3, %4, %5);")
                       .arg(kTable, FixtureBundle::sql(kLink), QString::number(r.sorting),
                            FixtureBundle::sql(FixtureBundle::encrypt(QString::fromUtf8(r.en))),
                            FixtureBundle::sql(FixtureBundle::encrypt(QString::fromUtf8(r.answer))));
        sql += QStringLiteral("CREATE TABLE [%1_localization] (open_grammar_link TEXT, en TEXT);").arg(kTable);
        bundle.addDatabase(kBase, sql);
        // Any shuffle would reverse the rows: the stored order must not come from one.
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(3));
        window = std::make_unique<platform::Window>();
        window->resize(390, 700);
        root = new platform::ViewController();
        window->setRootViewController(root);
        window->show();
        Keyboard::setHeight(300);
    }
    ~Stage()
    {
        window.reset();
        Keyboard::setHeight(0);
        DudoConfig::resetSharedForTesting();
        platform::Random::setSource(nullptr);
    }

    StandIn *open()
    {
        DudoConfig *mc = DudoConfig::saved();
        mc->texts().localization_grammar = {{QStringLiteral("700014"), QStringLiteral("Your answer")}};
        mc->languages().chosenlangstring = QStringLiteral("en");
        mc->exerciseHandover() = {QStringLiteral("1"), QStringLiteral("Type99"), QStringLiteral("Typed"),
                                  kBase, kTable, kLink};
        auto *screen = new StandIn;
        root->presentViewController(screen, false);
        return screen;
    }

    struct Stored {
        int da = -1, net = -1, procent = -1;
    };
    Stored statisticsRow() const
    {
        db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        db::Query q = c.query(QStringLiteral("SELECT da, net, procent FROM MegastatGrammarTable WHERE type = 'Type99' "
                                             "AND link = ?"),
                              {kLink});
        Stored row;
        if (q.next())
            row = {q.int32(0), q.int32(1), q.int32(2)};
        return row;
    }
};

const QList<Row> kThreeRows{
    {3, "We @were@ out.", "were"},
    {1, "She @has@ a cat.", "has"},
    {2, "They @are@ late.", "are"},
};

void typeAndReturn(AnswerField *field, const QString &text)
{
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

} // namespace

Q_DECLARE_METATYPE(TextRange)

class ExerciseContractTest : public QObject {
    Q_OBJECT

private slots:
    void typedAnswerMatch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("right");
        QTest::newRow("same") << "has" << "has" << true;
        QTest::newRow("case") << "has" << "HaS" << true;
        QTest::newRow("spaces and line breaks around") << "has" << "  has \n\t" << true;
        QTest::newRow("stored capital") << "London" << "london" << true;
        QTest::newRow("space inside") << "has" << "ha s" << false;
        QTest::newRow("punctuation") << "has" << "has." << false;
        QTest::newRow("stored side not trimmed") << "has " << "has" << false;
        QTest::newRow("spaces only against text") << "has" << "   " << false;
        QTest::newRow("spaces only against empty") << "" << "   " << true;
        QTest::newRow("non-ASCII case") << "Über" << "über" << true;
    }
    void typedAnswerMatch()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QTEST(grammar::TypedAnswerMatch(stored, typed), "right");
    }

    // The loop for any mark and attributes: each pair loses its marks, its text gets
    // the attributes, and attributes set before move with their characters.
    void emphasisForAnyMark_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QList<TextRange>>("emphasised");
        const QString t = grammar::kFilledMark;
        QTest::newRow("one") << "I " + t + "have" + t + " it." << "I have it." << QList<TextRange>{{2, 4}};
        QTest::newRow("two") << t + "A" + t + " and " + t + "B" + t << "A and B" << QList<TextRange>{{0, 1}, {6, 1}};
        QTest::newRow("lone mark stays") << "a " + t + "b" << "a " + t + "b" << QList<TextRange>{};
        QTest::newRow("not across lines") << t + "a\nb" + t << t + "a\nb" + t << QList<TextRange>{};
        QTest::newRow("@ untouched") << "@x@ " + t + "y" + t << "@x@ y" << QList<TextRange>{{4, 1}};
    }
    void emphasisForAnyMark()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QList<TextRange>, emphasised);
        // A tagged last character, after every mark.
        StyledText styled(text + QStringLiteral("!"));
        styled.addAttribute(QStringLiteral("tag"), QStringLiteral("end"), {text.size(), 1});
        grammar::emphasize(styled, grammar::filledPart(),
                           {{StyledText::ColorKey, QStringLiteral("right")}, {StyledText::BoldKey, true}});
        QCOMPARE(styled.text(), shown + QStringLiteral("!"));
        QList<TextRange> got;
        for (const auto &run : styled.runsOf(StyledText::ColorKey))
            got.append(run.first);
        QCOMPARE(got, emphasised);
        for (const TextRange &r : emphasised)
            QVERIFY(styled.isBold(r.location));
        // The last character keeps its attribute wherever the deletions moved it.
        QCOMPARE(styled.attribute(QStringLiteral("tag"), styled.length() - 1).toString(), QStringLiteral("end"));
    }

    void answerFieldStates()
    {
        QWidget window;
        window.resize(300, 400);
        auto *field = new AnswerField(&window);
        field->setGeometry(10, 350, 200, 40);
        window.show();
        int returns = 0;
        field->setReturnHandler([&](AnswerField *) { return ++returns == 1; });
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(returns, 2);
        QVERIFY(!field->pressReturn()); // the handler's answer

        // Disabled or hidden: it cannot take the keyboard.
        field->setEnabled(false);
        QVERIFY(!field->becomeFirstResponder());
        QVERIFY(!Keyboard::isShown());
        field->setEnabled(true);

        // Alpha 0: nothing shows and taps go through, yet the field keeps its place.
        field->setAlpha(0.0);
        QVERIFY(field->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(!field->isFirstResponder());
        QCOMPARE(field->geometry(), QRect(10, 350, 200, 40));
        field->setAlpha(1.0);
        QVERIFY(!field->testAttribute(Qt::WA_TransparentForMouseEvents));

        // A tap into the field takes the keyboard; resigning gives it back.
        Keyboard::setHeight(120);
        QSignalSpy show(Keyboard::instance(), &Keyboard::willShow);
        QSignalSpy hide(Keyboard::instance(), &Keyboard::willHide);
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->isFirstResponder());
        QCOMPARE(Keyboard::owner(), field);
        QCOMPARE(show.count(), 1);
        QCOMPARE(show[0][0].value<KeyboardNotification>().endFrame, QRect(0, 280, 300, 120));
        QVERIFY(field->resignFirstResponder());
        QVERIFY(!field->resignFirstResponder());
        QCOMPARE(hide.count(), 1);
        QVERIFY(!Keyboard::isShown());
        Keyboard::setHeight(0);
    }

    void standInLoadsInStoredOrderWithItsTextViewOnTop()
    {
        Stage stage(kThreeRows);
        StandIn *s = stage.open();
        QCOMPARE(s->en, (QStringList{"She @has@ a cat.", "They @are@ late.", "We @were@ out."}));
        QCOMPARE(s->views().mainlabel->text(), QStringLiteral("She ___ a cat."));
        QCOMPARE(s->views().textfield->placeholderText(), QStringLiteral("Your answer"));
        // The text view is there from the start, above the controls.
        QVERIFY(s->views().finaltextview->isVisible());
        QCOMPARE(s->views().finaltextview->styledText().text(), QStringLiteral("She has a cat."));
        QVERIFY(s->views().finaltextview->styledText().isBold(4));
        const QWidget *area = s->findChild<QWidget *>(QStringLiteral("taskarea"));
        QVERIFY(area && area->isVisible());
        QVERIFY(s->views().finaltextview->geometry().bottom() <= area->geometry().top());
        // Focus at load brought the keyboard out.
        QVERIFY(s->views().textfield->isFirstResponder());
        QVERIFY(Keyboard::isShown());
    }

    // The answer field is deleted after the screen's own destructor has run (with the
    // base widget's children) and gives the keyboard back then; the half-deleted screen
    // must not be called for that notification (the sanitizer build stops if it is).
    void screenDeletedWhileItsFieldHoldsTheKeyboard()
    {
        Stage stage(kThreeRows);
        StandIn *s = stage.open();
        QVERIFY(s->views().textfield->isFirstResponder());
        QSignalSpy hide(Keyboard::instance(), &Keyboard::willHide);
        delete s;
        QCOMPARE(hide.count(), 1);
        QVERIFY(!Keyboard::isShown());
        QVERIFY(!Keyboard::owner());
    }

    void standInJudgesTypedAnswersWithItsOwnPercentage()
    {
        Stage stage(kThreeRows);
        StandIn *s = stage.open();
        typeAndReturn(s->views().textfield, QString());
        QCOMPARE(s->progress().da + s->progress().net, 0); // an empty field is not an answer
        QCOMPARE(s->views().labelstat->text(), QString());

        typeAndReturn(s->views().textfield, QStringLiteral("  HAS "));
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("33%     1 / 0"));
        typeAndReturn(s->views().textfield, QStringLiteral("   ")); // spaces are an answer, and wrong
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("33%     1 / 1"));
        QVERIFY(s->views().textfield->isFirstResponder()); // Return keeps the keyboard
        typeAndReturn(s->views().textfield, QStringLiteral("were"));
        QCOMPARE(s->views().labelstat->text(), QStringLiteral("66%     2 / 1"));
        QCOMPARE(s->given, (QStringList{"  HAS ", "   ", "were"}));
        const Stage::Stored row = stage.statisticsRow();
        QCOMPARE(row.da, 2);
        QCOMPARE(row.net, 1);
        QCOMPARE(row.procent, 66);

        // No review: the text stays as it was, the field stays, and more Returns count
        // nothing.
        QVERIFY(!s->isShowingReview());
        QVERIFY(s->views().textfield->isVisible());
        QCOMPARE(s->views().finaltextview->styledText().text(), QStringLiteral("She has a cat. They are late. We were out."));
        typeAndReturn(s->views().textfield, QStringLiteral("more"));
        QCOMPARE(s->progress().da + s->progress().net, 3);
    }

    void leaveStepClosesTheKeyboardFirst()
    {
        Stage stage(kThreeRows);
        StandIn *s = stage.open();
        QCOMPARE(stage.root->presentedViewController(), s);
        QCOMPARE(s->shown.size(), 0); // asked for at load, before the screen was shown
        s->views().textfield->becomeFirstResponder();
        QCOMPARE(s->shown.size(), 1);
        QCOMPARE(s->shown[0].endFrame, QRect(0, 400, 390, 300));

        QTest::mouseClick(s->views().backbutton, Qt::LeftButton);
        QCOMPARE(stage.root->presentedViewController(), s); // stays: the keyboard closed
        QVERIFY(!Keyboard::isShown());
        QCOMPARE(s->hidden.size(), 1);

        QPointer<StandIn> alive(s);
        QTest::mouseClick(s->views().backbutton, Qt::LeftButton);
        QCOMPARE(stage.root->presentedViewController(), nullptr);
        // Gone from the screen: no longer told of the keyboard.
        if (alive) {
            alive->views().textfield->becomeFirstResponder();
            QCOMPARE(alive->shown.size(), 1);
        }
    }
};

QTEST_MAIN(ExerciseContractTest)
#include "test_exercise_contract.moc"

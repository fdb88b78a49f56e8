// The exercise content reader without a screen, on a small fixture database: the task
// rows of one exercise (its link only, a bound value; in the shared random order or in
// open_sorting order; columns in any case; broken cells as empty texts), nothing for a
// name that cannot be a table or a missing database, and the help text in the
// interface language with its English stand-in.

#include "app/DudoConfig.h"
#include "grammar/exercises/ExerciseContent.h"
#include "grammar/exercises/TaskMarkup.h"
#include "platform/Random.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <memory>
#include <optional>

using grammar::ExerciseContent;
using testenv::FixtureBundle;
using TaskOrder = ExerciseContent::TaskOrder;

namespace {

const QString kBase = QStringLiteral("basesql_module_grammar_reader_exercises");
const QString kTable = QStringLiteral("table_module_grammar_reader_type01");
const QString kLink = QStringLiteral("reader_link");
// The quotes and the OR in this link show that the link is bound as a value: the "a link with
// quotes is a value" case expects only its one row.
const QString kOddLink = QStringLiteral("it's' OR '1'='1");
// The help cases place translator notes between two of these markers. A help cell holding only the
// marker falls back to English.
const QString kMarker = grammar::kUntranslatedMarker;

QString enc(const QString &text)
{
    // Encrypts the text as the bundle stores it, then quotes the result as an SQL literal for the
    // fixture's statements.
    return FixtureBundle::sql(FixtureBundle::encrypt(text));
}

QString cell(const std::optional<QString> &text)
{
    // A missing text becomes SQL NULL, not an empty literal, so the help cases can tell NULL from
    // "".
    return text ? enc(*text) : QStringLiteral("NULL");
}

// A row of the help table.
struct HelpRow {
    QString link;
    std::optional<QString> en;
    std::optional<QString> ru;
};

// The exercise's tasks, stored out of their open_sorting order ("two", "three",
// "one"), with rows of two other links; its help rows as given.
struct Fixture {
    testenv::DataFolder data;
    FixtureBundle bundle;
    DudoConfig *mc = nullptr;

    explicit Fixture(const QList<HelpRow> &help = {})
    {
        bundle.addMainSettings();
        // The shared config is reset here and again in the destructor, so each fixture starts
        // without the config of an earlier case and leaves none behind.
        DudoConfig::resetSharedForTesting();
        QString sql = QStringLiteral("CREATE TABLE [%1] (open_grammar_link TEXT, open_sorting INTEGER, EN TEXT, "
                                     "answer_00 TEXT);")
                          .arg(kTable);
        // Only the link is quoted here. The en and answer arguments come in already as SQL
        // literals, so a caller can pass NULL or an undecryptable literal.
        const auto row = [&sql](const QString &link, int sorting, const QString &en, const QString &answer) {
            sql += QStringLiteral("INSERT INTO [%1] VALUES (%2, %3, %4, %5);")
                       .arg(kTable, FixtureBundle::sql(link))
                       .arg(sorting)
                       .arg(en, answer);
        };
        // The exercise's rows are stored with open_sorting 2, 3, 1. Sorting therefore reads "one",
        // "two", "three", and the stored order reads "two", "three", "one".
        row(kLink, 2, enc("two"), enc("b"));
        row(QStringLiteral("other"), 0, enc("other"), enc("x"));
        // A NULL answer, read back as an empty text in cellsOfARow.
        row(kLink, 3, enc("three"), QStringLiteral("NULL"));
        row(kOddLink, 1, enc("odd"), enc("y"));
        // A cell that cannot be decrypted, read back as an empty text and not as an error.
        row(kLink, 1, enc("one"), FixtureBundle::sql(QStringLiteral("not base64 !")));
        sql += QStringLiteral("CREATE TABLE [%1_localization] (open_grammar_link TEXT, en TEXT, ru TEXT);").arg(kTable);
        for (const HelpRow &h : help)
            sql += QStringLiteral("INSERT INTO [%1_localization] VALUES (%2, %3, %4);")
                       .arg(kTable, FixtureBundle::sql(h.link), cell(h.en), cell(h.ru));
        bundle.addDatabase(kBase, sql);
        mc = DudoConfig::saved();
    }
    ~Fixture()
    {
        DudoConfig::resetSharedForTesting();
        // The task cases replace the shared random source, so the fixture puts the default back.
        platform::Random::setSource(nullptr);
    }

    static GrammarStatistics::ExerciseKey key(const QString &base = kBase, const QString &table = kTable,
                                              const QString &link = kLink)
    {
        return {QStringLiteral("1"), QStringLiteral("Type01"), base, table, link};
    }
};

QStringList texts(const QList<GrammarTaskRow> &rows, const QString &column)
{
    QStringList out;
    for (const GrammarTaskRow &row : rows)
        out << row.text(column);
    return out;
}

} // namespace

// QList<HelpRow> is registered as a metatype so it can serve as a data column of helpText.
Q_DECLARE_METATYPE(QList<HelpRow>)

class TestExerciseReader : public QObject {
    Q_OBJECT

private slots:
    void taskRows_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("link");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("random"); // the shared source: identity or zero
        QTest::addColumn<QStringList>("tasks");
        // The order is kept in an int column and cast back with TaskOrder(order) when loading.
        const int random = int(TaskOrder::Random);
        const int sorted = int(TaskOrder::BySorting);
        // The zero source is set here, yet the sorted order is unchanged: sorting does not draw
        // from the source.
        QTest::newRow("stored order") << kBase << kTable << kLink << sorted << "zero"
                                      << QStringList{"one", "two", "three"};
        // The identity source keeps the stored order, the zero source shuffles it: the
        // order is drawn from the shared source, never from the database.
        QTest::newRow("random, identity source") << kBase << kTable << kLink << random << "identity"
                                                 << QStringList{"two", "three", "one"};
        // Stored "two, three, one" becomes "three, one, two", the same rotation the zero source
        // gives a, b, c in the shuffle test.
        QTest::newRow("random, zero source") << kBase << kTable << kLink << random << "zero"
                                             << QStringList{"three", "one", "two"};
        QTest::newRow("a link with quotes is a value") << kBase << kTable << kOddLink << sorted << "identity"
                                                       << QStringList{"odd"};
        QTest::newRow("a link without rows") << kBase << kTable << "none" << sorted << "identity" << QStringList{};
        // A table name holding SQL gives no rows, and the reader reports no failure.
        QTest::newRow("a table with SQL in its name")
            << kBase << kTable + "] WHERE 1; --" << kLink << sorted << "identity" << QStringList{};
        // Table names must match in case, unlike column names; see cellsOfARow.
        QTest::newRow("a table in upper case") << kBase << kTable.toUpper() << kLink << sorted << "identity"
                                               << QStringList{};
        QTest::newRow("a missing table") << kBase << "table_module_grammar_reader_type02" << kLink << sorted
                                         << "identity" << QStringList{};
        QTest::newRow("a missing database") << "basesql_module_grammar_nothing" << kTable << kLink << random
                                            << "identity" << QStringList{};
        // A base given as a path leading out of the bundle gives no rows.
        QTest::newRow("a base outside the bundle") << "../" + kBase << kTable << kLink << random << "identity"
                                                   << QStringList{};
    }
    void taskRows()
    {
        QFETCH(QString, base);
        QFETCH(QString, table);
        QFETCH(QString, link);
        QFETCH(int, order);
        QFETCH(QString, random);
        Fixture f;
        if (random == QLatin1String("zero"))
            platform::Random::setSource(std::make_shared<platform::ZeroRandom>());
        else
            platform::Random::setSource(std::make_shared<platform::IdentityRandom>());
        const ExerciseContent content = ExerciseContent::load(*f.mc, Fixture::key(base, table, link), TaskOrder(order));
        // QTEST compares the "en" texts of the loaded rows with the "tasks" column of the current
        // data row.
        QTEST(texts(content.tasks, QStringLiteral("en")), "tasks");
    }

    void cellsOfARow()
    {
        Fixture f;
        // In open_sorting order, tasks[0] is "one" with the undecryptable answer, tasks[1] is
        // "two" with answer "b", and tasks[2] is "three" with the NULL answer.
        const ExerciseContent content = ExerciseContent::load(*f.mc, Fixture::key(), TaskOrder::BySorting);
        QCOMPARE(content.tasks.size(), 3);
        const GrammarTaskRow &one = content.tasks[0];
        // Column names match in any case; integers are read as stored.
        QVERIFY(one.hasColumn(QStringLiteral("en")));
        QVERIFY(one.hasColumn(QStringLiteral("Open_Sorting")));
        // An INTEGER cell is not encrypted, and raw returns it as the stored digits.
        QCOMPARE(one.raw(QStringLiteral("open_sorting")), QStringLiteral("1"));
        // A cell that does not decrypt, a NULL and a missing column read as empty texts.
        QCOMPARE(one.text(QStringLiteral("answer_00")), QStringLiteral(""));
        QCOMPARE(content.tasks[2].text(QStringLiteral("answer_00")), QStringLiteral(""));
        QVERIFY(!one.hasColumn(QStringLiteral("answer_01")));
        QCOMPARE(one.text(QStringLiteral("answer_01")), QStringLiteral(""));
        QCOMPARE(content.tasks[1].text(QStringLiteral("answer_00")), QStringLiteral("b"));
    }

    void helpText_data()
    {
        QTest::addColumn<QList<HelpRow>>("rows");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("help");
        using Rows = QList<HelpRow>;
        // The note between the two markers is for translators only and is cut from the help that
        // is shown.
        const QString english = "Use does. " + kMarker + "For translators." + kMarker + " Use do.";
        QTest::newRow("translated") << Rows{{kLink, english, "Русский"}} << "ru" << "Русский";
        QTest::newRow("the marker: English, its note cut out") << Rows{{kLink, english, kMarker}} << "ru"
                                                                << "Use does. Use do.";
        QTest::newRow("English itself: its note cut out") << Rows{{kLink, english, "x"}} << "en"
                                                          << "Use does. Use do.";
        QTest::newRow("an empty cell: no help") << Rows{{kLink, english, ""}} << "ru" << "";
        QTest::newRow("a NULL cell: no help") << Rows{{kLink, english, std::nullopt}} << "ru" << "";
        QTest::newRow("no column for the language") << Rows{{kLink, english, "Русский"}} << "fr" << "";
        QTest::newRow("no language chosen") << Rows{{kLink, english, "Русский"}} << "" << "";
        QTest::newRow("the first row only") << Rows{{kLink, english, "first"}, {kLink, english, "second"}} << "ru"
                                            << "first";
        QTest::newRow("no row for the link") << Rows{{"other", english, "Русский"}} << "ru" << "";
    }
    void helpText()
    {
        QFETCH(QList<HelpRow>, rows);
        QFETCH(QString, language);
        Fixture f(rows);
        // The language is set after the fixture is built, and load reads it then.
        f.mc->languages().chosenlangstring = language;
        QTEST(ExerciseContent::load(*f.mc, Fixture::key(), TaskOrder::BySorting).help, "help");
    }
};

// No widget is shown, so the tests run without a GUI application.
QTEST_GUILESS_MAIN(TestExerciseReader)
#include "test_exercise_reader.moc"

// The language tables as the two language choosers ask for them, without a screen, on
// a small fixture: the device's rows first and the rest in `sorting` order, the
// course's filter, the device's language as a bound value (its wildcards taken
// literally, its letters in any case), NULL cells as empty texts, and a missing
// database as no rows.

#include "app/LanguageTable.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <memory>

using testenv::FixtureBundle;

namespace {

// Resource name of the database behind the explanation languages; init fills it with the table
// table_module_grammar_locale.
const QString kExplanation = QStringLiteral("basesql_module_grammar_locale");
// Resource name of the database behind the interface languages; init fills it with the table
// table_module_localization_app_locale_ios, built from the same rows.
const QString kInterface = QStringLiteral("basesql_module_localization_app_locale_ios");

// key_lang, key_ios, key_loc, name_en, in `sorting` order; stored last first.
const QList<QStringList> kRows = {
    {"1", "en-US", "en", "English"},         {"2", "de-DE", "de", "German"},
    {"3", "zh-Hans-CN", "zhhans", "Chinese"}, {"4", "zh-Hant-TW", "zhhant", "Chinese"},
    {"5", "EN-GB", "en", "English"},         {"6", "ru-RU", "ru", "Russian"},
};

// Builds the schema and the inserts for one table from kRows. Each row gets name 'n'||key_lang,
// country 'c'||key_lang, priority 1, key_flag NULL and sorting 10*(i+1). Rows are inserted from
// the last to the first, so only an ORDER BY on sorting gives the expected order.
QString tableSql(const QString &table)
{
    QString sql = QStringLiteral("CREATE TABLE %1 (key_lang TEXT, key_ios TEXT, key_loc TEXT, name TEXT, name_en TEXT, "
                                 "country TEXT, priority INTEGER, key_flag TEXT, sorting INTEGER);")
                      .arg(table);
    for (qsizetype i = kRows.size() - 1; i >= 0; --i) {
        const QStringList &r = kRows[i];
        // The first arg call fills %1 to %5 and the second fills %6. For i = 5 (row "6") that is
        // sorting 60, name "n6" and country "c6", and it is the first row stored.
        sql += QStringLiteral("INSERT INTO %1 VALUES (%2, %3, %4, 'n' || %2, %5, 'c' || %2, 1, NULL, %6);")
                   .arg(table, FixtureBundle::sql(r[0]), FixtureBundle::sql(r[1]), FixtureBundle::sql(r[2]),
                        FixtureBundle::sql(r[3]))
                   .arg(10 * (i + 1));
    }
    return sql;
}

// Keeps only key_lang, in the order returned, so a comparison checks both which rows came back and
// their order.
QStringList keys(const QList<LanguageRow> &rows)
{
    QStringList out;
    for (const LanguageRow &row : rows)
        out << row.keyLang;
    return out;
}

} // namespace

class TestLanguageTable : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureBundle> bundle_;

private slots:
    void init()
    {
        // Each test function starts from a new bundle with both databases; cleanup drops it again.
        bundle_ = std::make_unique<FixtureBundle>();
        bundle_->addDatabase(kExplanation, tableSql(QStringLiteral("table_module_grammar_locale")));
        bundle_->addDatabase(kInterface, tableSql(QStringLiteral("table_module_localization_app_locale_ios")));
    }
    void cleanup() { bundle_.reset(); }

    void explanationLanguages_data()
    {
        QTest::addColumn<QString>("truelang");
        QTest::addColumn<QStringList>("course");
        QTest::addColumn<QStringList>("keys");
        const QStringList all{"1", "2", "3", "4", "5", "6"};
        // "en" is the key_loc of rows 1 and 5, so those come first even though row 5's key_ios is
        // "EN-GB". The rest follow by sorting: 2, 3, 4, 6.
        QTest::newRow("English, letters in any case") << "en" << all << QStringList{"1", "5", "2", "3", "4", "6"};
        QTest::newRow("German") << "de" << all << QStringList{"2", "1", "3", "4", "5", "6"};
        QTest::newRow("Chinese by its script") << "zhhant" << all << QStringList{"4", "1", "2", "3", "5", "6"};
        // Neither Chinese key_loc is "zh", yet both rows 3 and 4 move ahead. With "zhhant" in the
        // row above, only row 4 moves.
        QTest::newRow("Chinese without a script") << "zh" << all << QStringList{"3", "4", "1", "2", "5", "6"};
        // The course lists "6", "5", "2", but the result is "5" (the device's English row) and
        // then "2" before "6" by sorting. The course's own order plays no part.
        QTest::newRow("only the course's languages") << "en" << QStringList{"6", "5", "2"}
                                                     << QStringList{"5", "2", "6"};
        QTest::newRow("a course without languages") << "en" << QStringList{} << QStringList{};
        // If "_" were read as a LIKE wildcard, "_n" would match "en" and lift rows 1 and 5. The
        // unchanged sorting order shows that no row is lifted.
        QTest::newRow("a wildcard is a letter") << "_n" << all << all;
        QTest::newRow("a percent sign is a letter") << "%n" << all << all;
        QTest::newRow("a quote is a letter") << "x' OR '1'='1" << all << all;
    }
    void explanationLanguages()
    {
        QFETCH(QString, truelang);
        QFETCH(QStringList, course);
        QTEST(keys(LanguageTable::explanationLanguages(truelang, course)), "keys");
    }

    void interfaceLanguages_data()
    {
        QTest::addColumn<QString>("truelang");
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("English") << "en" << QStringList{"1", "5", "2", "3", "4", "6"};
        QTest::newRow("Chinese by its script") << "zhhans" << QStringList{"3", "1", "2", "4", "5", "6"};
        // Unlike the explanation list, "EN" lifts no row here, so this list compares the device's
        // language case by case.
        QTest::newRow("compared exactly") << "EN" << QStringList{"1", "2", "3", "4", "5", "6"};
        QTest::newRow("a quote is a letter") << "x' OR '1'='1" << QStringList{"1", "2", "3", "4", "5", "6"};
    }
    void interfaceLanguages()
    {
        QFETCH(QString, truelang);
        QTEST(keys(LanguageTable::interfaceLanguages(truelang)), "keys");
    }

    // "ru" lifts row 6 to the front. Its cells trace back to tableSql: name "n6", country "c6",
    // and priority 1 read back as the text "1".
    void rowsCarryEveryColumn()
    {
        const QList<LanguageRow> rows = LanguageTable::interfaceLanguages(QStringLiteral("ru"));
        QCOMPARE(rows.size(), kRows.size());
        // The NULL key_flag reads as an empty text, not a null one.
        const LanguageRow expected{"6", "ru-RU", "ru", "n6", "Russian", "c6", "1", ""};
        QCOMPARE(rows.first(), expected);
        // Needed because QCOMPARE alone treats a null QString as equal to "".
        QVERIFY(!rows.first().keyFlag.isNull());
    }

    void missingDatabasesReadAsNoRows()
    {
        // Replaces the fixture with a bundle that has no databases at all.
        bundle_.reset();
        bundle_ = std::make_unique<FixtureBundle>();
        QVERIFY(LanguageTable::explanationLanguages(QStringLiteral("en"), {QStringLiteral("1")}).isEmpty());
        QVERIFY(LanguageTable::interfaceLanguages(QStringLiteral("en")).isEmpty());
        for (const auto table : {LanguageTable::Table::Interface, LanguageTable::Table::Explanation}) {
            // Each entry of the result must be empty when no database exists.
            const auto found = LanguageTable::defaultSearches(table, QStringLiteral("en-US"), QStringLiteral("en"));
            for (const auto &row : found)
                QVERIFY(!row);
        }
        QVERIFY(!LanguageTable::isInterfaceLanguage(QStringLiteral("1"), QStringLiteral("en")));
    }
};

QTEST_GUILESS_MAIN(TestLanguageTable)
#include "test_language_table.moc"

// The legal text's reader without a screen, on a small fixture database: the rows in
// keyword order, the device language's column with the English cell where it has no
// value (NULL, or no column), an empty cell kept empty, and no texts without a table.

#include "modules/legal/LegalText.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <memory>

using testenv::FixtureBundle;

namespace {

// The legal texts live in table_module_legacy_ios_localization in this database.
const QString kDatabase = QStringLiteral("basesql_module_legacy_ios_localization");

} // namespace

class TestLegalReader : public QObject {
    Q_OBJECT

    std::unique_ptr<FixtureBundle> bundle_;

private slots:
    void init()
    {
        // Stored out of keyword order; a fourth row after the button's.
        bundle_ = std::make_unique<FixtureBundle>();
        // By keyword the order is 1_title, 2_text, 3_button, 4_more. German has an empty title and
        // a NULL text; Chinese has a NULL button.
        bundle_->addDatabase(
            kDatabase,
            QStringLiteral("CREATE TABLE table_module_legacy_ios_localization (keyword TEXT, en TEXT, de TEXT, zh TEXT);"
                           "INSERT INTO table_module_legacy_ios_localization VALUES ('3_button', 'Accept', 'OK', NULL);"
                           "INSERT INTO table_module_legacy_ios_localization VALUES ('1_title', 'Terms', '', '条款');"
                           "INSERT INTO table_module_legacy_ios_localization VALUES ('4_more', 'More', 'Mehr', '更多');"
                           "INSERT INTO table_module_legacy_ios_localization VALUES ('2_text', '<p>T</p>', NULL, "
                           "'<p>条</p>');"));
    }
    void cleanup() { bundle_.reset(); }

    void texts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        // readTexts gives all four rows, while load takes only the first three as title, html and
        // button.
        QTest::newRow("English") << "en" << QStringList{"Terms", "<p>T</p>", "Accept", "More"};
        QTest::newRow("German: an empty cell stays, a NULL one is English")
            << "de" << QStringList{"", "<p>T</p>", "OK", "Mehr"};
        QTest::newRow("Chinese: a NULL cell is English") << "zh" << QStringList{"条款", "<p>条</p>", "Accept", "更多"};
        // With no "fr" column, every text is the English one.
        QTest::newRow("no column: English") << "fr" << QStringList{"Terms", "<p>T</p>", "Accept", "More"};
        QTest::newRow("no language: English") << "" << QStringList{"Terms", "<p>T</p>", "Accept", "More"};
        // Gives the same English texts as the missing "fr" column, so the string only names a
        // column that does not exist.
        QTest::newRow("a language that would be SQL") << "en] FROM x; --"
                                                      << QStringList{"Terms", "<p>T</p>", "Accept", "More"};
    }
    void texts()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        QCOMPARE(LegalText::readTexts(language), texts);
        const LegalText legal = LegalText::load(language);
        QCOMPARE(legal.title, texts[0]);
        QCOMPARE(legal.html, texts[1]);
        QCOMPARE(legal.button, texts[2]);
    }

    void missingRowsAreEmptyTexts()
    {
        bundle_.reset();
        bundle_ = std::make_unique<FixtureBundle>();
        // With no database, readTexts is empty and load leaves all three texts empty.
        QVERIFY(LegalText::readTexts(QStringLiteral("en")).isEmpty());
        const LegalText none = LegalText::load(QStringLiteral("en"));
        QVERIFY(none.title.isEmpty() && none.html.isEmpty() && none.button.isEmpty());

        // A database added to the live bundle is read by the next load. With only the title row
        // present, html and button stay empty.
        bundle_->addDatabase(kDatabase, QStringLiteral("CREATE TABLE table_module_legacy_ios_localization (keyword TEXT, "
                                                       "en TEXT); INSERT INTO table_module_legacy_ios_localization "
                                                       "VALUES ('1_title', 'Terms');"));
        const LegalText one = LegalText::load(QStringLiteral("en"));
        QCOMPARE(one.title, QStringLiteral("Terms"));
        QVERIFY(one.html.isEmpty() && one.button.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLegalReader)
#include "test_legal_reader.moc"

// The course's content load without a window: each section's language over the three
// slots, its topics and subtopics in order, its exercise catalogue, and a leaf's page.

#include "app/DudoConfig.h"
#include "grammar/course/CourseContent.h"
#include "test_grammar_course_fixture.h"

#include <QtTest>

using coursefixture::Course;
using coursefixture::Exercise;
using coursefixture::Topic;
using grammar::CourseContent;

class TestCourseContent : public QObject {
    Q_OBJECT

private slots:
    void init() { DudoConfig::resetSharedForTesting(); }
    void cleanup() { DudoConfig::resetSharedForTesting(); }
    void sectionLanguageOverTheSlots_data();
    void sectionLanguageOverTheSlots();
    void topicsSubtopicsAndCatalogue();
    void missingTablesReadAsNoRows();
    void pages();
};

namespace {

DudoConfig *configWithSlots(const QString &slot1, const QString &slot2, const QString &slot3)
{
    DudoConfig *mc = DudoConfig::saved();
    mc->chosengrammarlangkey = slot1;
    mc->chosengrammarlangkey2 = slot2;
    mc->chosengrammarlangkey3 = slot3;
    return mc;
}

} // namespace

void TestCourseContent::sectionLanguageOverTheSlots_data()
{
    QTest::addColumn<QString>("slot1");
    QTest::addColumn<QString>("slot2");
    QTest::addColumn<QString>("slot3");
    QTest::addColumn<QStringList>("languages"); // per section, "" for none
    // Section a has languages 1 and 2, section b only 3, section c none at all.
    QTest::newRow("slot 1") << "1" << "3" << "2" << QStringList{"1", "3", ""};
    QTest::newRow("slot 2 where slot 1 has none") << "2" << "3" << "1" << QStringList{"2", "3", ""};
    QTest::newRow("slot 3 last") << "9" << "9" << "3" << QStringList{"", "3", ""};
    QTest::newRow("empty slots find nothing") << QString() << QString() << "2" << QStringList{"2", "", ""};
}

void TestCourseContent::sectionLanguageOverTheSlots()
{
    QFETCH(QString, slot1);
    QFETCH(QString, slot2);
    QFETCH(QString, slot3);
    QFETCH(QStringList, languages);
    Course course;
    course.addSection(QStringLiteral("sec_c"), QStringLiteral("kc"), QStringLiteral("Other"), 3);
    course.addSection(QStringLiteral("sec_a"), QStringLiteral("ka"), QStringLiteral("Tenses"), 1);
    course.addSection(QStringLiteral("sec_b"), QStringLiteral("kb"), QStringLiteral("Modals"), 2);
    course.addLanguage(QStringLiteral("sec_a"), QStringLiteral("ka"), QStringLiteral("1"), {{"a1", "One", {}}});
    course.addLanguage(QStringLiteral("sec_a"), QStringLiteral("ka"), QStringLiteral("2"), {{"a1", "Eins", {}}});
    course.addLanguage(QStringLiteral("sec_b"), QStringLiteral("kb"), QStringLiteral("3"), {{"b1", "Trois", {}}});

    const CourseContent c = CourseContent::load(*configWithSlots(slot1, slot2, slot3));
    QCOMPARE(c.bases1, (QStringList{"sec_a", "sec_b", "sec_c"}));
    QCOMPARE(c.baseslocalkeys1, (QStringList{"ka", "kb", "kc"}));
    QCOMPARE(c.allkeyslangs1, (QStringList{"1", "2", "3"}));
    // Every per-section list keeps its place, with empty texts for a section without a
    // language; that section shows no topics.
    QCOMPARE(c.tableskeylang1, languages);
    for (int s = 0; s < 3; ++s) {
        const QString suffix = languages[s].isEmpty() ? QString() : QStringLiteral("_") + languages[s];
        QCOMPARE(c.tablestitles1[s], suffix.isEmpty() ? QString() : QStringLiteral("titles") + suffix);
        QCOMPARE(c.tablesdata1[s], suffix.isEmpty() ? QString() : QStringLiteral("data") + suffix);
        QCOMPARE(c.truetitles2[s].size(), languages[s].isEmpty() ? 0 : 1);
    }
    if (languages[0] == QLatin1String("2"))
        QCOMPARE(c.truetitles2[0], QStringList{"Eins"});
}

void TestCourseContent::topicsSubtopicsAndCatalogue()
{
    Course course;
    course.addSection(QStringLiteral("sec"), QStringLiteral("k"), QStringLiteral("Tenses"), 1);
    course.addSection(QStringLiteral("sec2"), QStringLiteral("k2"), QStringLiteral("Modals"), 2);
    course.addLanguage(QStringLiteral("sec"), QStringLiteral("k"), QStringLiteral("1"),
                       {Topic{"t1", "Present simple", {}},
                        Topic{"t2", "Past tenses", {{"s1", "Past simple"}, {"s2", "Past perfect"}}},
                        Topic{"t3", "Future & more <b>", {}}});
    course.addLanguage(QStringLiteral("sec2"), QStringLiteral("k2"), QStringLiteral("1"), {});
    course.addExercise(QStringLiteral("sec"), Exercise{"e1", "type05", "sec_ex", "tbl5", "ex_one", "810001"});
    course.addExercise(QStringLiteral("sec2"), Exercise{"e2", "type01", "sec2_ex", "tbl1", "ex_two", "810002"});
    course.addExercise(QStringLiteral("sec"), Exercise{"e3", "type01", "sec_ex", "tbl1", "ex_three", "810003"});

    const CourseContent c = CourseContent::load(*configWithSlots("1", "1", "1"));
    QCOMPARE(c.truetitles2[0], (QStringList{"Present simple", "Past tenses", "Future & more <b>"}));
    QCOMPARE(c.truetitles2keys[0], (QStringList{"t1", "t2", "t3"}));
    QCOMPARE(c.truesubtitles2[0], (QList<QStringList>{{}, {"Past simple", "Past perfect"}, {}}));
    QCOMPARE(c.truesubtitles2keys[0], (QList<QStringList>{{}, {"s1", "s2"}, {}}));
    QCOMPARE(c.truetitles2[1], QStringList{});

    QCOMPARE(c.keystats2, (QList<QStringList>{{"e1", "e3"}, {"e2"}}));
    QCOMPARE(c.types2[0], (QStringList{"type05", "type01"}));
    const QList<grammar::CourseExercise> catalogue = c.catalogue(0);
    QCOMPARE(catalogue.size(), 2);
    QCOMPARE(catalogue[1].keyStat, QStringLiteral("e3"));
    QCOMPARE(catalogue[1].base, QStringLiteral("sec_ex"));
    QCOMPARE(catalogue[1].table, QStringLiteral("tbl1"));
    QCOMPARE(catalogue[1].exercise, QStringLiteral("ex_three"));
    QCOMPARE(catalogue[1].titleKey, QStringLiteral("810003"));
    QVERIFY(c.catalogue(5).isEmpty());
}

void TestCourseContent::missingTablesReadAsNoRows()
{
    Course course;
    course.addSection(QStringLiteral("sec"), QStringLiteral("k"), QStringLiteral("Tenses"), 1);
    course.addSection(QStringLiteral("gone"), QStringLiteral("kg"), QStringLiteral("Gone"), 2);
    course.addLanguage(QStringLiteral("sec"), QStringLiteral("k"), QStringLiteral("1"),
                       {Topic{"t1", "One", {{"s1", "Sub"}}}});
    // A language row whose subtitle table is missing, for a section whose database is
    // not there, and one whose table name is not a plain name.
    course.bundle.addDatabase(QString::fromLatin1(Course::kAssets),
                              QStringLiteral("UPDATE languages SET table_subtitles = 'nothing' WHERE key_localization = 'k';"
                                             "INSERT INTO languages VALUES ('kg', '1', 'titles_1', 'subtitles_1', "
                                             "'data_1; DROP TABLE x');"));
    const CourseContent c = CourseContent::load(*configWithSlots("1", "1", "1"));
    QCOMPARE(c.truetitles2, (QList<QStringList>{{"One"}, {}}));
    QCOMPARE(c.truesubtitles2[0], (QList<QStringList>{{}})); // every topic a leaf
    QVERIFY(!CourseContent::readPage(*DudoConfig::saved(), QStringLiteral("gone"), c.tablesdata1[1],
                                     QStringLiteral("t1")));
}

void TestCourseContent::pages()
{
    Course course;
    course.addSection(QStringLiteral("sec"), QStringLiteral("k"), QStringLiteral("Tenses"), 1);
    course.addLanguage(QStringLiteral("sec"), QStringLiteral("k"), QStringLiteral("1"),
                       {Topic{"t1", "One", {}}, Topic{"t2", "Two", {}}}, {{"t1", "<p>Page one</p>"}});
    course.bundle.addDatabase(QStringLiteral("sec"), QStringLiteral("INSERT INTO data_1 VALUES ('t3', 'not base64');"));
    const DudoConfig &mc = *configWithSlots("1", "1", "1");
    QCOMPARE(CourseContent::readPage(mc, "sec", "data_1", "t1"), std::optional<QString>(QStringLiteral("<p>Page one</p>")));
    QCOMPARE(CourseContent::readPage(mc, "sec", "data_1", "t2"), std::nullopt); // no page row
    QCOMPARE(CourseContent::readPage(mc, "sec", "data_1", "t3"), std::optional<QString>(QStringLiteral("")));
    QCOMPARE(CourseContent::readPage(mc, "sec", "data_1]", "t1"), std::nullopt);
    QCOMPARE(CourseContent::readPage(mc, "../sec", "data_1", "t1"), std::nullopt);
}

QTEST_GUILESS_MAIN(TestCourseContent)
#include "test_course_content.moc"

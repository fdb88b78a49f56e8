// The course's content load without a window: each section's language over the three
// slots, its topics and subtopics in order, its exercise catalogue, and a leaf's page.

#include "app/DudoConfig.h"
#include "grammar/course/CourseContent.h"
#include "course_model_lists.h"
#include "test_grammar_course_fixture.h"

#include <QtTest>

using coursefixture::Course;
using coursefixture::Exercise;
using coursefixture::Topic;
using courselists::column;
using grammar::CourseContent;
using grammar::CourseSection;
using grammar::CourseSubtopic;
using grammar::CourseTopic;

// Checks CourseContent::load and CourseContent::readPage against a course that each test builds
// with the coursefixture Course helpers. The helpers add sections, per-language topic rows,
// exercises and raw SQL to the course's bundle. configWithSlots writes the three chosen language
// keys into the shared DudoConfig. load then reads the bundle through that config into sections
// that hold topics, subtopics and exercises. The tests cover which language each section takes
// over the slots, the order of sections, topics and exercises, rows whose tables are absent, and
// reading a leaf's page, where names that are not plain are refused.
class TestCourseContent : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs init before and cleanup after every test function, once per data row, so each
    // row starts from a reset shared config and no slot written by configWithSlots carries into
    // the next one.
    void init() { DudoConfig::resetSharedForTesting(); }
    void cleanup() { DudoConfig::resetSharedForTesting(); }
    void sectionLanguageOverTheSlots_data();
    void sectionLanguageOverTheSlots();
    void topicsSubtopicsAndCatalogue();
    void missingTablesReadAsNoRows();
    void pages();
};

namespace {

// Writes into the config that DudoConfig::saved() hands out and returns that same pointer, so load
// sees these slots; the change stays until the next reset in init or cleanup.
DudoConfig *configWithSlots(const QString &slot1, const QString &slot2, const QString &slot3)
{
    DudoConfig *mc = DudoConfig::saved();
    mc->languages().chosengrammarlangkey = slot1;
    mc->languages().chosengrammarlangkey2 = slot2;
    mc->languages().chosengrammarlangkey3 = slot3;
    return mc;
}

} // namespace

// The expected column gives each section's chosen language in the order a, b, c, and each section
// takes the first slot whose key it has: in "slot 1" the slots are 1, 3, 2, so a takes 1, b lacks
// 1 but has 3 from slot 2, and c matches nothing and reads "".
void TestCourseContent::sectionLanguageOverTheSlots_data()
{
    QTest::addColumn<QString>("slot1");
    QTest::addColumn<QString>("slot2");
    QTest::addColumn<QString>("slot3");
    QTest::addColumn<QStringList>("languages"); // per section, "" for none
    // Section a has languages 1 and 2, section b only 3, section c none at all.
    QTest::newRow("slot 1") << "1" << "3" << "2" << QStringList{"1", "3", ""};
    QTest::newRow("slot 2 where slot 1 has none") << "2" << "3" << "1" << QStringList{"2", "3", ""};
    // Key 9 belongs to no section, so both sections fall to slot 3: b has 3, while a lacks it and
    // ends with none although it has 1 and 2.
    QTest::newRow("slot 3 last") << "9" << "9" << "3" << QStringList{"", "3", ""};
    // Empty slots 1 and 2 match no section, so a takes its 2 from slot 3 and b, lacking 2, ends
    // with none.
    QTest::newRow("empty slots find nothing") << QString() << QString() << "2" << QStringList{"2", "", ""};
}

void TestCourseContent::sectionLanguageOverTheSlots()
{
    QFETCH(QString, slot1);
    QFETCH(QString, slot2);
    QFETCH(QString, slot3);
    QFETCH(QStringList, languages);
    // Sections are added as c, a, b with last arguments 3, 1, 2, yet load returns a, b, c, so the
    // order of adding is not the order of the result.
    Course course;
    course.addSection(QStringLiteral("sec_c"), QStringLiteral("kc"), QStringLiteral("Other"), 3);
    course.addSection(QStringLiteral("sec_a"), QStringLiteral("ka"), QStringLiteral("Tenses"), 1);
    course.addSection(QStringLiteral("sec_b"), QStringLiteral("kb"), QStringLiteral("Modals"), 2);
    course.addLanguage(QStringLiteral("sec_a"), QStringLiteral("ka"), QStringLiteral("1"), {{"a1", "One", {}}});
    course.addLanguage(QStringLiteral("sec_a"), QStringLiteral("ka"), QStringLiteral("2"), {{"a1", "Eins", {}}});
    course.addLanguage(QStringLiteral("sec_b"), QStringLiteral("kb"), QStringLiteral("3"), {{"b1", "Trois", {}}});

    const CourseContent c = CourseContent::load(*configWithSlots(slot1, slot2, slot3));
    QCOMPARE(column(c.sections, &CourseSection::bases1), (QStringList{"sec_a", "sec_b", "sec_c"}));
    QCOMPARE(column(c.sections, &CourseSection::baseslocalkeys1), (QStringList{"ka", "kb", "kc"}));
    // Holds the language keys of all sections together, including keys that no slot chose.
    QCOMPARE(c.allkeyslangs1, (QStringList{"1", "2", "3"}));
    // Every section keeps its place, with empty texts for a section without a language;
    // that section shows no topics.
    QCOMPARE(column(c.sections, &CourseSection::tableskeylang1), languages);
    for (int s = 0; s < 3; ++s) {
        // Table names follow the chosen language: with language 3 a section reads titles_3 and
        // data_3, and a section with no language gets empty names and no topics.
        const QString suffix = languages[s].isEmpty() ? QString() : QStringLiteral("_") + languages[s];
        QCOMPARE(c.sections[s].tablestitles1, suffix.isEmpty() ? QString() : QStringLiteral("titles") + suffix);
        QCOMPARE(c.sections[s].tablesdata1, suffix.isEmpty() ? QString() : QStringLiteral("data") + suffix);
        QCOMPARE(c.sections[s].topics.size(), languages[s].isEmpty() ? 0 : 1);
    }
    // Only rows where section a took language 2 reach this; its one topic must read Eins, the text
    // of that language's row, not One from language 1.
    if (languages[0] == QLatin1String("2"))
        QCOMPARE(courselists::truetitles2(c.sections)[0], QStringList{"Eins"});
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
    // The fixture's Topic gives key before title while CourseTopic holds title before key; topics
    // keep their order of adding, and the title with & and <b> comes back exactly as written.
    QCOMPARE(c.sections[0].topics,
             (QList<CourseTopic>{{"Present simple", "t1", {}},
                                 {"Past tenses", "t2", {CourseSubtopic{"Past simple", "s1"}, CourseSubtopic{"Past perfect", "s2"}}},
                                 {"Future & more <b>", "t3", {}}}));
    QVERIFY(c.sections[1].topics.isEmpty());

    // e1 and e3 go to sec and e2 to sec2, so exercises are grouped per section and keep their
    // order of adding within one.
    QCOMPARE(c.sections[0].exercises.size(), 2);
    QCOMPARE(c.sections[1].exercises.size(), 1);
    QCOMPARE(c.sections[0].exercises[0].keyStat, QStringLiteral("e1"));
    QCOMPARE(c.sections[1].exercises[0].keyStat, QStringLiteral("e2"));
    QCOMPARE(c.sections[0].exercises[0].type, QStringLiteral("type05"));
    const QList<grammar::CourseExercise> catalogue = c.catalogue(0);
    QCOMPARE(catalogue.size(), 2);
    QCOMPARE(catalogue[1].keyStat, QStringLiteral("e3"));
    QCOMPARE(catalogue[1].type, QStringLiteral("type01"));
    QCOMPARE(catalogue[1].base, QStringLiteral("sec_ex"));
    QCOMPARE(catalogue[1].table, QStringLiteral("tbl1"));
    QCOMPARE(catalogue[1].exercise, QStringLiteral("ex_three"));
    QCOMPARE(catalogue[1].titleKey, QStringLiteral("810003"));
    // An index past the two sections yields an empty list rather than failing.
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
    // load still succeeds: sec keeps its title One but loses the subtopic the missing table would
    // have held, and gone, with nothing readable, shows no titles.
    QCOMPARE(courselists::truetitles2(c.sections), (QList<QStringList>{{"One"}, {}}));
    QVERIFY(c.sections[0].topics[0].isLeaf()); // every topic a leaf
    // readPage gets gone's own data table name, the one that is not plain, and returns no value
    // instead of a page.
    QVERIFY(!CourseContent::readPage(*DudoConfig::saved(), QStringLiteral("gone"), c.sections[1].tablesdata1,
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
    // t3's row exists but holds the literal text not base64, and readPage gives an empty page
    // rather than none, so a present but unreadable row differs from a missing one.
    QCOMPARE(CourseContent::readPage(mc, "sec", "data_1", "t3"), std::optional<QString>(QStringLiteral("")));
    // A table name ending in ] and a base that climbs with ../ both read as no page.
    QCOMPARE(CourseContent::readPage(mc, "sec", "data_1]", "t1"), std::nullopt);
    QCOMPARE(CourseContent::readPage(mc, "../sec", "data_1", "t1"), std::nullopt);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, so these tests need no display.
QTEST_GUILESS_MAIN(TestCourseContent)
#include "test_course_content.moc"

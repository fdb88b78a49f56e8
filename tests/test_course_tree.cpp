// The course model without a window: rows of open sections and topics, taps on
// headers and topics, the search with its wrap, and the leaf status arithmetic.

#include "grammar/course/CourseModel.h"

#include <QtTest>

using grammar::CourseContent;
using grammar::CourseModel;
using grammar::CourseSection;
using grammar::CourseTopic;
namespace leafstatus = grammar::leafstatus;

namespace {

CourseTopic topic(const QString &title, const QString &key, const QStringList &subtitles = {})
{
    CourseTopic t{title, key, {}};
    for (int k = 0; k < subtitles.size(); ++k)
        t.subtopics << grammar::CourseSubtopic{subtitles[k], key + QString::number(k)};
    return t;
}

// Two sections: the first with a leaf topic, a topic of three subtopics and another
// leaf; the second with one topic of two subtopics.
CourseModel twoSections(const QList<QList<int>> &stored = {})
{
    CourseContent content;
    CourseSection first;
    first.topics = {topic("Present simple", "t1"), topic("Past tenses", "t2", {"Past simple", "Past continuous", "Past perfect"}),
                    topic("Future", "t3")};
    CourseSection second;
    second.topics = {topic("Modal verbs", "m", {"Can and could", "Must"})};
    content.sections = {first, second};
    CourseModel model;
    model.setContent(content, stored);
    return model;
}

QList<bool> openSections(const CourseModel &model)
{
    QList<bool> open;
    for (int s = 0; s < model.sectionCount(); ++s)
        open << model.isOpen(s);
    return open;
}

QList<bool> openTopics(const CourseModel &model, int section)
{
    QList<bool> open;
    for (const CourseModel::TopicState &t : model.state(section).topics)
        open << t.otkritost2;
    return open;
}

} // namespace

class TestCourseTree : public QObject {
    Q_OBJECT

private slots:
    void rowsFollowOpenTopics_data();
    void rowsFollowOpenTopics();
    void sectionsAndTopicsOpenOneAtATime();
    void searchWalksHitsAndWraps();
    void searchWithoutHitsClosesEverything();
    void tags();
    void statusArithmetic();
    void statusesGroupPerTopic();
    void leafStatusesKeepTheSectionSum();
    void totalsFollowTheSectionsThatCouldBeRead();
};

void TestCourseTree::rowsFollowOpenTopics_data()
{
    QTest::addColumn<int>("opened"); // the topic of section 0 whose subtopics are shown, -1 none
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("places"); // topic, subtopic for each row
    QTest::newRow("all closed") << -1 << 3 << QList<int>{0, -1, 1, -1, 2, -1};
    QTest::newRow("subtopics shown") << 1 << 6 << QList<int>{0, -1, 1, -1, 1, 0, 1, 1, 1, 2, 2, -1};
    // a leaf topic marked open adds no rows
    QTest::newRow("leaf marked open") << 2 << 3 << QList<int>{0, -1, 1, -1, 2, -1};
}

void TestCourseTree::rowsFollowOpenTopics()
{
    QFETCH(int, opened);
    QFETCH(int, rows);
    QFETCH(QList<int>, places);
    CourseModel model = twoSections();
    model.tapTopic(0, opened);
    QCOMPARE(model.rowCount(0), 0); // a closed section has no rows
    QVERIFY(model.tapSection(0));
    QCOMPARE(model.rowCount(0), rows);
    for (int r = 0; r < rows; ++r)
        QCOMPARE(model.placeOfRow(0, r), (CourseModel::Place{places[2 * r], places[2 * r + 1]}));
    QCOMPARE(model.placeOfRow(0, rows), CourseModel::Place{});
    QCOMPARE(model.placeOfRow(5, 0), CourseModel::Place{});
    QCOMPARE(model.rowCount(5), 0);
}

void TestCourseTree::sectionsAndTopicsOpenOneAtATime()
{
    CourseModel model = twoSections();
    QCOMPARE(openSections(model), (QList<bool>{false, false}));
    model.tapSection(1);
    QCOMPARE(openSections(model), (QList<bool>{false, true}));
    QCOMPARE(model.selection().currentclicklevel, 0);
    QCOMPARE(model.selection().currentsection, 1);
    model.tapSection(0);
    QCOMPARE(openSections(model), (QList<bool>{true, false}));
    model.tapTopic(0, 1);
    QCOMPARE(openTopics(model, 0), (QList<bool>{false, true, false}));
    model.tapTopic(0, 2);
    QCOMPARE(openTopics(model, 0), (QList<bool>{false, false, true}));
    model.tapTopic(0, 2);
    QCOMPARE(openTopics(model, 0), (QList<bool>{false, false, false}));
    model.tapTopic(0, 1);
    // closing and reopening a section keeps its topics as they were
    model.tapSection(0);
    QCOMPARE(openSections(model), (QList<bool>{false, false}));
    model.tapSection(0);
    QCOMPARE(openTopics(model, 0), (QList<bool>{false, true, false}));
    QCOMPARE(model.rowCount(0), 6);
    // out of range taps change nothing
    QVERIFY(!model.tapSection(7));
    QCOMPARE(model.selection().currentsection, 0);
    model.tapTopic(0, 9);
    QCOMPARE(openSections(model), (QList<bool>{true, false}));
    QCOMPARE(openTopics(model, 0), (QList<bool>{false, true, false}));

    // a row tap selects the row and its topic; a row that is not there selects no topic
    QCOMPARE(model.selectRow(0, 3), (CourseModel::Place{1, 1}));
    QCOMPARE(model.selection(), (CourseModel::Selection{0, 0, 3, 1}));
    QCOMPARE(model.selectRow(0, 9), CourseModel::Place{});
    QCOMPARE(model.selection(), (CourseModel::Selection{0, 0, 9, 1}));
    QCOMPARE(model.selectRow(4, 0), CourseModel::Place{});
    QCOMPARE(model.selection(), (CourseModel::Selection{0, 0, 9, 1}));
}

void TestCourseTree::searchWalksHitsAndWraps()
{
    CourseModel model = twoSections();
    // "past" (any case) is in a title and three subtitles, in list order.
    const QList<CourseModel::Hit> hits = {{0, 1, -1}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const auto hit = model.search(QStringLiteral("PAST"), count);
        QVERIFY(hit);
        QCOMPARE(*hit, hits[i]);
        QCOMPARE(openSections(model), (QList<bool>{true, false}));
        QCOMPARE(model.isTopicOpen(0, 1), i != 0);
        ++count;
    }
    QCOMPARE(hits[3].row(), 1 + 2 + 1);
    // past the last hit: the first again, and the count starts over
    const auto wrapped = model.search(QStringLiteral("past"), count);
    QVERIFY(wrapped);
    QCOMPARE(*wrapped, hits[0]);
    QCOMPARE(count, 0);

    count = 1;
    const auto must = model.search(QStringLiteral("must"), count);
    QVERIFY(must);
    QCOMPARE(*must, (CourseModel::Hit{1, 0, 1}));
    QCOMPARE(must->row(), 2);
    QCOMPARE(openSections(model), (QList<bool>{false, true}));
    QCOMPARE(openTopics(model, 0), (QList<bool>{false, false, false}));
    QCOMPARE(openTopics(model, 1), (QList<bool>{true}));

    // the search bar's own count: a new text from the first hit, the button to the next
    model.startSearch();
    QCOMPARE(*model.search(QStringLiteral("past")), hits[0]);
    model.nextSearchHit();
    QCOMPARE(*model.search(QStringLiteral("past")), hits[1]);
    QCOMPARE(model.poiskcount(), 1);
}

void TestCourseTree::searchWithoutHitsClosesEverything()
{
    for (const QString &text : {QString(), QStringLiteral("xyz")}) {
        CourseModel model = twoSections();
        model.tapSection(0);
        model.tapTopic(0, 1);
        model.tapTopic(1, 0);
        int count = 3;
        QVERIFY(!model.search(text, count));
        QCOMPARE(openSections(model), (QList<bool>{false, false}));
        QCOMPARE(openTopics(model, 0), (QList<bool>{false, false, false}));
        QCOMPARE(openTopics(model, 1), (QList<bool>{false}));
    }
}

void TestCourseTree::tags()
{
    QCOMPARE(CourseModel::tagOf(2, 5), 2005);
    QCOMPARE(CourseModel::sectionOfTag(2005), 2);
    QCOMPARE(CourseModel::rowOfTag(2005), 5);
    QCOMPARE(CourseModel::sectionOfTag(999), 0);
}

void TestCourseTree::statusArithmetic()
{
    QCOMPARE(leafstatus::toggled(0), 2);
    QCOMPARE(leafstatus::toggled(1), 2);
    QCOMPARE(leafstatus::toggled(2), 0);
    QCOMPARE(leafstatus::opened(0), 1);
    QCOMPARE(leafstatus::opened(1), 1);
    QCOMPARE(leafstatus::opened(2), 2);
    QCOMPARE(leafstatus::imageOf(0), QStringLiteral("image_grammar_status_start"));
    QCOMPARE(leafstatus::imageOf(1), QStringLiteral("image_grammar_status_select"));
    QCOMPARE(leafstatus::imageOf(2), QStringLiteral("image_grammar_status_finish"));
    QCOMPARE(leafstatus::imageOf(7), QStringLiteral("image_grammar_status_finish"));
    QCOMPARE(leafstatus::imageOf(-1), QStringLiteral("image_grammar_status_finish"));
    // three leaves, one done and one opened: 3 of 6
    QCOMPARE(leafstatus::ringPercent(3, 6), 50);
    QCOMPARE(leafstatus::ringPercent(0, 0), 0);
    QCOMPARE(leafstatus::ringPercent(5, 6), 83);
    QCOMPARE(leafstatus::sectionPercent(150, 4), 37);
    QCOMPARE(leafstatus::sectionPercent(0, 0), 100);
}

void TestCourseTree::statusesGroupPerTopic()
{
    const QList<CourseTopic> topics = {topic("One", "t1"), topic("Two", "t2", {"A", "B"}), topic("Three", "t3")};
    QCOMPARE(leafstatus::leafKeys(topics), (QStringList{"t1", "t20", "t21", "t3"}));
    const CourseModel::SectionState state = leafstatus::sectionState(topics, {2, 1, 0, 2});
    QCOMPARE(state.topics, (QList<CourseModel::TopicState>{{false, {2}}, {false, {1, 0}}, {false, {2}}}));
    QCOMPARE(state.stat1, 5);
    QCOMPARE(state.stat1all, 8);
    QVERIFY(!state.otkritost1);
    // fewer stored statuses than leaves: the leaves past the end have none
    const CourseModel::SectionState part = leafstatus::sectionState(topics, {2, 1});
    QCOMPARE(part.topics, (QList<CourseModel::TopicState>{{false, {2}}, {false, {1}}, {false, {}}}));
    QCOMPARE(part.stat1, 3);
    QCOMPARE(part.stat1all, 4);
}

void TestCourseTree::leafStatusesKeepTheSectionSum()
{
    CourseModel model = twoSections({{1, 0, 2, 0, 0}}); // the second section has no stored statuses
    QCOMPARE(model.state(0).topics,
             (QList<CourseModel::TopicState>{{false, {1}}, {false, {0, 2, 0}}, {false, {0}}}));
    QCOMPARE(model.state(0).stat1, 3);
    QCOMPARE(model.state(0).stat1all, 10);
    QCOMPARE(model.state(1).stat1, 0);
    QCOMPARE(model.state(1).stat1all, 0);

    const CourseModel::Place subtopic{1, 1};
    const CourseModel::Place leafTopic{2, -1};
    QCOMPARE(model.keyOf(0, subtopic), QStringLiteral("t21"));
    QCOMPARE(model.keyOf(0, leafTopic), QStringLiteral("t3"));
    QCOMPARE(model.keyOf(0, CourseModel::Place{}), QString());
    QCOMPARE(model.statusOf(0, subtopic), 2);
    model.setStatus(0, subtopic, leafstatus::toggled(model.statusOf(0, subtopic)));
    model.setStatus(0, leafTopic, leafstatus::toggled(model.statusOf(0, leafTopic)));
    QCOMPARE(model.state(0).topics[1].stat2, (QList<int>{0, 0, 0}));
    QCOMPARE(model.state(0).topics[2].stat2, (QList<int>{2}));
    QCOMPARE(model.state(0).stat1, 3);
    QCOMPARE(model.ringPercent(0), 30);
    model.setStatus(0, CourseModel::Place{1, 5}, 2); // no such leaf
    model.setStatus(4, leafTopic, 2);
    model.setStatus(1, CourseModel::Place{0, 0}, 2); // a leaf without a stored status
    QCOMPARE(model.state(0).stat1, 3);
    QCOMPARE(model.state(1).stat1, 0);
}

void TestCourseTree::totalsFollowTheSectionsThatCouldBeRead()
{
    CourseModel model = twoSections();
    // the first section has no exercises: 100%
    model.setTotals({{5, 1, 80}});
    QCOMPARE(model.totals(), (QList<CourseModel::SectionTotals>{{5, 1, 100}}));
    model.setTotals({});
    QVERIFY(model.totals().isEmpty());
}

QTEST_GUILESS_MAIN(TestCourseTree)
#include "test_course_tree.moc"

// The topic list's state without a window: rows of open sections and topics, taps on
// headers and topics, the search with its wrap, and the leaf status arithmetic.

#include "grammar/course/CourseTree.h"

#include <QtTest>

using grammar::CourseTree;
namespace leafstatus = grammar::leafstatus;

namespace {

// Two sections: the first with a leaf topic, a topic of three subtopics and another
// leaf; the second with one topic of two subtopics.
struct Lists {
    QList<QStringList> titles = {{"Present simple", "Past tenses", "Future"}, {"Modal verbs"}};
    QList<QList<QStringList>> subtitles = {{{}, {"Past simple", "Past continuous", "Past perfect"}, {}},
                                           {{"Can and could", "Must"}}};
    QStringList openSections = {"0", "0"};
    QList<QStringList> openTopics = {{"0", "0", "0"}, {"0"}};
    CourseTree tree() { return CourseTree(titles, subtitles, openSections, openTopics); }
};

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
};

void TestCourseTree::rowsFollowOpenTopics_data()
{
    QTest::addColumn<QStringList>("open"); // topics of section 0
    QTest::addColumn<int>("rows");
    QTest::addColumn<QList<int>>("places"); // topic, subtopic for each row
    QTest::newRow("all closed") << QStringList{"0", "0", "0"} << 3 << QList<int>{0, -1, 1, -1, 2, -1};
    QTest::newRow("subtopics shown") << QStringList{"0", "1", "0"} << 6
                                     << QList<int>{0, -1, 1, -1, 1, 0, 1, 1, 1, 2, 2, -1};
    // a leaf topic marked open adds no rows
    QTest::newRow("leaf marked open") << QStringList{"1", "0", "1"} << 3 << QList<int>{0, -1, 1, -1, 2, -1};
}

void TestCourseTree::rowsFollowOpenTopics()
{
    QFETCH(QStringList, open);
    QFETCH(int, rows);
    QFETCH(QList<int>, places);
    Lists l;
    l.openTopics[0] = open;
    QCOMPARE(l.tree().rowCount(0), 0); // a closed section has no rows
    l.openSections[0] = "1";
    CourseTree tree = l.tree();
    QCOMPARE(tree.rowCount(0), rows);
    for (int r = 0; r < rows; ++r)
        QCOMPARE(tree.placeOfRow(0, r), (CourseTree::Place{places[2 * r], places[2 * r + 1]}));
    QCOMPARE(tree.placeOfRow(0, rows), CourseTree::Place{});
    QCOMPARE(tree.placeOfRow(5, 0), CourseTree::Place{});
    QCOMPARE(tree.rowCount(5), 0);
}

void TestCourseTree::sectionsAndTopicsOpenOneAtATime()
{
    Lists l;
    CourseTree tree = l.tree();
    tree.tapSection(1);
    QCOMPARE(l.openSections, (QStringList{"0", "1"}));
    tree.tapSection(0);
    QCOMPARE(l.openSections, (QStringList{"1", "0"}));
    tree.tapTopic(0, 1);
    QCOMPARE(l.openTopics[0], (QStringList{"0", "1", "0"}));
    tree.tapTopic(0, 2);
    QCOMPARE(l.openTopics[0], (QStringList{"0", "0", "1"}));
    tree.tapTopic(0, 2);
    QCOMPARE(l.openTopics[0], (QStringList{"0", "0", "0"}));
    tree.tapTopic(0, 1);
    // closing and reopening a section keeps its topics as they were
    tree.tapSection(0);
    QCOMPARE(l.openSections, (QStringList{"0", "0"}));
    tree.tapSection(0);
    QCOMPARE(l.openTopics[0], (QStringList{"0", "1", "0"}));
    QCOMPARE(tree.rowCount(0), 6);
    // out of range taps change nothing
    tree.tapSection(7);
    tree.tapTopic(0, 9);
    QCOMPARE(l.openSections, (QStringList{"1", "0"}));
}

void TestCourseTree::searchWalksHitsAndWraps()
{
    Lists l;
    CourseTree tree = l.tree();
    // "past" (any case) is in a title and three subtitles, in list order.
    const QList<CourseTree::Hit> hits = {{0, 1, -1}, {0, 1, 0}, {0, 1, 1}, {0, 1, 2}};
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const auto hit = tree.search(QStringLiteral("PAST"), count);
        QVERIFY(hit);
        QCOMPARE(*hit, hits[i]);
        QCOMPARE(l.openSections, (QStringList{"1", "0"}));
        QCOMPARE(l.openTopics[0][1], i == 0 ? QStringLiteral("0") : QStringLiteral("1"));
        ++count;
    }
    QCOMPARE(hits[3].row(), 1 + 2 + 1);
    // past the last hit: the first again, and the count starts over
    const auto wrapped = tree.search(QStringLiteral("past"), count);
    QVERIFY(wrapped);
    QCOMPARE(*wrapped, hits[0]);
    QCOMPARE(count, 0);

    count = 1;
    const auto must = tree.search(QStringLiteral("must"), count);
    QVERIFY(must);
    QCOMPARE(*must, (CourseTree::Hit{1, 0, 1}));
    QCOMPARE(must->row(), 2);
    QCOMPARE(l.openSections, (QStringList{"0", "1"}));
    QCOMPARE(l.openTopics, (QList<QStringList>{{"0", "0", "0"}, {"1"}}));
}

void TestCourseTree::searchWithoutHitsClosesEverything()
{
    for (const QString &text : {QString(), QStringLiteral("xyz")}) {
        Lists l;
        l.openSections = {"1", "1"};
        l.openTopics = {{"1", "1", "0"}, {"1"}};
        int count = 3;
        QVERIFY(!l.tree().search(text, count));
        QCOMPARE(l.openSections, (QStringList{"0", "0"}));
        QCOMPARE(l.openTopics, (QList<QStringList>{{"0", "0", "0"}, {"0"}}));
    }
}

void TestCourseTree::tags()
{
    QCOMPARE(CourseTree::tagOf(2, 5), 2005);
    QCOMPARE(CourseTree::sectionOfTag(2005), 2);
    QCOMPARE(CourseTree::rowOfTag(2005), 5);
    QCOMPARE(CourseTree::sectionOfTag(999), 0);
}

void TestCourseTree::statusArithmetic()
{
    QCOMPARE(leafstatus::toggled(0), 2);
    QCOMPARE(leafstatus::toggled(1), 2);
    QCOMPARE(leafstatus::toggled(2), 0);
    QCOMPARE(leafstatus::opened(0), 1);
    QCOMPARE(leafstatus::opened(1), 1);
    QCOMPARE(leafstatus::opened(2), 2);
    QCOMPARE(leafstatus::imageOf(QStringLiteral("0")), QStringLiteral("image_grammar_status_start"));
    QCOMPARE(leafstatus::imageOf(QStringLiteral("x")), QStringLiteral("image_grammar_status_start"));
    QCOMPARE(leafstatus::imageOf(QStringLiteral("1")), QStringLiteral("image_grammar_status_select"));
    QCOMPARE(leafstatus::imageOf(QStringLiteral("2")), QStringLiteral("image_grammar_status_finish"));
    QCOMPARE(leafstatus::imageOf(QStringLiteral("7")), QStringLiteral("image_grammar_status_finish"));
    // three leaves, one done and one opened: 3 of 6
    QCOMPARE(leafstatus::ringPercent(3, 6), 50);
    QCOMPARE(leafstatus::ringPercent(0, 0), 0);
    QCOMPARE(leafstatus::ringPercent(5, 6), 83);
    QCOMPARE(leafstatus::sectionPercent(150, 4), 37);
    QCOMPARE(leafstatus::sectionPercent(0, 0), 100);
}

void TestCourseTree::statusesGroupPerTopic()
{
    const QStringList topicKeys = {"t1", "t2", "t3"};
    const QList<QStringList> subtopicKeys = {{}, {"s1", "s2"}, {}};
    QCOMPARE(leafstatus::leafKeys(topicKeys, subtopicKeys), (QStringList{"t1", "s1", "s2", "t3"}));
    const QList<QStringList> grouped = leafstatus::perTopic(subtopicKeys, {2, 1, 0, 2});
    QCOMPARE(grouped, (QList<QStringList>{{"2"}, {"1", "0"}, {"2"}}));
    QCOMPARE(leafstatus::sum(grouped), 5);
    QCOMPARE(leafstatus::sum({{"x", "2"}}), 2); // a status that is not a number counts 0
    QCOMPARE(leafstatus::leafCount(grouped), 4);
}

void TestCourseTree::leafStatusesKeepTheSectionSum()
{
    const QList<QStringList> topicKeys = {{"t1", "t2", "t3"}, {}};
    const QList<QList<QStringList>> subtopicKeys = {{{}, {"s1", "s2"}, {}}, {}};
    QStringList sums = {"stale"};
    QList<QList<QStringList>> statuses = {{{"9"}}};
    QStringList twiceLeaves;
    grammar::LeafStatuses leaves(topicKeys, subtopicKeys, sums, statuses);
    leaves.load({{1, 0, 2, 0}}, twiceLeaves); // the second section has no stored statuses
    QCOMPARE(statuses, (QList<QList<QStringList>>{{{"1"}, {"0", "2"}, {"0"}}, {}}));
    QCOMPARE(sums, (QStringList{"3", "0"}));
    QCOMPARE(twiceLeaves, (QStringList{"8", "0"}));

    const CourseTree::Place subtopic{1, 1};
    const CourseTree::Place leafTopic{2, -1};
    QCOMPARE(leaves.keyOf(0, subtopic), QStringLiteral("s2"));
    QCOMPARE(leaves.keyOf(0, leafTopic), QStringLiteral("t3"));
    QCOMPARE(leaves.statusOf(0, subtopic), 2);
    leaves.set(0, subtopic, leafstatus::toggled(leaves.statusOf(0, subtopic)));
    leaves.set(0, leafTopic, leafstatus::toggled(leaves.statusOf(0, leafTopic)));
    QCOMPARE(statuses[0], (QList<QStringList>{{"1"}, {"0", "0"}, {"2"}}));
    QCOMPARE(sums[0], QStringLiteral("3"));
    leaves.set(0, CourseTree::Place{1, 5}, 2); // no such leaf
    leaves.set(4, leafTopic, 2);
    QCOMPARE(sums, (QStringList{"3", "0"}));
}

QTEST_GUILESS_MAIN(TestCourseTree)
#include "test_course_tree.moc"

#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace grammar {

// The topic list's state over the course screen's own lists: which sections and topics
// are open ("0"/"1" texts), which topic and subtopic a row shows, and the search. A
// tree works on the lists it is given; it keeps nothing of its own.
class CourseTree {
public:
    // Topic and subtopic of a row; subtopic -1 for the topic's own row, topic -1 for no row.
    struct Place {
        int topic = -1;
        int subtopic = -1;
        bool operator==(const Place &) const = default;
    };
    // A search hit and the row it shows with the topics before it closed.
    struct Hit {
        int section = -1;
        int topic = -1;
        int subtopic = -1;
        int row() const { return subtopic < 0 ? topic : topic + subtopic + 1; }
        bool operator==(const Hit &) const = default;
    };

    // titles [section][topic], subtitles [section][topic][subtopic]; open sections
    // [section], open topics [section][topic].
    CourseTree(const QList<QStringList> &titles, const QList<QList<QStringList>> &subtitles,
               QStringList &openSections, QList<QStringList> &openTopics);

    int sectionCount() const { return static_cast<int>(titles_.size()); }
    int rowCount(int section) const;
    Place placeOfRow(int section, int row) const;
    bool isLeafTopic(int section, int topic) const;

    // A section header's tap: opens a closed section and closes every other one, or
    // closes an open one. Topics keep their state.
    void tapSection(int section);
    // A topic with subtopics: shows them and hides those of the section's other
    // topics, or hides them.
    void tapTopic(int section, int topic);
    // Every section closed and every topic's subtopics hidden.
    void closeAll();
    void closeSections();

    // Closes everything, then finds hit number `count` of `text` (case-insensitive) in
    // the titles and subtitles, in list order, and opens its section (and topic). Past
    // the last hit it wraps to the first and sets `count` to 0. Nothing for an empty
    // text or no hit at all.
    std::optional<Hit> search(const QString &text, int &count);

    // Buttons carry section * 1000 + row.
    static int tagOf(int section, int row) { return section * 1000 + row; }
    static int sectionOfTag(int tag) { return tag / 1000; }
    static int rowOfTag(int tag) { return tag % 1000; }

private:
    const QList<QStringList> &titles_;
    const QList<QList<QStringList>> &subtitles_;
    QStringList &openSections_;
    QList<QStringList> &openTopics_;
};

// The leaf statuses over the course screen's lists: statuses [section][topic][leaf]
// ("0" new, "1" opened, "2" done, as texts) and each section's sum.
class LeafStatuses {
public:
    using Place = CourseTree::Place;

    LeafStatuses(const QList<QStringList> &topicKeys, const QList<QList<QStringList>> &subtopicKeys,
                 QStringList &sums, QList<QList<QStringList>> &statuses);

    // The key of a leaf row: a subtopic's, or a leaf topic's.
    QString keyOf(int section, const Place &place) const;
    int statusOf(int section, const Place &place) const;
    // Sets a leaf's status and keeps the section's sum with it.
    void set(int section, const Place &place, int status);

    // The lists of a freshly loaded course from the stored statuses (per section, in
    // leaf order): the statuses per topic, the sums, and twice the leaf counts.
    void load(const QList<QList<int>> &stored, QStringList &twiceLeaves);

private:
    const QList<QStringList> &topicKeys_;
    const QList<QList<QStringList>> &subtopicKeys_;
    QStringList &sums_;
    QList<QList<QStringList>> &statuses_;
};

// Leaf statuses: "0" new, "1" opened, "2" done, as texts.
namespace leafstatus {

// The image of a status on the row's status button.
QString imageOf(const QString &status);
// Opening a leaf's page: new becomes opened, the rest stays.
int opened(int status);
// The status button: done becomes new, anything else done.
int toggled(int status);
// A section's ring: done * 100 / all, 0 when the section has no leaves.
int ringPercent(int statusSum, int twiceLeaves);
// A section's percentage: the summed exercise percentages over its number of
// exercises, 100 for a section without exercises.
int sectionPercent(int summedPercentages, int exercises);

// The leaf keys of a section in list order: a topic's subtopics, or the topic itself.
QStringList leafKeys(const QStringList &topicKeys, const QList<QStringList> &subtopicKeys);
// The statuses of leafKeys(), in order, as texts grouped per topic ([topic][leaf]).
QList<QStringList> perTopic(const QList<QStringList> &subtopicKeys, const QList<int> &statuses);
// The sum of a section's statuses.
int sum(const QList<QStringList> &perTopic);
int leafCount(const QList<QStringList> &perTopic);

} // namespace leafstatus

} // namespace grammar

/*
 * Implements the course's topic list over lists the caller owns: CourseTree and LeafStatuses keep
 * references, so those lists must outlive them and every change lands in the caller's lists.
 * CourseTree maps a section's rows to topics and subtopics from the "0"/"1" open flags, and
 * changes those flags on taps and searches. LeafStatuses reads and writes per-leaf status texts
 * and keeps each section's sum in step. The leafstatus helpers group stored statuses per topic for
 * load() and compute the figures shown per section.
 */
#include "grammar/course/CourseTree.h"

#include <algorithm>

namespace grammar {

namespace {
const QString kClosed = QStringLiteral("0");
const QString kOpen = QStringLiteral("1");
} // namespace

CourseTree::CourseTree(const QList<QStringList> &titles, const QList<QList<QStringList>> &subtitles,
                       QStringList &openSections, QList<QStringList> &openTopics)
    : titles_(titles), subtitles_(subtitles), openSections_(openSections), openTopics_(openTopics)
{
}

bool CourseTree::isLeafTopic(int section, int topic) const
{
    // value() gives an empty list out of range, so an unknown section or topic counts as a leaf.
    return subtitles_.value(section).value(topic).isEmpty();
}

int CourseTree::rowCount(int section) const
{
    if (section < 0 || section >= titles_.size() || section >= openSections_.size())
        return 0;
    if (openSections_[section] == kClosed)
        return 0;
    // Example: topic A with 2 subtopics, open, and topic B with 3, closed, give 1 + 2 + 1 = 4
    // rows.
    int rows = 0;
    for (int i = 0; i < titles_[section].size(); ++i) {
        rows += 1;
        // A missing topic flag reads as an empty text, which is not "0", so such a topic counts as
        // open.
        if (openTopics_.value(section).value(i) != kClosed)
            rows += static_cast<int>(subtitles_.value(section).value(i).size());
    }
    return rows;
}

CourseTree::Place CourseTree::placeOfRow(int section, int row) const
{
    Place place;
    // Whether the section is open is not checked; rows are counted as if it were.
    if (section < 0 || section >= titles_.size() || row < 0)
        return place;
    // h is the row of topic i; with the example above, row 2 is A's subtopic 1, row 3 is topic B,
    // and row 4 leaves topic at -1.
    int h = 0;
    for (int i = 0; i < titles_[section].size(); ++i) {
        const int v = openTopics_.value(section).value(i) != kClosed
            ? static_cast<int>(subtitles_.value(section).value(i).size())
            : 0;
        if (row < h + v + 1) {
            place.topic = i;
            place.subtopic = row == h ? -1 : row - h - 1;
            return place;
        }
        h += v + 1;
    }
    return place;
}

void CourseTree::tapSection(int section)
{
    if (section < 0 || section >= openSections_.size())
        return;
    if (openSections_[section] == kClosed) {
        // So at most one section is open at a time.
        closeSections();
        openSections_[section] = kOpen;
    } else {
        openSections_[section] = kClosed;
    }
}

void CourseTree::tapTopic(int section, int topic)
{
    if (section < 0 || section >= openTopics_.size() || topic < 0 || topic >= openTopics_[section].size())
        return;
    QStringList &open = openTopics_[section];
    if (open[topic] == kClosed) {
        // Opening a topic closes the section's other topics.
        for (QString &entry : open)
            entry = kClosed;
        open[topic] = kOpen;
    } else {
        open[topic] = kClosed;
    }
}

void CourseTree::closeSections()
{
    for (QString &open : openSections_)
        open = kClosed;
}

void CourseTree::closeAll()
{
    for (int s = 0; s < openSections_.size(); ++s) {
        openSections_[s] = kClosed;
        if (s < openTopics_.size())
            openTopics_[s] = QStringList(titles_.value(s).size(), kClosed);
    }
}

std::optional<CourseTree::Hit> CourseTree::search(const QString &text, int &count)
{
    // Runs before the empty check, so even an empty search closes everything.
    closeAll();
    if (text.isEmpty())
        return std::nullopt;
    const QString q = text.toLower();
    // A topic hit opens only its section; a subtopic hit also opens its topic so the row shows.
    const auto open = [this](const Hit &hit) {
        if (hit.section < openSections_.size())
            openSections_[hit.section] = kOpen;
        if (hit.subtopic >= 0 && hit.section < openTopics_.size() && hit.topic < openTopics_[hit.section].size())
            openTopics_[hit.section][hit.topic] = kOpen;
        return hit;
    };
    for (;;) {
        // Hits are counted in list order: a topic's title, then its subtitles, each match counting
        // once.
        int hit = 0;
        for (int s = 0; s < titles_.size(); ++s) {
            for (int i = 0; i < titles_[s].size(); ++i) {
                if (titles_[s][i].toLower().contains(q)) {
                    if (hit == count)
                        return open(Hit{s, i, -1});
                    ++hit;
                }
                const QStringList subtitles = subtitles_.value(s).value(i);
                for (int k = 0; k < subtitles.size(); ++k) {
                    if (!subtitles[k].toLower().contains(q))
                        continue;
                    if (hit == count)
                        return open(Hit{s, i, k});
                    ++hit;
                }
            }
        }
        // With count 0 and no hit there is no match at all; otherwise a second pass with count 0
        // returns the first hit, e.g. count 3 with 3 hits yields hit 0.
        if (count == 0)
            return std::nullopt;
        count = 0; // past the last hit: back to the first
    }
}

LeafStatuses::LeafStatuses(const QList<QStringList> &topicKeys, const QList<QList<QStringList>> &subtopicKeys,
                           QStringList &sums, QList<QList<QStringList>> &statuses)
    : topicKeys_(topicKeys), subtopicKeys_(subtopicKeys), sums_(sums), statuses_(statuses)
{
}

QString LeafStatuses::keyOf(int section, const Place &place) const
{
    return place.subtopic < 0 ? topicKeys_.value(section).value(place.topic)
                              : subtopicKeys_.value(section).value(place.topic).value(place.subtopic);
}

int LeafStatuses::statusOf(int section, const Place &place) const
{
    // A topic's own place reads index 0, the single status of a leaf topic; missing entries read
    // as 0.
    return statuses_.value(section).value(place.topic).value(std::max(place.subtopic, 0)).toInt();
}

void LeafStatuses::set(int section, const Place &place, int status)
{
    if (section < 0 || section >= statuses_.size() || place.topic < 0 || place.topic >= statuses_[section].size())
        return;
    // Read before writing so the sum moves by the difference: sum "5", old 1, new 2 gives "6".
    const int old = statusOf(section, place);
    QStringList &leaves = statuses_[section][place.topic];
    const int index = std::max(place.subtopic, 0);
    // An index past the topic's statuses changes nothing, the sum included.
    if (index >= leaves.size())
        return;
    leaves[index] = QString::number(status);
    if (section < sums_.size())
        sums_[section] = QString::number(sums_[section].toInt() + status - old);
}

void LeafStatuses::load(const QList<QList<int>> &stored, QStringList &twiceLeaves)
{
    // All three lists are rebuilt from scratch; a section missing from `stored` gets empty
    // statuses and a sum of 0.
    statuses_.clear();
    sums_.clear();
    twiceLeaves.clear();
    for (int s = 0; s < topicKeys_.size(); ++s) {
        const QList<QStringList> perTopic = leafstatus::perTopic(subtopicKeys_.value(s), stored.value(s));
        statuses_ << perTopic;
        sums_ << QString::number(leafstatus::sum(perTopic));
        // Twice the leaves is the highest sum possible, every leaf at status 2; ringPercent
        // divides by it.
        twiceLeaves << QString::number(2 * leafstatus::leafCount(perTopic));
    }
}

namespace leafstatus {

QString imageOf(const QString &status)
{
    // A non-numeric text reads as 0 and shows the start image; every value other than 0 and 1
    // shows the finish image.
    switch (status.toInt()) {
    case 0:
        return QStringLiteral("image_grammar_status_start");
    case 1:
        return QStringLiteral("image_grammar_status_select");
    default:
        return QStringLiteral("image_grammar_status_finish");
    }
}

int opened(int status)
{
    // 0 becomes 1; 1 and 2 stay as they are.
    return status == 0 ? 1 : status;
}

int toggled(int status)
{
    // 2 becomes 0; 0 and 1 both become 2.
    return status == 2 ? 0 : 2;
}

int ringPercent(int statusSum, int twiceLeaves)
{
    // Integer division: sum 3 over 8 gives 37.
    return twiceLeaves == 0 ? 0 : statusSum * 100 / twiceLeaves;
}

int sectionPercent(int summedPercentages, int exercises)
{
    // Truncates: 250 over 3 exercises gives 83.
    return exercises == 0 ? 100 : summedPercentages / exercises;
}

QStringList leafKeys(const QStringList &topicKeys, const QList<QStringList> &subtopicKeys)
{
    QStringList keys;
    for (int i = 0; i < topicKeys.size(); ++i) {
        const QStringList subtopics = subtopicKeys.value(i);
        if (subtopics.isEmpty())
            keys << topicKeys[i];
        else
            keys << subtopics;
    }
    return keys;
}

QList<QStringList> perTopic(const QList<QStringList> &subtopicKeys, const QList<int> &statuses)
{
    QList<QStringList> grouped;
    qsizetype next = 0;
    for (const QStringList &subtopics : subtopicKeys) {
        // A leaf topic takes one status. Example: subtopics [[], [a, b]] with statuses [2, 1, 0]
        // give [["2"], ["1", "0"]]; too few statuses leave later groups short or empty, and extra
        // ones are ignored.
        const qsizetype n = subtopics.isEmpty() ? 1 : subtopics.size();
        QStringList texts;
        for (qsizetype i = next; i < next + n && i < statuses.size(); ++i)
            texts << QString::number(statuses[i]);
        grouped << texts;
        next += n;
    }
    return grouped;
}

int sum(const QList<QStringList> &perTopic)
{
    int total = 0;
    for (const QStringList &statuses : perTopic) {
        for (const QString &status : statuses)
            total += status.toInt();
    }
    return total;
}

int leafCount(const QList<QStringList> &perTopic)
{
    int count = 0;
    // Counts the texts actually present, so a short stored list lowers the count.
    for (const QStringList &statuses : perTopic)
        count += static_cast<int>(statuses.size());
    return count;
}

} // namespace leafstatus

} // namespace grammar

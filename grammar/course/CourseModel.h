#pragma once

#include "app/GrammarStatistics.h"
#include "grammar/course/CourseContent.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class DudoConfig;

namespace grammar {

// The course without a window: its content, which sections and topics are open, the
// leaf statuses with each section's sums, the sections' exercise totals, the last tap
// and the search. The course screen shows what the model holds and hands it its taps;
// the model reads and stores through the content reader and the statistics store.
//
// A leaf (a topic without subtopics, or a subtopic) has a status: 0 new, 1 opened,
// 2 done.
class CourseModel {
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
    // A topic in the list: whether its subtopics are shown, and the status of each of
    // its leaves (its own for a leaf topic, one per subtopic otherwise).
    struct TopicState {
        bool otkritost2 = false;
        QList<int> stat2;
        bool operator==(const TopicState &) const = default;
    };
    // A section in the list: open or closed, its topics, the sum of its leaves'
    // statuses and twice its number of leaves.
    struct SectionState {
        bool otkritost1 = false;
        QList<TopicState> topics;
        int stat1 = 0;
        int stat1all = 0;
        bool operator==(const SectionState &) const = default;
    };
    // A section's stored exercise figures: right and wrong answers, and its percentage.
    struct SectionTotals {
        qint64 statda = 0;
        qint64 statnet = 0;
        int statprocent = 0;
        bool operator==(const SectionTotals &) const = default;
    };
    // What was tapped last: level 0 a section header, 1 a topic with subtopics, 2 a
    // leaf row; section, row and topic of the tap; -1 for none.
    struct Selection {
        int currentclicklevel = -1;
        int currentsection = -1;
        int currentrow = -1;
        int currenttrueindex = -1;
        bool operator==(const Selection &) const = default;
    };

    // --- loading ---
    // The course's settings into `mc` before its first load: the interface and the
    // three explanation-language slots from the settings store (slot 1 chosen for a
    // screen `width` wide on the first run), the grammar module's interface texts, and
    // no course languages yet.
    static void prepareConfig(DudoConfig &mc, int width);
    // Reads the course in the languages of `mc`'s slots and the stored leaf statuses
    // (a leaf met for the first time gets its row with status 0). Everything closed.
    void load(const DudoConfig &mc);
    // The same from content already read and the stored statuses per section, in leaf
    // order (leaves past the end of a section's list have no status and count for none).
    void setContent(CourseContent content, const QList<QList<int>> &stored);
    // Reads each section's exercise totals from the statistics store.
    void loadTotals();
    // Each section's totals from the store's sums; a shorter list leaves the later
    // sections without figures.
    void setTotals(const QList<GrammarStatistics::SectionTotals> &sums);
    // The selection and the search count back to their start.
    void resetSelection();

    // --- content ---
    int sectionCount() const { return static_cast<int>(content_.sections.size()); }
    const QList<CourseSection> &sections() const { return content_.sections; }
    // Section s; an empty one for a section that is not there.
    const CourseSection &section(int s) const;
    const QStringList &allkeyslangs1() const { return content_.allkeyslangs1; }
    // The decrypted page of a leaf; nothing for a leaf without one.
    std::optional<QString> readPage(const DudoConfig &mc, int section, const Place &place) const;
    // The document of a page `text` of a section: its exercise buttons carry the stored
    // figures of their exercises (read in one go) and their titles in the texts of
    // `textOf`. Nothing for a section that is not there.
    std::optional<CoursePage::Built> buildPage(int section, const QString &text,
                                               const std::function<QString(const QString &)> &textOf,
                                               const PageStyle &style) const;

    // --- the list ---
    const SectionState &state(int s) const;
    // Per section from the first, as far as the figures could be read.
    const QList<SectionTotals> &totals() const { return totals_; }
    const Selection &selection() const { return selection_; }
    int poiskcount() const { return poiskcount_; }

    int rowCount(int section) const;
    Place placeOfRow(int section, int row) const;
    bool isLeafTopic(int section, int topic) const;
    bool isOpen(int section) const { return state(section).otkritost1; }
    bool isTopicOpen(int section, int topic) const { return state(section).topics.value(topic).otkritost2; }

    // A section header's tap: opens a closed section and closes every other one, or
    // closes an open one. Topics keep their state. Selects the header; false (and
    // nothing changes) for a section that is not there.
    bool tapSection(int section);
    // A topic with subtopics: shows them and hides those of the section's other
    // topics, or hides them.
    void tapTopic(int section, int topic);
    // Every section closed and every topic's subtopics hidden.
    void closeAll();
    void closeSections();

    // The tap level of the row taps that follow.
    void setClickLevel(int level) { selection_.currentclicklevel = level; }
    // Makes a section the current one, as a page of it is shown.
    void selectSection(int section) { selection_.currentsection = section; }
    // The row a tap names made the current section and row (and its topic the current
    // one); topic -1 when it names no row.
    Place selectRow(int section, int row);

    // --- search ---
    // Closes everything, then finds hit number `count` of `text` (case-insensitive) in
    // the titles and subtitles, in list order, and opens its section (and topic). Past
    // the last hit it wraps to the first and sets `count` to 0. Nothing for an empty
    // text or no hit at all.
    std::optional<Hit> search(const QString &text, int &count);
    // The search as the search bar runs it, at the model's own count: a changed text
    // starts again from the first hit, the search button goes on to the next.
    void startSearch() { poiskcount_ = 0; }
    void nextSearchHit() { poiskcount_ += 1; }
    std::optional<Hit> search(const QString &text) { return search(text, poiskcount_); }

    // --- statuses ---
    // The key of a leaf row: a subtopic's, or a leaf topic's.
    QString keyOf(int section, const Place &place) const;
    int statusOf(int section, const Place &place) const;
    // A section's ring: done * 100 / all.
    int ringPercent(int section) const;
    // Sets a leaf's status in memory and keeps the section's sum with it.
    void setStatus(int section, const Place &place, int status);
    // Opening a leaf: new becomes opened, shown and stored. True when it changed.
    bool markOpened(int section, const Place &place);
    // The status button of a leaf: done becomes new, anything else done, shown and
    // stored. False for a topic with subtopics, which has no status of its own.
    bool toggleStatus(int section, const Place &place);

    // Buttons carry section * 1000 + row.
    static int tagOf(int section, int row) { return section * 1000 + row; }
    static int sectionOfTag(int tag) { return tag / 1000; }
    static int rowOfTag(int tag) { return tag % 1000; }

private:
    // A leaf's status, in memory and in the statistics store.
    void changeStatus(int section, const Place &place, int status);

    CourseContent content_;
    QList<SectionState> states_;
    QList<SectionTotals> totals_;
    Selection selection_;
    int poiskcount_ = 0;
};

// Leaf statuses: 0 new, 1 opened, 2 done.
namespace leafstatus {

// The image of a status on the row's status button.
QString imageOf(int status);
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
QStringList leafKeys(const QList<CourseTopic> &topics);
// A section's list state from its statuses in leaf order: closed, the statuses
// grouped per topic, their sum and twice the number of leaves.
CourseModel::SectionState sectionState(const QList<CourseTopic> &topics, const QList<int> &statuses);

} // namespace leafstatus

} // namespace grammar

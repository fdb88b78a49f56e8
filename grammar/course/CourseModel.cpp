/*
 * CourseModel holds the course list's state without any window. load reads the content and the
 * stored leaf statuses, and setContent groups those statuses per topic into one SectionState per
 * section. loadTotals and setTotals add each section's exercise figures. Taps, row selection and
 * search open and close sections and topics in states_, and rowCount and placeOfRow turn the open
 * topics into a flat row list. Status changes go through setStatus, which keeps the section sum in
 * step, and changeStatus, which also writes to the statistics store; the leafstatus helpers hold
 * the status arithmetic.
 */
#include "grammar/course/CourseModel.h"

#include "app/DudoConfig.h"
#include "app/MainInterface.h"

#include <algorithm>

namespace grammar {

namespace {

// These are returned by reference from section() and state() for an index out of range. Because
// they are namespace-scope objects, the reference stays valid for the whole program.
const CourseSection kNoSection;
const CourseModel::SectionState kNoState;

} // namespace

// ---- loading ----

void CourseModel::prepareConfig(DudoConfig &mc, int width)
{
    MainInterface::takeChosenLanguage(mc);
    ChosenLanguages &l = mc.languages();
    // Each stored slot value is read by key from the settings store, so a key that was never
    // stored gives a null QString.
    const auto stored = [&mc](const char *key) { return mc.settings().setting(QString::fromLatin1(key)); };
    l.chosengrammarlangkey = stored("chosengrammarlangkey");
    l.chosengrammarlangstring = stored("chosengrammarlangstring");
    // Only slot 1 falls back to a first-run choice; slots 2 and 3 are read after it as they are
    // stored.
    if (l.chosengrammarlangkey.isNull())
        mc.firstsborgrammarlangandsettings(width);
    l.chosengrammarlangkey2 = stored("chosengrammarlangkey2");
    l.chosengrammarlangstring2 = stored("chosengrammarlangstring2");
    l.chosengrammarlangkey3 = stored("chosengrammarlangkey3");
    l.chosengrammarlangstring3 = stored("chosengrammarlangstring3");

    const QVariantMap &module = mc.settings_module_grammar();
    mc.texts().localization_grammar =
        mc.localizationwithbase(module.value(QStringLiteral("bazalocalizationname")).toString(),
                                module.value(QStringLiteral("bazalocalizationtable")).toString());
    l.grammarlangs.clear();
}

void CourseModel::load(const DudoConfig &mc)
{
    CourseContent content = CourseContent::load(mc);
    // One entry per section, in content order, holding the leaf keys in list order. leafStatuses
    // answers with one status list per entry in the same order, which setContent relies on.
    QList<GrammarStatistics::SectionLeaves> leaves;
    for (const CourseSection &s : std::as_const(content.sections))
        leaves.append({s.tableskeylang1, s.bases1, leafstatus::leafKeys(s.topics)});
    bool rowsStored = true;
    const QList<QList<int>> stored = GrammarStatistics().leafStatuses(leaves, &rowsStored);
    // A leaf left without its row still reads 0; its row is made when its status is stored.
    if (!rowsStored)
        qWarning("Course: the statuses of new topics were not stored");
    setContent(std::move(content), stored);
}

void CourseModel::setContent(CourseContent content, const QList<QList<int>> &stored)
{
    content_ = std::move(content);
    states_.clear();
    // stored.value(s) gives an empty list when fewer sections were stored. That section then has
    // no leaf statuses, so its stat1 and stat1all are 0 and its ring reads 0.
    for (int s = 0; s < content_.sections.size(); ++s)
        states_ << leafstatus::sectionState(content_.sections[s].topics, stored.value(s));
}

void CourseModel::loadTotals()
{
    QList<GrammarStatistics::Section> sections;
    for (const CourseSection &s : std::as_const(content_.sections))
        sections.append({s.tableskeylang1, s.bases1});
    setTotals(GrammarStatistics().sectionTotals(sections));
}

void CourseModel::setTotals(const QList<GrammarStatistics::SectionTotals> &sums)
{
    totals_.clear();
    for (int s = 0; s < sums.size(); ++s) {
        // If sums is longer than the sections, section(s) yields the empty section. With 0
        // exercises its percentage becomes 100. Otherwise, for example, a summed 150 over 2
        // exercises gives 75.
        const int exercises = static_cast<int>(section(s).exercises.size());
        totals_ << SectionTotals{sums[s].da, sums[s].net, leafstatus::sectionPercent(sums[s].procent, exercises)};
    }
}

void CourseModel::resetSelection()
{
    selection_ = Selection{};
    poiskcount_ = 0;
}

// ---- content ----

const CourseSection &CourseModel::section(int s) const
{
    // Every reader of section data goes through here, so a stale or negative index gives empty
    // content rather than an out-of-range access.
    return s >= 0 && s < content_.sections.size() ? content_.sections[s] : kNoSection;
}

const CourseModel::SectionState &CourseModel::state(int s) const
{
    return s >= 0 && s < states_.size() ? states_[s] : kNoState;
}

std::optional<QString> CourseModel::readPage(const DudoConfig &mc, int s, const Place &place) const
{
    const CourseSection &sec = section(s);
    return CourseContent::readPage(mc, sec.bases1, sec.tablesdata1, keyOf(s, place));
}

std::optional<CoursePage::Built> CourseModel::buildPage(int s, const QString &text,
                                                       const std::function<QString(const QString &)> &textOf,
                                                       const PageStyle &style) const
{
    // This check is made before anything is read, so a bad index returns nothing instead of a page
    // built from the empty section.
    if (s < 0 || s >= sectionCount())
        return std::nullopt;
    const QList<CourseExercise> &catalogue = section(s).exercises;
    const QString &kl = section(s).tableskeylang1;
    const QList<CoursePage::Placeholder> placeholders = CoursePage::placeholders(text);
    const QList<ExerciseLink> links = CoursePage::linksOn(placeholders, catalogue, kl);
    QList<GrammarStatistics::ExerciseKey> keys;
    for (const ExerciseLink &link : links)
        keys << link.statisticsKey();
    // pageFigures answers in the order of keys. figuresByLink pairs each answer with its link by
    // position, so the keys must be built from links in the same order.
    const auto figures = CoursePage::figuresByLink(links, GrammarStatistics().pageFigures(keys));
    return CoursePage::build(text, placeholders, catalogue, kl, textOf, figures, style);
}

// ---- the list ----

bool CourseModel::isLeafTopic(int s, int topic) const
{
    return section(s).topics.value(topic).isLeaf();
}

int CourseModel::rowCount(int s) const
{
    // A closed section shows no rows; only its header is drawn. For example, topic A with 2
    // subtopics shown, followed by leaf topic B, gives 1 + 2 + 1 = 4 rows.
    if (s < 0 || s >= sectionCount() || !state(s).otkritost1)
        return 0;
    const QList<CourseTopic> &topics = section(s).topics;
    int rows = 0;
    for (int i = 0; i < topics.size(); ++i) {
        rows += 1;
        if (isTopicOpen(s, i))
            rows += static_cast<int>(topics[i].subtopics.size());
    }
    return rows;
}

CourseModel::Place CourseModel::placeOfRow(int s, int row) const
{
    Place place;
    if (s < 0 || s >= sectionCount() || row < 0)
        return place;
    const QList<CourseTopic> &topics = section(s).topics;
    int h = 0;
    for (int i = 0; i < topics.size(); ++i) {
        const int v = isTopicOpen(s, i) ? static_cast<int>(topics[i].subtopics.size()) : 0;
        // h is the row of topic i's own row, and v counts its shown subtopics. With A open with 2
        // subtopics and then B, row 2 falls in A as subtopic 2-0-1 = 1. Row 3 skips A (h becomes
        // 3) and lands on B's own row with subtopic -1. A row past the end keeps topic -1.
        if (row < h + v + 1) {
            place.topic = i;
            place.subtopic = row == h ? -1 : row - h - 1;
            return place;
        }
        h += v + 1;
    }
    return place;
}

bool CourseModel::tapSection(int s)
{
    if (s < 0 || s >= states_.size())
        return false;
    selection_.currentclicklevel = 0;
    selection_.currentsection = s;
    // Opening a section closes every other one first, so at most one section is open after a tap.
    // The topics' otkritost2 flags are not touched, so a reopened section shows the topics it had
    // open before.
    if (!states_[s].otkritost1) {
        closeSections();
        states_[s].otkritost1 = true;
    } else {
        states_[s].otkritost1 = false;
    }
    return true;
}

void CourseModel::tapTopic(int s, int topic)
{
    if (s < 0 || s >= states_.size() || topic < 0 || topic >= states_[s].topics.size())
        return;
    QList<TopicState> &topics = states_[s].topics;
    // Within one section only one topic shows its subtopics: opening one hides the rest, and
    // tapping the open one hides it.
    if (!topics[topic].otkritost2) {
        for (TopicState &t : topics)
            t.otkritost2 = false;
        topics[topic].otkritost2 = true;
    } else {
        topics[topic].otkritost2 = false;
    }
}

void CourseModel::closeSections()
{
    for (SectionState &s : states_)
        s.otkritost1 = false;
}

void CourseModel::closeAll()
{
    for (SectionState &s : states_) {
        s.otkritost1 = false;
        for (TopicState &t : s.topics)
            t.otkritost2 = false;
    }
}

CourseModel::Place CourseModel::selectRow(int s, int row)
{
    if (s < 0 || s >= sectionCount())
        return {};
    selection_.currentsection = s;
    selection_.currentrow = row;
    const Place place = placeOfRow(s, row);
    // A row that names no topic leaves currenttrueindex at its previous value, while currentrow
    // still takes the tapped row.
    if (place.topic >= 0)
        selection_.currenttrueindex = place.topic;
    return place;
}

// ---- search ----

std::optional<CourseModel::Hit> CourseModel::search(const QString &text, int &count)
{
    // Everything is closed first, so after a hit only that hit's section, and its topic for a
    // subtopic hit, is open.
    closeAll();
    if (text.isEmpty())
        return std::nullopt;
    const QString q = text.toLower();
    const auto open = [this](const Hit &hit) {
        if (hit.section < states_.size()) {
            SectionState &s = states_[hit.section];
            s.otkritost1 = true;
            // Only a subtopic hit opens its topic; a title hit is already visible once its section
            // is open.
            if (hit.subtopic >= 0 && hit.topic < s.topics.size())
                s.topics[hit.topic].otkritost2 = true;
        }
        return hit;
    };
    // Hits are counted in list order, with a topic's title before its own subtitles. If count
    // passes the last hit, the scan runs again from hit 0. For example, with 3 hits and count 5,
    // the first pass finds nothing, count becomes 0 and the second pass returns the first hit. A
    // negative count takes the same path.
    for (;;) {
        int hit = 0;
        for (int s = 0; s < sectionCount(); ++s) {
            const QList<CourseTopic> &topics = content_.sections[s].topics;
            for (int i = 0; i < topics.size(); ++i) {
                if (topics[i].truetitles2.toLower().contains(q)) {
                    if (hit == count)
                        return open(Hit{s, i, -1});
                    ++hit;
                }
                const QList<CourseSubtopic> &subtopics = topics[i].subtopics;
                for (int k = 0; k < subtopics.size(); ++k) {
                    if (!subtopics[k].truesubtitles2.toLower().contains(q))
                        continue;
                    if (hit == count)
                        return open(Hit{s, i, k});
                    ++hit;
                }
            }
        }
        // With count already 0, a pass that found nothing means there is no hit at all, and this
        // check ends the loop.
        if (count == 0)
            return std::nullopt;
        count = 0; // past the last hit: back to the first
    }
}

// ---- statuses ----

QString CourseModel::keyOf(int s, const Place &place) const
{
    const QList<CourseTopic> &topics = section(s).topics;
    if (place.topic < 0 || place.topic >= topics.size())
        return QString();
    const CourseTopic &topic = topics[place.topic];
    // value() gives a default subtopic for an index out of range, so such a place yields that
    // subtopic's key rather than an out-of-range access.
    return place.subtopic < 0 ? topic.truetitles2keys : topic.subtopics.value(place.subtopic).truesubtitles2keys;
}

int CourseModel::statusOf(int s, const Place &place) const
{
    // A topic's own row reads index 0. For a leaf topic that is its own status; for a topic with
    // subtopics it is the first subtopic's status. A missing entry reads 0.
    return state(s).topics.value(place.topic).stat2.value(std::max(place.subtopic, 0));
}

int CourseModel::ringPercent(int s) const
{
    return leafstatus::ringPercent(state(s).stat1, state(s).stat1all);
}

void CourseModel::setStatus(int s, const Place &place, int status)
{
    if (s < 0 || s >= states_.size() || place.topic < 0 || place.topic >= states_[s].topics.size())
        return;
    // The old status is read before the write, so that stat1 changes only by the difference. For
    // example, opened 1 becoming done 2 adds 1.
    const int old = statusOf(s, place);
    QList<int> &leaves = states_[s].topics[place.topic].stat2;
    const int index = std::max(place.subtopic, 0);
    // A leaf without a stored status has no slot, so nothing changes and stat1 stays the sum of
    // the existing entries.
    if (index >= leaves.size())
        return;
    leaves[index] = status;
    states_[s].stat1 += status - old;
}

void CourseModel::changeStatus(int s, const Place &place, int status)
{
    setStatus(s, place, status);
    const CourseSection &sec = section(s);
    // The status in memory is already changed when the store write fails; only a warning is
    // logged.
    if (!GrammarStatistics().setLeafStatus(sec.tableskeylang1, sec.bases1, keyOf(s, place), status))
        qWarning("Course: the topic's status was not stored");
}

bool CourseModel::markOpened(int s, const Place &place)
{
    const int old = statusOf(s, place);
    // Only a new leaf changes here. Opened and done leaves keep their status, and nothing is
    // written to the store.
    if (old != 0)
        return false;
    changeStatus(s, place, leafstatus::opened(old));
    return true;
}

bool CourseModel::toggleStatus(int s, const Place &place)
{
    // A topic row with subtopics has no status of its own; without this check it would toggle its
    // first subtopic's status.
    if (place.topic < 0 || (place.subtopic < 0 && !isLeafTopic(s, place.topic)))
        return false;
    changeStatus(s, place, leafstatus::toggled(statusOf(s, place)));
    return true;
}

namespace leafstatus {

QString imageOf(int status)
{
    switch (status) {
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
    return status == 0 ? 1 : status;
}

int toggled(int status)
{
    return status == 2 ? 0 : 2;
}

int ringPercent(int statusSum, int twiceLeaves)
{
    // Done counts 2, so twiceLeaves is the largest possible sum. For example, statuses 2, 1 and 0
    // over 2 leaves plus 1 gives 3 * 100 / 6 = 50, with integer division truncating.
    return twiceLeaves == 0 ? 0 : statusSum * 100 / twiceLeaves;
}

int sectionPercent(int summedPercentages, int exercises)
{
    // Integer division truncates, so 199 summed over 2 exercises gives 99.
    return exercises == 0 ? 100 : summedPercentages / exercises;
}

QStringList leafKeys(const QList<CourseTopic> &topics)
{
    QStringList keys;
    for (const CourseTopic &topic : topics) {
        // The order and grouping here must match sectionState, which takes 1 status for a leaf
        // topic and one per subtopic otherwise.
        if (topic.isLeaf())
            keys << topic.truetitles2keys;
        for (const CourseSubtopic &subtopic : topic.subtopics)
            keys << subtopic.truesubtitles2keys;
    }
    return keys;
}

CourseModel::SectionState sectionState(const QList<CourseTopic> &topics, const QList<int> &statuses)
{
    CourseModel::SectionState state;
    qsizetype next = 0;
    int leaves = 0;
    for (const CourseTopic &topic : topics) {
        const qsizetype n = topic.isLeaf() ? 1 : topic.subtopics.size();
        CourseModel::TopicState t;
        // Each topic takes its share starting from next. When the status list runs out, later
        // topics get fewer or no entries, and those leaves count neither in stat1 nor in stat1all.
        for (qsizetype i = next; i < next + n && i < statuses.size(); ++i) {
            t.stat2 << statuses[i];
            state.stat1 += statuses[i];
        }
        leaves += static_cast<int>(t.stat2.size());
        state.topics << t;
        next += n;
    }
    state.stat1all = 2 * leaves;
    return state;
}

} // namespace leafstatus

} // namespace grammar

/*
 * Turns a chapter's styled text into a fill-in drill and serves it one gap at a time. build swaps
 * each listed word for a gap run whose attributes carry the word as written and as listed. restyle
 * reapplies fonts and colours by those tags, and firstGap finds the next open gap. choices draws
 * its answers from the cut-word groups, and markCurrent and fill rewrite one gap in place. The
 * tags inside the text are the only state these functions share.
 */
#include "main/reading/DrillText.h"

#include "platform/Regex.h"

#include <QRegularExpression>

#include <algorithm>

using platform::Regex;
using platform::StyledText;
using platform::TextRange;

namespace reading {

namespace DrillText {

namespace {

using Runs = QList<QPair<qsizetype, StyledText::Attributes>>;

// A gap made while building, in the coordinates of the text being built and of the
// chapter's own text.
struct GapRecord {
    qsizetype position = 0;       // of its "___" in the text being built
    qsizetype sourcePosition = 0; // of its word in the chapter's text
    qsizetype sourceLength = 0;
    QString word;   // as written
    QString listed; // as listed
    bool revealed = false;
};

StyledText::Attributes gapAttributes(StyledText::Attributes base, const QString &word, const QString &listed,
                                     const DrillStyle &style)
{
    // A gap never keeps a filled word's tag. A null listed form drops Tag2Key, and firstGap then
    // falls back to the word itself.
    base.remove(TagTrueKey);
    base.insert(StyledText::FontKey, style.boldfont);
    base.insert(StyledText::ColorKey, Yellow);
    base.insert(TagKey, word);
    if (listed.isNull())
        base.remove(Tag2Key);
    else
        base.insert(Tag2Key, listed);
    return base;
}

StyledText::Attributes filledAttributes(StyledText::Attributes base, const QString &word, const DrillStyle &style)
{
    // Dropping both gap tags makes firstGap pass over this run from now on.
    base.remove(TagKey);
    base.remove(Tag2Key);
    base.insert(StyledText::FontKey, style.boldfont);
    base.insert(StyledText::ColorKey, Green);
    base.insert(TagTrueKey, word);
    return base;
}

// Walks the runs of the chapter's text from left to right, handing out the attribute
// runs of consecutive ranges.
class RunCursor {
public:
    // Keeps the index of the current run and the position where that run starts, and only moves
    // forward, so each call must ask for a position at or after the previous one.
    explicit RunCursor(const Runs &runs) : runs_(runs) {}

    // Appends the runs over [from, from + length) to out; ranges must come in order.
    void copy(qsizetype from, qsizetype length, Runs &out)
    {
        seek(from);
        qsizetype at = from;
        const qsizetype end = from + length;
        // Splits the range at run borders: with runs of 4 and 6, copy(2, 5) appends 2 from the
        // first run and 3 from the second. Past the last run, the remainder becomes one run with
        // no attributes.
        while (at < end && index_ < runs_.size()) {
            const qsizetype runEnd = start_ + runs_[index_].first;
            const qsizetype take = std::min(end, runEnd) - at;
            out.append(qMakePair(take, runs_[index_].second));
            at += take;
            if (at >= runEnd) {
                start_ = runEnd;
                ++index_;
            }
        }
        if (at < end)
            out.append(qMakePair(end - at, StyledText::Attributes()));
    }
    // A position on a run border belongs to the run after it; past the end the attributes are
    // empty.
    StyledText::Attributes at(qsizetype position)
    {
        seek(position);
        return index_ < runs_.size() ? runs_[index_].second : StyledText::Attributes();
    }

private:
    void seek(qsizetype position)
    {
        while (index_ < runs_.size() && start_ + runs_[index_].first <= position) {
            start_ += runs_[index_].first;
            ++index_;
        }
    }

    const Runs &runs_;
    qsizetype index_ = 0;
    qsizetype start_ = 0;
};

} // namespace

// Matches only at the text's start or after a space, and only before a space or one of , . ! ? ;
// so a word before a colon, a quote or the text's end gets no gap. Group 2 is the word, escaped so
// its characters count literally.
QString gapPattern(const QString &word)
{
    return QStringLiteral("(^| )(") + QRegularExpression::escape(word) + QStringLiteral(")[ ,.!?;]");
}

// Searches each word in current, the text with the gaps made so far, but rebuilds the result from
// the chapter's source. Returns the gaps left open: gaps made minus gaps revealed.
int build(StyledText &text, const QStringList &words, const DrillStyle &style)
{
    restyle(text, style);
    const QString source = text.text();
    QString current = source;
    std::vector<GapRecord> gaps; // in text order

    // Words go in list order, so text already turned into a gap is no longer there for later words
    // to match.
    for (const QString &word : words) {
        if (word.isEmpty())
            continue;
        const Regex pattern(gapPattern(word), Regex::CaseInsensitive);
        const QList<QPair<qsizetype, qsizetype>> found = pattern.groupRanges(current, 2);
        if (found.isEmpty())
            continue;

        // One pass writes every match of this word as "___" and moves the gaps made
        // before it; the chapter's position of a new gap counts back over the earlier
        // gaps in front of it.
        QString next;
        next.reserve(current.size());
        std::vector<GapRecord> merged;
        merged.reserve(gaps.size() + size_t(found.size()));
        size_t g = 0;
        qsizetype copied = 0;   // of current
        qsizetype shift = 0;    // next position - current position, so far
        qsizetype backShift = 0; // current position - chapter position, so far
        for (const auto &[start, length] : found) {
            const QString written = current.mid(start, length);
            while (g < gaps.size() && gaps[g].position < start) {
                GapRecord moved = gaps[g];
                // Example: in "the house is big." the word house becomes a gap at 4, giving "the
                // ___ is big.". big then matches at 11, the earlier gap adds 3 - 5 = -2 to
                // backShift, and the new gap's chapter position is 11 + 2 = 13, where big stands.
                backShift += OpenGap.size() - moved.sourceLength;
                moved.position += shift;
                merged.push_back(std::move(moved));
                ++g;
            }
            next.append(QStringView(current).mid(copied, start - copied));
            GapRecord made;
            made.position = next.size();
            made.sourcePosition = start - backShift;
            made.sourceLength = written.size();
            made.word = written;
            made.listed = word;
            merged.push_back(std::move(made));
            next.append(OpenGap);
            copied = start + written.size();
            // Replacing house (5 letters) by ___ leaves a shift of -2 for everything after it.
            shift = next.size() - copied;
        }
        next.append(QStringView(current).mid(copied));
        for (; g < gaps.size(); ++g) {
            GapRecord moved = gaps[g];
            moved.position += shift;
            merged.push_back(std::move(moved));
        }
        current = std::move(next);
        gaps = std::move(merged);
    }

    // Two gaps separated by one space: the second shows its word (matched once over
    // the finished text; of three in a row only the middle one, of four the second
    // and the fourth).
    int revealed = 0;
    const Regex adjacent(QStringLiteral("___ (___)"), Regex::CaseInsensitive);
    for (const Regex::Match &m : adjacent.matches(current)) {
        const qsizetype second = m.starts.value(1);
        const qsizetype first = m.start;
        // The records stay sorted by position, so a binary search finds the gap that starts
        // exactly at a match; a match with no gap at that spot is skipped.
        auto find = [&gaps](qsizetype position) {
            auto it = std::lower_bound(gaps.begin(), gaps.end(), position,
                                       [](const GapRecord &r, qsizetype p) { return r.position < p; });
            return it != gaps.end() && it->position == position ? it : gaps.end();
        };
        auto a = find(first);
        auto b = find(second);
        if (a == gaps.end() || b == gaps.end())
            continue;
        b->revealed = true;
        ++revealed;
    }

    // The finished text: the chapter's own runs between the gaps, one run per gap.
    const Runs sourceRuns = text.runs();
    RunCursor cursor(sourceRuns);
    Runs runs;
    QString finished;
    finished.reserve(current.size());
    qsizetype sourceAt = 0;
    for (const GapRecord &gap : gaps) {
        const qsizetype plain = gap.sourcePosition - sourceAt;
        finished.append(QStringView(source).mid(sourceAt, plain));
        cursor.copy(sourceAt, plain, runs);
        // The gap takes the attributes of the chapter text under its word's first character, with
        // the gap's font, colour and tags laid over them.
        const StyledText::Attributes base = cursor.at(gap.sourcePosition);
        if (gap.revealed) {
            finished.append(gap.word);
            runs.append(qMakePair(gap.word.size(), filledAttributes(base, gap.word, style)));
        } else {
            finished.append(OpenGap);
            runs.append(qMakePair(OpenGap.size(), gapAttributes(base, gap.word, gap.listed, style)));
        }
        // Moves on by the word's length in the source, which differs from the gap's length.
        sourceAt = gap.sourcePosition + gap.sourceLength;
    }
    finished.append(QStringView(source).mid(sourceAt));
    cursor.copy(sourceAt, source.size() - sourceAt, runs);
    text = StyledText::fromRuns(finished, runs);
    return int(gaps.size()) - revealed;
}

// Bold is always stripped. Gap runs get the bold font in yellow and filled runs the bold font in
// green. All other text gets the plain font and colortext, or no colour when colortext is empty.
void restyle(StyledText &text, const DrillStyle &style)
{
    Runs runs = text.runs();
    for (auto &[length, attributes] : runs) {
        attributes.remove(StyledText::BoldKey);
        if (attributes.contains(TagKey)) {
            attributes.insert(StyledText::FontKey, style.boldfont);
            attributes.insert(StyledText::ColorKey, Yellow);
        } else if (attributes.contains(TagTrueKey)) {
            attributes.insert(StyledText::FontKey, style.boldfont);
            attributes.insert(StyledText::ColorKey, Green);
        } else {
            attributes.insert(StyledText::FontKey, style.font);
            if (style.colortext.isEmpty())
                attributes.remove(StyledText::ColorKey);
            else
                attributes.insert(StyledText::ColorKey, style.colortext);
        }
    }
    text = StyledText::fromRuns(text.text(), runs);
}

// The first TagKey run in text order is the gap. Without Tag2Key, the listed form is the
// lower-cased word, except I, which stays as written.
std::optional<Gap> firstGap(const StyledText &text)
{
    std::optional<Gap> gap;
    qsizetype at = 0;
    for (const auto &[length, attributes] : text.runs()) {
        if (attributes.contains(TagKey)) {
            Gap g;
            g.range = {at, length};
            g.trueword = attributes.value(TagKey).toString();
            if (attributes.contains(Tag2Key))
                g.trueword2 = attributes.value(Tag2Key).toString();
            else
                g.trueword2 = g.trueword == QLatin1String("I") ? g.trueword : g.trueword.toLower();
            gap = g;
            break;
        }
        at += length;
    }
    return gap;
}

// Looks for an exact, case-sensitive match in columns 0 to 3, then in column 4, and uses the first
// group that lists the word; nullopt when none does. At most three of the group's words are kept
// at random. If the answer was dropped it replaces the last kept word, and a second shuffle hides
// its place. A group of two gives two choices.
std::optional<QStringList> choices(const QString &trueword2, const CutWords &cutWords, platform::RandomSource &random)
{
    // The group: the first of the first four columns that lists the word, else the last.
    const QStringList *column = &cutWords.columns[4];
    for (int c = 0; c < 4; ++c) {
        if (cutWords.columns[size_t(c)].contains(trueword2)) {
            column = &cutWords.columns[size_t(c)];
            break;
        }
    }
    const qsizetype b = column->indexOf(trueword2);
    if (b < 0)
        return std::nullopt;

    QStringList list{cutWords.columns[0].value(b), cutWords.columns[1].value(b)};
    for (int c = 2; c < 5; ++c) {
        const QString word = cutWords.columns[size_t(c)].value(b);
        if (!word.isEmpty())
            list.append(word);
    }
    list = platform::shuffled(list, random);
    while (list.size() > 3)
        list.removeLast();
    if (!list.contains(trueword2)) {
        list.removeLast();
        list.append(trueword2);
    }
    return platform::shuffled(list, random);
}

// CurrentGap keeps the gap styling and tags, so firstGap still finds this gap. The range returned
// has CurrentGap's length.
TextRange markCurrent(StyledText &text, const Gap &gap, const DrillStyle &style)
{
    const StyledText::Attributes base = text.attributes(gap.range.location);
    text.replace(gap.range, StyledText(CurrentGap, gapAttributes(base, gap.trueword, gap.trueword2, style)));
    return {gap.range.location, CurrentGap.size()};
}

// Writes the word in bold green under TagTrueKey in place of the gap tags, so firstGap moves on to
// the next gap.
void fill(StyledText &text, TextRange range, const QString &word, const DrillStyle &style)
{
    const StyledText::Attributes base = text.attributes(range.location);
    text.replace(range, StyledText(word, filledAttributes(base, word, style)));
}

// Truncates: 2 of 3 gives 66. The 64-bit product keeps a large da from overflowing, and all of
// zero or less gives 0.
int percent(int da, int all)
{
    if (all <= 0)
        return 0;
    return int(qint64(da) * 100 / all);
}

} // namespace DrillText

// Gives, for example, 66% followed by separator, da in green, " / " and net in red.
StyledText statLine(const QString &procent, const QString &da, const QString &net, const QString &separator)
{
    StyledText line(procent + QStringLiteral("%") + separator);
    line.append(da, {{StyledText::ColorKey, DrillText::Green}});
    line.append(QStringLiteral(" / "));
    line.append(net, {{StyledText::ColorKey, DrillText::Red}});
    return line;
}

} // namespace reading

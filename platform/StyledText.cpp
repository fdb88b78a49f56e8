/*
 * Keeps a string and a list of runs, each a length and an attribute map, whose lengths add up to
 * the text's length. Every edit clips its range and uses splitAt so that run boundaries fall on
 * both ends. It then changes or swaps whole runs between them and calls normalize to drop empty
 * runs and merge equal neighbours. Queries walk the runs from the start, so a lookup is linear in
 * the run count. render copies the runs into a QTextDocument as character formats, then aligns
 * each paragraph.
 */
#include "platform/StyledText.h"

#include "platform/Appearance.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace platform {

namespace {

bool sameValue(const QVariant &a, const QVariant &b)
{
    // Two invalid values count as equal, an invalid and a valid one never do, so "no value" forms
    // a stretch of its own in attributeLongest and enumerateAttribute.
    return a.isValid() == b.isValid() && (!a.isValid() || a == b);
}

} // namespace

StyledText::StyledText(const QString &text, const Attributes &attributes)
{
    append(text, attributes);
}

StyledText StyledText::fromRuns(const QString &text, const QList<QPair<qsizetype, Attributes>> &runs)
{
    StyledText out;
    out.text_ = text;
    out.runs_.reserve(runs.size() + 1);
    qsizetype covered = 0;
    for (const auto &[length, attributes] : runs) {
        // Each run is cut to what the text has left, e.g. 5 characters with runs 3 and 4 keep 3
        // and 2; zero, negative and surplus runs are dropped.
        const qsizetype take = std::min(length, text.size() - covered);
        if (take <= 0)
            continue;
        out.runs_.append(Run{take, attributes});
        covered += take;
    }
    if (covered < text.size())
        out.runs_.append(Run{text.size() - covered, {}});
    out.normalize();
    return out;
}

TextRange StyledText::clip(TextRange range) const
{
    // A range {-2, 5} on 10 characters becomes {0, 3}: the end comes from the unclipped location,
    // both ends are clamped, and a negative length counts as 0.
    const qsizetype start = std::clamp<qsizetype>(range.location, 0, length());
    const qsizetype end = std::clamp<qsizetype>(range.location + std::max<qsizetype>(range.length, 0), start,
                                                length());
    return {start, end - start};
}

int StyledText::runIndexAt(qsizetype position, qsizetype *runStart) const
{
    qsizetype start = 0;
    for (int i = 0; i < runs_.size(); ++i) {
        // Runs span half-open intervals; a position at or past the end falls through, giving
        // runs_.size() with runStart set to the total length.
        if (position < start + runs_[i].length) {
            if (runStart)
                *runStart = start;
            return i;
        }
        start += runs_[i].length;
    }
    if (runStart)
        *runStart = start;
    return int(runs_.size());
}

int StyledText::splitAt(qsizetype position)
{
    qsizetype start = 0;
    const int i = runIndexAt(position, &start);
    // No split past the last run or where a run already starts. E.g. runs 4 and 6, position 7: the
    // second run becomes 3 and 3, and index 2 is returned.
    if (i >= runs_.size() || start == position)
        return i;
    Run tail{runs_[i].length - (position - start), runs_[i].attributes};
    runs_[i].length = position - start;
    runs_.insert(i + 1, tail);
    return i + 1;
}

void StyledText::normalize()
{
    QList<Run> merged;
    merged.reserve(runs_.size());
    for (Run &run : runs_) {
        if (run.length <= 0)
            continue;
        // Merging equal neighbours keeps one form per text, which operator== needs since it
        // compares run by run.
        if (!merged.isEmpty() && merged.last().attributes == run.attributes)
            merged.last().length += run.length;
        else
            merged.append(std::move(run));
    }
    runs_ = std::move(merged);
}

void StyledText::append(const QString &text, const Attributes &attributes)
{
    if (text.isEmpty())
        return;
    text_ += text;
    runs_.append({text.size(), attributes});
    normalize();
}

void StyledText::append(const StyledText &other)
{
    if (other.isEmpty())
        return;
    text_ += other.text_;
    runs_ += other.runs_;
    normalize();
}

void StyledText::replace(TextRange range, const QString &text)
{
    range = clip(range);
    Attributes inherited;
    if (range.length > 0)
        inherited = attributes(range.location);
    else if (range.location > 0)
        inherited = attributes(range.location - 1);
    else if (length() > 0)
        inherited = attributes(0);
    // An empty string makes an empty StyledText, since append ignores it, so the call then only
    // removes the range.
    replace(range, StyledText(text, inherited));
}

void StyledText::replace(TextRange range, const StyledText &text)
{
    range = clip(range);
    // The end split never shifts first: it inserts only after index first, and with an empty range
    // it returns first unchanged.
    const int first = splitAt(range.location);
    const int last = splitAt(range.end());
    runs_.remove(first, last - first);
    // Opens room at first and copies the new runs into it, so they stand exactly where the removed
    // ones stood; the text is then replaced over the same range, keeping lengths in step.
    runs_.insert(first, text.runs_.size(), Run{});
    std::copy(text.runs_.cbegin(), text.runs_.cend(), runs_.begin() + first);
    text_.replace(range.location, range.length, text.text_);
    normalize();
}

void StyledText::remove(TextRange range)
{
    replace(range, StyledText());
}

StyledText StyledText::mid(TextRange range) const
{
    range = clip(range);
    StyledText out;
    qsizetype start = 0;
    for (const Run &run : runs_) {
        // Each run is cut to the range, e.g. runs 3 and 5 with range {2, 4} give [2,3) and [3,6);
        // append merges pieces with equal attributes.
        const qsizetype a = std::max(start, range.location);
        const qsizetype b = std::min(start + run.length, range.end());
        if (a < b)
            out.append(text_.mid(a, b - a), run.attributes);
        start += run.length;
    }
    return out;
}

void StyledText::modifyRange(TextRange range, const std::function<void(Attributes &)> &change)
{
    range = clip(range);
    // Nothing to change on an empty range, and returning skips the splits and normalize.
    if (range.length == 0)
        return;
    const int first = splitAt(range.location);
    const int last = splitAt(range.end());
    // After both splits, runs first to last-1 cover exactly the range, so change touches nothing
    // outside it; normalize then merges runs the change made equal.
    for (int i = first; i < last; ++i)
        change(runs_[i].attributes);
    normalize();
}

void StyledText::setAttributes(const Attributes &attributes, TextRange range)
{
    modifyRange(range, [&](Attributes &a) { a = attributes; });
}

void StyledText::addAttribute(const QString &key, const QVariant &value, TextRange range)
{
    modifyRange(range, [&](Attributes &a) { a.insert(key, value); });
}

void StyledText::addAttributes(const Attributes &attributes, TextRange range)
{
    modifyRange(range, [&](Attributes &a) {
        for (auto it = attributes.cbegin(); it != attributes.cend(); ++it)
            a.insert(it.key(), it.value());
    });
}

void StyledText::removeAttribute(const QString &key, TextRange range)
{
    modifyRange(range, [&](Attributes &a) { a.remove(key); });
}

StyledText::Attributes StyledText::attributes(qsizetype position, TextRange *effectiveRange) const
{
    // Outside the text: an empty set and an empty range clamped into the text, e.g. position 12 on
    // 10 characters gives {10, 0}.
    if (position < 0 || position >= length()) {
        if (effectiveRange)
            *effectiveRange = {std::clamp<qsizetype>(position, 0, length()), 0};
        return {};
    }
    qsizetype start = 0;
    const int i = runIndexAt(position, &start);
    if (effectiveRange)
        *effectiveRange = {start, runs_[i].length};
    return runs_[i].attributes;
}

QVariant StyledText::attribute(const QString &key, qsizetype position, TextRange *effectiveRange) const
{
    return attributes(position, effectiveRange).value(key);
}

QVariant StyledText::attributeLongest(const QString &key, qsizetype position, TextRange *longestRange) const
{
    TextRange run;
    const QVariant value = attribute(key, position, &run);
    // A zero-length run means position is outside the text, and the value is then invalid.
    if (run.length == 0) {
        if (longestRange)
            *longestRange = run;
        return value;
    }
    if (longestRange) {
        const int i = runIndexAt(position);
        qsizetype start = run.location;
        qsizetype end = run.end();
        // Grows over neighbouring runs while key keeps its value, e.g. runs [0,3) red, [3,5) red
        // and bold, [5,8) blue, position 4: {0, 5}.
        for (int j = i - 1; j >= 0 && sameValue(runs_[j].attributes.value(key), value); --j)
            start -= runs_[j].length;
        for (int j = i + 1; j < runs_.size() && sameValue(runs_[j].attributes.value(key), value); ++j)
            end += runs_[j].length;
        *longestRange = {start, end - start};
    }
    return value;
}

void StyledText::enumerateAttribute(const QString &key, TextRange range,
                                    const std::function<bool(const QVariant &, TextRange)> &fn) const
{
    range = clip(range);
    qsizetype start = 0;
    QVariant current;
    qsizetype currentStart = 0;
    qsizetype currentEnd = 0;
    // Reports the open stretch only when it has a value; a false from fn ends the walk.
    auto flush = [&]() {
        if (current.isValid() && currentEnd > currentStart)
            return fn(current, {currentStart, currentEnd - currentStart});
        return true;
    };
    for (const Run &run : runs_) {
        const qsizetype a = std::max(start, range.location);
        const qsizetype b = std::min(start + run.length, range.end());
        start += run.length;
        if (a >= b)
            continue;
        const QVariant value = run.attributes.value(key);
        // A run joins the open stretch when its value matches and it starts where the stretch
        // ends, so runs that differ only in other keys give one stretch.
        if (sameValue(value, current) && a == currentEnd) {
            currentEnd = b;
            continue;
        }
        if (!flush())
            return;
        current = value;
        currentStart = a;
        currentEnd = b;
    }
    // The last open stretch is reported after the loop; its result no longer matters.
    flush();
}

QList<QPair<TextRange, QVariant>> StyledText::runsOf(const QString &key) const
{
    QList<QPair<TextRange, QVariant>> out;
    enumerateAttribute(key, [&](const QVariant &value, TextRange range) {
        out.append({range, value});
        return true;
    });
    return out;
}

bool StyledText::isBold(qsizetype position) const
{
    const Attributes a = attributes(position);
    // BoldKey decides first; otherwise a font attribute counts only when its QFont is bold.
    if (a.value(BoldKey).toBool())
        return true;
    const QVariant font = a.value(FontKey);
    return font.isValid() && font.value<QFont>().bold();
}

QString StyledText::colorName(qsizetype position) const
{
    return attribute(ColorKey, position).toString();
}

QList<QPair<qsizetype, StyledText::Attributes>> StyledText::runs() const
{
    QList<QPair<qsizetype, Attributes>> out;
    for (const Run &run : runs_)
        out.append({run.length, run.attributes});
    return out;
}

bool StyledText::operator==(const StyledText &other) const
{
    if (text_ != other.text_ || runs_.size() != other.runs_.size())
        return false;
    for (int i = 0; i < runs_.size(); ++i) {
        if (runs_[i].length != other.runs_[i].length || runs_[i].attributes != other.runs_[i].attributes)
            return false;
    }
    return true;
}

void StyledText::render(QTextDocument *document, const QFont &defaultFont, const QColor &defaultColor,
                        Qt::Alignment defaultAlignment) const
{
    document->clear();
    document->setDefaultFont(defaultFont);
    QTextCursor cursor(document);
    // One edit block, so the refill forms a single undo step in the document.
    cursor.beginEditBlock();
    qsizetype start = 0;
    for (const Run &run : runs_) {
        QTextCharFormat format;
        const QVariant font = run.attributes.value(FontKey);
        // FontPropertiesAll takes every property of the run's font rather than only those set on
        // it; BoldKey then overrides just the weight.
        format.setFont(font.isValid() ? font.value<QFont>() : defaultFont, QTextCharFormat::FontPropertiesAll);
        if (run.attributes.value(BoldKey).toBool())
            format.setFontWeight(QFont::Bold);
        const QString colour = run.attributes.value(ColorKey).toString();
        // A named colour is resolved through Appearance::color; runs without one take
        // defaultColor.
        format.setForeground(colour.isEmpty() ? defaultColor : Appearance::color(colour));
        // insertText turns "\n" into a paragraph break, one position like the "\n".
        cursor.insertText(text_.mid(start, run.length), format);
        start += run.length;
    }
    cursor.endEditBlock();

    // Paragraph alignment: the first character of each paragraph decides.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        Qt::Alignment alignment = defaultAlignment;
        // A text ending in a newline ends with an empty paragraph that starts at length(); it has
        // no character to read, so it keeps defaultAlignment.
        if (block.position() < length()) {
            const QVariant a = attribute(AlignmentKey, block.position());
            if (a.isValid())
                alignment = Qt::Alignment(a.toInt());
        }
        QTextCursor c(block);
        QTextBlockFormat format = block.blockFormat();
        format.setAlignment(alignment);
        c.setBlockFormat(format);
    }
}

} // namespace platform

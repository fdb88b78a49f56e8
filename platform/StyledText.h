#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>

class QTextDocument;

namespace platform {

// A range of a text in UTF-16 code units.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;

    qsizetype end() const { return location + length; }
    bool contains(qsizetype position) const { return position >= location && position < end(); }
    bool operator==(const TextRange &other) const = default;
};

// A text with runs of attributes, counted in UTF-16 code units as QString counts.
//
// Attributes are key/value pairs. The keys below are understood by the renderer; any
// other key (such as "myCustomTag") is carried along for the program's own use and
// never shown.
//   FontKey       QFont      the run's font (its size, family, weight)
//   BoldKey       bool       bold on top of the font
//   ColorKey      QString    a named colour of the asset catalogue (Appearance)
//   AlignmentKey  int        Qt::Alignment of the paragraph; the paragraph's first
//                            character decides (Qt::AlignJustify for justified)
//
// Every character has exactly one set of attributes; neighbouring characters with
// equal sets form one run. Ranges outside the text are clipped to it.
class StyledText {
public:
    using Attributes = QMap<QString, QVariant>;

    inline static const QString FontKey = QStringLiteral("font");
    inline static const QString BoldKey = QStringLiteral("bold");
    inline static const QString ColorKey = QStringLiteral("color");
    inline static const QString AlignmentKey = QStringLiteral("alignment");

    StyledText() = default;
    explicit StyledText(const QString &text, const Attributes &attributes = {});
    // A text from its runs as runs() gives them, in one step (for building long texts
    // without an edit per run). Runs past the text's end are cut; characters left
    // without a run get no attributes.
    static StyledText fromRuns(const QString &text, const QList<QPair<qsizetype, Attributes>> &runs);

    QString text() const { return text_; }
    qsizetype length() const { return text_.size(); }
    bool isEmpty() const { return text_.isEmpty(); }

    // --- editing ---
    void append(const QString &text, const Attributes &attributes = {});
    void append(const StyledText &other);
    // Replaces the characters in range with plain characters that take the attributes
    // of the first replaced character (for an empty range: of the character before it,
    // or, at the start, of the character after it).
    void replace(TextRange range, const QString &text);
    // Replaces the characters in range with styled text, which keeps its own attributes.
    void replace(TextRange range, const StyledText &text);
    void insert(qsizetype position, const QString &text) { replace({position, 0}, text); }
    void remove(TextRange range);
    StyledText mid(TextRange range) const;

    // --- attributes ---
    // Sets the whole set of attributes of a range.
    void setAttributes(const Attributes &attributes, TextRange range);
    void addAttribute(const QString &key, const QVariant &value, TextRange range);
    void addAttributes(const Attributes &attributes, TextRange range);
    void removeAttribute(const QString &key, TextRange range);
    // Over the whole text.
    void addAttribute(const QString &key, const QVariant &value) { addAttribute(key, value, {0, length()}); }

    // The value of key at position (invalid when the character has none, or position is
    // outside the text). effectiveRange receives the run around position whose
    // characters carry the same attributes, all keys alike.
    QVariant attribute(const QString &key, qsizetype position, TextRange *effectiveRange = nullptr) const;
    // The same, with the longest range around position over which key alone keeps its
    // value (other keys may change inside it).
    QVariant attributeLongest(const QString &key, qsizetype position, TextRange *longestRange) const;
    Attributes attributes(qsizetype position, TextRange *effectiveRange = nullptr) const;

    // Calls fn, in text order within range, for each longest stretch over which key has
    // one and the same value; stretches without a value are skipped. fn may return
    // false to stop.
    void enumerateAttribute(const QString &key, TextRange range,
                            const std::function<bool(const QVariant &value, TextRange range)> &fn) const;
    void enumerateAttribute(const QString &key,
                            const std::function<bool(const QVariant &value, TextRange range)> &fn) const
    {
        enumerateAttribute(key, {0, length()}, fn);
    }
    // The stretches of key as a list (tests and simple loops).
    QList<QPair<TextRange, QVariant>> runsOf(const QString &key) const;

    // Whether the character at position shows bold (BoldKey, or a bold font).
    bool isBold(qsizetype position) const;
    // The colour name at position, or a null string.
    QString colorName(qsizetype position) const;

    // The runs as they are stored: lengths and attribute sets (tests, debugging).
    QList<QPair<qsizetype, Attributes>> runs() const;

    bool operator==(const StyledText &other) const;
    bool operator!=(const StyledText &other) const { return !(*this == other); }

    // --- rendering ---
    // Fills document with the text through QTextCursor and character formats (never
    // through HTML, so "<" and "&" show as written). Characters without a font take
    // defaultFont, without a colour defaultColor, paragraphs without an alignment
    // defaultAlignment. Named colours are resolved in the current light or dark style.
    void render(QTextDocument *document, const QFont &defaultFont, const QColor &defaultColor,
                Qt::Alignment defaultAlignment = Qt::AlignLeft) const;

private:
    struct Run {
        qsizetype length = 0;
        Attributes attributes;
    };

    TextRange clip(TextRange range) const;
    // Splits the run that holds position so that a run starts there; returns its index
    // (runs_.size() for the end of the text).
    int splitAt(qsizetype position);
    int runIndexAt(qsizetype position, qsizetype *runStart = nullptr) const;
    void normalize();
    void modifyRange(TextRange range, const std::function<void(Attributes &)> &change);

    QString text_;
    QList<Run> runs_;
};

} // namespace platform

#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace platform {

// Regular expressions with a phone's meaning, on QRegularExpression:
// - "." never matches a line break of any kind ("\n", "\r", U+2028, U+2029, U+0085);
// - "^" and "$" anchor at the ends of the whole text (no multi-line mode);
// - case-insensitive matching only where asked;
// - positions and lengths count UTF-16 code units, as QString does;
// - replacement either by a template ("$1$2": "$n" is group n, "\x" is x itself) or by a
//   literal text, which is inserted unchanged whatever "$" or "\" it holds. Use the
//   literal form for anything a learner typed or the content supplies.
class Regex {
public:
    enum Option {
        NoOptions = 0x0,
        CaseInsensitive = 0x1,
    };
    Q_DECLARE_FLAGS(Options, Option)

    // One match: whole range and the captured groups (an unmatched group has start -1).
    struct Match {
        qsizetype start = -1;
        qsizetype length = 0;
        QStringList captures; // [0] is the whole match
        QList<qsizetype> starts;

        bool isValid() const { return start >= 0; }
        qsizetype end() const { return start + length; }
        QString captured(int group) const { return group < captures.size() ? captures.at(group) : QString(); }
    };

    explicit Regex(const QString &pattern, Options options = NoOptions);

    bool isValid() const { return re_.isValid(); }
    QString pattern() const { return pattern_; }

    // The first match at or after `from`, or an invalid match.
    Match firstMatch(const QString &text, qsizetype from = 0) const;
    // Every match, left to right, not overlapping.
    QList<Match> matches(const QString &text) const;
    // The same matches, as the start and length of one group each (start -1 where the
    // group took no part): for long texts where only that group counts.
    QList<QPair<qsizetype, qsizetype>> groupRanges(const QString &text, int group) const;
    bool contains(const QString &text) const { return firstMatch(text).isValid(); }

    // Every match replaced by the template expanded for it.
    QString replaceWithTemplate(const QString &text, const QString &templ) const;
    // Every match replaced by `replacement`, character for character.
    QString replaceLiteral(const QString &text, const QString &replacement) const;

    // The template expanded for one match: "$n" (as many digits as name an existing
    // group) is group n, "\x" is x, any other character is itself.
    static QString expandTemplate(const QString &templ, const Match &match);
    // `text` with "$" and "\" escaped, so that it expands to itself as a template.
    static QString escapedTemplate(const QString &text);

private:
    QString pattern_;
    QRegularExpression re_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::Options)

} // namespace platform

#include "platform/Regex.h"

namespace platform {

namespace {

QRegularExpression compile(const QString &pattern, Regex::Options options)
{
    // (*ANY) makes every line-break kind a line break, so "." stops at all of them.
    QRegularExpression::PatternOptions po = QRegularExpression::UseUnicodePropertiesOption;
    if (options.testFlag(Regex::CaseInsensitive))
        po |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression re(QStringLiteral("(*ANY)") + pattern, po);
    if (!re.isValid())
        qWarning("Regex: invalid pattern \"%s\": %s", qPrintable(pattern), qPrintable(re.errorString()));
    return re;
}

Regex::Match toMatch(const QRegularExpressionMatch &m)
{
    Regex::Match out;
    if (!m.hasMatch())
        return out;
    out.start = m.capturedStart(0);
    out.length = m.capturedLength(0);
    const int groups = m.lastCapturedIndex();
    for (int i = 0; i <= groups; ++i) {
        out.captures.append(m.captured(i));
        out.starts.append(m.capturedStart(i));
    }
    // Groups after the last one that took part are unmatched.
    const int total = m.regularExpression().captureCount();
    for (int i = groups + 1; i <= total; ++i) {
        out.captures.append(QString());
        out.starts.append(-1);
    }
    return out;
}

// `text` with each of its matches `all` (left to right, not overlapping) replaced by
// replacementOf(match).
template <typename ReplacementOf>
QString replaceMatches(const QString &text, const QList<Regex::Match> &all, ReplacementOf replacementOf)
{
    if (all.isEmpty())
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (const Regex::Match &m : all) {
        out += QStringView(text).mid(at, m.start - at);
        out += replacementOf(m);
        at = m.end();
    }
    out += QStringView(text).mid(at);
    return out;
}

} // namespace

Regex::Regex(const QString &pattern, Options options) : pattern_(pattern), re_(compile(pattern, options)) {}

Regex::Match Regex::firstMatch(const QString &text, qsizetype from) const
{
    if (!re_.isValid() || from > text.size())
        return {};
    return toMatch(re_.match(text, from));
}

QList<Regex::Match> Regex::matches(const QString &text) const
{
    QList<Match> out;
    if (!re_.isValid())
        return out;
    auto it = re_.globalMatch(text);
    while (it.hasNext())
        out.append(toMatch(it.next()));
    return out;
}

QList<QPair<qsizetype, qsizetype>> Regex::groupRanges(const QString &text, int group) const
{
    QList<QPair<qsizetype, qsizetype>> out;
    if (!re_.isValid())
        return out;
    auto it = re_.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out.append({m.capturedStart(group), m.capturedLength(group)});
    }
    return out;
}

QString Regex::replaceWithTemplate(const QString &text, const QString &templ) const
{
    return replaceMatches(text, matches(text), [&templ](const Match &m) { return expandTemplate(templ, m); });
}

QString Regex::replaceLiteral(const QString &text, const QString &replacement) const
{
    return replaceMatches(text, matches(text), [&replacement](const Match &) -> const QString & { return replacement; });
}

QString Regex::expandTemplate(const QString &templ, const Match &match)
{
    QString out;
    const qsizetype n = templ.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = templ.at(i);
        if (c == QLatin1Char('\\') && i + 1 < n) {
            out += templ.at(++i);
            continue;
        }
        if (c == QLatin1Char('$') && i + 1 < n && templ.at(i + 1).isDigit()) {
            // As many digits as still name an existing group; at least one.
            qsizetype j = i + 1;
            int group = templ.at(j).digitValue();
            ++j;
            while (j < n && templ.at(j).isDigit()) {
                const int longer = group * 10 + templ.at(j).digitValue();
                if (longer >= match.captures.size())
                    break;
                group = longer;
                ++j;
            }
            out += match.captured(group);
            i = j - 1;
            continue;
        }
        out += c;
    }
    return out;
}

QString Regex::escapedTemplate(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

} // namespace platform

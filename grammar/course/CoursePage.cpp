#include "grammar/course/CoursePage.h"


namespace grammar {

namespace {

// The placeholder of an exercise in a page text: 18 "@", "_", key, "_", unused, "_", 18
// "@", all on one line; the key ends at its first "_", the unused part at the first
// "_" that 18 "@" follow.
constexpr qsizetype kRun = 18;

bool runAt(QStringView text, qsizetype at)
{
    if (at < 0 || at + kRun > text.size())
        return false;
    for (qsizetype i = at; i < at + kRun; ++i) {
        if (text[i] != u'@')
            return false;
    }
    return true;
}

const CourseExercise *find(const QList<CourseExercise> &catalogue, QStringView key)
{
    for (const CourseExercise &exercise : catalogue) {
        if (exercise.keyStat == key)
            return &exercise;
    }
    return nullptr;
}

ExerciseLink linkOf(const CourseExercise &exercise, const QString &keylang)
{
    return ExerciseLink{exercise.type, exercise.base, exercise.table, exercise.exercise, keylang};
}

// Text for an element's content or a quoted attribute, appended to `out`: the runs
// between special characters go in whole.
void appendEscaped(QString &out, QStringView text)
{
    qsizetype copied = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        QLatin1String entity;
        switch (text[i].unicode()) {
        case '<': entity = QLatin1String("&lt;"); break;
        case '>': entity = QLatin1String("&gt;"); break;
        case '&': entity = QLatin1String("&amp;"); break;
        case '"': entity = QLatin1String("&quot;"); break;
        case '\'': entity = QLatin1String("&#39;"); break;
        default: continue;
        }
        out += text.mid(copied, i - copied);
        out += entity;
        copied = i + 1;
    }
    out += text.mid(copied);
}

// A button for the link whose text is `linkText`. The link stands in an attribute of
// its own, which the click's script reads as a value: the browser decodes the
// attribute's escapes back to the link's text, which never becomes script.
QString buttonFor(const QString &linkText, const QString &title, const QString &statistics)
{
    QString out;
    out.reserve(160 + 2 * (linkText.size() + title.size()) + statistics.size());
    out += QLatin1String("<div style = \"text-align: center;\"> <button data-link=\"");
    appendEscaped(out, linkText);
    out += QLatin1String("\" onclick=\"location.href = this.dataset.link\" type=\"button\"><b>");
    appendEscaped(out, title);
    out += QLatin1String("</b> ");
    out += statistics;
    out += QLatin1String("</button></div>");
    return out;
}

// Every occurrence of `written` in `text`, in any case, replaced by `shown`, left to
// right. A colour starts with "#", which has no case: the text is searched for that
// character alone and only its places are compared.
void replaceIgnoringCase(QString &text, const QString &written, const QString &shown)
{
    const QChar first = written.front();
    if (first.toLower() != first || first.toUpper() != first || first.toCaseFolded() != first) {
        text.replace(written, shown, Qt::CaseInsensitive);
        return;
    }
    qsizetype at = text.indexOf(first);
    if (at < 0)
        return;
    QString out;
    qsizetype copied = 0;
    const QStringView view(text);
    while (at >= 0) {
        if (view.mid(at, written.size()).compare(written, Qt::CaseInsensitive) == 0) {
            if (out.isNull())
                out.reserve(text.size());
            out += view.mid(copied, at - copied);
            out += shown;
            copied = at + written.size();
            at = text.indexOf(first, copied);
        } else {
            at = text.indexOf(first, at + 1);
        }
    }
    if (out.isNull())
        return;
    out += view.mid(copied);
    text = std::move(out);
}

} // namespace

QList<CoursePage::Placeholder> CoursePage::placeholders(const QString &text)
{
    static const QString opening = QString(kRun, u'@') + u'_';
    const QStringView t(text);
    const qsizetype n = t.size();
    QList<Placeholder> found;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = t.indexOf(opening, from);
        if (at < 0)
            break;
        const qsizetype keyStart = at + opening.size();
        qsizetype keyEnd = keyStart;
        while (keyEnd < n && t[keyEnd] != u'_' && t[keyEnd] != u'\n')
            ++keyEnd;
        qsizetype close = -1;
        if (keyEnd < n && t[keyEnd] == u'_') {
            for (qsizetype i = keyEnd + 1; i < n && t[i] != u'\n'; ++i) {
                if (t[i] == u'_' && runAt(t, i + 1)) {
                    close = i;
                    break;
                }
            }
        }
        if (close < 0) {
            // No placeholder begins here; the next may begin further on.
            from = at + 1;
            continue;
        }
        found << Placeholder{at, close + 1 + kRun, t.mid(keyStart, keyEnd - keyStart).toString()};
        from = close + 1 + kRun;
    }
    return found;
}

QStringList CoursePage::placeholderKeys(const QString &text)
{
    QStringList keys;
    for (const Placeholder &p : placeholders(text))
        keys << p.key;
    return keys;
}

QList<ExerciseLink> CoursePage::linksOn(const QString &text, const QList<CourseExercise> &catalogue,
                                        const QString &keylang)
{
    return linksOn(placeholders(text), catalogue, keylang);
}

QList<ExerciseLink> CoursePage::linksOn(const QList<Placeholder> &placeholders,
                                        const QList<CourseExercise> &catalogue, const QString &keylang)
{
    QList<ExerciseLink> links;
    for (const Placeholder &p : placeholders) {
        if (const CourseExercise *exercise = find(catalogue, p.key))
            links << linkOf(*exercise, keylang);
    }
    return links;
}

QHash<QString, ExerciseFigures>
CoursePage::figuresByLink(const QList<ExerciseLink> &links, const QList<std::optional<GrammarStatistics::Figures>> &stored)
{
    QHash<QString, ExerciseFigures> figures;
    for (int i = 0; i < links.size() && i < stored.size(); ++i) {
        if (stored[i]) {
            figures.insert(links[i].toString(), {QString::number(stored[i]->da), QString::number(stored[i]->net),
                                                 QString::number(stored[i]->procent)});
        }
    }
    return figures;
}

QString CoursePage::statisticsText(const ExerciseFigures &figures, const PageStyle &style)
{
    QString out;
    out.reserve(96 + style.colorbutton04.size() + style.colorbutton05.size() + figures.da.size()
                + figures.net.size() + figures.procent.size());
    out += QLatin1String("<br>( <font style=\"color:");
    out += style.colorbutton04;
    out += QLatin1String(";\">");
    out += figures.da;
    out += QLatin1String("</font> / <font style=\"color:");
    out += style.colorbutton05;
    out += QLatin1String(";\">");
    out += figures.net;
    out += QLatin1String("</font>      ");
    out += figures.procent;
    out += QLatin1String("% )");
    return out;
}

QString CoursePage::button(const ExerciseLink &link, const QString &title, const QString &statistics)
{
    return buttonFor(link.toString(), title, statistics);
}

QString CoursePage::document(const QString &body, const PageStyle &style)
{
    // Text selection off for the whole page; text and buttons in the same size.
    QString out;
    out.reserve(body.size() + style.truefontlink.size() + 512);
    out += QLatin1String("<html><head><style type=\"text/css\">*{-webkit-user-select: none; } body{color: ");
    out += style.colorstring02;
    out += QLatin1String("; background-color: ");
    out += style.colorstring01;
    out += QLatin1String("; bordercolor: ");
    out += style.colorstring03;
    out += QLatin1String("; font-family: ");
    out += style.truefontname;
    out += QLatin1String(";font-size: ");
    out += style.fontsize;
    out += QLatin1String("px;} button{border-radius:10px; background-color: ");
    out += style.colorbutton01;
    out += QLatin1String("; border: 2px solid ");
    out += style.colorbutton02;
    out += QLatin1String("; color: ");
    out += style.colorbutton03;
    out += QLatin1String("; padding: 10px 15px;font-size: ");
    out += style.fontsize;
    out += QLatin1String("px;} table{font-size:100%;} ol{padding-left:80px;}</style> ");
    out += style.truefontlink;
    out += QLatin1String("</head><body>");
    out += body;
    out += QLatin1String("</body></html>");
    return out;
}

CoursePage::Built CoursePage::build(const QString &text, const QList<CourseExercise> &catalogue,
                                    const QString &keylang, const std::function<QString(const QString &)> &textOf,
                                    const QHash<QString, ExerciseFigures> &figures, const PageStyle &style)
{
    return build(text, placeholders(text), catalogue, keylang, textOf, figures, style);
}

CoursePage::Built CoursePage::build(const QString &text, const QList<Placeholder> &placeholders,
                                    const QList<CourseExercise> &catalogue, const QString &keylang,
                                    const std::function<QString(const QString &)> &textOf,
                                    const QHash<QString, ExerciseFigures> &figures, const PageStyle &style)
{
    Built built;
    // One pass over the text: the runs between placeholders copied as they stand, each
    // placeholder replaced by its button (or by blanks when the catalogue lacks its key).
    QString body;
    body.reserve(text.size() + placeholders.size() * 512);
    qsizetype copied = 0;
    for (const Placeholder &p : placeholders) {
        body += QStringView(text).mid(copied, p.start - copied);
        copied = p.end;
        const CourseExercise *exercise = find(catalogue, p.key);
        if (!exercise) {
            body += QString(50, QLatin1Char(' '));
            continue;
        }
        const ExerciseLink link = linkOf(*exercise, keylang);
        const QString linkText = link.toString();
        const QString title = textOf ? textOf(exercise->titleKey) : QString();
        const auto stored = figures.constFind(linkText);
        const QString statistics = stored == figures.constEnd() ? QString() : statisticsText(*stored, style);
        body += buttonFor(linkText, title, statistics);
        // The last button of a link in the text names it.
        built.titles.insert(linkText, title.isNull() ? QStringLiteral("") : title);
    }
    body += QStringView(text).mid(copied);

    const QList<QPair<QString, QString>> colours = {{style.colortrue1, style.colortrue2},
                                                   {style.colorfalse1, style.colorfalse2},
                                                   {style.colorreserv1, style.colorreserv2}};
    for (const auto &[written, shown] : colours) {
        if (!written.isEmpty())
            replaceIgnoringCase(body, written, shown);
    }
    built.document = document(body, style);
    return built;
}

} // namespace grammar

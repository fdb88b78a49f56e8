#include "grammar/course/CoursePage.h"

#include <QRegularExpression>

namespace grammar {

namespace {

// The placeholder of an exercise in a page text: 18 "@", "_", key, "_", unused, "_", 18 "@".
const QRegularExpression &placeholderPattern()
{
    static const QRegularExpression re(QStringLiteral("@@@@@@@@@@@@@@@@@@_(.*?)_(.*?)_@@@@@@@@@@@@@@@@@@"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QList<QRegularExpressionMatch> placeholders(const QString &text)
{
    QList<QRegularExpressionMatch> matches;
    QRegularExpressionMatchIterator it = placeholderPattern().globalMatch(text);
    while (it.hasNext())
        matches << it.next();
    return matches;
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

// Text for an element's content or a quoted attribute, appended to `out`.
void appendEscaped(QString &out, QStringView text)
{
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '<': out += QLatin1String("&lt;"); break;
        case '>': out += QLatin1String("&gt;"); break;
        case '&': out += QLatin1String("&amp;"); break;
        case '"': out += QLatin1String("&quot;"); break;
        case '\'': out += QLatin1String("&#39;"); break;
        default: out += c;
        }
    }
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

QStringList CoursePage::placeholderKeys(const QString &text)
{
    QStringList keys;
    for (const QRegularExpressionMatch &m : placeholders(text))
        keys << m.captured(1);
    return keys;
}

QList<ExerciseLink> CoursePage::linksOn(const QString &text, const QList<CourseExercise> &catalogue,
                                        const QString &keylang)
{
    QList<ExerciseLink> links;
    for (const QString &key : placeholderKeys(text)) {
        if (const CourseExercise *exercise = find(catalogue, key))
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
    const QString linkText = link.toString();
    QString out;
    out.reserve(128 + 2 * (linkText.size() + title.size()) + statistics.size());
    out += QLatin1String("<div style = \"text-align: center;\"> <button onclick=\"location.href='");
    appendEscaped(out, linkText);
    out += QLatin1String("'\" type=\"button\"><b>");
    appendEscaped(out, title);
    out += QLatin1String("</b> ");
    out += statistics;
    out += QLatin1String("</button></div>");
    return out;
}

QString CoursePage::document(const QString &body, const PageStyle &style)
{
    // Text selection off for the whole page; text and buttons in the same size.
    const QString head = QStringLiteral("<html><head>"
                                        "<style type=\"text/css\">*{-webkit-user-select: none; } "
                                        "body{color: %1; background-color: %2; bordercolor: %3; "
                                        "font-family: %4;font-size: %5px;} "
                                        "button{border-radius:10px; background-color: %6; border: 2px solid %7; "
                                        "color: %8; padding: 10px 15px;font-size: %5px;} "
                                        "table{font-size:100%;} ol{padding-left:80px;}"
                                        "</style> ")
                             .arg(style.colorstring02, style.colorstring01, style.colorstring03, style.truefontname,
                                  style.fontsize, style.colorbutton01, style.colorbutton02, style.colorbutton03);
    return head + style.truefontlink + QStringLiteral("</head><body>") + body + QStringLiteral("</body></html>");
}

CoursePage::Built CoursePage::build(const QString &text, const QList<CourseExercise> &catalogue,
                                    const QString &keylang, const std::function<QString(const QString &)> &textOf,
                                    const QHash<QString, ExerciseFigures> &figures, const PageStyle &style)
{
    Built built;
    // One pass over the text: the runs between placeholders copied as they stand, each
    // placeholder replaced by its button (or by blanks when the catalogue lacks its key).
    const QList<QRegularExpressionMatch> matches = placeholders(text);
    QString body;
    body.reserve(text.size() + matches.size() * 512);
    qsizetype copied = 0;
    for (const QRegularExpressionMatch &m : matches) {
        body += QStringView(text).mid(copied, m.capturedStart(0) - copied);
        copied = m.capturedEnd(0);
        const CourseExercise *exercise = find(catalogue, m.capturedView(1));
        if (!exercise) {
            body += QString(50, QLatin1Char(' '));
            continue;
        }
        const ExerciseLink link = linkOf(*exercise, keylang);
        const QString linkText = link.toString();
        const QString title = textOf ? textOf(exercise->titleKey) : QString();
        const auto stored = figures.constFind(linkText);
        const QString statistics = stored == figures.constEnd() ? QString() : statisticsText(*stored, style);
        body += button(link, title, statistics);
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

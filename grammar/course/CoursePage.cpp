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

const CourseExercise *find(const QList<CourseExercise> &catalogue, const QString &key)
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

// Text for an element's content or a quoted attribute.
QString escaped(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QStringLiteral("&#39;"));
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
    return QStringLiteral("<br>( <font style=\"color:") + style.colorbutton04 + QStringLiteral(";\">") + figures.da
        + QStringLiteral("</font> / <font style=\"color:") + style.colorbutton05 + QStringLiteral(";\">") + figures.net
        + QStringLiteral("</font>      ") + figures.procent + QStringLiteral("% )");
}

QString CoursePage::button(const ExerciseLink &link, const QString &title, const QString &statistics)
{
    return QStringLiteral("<div style = \"text-align: center;\"> <button onclick=\"location.href='")
        + escaped(link.toString()) + QStringLiteral("'\" type=\"button\"><b>") + escaped(title)
        + QStringLiteral("</b> ") + statistics + QStringLiteral("</button></div>");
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
    QString body = text;
    // Last first, so each replacement leaves the places of the earlier ones unchanged.
    const QList<QRegularExpressionMatch> matches = placeholders(body);
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        const CourseExercise *exercise = find(catalogue, m->captured(1));
        if (!exercise) {
            body.replace(m->capturedStart(0), m->capturedLength(0), QString(50, QLatin1Char(' ')));
            continue;
        }
        const ExerciseLink link = linkOf(*exercise, keylang);
        const QString linkText = link.toString();
        const QString title = textOf ? textOf(exercise->titleKey) : QString();
        const auto stored = figures.constFind(linkText);
        const QString statistics = stored == figures.constEnd() ? QString() : statisticsText(*stored, style);
        body.replace(m->capturedStart(0), m->capturedLength(0), button(link, title, statistics));
        // The last button of a link in the text names it.
        if (!built.titles.contains(linkText))
            built.titles.insert(linkText, title.isNull() ? QStringLiteral("") : title);
    }

    const QList<QPair<QString, QString>> colours = {{style.colortrue1, style.colortrue2},
                                                   {style.colorfalse1, style.colorfalse2},
                                                   {style.colorreserv1, style.colorreserv2}};
    for (const auto &[written, shown] : colours) {
        if (!written.isEmpty())
            body.replace(written, shown, Qt::CaseInsensitive);
    }
    built.document = document(body, style);
    return built;
}

} // namespace grammar

// The theory page builder. Input parts (FuzzInput.h): the page text; the section's
// catalogue, one exercise a line (key, type, database, table, exercise, title key,
// tab-separated); the stored figures of the page's links in text order, one "da net
// procent" a line (an empty line: never done); the explanation-language key; the
// style's colours, font name, size and font link, one a line.
#include "FuzzInput.h"

#include "grammar/course/CoursePage.h"

using namespace grammar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const fuzzinput::Parts in(data, size);
    const QString text = in.text(0);

    QList<CourseExercise> catalogue;
    for (const QString &line : in.lines(1)) {
        const QStringList f = line.split(QLatin1Char('\t'));
        catalogue << CourseExercise{f.value(0), f.value(1), f.value(2), f.value(3), f.value(4), f.value(5)};
    }
    const QString keylang = in.text(3);
    const QList<ExerciseLink> links = CoursePage::linksOn(text, catalogue, keylang);

    QList<std::optional<GrammarStatistics::Figures>> stored;
    for (const QString &line : in.text(2).split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (f.size() < 3) {
            stored << std::nullopt;
            continue;
        }
        GrammarStatistics::Figures figures{};
        figures.da = f[0].toInt();
        figures.net = f[1].toInt();
        figures.procent = f[2].toInt();
        stored << figures;
    }
    const QHash<QString, ExerciseFigures> figures = CoursePage::figuresByLink(links, stored);

    const QStringList s = in.text(4).split(QLatin1Char('\n'));
    PageStyle style;
    QString *fields[] = {&style.colorstring01, &style.colorstring02, &style.colorstring03, &style.colorbutton01,
                         &style.colorbutton02, &style.colorbutton03, &style.colorbutton04, &style.colorbutton05,
                         &style.colortrue1, &style.colortrue2, &style.colorfalse1, &style.colorfalse2,
                         &style.colorreserv1, &style.colorreserv2, &style.truefontname, &style.fontsize,
                         &style.truefontlink};
    for (int i = 0; i < int(std::size(fields)); ++i)
        *fields[i] = s.value(i, QStringLiteral("#112233FF"));

    // A title key ending in 9 has no text, as a key missing from the text table.
    const auto textOf = [](const QString &key) {
        return key.endsWith(QLatin1Char('9')) ? QString() : QStringLiteral("Title <%1> & more").arg(key);
    };
    CoursePage::placeholderKeys(text);
    CoursePage::build(text, catalogue, keylang, textOf, figures, style);
    return 0;
}

#pragma once

#include "grammar/course/ExerciseLink.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace grammar {

// One exercise of a section's catalogue.
struct CourseExercise {
    QString keyStat;  // the key a page's placeholder names
    QString type;     // as stored, e.g. type05
    QString base;     // the exercise database
    QString table;    // its exercise table
    QString exercise; // the exercise's identifier
    QString titleKey; // text key of the button's title
};

// A done exercise's figures as stored: right and wrong answers and the percentage.
struct ExerciseFigures {
    QString da;
    QString net;
    QString procent;
};

// The page's colours (as "#RRGGBBAA" texts) and font.
struct PageStyle {
    QString colorstring01, colorstring02, colorstring03;
    QString colorbutton01, colorbutton02, colorbutton03, colorbutton04, colorbutton05;
    QString colortrue1, colortrue2, colorfalse1, colorfalse2, colorreserv1, colorreserv2;
    QString truefontname;
    QString fontsize; // CSS pixels
    QString truefontlink;
};

// A theory page's HTML: the page text with its exercise placeholders turned into
// buttons, the written colours exchanged for the appearance's, inside a document whose
// style head sets the font and the page colours.
class CoursePage {
public:
    struct Built {
        QString document;
        // The title of the button that carries each link, by link text.
        QHash<QString, QString> titles;
    };

    // A placeholder of an exercise in a page text: where it stands and the key it names.
    struct Placeholder {
        qsizetype start = 0;
        qsizetype end = 0;
        QString key;
    };
    // The placeholders of a page text, in text order; found once, they serve linksOn()
    // and build() alike.
    static QList<Placeholder> placeholders(const QString &text);

    // The placeholder keys of a page text, in text order.
    static QStringList placeholderKeys(const QString &text);
    // The links of the catalogue's exercises that the text's placeholders name, in text
    // order; keys not in the catalogue are left out.
    static QList<ExerciseLink> linksOn(const QString &text, const QList<CourseExercise> &catalogue,
                                       const QString &keylang);
    static QList<ExerciseLink> linksOn(const QList<Placeholder> &placeholders, const QList<CourseExercise> &catalogue,
                                       const QString &keylang);

    // The figures of `links` by link text, from the store's answer for their keys in
    // the same order (nothing for an exercise never done).
    static QHash<QString, ExerciseFigures>
    figuresByLink(const QList<ExerciseLink> &links, const QList<std::optional<GrammarStatistics::Figures>> &stored);

    // The whole document. `textOf` gives the text of a title key; `figures` holds the
    // stored figures by link text (an exercise without them gets no statistics line).
    static Built build(const QString &text, const QList<CourseExercise> &catalogue, const QString &keylang,
                       const std::function<QString(const QString &)> &textOf,
                       const QHash<QString, ExerciseFigures> &figures, const PageStyle &style);
    // The same with the text's placeholders found before.
    static Built build(const QString &text, const QList<Placeholder> &placeholders,
                       const QList<CourseExercise> &catalogue, const QString &keylang,
                       const std::function<QString(const QString &)> &textOf,
                       const QHash<QString, ExerciseFigures> &figures, const PageStyle &style);

    // The pieces, as build() puts them together.
    static QString statisticsText(const ExerciseFigures &figures, const PageStyle &style);
    static QString button(const ExerciseLink &link, const QString &title, const QString &statistics);
    static QString document(const QString &body, const PageStyle &style);
};

} // namespace grammar

/*
 * Builds a throwaway app bundle holding a grammar module, plus helpers that fill it and inspect
 * what the course screen does with it. A Course must be constructed first: it registers the module
 * plist, creates the assets and texts schemas, copies the asset catalogue and seeds the interface
 * texts. Tests then append rows with addSection, addLanguage and addExercise, prepare the
 * learner's Documents with writeSettings and statistics, and open the screen with showCourse.
 * HandOverRecorder keeps what an opened screen saw in one static list shared by all instances.
 */
#pragma once

// A small grammar course built as a fixture bundle, for the course tests and benchmark:
// the module's property list, the assets database with its three tables, one database
// per section with its title, subtitle and page tables per explanation language, the
// interface texts and the asset catalogue (colours and images of the real content).
// Also the course screen shown in a window, and a stand-in for the screens it opens.

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/PropertyList.h"
#include "platform/Storyboard.h"
#include "platform/ViewController.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

namespace coursefixture {

using testenv::FixtureBundle;

// One top-level entry of a section; key joins its titles row to its subtitles rows, and each
// subtopic's first member is the leaf key used for its page row.
struct Topic {
    QString key;
    QString title;
    QList<QPair<QString, QString>> subtopics; // key, subtitle
};

// Fields go in order into the exercises columns after base; titleKey fills key_localization and,
// given a title, a texts row.
struct Exercise {
    QString keyStat;
    QString type; // type05
    QString baseExercise;
    QString table;
    QString exercise;
    QString titleKey;
};

// Quotes a value as an SQL literal, for keys, table names and links kept in plain text.
inline QString q(const QString &text)
{
    return FixtureBundle::sql(text);
}

// Encrypts, then quotes; used for every text the learner reads: interface texts, titles, subtitles
// and pages.
inline QString enc(const QString &text)
{
    return FixtureBundle::sql(FixtureBundle::encrypt(text));
}

class Course {
public:
    // Names of the two shared databases; the constructor also writes them into the module plist,
    // under bazaassetsname and bazalocalizationname.
    static constexpr const char *kAssets = "basesql_module_grammar_assets";
    static constexpr const char *kTexts = "basesql_module_grammar_localization";

    // Appearance::reload is called only after the asset tree has been copied into the bundle, and
    // the interface texts are inserted only after the texts table exists.
    Course()
    {
        bundle.addMainSettings();
        bundle.addPlist(QStringLiteral("settings_module_grammar"),
                        {{QStringLiteral("storyboard_main"), QStringLiteral("Grammar")},
                         {QStringLiteral("storyboard_class"), QStringLiteral("ViewControllerNewSuperGrammar")},
                         {QStringLiteral("bazaassetsname"), QString::fromLatin1(kAssets)},
                         {QStringLiteral("bazaassetstable1"), QStringLiteral("sections")},
                         {QStringLiteral("bazaassetstable2"), QStringLiteral("languages")},
                         {QStringLiteral("bazaassetstable3"), QStringLiteral("exercises")},
                         {QStringLiteral("bazalocalizationname"), QString::fromLatin1(kTexts)},
                         {QStringLiteral("bazalocalizationtable"), QStringLiteral("texts")}});
        // The three table names match bazaassetstable1 to bazaassetstable3 in the plist; table is
        // bracketed because it is an SQL keyword.
        bundle.addDatabase(QString::fromLatin1(kAssets),
                           QStringLiteral("CREATE TABLE sections (base TEXT, key_localization TEXT, links TEXT, "
                                          "sorting INTEGER);"
                                          "CREATE TABLE languages (key_localization TEXT, key_lang TEXT, "
                                          "table_titles TEXT, table_subtitles TEXT, table_data TEXT);"
                                          "CREATE TABLE exercises (base TEXT, key_stat TEXT, key_lang TEXT, "
                                          "base_exercise TEXT, [table] TEXT, exercise TEXT, key_localization TEXT);"));
        // Only an en column exists, so every text is English.
        bundle.addDatabase(QString::fromLatin1(kTexts),
                           QStringLiteral("CREATE TABLE texts (open_key_localization TEXT, en TEXT);"));
        testenv::copyTree(testenv::sourceDir() + QStringLiteral("/content/assets"), bundle.path() + QStringLiteral("/assets"));
        platform::Appearance::reload();
        addText(QStringLiteral("700001"), QStringLiteral("Grammar"));
        addText(QStringLiteral("700002"), QStringLiteral("Light mode"));
        addText(QStringLiteral("700003"), QStringLiteral("Dark mode"));
        addText(QStringLiteral("700010"), QStringLiteral("Exercises"));
        addText(QStringLiteral("700011"), QStringLiteral("More practice"));
    }

    void addText(const QString &key, const QString &english)
    {
        // Each call runs one more statement against the database of that name, which the
        // constructor has already created.
        bundle.addDatabase(QString::fromLatin1(kTexts),
                           QStringLiteral("INSERT INTO texts VALUES (%1, %2);").arg(q(key), enc(english)));
    }

    // A section row in the assets database, its title text and sorting.
    void addSection(const QString &base, const QString &titleKey, const QString &title, int sorting,
                    const QString &link = QStringLiteral("https://example.org/"))
    {
        // The three strings fill %1 to %3 in one arg call and the integer fills %4 in a second
        // call, e.g. sorting 2 ends the row with 2.
        bundle.addDatabase(QString::fromLatin1(kAssets), QStringLiteral("INSERT INTO sections VALUES (%1, %2, %3, %4);")
                                                             .arg(q(base), q(titleKey), q(link))
                                                             .arg(sorting));
        // A null title, the default QString(), skips the text row so a section can lack its title;
        // an empty but non-null title still adds one.
        if (!titleKey.isEmpty() && !title.isNull())
            addText(titleKey, title);
    }

    // The section's tables in one explanation language, and its row in the language
    // table. Pages: leaf key -> page text (every leaf without one has no page row).
    void addLanguage(const QString &base, const QString &titleKey, const QString &keyLang,
                     const QList<Topic> &topics, const QMap<QString, QString> &pages = {})
    {
        // keyLang "ru" gives the tables titles_ru, subtitles_ru and data_ru.
        const QString suffix = QStringLiteral("_") + keyLang;
        const QString titles = QStringLiteral("titles") + suffix;
        const QString subtitles = QStringLiteral("subtitles") + suffix;
        const QString data = QStringLiteral("data") + suffix;
        // The language row is keyed by the section's titleKey, while the three tables live in the
        // section's own database named base.
        bundle.addDatabase(QString::fromLatin1(kAssets),
                           QStringLiteral("INSERT INTO languages VALUES (%1, %2, %3, %4, %5);")
                               .arg(q(titleKey), q(keyLang), q(titles), q(subtitles), q(data)));
        QString sql = QStringLiteral("CREATE TABLE %1 (title TEXT, open_grammar_number_title TEXT, open_sorting INTEGER);"
                                     "CREATE TABLE %2 (open_grammar_number_title TEXT, subtitle TEXT, "
                                     "open_grammar_number_data TEXT, open_sorting INTEGER);"
                                     "CREATE TABLE %3 (open_grammar_number_data TEXT, data TEXT);")
                          .arg(titles, subtitles, data);
        // Rows go in last first, so the sorting column has to do its work.
        for (int t = static_cast<int>(topics.size()) - 1; t >= 0; --t) {
            const Topic &topic = topics[t];
            // Topic t gets sorting 10 * (t + 1): the first topic 10, the third 30.
            sql += QStringLiteral("INSERT INTO %1 VALUES (%2, %3, %4);")
                       .arg(titles, enc(topic.title), q(topic.key))
                       .arg(10 * (t + 1));
            // Subtopic k gets sorting k + 1 within its topic, so the first subtitle is 1.
            for (int k = static_cast<int>(topic.subtopics.size()) - 1; k >= 0; --k)
                sql += QStringLiteral("INSERT INTO %1 VALUES (%2, %3, %4, %5);")
                           .arg(subtitles, q(topic.key), enc(topic.subtopics[k].second), q(topic.subtopics[k].first))
                           .arg(k + 1);
        }
        // Page rows follow QMap key order and carry no sorting; a key matches a subtopic's first
        // member.
        for (auto it = pages.cbegin(); it != pages.cend(); ++it)
            sql += QStringLiteral("INSERT INTO %1 VALUES (%2, %3);").arg(data, q(it.key()), enc(it.value()));
        // The schema and all rows go to the section database in one script.
        bundle.addDatabase(base, sql);
    }

    void addExercise(const QString &sectionBase, const Exercise &e, const QString &title = QString())
    {
        // base holds sectionBase, which ties the exercise to its section row.
        bundle.addDatabase(QString::fromLatin1(kAssets),
                           QStringLiteral("INSERT INTO exercises VALUES (%1, %2, %3, %4, %5, %6, %7);")
                               .arg(q(sectionBase), q(e.keyStat), q(e.type), q(e.baseExercise), q(e.table),
                                    q(e.exercise), q(e.titleKey)));
        if (!title.isNull())
            addText(e.titleKey, title);
    }

    // The learner's settings before the first start: three explanation-language slots
    // and the page's font.
    static void writeSettings(const QString &slot1, const QString &slot2, const QString &slot3,
                              const QString &fontSize = QStringLiteral("22"), const QString &family = QStringLiteral("0"))
    {
        // Interface language is fixed to key 1 with string en; size and family are stored under
        // both the _1 and _2 keys.
        QVariantMap settings = {
            {QStringLiteral("chosenlangkey"), QStringLiteral("1")},
            {QStringLiteral("chosenlangstring"), QStringLiteral("en")},
            {QStringLiteral("chosengrammarfont1_1"), fontSize},
            {QStringLiteral("chosengrammarfont2_1"), family},
            {QStringLiteral("chosengrammarfont1_2"), fontSize},
            {QStringLiteral("chosengrammarfont2_2"), family},
        };
        const QStringList keys = {slot1, slot2, slot3};
        // The first slot's keys have no suffix, the others end in 2 and 3.
        const QStringList names = {QString(), QStringLiteral("2"), QStringLiteral("3")};
        for (int i = 0; i < 3; ++i) {
            // A null slot leaves both of its keys out of the file.
            if (keys[i].isNull())
                continue;
            settings.insert(QStringLiteral("chosengrammarlangkey") + names[i], keys[i]);
            // The language string is the key with an l in front, e.g. key 5 gives l5.
            settings.insert(QStringLiteral("chosengrammarlangstring") + names[i], QStringLiteral("l") + keys[i]);
        }
        platform::PropertyList::writeDictionaryAtomically(settings, platform::Documents::filePath(
                                                                        DudoConfig::kSettingsFile));
    }

    // Runs statements in the learner's grammar statistics (made by DudoConfig on first use).
    static void statistics(const QString &sql)
    {
        // Called before opening so the statistics database exists; a failing script stops the
        // whole test run through qFatal.
        DudoConfig::saved();
        db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        if (!c.execScript(sql))
            qFatal("statistics: %s", qPrintable(c.lastError()));
    }

    static int storedStatus(const QString &keylang, const QString &base, const QString &leaf)
    {
        db::Connection c = db::Connection::openDocument(DudoConfig::kGrammarStatistics);
        // IS instead of = lets a null parameter match a null column.
        db::Query row = c.query(QStringLiteral("SELECT checktable FROM MegastatGrammarTableCheck WHERE keylang IS ? "
                                               "AND base IS ? AND truelink IS ?"),
                                {keylang, base, leaf});
        // Gives -1 when no row matches, else checktable of the first row.
        return row.next() ? row.int32(0) : -1;
    }

    // Declared before bundle, so it is built first and destroyed last.
    testenv::DataFolder data;
    FixtureBundle bundle;
};

// The course screen from the storyboard, the root of `window` at the given size, shown.
inline ViewControllerNewSuperGrammar *showCourse(platform::Window &window, int width = 390, int height = 844)
{
    // Defaults to 390 by 844; the window is sized before the screen is made and attached.
    window.resize(width, height);
    // The storyboard and class names are the ones the module plist lists; the cast assumes the
    // storyboard returns that class.
    auto *vc = static_cast<ViewControllerNewSuperGrammar *>(platform::Storyboard::instantiate(
        QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammar")));
    window.setRootViewController(vc);
    window.show();
    return vc;
}

// Stands in for a screen of the grammar storyboard (an exercise, the chooser): records
// the hand-over it finds when it loads.
class HandOverRecorder : public platform::ViewController {
public:
    // Static, so it holds only the hand-over seen by the most recent load and keeps it between
    // tests.
    static inline QStringList handover;
    void viewDidLoad() override
    {
        platform::ViewController::viewDidLoad();
        DudoConfig *mc = DudoConfig::saved();
        const ExerciseHandover &h = mc->exerciseHandover();
        // Order is keylang, type, title, base, table, link.
        handover = {h.keylang, h.type, h.title, h.base, h.table, h.link};
    }
};

} // namespace coursefixture

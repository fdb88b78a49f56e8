// The course content of the built bundle. Every section's explanation languages have
// the same leaves, each with a page whose exercise placeholders name exercises of the
// section's catalogue; the chooser's language table lists every language the course
// has. Every type 01 exercise that the course's assets name can be loaded and done:
// each link has tasks with exactly one gap, a right answer among three or four distinct
// options, and a help row whose every interface language shows a text (a translation,
// or English with its note cut out). The other choice types, and sentence building,
// are checked the way their screens build options and slots from the columns: exactly
// one right option among distinct, non-empty options; a marker only where the type
// drops an option; every slot with its word. Gap texts have one row per gap, in the
// order of the text's gaps; typed answers have no spaces at their ends (the stored side
// is compared untrimmed) and three-part lines mark their gaps; word-order sentences
// split into words at single spaces.

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/exercises/TaskMarkup.h"
#include "platform/Bundle.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QtTest>

namespace {

// One type 01 exercise named by the assets: the resource holding it, its table, and its exercise
// key, which is matched against open_grammar_link.
struct Link {
    QString base;
    QString table;
    QString exercise;
};

// Reads every asset catalogue row of type 'type01', in the order the query returns them.
QList<Link> type01Links()
{
    QList<Link> links;
    db::Connection assets = db::Connection::openResource(QStringLiteral("basesql_module_grammar_assets"));
    db::Query rows = assets.query(QStringLiteral("SELECT base_exercise, [table], exercise FROM "
                                                 "table_module_grammar_assets_exercises WHERE key_lang = 'type01'"));
    while (rows.next())
        links.append({rows.text(0), rows.text(1), rows.text(2)});
    return links;
}

QStringList interfaceLanguages()
{
    // languages.yaml: "interface: [en, ar, ...]" over one or more lines.
    QFile file(testenv::sourceDir() + QStringLiteral("/content/languages.yaml"));
    // An unreadable file gives no languages, and the per-language checks are then skipped.
    // type01Exercises alone fails on that, because it requires 'ru'.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("interface: ["));
    const qsizetype end = text.indexOf(QLatin1Char(']'), start);
    QStringList codes;
    // 12 is the length of 'interface: ['. The text up to the closing bracket is split at commas
    // and each code trimmed, which drops the line breaks of a list spread over lines. Example:
    // 'interface: [en,\n ar]' gives en and ar.
    for (const QString &code : text.mid(start + 12, end - start - 12).split(QLatin1Char(',')))
        codes.append(code.trimmed());
    return codes;
}


// key is the value that the section's data table is searched by in open_grammar_number_data.
struct Leaf {
    QString key;
    QString title; // the topic's or subtopic's title, decrypted
};

// The leaves of one section in one explanation language, in list order.
QList<Leaf> sectionLeaves(DudoConfig *mc, const QString &base, const QString &titles, const QString &subtitles)
{
    QList<Leaf> leaves;
    db::Connection section = db::Connection::openResource(base);
    db::Query topics = section.query(QStringLiteral("SELECT * FROM [") + titles + QStringLiteral("] ORDER BY open_sorting"));
    // A topic with subtopics gives one leaf per subtopic, keyed by the subtopic's data number and
    // titled by its subtitle. A topic with none becomes a leaf itself, keyed by its title number
    // and titled from the topic row. Both levels follow open_sorting.
    while (topics.next()) {
        const QString topic = topics.text(QStringLiteral("open_grammar_number_title"));
        db::Query subs = section.query(QStringLiteral("SELECT * FROM [") + subtitles
                                           + QStringLiteral("] WHERE open_grammar_number_title = ? ORDER BY open_sorting"),
                                       {topic});
        bool any = false;
        while (subs.next()) {
            any = true;
            leaves.append({subs.text(QStringLiteral("open_grammar_number_data")),
                           mc->Decrypt(subs.text(QStringLiteral("subtitle")))});
        }
        if (!any)
            leaves.append({topic, mc->Decrypt(topics.text(QStringLiteral("title")))});
    }
    return leaves;
}

const QRegularExpression &placeholderPattern()
{
    // The pattern is eighteen '@', '_', the exercise key, '_', the type, '_', then eighteen '@'.
    // Neither capture may hold '_'. It is built once and shared by every call.
    static const QRegularExpression re(QStringLiteral("@{18}_([^_]*)_([^_]*)_@{18}"));
    return re;
}


// Like Link, plus the section base used to look up the section's languages.
struct CatalogueLink {
    QString section; // the section's base
    QString base;
    QString table;
    QString exercise;
};

// Returns all catalogue rows whose key_lang equals the type code, e.g. 'type06'. The code is bound
// as a parameter.
QList<CatalogueLink> linksOfType(const QString &type)
{
    QList<CatalogueLink> links;
    db::Connection assets = db::Connection::openResource(QStringLiteral("basesql_module_grammar_assets"));
    db::Query rows = assets.query(QStringLiteral("SELECT base, base_exercise, [table], exercise FROM "
                                                 "table_module_grammar_assets_exercises WHERE key_lang = ?"),
                                  {type});
    while (rows.next())
        links.append({rows.text(0), rows.text(1), rows.text(2), rows.text(3)});
    return links;
}

// True when the section's key_localization has a languages row with key_lang '3'; only the
// existence of such a row is read.
bool sectionHasGerman(const QString &section)
{
    db::Connection assets = db::Connection::openResource(QStringLiteral("basesql_module_grammar_assets"));
    db::Query rows = assets.query(QStringLiteral("SELECT 1 FROM table_module_grammar_assets_languages l "
                                                 "JOIN table_module_grammar_assets_sections s "
                                                 "ON s.key_localization = l.key_localization "
                                                 "WHERE s.base = ? AND l.key_lang = '3'"),
                                  {section});
    return rows.next();
}

// Returns the first capture of every marked part of the task, in text order; an unmarked task
// gives an empty list.
QStringList markedTexts(const QString &task)
{
    QStringList parts;
    for (const auto &match : grammar::markedPart().matches(task))
        parts.append(match.captured(1));
    return parts;
}

// The word that type 06 forms from a base word and an affix: "-x" is a suffix; any
// other affix loses its last character (the hyphen) and goes in front.
QString formedWord(const QString &base, const QString &affix)
{
    // Example: base 'kind' with '-ness' gives 'kindness', and with 'un-' gives 'unkind'. An empty
    // affix gives the base word, because left() with a negative size returns the whole empty
    // string.
    if (affix.startsWith(QLatin1Char('-')))
        return base + affix.mid(1);
    return affix.left(affix.size() - 1) + base;
}

// Every help row of a link: each interface language has a text, and English,
// Russian (and German where the section is explained in German) are written out.
void checkHelp(DudoConfig *mc, db::Connection &exercise, const CatalogueLink &link, const QStringList &languages)
{
    const QString where = link.table + QLatin1Char('/') + link.exercise;
    db::Query help = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                        + QStringLiteral("_localization] WHERE open_grammar_link = ?"),
                                    {link.exercise});
    // Only the first help row of the link is read.
    QVERIFY2(help.next(), qPrintable(where + QStringLiteral(": no help row")));
    for (const QString &language : languages) {
        // Each column must exist before its text is decrypted, so a missing column is reported by
        // its language, not as an empty text.
        QVERIFY2(help.hasColumn(language), qPrintable(where + QLatin1Char(' ') + language));
        QVERIFY2(!mc->Decrypt(help.text(language)).isEmpty(), qPrintable(where + QLatin1Char(' ') + language));
    }
    // 'ru' is checked for the marker in every call, 'de' only for sections with a key_lang '3'
    // row. English may hold the marker as long as cutting the marked stretch removes all of it.
    QStringList written{QStringLiteral("ru")};
    if (sectionHasGerman(link.section))
        written.append(QStringLiteral("de"));
    for (const QString &language : written)
        QVERIFY2(!mc->Decrypt(help.text(language)).contains(grammar::kUntranslatedMarker),
                 qPrintable(where + QLatin1Char(' ') + language));
    QVERIFY2(!grammar::cutMarkedStretch(mc->Decrypt(help.text(QStringLiteral("en")))).contains(grammar::kUntranslatedMarker),
             qPrintable(where));
}

} // namespace

// Every test reads the built bundle's resources and decrypts cells through the saved DudoConfig.
// Each failure message names the table and exercise, or the section and language.
class ExerciseContentTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        platform::Bundle::setRoot(testenv::builtBundle());
        DudoConfig::resetSharedForTesting();
    }
    // Undoes initTestCase in reverse order.
    void cleanupTestCase()
    {
        DudoConfig::resetSharedForTesting();
        platform::Bundle::setRoot(QString());
    }

    // Each section in each of its explanation languages: the same leaves as in English,
    // every leaf with a title and a page, every placeholder naming an exercise of the
    // section's catalogue with its type, and every catalogued exercise on some page.
    void coursePagesInEveryLanguage()
    {
        testenv::DataFolder data;
        DudoConfig *mc = DudoConfig::saved();
        db::Connection assets = db::Connection::openResource(QStringLiteral("basesql_module_grammar_assets"));
        QMap<QString, QString> sectionOfKey; // key_localization -> base
        db::Query sections = assets.query(QStringLiteral("SELECT base, key_localization FROM table_module_grammar_assets_sections"));
        while (sections.next())
            sectionOfKey.insert(sections.text(1), sections.text(0));
        // At least five sections must be catalogued.
        QVERIFY(sectionOfKey.size() >= 5);

        QSet<QString> courseLanguages;
        QMap<QString, QStringList> englishLeaves; // base -> leaf keys
        // Rows with key_lang '1' sort first, so each section's key_lang '1' leaf list is stored
        // before any other language of that section is compared against it. A section without such
        // a row compares against an empty list and fails.
        db::Query languages = assets.query(QStringLiteral("SELECT * FROM table_module_grammar_assets_languages "
                                                          "ORDER BY key_lang = '1' DESC"));
        while (languages.next()) {
            const QString base = sectionOfKey.value(languages.text(QStringLiteral("key_localization")));
            const QString lang = languages.text(QStringLiteral("key_lang"));
            const QString where = base + QStringLiteral(" language ") + lang;
            // A languages row whose key_localization names no section maps to an empty base and
            // fails here.
            QVERIFY2(!base.isEmpty(), qPrintable(where));
            courseLanguages.insert(lang);

            QMap<QString, QString> typeOfKey; // key_stat -> type
            // typeOfKey is the section's catalogue: each exercise key with its type code, which a
            // placeholder must repeat.
            db::Query catalogue = assets.query(QStringLiteral("SELECT key_stat, key_lang FROM table_module_grammar_assets_exercises "
                                                              "WHERE base = ?"),
                                               {base});
            while (catalogue.next())
                typeOfKey.insert(catalogue.text(0), catalogue.text(1));

            const QList<Leaf> leaves = sectionLeaves(mc, base, languages.text(QStringLiteral("table_titles")),
                                                     languages.text(QStringLiteral("table_subtitles")));
            QVERIFY2(!leaves.isEmpty(), qPrintable(where));
            QStringList keys;
            for (const Leaf &leaf : leaves)
                keys.append(leaf.key);
            if (lang == QStringLiteral("1"))
                englishLeaves.insert(base, keys);
            else
                QVERIFY2(keys == englishLeaves.value(base), qPrintable(where + QStringLiteral(": leaves differ from English")));

            db::Connection section = db::Connection::openResource(base);
            // linked starts empty for each languages row, so every language of a section must link
            // every catalogued exercise on its own pages.
            QSet<QString> linked;
            for (const Leaf &leaf : leaves) {
                const QString page = where + QLatin1Char('/') + leaf.key;
                QVERIFY2(!leaf.title.isEmpty(), qPrintable(page));
                // The page comes from the table named by this row's table_data. A leaf key with no
                // row there fails, and so does a page that does not open with '<h2>'.
                db::Query row = section.query(QStringLiteral("SELECT data FROM [") + languages.text(QStringLiteral("table_data"))
                                                  + QStringLiteral("] WHERE open_grammar_number_data = ?"),
                                              {leaf.key});
                QVERIFY2(row.next(), qPrintable(page));
                const QString html = mc->Decrypt(row.text(0));
                QVERIFY2(html.startsWith(QStringLiteral("<h2>")), qPrintable(page));
                auto it = placeholderPattern().globalMatch(html);
                while (it.hasNext()) {
                    const auto match = it.next();
                    // Capture 1 is the exercise key and capture 2 the type. A key catalogued only
                    // for another section counts as unknown.
                    const QString key = match.captured(1);
                    QVERIFY2(typeOfKey.contains(key), qPrintable(page + QStringLiteral(": unknown ") + key));
                    QCOMPARE(match.captured(2), typeOfKey.value(key));
                    linked.insert(key);
                }
            }
            for (auto it = typeOfKey.cbegin(); it != typeOfKey.cend(); ++it)
                QVERIFY2(linked.contains(it.key()), qPrintable(where + QStringLiteral(": no page links ") + it.key()));
        }

        // The chooser lists the languages of the course that its table names.
        db::Connection locale = db::Connection::openResource(QStringLiteral("basesql_module_grammar_locale"));
        // codeOf maps key_lang to locale code, and a later row of the same key_lang overwrites an
        // earlier one. The check below then requires every row of a language to carry the same
        // code.
        db::Query rows = locale.query(QStringLiteral("SELECT key_lang, key_loc FROM table_module_grammar_locale"));
        QMap<QString, QString> codeOf;
        while (rows.next())
            codeOf.insert(rows.text(0), rows.text(1));
        for (const QString &lang : courseLanguages)
            QVERIFY2(codeOf.contains(lang), qPrintable(lang));
        QSet<QString> codes;
        for (const QString &lang : courseLanguages)
            codes.insert(codeOf.value(lang));
        // Codes are compared, not languages, so two course languages with one code count once.
        QCOMPARE(codes, (QSet<QString>{QStringLiteral("en"), QStringLiteral("ru"), QStringLiteral("de")}));

        // Every row is listed (its language has content); a language's variants stand
        // together, so the chooser shows one group per language; each language has one
        // row that a device of any country falls back to, and there is one last fallback.
        db::Query variants = locale.query(QStringLiteral("SELECT key_lang, key_loc, name_en, priority FROM "
                                                         "table_module_grammar_locale ORDER BY sorting"));
        QStringList groups;
        QMap<QString, int> fallbackRows;
        int lastFallbacks = 0;
        while (variants.next()) {
            const QString lang = variants.text(0);
            QVERIFY2(courseLanguages.contains(lang), qPrintable(lang));
            QCOMPARE(variants.text(1), codeOf.value(lang));
            // A group opens when name_en changes from the previous row, and a name that comes back
            // after another fails: 'a, a, b' passes, 'a, b, a' does not.
            if (groups.isEmpty() || groups.last() != variants.text(2)) {
                QVERIFY2(!groups.contains(variants.text(2)), qPrintable(variants.text(2)));
                groups.append(variants.text(2));
            }
            // Priority 2 or more counts toward the language's single fallback row, and priority 3
            // also toward the one last fallback. A priority 3 row is therefore its language's
            // fallback as well.
            const int priority = variants.int32(3);
            if (priority >= 2)
                fallbackRows[lang] += 1;
            if (priority == 3)
                ++lastFallbacks;
        }
        // Since every row's language is a course language, equal counts mean one name_en group per
        // language.
        QCOMPARE(groups.size(), courseLanguages.size());
        for (const QString &lang : courseLanguages)
            QVERIFY2(fallbackRows.value(lang) == 1, qPrintable(lang));
        QCOMPARE(lastFallbacks, 1);
    }

    // The choice types as their screens build the options. "droppable" are the columns
    // that may hold the marker (the type leaves them out); "gapIsAnswer": the task's one
    // marked part is the right answer itself (shown blanked, or bold in the review).
    void choiceExercises_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QStringList>("droppable");
        QTest::addColumn<int>("minOptions");
        QTest::addColumn<bool>("gapIsAnswer");
        const QStringList two{QStringLiteral("answer_01"), QStringLiteral("answer_02")};
        const QStringList four = two + QStringList{QStringLiteral("answer_03"), QStringLiteral("answer_04")};
        // Type 03 reads two columns, the others four. 13 and 07 may drop answer_03 and answer_04
        // and need two options; 16 may drop answer_04 and needs three; 04, 15 and 06 need all
        // four.
        QTest::newRow("03 two emphasised options") << QStringLiteral("type03") << two << QStringList() << 2 << false;
        QTest::newRow("13 two to four plain options")
            << QStringLiteral("type13") << four << QStringList{QStringLiteral("answer_03"), QStringLiteral("answer_04")} << 2 << false;
        QTest::newRow("04 four options, prompt per language") << QStringLiteral("type04") << four << QStringList() << 4 << false;
        QTest::newRow("15 gap and hint, four options") << QStringLiteral("type15") << four << QStringList() << 4 << true;
        QTest::newRow("16 blanked part, three or four")
            << QStringLiteral("type16") << four << QStringList{QStringLiteral("answer_04")} << 3 << true;
        QTest::newRow("06 base word and four affixes") << QStringLiteral("type06") << four << QStringList() << 4 << true;
        QTest::newRow("07 hint word, two to four options")
            << QStringLiteral("type07") << four << QStringList{QStringLiteral("answer_03"), QStringLiteral("answer_04")} << 2 << false;
    }

    void choiceExercises()
    {
        QFETCH(QString, type);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, droppable);
        QFETCH(int, minOptions);
        QFETCH(bool, gapIsAnswer);
        testenv::DataFolder data;
        DudoConfig *mc = DudoConfig::saved();
        const QStringList languages = interfaceLanguages();
        const QList<CatalogueLink> links = linksOfType(type);
        // Each type needs at least three catalogued exercises.
        QVERIFY2(links.size() >= 3, "at least three exercises of each type");

        for (const CatalogueLink &link : links) {
            const QString where = link.table + QLatin1Char('/') + link.exercise;
            db::Connection exercise = db::Connection::openResource(link.base);
            db::Query rows = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                                + QStringLiteral("] WHERE open_grammar_link = ?"),
                                            {link.exercise});
            int tasks = 0;
            while (rows.next()) {
                ++tasks;
                const QString en = mc->Decrypt(rows.text(QStringLiteral("en")));
                const QString right = mc->Decrypt(rows.text(QStringLiteral("answer_00")));
                const QString task = where + QStringLiteral(": ") + en;
                QStringList options;
                for (const QString &column : columns) {
                    // A cell holding the marker is skipped only when its column is droppable; in
                    // any other column the test fails there.
                    const QString cell = mc->Decrypt(rows.text(column));
                    if (cell.contains(grammar::kUntranslatedMarker)) {
                        QVERIFY2(droppable.contains(column), qPrintable(task + QStringLiteral(" marker in ") + column));
                        continue;
                    }
                    QVERIFY2(!cell.isEmpty(), qPrintable(task + QStringLiteral(" empty ") + column));
                    // Type 06 options are compared as formed words. Base 'kind' with cells '-ness'
                    // and 'un-' gives 'kindness' and 'unkind', and answer_00 must equal one of
                    // those.
                    options.append(type == QStringLiteral("type06")
                                       ? formedWord(mc->Decrypt(rows.text(QStringLiteral("word_00"))), cell)
                                       : cell);
                }
                QVERIFY2(options.size() >= minOptions, qPrintable(task));
                // The right answer is counted before duplicates are removed, so a right answer
                // offered twice fails here.
                QVERIFY2(options.count(right) == 1, qPrintable(task + QStringLiteral(" right: ") + right));
                // removeDuplicates returns how many entries it removed; zero means the options are
                // distinct.
                QVERIFY2(options.removeDuplicates() == 0, qPrintable(task));
                if (gapIsAnswer)
                    QVERIFY2(markedTexts(en) == QStringList{right}, qPrintable(task));
                if (type == QStringLiteral("type06") || type == QStringLiteral("type07") || type == QStringLiteral("type15"))
                    QVERIFY2(!mc->Decrypt(rows.text(QStringLiteral("word_00"))).isEmpty(), qPrintable(task));
                if (type == QStringLiteral("type04")) {
                    // Type 04 needs a non-empty prompt without the marker in each of en, ru and
                    // de.
                    for (const char *prompt : {"en", "ru", "de"}) {
                        const QString text = mc->Decrypt(rows.text(QString::fromLatin1(prompt)));
                        QVERIFY2(!text.isEmpty() && !text.contains(grammar::kUntranslatedMarker),
                                 qPrintable(task + QLatin1Char(' ') + QString::fromLatin1(prompt)));
                    }
                }
            }
            // Each link needs at least ten tasks and a help row that passes checkHelp.
            QVERIFY2(tasks >= 10, qPrintable(where));
            checkHelp(mc, exercise, link, languages);
        }
    }

    // Sentence building: the words in answer_01... are the slots' words in slot order,
    // one kept word per slot, two to six, and the marker only after the last one; the
    // slots themselves are blanks ("@___@"), so the sentence never shows its answers.
    void sentenceBuilding()
    {
        testenv::DataFolder data;
        DudoConfig *mc = DudoConfig::saved();
        const QStringList languages = interfaceLanguages();
        const QList<CatalogueLink> links = linksOfType(QStringLiteral("type08"));
        QVERIFY(links.size() >= 3);
        for (const CatalogueLink &link : links) {
            const QString where = link.table + QLatin1Char('/') + link.exercise;
            db::Connection exercise = db::Connection::openResource(link.base);
            db::Query rows = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                                + QStringLiteral("] WHERE open_grammar_link = ?"),
                                            {link.exercise});
            int tasks = 0;
            while (rows.next()) {
                ++tasks;
                const QString en = mc->Decrypt(rows.text(QStringLiteral("en")));
                QStringList words;
                bool ended = false;
                // Up to six columns are read. Once one holds the marker, any later column without
                // it fails, so the words form an unbroken run from answer_01.
                for (int k = 1; k <= 6; ++k) {
                    const QString word = mc->Decrypt(rows.text(QStringLiteral("answer_0%1").arg(k)));
                    if (word.contains(grammar::kUntranslatedMarker)) {
                        ended = true;
                        continue;
                    }
                    QVERIFY2(!ended && !word.isEmpty(), qPrintable(where + QStringLiteral(": ") + en));
                    words.append(word);
                }
                // At least two words. Example: words in answer_01 to answer_03 and the marker in
                // answer_04 to answer_06 give three words, so the sentence must then hold exactly
                // three marked '___' parts.
                QVERIFY2(words.size() >= 2, qPrintable(en));
                // Open slots are shown as they are stored: blanks, never the words they ask for.
                QCOMPARE(markedTexts(en), QStringList(words.size(), QStringLiteral("___")));
            }
            QVERIFY2(tasks >= 10, qPrintable(where));
            checkHelp(mc, exercise, link, languages);
        }
    }

    // Gap texts: the text row is open_sorting 1, and row n answers the text's gap n
    // (we write each gap's answer between its marks, so a row out of order shows here).
    void gapTexts_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("02 choices per gap") << QStringLiteral("type02");
        QTest::newRow("05 typed") << QStringLiteral("type05");
        QTest::newRow("10 typed with hints, help lines, title") << QStringLiteral("type10");
    }

    void gapTexts()
    {
        QFETCH(QString, type);
        testenv::DataFolder data;
        DudoConfig *mc = DudoConfig::saved();
        const QStringList languages = interfaceLanguages();
        const QList<CatalogueLink> links = linksOfType(type);
        QVERIFY2(links.size() >= 3, "at least three exercises of each type");
        for (const CatalogueLink &link : links) {
            const QString where = link.table + QLatin1Char('/') + link.exercise;
            db::Connection exercise = db::Connection::openResource(link.base);
            // ORDER BY open_sorting lets the loop require the values 1, 2, 3 and on, with no gap
            // or repeat.
            db::Query rows = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                                + QStringLiteral("] WHERE open_grammar_link = ? ORDER BY open_sorting"),
                                            {link.exercise});
            QStringList answers;
            QString text;
            int sorting = 0;
            while (rows.next()) {
                QCOMPARE(rows.int32(QStringLiteral("open_sorting")), ++sorting);
                const QString right = mc->Decrypt(rows.text(QStringLiteral("answer_00")));
                const QString row = where + QStringLiteral(" gap ") + QString::number(sorting);
                // An answer must be non-empty, with no space at either end.
                QVERIFY2(!right.isEmpty() && right == right.trimmed(), qPrintable(row));
                answers.append(right);
                // Only the first row carries the text, and for type 10 also its title and author.
                if (sorting == 1) {
                    text = mc->Decrypt(rows.text(QStringLiteral("en")));
                    if (type == QStringLiteral("type10")) {
                        QVERIFY2(!mc->Decrypt(rows.text(QStringLiteral("title_00"))).isEmpty(), qPrintable(row));
                        QVERIFY2(!mc->Decrypt(rows.text(QStringLiteral("autor_00"))).isEmpty(), qPrintable(row));
                    }
                }
                // Type 02: each gap's four choices hold the right answer once, are distinct, and
                // none is empty.
                if (type == QStringLiteral("type02")) {
                    QStringList choices;
                    for (const char *column : {"answer_01", "answer_02", "answer_03", "answer_04"})
                        choices.append(mc->Decrypt(rows.text(QString::fromLatin1(column))));
                    QVERIFY2(choices.count(right) == 1, qPrintable(row));
                    QVERIFY2(choices.removeDuplicates() == 0 && !choices.contains(QString()), qPrintable(row));
                }
                if (type == QStringLiteral("type10")) {
                    QVERIFY2(!mc->Decrypt(rows.text(QStringLiteral("word_00"))).isEmpty(), qPrintable(row));
                    QVERIFY2(!mc->Decrypt(rows.text(QStringLiteral("help_00"))).isEmpty(), qPrintable(row));
                }
            }
            // At least eight gaps. The text's marked parts must equal the answers in row order, so
            // a row answering another gap fails the comparison.
            QVERIFY2(answers.size() >= 8, qPrintable(where));
            QCOMPARE(markedTexts(text), answers);
            checkHelp(mc, exercise, link, languages);
        }
    }

    // Typed single answers, three-part lines and word order.
    void typedAndOrdered_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("09 typed answer with a hint") << QStringLiteral("type09");
        QTest::newRow("11 line with one gap") << QStringLiteral("type11");
        QTest::newRow("12 line with every gap typed") << QStringLiteral("type12");
        QTest::newRow("14 word order") << QStringLiteral("type14");
    }

    void typedAndOrdered()
    {
        QFETCH(QString, type);
        testenv::DataFolder data;
        DudoConfig *mc = DudoConfig::saved();
        const QStringList languages = interfaceLanguages();
        const QList<CatalogueLink> links = linksOfType(type);
        QVERIFY2(links.size() >= 3, "at least three exercises of each type");
        for (const CatalogueLink &link : links) {
            const QString where = link.table + QLatin1Char('/') + link.exercise;
            db::Connection exercise = db::Connection::openResource(link.base);
            db::Query rows = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                                + QStringLiteral("] WHERE open_grammar_link = ?"),
                                            {link.exercise});
            int tasks = 0;
            while (rows.next()) {
                ++tasks;
                const QString en = mc->Decrypt(rows.text(QStringLiteral("en")));
                const QString right = mc->Decrypt(rows.text(QStringLiteral("answer_00")));
                if (type == QStringLiteral("type09")) {
                    // Type 09: one marked part, equal to a trimmed, non-empty answer, and a hint
                    // word.
                    QVERIFY2(markedTexts(en) == QStringList{right}, qPrintable(where + QStringLiteral(": ") + en));
                    QVERIFY2(!right.isEmpty() && right == right.trimmed(), qPrintable(en));
                    QVERIFY2(!mc->Decrypt(rows.text(QStringLiteral("word_00"))).isEmpty(), qPrintable(en));
                } else if (type == QStringLiteral("type14")) {
                    QVERIFY2(!en.isEmpty(), qPrintable(where));
                    // Splitting at single spaces yields an empty piece for a doubled, leading or
                    // trailing space, so any of those fails; at least two words are needed.
                    const QStringList words = right.split(QLatin1Char(' '));
                    QVERIFY2(words.size() >= 2 && !words.contains(QString()), qPrintable(where + QStringLiteral(": ") + right));
                } else {
                    int gaps = 0;
                    QStringList line;
                    for (const char *column : {"answer_01", "answer_02", "answer_03"}) {
                        const QString part = mc->Decrypt(rows.text(QString::fromLatin1(column)));
                        line.append(part);
                        QVERIFY2(!part.isEmpty() && part == part.trimmed(), qPrintable(where + QStringLiteral(": ") + part));
                        // lastIndexOf gives -1 with no '@' and 0 when the only '@' is the first
                        // character; an '@' anywhere later fails.
                        QVERIFY2(part.lastIndexOf(QLatin1Char('@')) <= 0, qPrintable(part));
                        if (part.startsWith(QLatin1Char('@'))) {
                            ++gaps;
                            // A gap part needs trimmed text after its '@': '@ has' fails.
                            QVERIFY2(part.size() > 1 && part.mid(1) == part.mid(1).trimmed(), qPrintable(part));
                        }
                    }
                    for (const char *column : {"answer_02d", "answer_03d"}) {
                        const QString alternative = mc->Decrypt(rows.text(QString::fromLatin1(column)));
                        if (alternative.contains(grammar::kUntranslatedMarker))
                            continue;
                        // An alternative belongs to a gap and is a single trimmed answer.
                        const QString part = line.at(column[8] == '2' ? 1 : 2);
                        QVERIFY2(part.startsWith(QLatin1Char('@')), qPrintable(line.join(QStringLiteral(" — "))));
                        QVERIFY2(!alternative.isEmpty() && alternative == alternative.trimmed()
                                     && !alternative.contains(QLatin1Char('@')),
                                 qPrintable(alternative));
                    }
                    // Type 11 lines have exactly one gap; type 12 lines have at least one.
                    if (type == QStringLiteral("type11"))
                        QVERIFY2(gaps == 1, qPrintable(line.join(QStringLiteral(" — "))));
                    else
                        QVERIFY2(gaps >= 1, qPrintable(line.join(QStringLiteral(" — "))));
                }
            }
            QVERIFY2(tasks >= 10, qPrintable(where));
            checkHelp(mc, exercise, link, languages);
        }
    }

    void type01Exercises()
    {
        testenv::DataFolder data;
        DudoConfig *mc = DudoConfig::saved();
        const QList<Link> links = type01Links();
        QVERIFY2(links.size() >= 4, "the course links at least four exercises of type 01");
        const QStringList languages = interfaceLanguages();
        QVERIFY(languages.contains(QStringLiteral("ru")));

        int threeOptions = 0;
        int fourOptions = 0;
        for (const Link &link : links) {
            const QString where = link.base + QLatin1Char('/') + link.table + QLatin1Char('/') + link.exercise;
            db::Connection exercise = db::Connection::openResource(link.base);
            QVERIFY2(exercise.isOpen(), qPrintable(where));
            db::Query rows = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                                + QStringLiteral("] WHERE open_grammar_link = ?"),
                                            {link.exercise});
            int tasks = 0;
            while (rows.next()) {
                ++tasks;
                const QString en = mc->Decrypt(rows.text(QStringLiteral("en")));
                const QString right = mc->Decrypt(rows.text(QStringLiteral("answer_00")));
                QStringList options;
                // Options holding the marker are dropped before the checks, so a task with three
                // options has the marker in one of its four columns.
                for (const char *column : {"answer_01", "answer_02", "answer_03", "answer_04"}) {
                    const QString option = mc->Decrypt(rows.text(QString::fromLatin1(column)));
                    if (!option.contains(grammar::kUntranslatedMarker))
                        options.append(option);
                }
                const QString task = where + QStringLiteral(": ") + en;
                // Exactly one marked part, equal to answer_00.
                QCOMPARE(grammar::markedPart().matches(en).size(), 1);
                QVERIFY2(grammar::markedPart().firstMatch(en).captured(1) == right, qPrintable(task));
                QVERIFY2(options.count(right) == 1, qPrintable(task));
                QVERIFY2(options.removeDuplicates() == 0, qPrintable(task));
                QVERIFY2(!options.contains(QString()), qPrintable(task));
                // withOpenGaps must turn the task into text containing kOpenGap.
                QVERIFY2(grammar::withOpenGaps(en).contains(grammar::kOpenGap), qPrintable(task));
                (options.size() == 3 ? threeOptions : fourOptions)++;
                QVERIFY(options.size() == 3 || options.size() == 4);
            }
            QVERIFY2(tasks >= 10, qPrintable(where));

            db::Query help = exercise.query(QStringLiteral("SELECT * FROM [") + link.table
                                                + QStringLiteral("_localization] WHERE open_grammar_link = ?"),
                                            {link.exercise});
            QVERIFY2(help.next(), qPrintable(where));
            const QString english = mc->Decrypt(help.text(QStringLiteral("en")));
            // Each English help must hold a note for cutting, and cutting must remove every
            // marker.
            QVERIFY2(english.contains(grammar::kUntranslatedMarker), qPrintable(where)); // a note to cut
            const QString shown = grammar::cutMarkedStretch(english);
            QVERIFY2(!shown.contains(grammar::kUntranslatedMarker), qPrintable(where));
            QVERIFY2(!mc->Decrypt(help.text(QStringLiteral("ru"))).contains(grammar::kUntranslatedMarker),
                     qPrintable(where));
            for (const QString &language : languages) {
                QVERIFY2(help.hasColumn(language), qPrintable(where + QLatin1Char(' ') + language));
                const QString cell = mc->Decrypt(help.text(language));
                QVERIFY2(!cell.isEmpty(), qPrintable(where + QLatin1Char(' ') + language));
            }
        }
        QVERIFY(threeOptions > 0);
        QVERIFY(fourOptions > 0);
    }
};

// QTEST_MAIN creates the application object and runs the slots of ExerciseContentTest.
QTEST_MAIN(ExerciseContentTest)
#include "test_exercise_content.moc"

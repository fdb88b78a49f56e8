/*
 * Reads the grammar course from its content databases into a CourseContent and reads single pages
 * for leaf keys. load fills the sections first, then the language rows, then the topics and
 * subtopics, then the exercise catalogues, and each step relies on fields the earlier one set.
 * Every table name from settings or from a row goes through db::isSafeIdentifier before it is
 * spliced into SQL, and a rejected name skips its step instead of failing. Row values are bound as
 * parameters, and titles and pages pass through mc.Decrypt and then plain.
 */
#include "grammar/course/CourseContent.h"

#include "app/DudoConfig.h"
#include "db/Database.h"

#include <QHash>

namespace grammar {

namespace {

// Turns a null result of Decrypt into an empty but non-null QString, so callers never see a null
// title or page.
QString plain(const QString &decrypted)
{
    return decrypted.isNull() ? QStringLiteral("") : decrypted;
}

} // namespace

CourseContent CourseContent::load(const DudoConfig &mc)
{
    CourseContent c;
    const QVariantMap &module = mc.settings_module_grammar();
    const QString assetsName = module.value(QStringLiteral("bazaassetsname")).toString();
    const QString sectionsTable = module.value(QStringLiteral("bazaassetstable1")).toString();
    const QString languagesTable = module.value(QStringLiteral("bazaassetstable2")).toString();
    const QString catalogTable = module.value(QStringLiteral("bazaassetstable3")).toString();

    // One connection to the assets resource serves the sections, language and catalogue queries;
    // each section's own database is opened separately below.
    db::Connection assets = db::Connection::openResource(assetsName);
    if (db::isSafeIdentifier(sectionsTable)) {
        // The sorting column fixes the section order, and every later step walks c.sections in
        // that same order.
        db::Query rows = assets.query(QStringLiteral("SELECT * FROM [") + sectionsTable
                                      + QStringLiteral("] ORDER BY [sorting]"));
        while (rows.next()) {
            CourseSection section;
            section.bases1 = rows.text(QStringLiteral("base"));
            section.baseslocalkeys1 = rows.text(QStringLiteral("key_localization"));
            section.links1 = rows.text(QStringLiteral("links"));
            c.sections << section;
        }
    }
    if (db::isSafeIdentifier(languagesTable)) {
        db::Query rows = assets.query(QStringLiteral("SELECT * FROM [") + languagesTable + QStringLiteral("]"));
        while (rows.next())
            c.allkeyslangs1 << rows.text(QStringLiteral("key_lang"));
    }

    // The language of each section: slot 1, else slot 2, else slot 3. A section without
    // one keeps empty table names and shows no topics.
    const ChosenLanguages &chosen = mc.languages();
    // The slot order is the priority: the loop below stops at the first slot that has a matching
    // row.
    const QStringList languageSlots = {chosen.chosengrammarlangkey, chosen.chosengrammarlangkey2,
                                       chosen.chosengrammarlangkey3};
    if (db::isSafeIdentifier(languagesTable)) {
        const QString sql = QStringLiteral("SELECT * FROM [") + languagesTable
            + QStringLiteral("] WHERE [key_localization] = ? AND [key_lang] = ?");
        for (CourseSection &section : c.sections) {
            for (const QString &slot : languageSlots) {
                if (slot.isNull())
                    continue; // an empty slot finds nothing
                // Key and slot are bound parameters. For example, if slot 1 has no row for this
                // section and slot 2 has one, the section takes slot 2's tables and slot 3 is
                // never queried.
                db::Query rows = assets.query(sql, {section.baseslocalkeys1, slot});
                if (!rows.next())
                    continue;
                section.tableslocalkeys1 = rows.text(QStringLiteral("key_localization"));
                section.tablestitles1 = rows.text(QStringLiteral("table_titles"));
                section.tablessubtitles1 = rows.text(QStringLiteral("table_subtitles"));
                section.tablesdata1 = rows.text(QStringLiteral("table_data"));
                section.tableskeylang1 = rows.text(QStringLiteral("key_lang"));
                // The first matching row wins, so a later slot cannot overwrite an earlier one.
                break;
            }
        }
    }

    // Topics and subtopics.
    for (CourseSection &s : c.sections) {
        // A section with no language row still has an empty tablestitles1, which is rejected here,
        // so it keeps no topics.
        if (!db::isSafeIdentifier(s.bases1) || !db::isSafeIdentifier(s.tablestitles1))
            continue;
        db::Connection section = db::Connection::openResource(s.bases1);
        db::Query rows = section.query(QStringLiteral("SELECT * FROM [") + s.tablestitles1
                                       + QStringLiteral("] ORDER BY [open_sorting]"));
        // Column indexes are looked up once and reused for every row.
        const int titleColumn = rows.columnIndex(QStringLiteral("title"));
        const int keyColumn = rows.columnIndex(QStringLiteral("open_grammar_number_title"));
        while (rows.next())
            s.topics << CourseTopic{plain(mc.Decrypt(rows.text(titleColumn))), rows.text(keyColumn), {}};
        // Every subtopic of the section in one pass, in order within its topic.
        QHash<QString, QList<CourseSubtopic>> byTopic;
        if (db::isSafeIdentifier(s.tablessubtitles1)) {
            db::Query sub = section.query(QStringLiteral("SELECT * FROM [") + s.tablessubtitles1
                                          + QStringLiteral("] ORDER BY [open_sorting]"));
            const int parentColumn = sub.columnIndex(QStringLiteral("open_grammar_number_title"));
            const int textColumn = sub.columnIndex(QStringLiteral("subtitle"));
            const int subKeyColumn = sub.columnIndex(QStringLiteral("open_grammar_number_data"));
            while (sub.next()) {
                byTopic[sub.text(parentColumn)] << CourseSubtopic{plain(mc.Decrypt(sub.text(textColumn))),
                                                                  sub.text(subKeyColumn)};
            }
        }
        // value() gives an empty list for a topic that no subtopic names, which makes that topic a
        // leaf.
        for (CourseTopic &topic : s.topics)
            topic.subtopics = byTopic.value(topic.truetitles2keys);
    }

    // The exercise catalogue of each section.
    if (db::isSafeIdentifier(catalogTable)) {
        // Catalogue rows are matched to a section by its bases1, once per section, in table order.
        const QString sql = QStringLiteral("SELECT * FROM [") + catalogTable + QStringLiteral("] WHERE [base] = ?");
        for (CourseSection &s : c.sections) {
            db::Query rows = assets.query(sql, {s.bases1});
            while (rows.next()) {
                s.exercises << CourseExercise{rows.text(QStringLiteral("key_stat")), rows.text(QStringLiteral("key_lang")),
                                              rows.text(QStringLiteral("base_exercise")),
                                              rows.text(QStringLiteral("table")), rows.text(QStringLiteral("exercise")),
                                              rows.text(QStringLiteral("key_localization"))};
            }
        }
    }
    return c;
}

std::optional<QString> CourseContent::readPage(const DudoConfig &mc, const QString &base, const QString &pageTable,
                                               const QString &key)
{
    // A rejected database or table name gives nothing, the same result as a missing row.
    if (!db::isSafeIdentifier(base) || !db::isSafeIdentifier(pageTable))
        return std::nullopt;
    db::Connection section = db::Connection::openResource(base);
    db::Query page = section.query(QStringLiteral("SELECT * FROM [") + pageTable
                                       + QStringLiteral("] WHERE [open_grammar_number_data] = ?"),
                                   {key});
    // Only the first row with this key is read.
    if (!page.next())
        return std::nullopt;
    return plain(mc.Decrypt(page.text(QStringLiteral("data"))));
}

} // namespace grammar

#include "grammar/course/CourseContent.h"

#include "app/DudoConfig.h"
#include "db/Database.h"

#include <QHash>
#include <QPair>

namespace grammar {

namespace {

bool isIdentifier(const QString &name)
{
    return DudoConfig::isSafeIdentifier(name);
}

QString plain(const QString &decrypted)
{
    return decrypted.isNull() ? QStringLiteral("") : decrypted;
}

} // namespace

CourseContent CourseContent::load(const DudoConfig &mc)
{
    CourseContent c;
    const QVariantMap &module = mc.settings_module_grammar;
    const QString assetsName = module.value(QStringLiteral("bazaassetsname")).toString();
    const QString sectionsTable = module.value(QStringLiteral("bazaassetstable1")).toString();
    const QString languagesTable = module.value(QStringLiteral("bazaassetstable2")).toString();
    const QString catalogTable = module.value(QStringLiteral("bazaassetstable3")).toString();

    db::Connection assets = db::Connection::openResource(assetsName);
    if (isIdentifier(sectionsTable)) {
        db::Query rows = assets.query(QStringLiteral("SELECT * FROM [") + sectionsTable
                                      + QStringLiteral("] ORDER BY [sorting]"));
        while (rows.next()) {
            c.bases1 << rows.text(QStringLiteral("base"));
            c.baseslocalkeys1 << rows.text(QStringLiteral("key_localization"));
            c.links1 << rows.text(QStringLiteral("links"));
        }
    }
    if (isIdentifier(languagesTable)) {
        db::Query rows = assets.query(QStringLiteral("SELECT * FROM [") + languagesTable + QStringLiteral("]"));
        while (rows.next())
            c.allkeyslangs1 << rows.text(QStringLiteral("key_lang"));
    }

    // The language of each section: slot 1, else slot 2, else slot 3.
    const QStringList languageSlots = {mc.chosengrammarlangkey, mc.chosengrammarlangkey2, mc.chosengrammarlangkey3};
    for (const QString &sectionKey : std::as_const(c.baseslocalkeys1)) {
        bool found = false;
        if (isIdentifier(languagesTable)) {
            const QString sql = QStringLiteral("SELECT * FROM [") + languagesTable
                + QStringLiteral("] WHERE [key_localization] = ? AND [key_lang] = ?");
            for (const QString &slot : languageSlots) {
                if (slot.isNull())
                    continue; // an empty slot finds nothing
                db::Query rows = assets.query(sql, {sectionKey, slot});
                if (!rows.next())
                    continue;
                c.tableslocalkeys1 << rows.text(QStringLiteral("key_localization"));
                c.tablestitles1 << rows.text(QStringLiteral("table_titles"));
                c.tablessubtitles1 << rows.text(QStringLiteral("table_subtitles"));
                c.tablesdata1 << rows.text(QStringLiteral("table_data"));
                c.tableskeylang1 << rows.text(QStringLiteral("key_lang"));
                found = true;
                break;
            }
        }
        if (!found) {
            // Keeps every later section on its own tables; this one shows no topics.
            c.tableslocalkeys1 << QString();
            c.tablestitles1 << QString();
            c.tablessubtitles1 << QString();
            c.tablesdata1 << QString();
            c.tableskeylang1 << QString();
        }
    }

    // Topics and subtopics.
    for (int s = 0; s < c.bases1.size(); ++s) {
        QStringList titles;
        QStringList titleKeys;
        QList<QStringList> subtitles;
        QList<QStringList> subtitleKeys;
        const QString &titlesTable = c.tablestitles1[s];
        const QString &subtitlesTable = c.tablessubtitles1[s];
        if (isIdentifier(c.bases1[s]) && isIdentifier(titlesTable)) {
            db::Connection section = db::Connection::openResource(c.bases1[s]);
            db::Query rows = section.query(QStringLiteral("SELECT * FROM [") + titlesTable
                                           + QStringLiteral("] ORDER BY [open_sorting]"));
            const int titleColumn = rows.columnIndex(QStringLiteral("title"));
            const int keyColumn = rows.columnIndex(QStringLiteral("open_grammar_number_title"));
            while (rows.next()) {
                titles << plain(mc.Decrypt(rows.text(titleColumn)));
                titleKeys << rows.text(keyColumn);
            }
            // Every subtopic of the section in one pass, in order within its topic.
            QHash<QString, QPair<QStringList, QStringList>> byTopic;
            if (isIdentifier(subtitlesTable)) {
                db::Query sub = section.query(QStringLiteral("SELECT * FROM [") + subtitlesTable
                                              + QStringLiteral("] ORDER BY [open_sorting]"));
                const int parentColumn = sub.columnIndex(QStringLiteral("open_grammar_number_title"));
                const int textColumn = sub.columnIndex(QStringLiteral("subtitle"));
                const int subKeyColumn = sub.columnIndex(QStringLiteral("open_grammar_number_data"));
                while (sub.next()) {
                    auto &entry = byTopic[sub.text(parentColumn)];
                    entry.first << plain(mc.Decrypt(sub.text(textColumn)));
                    entry.second << sub.text(subKeyColumn);
                }
            }
            for (const QString &topicKey : std::as_const(titleKeys)) {
                const auto entry = byTopic.value(topicKey);
                subtitles << entry.first;
                subtitleKeys << entry.second;
            }
        }
        c.truetitles2 << titles;
        c.truetitles2keys << titleKeys;
        c.truesubtitles2 << subtitles;
        c.truesubtitles2keys << subtitleKeys;
    }

    // The exercise catalogue of each section.
    for (int s = 0; s < c.bases1.size(); ++s) {
        QStringList keys, types, bases, tables, exercises, locales;
        if (isIdentifier(catalogTable)) {
            db::Query rows = assets.query(QStringLiteral("SELECT * FROM [") + catalogTable
                                              + QStringLiteral("] WHERE [base] = ?"),
                                          {c.bases1[s]});
            while (rows.next()) {
                keys << rows.text(QStringLiteral("key_stat"));
                types << rows.text(QStringLiteral("key_lang"));
                bases << rows.text(QStringLiteral("base_exercise"));
                tables << rows.text(QStringLiteral("table"));
                exercises << rows.text(QStringLiteral("exercise"));
                locales << rows.text(QStringLiteral("key_localization"));
            }
        }
        c.keystats2 << keys;
        c.types2 << types;
        c.baseexercises2 << bases;
        c.tables2 << tables;
        c.exercises2 << exercises;
        c.locales2 << locales;
    }
    return c;
}

std::optional<QString> CourseContent::readPage(const DudoConfig &mc, const QString &base, const QString &pageTable,
                                               const QString &key)
{
    if (!isIdentifier(base) || !isIdentifier(pageTable))
        return std::nullopt;
    db::Connection section = db::Connection::openResource(base);
    db::Query page = section.query(QStringLiteral("SELECT * FROM [") + pageTable
                                       + QStringLiteral("] WHERE [open_grammar_number_data] = ?"),
                                   {key});
    if (!page.next())
        return std::nullopt;
    return plain(mc.Decrypt(page.text(QStringLiteral("data"))));
}

QList<CourseExercise> CourseContent::catalogueOf(const QStringList &keystats, const QStringList &types,
                                                 const QStringList &bases, const QStringList &tables,
                                                 const QStringList &exercises, const QStringList &locales)
{
    QList<CourseExercise> rows;
    for (int n = 0; n < keystats.size(); ++n) {
        rows << CourseExercise{keystats[n], types.value(n), bases.value(n), tables.value(n), exercises.value(n),
                               locales.value(n)};
    }
    return rows;
}

QList<CourseExercise> CourseContent::catalogue(int section) const
{
    return catalogueOf(keystats2.value(section), types2.value(section), baseexercises2.value(section),
                       tables2.value(section), exercises2.value(section), locales2.value(section));
}

} // namespace grammar

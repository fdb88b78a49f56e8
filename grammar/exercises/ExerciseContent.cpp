/*
 * Reads an exercise's tasks and help text from its own database. load checks both identifiers,
 * opens the resource named by key.base, reads the task rows for key.link from key.tablename and
 * the help text from the matching "_localization" table, then closes the connection. Each task row
 * keeps its raw cell strings together with a map of lower-cased column names, and
 * GrammarTaskRow::text decrypts a cell only when it is asked for.
 */
#include "grammar/exercises/ExerciseContent.h"

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/exercises/TaskText.h"
#include "platform/Random.h"

// ---- GrammarTaskRow ----

int GrammarTaskRow::indexOf(const QString &column) const
{
    // An exact name is tried first; otherwise the lower-cased name is looked up, because
    // readTaskRows stores names lower-cased. The result is -1 when neither matches.
    const auto it = columns_.constFind(column);
    if (it != columns_.cend())
        return it.value();
    return columns_.value(column.toLower(), -1); // names match in any case
}

QString GrammarTaskRow::text(const QString &column) const
{
    // A row without a config gives empty text.
    if (!mc_)
        return QStringLiteral("");
    const QString plain = mc_->Decrypt(raw(column));
    // A null result from decryption is turned into an empty string, so callers never receive a
    // null QString.
    return plain.isNull() ? QStringLiteral("") : plain;
}

namespace grammar {

ExerciseContent ExerciseContent::load(const DudoConfig &mc, const ExerciseKey &key, TaskOrder order)
{
    ExerciseContent content;
    // Both names are spliced into the resource name and the SQL, so any failed check returns empty
    // content before anything is opened.
    if (!DudoConfig::isContentIdentifier(key.base) || !DudoConfig::isContentIdentifier(key.tablename))
        return content;
    db::Connection exercise = db::Connection::openResource(key.base);
    content.tasks = readTaskRows(exercise, mc, key, order);
    content.help = readHelpText(exercise, mc, key);
    exercise.close();
    return content;
}

QList<GrammarTaskRow> ExerciseContent::readTaskRows(db::Connection &exercise, const DudoConfig &mc,
                                                    const ExerciseKey &key, TaskOrder order)
{
    QList<GrammarTaskRow> out;
    if (!DudoConfig::isContentIdentifier(key.tablename))
        return out;
    // The table name is bracketed after the identifier check, and the link is bound as a
    // parameter.
    QString sql = QStringLiteral("SELECT * FROM [") + key.tablename + QStringLiteral("] WHERE [open_grammar_link] = ?");
    if (order == TaskOrder::BySorting)
        sql += QStringLiteral(" ORDER BY [open_sorting]");
    db::Query rows = exercise.query(sql, {key.link});
    // An invalid query gives zero columns and an empty name map.
    const int columns = rows.isValid() ? rows.columnCount() : 0;
    GrammarTaskRow::Columns names;
    for (int c = 0; c < columns; ++c) {
        const QString name = rows.columnName(c).toLower();
        // When two columns share a lower-cased name, text() reads the first of them.
        if (!names.contains(name)) // the first of two columns with one name
            names.insert(name, c);
    }
    while (rows.next()) {
        QStringList values;
        values.reserve(columns);
        for (int c = 0; c < columns; ++c)
            values.append(rows.text(c));
        // Each row stores a pointer to mc, so the config must outlive the returned rows.
        out.append(GrammarTaskRow(&mc, names, std::move(values)));
    }
    // A new order at every opening, drawn here rather than left to the database.
    if (order == TaskOrder::Random)
        out = platform::shuffled(std::move(out));
    return out;
}

QString ExerciseContent::readHelpText(db::Connection &exercise, const DudoConfig &mc, const ExerciseKey &key)
{
    if (!DudoConfig::isContentIdentifier(key.tablename))
        return QStringLiteral("");
    db::Query rows = exercise.query(QStringLiteral("SELECT * FROM [") + key.tablename
                                        + QStringLiteral("_localization] WHERE [open_grammar_link] = ?"),
                                    {key.link});
    // Only the first row counts; without one there is no help.
    if (!rows.next())
        return QStringLiteral("");
    const auto decrypted = [&mc](const QString &stored) {
        const QString plain = mc.Decrypt(stored);
        return plain.isNull() ? QStringLiteral("") : plain;
    };
    // A missing or empty cell gives no help: English stands in only for the marker.
    const QString &language = mc.languages().chosenlangstring;
    // Only a non-empty language name is looked up as a column; otherwise -1 is passed.
    const int chosen = language.isEmpty() ? -1 : rows.columnIndex(language);
    const QString translated = decrypted(rows.text(chosen));
    // Any text without the marker is returned as it is, even an empty one; text with the marker is
    // replaced by the English cell, with its marked stretch cut out.
    if (!translated.contains(kUntranslatedMarker))
        return translated;
    return cutMarkedStretch(decrypted(rows.text(QStringLiteral("en"))));
}

} // namespace grammar

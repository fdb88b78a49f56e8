#pragma once

#include "app/GrammarStatistics.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class DudoConfig;

namespace db {
class Connection;
}

// What an exercise screen knows of one stored task row: its columns as stored
// (encrypted texts, Base64), read back decrypted on demand.
class GrammarTaskRow {
public:
    // Lower-case column name -> position in the row; shared by the rows of one query.
    using Columns = QHash<QString, int>;

    GrammarTaskRow() = default;
    GrammarTaskRow(const DudoConfig *mc, Columns columns, QStringList values)
        : mc_(mc), columns_(std::move(columns)), values_(std::move(values))
    {
    }

    // The decrypted column: "" for NULL, a missing column or a text that does not
    // decrypt to UTF-8.
    QString text(const QString &column) const;
    // The column as stored, not decrypted (integers such as open_sorting).
    QString raw(const QString &column) const { return values_.value(indexOf(column)); }
    bool hasColumn(const QString &column) const { return indexOf(column) >= 0; }

private:
    int indexOf(const QString &column) const;

    const DudoConfig *mc_ = nullptr;
    Columns columns_;
    QStringList values_;
};

namespace grammar {

// One exercise as its content database holds it: the task rows of its table for its
// link, and its help text in the interface language. No widgets: the exercise screens
// ask for it at load and show it. The link reaches SQL only as a bound value; the
// table only after the content-identifier check.
struct ExerciseContent {
    using ExerciseKey = GrammarStatistics::ExerciseKey;
    // A new random order at every opening (from the shared random source), or the
    // stored open_sorting order.
    enum class TaskOrder { Random, BySorting };

    QList<GrammarTaskRow> tasks;
    QString help;

    // Opens the exercise's database (the key's base), reads its tasks and its help text
    // and closes it. A base or table that is no content identifier reads nothing and
    // opens no file; a missing database or table reads as no rows.
    static ExerciseContent load(const DudoConfig &mc, const ExerciseKey &key, TaskOrder order);

    // The stored rows of the exercise in the order asked for; the rows keep `mc` to
    // decrypt their texts. No rows for a table name that is no content identifier.
    static QList<GrammarTaskRow> readTaskRows(db::Connection &exercise, const DudoConfig &mc, const ExerciseKey &key,
                                              TaskOrder order);
    // The help text in the interface language (chosenlangstring); English with its
    // note cut out where the translation holds the untranslated marker; "" for a
    // missing or empty cell (English does not stand in then) and without a row. Only
    // the first row for the link counts.
    static QString readHelpText(db::Connection &exercise, const DudoConfig &mc, const ExerciseKey &key);
};

} // namespace grammar

#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

enum class Mode {
    ReadOnly,        // content among the resources: never created, never written
    ReadWriteCreate, // the learner's data: created when missing
};

class Connection;
struct BusyState;

// While a database is busy (another connection holds its lock) a statement is retried
// for up to `limitMs`, with a random pause of 50 to 99 ms before each try. The clock
// and the pause are replaceable so the retry rule can be exercised without waiting.
struct BusyTiming {
    qint64 limitMs = 2000;
    std::function<qint64()> nowMs;          // a monotonic clock in milliseconds
    std::function<void(int ms)> pause;      // waits that many milliseconds
};
// The timing every connection uses; restoreBusyTiming() puts the real clock back.
BusyTiming &busyTiming();
void restoreBusyTiming();

// The rows of one statement. Columns are found by name in any case; NULL reads as
// a null QString, 0 or an empty QByteArray, and so does a column the row lacks.
class Query {
public:
    Query() = default;
    Query(Query &&) noexcept;
    Query &operator=(Query &&) noexcept;
    Query(const Query &) = delete;
    Query &operator=(const Query &) = delete;
    ~Query();

    bool isValid() const { return stmt_ != nullptr; }
    // Steps to the next row; false at the end or on an error.
    bool next();
    // True when the statement could not be prepared or a step ended in an error
    // (a busy file, say), as opposed to a plain end of the rows.
    bool failed() const { return !stmt_ || failed_; }

    bool hasColumn(const QString &name) const;
    // The position of a column by name in any case, or -1; for loops that read the
    // same column from many rows.
    int columnIndex(const QString &name) const { return indexOf(name); }
    int columnCount() const;
    QString columnName(int index) const;

    QString text(const QString &name) const;
    int int32(const QString &name) const;
    QByteArray bytes(const QString &name) const;
    QString text(int index) const;
    int int32(int index) const;
    bool isNull(const QString &name) const;

private:
    friend class Connection;
    explicit Query(sqlite3_stmt *stmt);
    int indexOf(const QString &name) const;

    sqlite3_stmt *stmt_ = nullptr;
    QHash<QString, int> columns_; // lower-case name -> first index of that name
    bool done_ = false;
    bool failed_ = false;
};

// One handle on one database file, opened and closed within one operation.
class Connection {
public:
    Connection() = default;
    Connection(const QString &path, Mode mode);
    Connection(Connection &&) noexcept;
    Connection &operator=(Connection &&) noexcept;
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;
    ~Connection();

    // A resource database of the bundle, read-only: name without ".db".
    static Connection openResource(const QString &name);
    // A database in the learner's data folder, created when missing.
    static Connection openDocument(const QString &fileName);
    // A database of the learner's own data at `path`, created when missing. The first
    // open of a file in a process checks it (PRAGMA quick_check), and so does the next
    // open after a statement found it corrupt: a file SQLite reports as corrupt or as
    // no database is moved aside under a dated name (with its journal), never deleted,
    // and a fresh file is made with `schema` (statements that create the tables), so
    // the next answers are stored again. One line in the log tells where the old file
    // went. A file that is merely busy or unreadable is left as it is. A sound file
    // gets the tables of `schema` it lacks at that first open (the statements must
    // only create what is missing: CREATE TABLE IF NOT EXISTS).
    static Connection openLearnerData(const QString &path, const QString &schema);

    bool isOpen() const { return db_ != nullptr; }
    QString lastError() const;

    // One statement with '?' parameters bound in order (QString text, integers,
    // QByteArray blobs, a null QVariant as NULL).
    Query query(const QString &sql, const QVariantList &params = {});
    // Runs one statement to its end; false on an error.
    bool exec(const QString &sql, const QVariantList &params = {});
    // Runs a string of several statements; false on the first error.
    bool execScript(const QString &sql);
    // The rows the last INSERT, UPDATE or DELETE changed (0 when not open).
    int changes() const;

    void close();

private:
    sqlite3 *db_ = nullptr;
    std::unique_ptr<BusyState> busy_;
};

// True when `name` may stand in SQL text as a table or column name: a name cannot be
// bound as a parameter, so only letters, digits and underscores are let through.
bool isSafeIdentifier(const QString &name);

} // namespace db

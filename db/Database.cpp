#include "db/Database.h"

#include "platform/Bundle.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>

#include <sqlite3.h>

namespace db {

struct BusyState {
    qint64 startMs = 0;
};

namespace {

BusyTiming realBusyTiming()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    BusyTiming timing;
    timing.nowMs = [] { return clock.elapsed(); };
    timing.pause = [](int ms) { QThread::msleep(ulong(ms)); };
    return timing;
}

int busyHandler(void *state, int attempt)
{
    auto *busy = static_cast<BusyState *>(state);
    const BusyTiming &timing = busyTiming();
    if (attempt == 0)
        busy->startMs = timing.nowMs();
    if (timing.nowMs() - busy->startMs >= timing.limitMs)
        return 0;
    timing.pause(QRandomGenerator::global()->bounded(50, 100));
    return 1;
}

bool bindAll(sqlite3_stmt *stmt, const QVariantList &params)
{
    for (int i = 0; i < params.size(); ++i) {
        const QVariant &v = params[i];
        const int pos = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(stmt, pos);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(stmt, pos, v.toLongLong());
                break;
            case QMetaType::Double:
                rc = sqlite3_bind_double(stmt, pos, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob64(stmt, pos, b.constData(), sqlite3_uint64(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray u = v.toString().toUtf8();
                rc = sqlite3_bind_text64(stmt, pos, u.constData(), sqlite3_uint64(u.size()), SQLITE_TRANSIENT,
                                         SQLITE_UTF8);
            }
            }
        }
        if (rc != SQLITE_OK)
            return false;
    }
    return true;
}

// The learner's database files found sound in this process. A statement that meets
// a corrupt file takes its path out again, so the next open checks it anew.
QMutex &checkedMutex()
{
    static QMutex m;
    return m;
}

QSet<QString> &checkedFiles()
{
    static QSet<QString> files;
    return files;
}

QString canonicalKey(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

bool isCorruption(int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Called with the result code of a failed prepare or step.
void noteFailure(sqlite3 *db, int rc)
{
    if (!db || !isCorruption(rc))
        return;
    const char *file = sqlite3_db_filename(db, "main");
    if (!file || !*file)
        return;
    QMutexLocker lock(&checkedMutex());
    checkedFiles().remove(canonicalKey(QString::fromUtf8(file)));
}

enum class Health { Sound, Corrupt, Unknown };

// PRAGMA quick_check on an open handle: Corrupt only when SQLite says so.
Health checkHealth(sqlite3 *db)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return isCorruption(rc) ? Health::Corrupt : Health::Unknown;
    }
    Health health = Health::Unknown;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
        health = text && qstrcmp(text, "ok") == 0 ? Health::Sound : Health::Corrupt;
    } else if (isCorruption(rc)) {
        health = Health::Corrupt;
    }
    sqlite3_finalize(stmt);
    return health;
}

// Moves the file and its journals aside under one dated name. False when the file
// could not be moved (it is then left where it is).
bool moveAside(const QString &path, QString *asidePath)
{
    const QString target = platform::Documents::moveAside(path);
    if (target.isNull())
        return false;
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = path + QLatin1String(suffix);
        if (QFileInfo::exists(side) && !QFile::rename(side, target + QLatin1String(suffix)))
            QFile::remove(side); // a stale journal must never be replayed into the fresh file
    }
    *asidePath = target;
    return true;
}

} // namespace

BusyTiming &busyTiming()
{
    static BusyTiming timing = realBusyTiming();
    return timing;
}

void restoreBusyTiming()
{
    busyTiming() = realBusyTiming();
}

// ---- Query ----

Query::Query(sqlite3_stmt *stmt) : stmt_(stmt)
{
    const int n = sqlite3_column_count(stmt_);
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(stmt_, i)).toLower();
        if (!columns_.contains(name))
            columns_.insert(name, i);
    }
}

Query::Query(Query &&other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)), columns_(std::move(other.columns_)), done_(other.done_),
      failed_(other.failed_)
{
}

Query &Query::operator=(Query &&other) noexcept
{
    if (this != &other) {
        sqlite3_finalize(stmt_);
        stmt_ = std::exchange(other.stmt_, nullptr);
        columns_ = std::move(other.columns_);
        done_ = other.done_;
        failed_ = other.failed_;
    }
    return *this;
}

Query::~Query()
{
    sqlite3_finalize(stmt_);
}

bool Query::next()
{
    if (!stmt_ || done_)
        return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    done_ = true;
    failed_ = rc != SQLITE_DONE;
    if (failed_)
        noteFailure(sqlite3_db_handle(stmt_), rc);
    return false;
}

int Query::indexOf(const QString &name) const
{
    const auto exact = columns_.constFind(name);
    if (exact != columns_.cend())
        return exact.value();
    return columns_.value(name.toLower(), -1);
}

bool Query::hasColumn(const QString &name) const
{
    return indexOf(name) >= 0;
}

int Query::columnCount() const
{
    return stmt_ ? sqlite3_column_count(stmt_) : 0;
}

QString Query::columnName(int index) const
{
    return stmt_ ? QString::fromUtf8(sqlite3_column_name(stmt_, index)) : QString();
}

QString Query::text(int index) const
{
    if (!stmt_ || done_ || index < 0 || index >= sqlite3_column_count(stmt_)
        || sqlite3_column_type(stmt_, index) == SQLITE_NULL)
        return {};
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(stmt_, index));
    const int len = sqlite3_column_bytes(stmt_, index);
    if (!p)
        return {};
    if (len == 0)
        return QStringLiteral("");
    return QString::fromUtf8(p, len);
}

int Query::int32(int index) const
{
    if (!stmt_ || done_ || index < 0 || index >= sqlite3_column_count(stmt_))
        return 0;
    return sqlite3_column_int(stmt_, index);
}

QString Query::text(const QString &name) const
{
    return text(indexOf(name));
}

int Query::int32(const QString &name) const
{
    return int32(indexOf(name));
}

QByteArray Query::bytes(const QString &name) const
{
    const int index = indexOf(name);
    if (!stmt_ || done_ || index < 0 || sqlite3_column_type(stmt_, index) == SQLITE_NULL)
        return {};
    const void *p = sqlite3_column_blob(stmt_, index);
    const int len = sqlite3_column_bytes(stmt_, index);
    return p ? QByteArray(static_cast<const char *>(p), len) : QByteArray();
}

bool Query::isNull(const QString &name) const
{
    const int index = indexOf(name);
    return !stmt_ || done_ || index < 0 || sqlite3_column_type(stmt_, index) == SQLITE_NULL;
}

// ---- Connection ----

Connection::Connection(const QString &path, Mode mode)
{
    if (path.isEmpty())
        return;
    const int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                             : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    sqlite3 *handle = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &handle, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return;
    }
    db_ = handle;
    busy_ = std::make_unique<BusyState>();
    sqlite3_busy_handler(db_, busyHandler, busy_.get());
}

Connection::Connection(Connection &&other) noexcept
    : db_(std::exchange(other.db_, nullptr)), busy_(std::move(other.busy_))
{
}

Connection &Connection::operator=(Connection &&other) noexcept
{
    if (this != &other) {
        close();
        db_ = std::exchange(other.db_, nullptr);
        busy_ = std::move(other.busy_);
    }
    return *this;
}

Connection::~Connection()
{
    close();
}

Connection Connection::openResource(const QString &name)
{
    return Connection(platform::Bundle::pathForResource(name, QStringLiteral("db")), Mode::ReadOnly);
}

Connection Connection::openDocument(const QString &fileName)
{
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1String("..")))
        return {};
    return Connection(platform::Documents::filePath(fileName), Mode::ReadWriteCreate);
}

Connection Connection::openLearnerData(const QString &path, const QString &schema)
{
    Connection c(path, Mode::ReadWriteCreate);
    if (!c.isOpen())
        return c;
    const QString key = canonicalKey(path);
    {
        QMutexLocker lock(&checkedMutex());
        if (checkedFiles().contains(key))
            return c;
    }
    const Health health = checkHealth(c.db_);
    if (health == Health::Sound) {
        // A sound file may still lack its tables (a file removed from a folder that had
        // been set up, or emptied): they are made where missing, so the answers are
        // stored again. The statements only create what is not there; on a file that
        // cannot be written they fail and change nothing.
        c.execScript(schema);
        QMutexLocker lock(&checkedMutex());
        checkedFiles().insert(key);
        return c;
    }
    if (health == Health::Unknown)
        return c;

    c.close();
    QString aside;
    if (!moveAside(path, &aside)) {
        qWarning("Statistics: %s is damaged and could not be moved aside", qPrintable(path));
        return Connection(path, Mode::ReadWriteCreate);
    }
    qWarning("Statistics: %s was damaged; it is kept as %s and a fresh file is used", qPrintable(path),
             qPrintable(aside));
    Connection fresh(path, Mode::ReadWriteCreate);
    if (fresh.isOpen() && fresh.execScript(schema)) {
        QMutexLocker lock(&checkedMutex());
        checkedFiles().insert(key);
    }
    return fresh;
}

QString Connection::lastError() const
{
    return db_ ? QString::fromUtf8(sqlite3_errmsg(db_)) : QStringLiteral("not open");
}

Query Connection::query(const QString &sql, const QVariantList &params)
{
    if (!db_)
        return {};
    sqlite3_stmt *stmt = nullptr;
    const QByteArray u = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db_, u.constData(), int(u.size()), &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        noteFailure(db_, rc);
        sqlite3_finalize(stmt);
        return {};
    }
    if (!bindAll(stmt, params)) {
        sqlite3_finalize(stmt);
        return {};
    }
    return Query(stmt);
}

bool Connection::exec(const QString &sql, const QVariantList &params)
{
    Query q = query(sql, params);
    if (!q.isValid())
        return false;
    int rc;
    while ((rc = sqlite3_step(q.stmt_)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        noteFailure(db_, rc);
    return rc == SQLITE_DONE;
}

bool Connection::execScript(const QString &sql)
{
    if (!db_)
        return false;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    noteFailure(db_, rc);
    return rc == SQLITE_OK;
}

int Connection::changes() const
{
    return db_ ? sqlite3_changes(db_) : 0;
}

void Connection::close()
{
    if (!db_)
        return;
    sqlite3_busy_handler(db_, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    busy_.reset();
}

bool isSafeIdentifier(const QString &name)
{
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_]+\\z"));
    return pattern.match(name).hasMatch();
}

} // namespace db

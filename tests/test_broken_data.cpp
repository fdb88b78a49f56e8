// Every screen the storyboards can make, opened on damaged content and on a damaged
// data folder: it appears, shows what is intact, takes its main step (a row tapped, a
// task answered once, back) without crashing, and the learner's answers are stored
// again wherever the data folder lets them be. Under the damaged bundles the
// exercises and the drill are also answered to their end and the course's pages
// opened. With QUORLITH_SCREENSHOT_DIR set, each screen is saved there as it first
// shows (<condition>-<screen>.png), for a look at what a learner gets.
//
// Damaged bundles are copies of the built bundle made once per run:
//   missing database   every .db file removed
//   missing table      the first table of every database dropped
//   missing later table  the last table of every database with more than one dropped
//                      (help texts, chapter texts, page texts, the exercise catalogue)
//   bad Base64         the first row of every table: each encrypted cell is no Base64
//                      ("everywhere": every row)
//   non-UTF-8 cell     the first row of every table: each text cell holds bytes that
//                      are no UTF-8 (encrypted cells decrypt to such bytes)
//                      ("everywhere": every row)
//   truncated page     every page (a cell holding HTML) cut in the middle; a page with
//                      an exercise placeholder is cut inside the first placeholder
//   missing image      every image of assets/images removed
//   garbage property lists  every .plist of the bundle is garbage bytes
// Damaged data folders:
//   missing statistics both statistics databases gone from a folder that has been
//                      set up before (its first-run markers are there)
//   garbage / corrupt / truncated statistics   both statistics databases are garbage
//                      bytes / real databases with a page overwritten / cut inside a page
//   read-only statistics   both statistics databases cannot be written: immutable
//                      (FS_IOC_SETFLAGS) when running as root, where file modes do not
//                      stop writes, else mode 0444
//   folders in place of the files  both statistics databases and the settings
//                      property list are folders
//   garbage settings   the settings property list is garbage bytes
//   read-only settings the settings property list cannot be written (as above)
//   settings out of range / not numbers  a settings list that parses, with every
//                      setting the screens read out of its range / no number at all
//   unreadable saved progress  the drilled chapter's stored text is garbage bytes
//   unwritable folder  the data folder lies under a regular file, so nothing in it can
//                      be created or written (file modes would not stop root)

#include "app/DudoConfig.h"
#include "app/GrammarStatistics.h"
#include "app/LanguageChooser.h"
#include "app/ReadingStatistics.h"
#include "db/Database.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseContent.h"
#include "grammar/course/CourseWebView.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "grammar/exercises/GapTextScreen.h"
#include "grammar/exercises/GrammarExerciseScreen.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType08.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType14.h"
#include "main/home/ViewController.h"
#include "main/reading/ViewController1_5.h"
#include "main/reading/ViewController2.h"
#include "modules/apps/AppViews.h"
#include "modules/apps/Code_UIViewController_module_advertising_a.h"
#include "modules/legal/Code_UIViewController_module_legacy.h"
#include "platform/ActivityIndicator.h"
#include "platform/Appearance.h"
#include "platform/Bundle.h"
#include "platform/Crypto.h"
#include "platform/Device.h"
#include "platform/ExternalLinks.h"
#include "platform/MainQueue.h"
#include "platform/PropertyList.h"
#include "platform/Random.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "resources/Storyboards.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QtTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <memory>
#include <sqlite3.h>

using platform::ControlButton;
using platform::Storyboard;

namespace {

enum class Damage {
    None,
    MissingDatabase,
    MissingTable,
    MissingLastTable,
    BadBase64,
    BadBase64Everywhere,
    NonUtf8Cell,
    NonUtf8Everywhere,
    TruncatedPage,
    MissingImage,
    GarbagePropertyLists,
    MissingStatistics,
    GarbageStatistics,
    CorruptStatistics,
    TruncatedStatistics,
    ReadOnlyStatistics,
    FoldersInPlace,
    GarbageSettings,
    ReadOnlySettings,
    SettingsOutOfRange,
    SettingsNotNumbers,
    UnreadableProgress,
    UnwritableFolder,
};

struct Condition {
    const char *name;
    Damage damage;
    bool inBundle;      // a damaged copy of the bundle; else a damaged data folder
    bool contentShown;  // enough content is intact for every list and exercise to show rows
    bool storesAnswers; // the data folder takes the learner's answers
};

const QList<Condition> &conditions()
{
    static const QList<Condition> all{
        {"intact", Damage::None, false, true, true},
        {"missing database", Damage::MissingDatabase, true, false, true},
        {"missing table", Damage::MissingTable, true, false, true},
        {"missing later table", Damage::MissingLastTable, true, false, true},
        {"bad Base64", Damage::BadBase64, true, true, true},
        {"bad Base64 everywhere", Damage::BadBase64Everywhere, true, false, true},
        {"non-UTF-8 cell", Damage::NonUtf8Cell, true, true, true},
        {"non-UTF-8 everywhere", Damage::NonUtf8Everywhere, true, false, true},
        {"truncated page", Damage::TruncatedPage, true, true, true},
        {"missing image", Damage::MissingImage, true, true, true},
        {"garbage property lists", Damage::GarbagePropertyLists, true, false, true},
        {"missing statistics", Damage::MissingStatistics, false, true, true},
        {"garbage statistics", Damage::GarbageStatistics, false, true, true},
        {"corrupt statistics", Damage::CorruptStatistics, false, true, true},
        {"truncated statistics", Damage::TruncatedStatistics, false, true, true},
        {"read-only statistics", Damage::ReadOnlyStatistics, false, true, false},
        {"folders in place of the files", Damage::FoldersInPlace, false, true, false},
        {"garbage settings", Damage::GarbageSettings, false, true, true},
        {"read-only settings", Damage::ReadOnlySettings, false, true, true},
        {"settings out of range", Damage::SettingsOutOfRange, false, false, true},
        {"settings not numbers", Damage::SettingsNotNumbers, false, false, true},
        {"unreadable saved progress", Damage::UnreadableProgress, false, true, true},
        {"unwritable folder", Damage::UnwritableFolder, false, true, false},
    };
    return all;
}

const Condition &conditionNamed(const QString &name)
{
    for (const Condition &c : conditions())
        if (QLatin1String(c.name) == name)
            return c;
    qFatal("no condition %s", qPrintable(name));
}

const QString kExercisePrefix = QStringLiteral("ViewControllerNewSuperGrammarType");
const QByteArray kGarbage = QByteArrayLiteral("\x00\xff garbage, not what was stored \x13\x37\xfe\xfe");

// ---- damaging a bundle copy ---------------------------------------------------------

struct ContentKey {
    QByteArray key;
    QByteArray iv;
};

ContentKey contentKeyOf(const QString &bundle)
{
    const auto settings = platform::PropertyList::readDictionary(bundle + QStringLiteral("/settings_main_app.plist"));
    if (!settings)
        qFatal("no settings_main_app in %s", qPrintable(bundle));
    return {platform::base64DecodeStrict(settings->value(QStringLiteral("content_key")).toString()).value_or(QByteArray()),
            platform::base64DecodeStrict(settings->value(QStringLiteral("4")).toString()).value_or(QByteArray())};
}

// One text cell: its plain bytes, and whether it is stored encrypted.
struct Cell {
    QByteArray plain;
    bool encrypted = false;
};

Cell readCell(const QByteArray &stored, const ContentKey &key)
{
    if (const auto cipher = platform::base64DecodeStrict(QByteArrayView(stored)); cipher && !cipher->isEmpty()) {
        if (const auto plain = platform::aes256CbcDecrypt(*cipher, key.key, key.iv))
            return {*plain, true};
    }
    return {stored, false};
}

QByteArray storeCell(const Cell &cell, const ContentKey &key)
{
    if (!cell.encrypted)
        return cell.plain;
    return platform::base64Encode(*platform::aes256CbcEncrypt(cell.plain, key.key, key.iv));
}

void exec(sqlite3 *db, const QByteArray &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("%s: %s", sql.constData(), error);
}

QStringList tablesOf(sqlite3 *db)
{
    QStringList tables;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        tables << QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return tables;
}

// Rewrites the text cells of a table's rows (every row, or the first only) through
// `change`, which answers the new cell or nothing to leave it.
void rewriteCells(sqlite3 *db, const QString &table, bool firstRowOnly,
                  const std::function<std::optional<QByteArray>(const QByteArray &stored)> &change)
{
    struct Edit {
        qint64 rowid;
        QByteArray column;
        QByteArray value;
    };
    QList<Edit> edits;
    sqlite3_stmt *st = nullptr;
    const QByteArray select = "SELECT rowid, * FROM [" + table.toUtf8() + "] ORDER BY rowid"
        + (firstRowOnly ? QByteArray(" LIMIT 1") : QByteArray());
    if (sqlite3_prepare_v2(db, select.constData(), -1, &st, nullptr) != SQLITE_OK)
        qFatal("%s", select.constData());
    while (sqlite3_step(st) == SQLITE_ROW) {
        const qint64 rowid = sqlite3_column_int64(st, 0);
        for (int c = 1; c < sqlite3_column_count(st); ++c) {
            if (sqlite3_column_type(st, c) != SQLITE_TEXT)
                continue;
            const QByteArray stored(reinterpret_cast<const char *>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
            if (const auto value = change(stored))
                edits.append({rowid, QByteArray(sqlite3_column_name(st, c)), *value});
        }
    }
    sqlite3_finalize(st);
    for (const Edit &e : edits) {
        const QByteArray update = "UPDATE [" + table.toUtf8() + "] SET [" + e.column + "] = ? WHERE rowid = ?";
        sqlite3_prepare_v2(db, update.constData(), -1, &st, nullptr);
        // Bound as text even where the bytes are no UTF-8: exactly what a damaged file holds.
        sqlite3_bind_text(st, 1, e.value.constData(), int(e.value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, e.rowid);
        if (sqlite3_step(st) != SQLITE_DONE)
            qFatal("%s", update.constData());
        sqlite3_finalize(st);
    }
}

// Where a page is cut: inside the first exercise placeholder where there is one, else
// in the middle, inside the tag that follows it where there is one.
QByteArray truncatedPage(const QByteArray &page)
{
    const qsizetype placeholder = page.indexOf("@@@@@@@@@@@@@@@@@@_");
    if (placeholder >= 0)
        return page.left(placeholder + 9);
    qsizetype cut = page.size() / 2;
    const qsizetype tag = page.indexOf('<', cut);
    if (tag >= 0 && tag + 2 < page.size())
        cut = tag + 2;
    // Never inside a UTF-8 sequence: the page stays valid text, only short.
    while (cut > 0 && (quint8(page.at(cut)) & 0xC0) == 0x80)
        --cut;
    return page.left(cut);
}

void damageDatabase(const QString &path, Damage damage, const ContentKey &key)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        qFatal("cannot open %s", qPrintable(path));
    exec(db, "PRAGMA synchronous = OFF"); // a scratch copy: no need to wait for the disk
    exec(db, "BEGIN");
    const QStringList tables = tablesOf(db);
    switch (damage) {
    case Damage::MissingTable:
        if (!tables.isEmpty())
            exec(db, "DROP TABLE [" + tables.first().toUtf8() + "]");
        break;
    case Damage::MissingLastTable:
        if (tables.size() > 1)
            exec(db, "DROP TABLE [" + tables.last().toUtf8() + "]");
        break;
    case Damage::BadBase64:
    case Damage::BadBase64Everywhere:
        for (const QString &t : tables) {
            rewriteCells(db, t, damage == Damage::BadBase64, [&key](const QByteArray &stored) -> std::optional<QByteArray> {
                if (!readCell(stored, key).encrypted)
                    return std::nullopt;
                return QByteArray("%%not*Base64%%") + stored.left(8);
            });
        }
        break;
    case Damage::NonUtf8Cell:
    case Damage::NonUtf8Everywhere:
        for (const QString &t : tables) {
            rewriteCells(db, t, damage == Damage::NonUtf8Cell, [&key](const QByteArray &stored) -> std::optional<QByteArray> {
                Cell cell = readCell(stored, key);
                if (cell.plain.isEmpty())
                    return std::nullopt;
                cell.plain.insert(0, "\xff\xfe");
                cell.plain.append("\xc3");
                return storeCell(cell, key);
            });
        }
        break;
    case Damage::TruncatedPage:
        for (const QString &t : tables) {
            rewriteCells(db, t, false, [&key](const QByteArray &stored) -> std::optional<QByteArray> {
                Cell cell = readCell(stored, key);
                if (cell.plain.size() < 40 || !cell.plain.contains('<') || !cell.plain.contains('>'))
                    return std::nullopt;
                cell.plain = truncatedPage(cell.plain);
                return storeCell(cell, key);
            });
        }
        break;
    default:
        break;
    }
    exec(db, "COMMIT");
    sqlite3_close(db);
}

void damageBundle(const QString &bundle, Damage damage)
{
    const ContentKey key = contentKeyOf(bundle);
    const QStringList databases = QDir(bundle).entryList({QStringLiteral("*.db")}, QDir::Files);
    switch (damage) {
    case Damage::MissingDatabase:
        for (const QString &db : databases)
            QFile::remove(bundle + QLatin1Char('/') + db);
        break;
    case Damage::MissingImage:
        QDir(bundle + QStringLiteral("/assets/images")).removeRecursively();
        break;
    case Damage::GarbagePropertyLists:
        for (const QString &plist : QDir(bundle).entryList({QStringLiteral("*.plist")}, QDir::Files)) {
            QFile f(bundle + QLatin1Char('/') + plist);
            if (!f.open(QIODevice::WriteOnly) || f.write(kGarbage) != kGarbage.size())
                qFatal("cannot damage %s", qPrintable(plist));
        }
        break;
    default:
        for (const QString &db : databases)
            damageDatabase(bundle + QLatin1Char('/') + db, damage, key);
        break;
    }
}

// ---- damaging a data folder -----------------------------------------------------------

// Makes a file immune to writes, even by root. False where the file system or the
// process's rights do not allow it.
bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}

QStringList statisticsFiles()
{
    return {platform::Documents::filePath(GrammarStatistics::kFileName),
            platform::Documents::filePath(ReadingStatistics::kFileName)};
}

// Files moved aside in the data folder.
QStringList asideFiles()
{
    return QDir(platform::Documents::path()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
}

QString integrity(const QString &path)
{
    db::Connection c(path, db::Mode::ReadOnly);
    db::Query q = c.query(QStringLiteral("PRAGMA integrity_check"));
    return q.next() ? q.text(0) : c.lastError();
}

// What a screen needs handed over before it opens.
struct ExerciseHandOver {
    QString keylang, type, title, base, table, link;
};

void tap(QAbstractButton *b)
{
    if (auto *control = qobject_cast<ControlButton *>(b)) {
        control->sendActions(ControlButton::Event::TouchDown);
        control->sendActions(ControlButton::Event::TouchUpInside);
    } else {
        b->click();
    }
    QCoreApplication::processEvents();
}

// A temporary-folder template in memory (/dev/shm) where there is one: the test
// writes and syncs many small files.
QString memoryOrTemp(const QString &name)
{
    const bool memory = QFileInfo(QStringLiteral("/dev/shm")).isWritable();
    return (memory ? QStringLiteral("/dev/shm") : QDir::tempPath()) + QLatin1Char('/') + name;
}

// A data folder in memory (/dev/shm) while it lives, where there is one.
class MemoryDataFolder {
public:
    MemoryDataFolder()
    {
        if (!QFileInfo(QStringLiteral("/dev/shm")).isWritable())
            return;
        dir_ = std::make_unique<QTemporaryDir>(memoryOrTemp(QStringLiteral("quorlith-broken-XXXXXX")));
        if (!dir_->isValid()) {
            dir_.reset();
            return;
        }
        previous_ = qgetenv("XDG_DATA_HOME");
        hadPrevious_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", dir_->path().toUtf8());
    }
    ~MemoryDataFolder()
    {
        if (!dir_)
            return;
        if (hadPrevious_)
            qputenv("XDG_DATA_HOME", previous_);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    bool isValid() const { return dir_ != nullptr; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray previous_;
    bool hadPrevious_ = false;
};

// The log lines that tell of a file moved aside, as the program writes them; every
// message still reaches the test's own output.
QStringList &movedAsideLines()
{
    static QStringList lines;
    return lines;
}
QtMessageHandler previousHandler = nullptr;
void recordMovedAside(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.contains(QLatin1String(" it is kept as ")))
        movedAsideLines().append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

bool usable(QWidget *w, QWidget *screen)
{
    return w && w->isVisibleTo(screen) && w->isEnabled();
}

} // namespace

class BrokenDataTest : public QObject {
    Q_OBJECT

    // The damaged bundle copies, in memory where there is room.
    QTemporaryDir bundles_{memoryOrTemp(QStringLiteral("quorlith-bundles-XXXXXX"))};
    QHash<QString, ExerciseHandOver> exercises_; // by type, "Type01"
    struct DrillHandOver {
        int book = 0;
        int chapter = 0;
        QString title;
    } drill_;
    QStringList courseLanguages_; // every key_lang the course has content in

    // Per row.
    std::unique_ptr<MemoryDataFolder> memoryData_;
    std::unique_ptr<testenv::DataFolder> data_;
    std::unique_ptr<QTemporaryDir> unwritable_;
    QStringList immutable_;
    QString skipReason_;
    std::unique_ptr<platform::Window> window_;
    platform::ViewController *root_ = nullptr;

    QString bundleFor(const Condition &c) const
    {
        return c.inBundle ? bundles_.filePath(QString::fromLatin1(c.name)) : testenv::builtBundle();
    }

    // The first exercise of each type in the intact course, and the first chapter of
    // the first book: what the course and the library would hand over.
    void readHandOvers()
    {
        testenv::DataFolder data;
        DudoConfig::resetSharedForTesting();
        DudoConfig *mc = DudoConfig::saved();
        mc->texts().localization_grammar = mc->localizationwithbase(
            QStringLiteral("basesql_module_grammar_localization"), QStringLiteral("table_module_grammar_localization"));
        const grammar::CourseContent content = grammar::CourseContent::load(*mc);
        for (const grammar::CourseSection &section : content.sections) {
            for (const grammar::CourseExercise &e : section.exercises) {
                const QString type = QStringLiteral("Type") + e.type.right(2);
                if (exercises_.contains(type))
                    continue;
                const QString title = mc->texts().localization_grammar.value(e.titleKey);
                exercises_.insert(type, {section.tableskeylang1, type, title, e.base, e.table, e.exercise});
            }
        }
        courseLanguages_ = content.allkeyslangs1;
        db::Connection books = db::Connection::openResource(QStringLiteral("basesql_module_main_quorlith_books"));
        db::Query q = books.query(QStringLiteral("SELECT open_book_number_title, open_book_number_data "
                                                 "FROM table_books_subtitles ORDER BY open_sorting LIMIT 1"));
        if (q.next())
            drill_ = {q.int32(0), q.int32(1), QStringLiteral("Chapter")};
        DudoConfig::resetSharedForTesting();
    }

    void damageDataFolder(Damage damage)
    {
        switch (damage) {
        case Damage::MissingStatistics:
            QVERIFY(platform::PropertyList::writeDictionaryAtomically(
                {}, platform::Documents::filePath(ViewController::kFirstRunMarker)));
            QVERIFY(platform::PropertyList::writeDictionaryAtomically(
                {}, platform::Documents::filePath(DudoConfig::kFirstRunMarker)));
            for (const QString &path : statisticsFiles())
                QFile::remove(path);
            break;
        case Damage::GarbageStatistics:
            for (const QString &path : statisticsFiles()) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write(kGarbage.repeated(200));
            }
            break;
        case Damage::CorruptStatistics:
        case Damage::TruncatedStatistics: {
            // Made elsewhere and copied in, as a file from an earlier run: this process
            // has never found them sound.
            QTemporaryDir scratch(memoryOrTemp(QStringLiteral("quorlith-scratch-XXXXXX")));
            GrammarStatistics grammar(scratch.filePath(GrammarStatistics::kFileName));
            QVERIFY(grammar.createTables());
            QVERIFY(grammar.recordAnswer({"1", "Type01", "basesql_x", "table_x", "link_x"}, {1, 0, 10}));
            ReadingStatistics reading(scratch.filePath(ReadingStatistics::kFileName));
            QVERIFY(reading.createTable());
            QVERIFY(reading.addChapter({1, 1, 101}, {1, 0, 10, 10, {}}));
            for (const QString &path : statisticsFiles()) {
                QFile::remove(path);
                QVERIFY(QFile::copy(scratch.filePath(QFileInfo(path).fileName()), path));
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.size() >= 8192);
                if (damage == Damage::TruncatedStatistics) {
                    QVERIFY(f.resize(f.size() / 2 + 100)); // cut inside a page
                } else {
                    f.seek(4096); // the second page: a table's root
                    f.write(kGarbage.repeated(40).left(2048));
                }
            }
            break;
        }
        case Damage::ReadOnlyStatistics: {
            QVERIFY(GrammarStatistics().createTables());
            QVERIFY(ReadingStatistics().createTable());
            for (const QString &path : statisticsFiles()) {
                if (::geteuid() == 0) {
                    if (!setImmutable(path, true)) {
                        skipReason_ = QStringLiteral("running as root on a file system without the immutable flag");
                        return;
                    }
                    immutable_ << path;
                } else {
                    QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
                }
            }
            break;
        }
        case Damage::FoldersInPlace: {
            const QStringList files = statisticsFiles() + QStringList{platform::Documents::filePath(DudoConfig::kSettingsFile)};
            for (const QString &path : files) {
                QFile::remove(path);
                QVERIFY(QDir().mkpath(path));
            }
            break;
        }
        case Damage::GarbageSettings: {
            QFile f(platform::Documents::filePath(DudoConfig::kSettingsFile));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(kGarbage);
            break;
        }
        case Damage::ReadOnlySettings: {
            const QString path = platform::Documents::filePath(DudoConfig::kSettingsFile);
            QVERIFY(platform::PropertyList::writeDictionaryAtomically({{QStringLiteral("chosenlangkey"), QStringLiteral("1")},
                                                                       {QStringLiteral("chosenlangstring"), QStringLiteral("en")}},
                                                                      path));
            if (::geteuid() == 0) {
                if (!setImmutable(path, true)) {
                    skipReason_ = QStringLiteral("running as root on a file system without the immutable flag");
                    return;
                }
                immutable_ << path;
            } else {
                QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            }
            break;
        }
        case Damage::SettingsOutOfRange:
        case Damage::SettingsNotNumbers: {
            const bool range = damage == Damage::SettingsOutOfRange;
            const QString odd = range ? QStringLiteral("99999") : QStringLiteral("x'] OR 1 --");
            QVariantMap settings;
            for (const char *key : {"settingschose1", "chosengrammarfont1_1", "chosengrammarfont1_2"})
                settings.insert(QLatin1String(key), odd);
            for (const char *key : {"settingschose2", "settingschose3", "chosengrammarfont2_1", "chosengrammarfont2_2"})
                settings.insert(QLatin1String(key), range ? QStringLiteral("-7") : QStringLiteral("1e309"));
            for (const char *key : {"chosenlangkey", "chosengrammarlangkey", "chosengrammarlangkey2", "chosengrammarlangkey3"})
                settings.insert(QLatin1String(key), range ? QStringLiteral("2147483648") : odd);
            for (const char *key : {"chosenlangstring", "chosengrammarlangstring", "chosengrammarlangstring2",
                                    "chosengrammarlangstring3"})
                settings.insert(QLatin1String(key), range ? QStringLiteral("xx") : odd);
            QVERIFY(platform::PropertyList::writeDictionaryAtomically(
                settings, platform::Documents::filePath(DudoConfig::kSettingsFile)));
            // Not the home screen's first start: it keeps these settings.
            QVERIFY(platform::PropertyList::writeDictionaryAtomically(
                {}, platform::Documents::filePath(ViewController::kFirstRunMarker)));
            break;
        }
        case Damage::UnreadableProgress:
            QVERIFY(ReadingStatistics().addChapter({1, drill_.book, drill_.chapter}, {2, 1, 20, 10, kGarbage}));
            break;
        case Damage::UnwritableFolder: {
            unwritable_ = std::make_unique<QTemporaryDir>();
            QFile file(unwritable_->filePath(QStringLiteral("file")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            qputenv("XDG_DATA_HOME", file.fileName().toUtf8() + "/data");
            QVERIFY(!QDir().mkpath(platform::Documents::path()));
            break;
        }
        default:
            break;
        }
    }

    platform::ViewController *present(const QString &storyboard, const QString &identifier)
    {
        platform::ViewController *screen = Storyboard::instantiate(storyboard, identifier);
        if (!screen)
            return nullptr;
        root_->presentViewController(screen, false);
        platform::MainQueue::runPending();
        QCoreApplication::processEvents();
        platform::MainQueue::runPending();
        return screen;
    }

    // ---- each screen's main step ------------------------------------------------------

    void stepHome(ViewController *home, const Condition &)
    {
        QVERIFY(home->views().l01);
        QVERIFY(home->views().l1);
        tap(home->views().b6);
        QVERIFY(home->views().viewsettings->isVisibleTo(home));
        tap(home->views().settingsb1);
    }

    void stepLibrary(ViewController1_5 *library, const Condition &c)
    {
        QVERIFY(library->views().table);
        if (c.contentShown)
            QVERIFY(library->views().table->numberOfSections() > 0);
        if (library->views().table->numberOfSections() > 0) {
            auto *header = qobject_cast<ViewController1_5TableViewHeader *>(library->views().table->headerView(0));
            QVERIFY(header);
            tap(header->button);
            if (library->views().table->numberOfRows(0) > 0) {
                auto *cell = qobject_cast<ViewController1_5TableViewCell *>(library->views().table->cellAt(0, 0));
                QVERIFY(cell);
                tap(cell->button);
                platform::MainQueue::runPending();
                QCoreApplication::processEvents();
                if (auto *drill = qobject_cast<ViewController2 *>(library->presentedViewController()))
                    drill->buttonclose_(nullptr);
            }
        }
        library->back(nullptr);
    }

    void stepDrill(ViewController2 *drill, const Condition &c)
    {
        QVERIFY(drill->views().texviewmain);
        const auto firstChoice = [drill] {
            for (int i = 0; i < 100 && drill->views().indicator && drill->views().indicator->isAnimating(); ++i) {
                platform::MainQueue::runPending();
                QCoreApplication::processEvents();
            }
            for (ControlButton *b : {drill->views().button1, drill->views().button2, drill->views().button3})
                if (usable(b, drill))
                    return b;
            return static_cast<ControlButton *>(nullptr);
        };
        ControlButton *choice = firstChoice();
        if (!choice) {
            // Nothing to choose (a stored text that does not read back): start again.
            tap(drill->views().buttonreload);
            choice = firstChoice();
        }
        if (choice) {
            tap(choice);
            const auto row = ReadingStatistics().chapter({1, drill_.book, drill_.chapter});
            if (c.storesAnswers) {
                QVERIFY2(row, "the drilled chapter has no statistics row");
                QCOMPARE(row->da + row->net, 1);
            }
            // On to the end, where the content is what varies: the right word at
            // every gap, until no gap is left.
            if (c.inBundle || c.damage == Damage::None) {
                for (int i = 0; i < 2000; ++i) {
                    ControlButton *right = nullptr;
                    for (ControlButton *b : {drill->views().button1, drill->views().button2, drill->views().button3})
                        if (usable(b, drill) && b->text() == drill->rightWord())
                            right = b;
                    if (!right)
                        break;
                    tap(right);
                }
                if (c.damage == Damage::None) {
                    QCOMPARE(drill->counts().procent, 100);
                    QCOMPARE(ReadingStatistics().chapter({1, drill_.book, drill_.chapter})->procent, 100);
                }
            }
        } else if (c.contentShown && c.damage != Damage::TruncatedPage && c.damage != Damage::NonUtf8Cell
                   && c.damage != Damage::BadBase64) {
            QFAIL("the drill shows no choice for an intact chapter");
        }
        drill->buttonclose_(nullptr);
    }

    void stepCourse(ViewControllerNewSuperGrammar *course, const Condition &c)
    {
        QVERIFY(course->views().table);
        if (c.contentShown)
            QVERIFY(course->views().table->numberOfSections() > 0);
        // The first leaf with a page, section by section (a damaged section may have none).
        for (int section = 0; section < course->views().table->numberOfSections() && !course->isPageShown(); ++section) {
            auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(course->views().table->headerView(section));
            QVERIFY(header);
            tap(header->button);
            for (int r = 0; r < course->views().table->numberOfRows(section) && !course->isPageShown(); ++r) {
                if (auto *cell = qobject_cast<TableViewCellNewSuperGrammar *>(course->views().table->cellAt(section, r)))
                    tap(cell->button2);
            }
        }
        // With the device's language row damaged no explanation language is found: the
        // sections show without topics until one is chosen.
        if (c.contentShown && c.damage != Damage::NonUtf8Cell)
            QVERIFY(course->isPageShown());
        if (course->isPageShown())
            course->backTapped();
        QCoreApplication::processEvents();

        // The pages, where the content is what varies: each section opened, each row
        // tapped (a topic opens its subtopics below it), each page shown and left.
        if (c.inBundle || c.damage == Damage::None) {
            int pages = 0;
            for (int section = 0; section < course->views().table->numberOfSections(); ++section) {
                if (course->views().table->numberOfRows(section) == 0) {
                    auto *header = qobject_cast<TableViewHeaderNewSuperGrammar *>(course->views().table->headerView(section));
                    QVERIFY(header);
                    tap(header->button);
                }
                for (int r = 0; r < course->views().table->numberOfRows(section) && r < 200; ++r) {
                    auto *cell = qobject_cast<CourseRowNewSuperGrammar *>(course->views().table->cellAt(section, r));
                    if (!cell)
                        continue;
                    tap(cell->button2);
                    if (course->isPageShown()) {
                        ++pages;
                        course->backTapped();
                        QCoreApplication::processEvents();
                        QVERIFY(!course->isPageShown());
                    }
                }
            }
            // One topic is open at a time, so opening the next closes the one above and
            // the walk passes over some rows: 18 of the 32 leaves intact.
            if (c.damage == Damage::None)
                QVERIFY2(pages >= 15, qPrintable(QStringLiteral("only %1 pages open").arg(pages)));
        }
        course->backTapped();
    }

    void stepChooser(LanguageChooser *chooser, const Condition &c)
    {
        QVERIFY(chooser->views().table);
        if (c.contentShown)
            QVERIFY(chooser->views().table->numberOfSections() > 0);
        if (chooser->views().table->numberOfSections() > 0) {
            auto *header = qobject_cast<LanguageHeaderCell *>(chooser->views().table->headerView(0));
            QVERIFY(header);
            tap(header->button);
            if (chooser->views().table->numberOfRows(0) > 0) {
                auto *cell = qobject_cast<LanguageRowCell *>(chooser->views().table->cellAt(0, 0));
                QVERIFY(cell);
                tap(cell->button);
            }
        }
        tap(chooser->views().buttonclose);
    }

    void stepApps(Code_UIViewController_module_advertising_a *apps, const Condition &c)
    {
        QVERIFY(apps->views().table);
        if (c.contentShown)
            QVERIFY(apps->views().table->numberOfRows(0) > 0);
        if (apps->views().table->numberOfSections() > 0 && apps->views().table->numberOfRows(0) > 0) {
            const auto buttons = apps->views().table->cellAt(0, 0)->findChildren<apps::ImageButton *>();
            for (apps::ImageButton *b : buttons)
                tap(b);
        }
        tap(apps->views().button2);
        apps->close_(nullptr);
    }

    void stepLegal(Code_UIViewController_module_legacy *legal, const Condition &c)
    {
        QVERIFY(legal->views().text);
        if (c.contentShown)
            QVERIFY(!legal->views().text->toPlainText().trimmed().isEmpty());
        tap(legal->views().button);
    }

    // One answer as a learner gives it: the first option, "x" typed, the right word
    // where only the right word counts (sentence building, word order). A gap text
    // first gets its first open gap chosen. False when the screen offers no way.
    bool answerOnce(GrammarExerciseScreen *s)
    {
        if (auto *gaps = qobject_cast<GapTextScreen *>(s)) {
            const qsizetype gap = s->views().finaltextview->text().indexOf(QStringLiteral("___"));
            if (gap < 0)
                return false;
            gaps->tapRecognized(int(gap) + 1);
        }
        if (auto *t08 = qobject_cast<ViewControllerNewSuperGrammarType08 *>(s)) {
            const QString right = t08->tasks().answer0.value(t08->progress().index).value(t08->tasks().index2);
            ControlButton *first = nullptr;
            for (ControlButton *b : {s->views().b1, s->views().b2, s->views().b3, s->views().b4, t08->views().b5, t08->views().b6}) {
                if (!usable(b, s))
                    continue;
                if (b->text() == right) {
                    tap(b);
                    return true;
                }
                first = first ? first : b;
            }
            if (first)
                tap(first); // no button reads as the right word
            return first != nullptr;
        }
        if (auto *t14 = qobject_cast<ViewControllerNewSuperGrammarType14 *>(s)) {
            const QString right = t14->tasks().truebuttons.value(t14->tasks().index2);
            QAbstractButton *first = nullptr;
            for (int r = 0; r < t14->views().table->numberOfRows(0); ++r) {
                auto *cell = qobject_cast<ViewControllerNewSuperGrammarTableViewCellType14 *>(t14->views().table->cellAt(0, r));
                for (ControlButton *b : {cell ? cell->button1 : nullptr, cell ? cell->button2 : nullptr}) {
                    if (!usable(b, s))
                        continue;
                    if (b->text() == right) {
                        tap(b);
                        return true;
                    }
                    first = first ? first : b;
                }
            }
            if (first)
                tap(first);
            return first != nullptr;
        }
        if (usable(s->views().b1, s)) {
            tap(s->views().b1);
            return true;
        }
        if (usable(s->views().textfield, s)) {
            s->views().textfield->setText(QStringLiteral("x"));
            QTest::keyClick(s->views().textfield, Qt::Key_Return);
            QCoreApplication::processEvents();
            return true;
        }
        return false;
    }

    void stepExercise(GrammarExerciseScreen *s, const Condition &c)
    {
        QVERIFY(s->views().labeltop);
        if (c.contentShown)
            QVERIFY2(s->taskCount() > 0, "an exercise with intact tasks shows none");
        const bool gapText = qobject_cast<GapTextScreen *>(s) != nullptr;
        if (s->taskCount() > 0 && !s->isShowingReview()) {
            // A gap text whose stored text row is damaged shows no gap: an empty text
            // area, nothing to answer.
            if (gapText && !s->views().finaltextview->text().contains(QStringLiteral("___"))) {
                if (c.contentShown && c.damage != Damage::BadBase64 && c.damage != Damage::NonUtf8Cell)
                    QFAIL("an intact gap text shows no gap");
                s->back();
                return;
            }
            const int before = s->progress().da + s->progress().net;
            QVERIFY2(answerOnce(s), "an exercise with tasks offers no way to answer");
            const bool answered = s->progress().da + s->progress().net > before;
            if (answered) {
                QCOMPARE(s->statisticsStored(), c.storesAnswers);
                if (c.storesAnswers) {
                    const auto figures = GrammarStatistics().exerciseFigures(s->exerciseKey());
                    QVERIFY2(figures, "the answer is not in the statistics database");
                    QCOMPARE(figures->da + figures->net, s->progress().da + s->progress().net);
                }
            } else if (!qobject_cast<ViewControllerNewSuperGrammarType14 *>(s)) {
                QFAIL("one answer was not counted");
            }

            // On to the end, where the content is what varies: every task answered,
            // the review built.
            if (c.inBundle || c.damage == Damage::None) {
                for (int i = 0; i < 400 && !s->isShowingReview() && answerOnce(s); ++i) {
                }
                if (!gapText)
                    QVERIFY2(s->isShowingReview(), "the exercise cannot be answered to its end");
            }
        }
        s->back();
        QCoreApplication::processEvents();
        s->back();
    }

    // After the step: what the data folder holds.
    void checkDataFolder(const Condition &c, const QString &identifier)
    {
        const bool writesStatistics = identifier.startsWith(kExercisePrefix) || identifier == QLatin1String("ViewController2")
            || identifier == QLatin1String("ViewController1_5");
        // One log line for each file moved aside, none without one.
        QStringList aside = asideFiles();
        QCOMPARE(movedAsideLines().size(), aside.size());
        for (const QString &line : std::as_const(movedAsideLines())) {
            const QString named = line.section(QLatin1String(" it is kept as "), 1).section(QLatin1Char(' '), 0, 0);
            QVERIFY2(aside.removeOne(QFileInfo(named).fileName()), qPrintable(line));
        }
        switch (c.damage) {
        case Damage::GarbageStatistics:
        case Damage::CorruptStatistics:
        case Damage::TruncatedStatistics:
            if (writesStatistics)
                QVERIFY2(!asideFiles().isEmpty(), "the damaged statistics database was not moved aside");
            // A file moved aside has a sound fresh one in its place.
            for (const QString &aside : asideFiles()) {
                const QString fresh = platform::Documents::filePath(aside.left(aside.indexOf(QLatin1String(".corrupt-"))));
                QVERIFY(QFileInfo::exists(fresh));
                QCOMPARE(integrity(fresh), QStringLiteral("ok"));
            }
            break;
        case Damage::GarbageSettings: {
            const QString settings = platform::Documents::filePath(DudoConfig::kSettingsFile);
            if (QFileInfo::exists(settings))
                QVERIFY2(platform::PropertyList::readDictionary(settings), "the garbage settings file is still in place");
            QVERIFY(!asideFiles().isEmpty());
            break;
        }
        case Damage::ReadOnlyStatistics:
            for (const QString &path : statisticsFiles())
                QCOMPARE(integrity(path), QStringLiteral("ok"));
            QVERIFY(asideFiles().isEmpty()); // a sound file that cannot be written is no damage
            break;
        case Damage::ReadOnlySettings:
            QVERIFY(platform::PropertyList::readDictionary(platform::Documents::filePath(DudoConfig::kSettingsFile)));
            QVERIFY(asideFiles().isEmpty());
            break;
        default:
            break;
        }
    }

private slots:
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler(recordMovedAside);
        QVERIFY(bundles_.isValid());
        platform::Bundle::setRoot(testenv::builtBundle());
        readHandOvers();
        QVERIFY(exercises_.size() >= 10);
        QVERIFY(drill_.chapter > 0);
        for (const Condition &c : conditions()) {
            if (!c.inBundle)
                continue;
            const QString copy = bundleFor(c);
            testenv::copyTree(testenv::builtBundle(), copy);
            damageBundle(copy, c.damage);
        }
        platform::Transition::setTimeScale(0);
        platform::MainQueue::setManualClock(true);
        grammar::GrammarWebView::setEngineEnabled(false);
        platform::ExternalLinks::setOpenerForTesting([](const QUrl &) { return true; });
        Storyboard::clear();
        resources::registerStoryboards();
    }

    void cleanup()
    {
        window_.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DudoConfig::resetSharedForTesting();
        for (const QString &path : std::as_const(immutable_))
            setImmutable(path, false);
        immutable_.clear();
        skipReason_.clear();
        platform::Random::setSource(nullptr);
        platform::Device::setPreferredLanguageOverride(QString());
        data_.reset();
        memoryData_.reset();
        unwritable_.reset();
        platform::Bundle::setRoot(QString());
    }

    void cleanupTestCase()
    {
        qInstallMessageHandler(previousHandler);
        platform::ExternalLinks::setOpenerForTesting({});
        platform::MainQueue::setManualClock(false);
    }

    void everyScreenSurvives_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("storyboard");
        QTest::addColumn<QString>("identifier");
        int screens = 0;
        for (const QString &storyboard : Storyboard::names())
            screens += int(Storyboard::identifiers(storyboard).size());
        QVERIFY(screens >= 20);
        for (const Condition &c : conditions()) {
            for (const QString &storyboard : Storyboard::names()) {
                for (const QString &identifier : Storyboard::identifiers(storyboard)) {
                    QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(c.name), identifier)))
                        << QString::fromLatin1(c.name) << storyboard << identifier;
                }
            }
        }
    }

    void everyScreenSurvives()
    {
        QFETCH(QString, condition);
        QFETCH(QString, storyboard);
        QFETCH(QString, identifier);
        const Condition &c = conditionNamed(condition);

        // The exercises are answered to their end, each answer synced to disk: in
        // memory where the damage needs no file-system flags.
        if (c.damage != Damage::ReadOnlyStatistics && c.damage != Damage::ReadOnlySettings)
            memoryData_ = std::make_unique<MemoryDataFolder>();
        if (!memoryData_ || !memoryData_->isValid())
            data_ = std::make_unique<testenv::DataFolder>();
        movedAsideLines().clear();
        // What the first start of the program made (the home screen's first load); a
        // folder that is to lose its files is not opened here (this process would
        // know them as sound).
        if (c.damage != Damage::MissingStatistics)
            ReadingStatistics().createTable();
        damageDataFolder(c.damage);
        if (QTest::currentTestFailed())
            return;
        if (!skipReason_.isEmpty())
            QSKIP(qPrintable(skipReason_));
        platform::Bundle::setRoot(bundleFor(c));
        platform::Device::setPreferredLanguageOverride(QStringLiteral("en-US"));
        DudoConfig::resetSharedForTesting();
        platform::Appearance::reload();
        platform::Random::setSource(std::make_shared<platform::SeededRandom>(11));

        if (identifier.startsWith(kExercisePrefix)) {
            const QString type = identifier.mid(kExercisePrefix.size() - 4);
            if (!exercises_.contains(type))
                QSKIP("no exercise of this type in the course");
            const ExerciseHandOver &e = exercises_[type];
            DudoConfig *mc = DudoConfig::saved();
            mc->exerciseHandover() = {e.keylang, e.type, e.title, e.base, e.table, e.link};
        } else if (identifier == QLatin1String("ViewControllerNewSuperGrammarLang")) {
            DudoConfig::saved()->languages().grammarlangs = courseLanguages_;
        } else if (identifier == QLatin1String("ViewController2") || identifier == QLatin1String("ViewController1_5")) {
            DudoConfig *mc = DudoConfig::saved();
            mc->readingSelection() = {1, drill_.book, drill_.chapter, drill_.title};
        }

        window_ = std::make_unique<platform::Window>();
        window_->resize(390, 844);
        root_ = new platform::ViewController();
        window_->setRootViewController(root_);
        window_->show();

        QPointer<platform::ViewController> screen = present(storyboard, identifier);
        QVERIFY2(screen, "the storyboard made no screen");
        QVERIFY(screen->isViewLoaded());
        QVERIFY(screen->isVisible());

        // QUORLITH_SCREENSHOT_DIR: each screen as it first shows, for a look.
        if (const QString dir = qEnvironmentVariable("QUORLITH_SCREENSHOT_DIR"); !dir.isEmpty()) {
            QDir().mkpath(dir);
            QString name = condition + QLatin1Char('-') + identifier + QStringLiteral(".png");
            name.replace(QLatin1Char(' '), QLatin1Char('_'));
            window_->grab().save(QDir(dir).filePath(name));
        }

        if (auto *s = qobject_cast<GrammarExerciseScreen *>(screen))
            stepExercise(s, c);
        else if (auto *s = qobject_cast<ViewController2 *>(screen))
            stepDrill(s, c);
        else if (auto *s = qobject_cast<ViewController1_5 *>(screen))
            stepLibrary(s, c);
        else if (auto *s = qobject_cast<ViewController *>(screen))
            stepHome(s, c);
        else if (auto *s = qobject_cast<ViewControllerNewSuperGrammar *>(screen))
            stepCourse(s, c);
        else if (auto *s = qobject_cast<LanguageChooser *>(screen))
            stepChooser(s, c);
        else if (auto *s = qobject_cast<Code_UIViewController_module_advertising_a *>(screen))
            stepApps(s, c);
        else if (auto *s = qobject_cast<Code_UIViewController_module_legacy *>(screen))
            stepLegal(s, c);
        else
            QFAIL("a screen without a main step here: add one");
        if (QTest::currentTestFailed())
            return;
        platform::MainQueue::runPending();
        QCoreApplication::processEvents();
        checkDataFolder(c, identifier);
    }
};

QTEST_MAIN(BrokenDataTest)
#include "test_broken_data.moc"

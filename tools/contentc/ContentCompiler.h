#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <QHash>

#include <optional>
#include <vector>

namespace contentc {

class SourceFile;

// What the sources compile to, held in memory until every source has been read, so
// refused content leaves the bundle folder as it was.
struct ColumnSpec {
    QString name;
    QString type = QStringLiteral("TEXT"); // TEXT, INTEGER or BLOB
    bool required = false;
    bool identifier = false;
    bool encrypted = false;
    // When set, every value of the column names an image of the bundle: this prefix
    // followed by the value; the image is the flag of that country code.
    QString flagImages;
};

struct TableOut {
    QString name;
    std::vector<ColumnSpec> columns;
    std::vector<QVariantList> rows; // one value per column; a null QVariant is NULL
};

struct DatabaseOut {
    QString name; // file name without ".db"
    std::vector<TableOut> tables;
};

struct PlistOut {
    QString name; // file name without ".plist"
    QVariantMap dictionary;
};

struct Bundle {
    std::vector<DatabaseOut> databases;
    std::vector<PlistOut> plists;
    // Flag images the content names: image name -> country code.
    QMap<QString, QString> flagImages;
};

// The text that marks a missing translation in an encrypted interface-text table.
inline constexpr char kUntranslatedMarker[] = "$*$*$*$*";

class ContentCompiler {
public:
    // contentDir is shown in error messages as given.
    explicit ContentCompiler(QString contentDir);

    // Reads and checks every source; throws ContentError on refused content.
    Bundle compile();

    // Writes a compiled bundle into bundleDir: databases and property lists replaced
    // whole, stale .db and .plist files removed, assets mirrored, and the flag images
    // the content names copied from flagDir (<code>.svg; a code without a file, or no
    // flagDir, gives no image). Returns an error text, empty on success.
    QString write(const Bundle &bundle, const QString &bundleDir, const QString &flagDir = QString()) const;

private:
    struct Config {
        QByteArray key;
        QByteArray iv;
    };

    // The plain text of a row's cells (null for an empty cell), for the checks of a
    // database kind.
    struct PlainRow {
        int line = 1;
        QHash<QString, std::optional<QString>> cells;
    };

    QString shown(const QString &relative) const;
    void readConfig();
    void readLanguages();
    DatabaseOut readDatabase(const QString &relative, const QString &name) const;
    PlistOut readPlist(const QString &relative, const QString &name) const;
    void checkReading(const SourceFile &src, const DatabaseOut &db,
                      const std::vector<std::vector<PlainRow>> &plainRows) const;
    void checkCutWords(const SourceFile &src, const DatabaseOut &db,
                       const std::vector<std::vector<PlainRow>> &plainRows) const;

    QString dir_;      // as given, for messages
    QString absDir_;   // absolute, for reading
    Config config_;
    bool haveLanguages_ = false;
    QStringList languages_; // interface codes, "en" first
    int languagesLine_ = 1;
};

// Runs the whole compiler; prints refusals as FILE:LINE: message to stderr.
// Returns the process exit code: 0 written, 1 refused or not written.
int run(const QString &contentDir, const QString &bundleDir, const QString &flagDir = QString());

} // namespace contentc

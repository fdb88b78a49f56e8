/*
 * Compiles a content folder of YAML sources into a bundle of SQLite databases, property lists and
 * assets. compile reads config.yaml (content key and IV) and languages.yaml first, because each
 * databases/NAME.yaml read by readDatabase needs them for encrypted TEXT cells and localized_text
 * tables; each plists/NAME.yaml becomes a dictionary through readPlist. Errors are collected per
 * file, so one run reports every refused file, and only a clean read reaches write. write stores
 * each database through a temporary file and a rename, writes the plists, removes stale outputs
 * and mirrors assets/ together with the flag images collected from flag_images columns. run checks
 * the folders, chains compile and write and returns the exit status.
 */
#include "ContentCompiler.h"

#include "SourceFile.h"

#include "db/Database.h"
#include "platform/Crypto.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>
#include <QSaveFile>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <filesystem>
#include <system_error>

namespace contentc {

namespace {

// compile always emits this property list carrying the key and IV, and readPlist refuses those two
// keys in its source.
const QString kMainSettings = QStringLiteral("settings_main_app");
// The first column of every localized_text table; readLanguages refuses it as a language code,
// since a language code also becomes a column name.
const QString kKeyColumn = QStringLiteral("open_key_localization");
const QString kEnglish = QStringLiteral("en");

// The const lookup: never adds a key to the mapping.
YAML::Node child(const YAML::Node &map, const char *key)
{
    return map[key];
}

// Allows ASCII letters of either case, digits and _; an empty name is refused. Example:
// "Settings_2" passes, "main-settings" fails at the '-'.
bool isPlistName(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_'))
            return false;
    }
    return true;
}

// The sources of one folder (databases/ or plists/): every NAME.yaml, by name.
// A .yml file is refused rather than silently left out; other files are ignored.
QList<QFileInfo> yamlSources(const QString &dir, const QString &shownDir)
{
    QList<QFileInfo> out;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &fi : entries) {
        if (fi.suffix() == QLatin1String("yml"))
            throw ContentError(shownDir + QLatin1Char('/') + fi.fileName(), 1,
                               QStringLiteral("sources end in .yaml, not .yml"));
        if (fi.suffix() == QLatin1String("yaml"))
            out << fi;
    }
    return out;
}

// For error messages: a mapping, a list, or the scalar's own text in quotes.
QString describeType(const YAML::Node &node)
{
    if (node.IsMap())
        return QStringLiteral("a mapping");
    if (node.IsSequence())
        return QStringLiteral("a list");
    return QStringLiteral("'%1'").arg(QString::fromStdString(node.Scalar()));
}

// A key tuple as one comparable text: type and value of every cell.
QString keyText(const QVariantList &values)
{
    QString out;
    for (const QVariant &v : values) {
        if (v.isNull())
            out += QStringLiteral("\x01N");
        else if (v.typeId() == QMetaType::QByteArray)
            out += QStringLiteral("\x01B") + QString::fromLatin1(v.toByteArray().toHex());
        else
            out += QStringLiteral("\x01T") + v.toString();
        out += QChar(0x1f);
    }
    return out;
}

QString quoted(const QString &identifier)
{
    // Names are checked identifiers; the quotes keep words such as "order" usable.
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

} // namespace

// ---------------------------------------------------------------- reading

ContentCompiler::ContentCompiler(QString contentDir)
    : dir_(QDir::cleanPath(contentDir)), absDir_(QDir::cleanPath(QDir(contentDir).absolutePath()))
{
}

// The path as the user gave it, for messages; files are opened through absDir_.
QString ContentCompiler::shown(const QString &relative) const
{
    return dir_ + QLatin1Char('/') + relative;
}

void ContentCompiler::readConfig()
{
    const QString rel = QStringLiteral("config.yaml");
    if (!QFileInfo(absDir_ + QLatin1Char('/') + rel).isFile())
        throw ContentError(shown(rel), 1, QStringLiteral("missing: the content key and vector live here"));
    const SourceFile src(absDir_ + QLatin1Char('/') + rel, shown(rel));
    const YAML::Node &root = src.root();
    src.requireKeys(root, QStringLiteral("config.yaml"), {"content_key", "iv"});

    // Strict Base64 whose decoded length must match exactly: 32 bytes for the AES-256 key and 16
    // for the IV. Example: 44 Base64 characters decode to 32 bytes.
    auto decode = [&](const char *name, int size) {
        const QString text = src.textAt(root, name, QStringLiteral("'%1'").arg(QLatin1String(name)));
        const YAML::Node node = child(root, name);
        const auto bytes = platform::base64DecodeStrict(text.toLatin1());
        if (!bytes || bytes->size() != size)
            src.fail(node, QStringLiteral("'%1' must be the Base64 of %2 bytes")
                               .arg(QLatin1String(name))
                               .arg(size));
        return *bytes;
    };
    config_.key = decode("content_key", 32);
    config_.iv = decode("iv", 16);
}

// English is always first and always present; without languages.yaml only en is known and
// haveLanguages_ stays false, so any localized_text table fails later.
void ContentCompiler::readLanguages()
{
    const QString rel = QStringLiteral("languages.yaml");
    languages_ = {kEnglish};
    if (!QFileInfo(absDir_ + QLatin1Char('/') + rel).isFile())
        return;
    const SourceFile src(absDir_ + QLatin1Char('/') + rel, shown(rel));
    const YAML::Node &root = src.root();
    // Other top-level keys may describe further language lists; only this one is read.
    src.requireMapping(root, QStringLiteral("languages.yaml"));
    const YAML::Node list = child(root, "interface");
    if (!list.IsDefined())
        src.fail(root, QStringLiteral("'interface' is missing"));
    src.requireSequence(list, QStringLiteral("'interface'"));
    QSet<QString> seen;
    // Each code is checked for duplicates; en may be listed but is not added again. Example:
    // interface [de, en, fr] gives languages_ = [en, de, fr].
    for (const YAML::Node &item : list) {
        const QString code = src.text(item, QStringLiteral("a language code"));
        if (!isIdentifier(code) || code == kKeyColumn)
            src.fail(item, QStringLiteral("bad language code '%1': it names a column, so only a-z, 0-9 and _").arg(code));
        if (seen.contains(code))
            src.fail(item, QStringLiteral("duplicate language code '%1'").arg(code));
        seen.insert(code);
        if (code != kEnglish)
            languages_ << code;
    }
    // Set only after the whole list passed its checks.
    haveLanguages_ = true;
    languagesLine_ = SourceFile::lineOf(list);
}

namespace {

// Reads the cells of one database source, checked against their columns.
class CellReader {
public:
    // Holds references and copies for one source file; the SourceFile must outlive the reader.
    CellReader(const SourceFile &src, const QString &contentDir, const QByteArray &key, const QByteArray &iv)
        : src_(src), contentDir_(contentDir), key_(key), iv_(iv)
    {
    }

    // The bytes of a {file: path} cell; the path stays inside the content folder.
    QByteArray fileBytes(const YAML::Node &cell) const
    {
        // The path must be non-empty, relative, use only '/', and contain no '..' segment; then it
        // must exist as a regular file.
        src_.requireKeys(cell, QStringLiteral("a file cell"), {"file"});
        const QString path = src_.textAt(cell, "file", QStringLiteral("the file path"));
        const YAML::Node pathNode = child(cell, "file");
        if (path.isEmpty())
            src_.fail(pathNode, QStringLiteral("the file path is empty"));
        if (QDir::isAbsolutePath(path) || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')))
            src_.fail(pathNode, QStringLiteral("file '%1': give a path relative to the content folder").arg(path));
        if (path.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            src_.fail(pathNode, QStringLiteral("file '%1': '..' may not leave the content folder").arg(path));
        const QFileInfo fi(contentDir_ + QLatin1Char('/') + path);
        if (!fi.exists())
            src_.fail(pathNode, QStringLiteral("file '%1' not found").arg(path));
        if (!fi.isFile())
            src_.fail(pathNode, QStringLiteral("file '%1' is not a regular file").arg(path));
        // A link may point anywhere: what it leads to must lie inside as well.
        const QString root = QFileInfo(contentDir_).canonicalFilePath();
        // The '/' after root stops a sibling folder sharing the prefix: with root /c/content,
        // /c/content2/x is refused.
        if (!fi.canonicalFilePath().startsWith(root + QLatin1Char('/')))
            src_.fail(pathNode, QStringLiteral("file '%1' leads out of the content folder").arg(path));
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly))
            src_.fail(pathNode, QStringLiteral("file '%1': %2").arg(path, f.errorString()));
        return f.readAll();
    }

    // The plain text of a TEXT cell (scalar or file); null when the cell is empty
    // or missing.
    std::optional<QString> plainText(const ColumnSpec &col, const YAML::Node &cell) const
    {
        if (!cell.IsDefined() || cell.IsNull())
            return std::nullopt;
        QString text;
        if (cell.IsMap()) {
            const QByteArray bytes = fileBytes(cell);
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            text = utf8.decode(bytes);
            if (utf8.hasError())
                src_.fail(cell, QStringLiteral("column '%1': the file is not UTF-8 text").arg(col.name));
        } else if (cell.IsScalar()) {
            text = QString::fromStdString(cell.Scalar());
        } else {
            src_.fail(cell, QStringLiteral("column '%1': a cell is a text, a number or {file: path}").arg(col.name));
        }
        if (col.identifier && !isIdentifier(text))
            src_.fail(cell, QStringLiteral("column '%1': '%2' is no identifier (only a-z, 0-9 and _)")
                                .arg(col.name, text));
        return text;
    }

    // Plain columns and empty texts are stored as they are. Otherwise the UTF-8 bytes are
    // AES-256-CBC encrypted with the config key and IV and stored as Base64 text; with key and IV
    // fixed, the same text gives the same stored value on every run.
    QVariant storedText(const ColumnSpec &col, const QString &text) const
    {
        if (!col.encrypted || text.isEmpty())
            return text;
        const auto cipher = platform::aes256CbcEncrypt(text.toUtf8(), key_, iv_);
        if (!cipher)
            throw ContentError(src_.shownPath(), 1, QStringLiteral("encryption failed"));
        return QString::fromLatin1(platform::base64Encode(*cipher));
    }

    // The stored value of one cell; a null QVariant for NULL.
    QVariant value(const ColumnSpec &col, const YAML::Node &cell) const
    {
        if (col.type == QLatin1String("TEXT")) {
            const auto text = plainText(col, cell);
            if (!text)
                return {};
            return storedText(col, *text);
        }
        if (!cell.IsDefined() || cell.IsNull())
            return {};
        if (col.type == QLatin1String("BLOB")) {
            if (cell.IsMap())
                return fileBytes(cell);
            if (!cell.IsScalar())
                src_.fail(cell, QStringLiteral("column '%1': a BLOB cell is a text or {file: path}").arg(col.name));
            return QByteArray::fromStdString(cell.Scalar());
        }
        // INTEGER
        if (!cell.IsScalar())
            src_.fail(cell, QStringLiteral("column '%1' is INTEGER: %2 is not a whole number")
                                .arg(col.name, describeType(cell)));
        const QString text = QString::fromStdString(cell.Scalar());
        // Only ASCII digits, with one optional sign as the first character: the unicode check
        // refuses other scripts' digits that isDigit accepts. Example: "+42" passes, "4.0" and
        // "1e3" fail.
        bool digits = !text.isEmpty();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (!(c.isDigit() && c.unicode() < 128) && !(i == 0 && (c == QLatin1Char('-') || c == QLatin1Char('+'))))
                digits = false;
        }
        if (!digits)
            src_.fail(cell, QStringLiteral("column '%1' is INTEGER: '%2' is not a whole number").arg(col.name, text));
        bool ok = false;
        // The text passed the digit check, so a failure here means it lies outside the qlonglong
        // range, as with "99999999999999999999".
        const qlonglong n = text.toLongLong(&ok);
        if (!ok)
            src_.fail(cell, QStringLiteral("column '%1' is INTEGER: '%2' is too large").arg(col.name, text));
        return n;
    }

private:
    const SourceFile &src_;
    QString contentDir_;
    QByteArray key_;
    QByteArray iv_;
};

// The test behind required columns: NULL, an empty text and empty bytes count as empty; an integer
// 0 does not.
bool isEmptyValue(const QVariant &v)
{
    if (v.isNull())
        return true;
    if (v.typeId() == QMetaType::QString)
        return v.toString().isEmpty();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray().isEmpty();
    return false;
}

} // namespace

DatabaseOut ContentCompiler::readDatabase(const QString &relative, const QString &name) const
{
    const SourceFile src(absDir_ + QLatin1Char('/') + relative, shown(relative));
    // The name comes from the file's base name and becomes NAME.db in the bundle.
    if (!isIdentifier(name))
        src.failAtLine(1, QStringLiteral("database name '%1' (the file name) may hold only a-z, 0-9 and _").arg(name));
    const CellReader cells(src, absDir_, config_.key, config_.iv);

    DatabaseOut db;
    db.name = name;
    const YAML::Node &root = src.root();
    src.requireKeys(root, QStringLiteral("a database source"), {"kind", "tables"});
    // A database kind adds the guarantees its readers rely on (see checkReading and
    // checkCutWords).
    QString dbKind;
    // kind is optional; without it no plain texts are kept and no kind check runs.
    if (child(root, "kind").IsDefined()) {
        dbKind = src.textAt(root, "kind", QStringLiteral("the database's 'kind'"));
        if (dbKind != QLatin1String("reading") && dbKind != QLatin1String("cut_words"))
            src.fail(child(root, "kind"), QStringLiteral("unknown database kind '%1' (reading or cut_words)").arg(dbKind));
    }
    // The plain texts of the cells the kind's checks read, per table and row.
    std::vector<std::vector<PlainRow>> plainRows;
    const YAML::Node tables = child(root, "tables");
    if (!tables.IsDefined())
        src.fail(root, QStringLiteral("'tables' is missing"));
    src.requireSequence(tables, QStringLiteral("'tables'"));

    // Table name -> line of its name, so a duplicate names where the first one stands.
    QHash<QString, int> tableLines;
    for (const YAML::Node &t : tables) {
        src.requireKeys(t, QStringLiteral("a table"), {"name", "kind", "encrypted", "columns", "key", "rows"});
        TableOut table;
        std::vector<PlainRow> tablePlain;
        table.name = src.textAt(t, "name", QStringLiteral("the table's 'name'"));
        const YAML::Node nameNode = child(t, "name");
        if (!isIdentifier(table.name))
            src.fail(nameNode, QStringLiteral("bad table name '%1': only a-z, 0-9 and _").arg(table.name));
        // SQLite reserves names that start with sqlite_.
        if (table.name.startsWith(QLatin1String("sqlite_")))
            src.fail(nameNode, QStringLiteral("bad table name '%1': names beginning with sqlite_ are reserved").arg(table.name));
        if (tableLines.contains(table.name))
            src.fail(nameNode, QStringLiteral("duplicate table '%1' (first at line %2)")
                                   .arg(table.name)
                                   .arg(tableLines.value(table.name)));
        tableLines.insert(table.name, SourceFile::lineOf(nameNode));

        const YAML::Node kindNode = child(t, "kind");
        // Any 'kind' key makes the table localized; its value must then be localized_text.
        const bool localized = kindNode.IsDefined();
        if (localized && src.textAt(t, "kind", QStringLiteral("'kind'")) != QLatin1String("localized_text"))
            src.fail(kindNode, QStringLiteral("unknown kind %1 (the one kind is localized_text)").arg(describeType(kindNode)));

        const YAML::Node rows = child(t, "rows");
        // Missing or null rows give a table without rows; any other non-list value fails.
        if (rows.IsDefined() && !rows.IsNull())
            src.requireSequence(rows, QStringLiteral("'rows'"));
        const bool hasRows = rows.IsDefined() && rows.IsSequence();

        if (localized) {
            // ---- interface texts: key, en, one column per interface language
            for (const char *k : {"columns", "key"})
                if (child(t, k).IsDefined())
                    src.fail(child(t, k), QStringLiteral("a localized_text table has no '%1': its columns come from languages.yaml").arg(QLatin1String(k)));
            const YAML::Node encNode = child(t, "encrypted");
            if (!encNode.IsDefined())
                src.fail(t, QStringLiteral("a localized_text table says 'encrypted: true' or 'encrypted: false'"));
            const bool encrypted = src.flag(encNode, QStringLiteral("'encrypted'"), false);
            if (!haveLanguages_)
                src.fail(kindNode, QStringLiteral("a localized_text table needs languages.yaml with its 'interface' list"));

            // The columns are built from languages_, never declared: the key column, then en, then
            // the other languages in languages.yaml order.
            table.columns.push_back({kKeyColumn, QStringLiteral("TEXT"), true, false, false, QString()});
            for (const QString &code : languages_)
                table.columns.push_back({code, QStringLiteral("TEXT"), code == kEnglish, false, encrypted, QString()});
            // textCol reads every language cell; the language columns differ only by name.
            const ColumnSpec keyCol = table.columns[0];
            const ColumnSpec textCol = table.columns[1]; // en; the others differ only by name

            QHash<QString, int> keyLines;
            for (int r = 0; hasRows && r < int(rows.size()); ++r) {
                const YAML::Node row = rows[r];
                src.requireMapping(row, QStringLiteral("a row"));
                // A row may hold only key, en and listed language codes.
                for (auto it = row.begin(); it != row.end(); ++it) {
                    const QString k = QString::fromStdString(it->first.Scalar());
                    if (k != QLatin1String("key") && k != kEnglish && !languages_.contains(k))
                        src.fail(it->first, QStringLiteral("language '%1' is not in languages.yaml (interface: %2)")
                                                .arg(k, languages_.join(QStringLiteral(", "))));
                }
                // Each row needs a non-empty key that is unique in the table; keyLines remembers
                // the first line for the message.
                const auto key = cells.plainText(keyCol, child(row, "key"));
                if (!key || key->isEmpty())
                    src.fail(row, QStringLiteral("the row has no 'key'"));
                if (keyLines.contains(*key))
                    src.fail(child(row, "key"), QStringLiteral("duplicate key '%1' (first at line %2)")
                                                    .arg(*key)
                                                    .arg(keyLines.value(*key)));
                keyLines.insert(*key, SourceFile::lineOf(row));

                const auto english = cells.plainText(textCol, child(row, "en"));
                if (!english || english->isEmpty())
                    src.fail(row, QStringLiteral("key '%1' has no English text 'en'").arg(*key));

                // Values follow the column order: the key plain, then English stored as the table
                // says.
                QVariantList values{*key, cells.storedText(textCol, *english)};
                for (qsizetype c = 2; c < qsizetype(table.columns.size()); ++c) {
                    const ColumnSpec &col = table.columns[size_t(c)];
                    const auto text = cells.plainText(col, child(row, col.name.toUtf8().constData()));
                    // A missing translation becomes the encrypted untranslated marker in an
                    // encrypted table, or the English text in a plain one. Example, plain table
                    // with en, de, fr and row {key: k, en: Hello, de: Hallo}: [k, Hello, Hallo,
                    // Hello].
                    if (text && !text->isEmpty())
                        values << cells.storedText(col, *text);
                    else if (encrypted)
                        values << cells.storedText(col, QString::fromLatin1(kUntranslatedMarker));
                    else
                        values << *english; // both ways of reading a plain table give the English text
                }
                table.rows.push_back(std::move(values));
            }
        } else {
            // ---- a table of declared columns
            if (child(t, "encrypted").IsDefined())
                src.fail(child(t, "encrypted"), QStringLiteral("'encrypted' belongs to a column here (or to a localized_text table)"));
            const YAML::Node columns = child(t, "columns");
            if (!columns.IsDefined())
                src.fail(t, QStringLiteral("table '%1' has no 'columns'").arg(table.name));
            src.requireSequence(columns, QStringLiteral("'columns'"));
            if (columns.size() == 0)
                src.fail(columns, QStringLiteral("table '%1' has no columns").arg(table.name));
            QHash<QString, int> index;
            for (const YAML::Node &c : columns) {
                src.requireKeys(c, QStringLiteral("a column"),
                               {"name", "type", "required", "identifier", "encrypted", "flag_images"});
                ColumnSpec col;
                col.name = src.textAt(c, "name", QStringLiteral("the column's 'name'"));
                const YAML::Node cn = child(c, "name");
                if (!isIdentifier(col.name))
                    src.fail(cn, QStringLiteral("bad column name '%1': only a-z, 0-9 and _").arg(col.name));
                if (index.contains(col.name))
                    src.fail(cn, QStringLiteral("duplicate column '%1'").arg(col.name));
                const YAML::Node type = child(c, "type");
                // The type is optional; when given it must be TEXT, INTEGER or BLOB.
                if (type.IsDefined()) {
                    col.type = src.textAt(c, "type", QStringLiteral("the column's 'type'"));
                    if (col.type != QLatin1String("TEXT") && col.type != QLatin1String("INTEGER")
                        && col.type != QLatin1String("BLOB"))
                        src.fail(type, QStringLiteral("unknown type '%1' (TEXT, INTEGER or BLOB)").arg(col.type));
                }
                col.required = src.flag(child(c, "required"), QStringLiteral("'required'"), false);
                col.identifier = src.flag(child(c, "identifier"), QStringLiteral("'identifier'"), false);
                col.encrypted = src.flag(child(c, "encrypted"), QStringLiteral("'encrypted'"), false);
                // Encryption and the identifier check both act on text, so a non-TEXT column
                // refuses them.
                if ((col.identifier || col.encrypted) && col.type != QLatin1String("TEXT"))
                    src.fail(c, QStringLiteral("column '%1': identifier and encrypted are for TEXT columns").arg(col.name));
                // compile turns each value into the image name prefix + value, so only unencrypted
                // identifier columns qualify.
                if (const YAML::Node flags = child(c, "flag_images"); flags.IsDefined()) {
                    col.flagImages = src.text(flags, QStringLiteral("'flag_images'"));
                    // The values become file names: only identifiers may do that.
                    if (!isIdentifier(col.flagImages) || !col.identifier || col.encrypted)
                        src.fail(flags, QStringLiteral("column '%1': flag_images needs an image-name prefix (a-z, 0-9, _) "
                                                       "on an identifier column")
                                            .arg(col.name));
                }
                // index maps a column name to its position, which is also the value's position in
                // every row.
                index.insert(col.name, int(table.columns.size()));
                table.columns.push_back(col);
            }

            // Without 'key' the table has no uniqueness check.
            QList<int> keyColumns;
            const YAML::Node keyNode = child(t, "key");
            if (keyNode.IsDefined()) {
                src.requireSequence(keyNode, QStringLiteral("'key'"));
                for (const YAML::Node &k : keyNode) {
                    const QString name = src.text(k, QStringLiteral("a key column"));
                    if (!index.contains(name))
                        src.fail(k, QStringLiteral("key column '%1' is not a column of the table").arg(name));
                    keyColumns << index.value(name);
                }
            }

            QHash<QString, int> keyLines;
            for (int r = 0; hasRows && r < int(rows.size()); ++r) {
                const YAML::Node row = rows[r];
                src.requireMapping(row, QStringLiteral("a row"));
                // An unknown column key is refused; a declared column the row leaves out becomes
                // NULL through value.
                for (auto it = row.begin(); it != row.end(); ++it) {
                    const QString k = QString::fromStdString(it->first.Scalar());
                    if (!index.contains(k))
                        src.fail(it->first, QStringLiteral("unknown column '%1' in table '%2'").arg(k, table.name));
                }
                QVariantList values;
                for (const ColumnSpec &col : table.columns) {
                    const QVariant v = cells.value(col, child(row, col.name.toUtf8().constData()));
                    if (col.required && isEmptyValue(v))
                        src.fail(row, QStringLiteral("column '%1' is required").arg(col.name));
                    values << v;
                }
                // Duplicates are compared on stored values through keyText. The message shows the
                // source scalars, with "..." for file cells.
                if (!keyColumns.isEmpty()) {
                    QVariantList keyValues;
                    QStringList shownValues;
                    for (int c : keyColumns) {
                        keyValues << values[c];
                        const YAML::Node cell = child(row, table.columns[size_t(c)].name.toUtf8().constData());
                        shownValues << (cell.IsDefined() && cell.IsScalar() ? QString::fromStdString(cell.Scalar())
                                                                            : QStringLiteral("..."));
                    }
                    const QString k = keyText(keyValues);
                    if (keyLines.contains(k))
                        src.fail(row, QStringLiteral("duplicate key (%1) (first at line %2)")
                                          .arg(shownValues.join(QStringLiteral(", ")))
                                          .arg(keyLines.value(k)));
                    keyLines.insert(k, SourceFile::lineOf(row));
                }
                table.rows.push_back(std::move(values));
                PlainRow plain;
                plain.line = SourceFile::lineOf(row);
                // Plain texts are kept only when the database has a kind: TEXT cells as source
                // text (files read again), other cells as raw scalars.
                if (!dbKind.isEmpty()) {
                    for (const ColumnSpec &col : table.columns) {
                        const YAML::Node cell = child(row, col.name.toUtf8().constData());
                        if (col.type == QLatin1String("TEXT"))
                            plain.cells.insert(col.name, cells.plainText(col, cell));
                        else if (cell.IsDefined() && cell.IsScalar())
                            plain.cells.insert(col.name, QString::fromStdString(cell.Scalar()));
                        else
                            plain.cells.insert(col.name, std::nullopt);
                    }
                }
                // Pushed for every row, even without a kind, so plainRows[t][r] stays aligned with
                // db.tables[t].rows[r].
                tablePlain.push_back(std::move(plain));
            }
        }
        // Localized tables push an empty list, so plainRows keeps one entry per table in db.tables
        // order.
        plainRows.push_back(std::move(tablePlain));
        db.tables.push_back(std::move(table));
    }
    // The kind checks run after all tables are read, since they compare rows across tables.
    if (dbKind == QLatin1String("reading"))
        checkReading(src, db, plainRows);
    else if (dbKind == QLatin1String("cut_words"))
        checkCutWords(src, db, plainRows);
    return db;
}

// A reading database (books or texts): every chapter id (open_book_number_data or
// open_text_number_data) is listed once across the database's chapter lists and has
// exactly one text, since the drill finds a chapter's text by its id alone; a text
// holds no "___", the drill's mark of a gap.
void ContentCompiler::checkReading(const SourceFile &src, const DatabaseOut &db,
                                   const std::vector<std::vector<PlainRow>> &plainRows) const
{
    // A table's role follows its columns: an id column with text_en makes a text table, an id
    // column alone a chapter list, and a table without an id column is skipped. Each role has its
    // own map, so one id may appear once in a list and once in a text table.
    QHash<QString, int> listed; // id -> line in a chapter list
    QHash<QString, int> texts;  // id -> line in a text table
    for (size_t t = 0; t < db.tables.size(); ++t) {
        const TableOut &table = db.tables[t];
        QString idColumn;
        bool hasText = false;
        for (const ColumnSpec &col : table.columns) {
            if (col.name == QLatin1String("open_book_number_data") || col.name == QLatin1String("open_text_number_data"))
                idColumn = col.name;
            if (col.name == QLatin1String("text_en"))
                hasText = true;
        }
        if (idColumn.isEmpty())
            continue;
        QHash<QString, int> &seen = hasText ? texts : listed;
        for (const PlainRow &row : plainRows[t]) {
            const std::optional<QString> id = row.cells.value(idColumn);
            if (!id || id->isEmpty())
                src.failAtLine(row.line, QStringLiteral("table '%1': a chapter without '%2'").arg(table.name, idColumn));
            if (seen.contains(*id))
                src.failAtLine(row.line, QStringLiteral("table '%1': chapter id %2 is used twice in this database (first at line %3)")
                                             .arg(table.name, *id)
                                             .arg(seen.value(*id)));
            seen.insert(*id, row.line);
            if (hasText) {
                const std::optional<QString> text = row.cells.value(QStringLiteral("text_en"));
                if (!text || text->isEmpty())
                    src.failAtLine(row.line, QStringLiteral("table '%1': chapter %2 has no text").arg(table.name, *id));
                if (text->contains(QLatin1String("___")))
                    src.failAtLine(row.line, QStringLiteral("table '%1': chapter %2 holds \"___\", the mark of a gap").arg(table.name, *id));
            }
        }
    }
    // Texts need no list entry, but every listed id needs a text. Example: lists hold ids 1 and 2,
    // texts only 1, so chapter 2 is reported at its list line.
    for (auto it = listed.cbegin(); it != listed.cend(); ++it)
        if (!texts.contains(it.key()))
            src.failAtLine(it.value(), QStringLiteral("chapter %1 is listed but has no text").arg(it.key()));
}

// A cut-word database holds only tables of word groups: the columns answer_01 to
// answer_05, two to five words a row, filled from the first column on. A word is not
// empty, has no spaces at its ends and no "___" or line break in it, and stands in
// one group only (letter case aside), since a gap finds its choices by its word.
void ContentCompiler::checkCutWords(const SourceFile &src, const DatabaseOut &db,
                                    const std::vector<std::vector<PlainRow>> &plainRows) const
{
    static const QStringList kColumns{QStringLiteral("answer_01"), QStringLiteral("answer_02"),
                                      QStringLiteral("answer_03"), QStringLiteral("answer_04"),
                                      QStringLiteral("answer_05")};
    if (db.tables.empty())
        src.failAtLine(1, QStringLiteral("a cut-word database holds at least one table"));
    QHash<QString, int> groupOf; // word in lower case -> line of its group
    for (size_t t = 0; t < db.tables.size(); ++t) {
        const TableOut &table = db.tables[t];
        QStringList names;
        for (const ColumnSpec &col : table.columns) {
            names << col.name;
            if (col.type != QLatin1String("TEXT") || col.encrypted)
                src.failAtLine(1, QStringLiteral("table '%1': the words are plain TEXT").arg(table.name));
        }
        // The names must match exactly, in this order.
        if (names != kColumns)
            src.failAtLine(1, QStringLiteral("table '%1': a cut-word table has exactly the columns %2")
                                  .arg(table.name, kColumns.join(QStringLiteral(", "))));
        for (const PlainRow &row : plainRows[t]) {
            // A NULL column sets ended, and any later word in the row then fails. Example:
            // answer_01 "Haus", answer_02 empty, answer_03 "Maus" fails at answer_03. An empty
            // text '' is not NULL, so it fails as no word.
            bool ended = false;
            int count = 0;
            QSet<QString> own;
            for (const QString &column : kColumns) {
                const std::optional<QString> word = row.cells.value(column);
                if (!word) {
                    ended = true;
                    continue;
                }
                if (ended)
                    src.failAtLine(row.line, QStringLiteral("'%1' follows an empty column: fill the group from answer_01 on").arg(column));
                if (word->trimmed().isEmpty() || *word != word->trimmed() || word->contains(QLatin1String("___"))
                    || word->contains(QLatin1Char('\n')) || word->contains(QLatin1Char('\r')))
                    src.failAtLine(row.line, QStringLiteral("'%1' is no word: '%2'").arg(column, *word));
                // Words are compared in lower case, so "Haus" and "haus" collide.
                const QString key = word->toLower();
                if (own.contains(key))
                    src.failAtLine(row.line, QStringLiteral("'%1' stands twice in its group").arg(*word));
                if (groupOf.contains(key))
                    src.failAtLine(row.line, QStringLiteral("'%1' is in another group already (line %2)").arg(*word).arg(groupOf.value(key)));
                own.insert(key);
                ++count;
            }
            if (count < 2)
                src.failAtLine(row.line, QStringLiteral("a group has two to five words"));
            // Registered only after the row passed, so a repeat inside one row is reported by own,
            // not as another group.
            for (const QString &key : own)
                groupOf.insert(key, row.line);
        }
    }
}

namespace {

// Mappings and lists recurse; every scalar becomes text, so count: 3 is stored as "3". A null
// value, in a mapping or a list, is refused.
QVariant plistValue(const SourceFile &src, const YAML::Node &node)
{
    if (node.IsMap()) {
        src.requireMapping(node, QStringLiteral("a dictionary"));
        QVariantMap map;
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it->second.IsNull())
                src.fail(it->first, QStringLiteral("a value is missing (write \"\" for an empty text)"));
            map.insert(QString::fromStdString(it->first.Scalar()), plistValue(src, it->second));
        }
        return map;
    }
    if (node.IsSequence()) {
        QVariantList list;
        for (const YAML::Node &item : node)
            list << plistValue(src, item);
        return list;
    }
    if (node.IsScalar())
        return QString::fromStdString(node.Scalar());
    src.fail(node, QStringLiteral("a value is missing (write \"\" for an empty text)"));
}

} // namespace

PlistOut ContentCompiler::readPlist(const QString &relative, const QString &name) const
{
    const SourceFile src(absDir_ + QLatin1Char('/') + relative, shown(relative));
    // The name comes from the file's base name and becomes NAME.plist in the bundle.
    if (!isPlistName(name))
        src.failAtLine(1, QStringLiteral("property list name '%1' (the file name) may hold only letters, digits and _").arg(name));
    const YAML::Node &root = src.root();
    src.requireMapping(root, QStringLiteral("a property list source"));
    PlistOut out;
    out.name = name;
    out.dictionary = plistValue(src, root).toMap();
    // compile writes content_key and "4" into this list from config.yaml, so a source may not set
    // them.
    if (name == kMainSettings) {
        for (const char *k : {"content_key", "4"})
            if (child(root, k).IsDefined())
                src.fail(child(root, k), QStringLiteral("'%1' is written from config.yaml, not here").arg(QLatin1String(k)));
    }
    return out;
}

Bundle ContentCompiler::compile()
{
    // Both run outside attempt: an error in config.yaml or languages.yaml stops compile at once,
    // before any source is read.
    readConfig();
    readLanguages();

    Bundle bundle;
    std::vector<ContentError> errors;
    auto attempt = [&](const QString &relative, auto &&step) {
        try {
            step();
        } catch (const ContentError &e) {
            errors.push_back(e);
        } catch (const YAML::Exception &e) {
            // A node of an unexpected shape that no check caught first.
            errors.emplace_back(shown(relative), e.mark.line >= 0 ? e.mark.line + 1 : 1,
                                QStringLiteral("YAML: %1").arg(QString::fromStdString(e.msg)));
        }
    };

    for (const QString &folder : {QStringLiteral("databases"), QStringLiteral("plists")}) {
        // The outer attempt catches folder errors such as a .yml file; the inner one holds each
        // source apart, so one bad file does not hide the errors of the rest.
        attempt(folder, [&] {
            for (const QFileInfo &fi : yamlSources(absDir_ + QLatin1Char('/') + folder, shown(folder))) {
                const QString relative = folder + QLatin1Char('/') + fi.fileName();
                attempt(relative, [&] {
                    if (folder == QLatin1String("databases"))
                        bundle.databases.push_back(readDatabase(relative, fi.completeBaseName()));
                    else
                        bundle.plists.push_back(readPlist(relative, fi.completeBaseName()));
                });
            }
        });
    }
    // Each refused file is reported, in order; the last one travels as the exception.
    if (!errors.empty()) {
        // Every refused file is reported, in order; the last one travels as the exception.
        for (size_t i = 0; i + 1 < errors.size(); ++i)
            std::fprintf(stderr, "%s\n", errors[i].text().toUtf8().constData());
        throw errors.back();
    }

    // The application finds its content key and vector here, with or without a source.
    auto main = std::find_if(bundle.plists.begin(), bundle.plists.end(),
                             [](const PlistOut &p) { return p.name == kMainSettings; });
    // Without a settings_main_app source an empty one is added, so the key and IV are written in
    // every case.
    if (main == bundle.plists.end()) {
        bundle.plists.push_back({kMainSettings, {}});
        main = bundle.plists.end() - 1;
    }
    main->dictionary.insert(QStringLiteral("content_key"), QString::fromLatin1(platform::base64Encode(config_.key)));
    main->dictionary.insert(QStringLiteral("4"), QString::fromLatin1(platform::base64Encode(config_.iv)));
    // Collects image name -> code over all databases: prefix flag_ and code de give flag_de -> de.
    // Empty and NULL cells are skipped, and repeats collapse into one entry.
    for (const DatabaseOut &db : bundle.databases)
        for (const TableOut &table : db.tables)
            for (size_t c = 0; c < table.columns.size(); ++c) {
                const QString &prefix = table.columns[c].flagImages;
                if (prefix.isEmpty())
                    continue;
                for (const QVariantList &row : table.rows)
                    if (const QString code = row[c].toString(); !code.isEmpty())
                        bundle.flagImages.insert(prefix + code, code);
            }
    return bundle;
}

// ---------------------------------------------------------------- writing

namespace {

// Returns an error text, or an empty string on success. The database is built in the hidden
// .NAME.db.tmp, and leftovers of an earlier run are removed first.
QString writeDatabase(const DatabaseOut &db, const QString &bundleDir)
{
    const QString target = bundleDir + QLatin1Char('/') + db.name + QStringLiteral(".db");
    const QString temp = bundleDir + QStringLiteral("/.") + db.name + QStringLiteral(".db.tmp");
    QFile::remove(temp);
    QFile::remove(temp + QStringLiteral("-journal"));
    {
        // The connection lives in this block, so it is closed before the rename below.
        db::Connection c(temp, db::Mode::ReadWriteCreate);
        if (!c.isOpen())
            return QStringLiteral("%1: cannot create the database").arg(temp);
        // Takes the message first, then closes the connection and removes the temporary file, so a
        // failed build leaves no partial database.
        auto fail = [&](const QString &what) {
            const QString message = QStringLiteral("%1: %2: %3").arg(target, what, c.lastError());
            c.close();
            QFile::remove(temp);
            return message;
        };
        // A fixed page size and one transaction: the same rows give the same bytes.
        if (!c.execScript(QStringLiteral("PRAGMA page_size = 4096; BEGIN;")))
            return fail(QStringLiteral("cannot begin"));
        for (const TableOut &t : db.tables) {
            QStringList defs, names, marks;
            for (const ColumnSpec &col : t.columns) {
                defs << quoted(col.name) + QLatin1Char(' ') + col.type;
                names << quoted(col.name);
                marks << QStringLiteral("?");
            }
            // Names are quoted, and values go in as bound parameters, so cell texts are never part
            // of the SQL.
            if (!c.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(quoted(t.name), defs.join(QStringLiteral(", ")))))
                return fail(QStringLiteral("cannot create table %1").arg(t.name));
            const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                       .arg(quoted(t.name), names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
            for (const QVariantList &row : t.rows)
                if (!c.exec(insert, row))
                    return fail(QStringLiteral("cannot insert into %1").arg(t.name));
        }
        if (!c.execScript(QStringLiteral("COMMIT;")))
            return fail(QStringLiteral("cannot commit"));
    }
    std::error_code ec;
    // The rename replaces an existing NAME.db in one step, so readers see the old or the new file,
    // not a half-written one.
    std::filesystem::rename(QFile::encodeName(temp).toStdString(), QFile::encodeName(target).toStdString(), ec);
    if (ec) {
        QFile::remove(temp);
        return QStringLiteral("%1: cannot replace: %2").arg(target, QString::fromStdString(ec.message()));
    }
    return {};
}

// Also false when either file cannot be opened, so a missing output is always copied.
bool sameBytes(const QString &a, const QString &b)
{
    QFile fa(a), fb(b);
    if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size())
        return false;
    return fa.readAll() == fb.readAll();
}

// Makes dst/ hold exactly the files of src/ and the extra files (relative path in
// dst/ -> file to copy; a file of src/ with the same path wins); nothing at all to
// hold removes dst/.
QString mirror(const QString &src, const QString &dst, const QMap<QString, QString> &extra = {})
{
    // With no source folder and no extras, dst is removed if present.
    if (!QFileInfo(src).isDir() && extra.isEmpty()) {
        if (QFileInfo::exists(dst) && !QDir(dst).removeRecursively())
            return QStringLiteral("%1: cannot remove").arg(dst);
        return {};
    }
    QList<QPair<QString, QString>> sources; // relative path, file
    QSet<QString> files, dirs;
    // The source walk includes hidden entries; folders are only recorded, so empty ones survive
    // the stale pass.
    if (QFileInfo(src).isDir()) {
        QDirIterator in(src, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (in.hasNext()) {
            const QString path = in.next();
            const QString rel = QDir(src).relativeFilePath(path);
            if (in.fileInfo().isDir())
                dirs.insert(rel);
            else
                sources.append({rel, path});
        }
    }
    // Each extra's parent folders are recorded too. Example: images/flag_de.svg adds "images".
    for (auto it = extra.cbegin(); it != extra.cend(); ++it) {
        // The folders on the way hold something now.
        for (QString folder = QFileInfo(it.key()).path(); folder != QLatin1String("."); folder = QFileInfo(folder).path())
            dirs.insert(folder);
        sources.append({it.key(), it.value()});
    }
    // Files of src/ come first in sources, so on an equal path the files set makes src/ win over
    // an extra.
    for (const auto &[rel, path] : std::as_const(sources)) {
        const QString out = dst + QLatin1Char('/') + rel;
        if (files.contains(rel))
            continue;
        files.insert(rel);
        // A folder standing where a file must go is removed first.
        if (QFileInfo(out).isDir() && !QDir(out).removeRecursively())
            return QStringLiteral("%1: cannot remove").arg(out);
        // Unchanged files are left untouched, keeping their timestamps.
        if (sameBytes(path, out))
            continue;
        QDir().mkpath(QFileInfo(out).path());
        QFile from(path);
        QSaveFile to(out);
        // QSaveFile writes to a temporary file and replaces out only on commit.
        if (!from.open(QIODevice::ReadOnly) || !to.open(QIODevice::WriteOnly) || to.write(from.readAll()) != from.size()
            || !to.commit())
            return QStringLiteral("%1: cannot copy to %2").arg(path, out);
    }
    // dst is created even when nothing was copied, so the stale walk has a folder to read.
    QDir().mkpath(dst);
    // Remove what the sources no longer have, deepest first.
    QStringList stale;
    QDirIterator outIt(dst, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                       QDirIterator::Subdirectories);
    while (outIt.hasNext()) {
        const QString path = outIt.next();
        const QString rel = QDir(dst).relativeFilePath(path);
        // A link to a folder counts as a file, so it is removed rather than entered.
        const bool isDir = outIt.fileInfo().isDir() && !outIt.fileInfo().isSymLink();
        if (isDir ? !dirs.contains(rel) : !files.contains(rel))
            stale << path;
    }
    // Longest paths first puts children before their parents: a/b/c.svg goes before a/b.
    std::sort(stale.begin(), stale.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &path : stale) {
        const QFileInfo fi(path);
        // Skips entries already gone with a folder removed earlier.
        if (!fi.exists() && !fi.isSymLink())
            continue; // inside a folder removed already
        const bool ok = fi.isDir() && !fi.isSymLink() ? QDir(path).removeRecursively() : QFile::remove(path);
        if (!ok)
            return QStringLiteral("%1: cannot remove").arg(path);
    }
    return {};
}

} // namespace

// Returns the first error or an empty string. Databases and plists are written before stale files
// are removed, so a failed write leaves the earlier outputs in place.
QString ContentCompiler::write(const Bundle &bundle, const QString &bundleDir, const QString &flagDir) const
{
    if (!QDir().mkpath(bundleDir))
        return QStringLiteral("%1: cannot create the bundle folder").arg(bundleDir);
    QSet<QString> produced;
    for (const DatabaseOut &db : bundle.databases) {
        if (const QString error = writeDatabase(db, bundleDir); !error.isEmpty())
            return error;
        produced.insert(db.name + QStringLiteral(".db"));
    }
    for (const PlistOut &p : bundle.plists) {
        const QString path = bundleDir + QLatin1Char('/') + p.name + QStringLiteral(".plist");
        if (!platform::PropertyList::writeDictionaryAtomically(p.dictionary, path))
            return QStringLiteral("%1: cannot write").arg(path);
        produced.insert(p.name + QStringLiteral(".plist"));
    }
    const QFileInfoList existing = QDir(bundleDir).entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &fi : existing) {
        const QString name = fi.fileName();
        // Only bundle outputs are touched: .db and .plist files and hidden .db.tmp leftovers.
        // Other files stay.
        const bool ours = name.endsWith(QLatin1String(".db")) || name.endsWith(QLatin1String(".plist"))
            || (name.startsWith(QLatin1Char('.')) && name.contains(QLatin1String(".db.tmp")));
        if (ours && !produced.contains(name) && !QFile::remove(fi.filePath()))
            return QStringLiteral("%1: cannot remove the stale file").arg(fi.filePath());
    }
    QMap<QString, QString> flags;
    QStringList missing;
    // Flags are gathered only when a flag folder is given. Each needs CODE.svg there and is copied
    // as images/NAME.svg; a code without a file is reported once and skipped.
    for (auto it = bundle.flagImages.cbegin(); !flagDir.isEmpty() && it != bundle.flagImages.cend(); ++it) {
        const QString file = flagDir + QLatin1Char('/') + it.value() + QStringLiteral(".svg");
        if (QFileInfo(file).isFile())
            flags.insert(QStringLiteral("images/") + it.key() + QStringLiteral(".svg"), file);
        else if (!missing.contains(it.value()))
            missing << it.value();
    }
    if (!missing.isEmpty())
        std::fprintf(stderr, "contentc: no flag in %s for: %s (those rows show none)\n", qPrintable(flagDir),
                     qPrintable(missing.join(QStringLiteral(", "))));
    // The assets come last, with the flags placed under images/ beside them.
    return mirror(absDir_ + QStringLiteral("/assets"), bundleDir + QStringLiteral("/assets"), flags);
}

int run(const QString &contentDir, const QString &bundleDir, const QString &flagDir)
{
    // Absolute clean paths make the containment test below compare like with like.
    const QString content = QDir::cleanPath(QDir(contentDir).absolutePath());
    const QString bundle = QDir::cleanPath(QDir(bundleDir).absolutePath());
    if (!QFileInfo(content).isDir()) {
        std::fprintf(stderr, "contentc: %s: no such folder\n", qPrintable(contentDir));
        return 1;
    }
    // A bundle at or inside the content folder is refused: write would put its output among the
    // sources.
    if (bundle == content || bundle.startsWith(content + QLatin1Char('/'))) {
        std::fprintf(stderr, "contentc: the bundle folder may not lie inside the content folder\n");
        return 1;
    }
    // The compiler gets the path as typed, so messages show the user's path.
    ContentCompiler compiler(contentDir);
    Bundle compiled;
    try {
        // A ContentError already carries file and line and is printed as it is; other exceptions
        // get the tool's prefix. Any failure returns 1, and success returns 0.
        compiled = compiler.compile();
    } catch (const ContentError &e) {
        std::fprintf(stderr, "%s\n", e.text().toUtf8().constData());
        return 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "contentc: %s\n", e.what());
        return 1;
    }
    if (const QString error = compiler.write(compiled, bundle, flagDir); !error.isEmpty()) {
        std::fprintf(stderr, "contentc: %s\n", error.toUtf8().constData());
        return 1;
    }
    return 0;
}

} // namespace contentc

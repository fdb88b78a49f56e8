// The content compiler: runs the built contentc on small content folders and reads
// what it wrote back with SQLite, the platform layer, openssl and python3.
#include "db/Database.h"
#include "platform/Crypto.h"
#include "platform/PropertyList.h"
#include "support/TestEnv.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The 32-byte AES-256 key the fixture writes to config.yaml; decrypt() and the openssl cross-check
// default to it, so fixture cells must decrypt under it.
const QByteArray kKey = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");
// The 16-byte CBC vector written beside the key; mainSettingsCarryKeyAndVector expects its Base64
// under the property-list key "4".
const QByteArray kIv = QByteArray::fromHex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
// The text that encrypted localized tables hold in place of a missing or empty translation; the
// plain variant of the same table copies the English text instead.
const char kMarker[] = "$*$*$*$*";

QString contentc()
{
    // The compiler is looked for next to the test executable, so both must be built into the same
    // folder; initTestCase stops the run early if it is not there.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/contentc");
}

// The outcome of one compiler run: exitCode stays -1 when the process timed out or did not exit
// normally, so it can never be mistaken for the 0 or 1 the tests expect.
struct Run {
    int exitCode = -1;
    QString err;
};

// Runs contentc with the content folder and bundle folder as arguments; a non-empty flags string
// becomes a third argument, which flagImagesComeFromTheFlagFolder uses as the folder of flag
// images.
Run runCompiler(const QString &content, const QString &bundle, const QString &flags = QString())
{
    QProcess p;
    p.start(contentc(), flags.isEmpty() ? QStringList{content, bundle} : QStringList{content, bundle, flags});
    // After 30 seconds without an exit the default Run is returned: exit code -1 and empty error
    // text.
    if (!p.waitForFinished(30000))
        return {};
    // A crash maps to -1 rather than the exit code QProcess reports; stderr is kept whole because
    // refusals checks that it is exactly one line.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardError())};
}

// A content folder with a key, three interface languages and one page file, and a
// bundle folder beside it.
class Fixture {
public:
    // Every test starts from this minimal valid content: config.yaml with Base64 key and vector,
    // three interface languages, and a page whose UTF-8 text (umlauts, a dash, Chinese) shows
    // whether file cells survive encoding and encryption unchanged.
    Fixture()
    {
        write(QStringLiteral("config.yaml"),
              "content_key: " + platform::base64Encode(kKey) + "\niv: " + platform::base64Encode(kIv) + "\n");
        write(QStringLiteral("languages.yaml"), "interface: [en, de, fr]\n");
        write(QStringLiteral("pages/a.html"), "<p>Grüße — 世界</p>\n");
    }

    // content and bundle are sibling folders inside one temporary folder; the bundle is not
    // created here, so the compiler has to create it.
    QString content() const { return dir_.path() + QStringLiteral("/content"); }
    QString bundle() const { return dir_.path() + QStringLiteral("/bundle"); }
    // The temporary folder itself, outside content, used to place files that a cell must not be
    // able to reach.
    QString outside() const { return dir_.path(); }

    // Creates any missing parent folders and truncates, so writing the same relative path again
    // replaces a source between compiles.
    void write(const QString &relative, const QByteArray &text) const
    {
        const QString path = content() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
    }

    // Compiles into the fixture's bundle without a flag folder.
    Run compile() const { return runCompiler(content(), bundle()); }

private:
    // Removed with everything in it when the fixture goes out of scope, so tests leave no files
    // behind.
    QTemporaryDir dir_;
};

// The rows of one query as text lists; NULL reads as a null QString.
QList<QStringList> rows(const QString &dbPath, const QString &sql)
{
    // Each call opens its own read-only connection, so a query never sees a half-written state
    // from the test and never changes the database it checks.
    QList<QStringList> out;
    db::Connection c(dbPath, db::Mode::ReadOnly);
    db::Query q = c.query(sql);
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.text(i);
        out << row;
    }
    return out;
}

// The decryption the application does: strict Base64, then AES-256-CBC.
QString decrypt(const QString &cell, const QByteArray &key = kKey, const QByteArray &iv = kIv)
{
    // Strict decoding means a cell broken over lines or padded wrongly fails here, as it would in
    // the application; the sentinel strings make QCOMPARE print what went wrong instead of an
    // empty text.
    const auto bytes = platform::base64DecodeStrict(cell.toLatin1());
    if (!bytes)
        return QStringLiteral("<not base64>");
    // The key and vector default to the fixture's; opensslDecryptsCells passes those read back
    // from a built bundle.
    const auto plain = platform::aes256CbcDecrypt(*bytes, key, iv);
    return plain ? QString::fromUtf8(*plain) : QStringLiteral("<no decryption>");
}

// Maps each file below dir, hidden files included, to its bytes; keys are paths relative to dir,
// and QMap keeps them sorted, so whole maps and key lists compare the same way on every run.
// Folders do not appear, so empty folders are checked separately.
QMap<QString, QByteArray> filesUnder(const QString &dir)
{
    QMap<QString, QByteArray> out;
    // Subdirectories is needed for assets/images/... to be included; files that cannot be opened
    // are left out of the map.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out.insert(QDir(dir).relativeFilePath(path), f.readAll());
    }
    return out;
}

const char kQuotesDb[] = R"(tables:
  - name: table_quotes
    key: [text]
    columns:
      - {name: text, type: TEXT, required: true}
      - {name: number, type: INTEGER}
      - {name: link, type: TEXT, identifier: true}
      - {name: page, type: TEXT, encrypted: true}
    rows:
      - {text: "a"}
)";

const char kTextsDb[] = R"(tables:
  - name: table_texts
    kind: localized_text
    encrypted: true
    rows:
      - {key: "700001", en: "Texts", de: "Texte"}
)";

} // namespace

// Each test builds its own Fixture and runs the real compiler, so tests share no state apart from
// the built bundle that some of them read.
class TestContentc : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void encryptedCellsDecryptToTheirSource();
    void integerCellsAreStoredAsIntegers();
    void localizedTextFillsUntranslatedCells_data();
    void localizedTextFillsUntranslatedCells();
    void mainSettingsCarryKeyAndVector();
    void refusals_data();
    void refusals();
    void fileCellThroughLinkOutOfContentRefused();
    void sameSourcesGiveSameBytes();
    void staleOutputsRemovedAndAssetsMirrored();
    void flagImagesComeFromTheFlagFolder();
    void realContentCompiles();
    void opensslDecryptsCells();
    void pythonReadsPropertyLists();
};

void TestContentc::initTestCase()
{
    // Fails the whole run at once when contentc was not built, instead of every test failing on
    // exit code -1.
    QVERIFY2(QFileInfo(contentc()).isExecutable(), qPrintable(contentc() + QStringLiteral(" not built")));
}

void TestContentc::encryptedCellsDecryptToTheirSource()
{
    Fixture fx;
    // Covers an encrypted column with no type, a file cell, an unencrypted column and an encrypted
    // empty cell; the second row leaves body and empty out so they come back as NULL.
    fx.write(QStringLiteral("databases/basesql_test.yaml"), R"(tables:
  - name: table_pages
    columns:
      - {name: title, encrypted: true}
      - {name: body, type: TEXT, encrypted: true}
      - {name: note}
      - {name: empty, encrypted: true}
    rows:
      - {title: "Präsens — 现在时", body: {file: pages/a.html}, note: plain, empty: ""}
      - {title: "Second"}
)");
    const Run r = fx.compile();
    QCOMPARE(r.exitCode, 0);
    const auto got = rows(fx.bundle() + QStringLiteral("/basesql_test.db"),
                          QStringLiteral("SELECT title, body, note, empty, typeof(empty) FROM table_pages"));
    QCOMPARE(got.size(), 2);
    // A ciphertext holding a line break would not pass strict Base64 decoding, so cells have to be
    // written as a single line.
    QVERIFY(!got[0][0].contains(QLatin1Char('\n')));
    QCOMPARE(decrypt(got[0][0]), QStringLiteral("Präsens — 现在时"));
    QCOMPARE(decrypt(got[0][1]), QStringLiteral("<p>Grüße — 世界</p>\n"));
    QCOMPARE(got[0][2], QStringLiteral("plain"));
    // An empty cell stays an empty text; a missing one is NULL.
    QCOMPARE(got[0][3], QStringLiteral(""));
    // typeof proves the empty cell is stored as the text '' and not as NULL; it also is not
    // encrypted, since it reads back as "" rather than as Base64.
    QCOMPARE(got[0][4], QStringLiteral("text"));
    QCOMPARE(decrypt(got[1][0]), QStringLiteral("Second"));
    // Missing encrypted cells stay NULL and are not encrypted empty strings.
    QVERIFY(got[1][1].isNull());
    QVERIFY(got[1][3].isNull());
}

void TestContentc::integerCellsAreStoredAsIntegers()
{
    Fixture fx;
    // 007 in a TEXT column must keep its leading zeros, "+3" is a quoted sign that INTEGER still
    // accepts, and the last value is the largest 64-bit signed integer, the upper bound the
    // refusal "INTEGER too large" tests from the other side.
    fx.write(QStringLiteral("databases/basesql_numbers.yaml"), R"(tables:
  - name: table_numbers
    columns:
      - {name: n, type: INTEGER}
      - {name: t, type: TEXT}
    rows:
      - {n: 42, t: 007}
      - {n: -7, t: "12"}
      - {n: "+3"}
      - {n: 9223372036854775807}
)");
    QCOMPARE(fx.compile().exitCode, 0);
    const auto got = rows(fx.bundle() + QStringLiteral("/basesql_numbers.db"),
                          QStringLiteral("SELECT n, typeof(n), t, typeof(t) FROM table_numbers"));
    QCOMPARE(got.size(), 4);
    QCOMPARE(got[0], (QStringList{"42", "integer", "007", "text"}));
    QCOMPARE(got[1], (QStringList{"-7", "integer", "12", "text"}));
    // The quoted "+3" is stored as the integer 3, so the plus sign is not kept.
    QCOMPARE(got[2][0], QStringLiteral("3"));
    QCOMPARE(got[2][1], QStringLiteral("integer"));
    QCOMPARE(got[3][0], QStringLiteral("9223372036854775807"));
    const auto schema = rows(fx.bundle() + QStringLiteral("/basesql_numbers.db"),
                             QStringLiteral("SELECT name, type FROM pragma_table_info('table_numbers')"));
    // The declared column types in the schema are the ones from the source, which loaders relying
    // on the schema need.
    QCOMPARE(schema, (QList<QStringList>{{"n", "INTEGER"}, {"t", "TEXT"}}));
}

void TestContentc::localizedTextFillsUntranslatedCells_data()
{
    // Runs the same rows through an encrypted and a plain localized table, because the two fill
    // untranslated cells differently.
    QTest::addColumn<bool>("encrypted");
    QTest::newRow("encrypted") << true;
    QTest::newRow("plain") << false;
}

void TestContentc::localizedTextFillsUntranslatedCells()
{
    QFETCH(bool, encrypted);
    Fixture fx;
    // The second row has an unquoted number as key, its English text from a file, an empty fr and
    // a null (~) de, which gives the filling rules all their cases.
    fx.write(QStringLiteral("databases/basesql_texts.yaml"),
             QByteArray("tables:\n  - name: table_texts\n    kind: localized_text\n    encrypted: ")
                 + (encrypted ? "true" : "false") + R"(
    rows:
      - {key: "700001", en: "Texts", de: "Texte"}
      - {key: 700002, en: {file: pages/a.html}, fr: "", de: ~}
)");
    const Run r = fx.compile();
    QCOMPARE(r.exitCode, 0);
    const QString db = fx.bundle() + QStringLiteral("/basesql_texts.db");
    const auto columns = rows(db, QStringLiteral("SELECT name FROM pragma_table_info('table_texts')"));
    // A localized table gets the key column open_key_localization first and then one column per
    // interface language in the order of languages.yaml, even though the row names only some of
    // them.
    QCOMPARE(columns, (QList<QStringList>{{"open_key_localization"}, {"en"}, {"de"}, {"fr"}}));

    const auto got = rows(db, QStringLiteral("SELECT open_key_localization, en, de, fr FROM table_texts"));
    QCOMPARE(got.size(), 2);
    // The key is never encrypted: the loaders look rows up by it.
    QCOMPARE(got[0][0], QStringLiteral("700001"));
    QCOMPARE(got[1][0], QStringLiteral("700002"));
    const QString page = QStringLiteral("<p>Grüße — 世界</p>\n");
    // Encrypted: each untranslated cell holds the encrypted marker, for example row 0 has no fr,
    // so fr decrypts to the marker, and in row 1 both the null de and the empty fr do.
    if (encrypted) {
        QCOMPARE(decrypt(got[0][1]), QStringLiteral("Texts"));
        QCOMPARE(decrypt(got[0][2]), QStringLiteral("Texte"));
        QCOMPARE(decrypt(got[0][3]), QString::fromLatin1(kMarker));
        QCOMPARE(decrypt(got[1][1]), page);
        QCOMPARE(decrypt(got[1][2]), QString::fromLatin1(kMarker));
        QCOMPARE(decrypt(got[1][3]), QString::fromLatin1(kMarker));
    } else {
        QCOMPARE(got[0], (QStringList{"700001", "Texts", "Texte", "Texts"}));
        QCOMPARE(got[1], (QStringList{"700002", page, page, page}));
    }
}

void TestContentc::mainSettingsCarryKeyAndVector()
{
    Fixture fx;
    // The fixture has no plists folder, yet a compile still yields settings_main_app.plist with
    // the key and vector from config.yaml.
    QCOMPARE(fx.compile().exitCode, 0);
    // No source: the list is made all the same, since the key has to reach the program.
    auto main = platform::PropertyList::readDictionary(fx.bundle() + QStringLiteral("/settings_main_app.plist"));
    QVERIFY(main);
    QCOMPARE(main->value(QStringLiteral("content_key")).toString(), QString::fromLatin1(platform::base64Encode(kKey)));
    // The vector is published under the key "4", Base64 as in config.yaml.
    QCOMPARE(main->value(QStringLiteral("4")).toString(), QString::fromLatin1(platform::base64Encode(kIv)));

    // A source for the main settings is merged with the key and vector, not replaced by them.
    fx.write(QStringLiteral("plists/settings_main_app.yaml"), "app_name: Quorlith\n");
    QCOMPARE(fx.compile().exitCode, 0);
    main = platform::PropertyList::readDictionary(fx.bundle() + QStringLiteral("/settings_main_app.plist"));
    QVERIFY(main);
    // Three entries: app_name from the source plus content_key and "4" from config.yaml.
    QCOMPARE(main->size(), 3);
    QCOMPARE(main->value(QStringLiteral("app_name")).toString(), QStringLiteral("Quorlith"));
    QCOMPARE(main->value(QStringLiteral("4")).toString(), QString::fromLatin1(platform::base64Encode(kIv)));
}

void TestContentc::refusals_data()
{
    // Each row names the source file to write, its whole text, the line the error must point at
    // and a text the single error line must contain.
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("message");

    const QString quotes = QStringLiteral("databases/basesql_quotes.yaml");
    const QString texts = QStringLiteral("databases/basesql_texts.yaml");
    // Appends one row to kQuotesDb, so the error line is always 11.
    auto quoteRow = [&](const char *tag, const char *row, const char *message) {
        QTest::newRow(tag) << quotes << (QByteArray(kQuotesDb) + "      - " + row + "\n") << 11
                           << QString::fromUtf8(message);
    };
    auto textRow = [&](const char *tag, const char *row, const char *message) {
        QTest::newRow(tag) << texts << (QByteArray(kTextsDb) + "      - " + row + "\n") << 7
                           << QString::fromUtf8(message);
    };

    quoteRow("unknown column", R"({text: "b", titel: "x"})", "unknown column 'titel' in table 'table_quotes'");
    QTest::newRow("unknown column, line of its key")
        << quotes << (QByteArray(kQuotesDb) + "      - text: b\n        number: 1\n        titel: x\n") << 13
        << QStringLiteral("unknown column 'titel'");
    quoteRow("duplicate key", R"({text: "a", number: 2})", "duplicate key (a) (first at line 10)");
    quoteRow("key given twice in a row", R"({text: "b", text: "c"})", "duplicate key 'text'");
    quoteRow("fraction in INTEGER", R"({text: "b", number: 3.5})", "column 'number' is INTEGER: '3.5' is not a whole number");
    quoteRow("word in INTEGER", R"({text: "b", number: "12a"})", "'12a' is not a whole number");
    // Twenty digits are beyond the 64-bit maximum that integerCellsAreStoredAsIntegers stores.
    quoteRow("INTEGER too large", R"({text: "b", number: 99999999999999999999})", "'99999999999999999999' is too large");
    // link is marked identifier: true, so its value must pass the compiler's identifier rule;
    // slash, quote and upper case are each refused.
    quoteRow("slash in identifier", R"({text: "b", link: "a/b"})", "column 'link': 'a/b' is no identifier");
    quoteRow("quote in identifier", R"({text: "b", link: "x' OR 1=1"})", "is no identifier");
    quoteRow("upper case in identifier", R"({text: "b", link: Upper})", "'Upper' is no identifier");
    quoteRow("required missing", R"({number: 2})", "column 'text' is required");
    quoteRow("required empty", R"({text: ""})", "column 'text' is required");
    // File cells are refused when the file is missing, leaves the content folder through '..', is
    // absolute, is a folder, or has an empty path.
    quoteRow("file missing", R"({text: "b", page: {file: pages/none.html}})", "file 'pages/none.html' not found");
    quoteRow("file above content", R"({text: "b", page: {file: pages/../../secret.html}})", "'..' may not leave the content folder");
    quoteRow("file absolute", R"({text: "b", page: {file: /etc/hostname}})", "relative to the content folder");
    quoteRow("file is a folder", R"({text: "b", page: {file: pages}})", "not a regular file");
    quoteRow("file path empty", R"({text: "b", page: {file: }})", "the file path is missing");
    // A YAML list is none of the accepted cell forms.
    quoteRow("list as cell", R"({text: [a, b]})", "a cell is a text, a number or {file: path}");

    QTest::newRow("bad table name")
        << quotes << QByteArray("tables:\n  - name: Table_Quotes\n    columns: [{name: a}]\n") << 2
        << QStringLiteral("bad table name 'Table_Quotes'");
    QTest::newRow("table name empty")
        << quotes << QByteArray("tables:\n  - name:\n    columns: [{name: a}]\n") << 2
        << QStringLiteral("the table's 'name' is missing");
    QTest::newRow("reserved table name")
        << quotes << QByteArray("tables:\n  - name: sqlite_stat1\n    columns: [{name: a}]\n") << 2
        << QStringLiteral("reserved");
    QTest::newRow("duplicate table")
        << quotes << QByteArray("tables:\n  - name: t\n    columns: [{name: a}]\n  - name: t\n    columns: [{name: a}]\n")
        << 4 << QStringLiteral("duplicate table 't' (first at line 2)");
    QTest::newRow("bad column name")
        << quotes << QByteArray("tables:\n  - name: t\n    columns:\n      - {name: a}\n      - {name: \"b c\"}\n") << 5
        << QStringLiteral("bad column name 'b c'");
    QTest::newRow("duplicate column")
        << quotes << QByteArray("tables:\n  - name: t\n    columns:\n      - {name: a}\n      - {name: a}\n") << 5
        << QStringLiteral("duplicate column 'a'");
    QTest::newRow("misspelt column option")
        << quotes << QByteArray("tables:\n  - name: t\n    columns:\n      - {name: a, encrypt: true}\n") << 4
        << QStringLiteral("unknown key 'encrypt' in a column");
    QTest::newRow("unknown type")
        << quotes << QByteArray("tables:\n  - name: t\n    columns:\n      - {name: a, type: VARCHAR}\n") << 4
        << QStringLiteral("unknown type 'VARCHAR'");
    QTest::newRow("encrypted INTEGER")
        << quotes << QByteArray("tables:\n  - name: t\n    columns:\n      - {name: a, type: INTEGER, encrypted: true}\n") << 4
        << QStringLiteral("for TEXT columns");
    QTest::newRow("bad database name")
        << QStringLiteral("databases/Basesql-Quotes.yaml") << QByteArray(kQuotesDb) << 1
        << QStringLiteral("database name 'Basesql-Quotes'");
    QTest::newRow(".yml source")
        << QStringLiteral("databases/basesql_quotes.yml") << QByteArray(kQuotesDb) << 1
        << QStringLiteral("not .yml");
    QTest::newRow("YAML syntax")
        << quotes << QByteArray("tables:\n  - name: t\n    columns: [{name: a}\n    rows: []\n") << 4
        << QStringLiteral("YAML:");

    textRow("language not listed", R"({key: "700002", dee: "Bücher", en: "Books"})",
            "language 'dee' is not in languages.yaml (interface: en, de, fr)");
    textRow("English missing", R"({key: "700002", de: "Bücher"})", "key '700002' has no English text 'en'");
    textRow("English empty", R"({key: "700002", en: ""})", "has no English text");
    textRow("key missing", R"({en: "Books"})", "the row has no 'key'");
    textRow("duplicate text key", R"({key: 700001, en: "Again"})", "duplicate key '700001' (first at line 6)");
    // A localized table has to state its encryption either way; leaving it out is refused at the
    // table's name line.
    QTest::newRow("localized table without encrypted flag")
        << texts << QByteArray("tables:\n  - name: t\n    kind: localized_text\n    rows: []\n") << 2
        << QStringLiteral("'encrypted: true' or 'encrypted: false'");
    QTest::newRow("unknown kind")
        << texts << QByteArray("tables:\n  - name: t\n    kind: localised_text\n    encrypted: true\n") << 3
        << QStringLiteral("unknown kind");

    // Cut-word databases hold word groups only, each word in one group.
    const QString cut = QStringLiteral("databases/basesql_cut.yaml");
    const QByteArray cutDb = "kind: cut_words\ntables:\n  - name: table_cut\n    columns:\n"
                             "      - {name: answer_01, required: true}\n      - {name: answer_02, required: true}\n"
                             "      - {name: answer_03}\n      - {name: answer_04}\n      - {name: answer_05}\n"
                             "    rows:\n      - {answer_01: a, answer_02: an}\n";
    auto cutRow = [&](const char *tag, const char *row, const char *message) {
        QTest::newRow(tag) << cut << (cutDb + "      - " + row + "\n") << 12 << QString::fromUtf8(message);
    };
    cutRow("cut word holding the gap mark", R"({answer_01: "x___", answer_02: y})", "'answer_01' is no word: 'x___'");
    cutRow("cut word of spaces", R"({answer_01: in, answer_02: " "})", "'answer_02' is no word");
    cutRow("cut word with spaces at its end", R"({answer_01: "in ", answer_02: on})", "'answer_01' is no word");
    cutRow("cut word in two groups", R"({answer_01: "A", answer_02: the})", "'A' is in another group already (line 11)");
    cutRow("cut word twice in its group", R"({answer_01: is, answer_02: Is})", "'Is' stands twice in its group");
    // Columns fill from answer_01 onward; a value after an empty column is refused.
    cutRow("cut group with a hole", R"({answer_01: in, answer_02: on, answer_04: at})", "'answer_04' follows an empty column");
    QTest::newRow("cut database with another table")
        << cut << QByteArray("kind: cut_words\ntables:\n  - name: notes\n    columns: [{name: text}]\n") << 1
        << QStringLiteral("table 'notes': a cut-word table has exactly the columns answer_01");
    QTest::newRow("unknown database kind")
        << cut << QByteArray("kind: words\ntables: []\n") << 1 << QStringLiteral("unknown database kind 'words'");

    // Reading databases: one id per chapter across the database, each with one text.
    const QString reading = QStringLiteral("databases/basesql_books.yaml");
    auto readingDb = [](const QByteArrayList &listed, const QByteArrayList &texts) {
        QByteArray s = "kind: reading\ntables:\n  - name: table_books_subtitles\n    columns:\n"
                       "      - {name: open_book_number_title, type: INTEGER}\n"
                       "      - {name: open_book_number_data, type: INTEGER}\n      - {name: subtitle_en}\n    rows:\n";
        for (const QByteArray &r : listed)
            s += "      - " + r + "\n";
        s += "  - name: table_books_data\n    columns:\n      - {name: open_book_number_data, type: INTEGER}\n"
             "      - {name: text_en, encrypted: true}\n    rows:\n";
        for (const QByteArray &r : texts)
            s += "      - " + r + "\n";
        return s;
    };
    const QByteArray l101 = "{open_book_number_title: 1, open_book_number_data: 101, subtitle_en: One}";
    const QByteArray t101 = "{open_book_number_data: 101, text_en: \"<p>One.</p>\"}";
    QTest::newRow("chapter id in two books")
        << reading
        << readingDb({l101, "{open_book_number_title: 2, open_book_number_data: 101, subtitle_en: Two}"}, {t101}) << 10
        << QStringLiteral("chapter id 101 is used twice in this database (first at line 9)");
    QTest::newRow("chapter without text")
        << reading << readingDb({l101, "{open_book_number_title: 1, open_book_number_data: 102, subtitle_en: Two}"}, {t101})
        << 10 << QStringLiteral("chapter 102 is listed but has no text");
    QTest::newRow("two texts for a chapter")
        << reading << readingDb({l101}, {t101, t101}) << 16 << QStringLiteral("chapter id 101 is used twice");
    QTest::newRow("chapter text holding the gap mark")
        << reading << readingDb({l101}, {"{open_book_number_data: 101, text_en: \"<p>a ___ b</p>\"}"}) << 15
        << QStringLiteral("chapter 101 holds \"___\"");

    // content_key in a settings source is refused, because the compiler writes it from
    // config.yaml.
    QTest::newRow("key in main settings")
        << QStringLiteral("plists/settings_main_app.yaml") << QByteArray("app_name: Quorlith\ncontent_key: abc\n") << 2
        << QStringLiteral("'content_key' is written from config.yaml");
    QTest::newRow("empty plist value")
        << QStringLiteral("plists/settings_module_x.yaml") << QByteArray("storyboard_main: X\nstoryboard_class:\n") << 2
        << QStringLiteral("a value is missing");
    QTest::newRow("short content key")
        << QStringLiteral("config.yaml") << (QByteArray("iv: ") + platform::base64Encode(kIv) + "\ncontent_key: " + platform::base64Encode(kIv) + "\n")
        << 2 << QStringLiteral("'content_key' must be the Base64 of 32 bytes");
    QTest::newRow("vector missing")
        << QStringLiteral("config.yaml") << (QByteArray("content_key: ") + platform::base64Encode(kKey) + "\n")
        << 1 << QStringLiteral("'iv' is missing");
    QTest::newRow("bad language code")
        << QStringLiteral("languages.yaml") << QByteArray("interface:\n  - en\n  - zh-Hans\n") << 3
        << QStringLiteral("bad language code 'zh-Hans'");
}

// Writes one bad source into an otherwise valid fixture, plants an old database in the bundle and
// checks that the refused run changes nothing there.
void TestContentc::refusals()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, source);
    QFETCH(int, line);
    QFETCH(QString, message);

    Fixture fx;
    fx.write(file, source);
    // What a refused run finds in the bundle it leaves alone.
    QDir().mkpath(fx.bundle());
    QFile old(fx.bundle() + QStringLiteral("/basesql_old.db"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();

    const Run r = fx.compile();
    // Refusals exit with 1 exactly; 0 would mean the input was accepted, and -1 a crash or
    // timeout.
    QCOMPARE(r.exitCode, 1);
    // Errors are reported as cleaned content path, relative file, line, then ": ", followed by the
    // message.
    const QString where = QDir::cleanPath(fx.content()) + QLatin1Char('/') + file + QLatin1Char(':')
        + QString::number(line) + QStringLiteral(": ");
    // Exactly one non-empty line: the compiler reports the first refusal only and prints nothing
    // else.
    const QStringList lines = r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY2(lines.size() == 1 && lines[0].startsWith(where) && lines[0].contains(message),
             qPrintable(QStringLiteral("expected %1...%2\ngot: %3").arg(where, message, r.err)));
    // The old file is still the only file, so no outputs were written, and since the sources were
    // not otherwise changed, nothing stale was removed.
    QCOMPARE(QDir(fx.bundle()).entryList(QDir::Files), QStringList{QStringLiteral("basesql_old.db")});
}

void TestContentc::fileCellThroughLinkOutOfContentRefused()
{
    Fixture fx;
    // The target lies beside the content folder, not in it.
    QFile secret(fx.outside() + QStringLiteral("/secret.html"));
    QVERIFY(secret.open(QIODevice::WriteOnly));
    secret.write("secret");
    secret.close();
    // The link lies inside pages/, so its path alone passes every check of the refusals rows; only
    // following the link reveals that it leads outside.
    QVERIFY(QFile::link(secret.fileName(), fx.content() + QStringLiteral("/pages/link.html")));
    fx.write(QStringLiteral("databases/basesql_quotes.yaml"),
             QByteArray(kQuotesDb) + "      - {text: b, page: {file: pages/link.html}}\n");
    const Run r = fx.compile();
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("basesql_quotes.yaml:11: ")) && r.err.contains(QStringLiteral("leads out of the content folder")),
             qPrintable(r.err));
}

void TestContentc::sameSourcesGiveSameBytes()
{
    Fixture fx;
    // The sources cover an encrypted file cell, a localized table, a settings list with nested
    // maps whose keys are out of order, and an asset.
    fx.write(QStringLiteral("databases/basesql_quotes.yaml"),
             QByteArray(kQuotesDb) + "      - {text: b, number: 5, link: x_1, page: {file: pages/a.html}}\n");
    fx.write(QStringLiteral("databases/basesql_texts.yaml"), kTextsDb);
    fx.write(QStringLiteral("plists/settings_module_grammar.yaml"), "storyboard_main: Grammar\nzeta: [1, {b: c, a: d}]\n");
    fx.write(QStringLiteral("assets/images/a.svg"), "<svg/>");

    QCOMPARE(fx.compile().exitCode, 0);
    const auto first = filesUnder(fx.bundle());
    // Five outputs: the two databases, the module settings, the main settings and the mirrored
    // asset.
    QCOMPARE(first.size(), 5);
    // Again over the same folder, and into a fresh one.
    QCOMPARE(fx.compile().exitCode, 0);
    // Byte equality holds for the encrypted cells too, since the key and vector are fixed by
    // config.yaml.
    QCOMPARE(filesUnder(fx.bundle()), first);
    QTemporaryDir other;
    // The output folder does not exist yet, so this also checks that a first build into a new path
    // gives the same bytes.
    QCOMPARE(runCompiler(fx.content(), other.path() + QStringLiteral("/b")).exitCode, 0);
    QCOMPARE(filesUnder(other.path() + QStringLiteral("/b")), first);
}

void TestContentc::staleOutputsRemovedAndAssetsMirrored()
{
    Fixture fx;
    // A first build with a database and two assets, then changes meant to leave stale outputs
    // behind.
    fx.write(QStringLiteral("databases/basesql_texts.yaml"), kTextsDb);
    fx.write(QStringLiteral("assets/images/a.svg"), "<svg/>");
    fx.write(QStringLiteral("assets/colors.json"), "{}");
    QCOMPARE(fx.compile().exitCode, 0);

    // A source removed, an asset removed and one changed, and foreign files.
    QVERIFY(QFile::remove(fx.content() + QStringLiteral("/databases/basesql_texts.yaml")));
    QVERIFY(QFile::remove(fx.content() + QStringLiteral("/assets/images/a.svg")));
    fx.write(QStringLiteral("assets/colors.json"), "{\"a\": 1}");
    // A file the compiler did not make, at the bundle's top level.
    QFile notes(fx.bundle() + QStringLiteral("/notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    // Nested folders under assets/ that no source folder matches.
    QVERIFY(QDir().mkpath(fx.bundle() + QStringLiteral("/assets/old/deeper")));

    QCOMPARE(fx.compile().exitCode, 0);
    // The database of a deleted source is removed from the bundle.
    QVERIFY(!QFileInfo::exists(fx.bundle() + QStringLiteral("/basesql_texts.db")));
    QVERIFY(QFileInfo::exists(fx.bundle() + QStringLiteral("/settings_main_app.plist")));
    // Foreign files outside assets/ are kept.
    QVERIFY(QFileInfo::exists(fx.bundle() + QStringLiteral("/notes.txt")));
    const auto assets = filesUnder(fx.bundle() + QStringLiteral("/assets"));
    // assets/ mirrors content/assets exactly: the removed svg is gone, the changed file has its
    // new bytes, and unknown folders are removed.
    QCOMPARE(assets.keys(), QStringList{QStringLiteral("colors.json")});
    QCOMPARE(assets.value(QStringLiteral("colors.json")), QByteArray("{\"a\": 1}"));
    QVERIFY(!QFileInfo::exists(fx.bundle() + QStringLiteral("/assets/old")));
    // images/ still exists in the content, only empty, so it stays as an empty folder.
    QVERIFY(QFileInfo(fx.bundle() + QStringLiteral("/assets/images")).isDir());

    QVERIFY(QDir(fx.content() + QStringLiteral("/assets")).removeRecursively());
    QCOMPARE(fx.compile().exitCode, 0);
    // With no assets folder in the content the bundle's assets folder is removed entirely.
    QVERIFY(!QFileInfo::exists(fx.bundle() + QStringLiteral("/assets")));
}

void TestContentc::flagImagesComeFromTheFlagFolder()
{
    Fixture fx;
    // key_flag values become file names, hence identifier: true; flag_images gives the prefix of
    // the copied image names.
    const QByteArray languages = R"(tables:
  - name: table_languages
    columns:
      - {name: key_lang, type: TEXT}
      - {name: key_flag, type: TEXT, identifier: true, flag_images: image_lang_}
    rows:
)";
    fx.write(QStringLiteral("databases/basesql_languages.yaml"),
             languages + "      - {key_lang: \"1\", key_flag: de}\n      - {key_lang: \"2\", key_flag: zz}\n");
    fx.write(QStringLiteral("assets/colors.json"), "{}");
    // The flag folder lies outside content and reaches the compiler only as runCompiler's third
    // argument.
    const QString flags = fx.outside() + QStringLiteral("/flags");
    QVERIFY(QDir().mkpath(flags));
    // Flags exist for de and fr; the rows name de and zz.
    for (const char *code : {"de", "fr"}) {
        QFile f(flags + QLatin1Char('/') + QLatin1String(code) + QStringLiteral(".svg"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<svg id=\"") + code + "\"/>");
    }

    // The named flag is copied; one without a file is reported and left out; one no
    // row names is not copied.
    Run r = runCompiler(fx.content(), fx.bundle(), flags);
    QCOMPARE(r.exitCode, 0);
    // The missing zz flag is mentioned on stderr but does not fail the run.
    QVERIFY2(r.err.contains(QStringLiteral("zz")), qPrintable(r.err));
    auto assets = filesUnder(fx.bundle() + QStringLiteral("/assets"));
    // A copy is named prefix + value + ".svg" under assets/images; fr has a file but no row, so it
    // is not copied.
    QCOMPARE(assets.keys(), (QStringList{"colors.json", "images/image_lang_de.svg"}));
    QCOMPARE(assets.value(QStringLiteral("images/image_lang_de.svg")), QByteArray("<svg id=\"de\"/>"));

    // Without a flag folder, or once no row names the flag, the image goes.
    QCOMPARE(runCompiler(fx.content(), fx.bundle()).exitCode, 0);
    QCOMPARE(filesUnder(fx.bundle() + QStringLiteral("/assets")).keys(), QStringList{"colors.json"});
    // Restores the de flag, then removes the only row naming it.
    QCOMPARE(runCompiler(fx.content(), fx.bundle(), flags).exitCode, 0);
    fx.write(QStringLiteral("databases/basesql_languages.yaml"), languages + "      - {key_lang: \"2\", key_flag: zz}\n");
    QCOMPARE(runCompiler(fx.content(), fx.bundle(), flags).exitCode, 0);
    QCOMPARE(filesUnder(fx.bundle() + QStringLiteral("/assets")).keys(), QStringList{"colors.json"});

    // Values that become file names must be identifiers.
    QByteArray loose = languages;
    loose.replace("identifier: true, flag_images", "flag_images");
    fx.write(QStringLiteral("databases/basesql_languages.yaml"), loose + "      - {key_lang: \"1\", key_flag: de}\n");
    r = runCompiler(fx.content(), fx.bundle(), flags);
    QCOMPARE(r.exitCode, 1);
    // Without identifier: true, flag_images is refused and the run exits with 1.
    QVERIFY2(r.err.contains(QStringLiteral("flag_images needs")), qPrintable(r.err));
}

void TestContentc::realContentCompiles()
{
    QTemporaryDir out;
    // Compiles the content folder of the source tree into a temporary folder.
    const Run r = runCompiler(testenv::sourceDir() + QStringLiteral("/content"), out.path());
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    // Empty stderr means the real content raises no warnings either, such as a missing flag.
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));

    // The names the screens look up.
    const QHash<QString, QStringList> keys{
        {QStringLiteral("settings_main_app"), {"4", "content_key"}},
        {QStringLiteral("settings_module_main_quorlith"),
         {"bazalocalizationname", "bazalocalizationtable", "bazaquotesname", "bazaquotestable", "bazabooks",
          "bazabookstabletitles", "bazabookstablesubtitles", "bazabookstableautors", "bazabookstabledata", "bazatexts",
          "bazatextstabletitles", "bazatextstablesubtitles", "bazatextstabledata", "bazacutname", "bazacuttable"}},
        {QStringLiteral("settings_module_grammar"),
         {"storyboard_main", "storyboard_class", "bazaassetsname", "bazaassetstable1", "bazaassetstable2",
          "bazaassetstable3", "bazalocalizationname", "bazalocalizationtable"}},
        {QStringLiteral("settings_module_localization_app"),
         {"storyboard_main", "storyboard_class", "bazalocalizationname", "bazalocalizationtable"}},
        {QStringLiteral("settings_module_advertising_a"),
         {"storyboard_main", "storyboard_class", "bazanamelocal", "bazatablelocal", "bazaname", "bazatable1", "bazatable2"}},
        {QStringLiteral("Info"), {"scene_configurations", "fonts"}},
    };
    // Each listed key must be a non-empty text or a non-empty list.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        const auto dict = platform::PropertyList::readDictionary(out.path() + QLatin1Char('/') + it.key() + QStringLiteral(".plist"));
        QVERIFY2(dict, qPrintable(it.key()));
        for (const QString &k : it.value())
            QVERIFY2(!dict->value(k).toString().isEmpty() || !dict->value(k).toList().isEmpty(),
                     qPrintable(it.key() + QLatin1Char('.') + k));
    }
    // The published key must decode strictly to 32 bytes, the AES-256 key length.
    const auto key = platform::base64DecodeStrict(
        platform::PropertyList::readDictionary(out.path() + QStringLiteral("/settings_main_app.plist"))
            ->value(QStringLiteral("content_key")).toString().toLatin1());
    QVERIFY(key && key->size() == 32);
}

void TestContentc::opensslDecryptsCells()
{
    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    // scripts/setup.sh installs it: a missing cross-check is a failure, not a skip.
    QVERIFY2(!openssl.isEmpty(), "no openssl program (scripts/setup.sh installs it)");
    // openssl enc -d takes key and vector as hex and, with -base64 -A, reads the whole cell as one
    // Base64 line; any failure gives a sentinel that cannot equal a real text.
    auto opensslDecrypt = [&](const QString &cell, const QByteArray &key, const QByteArray &iv) {
        QProcess p;
        p.start(openssl, {"enc", "-d", "-aes-256-cbc", "-K", QString::fromLatin1(key.toHex()), "-iv",
                          QString::fromLatin1(iv.toHex()), "-base64", "-A"});
        p.write(cell.toLatin1() + "\n");
        p.closeWriteChannel();
        p.waitForFinished(10000);
        return p.exitCode() == 0 ? QString::fromUtf8(p.readAllStandardOutput()) : QStringLiteral("<openssl failed>");
    };

    // A fixture cell with a known text.
    Fixture fx;
    // A page cell from a file gives a known plaintext for openssl to recover.
    fx.write(QStringLiteral("databases/basesql_quotes.yaml"),
             QByteArray(kQuotesDb) + "      - {text: b, page: {file: pages/a.html}}\n");
    QCOMPARE(fx.compile().exitCode, 0);
    const auto cell = rows(fx.bundle() + QStringLiteral("/basesql_quotes.db"),
                           QStringLiteral("SELECT page FROM table_quotes WHERE text = 'b'"));
    QCOMPARE(cell.size(), 1);
    QCOMPARE(opensslDecrypt(cell[0][0], kKey, kIv), QStringLiteral("<p>Grüße — 世界</p>\n"));

    // The built bundle, under the key and vector of its own settings list.
    const QString bundle = testenv::builtBundle();
    const auto main = platform::PropertyList::readDictionary(bundle + QStringLiteral("/settings_main_app.plist"));
    const auto names = platform::PropertyList::readDictionary(bundle + QStringLiteral("/settings_module_main_quorlith.plist"));
    QVERIFY(main && names);
    const auto key = platform::base64DecodeStrict(main->value(QStringLiteral("content_key")).toString().toLatin1());
    const auto iv = platform::base64DecodeStrict(main->value(QStringLiteral("4")).toString().toLatin1());
    QVERIFY(key && iv);
    // The localization database and table names are read from the module settings, so the check
    // follows whatever names the content uses.
    const QString db = bundle + QLatin1Char('/') + names->value(QStringLiteral("bazalocalizationname")).toString() + QStringLiteral(".db");
    QVERIFY2(QFileInfo::exists(db), qPrintable(db));
    // The quoted table name is filled in from the settings; ordering by key makes the chosen row
    // stable.
    const auto built = rows(db, QStringLiteral("SELECT en FROM \"%1\" ORDER BY open_key_localization LIMIT 1")
                                    .arg(names->value(QStringLiteral("bazalocalizationtable")).toString()));
    QCOMPARE(built.size(), 1);
    const QString text = opensslDecrypt(built[0][0], *key, *iv);
    QVERIFY(!text.isEmpty() && text != QStringLiteral("<openssl failed>"));
    // openssl and the platform decryption must agree on the same cell.
    QCOMPARE(text, decrypt(built[0][0], *key, *iv));
}

void TestContentc::pythonReadsPropertyLists()
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    QVERIFY2(!python.isEmpty(), "no python3 program (scripts/setup.sh installs it)");
    // Loads the list with plistlib and prints it as JSON with sorted keys; on failure the QVariant
    // holds python's error text, so the QCOMPARE below shows it.
    auto load = [&](const QString &path) {
        QProcess p;
        p.start(python, {"-c", "import json, plistlib, sys; "
                               "print(json.dumps(plistlib.load(open(sys.argv[1], 'rb')), sort_keys=True))",
                         path});
        p.waitForFinished(20000);
        return p.exitCode() == 0 ? QJsonDocument::fromJson(p.readAllStandardOutput()).toVariant()
                                 : QVariant(QString::fromUtf8(p.readAllStandardError()));
    };

    Fixture fx;
    fx.write(QStringLiteral("plists/settings_module_x.yaml"),
             "storyboard_main: \"Grammatik & <Übung>\"\nlist: [1, \"two\", {a: b}]\nnested: {inner: {deep: \"\"}}\n");
    QCOMPARE(fx.compile().exitCode, 0);
    const QVariantMap expected{
        {"storyboard_main", QStringLiteral("Grammatik & <Übung>")},
        {"list", QVariantList{QStringLiteral("1"), QStringLiteral("two"), QVariantMap{{"a", QStringLiteral("b")}}}},
        {"nested", QVariantMap{{"inner", QVariantMap{{"deep", QString()}}}}},
    };
    QCOMPARE(load(fx.bundle() + QStringLiteral("/settings_module_x.plist")).toMap(), expected);

    const QVariantMap info = load(testenv::builtBundle() + QStringLiteral("/Info.plist")).toMap();
    // The fonts order of the built Info.plist is kept as listed.
    QCOMPARE(info.value(QStringLiteral("fonts")).toList(),
             (QVariantList{QStringLiteral("Noto Sans"), QStringLiteral("Roboto"), QStringLiteral("Open Sans")}));
    const QVariantList scenes = info.value(QStringLiteral("scene_configurations")).toList();
    // Exactly one scene configuration, with its name and delegate.
    QCOMPARE(scenes.size(), 1);
    QCOMPARE(scenes[0].toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Default Configuration"));
    QCOMPARE(scenes[0].toMap().value(QStringLiteral("delegate")).toString(), QStringLiteral("SceneDelegate"));
}

QTEST_GUILESS_MAIN(TestContentc)
#include "test_contentc.moc"

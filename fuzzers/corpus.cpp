// fuzz_corpus <content-dir> <out-dir>: the seed corpus of every fuzz target, made from
// the content sources and the bundle beside this program, one folder per target
// (<out-dir>/<target>/<hash>), each seed in the form its target reads (FuzzInput.h).
#include "FuzzGui.h"

#include "app/DudoConfig.h"
#include "db/Database.h"
#include "grammar/exercises/GapText.h"
#include "main/reading/DrillText.h"
#include "platform/Bundle.h"
#include "platform/StyledText.h"
#include "platform/StyledTextArchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QMap>
#include <QSet>

#include <plist/plist.h>

#include <cstdio>

namespace {

// Each target's count is checked in Corpus::add, and once it reaches 400 the later seeds for that
// target are dropped without notice, so the order of the calls in main decides which sources fill
// a shared target first.
constexpr int kMaxSeeds = 400; // per target; the fuzzer finds the rest
// A seed longer than 16384 bytes is skipped whole, not shortened.
constexpr qsizetype kMaxSeedBytes = 16 * 1024;
constexpr qsizetype kMaxYamlBytes = 4096; // the YAML target reads at most this much

// Writes each seed as a file named by the SHA-1 hex of its bytes, in one folder per target under
// the root, and counts the files it wrote for each target.
class Corpus {
public:
    explicit Corpus(QString root) : root_(std::move(root)) {}

    // Identical seeds hash to the same name, so a duplicate is written once and counted once. A
    // file left in the folder by an earlier run is neither rewritten nor counted.
    void add(const QString &target, const QByteArray &seed)
    {
        // The count is read only after the empty and size tests pass, so a target whose seeds all
        // fail those tests never gets an entry in count_.
        if (seed.isEmpty() || seed.size() > kMaxSeedBytes || count_[target] >= kMaxSeeds)
            return;
        const QString dir = root_ + QLatin1Char('/') + target;
        QDir().mkpath(dir);
        const QString name = QString::fromLatin1(QCryptographicHash::hash(seed, QCryptographicHash::Sha1).toHex());
        QFile f(dir + QLatin1Char('/') + name);
        if (f.exists())
            return;
        // The count rises only when the whole seed was written, so a failed open or short write
        // uses none of the target's quota.
        if (f.open(QIODevice::WriteOnly) && f.write(seed) == seed.size())
            ++count_[target];
    }
    // Lists the targets in key order, since QMap keeps its keys sorted. A target appears once add
    // reached its count check, so a line may show 0 seeds.
    void report() const
    {
        for (auto it = count_.cbegin(); it != count_.cend(); ++it)
            std::printf("%-20s %d seeds\n", qPrintable(it.key()), it.value());
    }

private:
    QString root_;
    QMap<QString, int> count_;
};

// Puts a 0 byte between the parts, the form Parts splits again: {"a", "b"} gives "a\0b", part(0)
// is "a", part(1) is "b", and part(2) is empty.
QByteArray joined(const QList<QByteArray> &parts) { return parts.join('\0'); }

// Full paths of the files directly in the bundle root whose names end in "." plus the suffix,
// sorted by name.
QStringList bundleFiles(const QString &suffix)
{
    QDir dir(platform::Bundle::root());
    QStringList out;
    for (const QString &name : dir.entryList({QStringLiteral("*.") + suffix}, QDir::Files, QDir::Name))
        out << dir.filePath(name);
    return out;
}

// All table names of the database in name order; when the query cannot run, next() is false at
// once and the list is empty.
QStringList tables(db::Connection &c)
{
    QStringList out;
    auto q = c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (q.next())
        out << q.text(0);
    return out;
}

// Every encrypted cell of the bundle's databases, and the decrypting configuration.
void encryptedCells(Corpus &corpus, const DudoConfig &mc)
{
    for (const QString &path : bundleFiles(QStringLiteral("db"))) {
        db::Connection c(path, db::Mode::ReadOnly);
        for (const QString &table : tables(c)) {
            // Table names come from sqlite_master and are put in double quotes; only 20 rows per
            // table are read, so a large database adds few cells.
            auto q = c.query(QStringLiteral("SELECT * FROM \"%1\" LIMIT 20").arg(table));
            while (q.next()) {
                // Every column is read as text, and a cell counts as encrypted when Decrypt gives
                // it a non-empty result; the seed is the cell as stored, not its decrypted form.
                for (int i = 0; i < q.columnCount(); ++i) {
                    const QString cell = q.text(i);
                    if (!mc.Decrypt(cell).isEmpty())
                        corpus.add(QStringLiteral("decrypt"), cell.toUtf8());
                }
            }
        }
    }
}

// Each bundle plist gives up to two seeds: the file as read, and the same dictionary converted by
// libplist to the binary format.
void plists(Corpus &corpus)
{
    for (const QString &path : bundleFiles(QStringLiteral("plist"))) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray xml = f.readAll();
        corpus.add(QStringLiteral("plist"), xml);
        // The same dictionary in the binary form.
        plist_t root = nullptr;
        // When libplist cannot parse the file, root stays null and only the raw file has been
        // added.
        plist_from_memory(xml.constData(), uint32_t(xml.size()), &root);
        if (!root)
            continue;
        char *bin = nullptr;
        uint32_t len = 0;
        plist_to_bin(root, &bin, &len);
        if (bin)
            corpus.add(QStringLiteral("plist"), QByteArray(bin, qsizetype(len)));
        // The buffer plist_to_bin allocated is released with free after the seed has copied it.
        std::free(bin);
        plist_free(root);
    }
}

// The grammar course's exercises. The catalogue table's key_lang column holds the
// exercise type and base_exercise the exercise database.
struct CatalogueRow {
    QString section, keyStat, type, base, table, exercise, titleKey;
};

// One CatalogueRow per catalogue row; a column the table lacks reads as a null QString.
QList<CatalogueRow> catalogue()
{
    QList<CatalogueRow> rows;
    db::Connection c(platform::Bundle::pathForResource(QStringLiteral("basesql_module_grammar_assets"), QStringLiteral("db")),
                     db::Mode::ReadOnly);
    auto q = c.query(QStringLiteral("SELECT * FROM table_module_grammar_assets_exercises"));
    while (q.next()) {
        // The fields are filled in the struct's order: section from base, keyStat from key_stat,
        // type from key_lang, base from base_exercise, table, exercise, and titleKey from
        // key_localization.
        rows << CatalogueRow{q.text(QStringLiteral("base")),  q.text(QStringLiteral("key_stat")),
                             q.text(QStringLiteral("key_lang")), q.text(QStringLiteral("base_exercise")),
                             q.text(QStringLiteral("table")), q.text(QStringLiteral("exercise")),
                             q.text(QStringLiteral("key_localization"))};
    }
    return rows;
}

// Links and course pages: a page text, its section's catalogue (one exercise a line:
// key, type, database, table, exercise, title key, tab-separated), figures and keylang.
void coursePages(Corpus &corpus, const DudoConfig &mc)
{
    // Keyed by section, which also names the resource database opened below; each value is that
    // section's catalogue text, one line per exercise.
    QMap<QString, QByteArray> sectionCatalogue;
    for (const CatalogueRow &r : catalogue()) {
        for (const char *keylang : {"en", "ru", "de"}) {
            corpus.add(QStringLiteral("exercise_link"),
                       QStringLiteral("%1://%2/%3/%4/%5").arg(r.type, r.base, r.table, r.exercise, QLatin1String(keylang)).toUtf8());
        }
        sectionCatalogue[r.section] +=
            QStringList{r.keyStat, r.type, r.base, r.table, r.exercise, r.titleKey}.join(QLatin1Char('\t')).toUtf8() + '\n';
    }
    for (auto it = sectionCatalogue.cbegin(); it != sectionCatalogue.cend(); ++it) {
        // The section name is used as the resource name of the database that holds its pages.
        db::Connection c(platform::Bundle::pathForResource(it.key(), QStringLiteral("db")), db::Mode::ReadOnly);
        for (const QString &table : tables(c)) {
            // Only tables whose names contain "_data_" hold pages. The last underscore-separated
            // piece of the name becomes the keylang part: a table named "x_data_en" gives "en".
            if (!table.contains(QLatin1String("_data_")))
                continue;
            auto q = c.query(QStringLiteral("SELECT data FROM \"%1\"").arg(table));
            while (q.next()) {
                const QString page = mc.Decrypt(q.text(0));
                // Four parts in the order the course page target reads them: decrypted page, the
                // section's catalogue, a fixed figures text shared by all pages, and keylang.
                corpus.add(QStringLiteral("course_page"),
                           joined({page.toUtf8(), it.value(), "3 1 75\n0 4 0\n", table.section(QLatin1Char('_'), -1).toUtf8()}));
            }
        }
    }
}

// A Roboto font at a pixel size; the GUI application object started in main must exist before
// fonts are made.
QFont fontOf(int size, bool bold)
{
    QFont f(QStringLiteral("Roboto"));
    f.setPixelSize(size);
    f.setBold(bold);
    return f;
}

// Gap texts (exercise types 02, 05, 10): the text, the number of task rows, the hint
// words (type 10), and a few steps on them. Their built texts are archives as stored.
void gapTexts(Corpus &corpus, const DudoConfig &mc)
{
    // Only databases whose file names end in "_exercises.db" are searched for gap text tables.
    for (const QString &path : bundleFiles(QStringLiteral("db"))) {
        if (!path.endsWith(QLatin1String("_exercises.db")))
            continue;
        db::Connection c(path, db::Mode::ReadOnly);
        for (const QString &table : tables(c)) {
            const bool hints = table.endsWith(QLatin1String("_type10"));
            if (!hints && !table.endsWith(QLatin1String("_type02")) && !table.endsWith(QLatin1String("_type05")))
                continue;
            // Ordering by link and then by open_sorting keeps each exercise's rows together and
            // adds the hint words in sorting order.
            auto q = c.query(QStringLiteral("SELECT * FROM \"%1\" ORDER BY open_grammar_link, open_sorting").arg(table));
            QMap<QString, QPair<QString, QStringList>> byLink; // link -> text, hint words
            QMap<QString, int> rowsOf;
            while (q.next()) {
                const QString link = q.text(QStringLiteral("open_grammar_link"));
                // Every row of a link is counted as a task row. The text comes only from the row
                // whose open_sorting is 1, and for type 10 each row adds its word_00 as a hint.
                ++rowsOf[link];
                if (q.int32(QStringLiteral("open_sorting")) == 1)
                    byLink[link].first = mc.Decrypt(q.text(QStringLiteral("en")));
                if (hints)
                    byLink[link].second << mc.Decrypt(q.text(QStringLiteral("word_00")));
            }
            for (auto it = byLink.cbegin(); it != byLink.cend(); ++it) {
                const int rows = rowsOf.value(it.key());
                // The row count is written in decimal, which Parts::number reads back. Types 02
                // and 05 get an empty third part so that the steps stay fourth.
                QList<QByteArray> parts{it.value().first.toUtf8(), QByteArray::number(rows)};
                if (hints)
                    parts << it.value().second.join(QLatin1Char('\n')).toUtf8();
                else
                    parts << QByteArray();
                // Steps: a tap near the start, a right answer, a tap half-way, a wrong
                // answer, new fonts.
                parts << QByteArray("\x08\x05\x84\x0a\x03");
                corpus.add(QStringLiteral("gap_text"), joined(parts));

                // The exercise is also built in this program, and its text is archived three
                // times: as built, after a press on the gap at the first kOpenGap, and after a
                // wrong answer. The last two are added only when gapAt finds a gap there.
                grammar::GapText gaps;
                const QStringList words = it.value().second;
                // The hint words are passed by pointer only for type 10 tables; types 02 and 05
                // pass nullptr.
                gaps.build(it.value().first, rows, fontOf(17, false), fontOf(17, true), hints ? &words : nullptr);
                corpus.add(QStringLiteral("styled_text_archive"), platform::StyledTextArchive::archive(gaps.text()));
                if (const auto hit = gaps.gapAt(gaps.text().text().indexOf(grammar::GapText::kOpenGap))) {
                    gaps.press(*hit);
                    corpus.add(QStringLiteral("styled_text_archive"), platform::StyledTextArchive::archive(gaps.text()));
                    gaps.answerWrong(QStringLiteral("went"), QStringLiteral("has gone"));
                    corpus.add(QStringLiteral("styled_text_archive"), platform::StyledTextArchive::archive(gaps.text()));
                }
            }
        }
    }
}

// Drill texts: a paragraph of a chapter with the cut-word groups whose words it holds
// (one group a line, its words tab-separated), and a few steps. Built, they are
// archives as the reading statistics store them.
void drillTexts(Corpus &corpus, const DudoConfig &mc)
{
    // Each row of table_cut gives a group made of answer_01 to answer_05.
    QList<QStringList> groups;
    {
        db::Connection c(platform::Bundle::pathForResource(QStringLiteral("basesql_module_main_quorlith_cut"), QStringLiteral("db")),
                         db::Mode::ReadOnly);
        auto q = c.query(QStringLiteral("SELECT * FROM table_cut"));
        while (q.next()) {
            QStringList group;
            for (int i = 1; i <= 5; ++i)
                group << q.text(QStringLiteral("answer_0%1").arg(i));
            // Only trailing empty answers are removed: "a", "b", "", "", "" gives {"a", "b"},
            // while an empty answer between two words stays.
            while (!group.isEmpty() && group.last().isEmpty())
                group.removeLast();
            groups << group;
        }
    }
    const reading::DrillStyle style{fontOf(18, false), fontOf(18, true), QStringLiteral("color_text")};
    for (const QString &name : {QStringLiteral("basesql_module_main_quorlith_books"), QStringLiteral("basesql_module_main_quorlith_texts")}) {
        db::Connection c(platform::Bundle::pathForResource(name, QStringLiteral("db")), db::Mode::ReadOnly);
        for (const QString &table : tables(c)) {
            if (!table.endsWith(QLatin1String("_data")))
                continue;
            auto q = c.query(QStringLiteral("SELECT text_en FROM \"%1\"").arg(table));
            while (q.next()) {
                const QString chapter = mc.Decrypt(q.text(0));
                for (const QString &paragraph : chapter.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                    // Paragraphs longer than 1500 characters are skipped.
                    if (paragraph.size() > 1500)
                        continue;
                    QByteArray lines;
                    reading::CutWords cut;
                    const QString lower = paragraph.toLower();
                    // A group is taken when any of its non-empty words appears as a lower-case
                    // substring of the paragraph, so "cat" also matches "concatenate". The break
                    // adds each group at most once.
                    for (const QStringList &group : groups) {
                        for (const QString &word : group) {
                            if (!word.isEmpty() && lower.contains(word.toLower())) {
                                lines += group.join(QLatin1Char('\t')).toUtf8() + '\n';
                                cut.addGroup(group);
                                break;
                            }
                        }
                    }
                    // A paragraph that matches no group gives no seed.
                    if (lines.isEmpty())
                        continue;
                    corpus.add(QStringLiteral("drill_text"), joined({paragraph.toUtf8(), lines, QByteArray("\x01\x02\x05\x08")}));
                    platform::StyledText text(paragraph, {});
                    reading::DrillText::build(text, cut.all, style);
                    corpus.add(QStringLiteral("styled_text_archive"), platform::StyledTextArchive::archive(text));
                    // When the built text has a gap, it is marked as current and filled with its
                    // true word, and this second state is archived as well.
                    if (const auto gap = reading::DrillText::firstGap(text)) {
                        const auto range = reading::DrillText::markCurrent(text, *gap, style);
                        reading::DrillText::fill(text, range, gap->trueword, style);
                        corpus.add(QStringLiteral("styled_text_archive"), platform::StyledTextArchive::archive(text));
                    }
                }
            }
        }
    }
}

void yamlSources(Corpus &corpus, const QString &contentDir)
{
    QDir content(contentDir);
    QStringList files{content.filePath(QStringLiteral("config.yaml")), content.filePath(QStringLiteral("languages.yaml"))};
    for (const QString &sub : {QStringLiteral("databases"), QStringLiteral("plists")}) {
        QDir dir(content.filePath(sub));
        for (const QString &name : dir.entryList({QStringLiteral("*.yaml")}, QDir::Files, QDir::Name))
            files << dir.filePath(name);
    }
    for (const QString &path : files) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        QByteArray yaml = f.readAll();
        // A long source is cut after a whole row, so that its tables and columns stay.
        if (yaml.size() > kMaxYamlBytes) {
            yaml.truncate(kMaxYamlBytes);
            // After the cut to 4096 bytes, the text is shortened again to just after the newline
            // that starts the last "      - " row, so the row that runs past the limit is dropped
            // whole. When no such row exists, lastIndexOf gives -1, the text becomes empty, and
            // add skips it.
            yaml.truncate(yaml.lastIndexOf("\n      - ") + 1);
        }
        corpus.add(QStringLiteral("contentc_yaml"), yaml);
    }
}

} // namespace

// Exits with 2 on wrong arguments and with 1 when the bundle has no settings_main_app dictionary,
// which DudoConfig needs to decrypt cells.
int main(int argc, char **argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_corpus <content-dir> <out-dir>\n");
        return 2;
    }
    // The GUI application object is made before any work, because gapTexts and drillTexts build
    // texts with fonts.
    fuzzinput::startGui(&argc, &argv);
    const auto settings = platform::Bundle::dictionary(QStringLiteral("settings_main_app"));
    if (!settings) {
        std::fprintf(stderr, "fuzz_corpus: no bundle at %s\n", qPrintable(platform::Bundle::root()));
        return 1;
    }
    DudoConfig mc;
    mc.setSettings_main_app(*settings);
    // argv[2] is the output folder and argv[1] the content folder, following the usage line.
    Corpus corpus(QString::fromLocal8Bit(argv[2]));
    encryptedCells(corpus, mc);
    plists(corpus);
    coursePages(corpus, mc);
    gapTexts(corpus, mc);
    drillTexts(corpus, mc);
    yamlSources(corpus, QString::fromLocal8Bit(argv[1]));
    corpus.report();
    return 0;
}

// The reading drill's text building and the library's statistics, each beside the
// floor of the same work done with bare library calls. The ratio is what counts.
//
//   BM_DrillBuild / BM_DrillBuildFloor: the gaps of a 20,000-word chapter with 200
//     cut-word groups, beside the same pattern searches (one per cut word, same
//     pattern text and options) over the plain text with bare QRegularExpression.
//   BM_LibraryStatistics / ...Floor: the statistics pass of a library of 10 books with
//     50 chapters, beside bare sqlite3 queries on one handle (an aggregate per book, a
//     row per chapter, prepared once).
#include "app/ReadingStatistics.h"
#include "db/Database.h"
#include "main/reading/DrillText.h"
#include "main/reading/ReadingContent.h"
#include "platform/Bundle.h"
#include "platform/Random.h"
#include "support/TestEnv.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {

constexpr int kWords = 20000;
constexpr int kGroups = 200;

struct DrillFixture {
    reading::CutWords cut;
    platform::StyledText chapter;
    reading::DrillStyle style;

    DrillFixture()
    {
        // The application's own cut words, topped up to 200 groups.
        platform::Bundle::setRoot(testenv::builtBundle());
        cut = reading::loadCutWords(QStringLiteral("basesql_module_main_quorlith_cut"), QString());
        for (int g = cut.groupCount(); g < kGroups; ++g)
            cut.addGroup({QStringLiteral("word%1").arg(g), QStringLiteral("word%1s").arg(g),
                          QStringLiteral("word%1ed").arg(g)});
        const QStringList filler = QStringLiteral(
            "garden window morning river yellow quiet table letter village music winter summer coffee "
            "mountain teacher station kitchen bright ticket forest picture little orange animal travel "
            "market doctor weather evening silver family holiday paper pencil basket bottle street")
                                       .split(QLatin1Char(' '));
        platform::SeededRandom random(2024);
        QString text;
        int inSentence = 0;
        int sentences = 0;
        for (int w = 0; w < kWords; ++w) {
            const bool cutWord = random.nextInt(4) == 0;
            QString word = cutWord ? cut.all.at(random.nextInt(int(cut.all.size())))
                                   : filler.at(random.nextInt(int(filler.size())));
            if (inSentence == 0)
                word[0] = word[0].toUpper();
            text += word;
            ++inSentence;
            if (inSentence >= 8 + random.nextInt(8)) {
                text += QLatin1Char('.');
                inSentence = 0;
                text += ++sentences % 8 == 0 ? QLatin1Char('\n') : QLatin1Char(' ');
            } else {
                text += random.nextInt(10) == 0 ? QStringLiteral(", ") : QStringLiteral(" ");
            }
        }
        chapter = platform::StyledText(text);
        style.font = QFont(QStringLiteral("Noto Sans"));
        style.font.setPixelSize(18);
        style.boldfont = style.font;
        style.boldfont.setBold(true);
        style.colortext = QStringLiteral("color_module_main_quorlith_system_settings_text1");
    }
};

DrillFixture &drill()
{
    static DrillFixture f;
    return f;
}

void BM_DrillBuild(benchmark::State &state)
{
    DrillFixture &f = drill();
    int gaps = 0;
    for (auto _ : state) {
        platform::StyledText text = f.chapter;
        gaps = reading::DrillText::build(text, f.cut.all, f.style);
        benchmark::DoNotOptimize(text);
    }
    state.counters["gaps"] = gaps;
    state.counters["words"] = double(f.cut.all.size());
}

void BM_DrillBuildFloor(benchmark::State &state)
{
    DrillFixture &f = drill();
    const QString plain = f.chapter.text();
    qsizetype found = 0;
    for (auto _ : state) {
        found = 0;
        for (const QString &word : f.cut.all) {
            const QRegularExpression re(QStringLiteral("(*ANY)") + reading::DrillText::gapPattern(word),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::UseUnicodePropertiesOption);
            auto it = re.globalMatch(plain);
            while (it.hasNext())
                found += it.next().capturedStart(2) >= 0;
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["matches"] = double(found);
}

// ---- the library's statistics ----

struct LibraryFixture {
    testenv::DataFolder data;
    ReadingStatistics stats;
    reading::Library books;

    LibraryFixture()
    {
        stats.createTable();
        for (int book = 1; book <= 10; ++book) {
            reading::LibraryEntry entry;
            entry.keyword = book;
            for (int c = 1; c <= 5; ++c) {
                const int id = book * 100 + c;
                entry.chapters << reading::LibraryChapter{id, QString(), std::nullopt};
                if (c != 5) // one chapter per book never drilled
                    stats.addChapter({1, book, id}, {c, book % 3, 20 * c, 10 * c, QByteArray(2000, 'x')});
            }
            books << entry;
        }
    }
};

LibraryFixture &library()
{
    static LibraryFixture f;
    return f;
}

void BM_LibraryStatistics(benchmark::State &state)
{
    LibraryFixture &f = library();
    reading::Library books = f.books;
    for (auto _ : state) {
        reading::readLibraryStatistics(f.stats, 1, books);
        benchmark::DoNotOptimize(books);
    }
}

void BM_LibraryStatisticsFloor(benchmark::State &state)
{
    LibraryFixture &f = library();
    const std::string path = f.stats.path().toStdString();
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_stmt *sums = nullptr;
        sqlite3_stmt *row = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT SUM(da), SUM(net), SUM(procent) FROM bazatestsstat WHERE cat1 = ? AND cat2 = ?",
                           -1, &sums, nullptr);
        sqlite3_prepare_v2(db, "SELECT da, net, procent FROM bazatestsstat WHERE cat1 = ? AND cat2 = ? AND cat3 = ?",
                           -1, &row, nullptr);
        qint64 total = 0;
        for (const reading::LibraryEntry &entry : f.books) {
            const int book = entry.keyword;
            sqlite3_bind_int(sums, 1, 1);
            sqlite3_bind_int(sums, 2, book);
            if (sqlite3_step(sums) == SQLITE_ROW)
                total += sqlite3_column_int64(sums, 0) + sqlite3_column_int64(sums, 1) + sqlite3_column_int(sums, 2);
            sqlite3_reset(sums);
            for (const reading::LibraryChapter &chapter : entry.chapters) {
                sqlite3_bind_int(row, 1, 1);
                sqlite3_bind_int(row, 2, book);
                sqlite3_bind_int(row, 3, chapter.keyword2);
                if (sqlite3_step(row) == SQLITE_ROW)
                    total += sqlite3_column_int(row, 0) + sqlite3_column_int(row, 1) + sqlite3_column_int(row, 2);
                sqlite3_reset(row);
            }
        }
        sqlite3_finalize(sums);
        sqlite3_finalize(row);
        sqlite3_close(db);
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

BENCHMARK(BM_DrillBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrillBuildFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryStatistics)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LibraryStatisticsFloor)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

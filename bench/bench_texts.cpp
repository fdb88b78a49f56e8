// Interface-text loading and content decryption, each beside the floor of the same
// work done with bare sqlite3 and OpenSSL calls. The ratio is what counts.
#include "app/DudoConfig.h"
#include "bench/support/BareFloor.h"
#include "db/Database.h"
#include "platform/Bundle.h"
#include "support/TestEnv.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>

namespace {

constexpr int kRows = 5000;

struct Fixture {
    testenv::DataFolder data;
    testenv::FixtureBundle bundle;
    DudoConfig config;
    QString sample;

    Fixture()
    {
        bundle.addMainSettings();
        QString sql = "CREATE TABLE t (open_key_localization TEXT, en TEXT, de TEXT, fr TEXT); BEGIN;";
        for (int i = 0; i < kRows; ++i) {
            const QString en = QString("Interface text number %1 for the learner").arg(i);
            const QString de = QString("Oberflächentext Nummer %1 für Lernende").arg(i);
            // Every tenth German cell is untranslated and falls back to English.
            const QString deCell = i % 10 == 0 ? "$*$*$*$*" : de;
            sql += QString("INSERT INTO t VALUES ('%1', '%2', '%3', '%4');")
                       .arg(700000 + i)
                       .arg(testenv::FixtureBundle::encrypt(en), testenv::FixtureBundle::encrypt(deCell), en);
        }
        sql += "COMMIT;";
        bundle.addDatabase("texts", sql);
        config.initall();
        config.languages().chosenlangstring = "de";
        sample = testenv::FixtureBundle::encrypt("Oberflächentext Nummer 4711 für Lernende");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// ---- the floor: bare sqlite3 and EVP ----

using benchfloor::Floor;

std::map<std::string, std::string> floorLoad(Floor &floor, const std::string &path)
{
    std::map<std::string, std::string> texts;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM [t] ORDER BY [open_key_localization]", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto *key = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        std::string text = floor.decryptColumn(st, 2);
        if (text.empty() || text.find("$*$*$*$*") != std::string::npos)
            text = floor.decryptColumn(st, 1);
        texts[key] = std::move(text);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return texts;
}

void BM_Decrypt(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.config.Decrypt(f.sample));
}

void BM_DecryptFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    Floor floor;
    const QByteArray b64 = f.sample.toLatin1();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            floor.decrypt(reinterpret_cast<const unsigned char *>(b64.constData()), int(b64.size())));
}

void BM_EncryptedLoader(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        TextDictionary texts = f.config.localizationwithbase("texts", "t");
        if (texts.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(texts);
    }
}

void BM_EncryptedLoaderFloor(benchmark::State &state)
{
    fixture(); // builds the bundle the floor reads
    Floor floor;
    const std::string path = platform::Bundle::pathForResource("texts", "db").toStdString();
    for (auto _ : state)
        benchmark::DoNotOptimize(floorLoad(floor, path));
}

void BM_PlainLoader(benchmark::State &state)
{
    Fixture &f = fixture();
    f.config.languages().chosenlangstring = "fr";
    for (auto _ : state)
        benchmark::DoNotOptimize(f.config.localization_without_crypt("texts", "t"));
    f.config.languages().chosenlangstring = "de";
}

void BM_PlainLoaderFloor(benchmark::State &state)
{
    fixture(); // builds the bundle the floor reads
    const std::string path = platform::Bundle::pathForResource("texts", "db").toStdString();
    for (auto _ : state) {
        std::map<std::string, std::string> texts;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM [t] ORDER BY [open_key_localization]", -1, &st, nullptr);
        while (sqlite3_step(st) == SQLITE_ROW)
            texts[reinterpret_cast<const char *>(sqlite3_column_text(st, 0))] =
                reinterpret_cast<const char *>(sqlite3_column_text(st, 3));
        sqlite3_finalize(st);
        sqlite3_close(db);
        benchmark::DoNotOptimize(texts);
    }
}

} // namespace

BENCHMARK(BM_Decrypt);
BENCHMARK(BM_DecryptFloor);
BENCHMARK(BM_EncryptedLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncryptedLoaderFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoaderFloor)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

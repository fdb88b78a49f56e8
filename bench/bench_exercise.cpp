// Loading an exercise of 1,000 tasks as the exercise screens do (query, decryption of
// every column the type reads, the task order and each task's options shuffled), beside
// the floor of the same query and decryption done with bare sqlite3 and OpenSSL calls.
// The ratio is what counts. The whole screen's load (views, help text, statistics row,
// first task) is measured too, for scale.
#include "app/DudoConfig.h"
#include "bench/support/BareFloor.h"
#include "db/Database.h"
#include "grammar/exercises/ExerciseContent.h"
#include "grammar/exercises/ExerciseScreens.h"
#include "grammar/exercises/ViewControllerNewSuperGrammarType01.h"
#include "platform/Bundle.h"
#include "platform/Storyboard.h"
#include "platform/Window.h"
#include "support/TestEnv.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <array>
#include <string>
#include <vector>

namespace {

constexpr int kTasks = 1000;
const QString kBase = QStringLiteral("basesql_module_grammar_bench_exercises");
const QString kTable = QStringLiteral("table_module_grammar_bench_type01");
const QString kLink = QStringLiteral("bench_link");

// The type's own task step, reachable from here.
class Loader : public ViewControllerNewSuperGrammarType01 {
public:
    using GrammarExerciseScreen::resetTasks;
    using ViewControllerNewSuperGrammarType01::readTaskRow;
};

struct Fixture {
    testenv::DataFolder data;
    testenv::FixtureBundle bundle;
    DudoConfig *mc = nullptr;

    Fixture()
    {
        using testenv::FixtureBundle;
        bundle.addMainSettings();
        QString sql = "CREATE TABLE [" + kTable + "] (open_grammar_link TEXT, en TEXT, answer_00 TEXT, answer_01 TEXT, "
                      "answer_02 TEXT, answer_03 TEXT, answer_04 TEXT);"
                      "CREATE TABLE [" + kTable + "_localization] (open_grammar_link TEXT, en TEXT, ru TEXT);BEGIN;";
        const QStringList verbs{"has", "have", "is having", "had"};
        for (int i = 0; i < kTasks; ++i) {
            const QString en = QString("Task %1: my neighbour @has@ a very old car that never starts.").arg(i);
            QStringList cells{FixtureBundle::sql(kLink), FixtureBundle::sql(FixtureBundle::encrypt(en)),
                              FixtureBundle::sql(FixtureBundle::encrypt(verbs[0]))};
            for (int k = 0; k < 4; ++k)
                cells << FixtureBundle::sql(FixtureBundle::encrypt(k == 3 && i % 2 ? "$*$*$*$*" : verbs[k]));
            sql += "INSERT INTO [" + kTable + "] VALUES (" + cells.join(", ") + ");";
        }
        // Rows of other exercises in the same table, as in the content.
        for (int i = 0; i < kTasks; ++i)
            sql += "INSERT INTO [" + kTable + "] VALUES ('other', " + FixtureBundle::sql(FixtureBundle::encrypt("x @y@")) +
                   ", NULL, NULL, NULL, NULL, NULL);";
        sql += "INSERT INTO [" + kTable + "_localization] VALUES (" + FixtureBundle::sql(kLink) + ", " +
               FixtureBundle::sql(FixtureBundle::encrypt("Help")) + ", " +
               FixtureBundle::sql(FixtureBundle::encrypt("Помощь")) + ");COMMIT;";
        bundle.addDatabase(kBase, sql);
        mc = DudoConfig::saved();
        mc->languages().chosenlangstring = "ru";
        mc->exerciseHandover() = {"1", "Type01", "Bench", kBase, kTable, kLink};
        mc->settings().setSetting("chosengrammarfont1_2", "22");
        mc->settings().setSetting("chosengrammarfont2_2", "0");
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

GrammarExerciseScreen::ExerciseKey key()
{
    return {QStringLiteral("1"), QStringLiteral("Type01"), kBase, kTable, kLink};
}

// ---- the floor: bare sqlite3 and EVP ----

using benchfloor::Floor;

// ---- benchmarks ----

void BM_LoadExercise(benchmark::State &state)
{
    Fixture &f = fixture();
    Loader loader;
    for (auto _ : state) {
        loader.resetTasks();
        db::Connection exercise = db::Connection::openResource(kBase);
        for (const GrammarTaskRow &row :
             grammar::ExerciseContent::readTaskRows(exercise, *f.mc, key(), grammar::ExerciseContent::TaskOrder::Random))
            loader.readTaskRow(row);
        exercise.close();
        if (loader.taskCount() != kTasks)
            state.SkipWithError("wrong task count");
        benchmark::DoNotOptimize(loader.tasks().buttons);
    }
    state.counters["tasks"] = kTasks;
}

void BM_LoadExerciseFloor(benchmark::State &state)
{
    Fixture &f = fixture();
    (void)f;
    Floor floor;
    const std::string path = platform::Bundle::pathForResource(kBase, "db").toStdString();
    const std::string sql = "SELECT * FROM [" + kTable.toStdString() + "] WHERE [open_grammar_link] = ?";
    for (auto _ : state) {
        std::vector<std::array<std::string, 6>> tasks;
        sqlite3 *db = nullptr;
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *st = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
        sqlite3_bind_text(st, 1, "bench_link", -1, SQLITE_STATIC);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::array<std::string, 6> task;
            for (int c = 0; c < 6; ++c)
                task[size_t(c)] = floor.decryptColumn(st, c + 1);
            tasks.push_back(std::move(task));
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        if (tasks.size() != size_t(kTasks))
            state.SkipWithError("wrong task count");
        benchmark::DoNotOptimize(tasks);
    }
}

void BM_OpenScreen(benchmark::State &state)
{
    Fixture &f = fixture();
    (void)f;
    platform::Window window;
    auto *root = new platform::ViewController();
    window.setRootViewController(root);
    grammar::registerExerciseScreens();
    for (auto _ : state) {
        platform::ViewController *screen = platform::Storyboard::instantiate(
            grammar::kGrammarStoryboard, QStringLiteral("ViewControllerNewSuperGrammarType01"));
        root->presentViewController(screen, false);
        benchmark::DoNotOptimize(screen);
        state.PauseTiming();
        root->dismissViewControllerAnimated(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(BM_LoadExercise)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadExerciseFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenScreen)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

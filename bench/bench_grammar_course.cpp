// The grammar course on content ten times the shipped size (50 sections, 200 topics,
// 250 subtopics, 350 leaves, 650 exercises, two explanation languages), each step
// beside the floor of the same queries run with bare, prepared sqlite3 statements and
// the same texts decrypted with bare OpenSSL calls. The ratio is what counts.
//
// After the timings, the memory of the process (and of the web engine's helper
// processes) is reported with the course open and with a theory page shown.

#include "app/DudoConfig.h"
#include "bench/support/BareFloor.h"
#include "db/Database.h"
#include "grammar/course/CourseButton.h"
#include "grammar/course/CourseCells.h"
#include "grammar/course/CourseWebView.h"
#include "grammar/course/GrammarStoryboard.h"
#include "grammar/course/ViewControllerNewSuperGrammar.h"
#include "platform/Bundle.h"
#include "platform/Storyboard.h"
#include "platform/Transition.h"
#include "platform/Window.h"
#include "test_grammar_course_fixture.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using coursefixture::Course;

namespace {

constexpr int kSections = 50;
constexpr int kExercisesPerSection = 13;
constexpr int kPagePlaceholders = 20;
const QStringList kLanguages = {QStringLiteral("1"), QStringLiteral("2")};

QString q(const QString &text)
{
    return testenv::FixtureBundle::sql(text);
}

QString enc(const QString &text)
{
    return testenv::FixtureBundle::sql(testenv::FixtureBundle::encrypt(text));
}

QString base(int s)
{
    return QStringLiteral("basesql_module_grammar_section%1").arg(s, 2, 10, QLatin1Char('0'));
}

// A theory page of about the shipped pages' length, with the given placeholders.
QString pageText(int placeholders, int firstKey)
{
    QString page = QStringLiteral("<h2>Present perfect</h2>");
    for (int i = 0; i < 12; ++i)
        page += QStringLiteral("<p>We use the <span style=\"color:#1565C0FF;\">present perfect</span> for a past "
                               "action with a result now: <span style=\"color:#2E7D32FF;\">✓ I have lost my "
                               "keys.</span> <span style=\"color:#C62828FF;\">✗ I lost my keys yesterday and "
                               "have found them.</span></p>");
    for (int i = 0; i < placeholders; ++i)
        page += QStringLiteral("@@@@@@@@@@@@@@@@@@_k%1_type01_@@@@@@@@@@@@@@@@@@<br>").arg(firstKey + i);
    return page;
}

// Section s: topics 0 and 1 have 3 and 2 subtopics, topics 2 and 3 are leaves. Section
// 0's first topic is a leaf whose page holds twenty placeholders.
struct Fixture {
    Course course;
    std::unique_ptr<platform::Window> window;
    ViewControllerNewSuperGrammar *vc = nullptr;

    Fixture()
    {
        QString assets = QStringLiteral("BEGIN;");
        QString texts = QStringLiteral("BEGIN;");
        QString stats = QStringLiteral("BEGIN;");
        for (int s = 0; s < kSections; ++s) {
            const QString b = base(s);
            const QString titleKey = QStringLiteral("9%1").arg(s, 5, 10, QLatin1Char('0'));
            assets += QStringLiteral("INSERT INTO sections VALUES (%1, %2, 'https://example.org/', %3);")
                          .arg(q(b), q(titleKey))
                          .arg(s);
            texts += QStringLiteral("INSERT INTO texts VALUES (%1, %2);").arg(q(titleKey), enc(QStringLiteral("Section %1").arg(s)));
            QString section = QStringLiteral("BEGIN;");
            for (const QString &lang : kLanguages) {
                const QString suffix = QStringLiteral("_") + lang;
                assets += QStringLiteral("INSERT INTO languages VALUES (%1, %2, 'titles%3', 'subtitles%3', 'data%3');")
                              .arg(q(titleKey), q(lang), suffix);
                section += QStringLiteral(
                               "CREATE TABLE titles%1 (title TEXT, open_grammar_number_title TEXT, open_sorting INTEGER);"
                               "CREATE TABLE subtitles%1 (open_grammar_number_title TEXT, subtitle TEXT, "
                               "open_grammar_number_data TEXT, open_sorting INTEGER);"
                               "CREATE TABLE data%1 (open_grammar_number_data TEXT, data TEXT);")
                               .arg(suffix);
                const int subtopics[] = {3, 2, 0, 0};
                for (int t = 0; t < 4; ++t) {
                    const QString topic = QStringLiteral("topic%1").arg(t);
                    section += QStringLiteral("INSERT INTO titles%1 VALUES (%2, %3, %4);")
                                   .arg(suffix, enc(QStringLiteral("Topic %1 of section %2").arg(t).arg(s)), q(topic))
                                   .arg(t);
                    QStringList leaves;
                    for (int k = 0; k < subtopics[t]; ++k) {
                        const QString leaf = topic + QStringLiteral("_%1").arg(k);
                        section += QStringLiteral("INSERT INTO subtitles%1 VALUES (%2, %3, %4, %5);")
                                       .arg(suffix, q(topic), enc(QStringLiteral("Subtopic %1 of topic %2").arg(k).arg(t)),
                                            q(leaf))
                                       .arg(k);
                        leaves << leaf;
                    }
                    if (leaves.isEmpty())
                        leaves << topic;
                    for (const QString &leaf : std::as_const(leaves)) {
                        const bool twenty = s == 0 && leaf == QLatin1String("topic2");
                        section += QStringLiteral("INSERT INTO data%1 VALUES (%2, %3);")
                                       .arg(suffix, q(leaf), enc(pageText(twenty ? kPagePlaceholders : 2, 0)));
                    }
                }
            }
            section += QStringLiteral("COMMIT;");
            course.bundle.addDatabase(b, section);

            const int exercises = s == 0 ? kPagePlaceholders : kExercisesPerSection;
            for (int e = 0; e < exercises; ++e) {
                const QString key = QStringLiteral("k%1").arg(e);
                const QString exercise = QStringLiteral("exercise%1").arg(e);
                const QString titleKeyE = QStringLiteral("8%1%2").arg(s, 3, 10, QLatin1Char('0')).arg(e, 2, 10, QLatin1Char('0'));
                assets += QStringLiteral("INSERT INTO exercises VALUES (%1, %2, 'type01', %3, 'table_type01', %4, %5);")
                              .arg(q(b), q(key), q(b + QStringLiteral("_exercises")), q(exercise), q(titleKeyE));
                texts += QStringLiteral("INSERT INTO texts VALUES (%1, %2);")
                             .arg(q(titleKeyE), enc(QStringLiteral("Exercise %1").arg(e)));
                // Every other exercise has been practised.
                if (e % 2 == 0)
                    stats += QStringLiteral("INSERT INTO MegastatGrammarTable VALUES (1, 'Type01', %1, 'table_type01', "
                                            "%2, %3, %4, %5);")
                                 .arg(q(b + QStringLiteral("_exercises")), q(exercise))
                                 .arg(e + 3)
                                 .arg(e % 3)
                                 .arg(60 + e);
            }
        }
        assets += QStringLiteral("COMMIT;");
        texts += QStringLiteral("COMMIT;");
        stats += QStringLiteral("COMMIT;");
        course.bundle.addDatabase(QString::fromLatin1(Course::kAssets), assets);
        course.bundle.addDatabase(QString::fromLatin1(Course::kTexts), texts);
        Course::writeSettings(QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1"));
        Course::statistics(stats);

        platform::Transition::setTimeScale(0);
        grammar::GrammarWebView::setEngineEnabled(false);
        platform::Storyboard::clear();
        grammar::registerGrammarStoryboard();
        DudoConfig::resetSharedForTesting();
        window = std::make_unique<platform::Window>();
        vc = static_cast<ViewControllerNewSuperGrammar *>(
            platform::Storyboard::instantiate(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammar")));
        window->setRootViewController(vc);
        window->show();
    }
};

std::unique_ptr<Fixture> &fixtureSlot()
{
    static std::unique_ptr<Fixture> f;
    return f;
}

Fixture &fixture()
{
    if (!fixtureSlot())
        fixtureSlot() = std::make_unique<Fixture>();
    return *fixtureSlot();
}

// ---- the floor: bare sqlite3 and EVP ----

using benchfloor::Floor;

std::string path(const QString &name)
{
    return platform::Bundle::pathForResource(name, QStringLiteral("db")).toStdString();
}

std::string documentPath()
{
    return platform::Documents::filePath(DudoConfig::kGrammarStatistics).toStdString();
}

std::string text(sqlite3_stmt *st, int column)
{
    const auto *t = reinterpret_cast<const char *>(sqlite3_column_text(st, column));
    return t ? t : "";
}

void bindText(sqlite3_stmt *st, int index, const std::string &value)
{
    sqlite3_bind_text(st, index, value.c_str(), int(value.size()), SQLITE_TRANSIENT);
}

// The reads of the course load and of the first statistics, each prepared once.
size_t floorOpen(Floor &floor)
{
    size_t work = 0;
    sqlite3 *assets = nullptr;
    sqlite3_open_v2(path(QString::fromLatin1(Course::kAssets)).c_str(), &assets, SQLITE_OPEN_READONLY, nullptr);
    std::vector<std::string> bases, keys;
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(assets, "SELECT base, key_localization FROM sections ORDER BY sorting", -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW) {
        bases.push_back(text(st, 0));
        keys.push_back(text(st, 1));
    }
    sqlite3_finalize(st);

    std::vector<std::string> langs, titles, subtitles;
    sqlite3_prepare_v2(assets, "SELECT key_lang, table_titles, table_subtitles FROM languages "
                               "WHERE key_localization = ? AND key_lang = ?", -1, &st, nullptr);
    for (const std::string &key : keys) {
        sqlite3_reset(st);
        bindText(st, 1, key);
        bindText(st, 2, "1");
        if (sqlite3_step(st) == SQLITE_ROW) {
            langs.push_back(text(st, 0));
            titles.push_back(text(st, 1));
            subtitles.push_back(text(st, 2));
        }
    }
    sqlite3_finalize(st);

    std::vector<std::vector<std::string>> leaves(bases.size());
    for (size_t s = 0; s < bases.size(); ++s) {
        sqlite3 *section = nullptr;
        sqlite3_open_v2(path(QString::fromStdString(bases[s])).c_str(), &section, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt *t = nullptr;
        sqlite3_prepare_v2(section, ("SELECT title, open_grammar_number_title FROM " + titles[s] + " ORDER BY open_sorting").c_str(),
                           -1, &t, nullptr);
        sqlite3_stmt *sub = nullptr;
        sqlite3_prepare_v2(section, ("SELECT open_grammar_number_title, subtitle, open_grammar_number_data FROM "
                                     + subtitles[s] + " ORDER BY open_sorting").c_str(),
                           -1, &sub, nullptr);
        std::map<std::string, std::vector<std::string>> byTopic;
        while (sqlite3_step(sub) == SQLITE_ROW) {
            work += floor.decryptColumn(sub, 1).size();
            byTopic[text(sub, 0)].push_back(text(sub, 2));
        }
        while (sqlite3_step(t) == SQLITE_ROW) {
            work += floor.decryptColumn(t, 0).size();
            const std::string topic = text(t, 1);
            const auto it = byTopic.find(topic);
            if (it == byTopic.end())
                leaves[s].push_back(topic);
            else
                leaves[s].insert(leaves[s].end(), it->second.begin(), it->second.end());
        }
        sqlite3_finalize(sub);
        sqlite3_finalize(t);
        sqlite3_close(section);
    }

    sqlite3_prepare_v2(assets, "SELECT key_stat, key_lang, base_exercise, [table], exercise, key_localization "
                               "FROM exercises WHERE base = ?", -1, &st, nullptr);
    std::vector<int> exercises(bases.size());
    for (size_t s = 0; s < bases.size(); ++s) {
        sqlite3_reset(st);
        bindText(st, 1, bases[s]);
        while (sqlite3_step(st) == SQLITE_ROW) {
            work += text(st, 0).size() + text(st, 4).size();
            ++exercises[s];
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(assets);

    sqlite3 *stats = nullptr;
    sqlite3_open_v2(documentPath().c_str(), &stats, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_prepare_v2(stats, "SELECT truelink, checktable FROM MegastatGrammarTableCheck WHERE keylang IS ? "
                              "AND base IS ?", -1, &st, nullptr);
    for (size_t s = 0; s < bases.size(); ++s) {
        sqlite3_reset(st);
        bindText(st, 1, langs[s]);
        bindText(st, 2, bases[s]);
        std::map<std::string, int> stored;
        while (sqlite3_step(st) == SQLITE_ROW)
            stored.emplace(text(st, 0), sqlite3_column_int(st, 1));
        for (const std::string &leaf : leaves[s])
            work += size_t(stored[leaf]);
    }
    sqlite3_finalize(st);
    sqlite3_prepare_v2(stats, "SELECT SUM(da), SUM(net), SUM(procent) FROM MegastatGrammarTable WHERE keylang IS ? "
                              "AND substr(base, 1, ?) = ?", -1, &st, nullptr);
    for (size_t s = 0; s < bases.size(); ++s) {
        sqlite3_reset(st);
        bindText(st, 1, langs[s]);
        sqlite3_bind_int(st, 2, int(bases[s].size()));
        bindText(st, 3, bases[s]);
        if (sqlite3_step(st) == SQLITE_ROW)
            work += size_t(sqlite3_column_int(st, 0) + (exercises[s] ? sqlite3_column_int(st, 2) / exercises[s] : 100));
    }
    sqlite3_finalize(st);
    sqlite3_close(stats);
    return work;
}

// The page's reads: its row, decrypted, and the statistics rows of its exercises.
size_t floorPage(Floor &floor)
{
    size_t work = 0;
    sqlite3 *section = nullptr;
    sqlite3_open_v2(path(base(0)).c_str(), &section, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *st = nullptr;
    sqlite3_prepare_v2(section, "SELECT data FROM data_1 WHERE open_grammar_number_data = ?", -1, &st, nullptr);
    bindText(st, 1, "topic2");
    if (sqlite3_step(st) == SQLITE_ROW)
        work += floor.decryptColumn(st, 0).size();
    sqlite3_finalize(st);
    sqlite3_close(section);

    sqlite3 *stats = nullptr;
    sqlite3_open_v2(documentPath().c_str(), &stats, SQLITE_OPEN_READWRITE, nullptr);
    // One query for the rows of the page's exercise database, then one look-up per
    // placeholder.
    sqlite3_prepare_v2(stats, "SELECT type, base, tablename, link, da, net, procent FROM MegastatGrammarTable "
                              "WHERE keylang IS ? AND base IN (?)", -1, &st, nullptr);
    const std::string exerciseBase = base(0).toStdString() + "_exercises";
    bindText(st, 1, "1");
    bindText(st, 2, exerciseBase);
    std::map<std::string, int> rows;
    while (sqlite3_step(st) == SQLITE_ROW)
        rows.emplace(text(st, 0) + "|" + text(st, 1) + "|" + text(st, 2) + "|" + text(st, 3), sqlite3_column_int(st, 6));
    for (int i = 0; i < kPagePlaceholders; ++i) {
        const auto it = rows.find("Type01|" + exerciseBase + "|table_type01|exercise" + std::to_string(i));
        if (it != rows.end())
            work += size_t(it->second);
    }
    sqlite3_finalize(st);
    sqlite3_close(stats);
    return work;
}

// ---- the course ----

void BM_OpenCourse(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        f.vc->supersbor();
        f.vc->computeStatistics();
        benchmark::DoNotOptimize(f.vc->model().totals());
    }
    if (f.vc->model().sectionCount() != kSections || f.vc->model().state(1).stat1all != 14)
        state.SkipWithError("unexpected course");
    state.counters["sections"] = double(f.vc->model().sectionCount());
}

void BM_OpenCourseFloor(benchmark::State &state)
{
    fixture();
    Floor floor;
    for (auto _ : state)
        benchmark::DoNotOptimize(floorOpen(floor));
}

// The whole screen as the home screen opens it: made, loaded, appeared, list built.
void BM_OpenCourseScreen(benchmark::State &state)
{
    fixture();
    for (auto _ : state) {
        platform::Window window;
        auto *vc = platform::Storyboard::instantiate(QStringLiteral("Grammar"),
                                                     QStringLiteral("ViewControllerNewSuperGrammar"));
        window.setRootViewController(vc);
        window.show();
        benchmark::DoNotOptimize(vc);
    }
}

void BM_BuildPage20(benchmark::State &state)
{
    Fixture &f = fixture();
    grammar::CourseButton leaf; // topic 2 of section 0: the leaf whose page has 20 placeholders
    leaf.tag = 2;
    for (auto _ : state) {
        f.vc->select3(&leaf);
        benchmark::DoNotOptimize(f.vc->document());
    }
    if (f.vc->document().count(QStringLiteral("<button")) != kPagePlaceholders)
        state.SkipWithError("unexpected page");
    f.vc->backTapped();
}

void BM_BuildPage20Floor(benchmark::State &state)
{
    fixture();
    Floor floor;
    for (auto _ : state)
        benchmark::DoNotOptimize(floorPage(floor));
}

// ---- memory ----

long rssKiB(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// The resident memory of every process started below this one.
long descendantsKiB(const QString &pid)
{
    long total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile children(tasks.filePath(task + QStringLiteral("/children")));
        if (!children.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &child : children.readAll().split(' ')) {
            if (child.trimmed().isEmpty())
                continue;
            const QString c = QString::fromLatin1(child.trimmed());
            total += rssKiB(c) + descendantsKiB(c);
        }
    }
    return total;
}

void reportMemory()
{
    const QString self = QString::number(QCoreApplication::applicationPid());
    testenv::DataFolder data;
    platform::Bundle::setRoot(testenv::builtBundle());
    DudoConfig::resetSharedForTesting();
    Course::writeSettings(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"));
    grammar::GrammarWebView::setEngineEnabled(true);
    const long before = rssKiB(self);

    platform::Window window;
    auto *vc = static_cast<ViewControllerNewSuperGrammar *>(
        platform::Storyboard::instantiate(QStringLiteral("Grammar"), QStringLiteral("ViewControllerNewSuperGrammar")));
    window.setRootViewController(vc);
    window.show();
    QCoreApplication::processEvents();
    const long course = rssKiB(self);

    qobject_cast<TableViewHeaderNewSuperGrammar *>(vc->views().table->headerView(0))->button->click();
    qobject_cast<TableViewCellNewSuperGrammar *>(vc->views().table->cellAt(0, 0))->button2->click();
    qobject_cast<TableViewLevel3NewSuperGrammar *>(vc->views().table->cellAt(0, 1))->button2->click();
    QSignalSpy loaded(vc->views().webview, &grammar::GrammarWebView::loadFinished);
    loaded.wait(20000);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 1500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const long page = rssKiB(self);
    const long helpers = descendantsKiB(self);
    std::printf("\nMemory (resident, shipped content, 390 x 844 window):\n"
                "  process before the course          %7ld KiB\n"
                "  process with the course open       %7ld KiB (+%ld)\n"
                "  process with a theory page shown   %7ld KiB (+%ld over the open course)\n"
                "  web engine helper processes        %7ld KiB\n",
                before, course, course - before, page, page - course, helpers);
    platform::Bundle::setRoot(QString());
}

} // namespace

BENCHMARK(BM_OpenCourse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCourseFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenCourseScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildPage20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildPage20Floor)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixtureSlot().reset(); // its widgets go before the application object
    reportMemory();
    return 0;
}

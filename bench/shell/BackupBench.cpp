// Backing up the bench data file (the sample data: 2,000 people, 1,040 meetings, 200,000
// attendance rows; ten times as many people and attendance rows with CORVESSA_BENCH_SCALE=10,
// see BenchSupport.h): the weekly backup at exit and File > Backup Data, each of which checks the
// whole file with SQLite's full integrity check before it copies it; beside them, SQLite's quick
// check and full check of the same file alone. peak_rss_MB is the highest resident memory of the
// whole process so far: run one benchmark per process (--benchmark_filter) for its own peak.
#include "bench/BenchSupport.h"

#include "shell/DataFile.h"
#include "shell/ProgramState.h"
#include "shell/clsCorvessa.h"
#include "shell/frmMainMDI.h"
#include "platform/data/Variant.h"
#include "platform/ui/Services.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <sys/resource.h>

namespace {

double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0; // kilobytes on Linux
}

// The program's folder holding the bench data as its data file, and no backup yet.
const QString& programFolder()
{
    static const QString folder = [] {
        const QString path = bench::sampleFolder().path();
        ui::services().programFolder = path;
        ui::services().settings = std::make_unique<bench::MemorySettings>();
        settings().setDataFileName(bench::SampleFolder::kDataFile);
        return path;
    }();
    return folder;
}

QString backupFile()
{
    return DataFilePath(kBackupFileName);
}

void report(benchmark::State& state, double before)
{
    state.counters["data_file_MB"] =
        QFileInfo(DataFilePath(bench::SampleFolder::kDataFile)).size() / (1024.0 * 1024.0);
    state.counters["rss_before_MB"] = before;
    state.counters["peak_rss_MB"] = peakResidentMegabytes();
}

void BM_BackupAtExit(benchmark::State& state)
{
    programFolder();
    bench::CountedMessages* messages = bench::countMessages();
    const double before = peakResidentMegabytes();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(backupFile());
        // The last backup is a week old: the backup is due.
        settings().setLastAutoBackup(data::jetdate::fromDate(ui::today().addDays(-7)));
        state.ResumeTiming();

        AutomaticBackupAtExit();

        state.PauseTiming();
        if (!QFileInfo::exists(backupFile()))
            state.SkipWithError("no backup was made");
        state.ResumeTiming();
    }
    bench::failOnMessages(state, *messages);
    report(state, before);
}
BENCHMARK(BM_BackupAtExit)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_BackupFromTheMenu(benchmark::State& state)
{
    programFolder();
    bench::CountedMessages* messages = bench::countMessages();
    frmMainMDI main;
    const double before = peakResidentMegabytes();
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(backupFile());
        state.ResumeTiming();

        main.mnuBackupData->trigger();

        state.PauseTiming();
        if (!messages->last.startsWith(QLatin1String("Data backed up to ")))
            state.SkipWithError(messages->last.toUtf8().constData());
        state.ResumeTiming();
    }
    report(state, before);
}
BENCHMARK(BM_BackupFromTheMenu)->Unit(benchmark::kMillisecond)->Iterations(3);

// One of SQLite's checks of the data file alone, on a connection of its own.
void runCheck(benchmark::State& state, const char* pragma)
{
    programFolder();
    const QByteArray path = DataFilePath(bench::SampleFolder::kDataFile).toUtf8();
    const double before = peakResidentMegabytes();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        QByteArray result;
        if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
            sqlite3_exec(
                db, pragma,
                [](void* out, int, char** values, char**) {
                    static_cast<QByteArray*>(out)->append(values[0] ? values[0] : "");
                    return 0;
                },
                &result, nullptr);
        sqlite3_close(db);
        if (result != "ok")
            state.SkipWithError(result.isEmpty() ? "the check did not run" : result.constData());
    }
    report(state, before);
}

void BM_QuickCheckAlone(benchmark::State& state)
{
    runCheck(state, "PRAGMA quick_check");
}
BENCHMARK(BM_QuickCheckAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FullCheckAlone(benchmark::State& state)
{
    runCheck(state, "PRAGMA integrity_check");
}
BENCHMARK(BM_FullCheckAlone)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return bench::runBenchmarks(argc, argv);
}

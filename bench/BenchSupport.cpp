/*
 * Shared setup for the benchmark programs. runBenchmarks builds a headless Qt application with an
 * en_US locale and a temporary config folder, runs the caller's setUp, and then runs the
 * registered benchmarks. The helpers swap the message boxes for counters and put the bench data
 * file into a temporary folder that the connection string then names. They also run a layout to
 * PDF and read this process's memory figures from /proc.
 */
#include "bench/BenchSupport.h"

#include "bench/SamplePhotos.h"

#include "shell/ProgramState.h"
#include "platform/data/ConnectionString.h"
#include "platform/report/Engine.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace bench {

CountedMessages* countMessages(ui::Answer answer)
{
    // The services take ownership, so the returned pointer is only usable while they still hold
    // this object.
    auto messages = std::make_unique<CountedMessages>(answer);
    CountedMessages* counted = messages.get();
    ui::services().messages = std::move(messages);
    return counted;
}

void failOnMessages(benchmark::State& state, const CountedMessages& messages)
{
    if (messages.count != 0)
        state.SkipWithError(messages.last.toUtf8().constData());
}

void writeBenchData(const QString& path, sample::Options options)
{
    const QString existing = qEnvironmentVariable("CORVESSA_BENCH_DATA");
    if (!existing.isEmpty()) {
        // QFile::copy does not overwrite, so `path` must not exist yet. A copied file is used as
        // it is, and CORVESSA_BENCH_SCALE does not apply to it.
        if (!QFile::copy(existing, path))
            throw std::runtime_error("The data file " + existing.toStdString() +
                                     " could not be copied to " + path.toStdString());
        return;
    }
    options.people *= benchScale();
    options.attendanceRows *= benchScale();
    sample::writeSampleData(path, options);
}

int benchScale()
{
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("CORVESSA_BENCH_SCALE", &ok);
    // Unset, unparsable, zero, negative and 1 all give 1, while "10" gives 10.
    return ok && scale > 1 ? scale : 1;
}

const QString SampleFolder::kDataFile = QStringLiteral("CorvessaData.mdb");

SampleFolder::SampleFolder(const sample::Options& options)
{
    // m_folder is a member and so already exists here, and the connection string is set only after
    // the file is in place.
    writeBenchData(m_folder.filePath(kDataFile), options);
    program().ConnectionString = data::buildConnectionString(m_folder.path(), kDataFile);
}

SampleFolder& sampleFolder()
{
    static SampleFolder folder;
    return folder;
}

std::shared_ptr<const report::Document> runToPdf(benchmark::State& state, report::Report& layout,
                                                 const QString& file)
{
    auto doc = report::run(layout);
    if (!doc->exportPdf(file))
        state.SkipWithError("PDF not written");
    // The document is returned even when the PDF was not written, so callers can still read its
    // page count.
    return doc;
}

namespace {

double statusMegabytes(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qsizetype(qstrlen(key))).trimmed().split(' ').first().toDouble() /
                   1024.0;
    }
    return 0;
}

} // namespace

void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

double peakMemoryMegabytes()
{
    return statusMegabytes("VmHWM:");
}

double residentMemoryMegabytes()
{
    return statusMegabytes("VmRSS:");
}

qint64 writePhoto(const QString& file)
{
    return sample::writeSamplePhoto(file, 7);
}

int runBenchmarks(int argc, char** argv, const std::function<void()>& setUp)
{
    // These are set before QApplication is built, so it picks up the offscreen platform and the
    // throw-away config folder.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    if (setUp)
        setUp();
    // QApplication has already taken its own options out of argc/argv. This call takes the
    // benchmark flags, and anything left over is reported as unrecognized.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    resetProgramState();
    return 0;
}

} // namespace bench

// The photo directory of the sample group with a photo for everyone (1600 x 1200 JPEGs of about
// 1 MB, in the photo folder by id, as the directory copies them), beside the same report without
// photos, the preview paged through it, and the largest lists: each from creating the layout to
// holding the PDF (or the last page), with its peak memory. One run gives figures that belong
// together; CORVESSA_BENCH_SCALE=10 makes the group ten times as large (20,000 people, all with
// photos; past the first thousand the photo files are hard links, to spare the disk).
//
// Nothing decoded is kept from one iteration to the next, as the program keeps nothing between
// runs; the operating system's file cache is warm (the photos were just written). Time is wall
// time, CPU that of every thread: decoding the photos takes the CPU it takes, on as many cores
// as are free.
#include "bench/BenchSupport.h"
#include "bench/SamplePhotos.h"
#include "reports/Registration.h"

#include "platform/data/ConnectionString.h"
#include "platform/report/Engine.h"
#include "platform/report/Pictures.h"
#include "platform/report/Registry.h"
#include "platform/report/ReportViewer.h"
#include "platform/ui/Services.h"
#include "shell/ProgramState.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <stdexcept>

namespace {

// The sample group twice: as the generator writes it (nobody has a photo), and with a photo
// for everyone.
class Groups {
public:
    Groups()
    {
        const QString data = bench::SampleFolder::kDataFile;
        if (!QFile::copy(m_plain.filePath(data), m_photos.filePath(data)))
            throw std::runtime_error("The data file could not be copied");
        m_photoBytes = sample::giveEveryonePhotos(m_photos.path(), bench::benchScale() > 1).bytes;
    }

    void use(bool photos) const
    {
        const QString folder = path(photos);
        program().ConnectionString =
            data::buildConnectionString(folder, bench::SampleFolder::kDataFile);
        ui::services().programFolder = folder;
    }
    QString path(bool photos) const { return photos ? m_photos.path() : m_plain.path(); }
    qint64 photoBytes() const { return m_photoBytes; }

private:
    bench::SampleFolder m_plain;
    QTemporaryDir m_photos;
    qint64 m_photoBytes = 0;
};

Groups* g_groups = nullptr;
bench::CountedMessages* g_messages = nullptr;

// Before each run: no decoded picture kept, the memory freed before given back, the peak
// measured from here.
void startCold()
{
    report::forgetDecodedPictures();
    malloc_trim(0);
    bench::resetPeakMemory();
}

// A layout of the catalogue created by its name, run and written to PDF.
void BM_ToPdf(benchmark::State& state, const char* layoutName, bool photos)
{
    g_groups->use(photos);
    const QString pdf = g_groups->path(photos) + QStringLiteral("/out.pdf");
    int pages = 0;
    double start = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startCold();
        start = bench::residentMemoryMegabytes();
        state.ResumeTiming();
        const auto layout = report::createLayout(QString::fromLatin1(layoutName));
        pages = bench::runToPdf(state, *layout, pdf)->pageCount();
        peak = std::max(peak, bench::peakMemoryMegabytes());
    }
    state.counters["pages"] = pages;
    state.counters["start_MB"] = start;
    state.counters["peak_MB"] = peak;
    state.counters["pdf_MB"] = QFileInfo(pdf).size() / 1048576.0;
    if (photos)
        state.counters["photos_MB"] = g_groups->photoBytes() / 1048576.0;
    bench::failOnMessages(state, *g_messages);
}
// The largest lists, on the same group, first: each peak is measured from what the one before
// left behind.
BENCHMARK_CAPTURE(BM_ToPdf, MemberDirectory, "rptDirectory", false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ToPdf, Birthdays, "rptBirthdays", false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ToPdf, PhotoDirectoryWithoutPhotos, "rptPhotoDir", false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_ToPdf, PhotoDirectoryWithPhotos, "rptPhotoDir", true)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

// The photo directory in the preview, paged through from the first page to the last as the
// user does: the memory when page 1 shows, when the last one does, and at most.
void BM_PhotoDirectoryPagedInPreview(benchmark::State& state)
{
    g_groups->use(true);
    int pages = 0;
    double firstPage = 0;
    double lastPage = 0;
    double peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        startCold();
        const double start = bench::residentMemoryMegabytes();
        state.ResumeTiming();
        report::ReportViewer viewer;
        viewer.resize(1000, 800);
        viewer.setReport(report::createLayout(QStringLiteral("rptPhotoDir")));
        firstPage = bench::residentMemoryMegabytes();
        while (viewer.currentPage() < viewer.pageCount())
            viewer.nextPage();
        lastPage = bench::residentMemoryMegabytes();
        pages = viewer.pageCount();
        peak = std::max(peak, bench::peakMemoryMegabytes());
        state.counters["start_MB"] = start;
    }
    state.counters["pages"] = pages;
    state.counters["page1_MB"] = firstPage;
    state.counters["last_page_MB"] = lastPage;
    state.counters["peak_MB"] = peak;
    bench::failOnMessages(state, *g_messages);
}
BENCHMARK(BM_PhotoDirectoryPagedInPreview)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    std::unique_ptr<Groups> groups;
    const int result = bench::runBenchmarks(argc, argv, [&groups] {
        g_messages = bench::countMessages();
        RegisterReports();
        groups = std::make_unique<Groups>();
        g_groups = groups.get();
    });
    return result;
}

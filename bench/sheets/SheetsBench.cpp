/*
 * Times three report layouts run to PDF against one shared sample program folder. They are the
 * roll sheet with barcodes, the photo directory with barcodes, and the photo directory filtered to
 * 300 people with large photos. sample() builds that folder once on first use, copies the barcode
 * pictures beside the data file, and gives 300 people their own copy of a 3000 x 2000 JPEG.
 * Settings in program() are set only while a layout is constructed, and the message count is reset
 * per benchmark.
 */
#include "bench/BenchSupport.h"
#include "reports/rptPhotoDir.h"
#include "reports/rptRollSheet.h"

#include "platform/report/Engine.h"
#include "platform/ui/Services.h"
#include "shell/ProgramState.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <sqlite3.h>

#include <benchmark/benchmark.h>

namespace {

bench::CountedMessages* g_messages = nullptr;

// This must match the LIMIT 300 in addPhotos' query, because the large-photo benchmark skips with
// an error when the filtered row count differs.
constexpr int kPhotoPeople = 300;

// The sample data file (2,000 people, 1,040 meetings, 200,000 attendance rows) in a program
// folder of its own, with the barcode pictures and, for the photo directory, 300 people
// with a 3000 x 2000 photo each.
class SampleGroup {
public:
    SampleGroup()
    {
        // m_folder has already been built by now, so the data file is written and the connection
        // string already points at it.
        ui::services().programFolder = m_folder.path();

        const QDir pictures(QStringLiteral(CORVESSA_PROGRAM_DIR "/Barcode_GIFS"));
        // The target folder is made first because QFile::copy does not create folders.
        QDir(m_folder.path()).mkpath(QStringLiteral("Barcode_GIFS"));
        for (const QString& name : pictures.entryList({QStringLiteral("*.gif")}, QDir::Files))
            QFile::copy(pictures.filePath(name),
                        m_folder.filePath(QStringLiteral("Barcode_GIFS/") + name));

        addPhotos(m_folder.filePath(bench::SampleFolder::kDataFile));
    }

    QString folder() const { return m_folder.path(); }

private:
    // One photo-like picture, copied once per person so that no two people share a file.
    void addPhotos(const QString& dataFile)
    {
        QImage photo(3000, 2000, QImage::Format_RGB32);
        QPainter p(&photo);
        QLinearGradient sky(0, 0, 3000, 2000);
        sky.setColorAt(0, QColor(40, 90, 160));
        sky.setColorAt(1, QColor(230, 200, 120));
        p.fillRect(photo.rect(), sky);
        p.setBrush(QColor(200, 60, 40));
        for (int i = 0; i < 40; ++i)
            p.drawEllipse(QPoint((i * 379) % 3000, (i * 211) % 2000), 60 + i * 7, 40 + i * 5);
        p.end();
        QDir(m_folder.path()).mkpath(QStringLiteral("Photos"));
        const QString first = m_folder.filePath(QStringLiteral("Photos/first.jpg"));
        // The picture is encoded once, and each person then gets a byte-for-byte copy under their
        // own id.
        photo.save(first, "JPG", 90);

        sqlite3* db = nullptr;
        sqlite3_open(dataFile.toUtf8().constData(), &db);
        sqlite3_stmt* people = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT Youth_ID FROM Youth WHERE Youth_Deleted = 0 ORDER BY Youth_ID "
                           "LIMIT 300",
                           -1, &people, nullptr);
        // All 300 updates go in one transaction, stepped while the SELECT on the same connection
        // is still open.
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* set = nullptr;
        sqlite3_prepare_v2(db, "UPDATE Youth SET Youth_PhotoFile = ? WHERE Youth_ID = ?", -1, &set,
                           nullptr);
        while (sqlite3_step(people) == SQLITE_ROW) {
            const int id = sqlite3_column_int(people, 0);
            const QString path = m_folder.filePath(QStringLiteral("Photos/%1.jpg").arg(id));
            QFile::copy(first, path);
            const QByteArray utf8 = path.toUtf8();
            sqlite3_bind_text(set, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            sqlite3_bind_int(set, 2, id);
            sqlite3_step(set);
            sqlite3_reset(set);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_finalize(set);
        sqlite3_finalize(people);
        sqlite3_close(db);
    }

    bench::SampleFolder m_folder;
};

SampleGroup& sample()
{
    // This is built on the first benchmark's call, before that benchmark's timed loop, and is then
    // shared by the others.
    static SampleGroup group;
    return group;
}

// Every person of the sample with a barcode: creating the layout (its query), running it into
// pages and writing the PDF.
template <class Layout> void runWithBarcodesToPdf(benchmark::State& state, const QString& pdf)
{
    const QString file = sample().folder() + QLatin1Char('/') + pdf;
    // The count is reset so that messages from an earlier benchmark do not fail this one.
    g_messages->count = 0;
    int pages = 0;
    for (auto _ : state) {
        // The option is in force only while the layout is constructed, and clearing it right after
        // keeps it out of later layouts.
        program().ReportOption = QStringLiteral("BARCODE");
        Layout layout;
        program().ReportOption.clear();
        pages = bench::runToPdf(state, layout, file)->pageCount();
    }
    state.counters["pages"] = pages;
    bench::failOnMessages(state, *g_messages);
}

// The barcode under each name.
void BM_RollSheetWithBarcodesRunAndExportPdf(benchmark::State& state)
{
    runWithBarcodesToPdf<rptRollSheet>(state, QStringLiteral("rollsheet.pdf"));
}
BENCHMARK(BM_RollSheetWithBarcodesRunAndExportPdf)->Unit(benchmark::kMillisecond);

// A card for everyone, the barcode under the photo frame.
void BM_PhotoDirectoryWithBarcodesRunAndExportPdf(benchmark::State& state)
{
    runWithBarcodesToPdf<rptPhotoDir>(state, QStringLiteral("photodir-barcodes.pdf"));
}
BENCHMARK(BM_PhotoDirectoryWithBarcodesRunAndExportPdf)->Unit(benchmark::kMillisecond);

// 300 cards, each with its own 3000 x 2000 photo.
void BM_PhotoDirectoryOfLargePhotosRunAndExportPdf(benchmark::State& state)
{
    const QString file = sample().folder() + QStringLiteral("/photos.pdf");
    g_messages->count = 0;
    int pages = 0;
    double peak = 0;
    for (auto _ : state) {
        // The peak is reset on each pass, and `peak` keeps the highest value across all passes.
        bench::resetPeakMemory();
        // The filter is meant to keep just the people addPhotos gave a path, and RowCount below
        // checks that they number 300.
        program().ReportFilter = QStringLiteral("Youth_PhotoFile <> ''");
        rptPhotoDir layout;
        program().ReportFilter.clear();
        if (layout.RowCount() != kPhotoPeople)
            state.SkipWithError("not 300 people with photos");
        pages = bench::runToPdf(state, layout, file)->pageCount();
        peak = std::max(peak, bench::peakMemoryMegabytes());
    }
    state.counters["pages"] = pages;
    state.counters["peak_MB"] = peak;
    bench::failOnMessages(state, *g_messages);
}
BENCHMARK(BM_PhotoDirectoryOfLargePhotosRunAndExportPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // g_messages is set in setUp, after QApplication exists and before any benchmark dereferences
    // it.
    return bench::runBenchmarks(argc, argv, [] { g_messages = bench::countMessages(); });
}

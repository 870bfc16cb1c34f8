/*
 * Makes camera-like JPEG test photos and gives one to every person in a program folder's SQLite
 * data file. giveEveryonePhotos reads the Youth ids in order and renders eight distinct photos
 * with writeSamplePhoto. It fills everyone else with copies or hard links of earlier files, then
 * stores each file's path in Youth_PhotoFile inside one transaction. The deleters close the
 * connection and finalize the statements on every exit, throws included.
 */
#include "bench/SamplePhotos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <stdexcept>

namespace sample {

namespace {

constexpr int kDifferentPhotos = 8;
// With linking, each person from index 1000 on is linked to the file at index i % 1000, so i =
// 1234 links to the file at index 234.
constexpr int kCopiedPhotos = 1000;

std::runtime_error failure(const QString& what)
{
    return std::runtime_error(what.toStdString());
}

struct CloseDatabase {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
};
struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

} // namespace

qint64 writeSamplePhoto(const QString& file, quint32 seed)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    QLinearGradient sky(0, 0, 0, photo.height());
    sky.setColorAt(0, QColor(90, 140, 200));
    sky.setColorAt(1, QColor(230, 210, 170));
    QPainter p(&photo);
    p.fillRect(photo.rect(), sky);
    p.setBrush(QColor(240, 200, 160));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPoint(800, 520), 300, 380);
    p.end();
    // Grain, as a camera leaves it, keeps the file near the size of a real photo.
    QRandomGenerator grain(seed);
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            // bounded(40) yields 0..39, so each pixel shifts by -20..19 on all three channels.
            // qBound clamps the result, so 250 + 19 stays 255.
            const int d = int(grain.bounded(40)) - 20;
            const QRgb c = line[x];
            line[x] = qRgb(qBound(0, qRed(c) + d, 255), qBound(0, qGreen(c) + d, 255),
                           qBound(0, qBlue(c) + d, 255));
        }
    }
    if (!photo.save(file, "JPG", 95))
        return -1;
    return QFileInfo(file).size();
}

PhotoSummary giveEveryonePhotos(const QString& programFolder, bool link)
{
    const QDir folder(programFolder);
    if (!folder.mkpath(QStringLiteral("Photos")))
        throw failure(QStringLiteral("The photo folder cannot be made in ") + programFolder);
    const QString dataFile = folder.filePath(QStringLiteral("CorvessaData.mdb"));
    sqlite3* opened = nullptr;
    const int rc =
        sqlite3_open_v2(dataFile.toUtf8().constData(), &opened, SQLITE_OPEN_READWRITE, nullptr);
    // The handle is owned before rc is checked, since SQLite can hand back a handle even when
    // opening fails, and that handle still has to be closed.
    const std::unique_ptr<sqlite3, CloseDatabase> db(opened);
    if (rc != SQLITE_OK)
        throw failure(QStringLiteral("The data file cannot be opened: ") + dataFile);

    std::vector<int> ids;
    {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(db.get(), "SELECT Youth_ID FROM Youth ORDER BY Youth_ID", -1, &raw,
                           nullptr);
        const std::unique_ptr<sqlite3_stmt, Finalize> people(raw);
        // A statement that failed to prepare is null, which leaves ids empty and gives nobody a
        // photo.
        while (people && sqlite3_step(people.get()) == SQLITE_ROW)
            ids.push_back(sqlite3_column_int(people.get(), 0));
    }

    PhotoSummary summary;
    std::vector<QString> files;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const QString path = folder.filePath(QStringLiteral("Photos/%1.jpg").arg(ids[i]));
        // The old file is removed first because neither QFile::copy nor create_hard_link replaces
        // an existing file, so a second run on the same folder needs this.
        QFile::remove(path);
        qint64 bytes = 0;
        if (i < std::size_t(kDifferentPhotos)) {
            // Seeds 1..8 give the first eight people each their own grain.
            bytes = writeSamplePhoto(path, quint32(i + 1));
        } else if (link && i >= std::size_t(kCopiedPhotos)) {
            std::error_code error;
            std::filesystem::create_hard_link(files[i % kCopiedPhotos].toStdString(),
                                              path.toStdString(), error);
            // A link adds no disk bytes, so summary.bytes counts each file's data once.
            bytes = error ? -1 : 0;
        } else {
            // Below index 1000, or without linking, person i copies one of the eight rendered
            // files; i = 1234 copies the file at index 2.
            bytes = QFile::copy(files[i % kDifferentPhotos], path) ? QFileInfo(path).size() : -1;
        }
        if (bytes < 0)
            throw failure(QStringLiteral("The photo cannot be written: ") + path);
        summary.bytes += bytes;
        files.push_back(path);
    }

    // All the updates go in one transaction, and nothing is stored until COMMIT.
    sqlite3_exec(db.get(), "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db.get(), "UPDATE Youth SET Youth_PhotoFile = ? WHERE Youth_ID = ?", -1,
                       &raw, nullptr);
    const std::unique_ptr<sqlite3_stmt, Finalize> set(raw);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const QByteArray utf8 = files[i].toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the text, since utf8 goes away at the
        // end of each pass.
        sqlite3_bind_text(set.get(), 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(set.get(), 2, ids[i]);
        if (sqlite3_step(set.get()) != SQLITE_DONE)
            throw failure(QStringLiteral("The data file cannot be written: ") + dataFile);
        // Resetting the statement lets it be bound and stepped again for the next person.
        sqlite3_reset(set.get());
    }
    if (sqlite3_exec(db.get(), "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure(QStringLiteral("The data file cannot be written: ") + dataFile);
    summary.people = int(ids.size());
    return summary;
}

} // namespace sample

#include "platform/report/Pictures.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMutex>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <list>
#include <mutex>
#include <utility>

namespace report {

namespace {

constexpr double kMetersPerInch = 0.0254;
constexpr double kDefaultDotsPerInch = 96;

// A run keeps a copy of each picture file up to this size (bar code digits, icons, photos made
// small), and of at most this much in all: it opens them only once, and its pages print them
// as they were read.
constexpr qint64 kKeptFileBytes = 64 * 1024;
constexpr qint64 kKeptRunBytes = 16 * 1024 * 1024;

thread_local PictureCache* t_currentCache = nullptr;

struct OpenCounts {
    QMutex mutex;
    QHash<QString, int> counts;
};

OpenCounts& openCounts()
{
    static OpenCounts counts;
    return counts;
}

void noteOpened(const QString& file)
{
    OpenCounts& opens = openCounts();
    const QMutexLocker lock(&opens.mutex);
    ++opens.counts[file];
}

QString unreadable(const QString& file, const QString& reason)
{
    return QStringLiteral("The picture \"%1\" cannot be read: %2.")
        .arg(QDir::toNativeSeparators(file), reason);
}

// A reader of a picture file, or of a run's copy of the file (bytes), turning the picture by
// its stored orientation.
class FileReader {
public:
    FileReader(const QString& file, const QByteArray& bytes)
    {
        if (bytes.isEmpty()) {
            noteOpened(file);
            m_reader.setFileName(file);
        } else {
            m_buffer.setData(bytes);
            m_buffer.open(QIODevice::ReadOnly);
            m_reader.setDevice(&m_buffer);
            // The name's extension is only a hint, as it is for a file: the content decides.
            m_reader.setFormat(QFileInfo(file).suffix().toLatin1());
        }
        m_reader.setAutoTransform(true);
    }
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    QImageReader* operator->() { return &m_reader; }

    // The size the picture shows at, turned by its orientation.
    QSize shownSize()
    {
        QSize size = m_reader.size();
        if (turned())
            size.transpose();
        return size;
    }
    bool turned() const
    {
        return m_reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    }

private:
    QBuffer m_buffer;
    QImageReader m_reader;
};

// Looks at a file: its size from the header; with mayKeep, a small file is read whole first and
// the copy kept for decoding.
PictureFileLook lookAt(const QString& file, bool mayKeep)
{
    PictureFileLook look;
    const auto fail = [&look](const QString& reason) {
        look.error = reason;
        look.bytes.clear();
        return look;
    };
    if (file.isEmpty())
        return fail(QStringLiteral("No picture file was named."));
    const QFileInfo info(file);
    if (!info.isFile())
        return fail(QStringLiteral("The picture \"%1\" does not exist.")
                        .arg(QDir::toNativeSeparators(file)));
    look.stamp = FileStamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
    if (mayKeep && info.size() <= kKeptFileBytes) {
        QFile whole(file);
        noteOpened(file);
        if (!whole.open(QIODevice::ReadOnly))
            return fail(unreadable(file, whole.errorString()));
        look.bytes = whole.readAll();
    }
    FileReader reader(file, look.bytes);
    if (!reader->canRead())
        return fail(unreadable(file, reader->errorString()));
    look.size = reader.shownSize();
    return look;
}

// The pixels a printed size needs at a resolution (the print resolution unless given).
QSize printPixels(QSizeF twips, double dotsPerInch = kPictureDotsPerInch)
{
    const double scale = dotsPerInch / kTwipsPerInch;
    return QSize(std::max(1, int(std::ceil(twips.width() * scale - 1e-6))),
                 std::max(1, int(std::ceil(twips.height() * scale - 1e-6))));
}

bool fitsIn(QSize pixels, QSize room)
{
    return pixels.width() <= room.width() && pixels.height() <= room.height();
}

// The size a picture prints at when it keeps its own size.
QSizeF ownTwips(const QImage& image)
{
    auto inches = [](int pixels, int dotsPerMeter) {
        const double dpi = dotsPerMeter > 0 ? dotsPerMeter * kMetersPerInch : kDefaultDotsPerInch;
        return pixels / dpi;
    };
    return QSizeF(inches(image.width(), image.dotsPerMeterX()) * kTwipsPerInch,
                  inches(image.height(), image.dotsPerMeterY()) * kTwipsPerInch);
}

// Where a picture of the given pixel size goes in a box when it is stretched or zoomed, and
// the pixels to keep of it.
struct Fit {
    QRectF drawRect;
    bool keepOwnSize = true;
    QSize pixels;
};

Fit fitFor(QSize own, QSizeF box, SizeMode mode, PictureAlignment alignment)
{
    Fit fit;
    const QRectF boxRect(QPointF(0, 0), box);
    if (mode == SizeMode::Zoom) {
        const QSizeF shown = QSizeF(own).scaled(box, Qt::KeepAspectRatio);
        fit.drawRect = alignedIn(boxRect, shown, alignment);
    } else {
        fit.drawRect = boxRect;
    }
    const QSize room = printPixels(fit.drawRect.size());
    fit.keepOwnSize = fitsIn(own, room);
    if (fit.keepOwnSize) {
        fit.pixels = own;
    } else if (mode == SizeMode::Zoom) {
        const QSizeF scaled = QSizeF(own).scaled(QSizeF(room), Qt::KeepAspectRatio);
        fit.pixels = QSize(std::max(1, int(std::lround(scaled.width()))),
                           std::max(1, int(std::lround(scaled.height()))));
    } else {
        fit.pixels =
            QSize(std::min(own.width(), room.width()), std::min(own.height(), room.height()));
    }
    return fit;
}

PictureData reduced(QImage image, QRectF drawRect)
{
    PictureData placed;
    placed.drawRect = drawRect;
    const QSize room = printPixels(drawRect.size());
    if (fitsIn(image.size(), room)) {
        placed.image = std::move(image);
        placed.smooth = false;
        return placed;
    }
    const QSize pixels(std::min(image.width(), room.width()),
                       std::min(image.height(), room.height()));
    placed.image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    placed.smooth = true;
    return placed;
}

// A picture already in memory, fitted to its box; part is set to the pixels kept of it when
// only some of them show.
PictureData placeImage(const QImage& image, QSizeF box, SizeMode mode, PictureAlignment alignment,
                       QRect* part = nullptr)
{
    if (mode != SizeMode::Clip) {
        const Fit fit = fitFor(image.size(), box, mode, alignment);
        PictureData placed;
        placed.drawRect = fit.drawRect;
        placed.smooth = !fit.keepOwnSize;
        placed.image = fit.keepOwnSize ? image
                                       : image.scaled(fit.pixels, Qt::IgnoreAspectRatio,
                                                      Qt::SmoothTransformation);
        return placed;
    }
    // At its own size, cut off at the box: only the pixels that show are kept.
    const QSizeF own = ownTwips(image);
    const QRectF whole = alignedIn(QRectF(QPointF(0, 0), box), own, alignment);
    const QRectF shown = whole.intersected(QRectF(QPointF(0, 0), box));
    if (shown.isEmpty())
        return {};
    const double xScale = image.width() / own.width();
    const double yScale = image.height() / own.height();
    const QRect pixels = QRect(QPoint(int(std::floor((shown.left() - whole.left()) * xScale)),
                                      int(std::floor((shown.top() - whole.top()) * yScale))),
                               QPoint(int(std::ceil((shown.right() - whole.left()) * xScale)) - 1,
                                      int(std::ceil((shown.bottom() - whole.top()) * yScale)) - 1))
                             .intersected(image.rect());
    if (pixels.isEmpty())
        return {};
    const QRectF drawRect(whole.left() + pixels.left() / xScale,
                          whole.top() + pixels.top() / yScale, pixels.width() / xScale,
                          pixels.height() / yScale);
    if (part)
        *part = pixels;
    return reduced(image.copy(pixels), drawRect);
}

// The pixels a picture is decoded to for an output of the given resolution.
QSize pixelsAt(const PictureData& picture, double dotsPerInch)
{
    if (picture.whole || !picture.smooth || dotsPerInch >= kPictureDotsPerInch)
        return picture.pixels;
    // Reduced pictures are decoded smaller still for a coarser output (the screen), never
    // larger than they print.
    const QSize room = printPixels(picture.drawRect.size(), std::max(dotsPerInch, 1.0));
    return QSize(std::min(picture.pixels.width(), room.width()),
                 std::min(picture.pixels.height(), room.height()));
}

// The name of a picture's pixels at a size among the decoded pictures: the same file as it was
// then, decoded the same way to the same size, is the same picture for every document.
QString decodedKey(const PictureData& picture, QSize pixels)
{
    QString key = picture.file;
    key += QStringLiteral("\n%1:%2:%3x%4")
               .arg(picture.stamp.size)
               .arg(picture.stamp.changed)
               .arg(pixels.width())
               .arg(pixels.height());
    if (picture.whole) {
        key += QStringLiteral(":whole:%1,%2,%3x%4")
                   .arg(picture.part.x())
                   .arg(picture.part.y())
                   .arg(picture.part.width())
                   .arg(picture.part.height());
    }
    return key;
}

// Decodes a picture file (or the run's copy of it) at a size. Safe on any thread.
QImage decodeAt(const PictureData& picture, QSize pixels, QString* error = nullptr)
{
    FileReader reader(picture.file, picture.bytes);
    QImage image;
    if (picture.whole) {
        image = reader->read();
        if (!image.isNull() && !picture.part.isNull())
            image = image.copy(picture.part);
        if (!image.isNull() && image.size() != pixels)
            image = image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        // Decoded straight at the smaller size (JPEG files are never decoded whole).
        if (pixels != reader.shownSize())
            reader->setScaledSize(reader.turned() ? pixels.transposed() : pixels);
        image = reader->read();
    }
    if (image.isNull() && error)
        *error = unreadable(picture.file, reader->errorString());
    return image;
}

// Whether the file is still the one the pages were made with. A small file kept whole is drawn
// from its copy, as it was read.
bool unchanged(const PictureData& picture)
{
    return !picture.bytes.isEmpty() || FileStamp::of(picture.file) == picture.stamp;
}

// The decoded pictures shared by every document: pictures recently drawn or about to be, up to
// kDecodedPictureBytes, the least recently used let go first. A picture being decoded is
// waited for rather than decoded twice.
class DecodedPictures {
public:
    using Decode = std::function<QImage()>;

    static DecodedPictures& instance()
    {
        static DecodedPictures pictures;
        return pictures;
    }

    ~DecodedPictures() { stop(); }
    DecodedPictures(const DecodedPictures&) = delete;
    DecodedPictures& operator=(const DecodedPictures&) = delete;

    // The pixels of key, decoded here unless they are held or being decoded.
    QImage get(const QString& key, const Decode& decode)
    {
        std::shared_ptr<std::promise<QImage>> promise;
        const std::shared_future<QImage> pixels = claim(key, promise);
        if (!promise) {
            try {
                return pixels.get();
            } catch (const std::future_error&) {
                return {}; // dropped as the program ended
            }
        }
        return fulfil(key, *promise, attempt(decode));
    }

    // Starts decoding key on another thread unless it is held or being decoded.
    void start(const QString& key, Decode decode)
    {
        std::shared_ptr<std::promise<QImage>> promise;
        claim(key, promise);
        if (!promise)
            return;
        m_pool.start([this, key, promise, decode = std::move(decode)] {
            fulfil(key, *promise, attempt(decode));
        });
    }

    // Keeps pixels decoded elsewhere, unless key is held already.
    void put(const QString& key, const QImage& image)
    {
        std::shared_ptr<std::promise<QImage>> promise;
        claim(key, promise);
        if (promise)
            fulfil(key, *promise, image);
    }

    DecodedPictureUse use() const
    {
        const std::lock_guard lock(m_mutex);
        DecodedPictureUse use;
        for (const Slot& slot : m_slots) {
            if (slot.ready)
                ++use.pictures;
        }
        use.bytes = m_bytes;
        return use;
    }

    void forget()
    {
        const std::lock_guard lock(m_mutex);
        for (auto age = m_ages.begin(); age != m_ages.end();) {
            const auto slot = m_slots.find(*age);
            if (slot->ready) {
                m_bytes -= slot->bytes;
                m_slots.erase(slot);
                age = m_ages.erase(age);
            } else {
                ++age;
            }
        }
    }

private:
    // What a slot costs besides its pixels, so that pictures that could not be decoded (kept,
    // so that they are not tried again for every page) count too.
    static constexpr qint64 kSlotBytes = 256;

    struct Slot {
        std::shared_future<QImage> pixels;
        std::list<QString>::iterator age;
        qint64 bytes = 0;
        bool ready = false;
    };

    DecodedPictures()
    {
        m_pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        // When the program ends, decoding not yet begun is dropped and what is under way is
        // finished while the picture readers are still there.
        qAddPostRoutine([] { instance().stop(); });
    }

    void stop()
    {
        m_pool.clear();
        m_pool.waitForDone();
        // The slots of what was dropped are let go too: nothing will fill them.
        const std::lock_guard lock(m_mutex);
        for (auto age = m_ages.begin(); age != m_ages.end();) {
            const auto slot = m_slots.find(*age);
            if (slot->ready) {
                ++age;
            } else {
                m_slots.erase(slot);
                age = m_ages.erase(age);
            }
        }
    }

    static QImage attempt(const Decode& decode)
    {
        try {
            return decode();
        } catch (...) {
            // A picture that cannot be decoded (out of memory for it) is drawn as missing.
            return {};
        }
    }

    // The slot of key, made newest; a new one comes with the promise to fill it.
    std::shared_future<QImage> claim(const QString& key,
                                     std::shared_ptr<std::promise<QImage>>& promise)
    {
        const std::lock_guard lock(m_mutex);
        if (const auto found = m_slots.find(key); found != m_slots.end()) {
            m_ages.splice(m_ages.begin(), m_ages, found->age);
            return found->pixels;
        }
        promise = std::make_shared<std::promise<QImage>>();
        m_ages.push_front(key);
        Slot slot;
        slot.pixels = promise->get_future().share();
        slot.age = m_ages.begin();
        m_slots.insert(key, slot);
        return slot.pixels;
    }

    QImage fulfil(const QString& key, std::promise<QImage>& promise, QImage image)
    {
        promise.set_value(image);
        const std::lock_guard lock(m_mutex);
        const auto slot = m_slots.find(key);
        if (slot == m_slots.end())
            return image;
        slot->ready = true;
        slot->bytes = image.sizeInBytes() + kSlotBytes;
        m_bytes += slot->bytes;
        // The oldest decoded pictures go first; those still being decoded stay.
        for (auto age = m_ages.end(); m_bytes > kDecodedPictureBytes && age != m_ages.begin();) {
            --age;
            const auto old = m_slots.find(*age);
            if (!old->ready)
                continue;
            m_bytes -= old->bytes;
            m_slots.erase(old);
            age = m_ages.erase(age);
        }
        return image;
    }

    mutable std::mutex m_mutex;
    QHash<QString, Slot> m_slots;
    std::list<QString> m_ages; // newest first
    qint64 m_bytes = 0;
    QThreadPool m_pool;
};

} // namespace

FileStamp FileStamp::of(const QString& file)
{
    const QFileInfo info(file);
    if (!info.isFile())
        return {};
    return FileStamp{info.size(), info.lastModified().toMSecsSinceEpoch()};
}

QImage pictureImage(const PictureData& picture, double dotsPerInch)
{
    if (!picture.fromFile())
        return picture.image;
    if (picture.blank || picture.pixels.isEmpty() || !unchanged(picture))
        return {};
    const QSize pixels = pixelsAt(picture, dotsPerInch);
    return DecodedPictures::instance().get(
        decodedKey(picture, pixels), [&picture, pixels] { return decodeAt(picture, pixels); });
}

void prefetchPicture(const SharedPicture& picture, double dotsPerInch)
{
    if (!picture || !picture->fromFile() || picture->blank || picture->pixels.isEmpty() ||
        !unchanged(*picture))
        return;
    const QSize pixels = pixelsAt(*picture, dotsPerInch);
    DecodedPictures::instance().start(decodedKey(*picture, pixels),
                                      [picture, pixels] { return decodeAt(*picture, pixels); });
}

qint64 pictureBytesAt(const PictureData& picture, double dotsPerInch)
{
    if (!picture.fromFile())
        return picture.image.sizeInBytes();
    const QSize pixels = pixelsAt(picture, dotsPerInch);
    return qint64(pixels.width()) * pixels.height() * 4;
}

DecodedPictureUse decodedPictureUse()
{
    return DecodedPictures::instance().use();
}

void forgetDecodedPictures()
{
    DecodedPictures::instance().forget();
}

QRectF alignedIn(const QRectF& box, QSizeF size, PictureAlignment alignment)
{
    QRectF r(box.topLeft(), size);
    switch (alignment) {
    case PictureAlignment::TopLeft:
        break;
    case PictureAlignment::TopRight:
        r.moveRight(box.right());
        break;
    case PictureAlignment::Center:
        r.moveCenter(box.center());
        break;
    case PictureAlignment::BottomLeft:
        r.moveBottom(box.bottom());
        break;
    case PictureAlignment::BottomRight:
        r.moveBottomRight(box.bottomRight());
        break;
    }
    return r;
}

struct PictureCache::Entry {
    std::shared_ptr<PictureData> picture = std::make_shared<PictureData>();
    QSizeF box;
    SizeMode mode = SizeMode::Clip;
    PictureAlignment alignment = PictureAlignment::TopLeft;
    PictureRequester requester; // the first place that needs the picture
    bool reportFailure = false;
    bool pending = false;
    QString error; // set by a worker thread, read after all of them finished
};

PictureCache::PictureCache() = default;
PictureCache::~PictureCache() = default;

int PictureCache::count() const
{
    return int(m_entries.size());
}

SharedPicture PictureCache::place(const PictureSource& source, QSizeF box, SizeMode mode,
                                  PictureAlignment alignment, const PictureRequester& requester,
                                  bool reportFailure)
{
    if (source.isNull() || box.width() <= 0 || box.height() <= 0)
        return nullptr;
    const QString key =
        (source.file.isEmpty() ? QStringLiteral("image:%1").arg(source.image.cacheKey())
                               : QStringLiteral("file:") + source.file) +
        QStringLiteral("|%1|%2|%3x%4")
            .arg(int(mode))
            .arg(int(alignment))
            .arg(box.width(), 0, 'f', 2)
            .arg(box.height(), 0, 'f', 2);
    if (auto it = m_entries.constFind(key); it != m_entries.constEnd()) {
        Entry& known = **it;
        if (reportFailure && !known.reportFailure) {
            known.reportFailure = true;
            known.requester = requester;
            if (!known.pending && known.picture->fromFile()) {
                known.pending = true;
                m_pending.push_back(*it);
            }
        }
        return known.picture;
    }
    auto entry = std::make_shared<Entry>();
    PictureData& picture = *entry->picture;
    if (source.file.isEmpty()) {
        picture = placeImage(source.image, box, mode, alignment);
    } else {
        const PictureFileLook found = look(source.file);
        picture.file = source.file;
        picture.bytes = found.bytes;
        picture.stamp = found.stamp;
        entry->box = box;
        entry->mode = mode;
        entry->alignment = alignment;
        entry->reportFailure = reportFailure;
        if (reportFailure)
            entry->requester = requester;
        const QSize own = found.size.value_or(QSize());
        picture.whole = mode == SizeMode::Clip || own.isEmpty();
        if (!picture.whole) {
            // Placed from the header alone; the pixels are decoded when a page is painted.
            const Fit fit = fitFor(own, box, mode, alignment);
            picture.drawRect = fit.drawRect;
            picture.smooth = !fit.keepOwnSize;
            picture.pixels = fit.pixels;
        }
        // Where the picture goes is known only from its pixels; a failure that is an error of
        // the run must be found during it.
        entry->pending = picture.whole || reportFailure;
        if (entry->pending)
            m_pending.push_back(entry);
    }
    m_entries.insert(key, entry);
    return entry->picture;
}

std::vector<PictureFailure> PictureCache::checkFiles()
{
    const std::vector<std::shared_ptr<Entry>> pending = std::exchange(m_pending, {});
    DecodedPictures& decoded = DecodedPictures::instance();
    // Files are read several at a time; each worker writes only its own entry, and nothing is
    // read until all are done. What they decode stays among the decoded pictures for the
    // pages to be painted with.
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
    for (const std::shared_ptr<Entry>& entry : pending) {
        Entry* e = entry.get();
        e->pending = false;
        pool.start([e, &decoded] {
            PictureData& picture = *e->picture;
            try {
                if (!unchanged(picture)) {
                    e->error = unreadable(picture.file, QStringLiteral("it changed while the "
                                                                       "report was made"));
                } else if (picture.whole) {
                    FileReader reader(picture.file, picture.bytes);
                    const QImage image = reader->read();
                    if (image.isNull()) {
                        e->error = unreadable(picture.file, reader->errorString());
                    } else {
                        QRect part;
                        const PictureData placed =
                            placeImage(image, e->box, e->mode, e->alignment, &part);
                        picture.drawRect = placed.drawRect;
                        picture.smooth = placed.smooth;
                        picture.pixels = placed.image.size();
                        picture.part = part;
                        if (!placed.image.isNull())
                            decoded.put(decodedKey(picture, picture.pixels), placed.image);
                    }
                } else {
                    const QImage image = decodeAt(picture, picture.pixels, &e->error);
                    if (!image.isNull())
                        DecodedPictures::instance().put(decodedKey(picture, picture.pixels), image);
                }
            } catch (const std::exception& failure) {
                e->error = unreadable(picture.file, QString::fromUtf8(failure.what()));
            }
            if (!e->error.isEmpty() || picture.pixels.isEmpty())
                picture.blank = true;
        });
    }
    pool.waitForDone();
    std::vector<PictureFailure> failures;
    for (const std::shared_ptr<Entry>& entry : pending) {
        if (entry->reportFailure && !entry->error.isEmpty())
            failures.push_back({entry->requester, entry->error});
    }
    return failures;
}

PictureFileLook PictureCache::look(const QString& file)
{
    if (auto it = m_files.constFind(file); it != m_files.constEnd())
        return *it;
    PictureFileLook found = lookAt(file, m_keptBytes < kKeptRunBytes);
    m_keptBytes += found.bytes.size();
    m_files.insert(file, found);
    return found;
}

PictureCache* PictureCache::current()
{
    return t_currentCache;
}

PictureCache::RunScope::RunScope(PictureCache& cache) : m_previous(t_currentCache)
{
    t_currentCache = &cache;
}

PictureCache::RunScope::~RunScope()
{
    t_currentCache = m_previous;
}

std::optional<QSize> pictureFileSize(const QString& file, QString* error)
{
    PictureCache* run = PictureCache::current();
    const PictureFileLook look = run ? run->look(file) : lookAt(file, false);
    if (error && !look.size)
        *error = look.error;
    return look.size;
}

QImage readPictureFile(const QString& file)
{
    QByteArray bytes;
    if (PictureCache* run = PictureCache::current()) {
        const PictureFileLook look = run->look(file);
        if (!look.size)
            return {};
        bytes = look.bytes;
    }
    FileReader reader(file, bytes);
    return reader->read();
}

int pictureFileOpens(const QString& file)
{
    OpenCounts& opens = openCounts();
    const QMutexLocker lock(&opens.mutex);
    return opens.counts.value(file);
}

} // namespace report

#pragma once

#include "platform/report/Units.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace report {

// Pictures are printed from pixels decoded at this resolution of the size they print at, never
// more: a 4000 x 3000 photo printed 1 inch wide is decoded about 300 pixels wide.
inline constexpr double kPictureDotsPerInch = 300;

// The decoded pictures kept for painting pages, shared by every document, take at most this
// much memory (between two and three pages of a photo directory at print resolution); the
// pictures of the page being painted are held on top until it is painted.
inline constexpr qint64 kDecodedPictureBytes = 16 * 1024 * 1024;

// Where a picture comes from: a file, or a picture made in code.
struct PictureSource {
    QString file; // full path; empty for a picture made in code
    QImage image; // the picture made in code

    bool isNull() const { return file.isEmpty() && image.isNull(); }
};

// A file as a run found it. Another file put in its place later is not the picture the pages
// were made with.
struct FileStamp {
    qint64 size = -1;   // -1: no such file
    qint64 changed = 0; // last modification, milliseconds since the epoch

    static FileStamp of(const QString& file);
    bool operator==(const FileStamp&) const = default;
};

// A picture as it goes onto the pages. One made in code keeps its pixels, reduced to the size
// it prints at. One from a file keeps no pixels: only what it takes to decode it again whenever
// a page that shows it is painted (the path, the run's copy of a small file, the file's stamp
// and the pixels it prints with), so that pages of photos cost no more memory than pages of
// text. Every item that shows the same picture at the same size in the same way shares one.
struct PictureData {
    QRectF drawRect;    // twips from the control's top left corner; drawn clipped to the control
    bool smooth = true; // false for pictures kept at their own size: drawn without smoothing
    QImage image;       // a picture made in code; null for a file

    QString file;       // the picture file; empty for a picture made in code
    QByteArray bytes;   // the run's copy of a small file, decoded as it was read
    FileStamp stamp;    // the file as the run found it
    QSize pixels;       // the pixels it prints with, at kPictureDotsPerInch or its own size
    QRect part;         // decoded whole: the part that shows (null: all of it)
    bool whole = false; // decoded at its own size, then cut to `part` and reduced
    bool blank = false; // nothing to draw (found unreadable during the run)

    bool fromFile() const { return !file.isEmpty(); }
    // The memory the picture holds itself: pixels made in code, a small file's copy.
    qint64 heldBytes() const { return image.sizeInBytes() + bytes.size(); }
};
using SharedPicture = std::shared_ptr<const PictureData>;

// The pixels to draw a picture with on an output of the given resolution: a file is decoded at
// the size it prints at there (at most kPictureDotsPerInch; a picture kept at its own size at
// that size), once for all documents while the decoded pictures have room for it. Null when
// there is nothing to draw: the file cannot be read, or is no longer the file the pages were
// made with (changed or removed since), which is then left out the same way on screen, printer
// and PDF.
QImage pictureImage(const PictureData& picture, double dotsPerInch = kPictureDotsPerInch);
// Starts decoding in the background what pictureImage will ask for at that resolution.
void prefetchPicture(const SharedPicture& picture, double dotsPerInch);
// About how much memory the picture's pixels take at that resolution.
qint64 pictureBytesAt(const PictureData& picture, double dotsPerInch);

// What the decoded pictures shared by every document hold now.
struct DecodedPictureUse {
    int pictures = 0;
    qint64 bytes = 0;
};
DecodedPictureUse decodedPictureUse();
// Lets go of every decoded picture, as at the program's start (decodes under way finish).
void forgetDecodedPictures();

// Who asked for a picture: the handler whose section was being placed, and its page.
struct PictureRequester {
    QString handler;
    int page = 0;
};

// What a run found out about a picture file the first time it looked at it.
struct PictureFileLook {
    std::optional<QSize> size; // as shown (turned by its orientation); nullopt: not readable
    QString error;             // why it cannot be read
    QByteArray bytes;          // the whole file, when it is small enough to keep
    FileStamp stamp;
};

// A picture file that could not be read, with the first place that asked for it.
struct PictureFailure {
    PictureRequester requester;
    QString message;
};

// The pictures of one run of a layout: what each control shows, at the size it prints at,
// shared between every control that shows the same picture at the same size in the same way
// (the digit pictures of a bar code, printed hundreds of times, are one).
//
// How a picture fills its control:
//   Stretch: the whole control, aspect not kept;
//   Zoom: as large as fits, aspect kept, placed by the picture alignment;
//   Clip: at its own size (from the resolution stored with it, 96 dpi when none is), placed by
//   the alignment and cut off at the control's edges; only the part that shows is kept.
// A picture whose pixels are fewer than kPictureDotsPerInch of its printed size needs is kept
// as it is (smooth false), so that enlarging it keeps hard edges; a larger one is reduced
// while it is decoded (a JPEG file is never decoded whole).
//
// Pictures made in code are placed at once. A file is placed from its header alone; its pixels
// are decoded when pages are painted. At the run's end (checkFiles) the files whose failure is
// an error of the run are decoded once, several at a time, and so are those whose placing
// needs their pixels (Clip, a header without a size).
//
// A run looks at each picture file once (look): the digits of a bar code are loaded six times
// a person, but their files are opened once a run. A small file is read whole then and decoded
// from that copy ever after, so it is opened only once in all.
class PictureCache {
public:
    PictureCache();
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The picture of a source at a size. A file that cannot be read is returned by
    // checkFiles only when some place that shows it needs it (reportFailure).
    SharedPicture place(const PictureSource& source, QSizeF box, SizeMode mode,
                        PictureAlignment alignment, const PictureRequester& requester = {},
                        bool reportFailure = true);
    // Decodes the files placed since the last call that must be decoded during the run; a file
    // that cannot be read leaves its pictures empty and is returned once, with the first place
    // that asked for it.
    std::vector<PictureFailure> checkFiles();
    // The number of different pictures placed so far.
    int count() const;

    // What the file holds: found out the first time, then known for the cache's life.
    PictureFileLook look(const QString& file);

    // The cache of the run in progress on this thread, or nullptr outside a run.
    static PictureCache* current();
    // Makes a cache the current one for as long as it lives.
    class RunScope {
    public:
        explicit RunScope(PictureCache& cache);
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

    private:
        PictureCache* m_previous;
    };

private:
    struct Entry;
    QHash<QString, std::shared_ptr<Entry>> m_entries;
    std::vector<std::shared_ptr<Entry>> m_pending;
    QHash<QString, PictureFileLook> m_files;
    qint64 m_keptBytes = 0;
};

// The size of a picture file from its header, without decoding it; nullopt (and the reason)
// when the file cannot be read as a picture. In a run, the run's look at the file.
std::optional<QSize> pictureFileSize(const QString& file, QString* error = nullptr);

// The whole picture of a file at its own size, turned by its orientation; null when it cannot
// be read whole. In a run, decoded from the run's copy of a small file.
QImage readPictureFile(const QString& file);

// How often the picture layer has opened this file since the program started.
int pictureFileOpens(const QString& file);

// The rectangle of the given size placed in a box by a picture alignment.
QRectF alignedIn(const QRectF& box, QSizeF size, PictureAlignment alignment);

} // namespace report

#pragma once

#include <QString>

namespace sample {

// Writes a photo-like JPEG of 1600 x 1200 pixels (about 1.1 MB: a sky, a face and the grain a
// camera leaves) and returns its size in bytes, or -1 when it could not be written. Each seed
// gives its own grain; the same seed always gives the same file.
qint64 writeSamplePhoto(const QString& file, quint32 seed);

struct PhotoSummary {
    int people = 0;
    qint64 bytes = 0; // the photos' bytes on disk, hard links counted once
};

// Gives every person of the data file in programFolder a photo as the directory keeps them: a
// file named by the person's id in the photo folder beside the data file, its full path in
// Youth_PhotoFile. Eight different photos go round; with `link` the people after the first
// thousand get hard links to earlier people's files (as many names, less disk), else copies.
// Throws std::runtime_error when a file or the data file cannot be written.
PhotoSummary giveEveryonePhotos(const QString& programFolder, bool link);

} // namespace sample

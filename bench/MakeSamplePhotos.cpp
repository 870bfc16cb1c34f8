// make-sample-photos: gives every person of a program folder's data file a photo.
//
//   make-sample-photos PROGRAMFOLDER [--link]
//
// Writes PROGRAMFOLDER/Photos/ID.jpg for every person (1600 x 1200 JPEGs of about 1.1 MB, as
// a camera makes them and the directory copies them) and stores each file's full path in the
// person's Youth_PhotoFile. With --link the people after the first thousand get hard links to
// earlier files: a group ten times as large (make-ten-times) then needs 1.1 GB, not 22 GB.
#include "bench/SamplePhotos.h"

#include <QDir>
#include <QGuiApplication>
#include <QTextStream>

#include <stdexcept>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool link = args.contains(QStringLiteral("--link"));
    QStringList folders = args;
    folders.removeAll(QStringLiteral("--link"));
    if (folders.size() != 1 || folders.front().startsWith(QLatin1Char('-'))) {
        err << "usage: make-sample-photos PROGRAMFOLDER [--link]\n";
        return 2;
    }
    try {
        const QString folder = QDir(folders.front()).absolutePath();
        const sample::PhotoSummary s = sample::giveEveryonePhotos(folder, link);
        out << "Gave " << s.people << " people a photo in " << folder << "/Photos ("
            << s.bytes / (1024 * 1024) << " MB on disk).\n";
    } catch (const std::exception& e) {
        err << "make-sample-photos: " << e.what() << '\n';
        return 1;
    }
    return 0;
}

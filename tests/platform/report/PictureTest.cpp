#include "tests/support/TestEnvironment.h"

#include "platform/report/Engine.h"
#include "platform/report/Report.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <algorithm>

using namespace report;

namespace {

// A photo-like picture file in the test's program folder: a colour gradient with a frame.
QString writePicture(const QString& name, QSize size, const char* format = "JPG")
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, Qt::darkBlue);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    const QString file = testenv::programFile(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(image.save(file, format, 60));
    return file;
}

// A photo of grain around a colour, as a camera leaves it: too large a file for a run to keep a
// copy of (above 64 kB).
QString writeGrainyPhoto(const QString& name, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    QRandomGenerator grain(5);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int d = int(grain.bounded(60)) - 30;
            image.setPixel(x, y,
                           qRgb(std::clamp(color.red() + d, 0, 255),
                                std::clamp(color.green() + d, 0, 255),
                                std::clamp(color.blue() + d, 0, 255)));
        }
    }
    const QString file = testenv::programFile(name);
    QDir().mkpath(QFileInfo(file).absolutePath());
    EXPECT_TRUE(image.save(file, "JPG", 95));
    EXPECT_GT(QFileInfo(file).size(), 64 * 1024);
    return file;
}

// One picture control per row, all showing the same file.
struct PictureRows : Report {
    PictureRows(const QString& file, QRectF bounds, SizeMode mode, int rows,
                PictureAlignment alignment = PictureAlignment::TopLeft)
        : m_rows(rows)
    {
        auto& image = Detail().Controls().add<Image>(QStringLiteral("Photo"));
        image.setBounds(bounds.left(), bounds.top(), bounds.width(), bounds.height());
        image.setSizeMode(mode);
        image.setPictureAlignment(alignment);
        loaded = image.loadPicture(file);
        Detail().onFormat([this] {
            if (++m_done <= m_rows)
                Detail().request();
        });
    }
    bool loaded = false;
    int m_rows;
    int m_done = 0;
};

// One picture control per row, each row showing its own file, one row a page.
struct PhotoPages : Report {
    explicit PhotoPages(QStringList files, QSizeF box = {2880, 2160}) : m_files(std::move(files))
    {
        Detail().setHeight(12000);
        auto& image = Detail().Controls().add<Image>(QStringLiteral("Photo"));
        image.setBounds(0, 0, box.width(), box.height());
        image.setSizeMode(SizeMode::Zoom);
        image.setPictureRequired(false);
        Detail().onFormat([this, &image] {
            if (m_done >= m_files.size())
                return;
            image.loadPicture(m_files[m_done++]);
            Detail().request();
        });
    }
    QStringList m_files;
    qsizetype m_done = 0;
};

// The colour of a page at the middle of its photo, painted at 30 dots per inch.
QColor photoMiddle(const Document& doc, int page)
{
    const auto found = doc.items(QStringLiteral("Photo"), page);
    const QPointF middle = std::get<ImageItem>(*found.front().item).rect.center();
    return doc.renderPage(page, 30).pixelColor(int(middle.x() / 48), int(middle.y() / 48));
}

// The pixels a page's photo prints with.
QImage printedPhoto(const Document& doc, int page)
{
    return std::get<ImageItem>(*doc.items(QStringLiteral("Photo"), page).front().item).image();
}

bool reddish(const QColor& c)
{
    return c.red() > 150 && c.green() < 110 && c.blue() < 110;
}

std::vector<const ImageItem*> pictures(const Document& doc)
{
    std::vector<const ImageItem*> out;
    for (const FoundItem& f : doc.items(QStringLiteral("Photo")))
        out.push_back(&std::get<ImageItem>(*f.item));
    return out;
}

} // namespace

TEST(ReportPictures, ALargePhotoIsKeptAtTheSizeItPrintsAt)
{
    const QString file = writePicture(QStringLiteral("Photos/big.jpg"), QSize(4000, 3000));
    // 255 x 300 twips at 300 dpi: 54 x 63 pixels, aspect not kept.
    PictureRows tiny(file, {0, 0, 255, 300}, SizeMode::Stretch, 1);
    ASSERT_TRUE(tiny.loaded);
    auto doc = run(tiny);
    ASSERT_TRUE(doc->errors().empty());
    const ImageItem& item = *pictures(*doc).front();
    EXPECT_EQ(item.image().size(), QSize(54, 63));
    EXPECT_LT(item.image().sizeInBytes(), 100'000);
    EXPECT_EQ(item.drawRect(), item.rect);
    EXPECT_TRUE(item.smooth());

    // A photo frame of 1440 x 1080 twips: 300 x 225 pixels, under 300 kB instead of 48 MB.
    PictureRows card(file, {60, 90, 1440, 1080}, SizeMode::Zoom, 1);
    const ImageItem& photo = *pictures(*run(card)).front();
    EXPECT_EQ(photo.image().size(), QSize(300, 225));
    EXPECT_LT(photo.image().sizeInBytes(), 300'000);
}

TEST(ReportPictures, ZoomKeepsTheAspectAndPlacesThePictureByItsAlignment)
{
    const QString file = writePicture(QStringLiteral("wide.jpg"), QSize(800, 400));
    PictureRows centred(file, {0, 0, 1440, 1440}, SizeMode::Zoom, 1, PictureAlignment::Center);
    const ImageItem& item = *pictures(*run(centred)).front();
    // 1440 wide, 720 high, in the middle of the box.
    EXPECT_EQ(item.drawRect(), QRectF(item.rect.left(), item.rect.top() + 360, 1440, 720));
    EXPECT_EQ(item.image().size(), QSize(300, 150));

    PictureRows bottom(file, {0, 0, 1440, 1440}, SizeMode::Zoom, 1, PictureAlignment::BottomLeft);
    const ImageItem& low = *pictures(*run(bottom)).front();
    EXPECT_EQ(low.drawRect().bottom(), low.rect.bottom());

    // The same pixels marked as taken with the camera turned (orientation 6, a quarter turn
    // clockwise): shown upright, as high as the box and half as wide.
    QFile jpeg(file);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    QByteArray bytes = jpeg.readAll();
    jpeg.close();
    const char orientation[] = "\xFF\xE1\x00\x22"
                               "Exif\0\0"
                               "MM\x00\x2A\x00\x00\x00\x08"
                               "\x00\x01\x01\x12\x00\x03\x00\x00\x00\x01\x00\x06\x00\x00"
                               "\x00\x00\x00\x00";
    bytes.insert(2, orientation, sizeof orientation - 1);
    const QString turnedFile = testenv::programFile(QStringLiteral("turned.jpg"));
    QFile turned(turnedFile);
    ASSERT_TRUE(turned.open(QIODevice::WriteOnly));
    turned.write(bytes);
    turned.close();
    PictureRows upright(turnedFile, {0, 0, 1440, 1440}, SizeMode::Zoom, 1,
                        PictureAlignment::Center);
    const ImageItem& tall = *pictures(*run(upright)).front();
    EXPECT_EQ(tall.drawRect(), QRectF(tall.rect.left() + 360, tall.rect.top(), 720, 1440));
    EXPECT_EQ(tall.image().size(), QSize(150, 300));
}

TEST(ReportPictures, ClipKeepsOnlyThePartThatShows)
{
    // 600 x 300 pixels at 96 dpi print 9000 x 4500 twips; the box shows 1440 x 1440 of it.
    const QString file = writePicture(QStringLiteral("poster.png"), QSize(600, 300), "PNG");
    PictureRows clipped(file, {0, 0, 1440, 1440}, SizeMode::Clip, 1);
    const ImageItem& item = *pictures(*run(clipped)).front();
    EXPECT_EQ(item.drawRect().topLeft(), item.rect.topLeft());
    EXPECT_NEAR(item.drawRect().width(), 1440, 15);
    EXPECT_NEAR(item.drawRect().height(), 1440, 15);
    EXPECT_NEAR(item.image().width(), 96, 1);
    EXPECT_NEAR(item.image().height(), 96, 1);
    EXPECT_FALSE(item.smooth());
}

TEST(ReportPictures, ASmallPictureIsKeptAsItIsAndSharedByEveryPageThatShowsIt)
{
    // A barcode digit: 32 x 20 pixels printed 255 x 300 twips, on three pages.
    const QString file = writePicture(QStringLiteral("Barcode_GIFS/7.gif"), QSize(32, 20), "PNG");
    PictureRows rows(file, {900, 315, 255, 300}, SizeMode::Stretch, 150);
    rows.Detail().setHeight(5000);
    auto doc = run(rows);
    ASSERT_GE(doc->pageCount(), 3);
    const auto all = pictures(*doc);
    ASSERT_EQ(all.size(), 150u);
    for (const ImageItem* item : all) {
        EXPECT_EQ(item->image().size(), QSize(32, 20));
        EXPECT_FALSE(item->smooth());
        // One decoded picture for all of them.
        EXPECT_EQ(item->picture, all.front()->picture);
    }
}

TEST(ReportPictures, APictureThatCannotBeReadLeavesTheControlEmptyAndIsARunError)
{
    // Missing: found out when the layout loads it.
    PictureRows missing(testenv::programFile(QStringLiteral("Photos/gone.jpg")), {0, 0, 1440, 1080},
                        SizeMode::Zoom, 2);
    EXPECT_FALSE(missing.loaded);
    auto doc = run(missing);
    EXPECT_TRUE(pictures(*doc).front()->image().isNull());
    ASSERT_EQ(doc->errors().size(), 1u);
    EXPECT_EQ(doc->errors().front().handler, QStringLiteral("Detail_Format"));
    EXPECT_TRUE(doc->errors().front().message.contains(QStringLiteral("gone.jpg")));

    // Not a picture at all.
    const QString text = testenv::programFile(QStringLiteral("notes.jpg"));
    QFile out(text);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("These are not the pixels you are looking for.");
    out.close();
    PictureRows notPicture(text, {0, 0, 1440, 1080}, SizeMode::Zoom, 1);
    EXPECT_FALSE(notPicture.loaded);
    EXPECT_EQ(run(notPicture)->errors().size(), 1u);

    // A picture whose header reads but whose pixels are cut off: found out when it is placed,
    // said once however often it shows.
    const QString whole = writePicture(QStringLiteral("cut.png"), QSize(400, 300), "PNG");
    QFile cut(whole);
    ASSERT_TRUE(cut.open(QIODevice::ReadWrite));
    cut.resize(120);
    cut.close();
    PictureRows broken(whole, {0, 0, 1440, 1080}, SizeMode::Zoom, 3);
    EXPECT_TRUE(broken.loaded);
    auto brokenDoc = run(broken);
    ASSERT_EQ(brokenDoc->errors().size(), 1u);
    EXPECT_TRUE(brokenDoc->errors().front().message.contains(QStringLiteral("cut.png")));
    for (const ImageItem* item : pictures(*brokenDoc))
        EXPECT_TRUE(item->image().isNull());
}

TEST(ReportPictures, APictureMadeInCodeIsReducedLikeAFile)
{
    Report layout;
    auto& image = layout.PageHeader().Controls().add<Image>(QStringLiteral("Photo"));
    image.setBounds(0, 0, 1440, 1440);
    image.setSizeMode(SizeMode::Stretch);
    QImage big(3000, 3000, QImage::Format_RGB32);
    big.fill(Qt::green);
    image.setPicture(big, QStringLiteral("green"));
    auto doc = run(layout);
    const auto& item = std::get<ImageItem>(*doc->items(QStringLiteral("Photo")).front().item);
    EXPECT_EQ(item.image().size(), QSize(300, 300));
    EXPECT_EQ(item.source, QStringLiteral("green"));
    image.clearPicture();
    EXPECT_FALSE(image.hasPicture());
    EXPECT_TRUE(std::get<ImageItem>(*run(layout)->items(QStringLiteral("Photo")).front().item)
                    .image()
                    .isNull());
}

TEST(ReportPictures, PagesOfPhotosHoldNoPixelsAndDecodeEachPageWhenItIsPainted)
{
    // Forty pages, each with its own photo printed 2 x 1.5 inches (600 x 450 pixels, about
    // 1 MB decoded): more than the decoded pictures have room for.
    const QString first = writeGrainyPhoto(QStringLiteral("Photos/1.jpg"), {640, 480}, Qt::red);
    QStringList files{first};
    for (int i = 2; i <= 40; ++i) {
        files << testenv::programFile(QStringLiteral("Photos/%1.jpg").arg(i));
        ASSERT_TRUE(QFile::copy(first, files.back()));
    }
    PhotoPages layout(files);
    auto doc = run(layout);
    ASSERT_EQ(doc->pageCount(), 40);
    EXPECT_TRUE(doc->errors().empty());
    // Made from the files' headers alone: the pages hold no pixels.
    EXPECT_EQ(doc->pictureBytes(), 0);
    for (const QString& file : files)
        EXPECT_EQ(pictureFileOpens(file), 1);

    for (int page = 0; page < 40; ++page) {
        const QImage photo = printedPhoto(*doc, page);
        EXPECT_EQ(photo.size(), QSize(600, 450)) << page;
        EXPECT_TRUE(reddish(photo.pixelColor(300, 225))) << page;
        EXPECT_LE(decodedPictureUse().bytes, kDecodedPictureBytes);
    }
    // Each decoded once for its page; asked for again, the last page's photo is still decoded,
    // the first page's was let go and is read again.
    EXPECT_EQ(pictureFileOpens(files.front()), 2);
    EXPECT_FALSE(printedPhoto(*doc, 39).isNull());
    EXPECT_EQ(pictureFileOpens(files.back()), 2);
    EXPECT_FALSE(printedPhoto(*doc, 0).isNull());
    EXPECT_EQ(pictureFileOpens(files.front()), 3);
    EXPECT_TRUE(reddish(photoMiddle(*doc, 0)));

    // In the PDF every photo goes in whole, once, at the size it prints with.
    const QString pdf = testenv::programFile(QStringLiteral("photos.pdf"));
    ASSERT_TRUE(doc->exportPdf(pdf));
    QFile written(pdf);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray bytes = written.readAll();
    EXPECT_EQ(bytes.count("/Subtype /Image"), 40);
    EXPECT_EQ(bytes.count("/Width 600"), 40);
    EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
}

TEST(ReportPictures, APhotoChangedOrRemovedAfterThePagesWereMadePrintsAsItWasOrNotAtAll)
{
    // A photo too large to keep a copy of, and a small one the run keeps whole.
    const QString large = writeGrainyPhoto(QStringLiteral("Photos/1.jpg"), {600, 450}, Qt::red);
    const QString small = testenv::programFile(QStringLiteral("Photos/2.png"));
    QImage red(40, 30, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(small));
    PhotoPages layout({large, small}, {1440, 1080});
    auto doc = run(layout);
    EXPECT_TRUE(reddish(photoMiddle(*doc, 0)));
    EXPECT_FALSE(printedPhoto(*doc, 0).isNull());

    // Both replaced by blue pictures of another size while the preview is open.
    QImage blue(80, 60, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    ASSERT_TRUE(blue.save(large, "JPG"));
    ASSERT_TRUE(blue.save(small, "PNG"));
    const QString pdf = testenv::programFile(QStringLiteral("changed.pdf"));
    for (int round = 0; round < 2; ++round) {
        // The large one is left out everywhere, never drawn as the new file; the small one
        // prints as it was read.
        EXPECT_TRUE(printedPhoto(*doc, 0).isNull());
        EXPECT_EQ(photoMiddle(*doc, 0), QColor(Qt::white));
        EXPECT_TRUE(reddish(photoMiddle(*doc, 1)));
        EXPECT_TRUE(doc->exportPdf(pdf));
        // Then removed altogether.
        QFile::remove(large);
        QFile::remove(small);
    }
    EXPECT_FALSE(QFile::exists(large));
}

/*
 * Paints a laid-out report's pages with QPainter and sends them to an image, a PDF file or a
 * printer; the pages hold text, lines, shapes, check boxes, pictures, charts and custom-drawn
 * items. paintAt is the path every output takes. It first decodes the page's file pictures through
 * PagePictures, then hands each item of each section to ItemPainter, whose FontCache sets a font
 * only when it changes. renderPage, exportPdf and print set up the device and its scale before
 * calling it, and the PDF and print loops ask for the next pages' pictures to be decoded ahead.
 * Lookups by control or section name search the placed pages case-insensitively.
 */
#include "platform/report/Document.h"

#include "platform/report/ChartPicture.h"
#include "platform/report/Pictures.h"
#include "platform/ui/FileWrites.h"

#include <QHash>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QPrinter>
#include <QSet>

#include <algorithm>

namespace report {

namespace {

// A line weight of 1 is one screen pixel at 96 dots per inch.
constexpr Twips kTwipsPerLineWeight = 15;
// The side of a check box's square, at most.
constexpr Twips kCheckSide = 195;
// The space between a check box's square and its caption.
constexpr Twips kCheckGap = 60;

// Transparent gives no pen, and values outside the switch fall back to a solid line.
Qt::PenStyle penStyle(LineStyle style)
{
    switch (style) {
    case LineStyle::Transparent:
        return Qt::NoPen;
    case LineStyle::Solid:
        return Qt::SolidLine;
    case LineStyle::Dash:
        return Qt::DashLine;
    case LineStyle::Dot:
        return Qt::DotLine;
    case LineStyle::DashDot:
        return Qt::DashDotLine;
    }
    return Qt::SolidLine;
}

// A weight of 2 gives a 30-twip pen, and a negative weight becomes 0, which QPainter draws as a
// one-pixel cosmetic pen. Flat caps keep a line from running half its width past its end points.
QPen pen(const QColor& color, double weight, LineStyle style)
{
    QPen p(color, std::max(weight, 0.0) * kTwipsPerLineWeight, penStyle(style));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

// Left, and any value outside the switch, align left.
Qt::Alignment horizontal(Alignment alignment)
{
    switch (alignment) {
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Keeps the painter's font, setting it only when an item asks for another.
class FontCache {
public:
    // Comparing report fonts saves building and setting a QFont for every item. Callers replace
    // the cache with a new one whenever painter.restore() or foreign drawing could have changed
    // the painter's font behind it.
    void use(QPainter& painter, const Font& font)
    {
        if (m_valid && font == m_font)
            return;
        m_font = font;
        m_valid = true;
        painter.setFont(toQFont(font));
    }

private:
    Font m_font;
    bool m_valid = false;
};

// Calls f with every picture a page shows.
template <class F> void forEachPicture(const Page& page, F&& f)
{
    for (const PlacedSection& section : page.sections) {
        for (const PageItem& item : section.items) {
            if (const auto* image = std::get_if<ImageItem>(&item); image && image->picture)
                f(image->picture);
        }
    }
}

// The pixels of one page's pictures, decoded (several files at a time) before the page is
// painted and held until it is.
class PagePictures {
public:
    // A picture shown several times on the page is decoded once; the empty image inserted for it
    // marks it as seen. Pictures not taken from a file carry their own image and are skipped here.
    PagePictures(const Page& page, double dotsPerInch)
    {
        std::vector<SharedPicture> files;
        forEachPicture(page, [&](const SharedPicture& picture) {
            if (picture->fromFile() && !m_pixels.contains(picture.get())) {
                m_pixels.insert(picture.get(), QImage());
                files.push_back(picture);
            }
        });
        // All but the first are decoded on other threads while this one decodes the first.
        for (std::size_t i = 1; i < files.size(); ++i)
            prefetchPicture(files[i], dotsPerInch);
        for (const SharedPicture& picture : files)
            m_pixels[picture.get()] = pictureImage(*picture, dotsPerInch);
    }

    QImage pixels(const PictureData& picture) const
    {
        // A file picture missing from the map gives a null image, and the image painter draws
        // nothing for it.
        return picture.fromFile() ? m_pixels.value(&picture) : picture.image;
    }

private:
    QHash<const PictureData*, QImage> m_pixels;
};

// Holds references, so the painter, font cache and pictures must outlive it.
struct ItemPainter {
    QPainter& p;
    FontCache& fonts;
    const PagePictures& pictures;

    void operator()(const TextItem& item) const
    {
        // The background is filled even when there is no text.
        if (item.backColor.isValid())
            p.fillRect(item.rect, item.backColor);
        if (item.text.isEmpty())
            return;
        fonts.use(p, item.font);
        p.setPen(item.foreColor);
        // Text is always aligned to the top of its box; only the horizontal alignment comes from
        // the item.
        int flags = int(horizontal(item.alignment)) | Qt::AlignTop;
        if (item.wordWrap)
            flags |= Qt::TextWordWrap;
        p.drawText(item.rect, flags, item.text);
    }

    void operator()(const LineItem& item) const
    {
        if (item.style == LineStyle::Transparent)
            return;
        p.setPen(pen(item.color, item.weight, item.style));
        p.drawLine(item.line);
    }

    void operator()(const ShapeItem& item) const
    {
        p.setBrush(item.backColor.isValid() ? QBrush(item.backColor) : QBrush(Qt::NoBrush));
        p.setPen(pen(item.lineColor, item.lineWeight, item.lineStyle));
        switch (item.type) {
        case ShapeType::Rectangle:
            p.drawRect(item.rect);
            break;
        case ShapeType::Ellipse:
            p.drawEllipse(item.rect);
            break;
        case ShapeType::RoundRect: {
            // The corner radius is a fifth of the shorter side, so a 1000 by 500 twip box gets
            // 100-twip corners.
            const Twips radius = std::min(item.rect.width(), item.rect.height()) / 5;
            p.drawRoundedRect(item.rect, radius, radius);
            break;
        }
        }
        // The brush is cleared so later items do not inherit this shape's fill.
        p.setBrush(Qt::NoBrush);
    }

    void operator()(const CheckItem& item) const
    {
        // The square is 195 twips, or the item's height if that is smaller, centred vertically; a
        // 300-twip-high item gets a 195-twip square starting about 52 twips below its top.
        const Twips side = std::min(kCheckSide, item.rect.height());
        const QRectF box(item.rect.left(), item.rect.top() + (item.rect.height() - side) / 2, side,
                         side);
        p.setPen(pen(item.foreColor, 1, LineStyle::Solid));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        if (item.checked) {
            // The tick's points are fractions of the square's side, so it scales with the box.
            QPainterPath tick;
            tick.moveTo(box.left() + side * 0.2, box.top() + side * 0.5);
            tick.lineTo(box.left() + side * 0.42, box.top() + side * 0.75);
            tick.lineTo(box.left() + side * 0.8, box.top() + side * 0.25);
            p.setPen(pen(item.foreColor, 2, LineStyle::Solid));
            p.drawPath(tick);
        }
        if (item.caption.isEmpty())
            return;
        fonts.use(p, item.font);
        p.setPen(item.foreColor);
        // The caption starts after the square and the gap, centred vertically in the item.
        QRectF text = item.rect.adjusted(side + kCheckGap, 0, 0, 0);
        p.drawText(text, int(horizontal(item.alignment)) | Qt::AlignVCenter, item.caption);
    }

    void operator()(const ImageItem& item) const
    {
        if (!item.picture || item.rect.isEmpty())
            return;
        const QImage image = pictures.pixels(*item.picture);
        if (image.isNull())
            return;
        p.save();
        p.setClipRect(item.rect, Qt::IntersectClip);
        // Pictures kept at their own size are enlarged without smoothing and stored without
        // loss, so that bars and edges stay sharp; reduced photos are smoothed.
        p.setRenderHint(QPainter::SmoothPixmapTransform, item.smooth());
        p.setRenderHint(QPainter::LosslessImageRendering, !item.smooth());
        p.drawImage(item.drawRect(), image);
        p.restore();
    }

    void operator()(const ChartItem& item) const
    {
        // A chart with no categories draws nothing.
        if (item.rect.isEmpty() || item.data.categories.empty())
            return;
        p.save();
        p.setClipRect(item.rect, Qt::IntersectClip);
        ChartPicture(item.data, item.rect.size(), item.legendPoints).paint(p, item.rect);
        p.restore();
        // The cache is emptied, so the next text item sets its font again instead of trusting what
        // the chart left.
        fonts = FontCache();
    }

    void operator()(const CustomItem& item) const
    {
        if (!item.paint)
            return;
        p.save();
        p.setClipRect(item.rect, Qt::IntersectClip);
        try {
            item.paint(p, item.rect);
        } catch (...) {
            // A control that cannot draw itself leaves its box empty.
        }
        p.restore();
        // The cache is emptied because the custom drawing may have changed the font.
        fonts = FontCache();
    }
};

QPageLayout pageLayout(const Page& page)
{
    // Zero margins make page coordinates start at the paper's corner.
    return QPageLayout(page.paperSize,
                       page.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

// A negative page searches every page. The returned pointers point into m_pages and stay valid
// only while the pages are unchanged.
std::vector<FoundItem> Document::items(const QString& control, int page) const
{
    std::vector<FoundItem> found;
    for (int i = 0; i < pageCount(); ++i) {
        if (page >= 0 && i != page)
            continue;
        for (const PlacedSection& section : m_pages[std::size_t(i)].sections) {
            for (const PageItem& item : section.items) {
                if (itemBase(item).control.compare(control, Qt::CaseInsensitive) == 0)
                    found.push_back({i, &section, &item});
            }
        }
    }
    return found;
}

QStringList Document::texts(const QString& control, int page) const
{
    QStringList out;
    for (const FoundItem& f : items(control, page))
        out << itemText(*f.item);
    return out;
}

std::vector<std::pair<int, const PlacedSection*>> Document::sections(const QString& name) const
{
    std::vector<std::pair<int, const PlacedSection*>> found;
    for (int i = 0; i < pageCount(); ++i) {
        for (const PlacedSection& section : m_pages[std::size_t(i)].sections) {
            if (section.name.compare(name, Qt::CaseInsensitive) == 0)
                found.emplace_back(i, &section);
        }
    }
    return found;
}

// Counts how many times the named section was placed across all pages.
int Document::count(const QString& section) const
{
    return static_cast<int>(sections(section).size());
}

void Document::paint(QPainter& painter, int pageIndex) const
{
    paintAt(painter, pageIndex, kPictureDotsPerInch);
}

void Document::paintAt(QPainter& painter, int pageIndex, double pictureDotsPerInch) const
{
    // A page number out of range draws nothing.
    if (pageIndex < 0 || pageIndex >= pageCount())
        return;
    const Page& page = m_pages[std::size_t(pageIndex)];
    const PagePictures pictures(page, pictureDotsPerInch);
    FontCache fonts;
    ItemPainter draw{painter, fonts, pictures};
    // The outer save and restore leave the painter as the caller gave it.
    painter.save();
    for (const PlacedSection& section : page.sections) {
        if (section.clipped) {
            painter.save();
            // A clipped section is clipped across the full paper width, from its top down to
            // clipBottom.
            painter.setClipRect(QRectF(0, section.rect.top(), page.paper.width(),
                                       section.clipBottom - section.rect.top()),
                                Qt::IntersectClip);
        }
        if (section.backColor.isValid())
            painter.fillRect(section.rect, section.backColor);
        for (const PageItem& item : section.items)
            std::visit(draw, item);
        if (section.clipped) {
            painter.restore();
            // restore() may bring back an earlier font, so the cache is emptied.
            fonts = FontCache();
        }
    }
    painter.restore();
}

QImage Document::renderPage(int pageIndex, double dotsPerInch) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        return {};
    const Page& page = m_pages[std::size_t(pageIndex)];
    const double scale = deviceScale(dotsPerInch);
    // Each side is at least 1 pixel, so paper of zero size still gives a valid image.
    QImage image(std::max(1, qRound(page.paper.width() * scale)),
                 std::max(1, qRound(page.paper.height() * scale)), QImage::Format_RGB32);
    // There are 0.0254 metres to an inch, so 96 dots per inch gives 3780 dots per metre.
    const int dotsPerMeter = qRound(dotsPerInch / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    // A new QImage's pixels are not cleared, so it is filled white before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(scale, scale);
    paintAt(painter, pageIndex, dotsPerInch);
    return image;
}

void Document::prefetchPictures(int firstPage, double dotsPerInch) const
{
    // Never more than half the room of the decoded pictures, so that what is decoded ahead is
    // still there when its page comes.
    constexpr int kPagesAhead = 2;
    // Bytes are counted across both pages together. Once the total passes half of
    // kDecodedPictureBytes, later pictures are no longer prefetched. A firstPage of 3 covers pages
    // 3 and 4, and a negative firstPage starts at 0.
    qint64 bytes = 0;
    const int end = std::min(pageCount(), std::max(firstPage, 0) + kPagesAhead);
    for (int i = std::max(firstPage, 0); i < end; ++i) {
        forEachPicture(m_pages[std::size_t(i)], [&](const SharedPicture& picture) {
            if (!picture->fromFile())
                return;
            bytes += pictureBytesAt(*picture, dotsPerInch);
            if (bytes <= kDecodedPictureBytes / 2)
                prefetchPicture(picture, dotsPerInch);
        });
    }
}

qint64 Document::pictureBytes() const
{
    // A picture shared by several items or pages is counted once.
    QSet<const PictureData*> seen;
    qint64 bytes = 0;
    for (const Page& page : m_pages) {
        forEachPicture(page, [&](const SharedPicture& picture) {
            if (!seen.contains(picture.get())) {
                seen.insert(picture.get());
                bytes += picture->heldBytes();
            }
        });
    }
    return bytes;
}

bool Document::exportPdf(const QString& fileName, QString* error) const
{
    // A document with no pages fails with an error rather than writing an empty file.
    if (m_pages.empty()) {
        if (error)
            *error = QStringLiteral("The report has no pages.");
        return false;
    }
    // Written as it is made into a new file beside the target, which takes the target's place
    // only when it is whole: the PDF is never held in memory, and one that cannot be written
    // completely (a full disk) never replaces an earlier file.
    const QString notMade = QStringLiteral("The PDF could not be made.");
    QString reason;
    const bool written = ui::streamWholeFile(
        fileName,
        [this, &notMade](QIODevice& out, QString& why) {
            QPdfWriter writer(&out);
            // The resolution is the number of twips per inch, so one device unit is one twip and
            // pages are painted without scaling.
            writer.setResolution(int(kTwipsPerInch));
            writer.setCreator(QStringLiteral("Corvessa"));
            writer.setTitle(m_caption);
            // The first page's layout is set before painting begins, and each later page's is set
            // before newPage, so every page keeps its own paper.
            writer.setPageLayout(pageLayout(m_pages.front()));
            QPainter painter;
            if (!painter.begin(&writer)) {
                why = notMade;
                return false;
            }
            for (int i = 0; i < pageCount(); ++i) {
                if (i > 0) {
                    writer.setPageLayout(pageLayout(m_pages[std::size_t(i)]));
                    writer.newPage();
                }
                // The next pages' photos are decoded while this one is written.
                prefetchPictures(i + 1, kPictureDotsPerInch);
                paint(painter, i);
            }
            if (!painter.end()) {
                why = notMade;
                return false;
            }
            return true;
        },
        &reason);
    if (written)
        return true;
    // The "could not be made" reason is passed on as it is; any other reason from the file writer
    // is wrapped with the file name.
    if (error)
        *error = reason == notMade
                     ? reason
                     : QStringLiteral("The file %1 cannot be written: %2").arg(fileName, reason);
    return false;
}

bool Document::print(QPrinter& printer, QString* error) const
{
    // A document with no pages counts as printed.
    if (m_pages.empty())
        return true;
    int from = 1;
    int to = pageCount();
    // The printer's page range is 1-based, and a toPage of 0 means up to the last page; both ends
    // are kept within the document. A range past the end gives from > to, prints nothing and
    // succeeds.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(pageCount(), printer.toPage() > 0 ? printer.toPage() : pageCount());
    }
    if (from > to)
        return true;
    // Paper and orientation only: a printer may refuse margins below its own, and full-page
    // mode draws from the paper's corner anyway.
    auto turnTo = [&printer](const Page& page) {
        printer.setPageSize(page.paperSize);
        printer.setPageOrientation(page.orientation == Orientation::Landscape
                                       ? QPageLayout::Landscape
                                       : QPageLayout::Portrait);
    };
    // Full-page mode puts the origin at the paper's corner, matching the zero-margin page
    // coordinates.
    printer.setFullPage(true);
    // The first page's paper is set before begin(), because begin() starts the job.
    turnTo(m_pages[std::size_t(from - 1)]);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("The printer could not be started.");
        return false;
    }
    for (int number = from; number <= to; ++number) {
        const Page& page = m_pages[std::size_t(number - 1)];
        if (number > from) {
            turnTo(page);
            if (!printer.newPage()) {
                if (error)
                    *error = QStringLiteral("The printer refused page %1.").arg(number);
                // The painter is ended so the printer job is closed.
                painter.end();
                return false;
            }
        }
        // The transform is reset on every page, and then scaled to the printer's logical
        // resolution separately for x and y.
        painter.resetTransform();
        painter.scale(deviceScale(printer.logicalDpiX()), deviceScale(printer.logicalDpiY()));
        // number is 1-based, so passing it asks for the pages after the one being printed.
        if (number < to)
            prefetchPictures(number, kPictureDotsPerInch);
        paint(painter, number - 1);
    }
    return painter.end();
}

} // namespace report

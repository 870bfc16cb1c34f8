/*
 * Shows a report's rendered pages in a widget with a toolbar for printing, PDF export, page moves
 * and zoom. ReportViewer runs the report once in setReport and keeps the resulting document, a
 * 1-based current page (0 when there are no pages) and a zoom percent. Every change to these ends
 * in refresh, which brings the toolbar, page box, label and zoom box into line and has PageView
 * render the page. Each toolbar action is registered as a Tool, and its trigger goes through
 * onToolTriggered, which runs the viewer's own command if it has one and then emits toolClick.
 */
#include "platform/report/ReportViewer.h"

#include "platform/report/Engine.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Services.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

namespace report {

namespace {

// The zoom box offers these steps in this order, and setZoom clamps any percent between the first
// and the last.
constexpr int kZoomSteps[] = {25, 50, 75, 100, 125, 150, 200, 300, 400};
constexpr int kPageMargin = 12; // pixels of grey around the page

} // namespace

// The page on screen: a picture of the current page at the present zoom, made once per page
// and zoom.
class PageView final : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pageView"));
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(pal);
    }

    // pageIndex is 0-based; a null document or an index out of range leaves a null image, so the
    // widget shrinks to its grey margin. For example, 96 logical dpi at zoom 150 on a ratio-2
    // screen renders at 96 × 1.5 × 2 = 288 dpi.
    void showPage(const Document* document, int pageIndex, int zoom)
    {
        if (!document || pageIndex < 0 || pageIndex >= document->pageCount()) {
            m_image = QImage();
        } else {
            const double ratio = devicePixelRatioF();
            const double dpi = logicalDpiX() * zoom / 100.0 * ratio;
            m_image = document->renderPage(pageIndex, dpi);
            m_image.setDevicePixelRatio(ratio);
            // The next page's photos are decoded while this one is looked at.
            document->prefetchPictures(pageIndex + 1, dpi);
        }
        // The image is in device pixels, and dividing by its ratio gives the logical size. A
        // 1584×2246 image at ratio 2 is 792×1123, and the fixed size is 816×1147 with the margins.
        const QSize size = m_image.isNull()
                               ? QSize(0, 0)
                               : (QSizeF(m_image.size()) / m_image.devicePixelRatio()).toSize();
        setFixedSize(size + QSize(2 * kPageMargin, 2 * kPageMargin));
        update();
    }

    const QImage& image() const { return m_image; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (m_image.isNull())
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(kPageMargin, kPageMargin), m_image);
    }

private:
    QImage m_image;
};

QString Tool::Caption() const
{
    return m_action->text();
}

Tool& ToolCollection::Item(int index) const
{
    // Throws ReportError rather than indexing past the end.
    if (index < 0 || index >= Count())
        throw ReportError(QStringLiteral("No tool at position %1").arg(index));
    return *m_tools[std::size_t(index)];
}

// Returns the first tool whose caption matches exactly, or nullptr.
Tool* ToolCollection::find(const QString& caption) const
{
    for (const auto& tool : m_tools) {
        if (tool->Caption() == caption)
            return tool.get();
    }
    return nullptr;
}

Tool& ToolCollection::Add(const QString& caption)
{
    // The viewer owns the action as its Qt parent. Its name comes from the tool count taken before
    // the tool joins the collection.
    auto* action = new QAction(caption, &m_viewer);
    action->setObjectName(QStringLiteral("tool") + QString::number(Count()));
    m_viewer.m_toolBar->addAction(action);
    return addAction(action);
}

Tool& ToolCollection::addAction(QAction* action)
{
    // Each Tool is held by pointer so its address stays fixed as the vector grows; the lambda
    // below keeps a reference to it.
    m_tools.push_back(std::unique_ptr<Tool>(new Tool(action)));
    Tool& tool = *m_tools.back();
    QObject::connect(action, &QAction::triggered, &m_viewer,
                     [this, &tool] { m_viewer.onToolTriggered(tool); });
    return tool;
}

// The toolbar must exist before any action is added, because Add puts actions on
// m_viewer.m_toolBar.
ReportViewer::ReportViewer(QWidget* parent) : QWidget(parent), m_tools(*this)
{
    setObjectName(QStringLiteral("reportViewer"));
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);

    // The built-in actions also join the collection, so they too are reported through toolClick.
    // Their order here sets both toolbar order and tool positions.
    auto own = [this](const QString& objectName, const QString& caption) {
        auto* action = new QAction(caption, this);
        action->setObjectName(objectName);
        m_toolBar->addAction(action);
        m_tools.addAction(action);
        return action;
    };
    m_print = own(QStringLiteral("printTool"), tr("Print..."));
    m_export = own(QStringLiteral("exportPdfTool"), tr("Export PDF..."));
    m_toolBar->addSeparator();
    m_first = own(QStringLiteral("firstPageTool"), tr("First Page"));
    m_previous = own(QStringLiteral("previousPageTool"), tr("Previous Page"));
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    // The range is 0..0 until a report has pages. With keyboard tracking off, valueChanged fires
    // only when the typed number is committed, not on each keystroke.
    m_pageBox->setRange(0, 0);
    m_pageBox->setKeyboardTracking(false);
    m_toolBar->addWidget(m_pageBox);
    m_pageCountLabel = new QLabel(this);
    m_pageCountLabel->setObjectName(QStringLiteral("pageCount"));
    m_toolBar->addWidget(m_pageCountLabel);
    m_next = own(QStringLiteral("nextPageTool"), tr("Next Page"));
    m_last = own(QStringLiteral("lastPageTool"), tr("Last Page"));
    m_toolBar->addSeparator();
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    for (int step : kZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1%").arg(step), step);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
    m_toolBar->addWidget(m_zoomBox);
    m_toolBar->addSeparator();

    m_previous->setShortcut(QKeySequence::MoveToPreviousPage);
    m_next->setShortcut(QKeySequence::MoveToNextPage);

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("pageArea"));
    m_area->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_area->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_area);
    m_area->setWidget(m_view);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_area, 1);

    // A value of 0, shown while there are no pages, is ignored.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int page) {
        if (page >= 1)
            setCurrentPage(page);
    });
    // An index of -1, meaning nothing is selected, is ignored.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            setZoom(m_zoomBox->itemData(index).toInt());
    });
    // There is no document yet, so every command starts disabled.
    refresh();
}

ReportViewer::~ReportViewer() = default;

// The report is run before any member changes, so if run throws, the previous report and page stay
// shown. The page resets to 1 (0 if empty), and pageChanged is emitted even when the number is
// unchanged.
void ReportViewer::setReport(std::shared_ptr<Report> report)
{
    std::shared_ptr<const Document> document;
    if (report) {
        ui::Hourglass wait;
        document = run(*report);
    }
    m_report = std::move(report);
    m_document = std::move(document);
    m_page = pageCount() > 0 ? 1 : 0;
    refresh();
    emit pageChanged(m_page);
}

int ReportViewer::pageCount() const
{
    return m_document ? m_document->pageCount() : 0;
}

void ReportViewer::setCurrentPage(int page)
{
    if (pageCount() == 0)
        return;
    // With 5 pages, 9 becomes 5. previousPage on page 1 asks for 0, which clamps to 1 and equals
    // m_page, so nothing happens.
    page = std::clamp(page, 1, pageCount());
    if (page == m_page)
        return;
    m_page = page;
    refresh();
    emit pageChanged(m_page);
}

void ReportViewer::setZoom(int percent)
{
    // For example, 10 becomes 25 and 1000 becomes 400.
    percent = std::clamp(percent, kZoomSteps[0], kZoomSteps[std::size(kZoomSteps) - 1]);
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    refresh();
}

void ReportViewer::firstPage()
{
    setCurrentPage(1);
}
void ReportViewer::previousPage()
{
    setCurrentPage(m_page - 1);
}
void ReportViewer::nextPage()
{
    setCurrentPage(m_page + 1);
}
void ReportViewer::lastPage()
{
    setCurrentPage(pageCount());
}

bool ReportViewer::printReport()
{
    if (pageCount() == 0)
        return false;
    // Paper size and orientation come from the first page only. Full-page mode lets drawing use
    // the whole sheet.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document->caption());
    printer.setFullPage(true);
    const Page& first = m_document->pages().front();
    printer.setPageSize(first.paperSize);
    printer.setPageOrientation(first.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    // A cancelled dialog returns false with no message.
    if (!ui::printDialogs().choosePrinter(printer, this))
        return false;
    QString error;
    bool ok = false;
    {
        ui::Hourglass wait;
        ok = m_document->print(printer, &error);
    }
    if (!ok)
        ui::critical(tr("The report could not be printed.") + QStringLiteral("\n") + error);
    return ok;
}

bool ReportViewer::exportPdf()
{
    if (pageCount() == 0)
        return false;
    // The report's caption as the file, in the user's documents folder (or home folder).
    const QString suggested =
        QDir(ui::documentsFolder())
            .filePath(
                ui::fileNameFor(m_report ? m_report->Caption() : QString(), QStringLiteral("pdf")));
    // The filter uses the "description|patterns" form.
    const QString fileName = ui::fileDialogs().saveFileName(
        tr("Export to PDF"), suggested, tr("PDF Files (*.pdf)|*.pdf"), QStringLiteral("pdf"));
    if (fileName.isEmpty())
        return false;
    QString error;
    bool ok = false;
    {
        ui::Hourglass wait;
        ok = m_document->exportPdf(fileName, &error);
    }
    if (!ok)
        ui::critical(tr("The report could not be saved as %1.").arg(fileName) +
                     QStringLiteral("\n") + error);
    return ok;
}

QImage ReportViewer::pageImage() const
{
    return m_view->image();
}

// Actions are matched by pointer, so a tool added through Add runs no command here and only
// toolClick is emitted.
void ReportViewer::onToolTriggered(Tool& tool)
{
    QAction* action = tool.action();
    if (action == m_print)
        printReport();
    else if (action == m_export)
        exportPdf();
    else if (action == m_first)
        firstPage();
    else if (action == m_previous)
        previousPage();
    else if (action == m_next)
        nextPage();
    else if (action == m_last)
        lastPage();
    emit toolClick(tool);
}

void ReportViewer::refresh()
{
    const int count = pageCount();
    const bool any = count > 0;
    m_print->setEnabled(any);
    m_export->setEnabled(any);
    // For example, on page 1 of 3, First and Previous are disabled, while Next and Last are
    // enabled.
    m_first->setEnabled(any && m_page > 1);
    m_previous->setEnabled(any && m_page > 1);
    m_next->setEnabled(any && m_page < count);
    m_last->setEnabled(any && m_page < count);
    {
        // Blocking signals keeps setRange and setValue from calling back into setCurrentPage while
        // the state is half-updated.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setRange(any ? 1 : 0, count);
        m_pageBox->setValue(m_page);
        m_pageBox->setEnabled(any);
    }
    m_pageCountLabel->setText(tr(" of %1 ").arg(count));
    {
        // Without the blocker, this would call setZoom and re-enter refresh.
        const QSignalBlocker block(m_zoomBox);
        m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
    }
    // m_page 0 becomes index -1, which PageView shows as an empty page.
    m_view->showPage(m_document.get(), m_page - 1, m_zoom);
}

} // namespace report

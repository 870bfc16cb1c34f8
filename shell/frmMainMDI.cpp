/*
 * The main window. It holds a menu bar, a fixed-height toolbar and a work area with a navigation
 * tree, a draggable splitter, a title panel, a content panel that hosts one screen at a time, and
 * two mask panels. After construction, Load registers the window with Forms, prepares the data
 * file, fills the tree and opens the Start node; Show then sizes the window and lays it out.
 * Switching nodes first asks the shown ContentForm whether it can leave, unloads it, then creates
 * the node's screen through ScreenRegistry. Layout is worked out in twips by ComputeShellLayout
 * from metrics() and m_splitterLeft, and runs again on every resize and at the end of each
 * splitter drag.
 */
#include "shell/frmMainMDI.h"

#include "shell/Branding.h"
#include "shell/ContentForm.h"
#include "shell/frmAbout.h"
#include "shell/DataFile.h"
#include "shell/DirectoryExport.h"
#include "shell/Forms.h"
#include "shell/frmOptions.h"
#include "shell/Panel.h"
#include "shell/ProgramState.h"
#include "shell/RunMarker.h"
#include "shell/TryStep.h"
#include "shell/ScreenRegistry.h"
#include "shell/WindowHelpers.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/Services.h"
#include "platform/ui/Twips.h"

#include <QCloseEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace {

// Each tree item stores its node key under this role; NodeIndexOf matches that key, never the
// visible text.
constexpr int kKeyRole = Qt::UserRole;

// One navigation node: the key stored in the tree, the visible text, the screen name given to
// ScreenRegistry, and the title-panel caption. Visitors and Members open the same screen; only the
// Visitors key sets m_visitorMode.
struct NodeInfo {
    const char* key;
    const char* text;
    const char* formName;
    const char* title;
};

// The navigation nodes in their order; a node's index is its position from 1.
constexpr std::array<NodeInfo, 5> kNodes{{
    {"Root", "Start", "frmDefault", "Your Group Today"},
    {"Visitors", "Visitors", "frmDirectory", "Visitors Directory"},
    {"Members", "Members", "frmDirectory", "Members Directory"},
    {"Weekly", "Service Info", "frmServices", "Services/Meetings"},
    {"Reports", "Reports", "frmReports", "Reports"},
}};

// Design sizes of the panels, in twips.
constexpr double kToolbarHeight = 90;
// These go to ComputeShellLayout unchanged through metrics(); the border widths are given to the
// panels and read back from them with BorderWidth().
constexpr double kTreeTop = 20;
constexpr double kSplitterWidth = 75;
constexpr int kSplitterBorder = 15;
constexpr double kTitleHeight = 480;
constexpr int kTitleBorder = 15;
constexpr double kMaskLineHeight = 15;

// The working area less a twentieth of it (at least 40 pixels) on every side.
QRect RestoredGeometry(const QRect& available)
{
    // For example, an available area of 1920x1040 gives dx 96 and dy 52, so a 1728x936 rectangle.
    // An area of 600x400 takes 40 from every side, because 30 and 20 fall below the floor.
    const int dx = std::max(40, available.width() / 20);
    const int dy = std::max(40, available.height() / 20);
    return available.adjusted(dx, dy, -dx, -dy);
}

} // namespace

// Only builds the widgets; Load and then Show must be called before the window is usable.
frmMainMDI::frmMainMDI(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMainMDI"));
    setWindowTitle(ui::kAppTitle);
    setWindowIcon(ProgramIcon());
    buildMenus();
    buildPanels();
    // Keeps the width from falling below kMinWindowWidth, which MDIForm_Resize relies on instead
    // of checking it.
    setMinimumWidth(ui::twipsToPixels(kMinWindowWidth, this));
    // A starting size only; Show replaces it from the screen's working area.
    resize(1000, 700);
}

frmMainMDI::~frmMainMDI()
{
    // Load added this window to Forms, so it is taken out here; MDIForm_Unload skips this window
    // when it unloads the others.
    Forms::remove(this);
}

void frmMainMDI::buildMenus()
{
    // Gives each action the object name passed in, alongside its caption.
    auto action = [this](QMenu* menu, const char* name, const char* caption) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    mnuExport = action(mnuFile, "mnuExport", "&Export Directory");
    mnuBackupData = action(mnuFile, "mnuBackupData", "&Backup Data");
    mnuFile->addSeparator();
    mnuExit = action(mnuFile, "mnuExit", "E&xit");

    mnuTools = menuBar()->addMenu(QStringLiteral("&Tools"));
    mnuTools->setObjectName(QStringLiteral("mnuTools"));
    mnuOptions = action(mnuTools, "mnuOptions", "&Options");

    mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    mnuOnlineHelp = action(mnuHelp, "mnuOnlineHelp", "&Online Help");
    mnuWebsite = action(mnuHelp, "mnuWebsite", "&Corvessa Website");
    mnuHelp->addSeparator();
    mnuAbout = action(mnuHelp, "mnuAbout", "&About");

    connect(mnuExport, &QAction::triggered, this, [this] { mnuExport_Click(); });
    connect(mnuBackupData, &QAction::triggered, this, [this] { mnuBackupData_Click(); });
    // Exit goes through close(), so the leave check in closeEvent and MDIForm_Unload run as they
    // do for the window's own close button.
    connect(mnuExit, &QAction::triggered, this, [this] { close(); });
    connect(mnuOnlineHelp, &QAction::triggered, this, [] { OpenMakerPage(kSupportPageUrl); });
    connect(mnuWebsite, &QAction::triggered, this, [] { OpenMakerPage(kHomePageUrl); });
    connect(mnuOptions, &QAction::triggered, this, [this] { mnuOptions_Click(); });
    connect(mnuAbout, &QAction::triggered, this, [this] { frmAbout::ShowAbout(this); });
}

void frmMainMDI::buildPanels()
{
    // The toolbar has a fixed height, and MDIPanel takes all the height left over (stretch 1).
    // MDIPanel's children are in no layout; applyLayout places them.
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("MDIFormClient"));
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* toolbar = new Panel(QStringLiteral("Toolbar"), central);
    toolbar->setCaption(QStringLiteral("Toolbar"));
    toolbar->setFixedHeight(ui::twipsToPixels(kToolbarHeight, this));
    Toolbar = toolbar;
    column->addWidget(Toolbar);

    MDIPanel = new QWidget(central);
    MDIPanel->setObjectName(QStringLiteral("MDIPanel"));
    // MDIPanel's resize events reach eventFilter, which lays out its children again.
    MDIPanel->installEventFilter(this);
    column->addWidget(MDIPanel, 1);
    setCentralWidget(central);

    SSTree1 = new QTreeWidget(MDIPanel);
    SSTree1->setObjectName(QStringLiteral("SSTree1"));
    SSTree1->setHeaderHidden(true);
    SSTree1->setColumnCount(1);
    SSTree1->setRootIsDecorated(true);
    // A click and an activation both lead to SSTree1_NodeClick.
    connect(SSTree1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { SSTree1_NodeClick(item); });
    connect(SSTree1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { SSTree1_NodeClick(item); });

    SplitterPanel = new Panel(QStringLiteral("SplitterPanel"), MDIPanel);
    SplitterPanel->setBorderWidth(kSplitterBorder);
    SplitterPanel->setCursor(Qt::SplitHCursor);
    // Mouse events on SplitterPanel are handled in eventFilter to drag the splitter.
    SplitterPanel->installEventFilter(this);

    TitlePanel = new Panel(QStringLiteral("TitlePanel"), MDIPanel);
    TitlePanel->setBorderWidth(kTitleBorder);
    // TitlePanel_Resize places this inner panel each time TitlePanel is resized.
    TitlePanelInner = new Panel(QStringLiteral("TitlePanelInner"), TitlePanel);
    TitlePanelInner->setFrameShape(QFrame::NoFrame);
    TitlePanelInner->setCaptionAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont titleFont = TitlePanelInner->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    TitlePanelInner->setFont(titleFont);
    connect(TitlePanel, &Panel::resized, this, [this] { TitlePanel_Resize(); });

    ContentPanel = new Panel(QStringLiteral("ContentPanel"), MDIPanel);
    ContentPanel->setFrameShape(QFrame::NoFrame);
    // This caption shows until a hosted screen covers it, and it stays in view when a screen fails
    // to open.
    ContentPanel->setCaption(QStringLiteral("Please Wait..."));
    connect(ContentPanel, &Panel::resized, this, [this] { fitHostedScreen(); });

    MaskPanel = new Panel(QStringLiteral("MaskPanel"), MDIPanel);
    MaskPanel->setFrameShape(QFrame::NoFrame);
    MaskPanel->setAutoFillBackground(true);
    MaskLine = new Panel(QStringLiteral("MaskLine"), MDIPanel);
    MaskLine->setFrameShape(QFrame::NoFrame);
    MaskLine->setAutoFillBackground(true);

    // statusBar() creates the bar if the window has none; metrics() counts it only while it is
    // visible.
    sbStatusBar = statusBar();
    sbStatusBar->setObjectName(QStringLiteral("sbStatusBar"));
}

// Every size handed to the layout goes through this conversion, so the layout works only in twips.
double frmMainMDI::twips(int pixels) const
{
    return ui::pixelsToTwips(pixels, this);
}

// Returns the key's position in kNodes counted from 1, matched without regard to case, or 0 when
// no key matches; for example "weekly" gives 4.
std::int16_t frmMainMDI::NodeIndexOf(const QString& key)
{
    for (std::size_t i = 0; i < kNodes.size(); ++i)
        if (key.compare(QLatin1String(kNodes[i].key), Qt::CaseInsensitive) == 0)
            return static_cast<std::int16_t>(i + 1);
    return 0;
}

// Each step runs through TryStep under its own description. The window is added to Forms before
// any step runs.
void frmMainMDI::Load()
{
    Forms::add(this);
    TryStep("Sizing the main window", [this] {
        setWindowState(windowState() | Qt::WindowMaximized);
        // Clears the "Toolbar" caption that buildPanels set.
        static_cast<Panel*>(Toolbar)->setCaption(QString());
    });
    TryStep("Installing or upgrading the data file", [] {
        // The run marker is made before the data file is upgraded; MDIForm_Unload resets it last.
        program().ThisRun = RunMarker::create();
        UpgradeDataFile();
    });
    TryStep("Building the navigation tree", [this] { addNodes(); });
    TryStep("Expanding the navigation tree", [this] {
        if (QTreeWidgetItem* root = SSTree1->topLevelItem(0))
            root->setExpanded(true);
    });
    // Start opens through SSTree1_NodeClick, so the first screen loads the same way as any later
    // click.
    TryStep("Opening the Start page", [this] {
        if (QTreeWidgetItem* root = SSTree1->topLevelItem(0))
            SSTree1_NodeClick(root);
    });
    // The splitter starts 1650 twips from the left; Show uses this for the first full layout.
    m_splitterLeft = 1650;
}

void frmMainMDI::Show()
{
    // The size the window returns to when it is no longer maximised: inside the screen's
    // working area with room for the frame and title bar a window manager adds, so that the
    // title bar can still be grabbed. The position counts the frame in.
    if (QScreen* s = screen()) {
        const QRect restored = RestoredGeometry(s->availableGeometry());
        resize(restored.size());
        move(restored.topLeft());
    }
    showMaximized();
    // SizeControls takes the position by reference and writes back the one the layout settled on.
    float x = static_cast<float>(m_splitterLeft);
    SizeControls(x);
}

void frmMainMDI::addNodes()
{
    // Cleared first so that building the tree again does not add nodes twice.
    SSTree1->clear();
    QTreeWidgetItem* root = nullptr;
    for (const NodeInfo& node : kNodes) {
        // The first node becomes the only top-level item and every later node becomes its child,
        // in kNodes order; nodeAt depends on this shape.
        QTreeWidgetItem* item = root ? new QTreeWidgetItem(root) : new QTreeWidgetItem(SSTree1);
        item->setText(0, QString::fromUtf8(node.text));
        item->setData(0, kKeyRole, QString::fromUtf8(node.key));
        if (!root)
            root = item;
    }
}

// Returns true once the old screen has been unloaded and the key is known, even when the new
// screen fails to open. It returns false for a null node, a screen that refuses to leave, or an
// unknown key. An unknown key, though, is found only after the old screen is already unloaded.
bool frmMainMDI::SSTree1_NodeClick(QTreeWidgetItem* node)
{
    if (!node)
        return false;
    // The screen shown settles first; when the user stays there, the tree goes on naming it.
    if (m_currentForm && !m_currentForm->ReadyToLeave()) {
        // The click has already moved the selection, so the node of the screen still shown is
        // selected again.
        showCurrentNode();
        return false;
    }
    // The hourglass lasts as long as this scope, covering both the unload and the load.
    ui::Hourglass hourglass;
    TryStep("Unloading the current screen", [this] { unloadHostedScreens(); });
    // Cleared even if unloading failed, so the old screen is never asked to leave again.
    m_currentForm = nullptr;
    m_visitorMode = false;

    const QString key = node->data(0, kKeyRole).toString();
    const std::int16_t index = NodeIndexOf(key);
    if (index == 0)
        return false;
    // Here index is at least 1, so index - 1 is a valid position in kNodes.
    const NodeInfo& info = kNodes[static_cast<std::size_t>(index - 1)];
    // Recorded before the screen opens, so showCurrentNode selects this node even when the open
    // fails.
    m_currentNodeIndex = index;
    const bool opened = TryStep("Opening a screen", [&] {
        m_currentForm = ScreenRegistry::createScreen(QString::fromUtf8(info.formName));
        // Compared after converting to upper case, so the match ignores case; Members, which opens
        // the same screen, leaves visitor mode off.
        if (key.toUpper() == QLatin1String("VISITORS"))
            m_visitorMode = true;
        NewContentForm(QString::fromUtf8(info.title));
    });
    // A screen that failed to load leaves the panel showing "Please Wait...", never the
    // title of the screen that was there before.
    if (!opened)
        TitlePanelInner->setCaption(QString());
    return true;
}

// Maps an index counted from 1 to a tree item: 1 is the root, and 2 to 5 are the root's children
// at index - 2 (4 gives child 2, "Service Info"). It returns nullptr for 0, for negative indexes
// and for an empty tree; for indexes past the last child, QTreeWidgetItem::child returns nullptr.
QTreeWidgetItem* frmMainMDI::nodeAt(std::int16_t index) const
{
    QTreeWidgetItem* root = SSTree1->topLevelItem(0);
    if (index == 1 || !root)
        return root;
    return index > 1 ? root->child(index - 2) : nullptr;
}

void frmMainMDI::showCurrentNode()
{
    // Signals are blocked while the selection moves, so a selection made in code emits none of the
    // tree's signals.
    const QSignalBlocker blocker(SSTree1);
    if (QTreeWidgetItem* node = nodeAt(m_currentNodeIndex)) {
        SSTree1->setCurrentItem(node);
        node->setSelected(true);
    }
}

void frmMainMDI::unloadHostedScreens()
{
    // Both forms are held in QPointers and m_coveredForm is cleared first; a form destroyed while
    // the other unloads then reads as null and is skipped.
    QPointer<ContentForm> current = m_currentForm;
    QPointer<ContentForm> covered = m_coveredForm;
    m_coveredForm = nullptr;
    if (current)
        current->Unload();
    // When the screen being unloaded is the preview, m_preview is cleared as well.
    if (current == m_preview)
        m_preview = nullptr;
    // The screen a report preview covered goes with the preview.
    if (covered)
        covered->Unload();
}

// The form is loaded inside ContentPanel before the title is set, so a Load that throws leaves the
// title untouched; SSTree1_NodeClick then clears it.
void frmMainMDI::NewContentForm(const QString& title)
{
    ContentForm* form = m_currentForm;
    if (!form)
        return;
    form->SetParent(ContentPanel);
    form->Load();
    TitlePanelInner->setCaption(QStringLiteral("  ") + title);
    FitWindowToContainer(form, ContentPanel, true, 0);
    form->show();
    form->raise();
}

// Switches nodes from code and throws std::out_of_range when the index has no node. After a
// successful switch it selects the node, since no click has moved the selection.
void frmMainMDI::ClickNode(std::int16_t index)
{
    QTreeWidgetItem* node = nodeAt(index);
    if (!node)
        throw std::out_of_range("There is no navigation node " + std::to_string(index) + ".");
    if (SSTree1_NodeClick(node))
        showCurrentNode();
}

// Puts a report preview in front of the current screen without unloading it. The screen is hidden
// and kept in m_coveredForm, so the next node switch or the window's close unloads both. A null
// preview is ignored, and covering with the preview that is already current keeps m_coveredForm as
// it was.
void frmMainMDI::CoverWithPreview(PreviewForm* preview)
{
    if (!preview)
        return;
    if (m_currentForm && m_currentForm != preview) {
        m_coveredForm = m_currentForm;
        m_coveredForm->hide();
    }
    m_preview = preview;
    m_currentForm = preview;
}

void frmMainMDI::fitHostedScreen()
{
    // Fits whatever widget GetFirstChildWindow returns for ContentPanel, not only m_currentForm.
    if (QWidget* hosted = GetFirstChildWindow(ContentPanel))
        FitWindowToContainer(hosted, ContentPanel, true, 0);
}

void frmMainMDI::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    MDIForm_Resize();
}

void frmMainMDI::MDIForm_Resize()
{
    // Nothing is laid out while the window is minimised.
    if (isMinimized())
        return;
    // The narrowest width (3000 twips) is held by the window's minimum width.
    TryStep("Laying out the main window", [this] { MDIPanel_Resize(); });
    TryStep("Fitting the hosted screen", [this] { fitHostedScreen(); });
}

void frmMainMDI::MDIPanel_Resize()
{
    float x = static_cast<float>(m_splitterLeft);
    SizeControls(x);
}

ShellMetrics frmMainMDI::metrics() const
{
    ShellMetrics m;
    m.mdiPanelWidth = twips(MDIPanel->width());
    // Measured as the working area below the menu bar, toolbar and status bar included; the
    // layout takes both off again for the tree.
    const bool statusVisible = sbStatusBar && sbStatusBar->isVisibleTo(this);
    m.toolbarHeight = twips(Toolbar->height());
    m.statusBarHeight = statusVisible ? twips(sbStatusBar->height()) : 0;
    m.statusBarVisible = statusVisible;
    // For example, a work area of 8000 twips with a toolbar of 90 and a visible status bar of 300
    // gives 8390.
    m.mdiPanelHeight = twips(MDIPanel->height()) + m.toolbarHeight + m.statusBarHeight;
    m.treeTop = kTreeTop;
    m.splitterWidth = kSplitterWidth;
    m.splitterBorder = SplitterPanel->BorderWidth();
    m.splitterBevel = SplitterPanel->BevelWidth();
    m.titleHeight = kTitleHeight;
    m.titleBorder = TitlePanel->BorderWidth();
    m.titleBevel = TitlePanel->BevelWidth();
    m.titleInnerLeft = 90;
    m.titleInnerBevel = TitlePanelInner->BevelWidth();
    m.maskLineHeight = kMaskLineHeight;
    return m;
}

void frmMainMDI::SizeControls(float& x)
{
    double width = x;
    const ShellLayout layout = ComputeShellLayout(width, metrics());
    x = static_cast<float>(width);
    // Stored back so the next layout and the next drag start from the adjusted position.
    m_splitterLeft = width;
    applyLayout(layout);
}

void frmMainMDI::applyLayout(const ShellLayout& l)
{
    ui::place(SSTree1, l.tree);
    ui::place(SplitterPanel, l.splitter);
    ui::place(TitlePanel, l.title);
    ui::place(ContentPanel, l.content);
    ui::place(MaskPanel, l.mask);
    ui::place(MaskLine, l.maskLine);
    // The mask pieces are raised last, so they sit above the tree, splitter, title and content.
    MaskPanel->raise();
    MaskLine->raise();
}

void frmMainMDI::TitlePanel_Resize()
{
    // The inner panel's rectangle comes from TitlePanel's own size in twips.
    ui::place(TitlePanelInner,
              TitleInnerRect(twips(TitlePanel->width()), twips(TitlePanel->height())));
}

// A resize of MDIPanel lays everything out again. On SplitterPanel, a press starts a drag, a move
// slides only the splitter, and a release lays out all panels at the new position. Every splitter
// mouse event is consumed.
bool frmMainMDI::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MDIPanel && event->type() == QEvent::Resize) {
        TryStep("Laying out the main window", [this] { MDIPanel_Resize(); });
    } else if (watched == SplitterPanel) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            m_dragging = true;
            return true;
        case QEvent::MouseMove:
            if (m_dragging) {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                // Worked from the present left edge, the mouse's x inside the splitter and the
                // window's width, all in twips.
                const double left = DraggedSplitterLeft(
                    m_splitterLeft, twips(mouse->position().toPoint().x()), twips(width()));
                m_splitterLeft = left;
                SplitterPanel->move(ui::twipsToPixels(left, this), SplitterPanel->y());
            }
            return true;
        case QEvent::MouseButtonRelease: {
            float x = static_cast<float>(m_splitterLeft);
            TryStep("Laying out the main window", [&] { SizeControls(x); });
            // The drag ends only after the layout step, whether or not that step failed.
            m_dragging = false;
            return true;
        }
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMainMDI::closeEvent(QCloseEvent* event)
{
    // The screen shown settles first; the user may choose to stay in it.
    if (!m_unloaded && m_currentForm && !m_currentForm->ReadyToLeave()) {
        event->ignore();
        return;
    }
    MDIForm_Unload();
    event->accept();
}

void frmMainMDI::MDIForm_Unload()
{
    // Guards against running twice, whether the call comes from closeEvent or elsewhere.
    if (m_unloaded)
        return;
    m_unloaded = true;
    TryStep("Unloading the current screen", [this] { unloadHostedScreens(); });
    TryStep("Unloading the open windows", [this] {
        const QList<QWidget*> windows = Forms::all();
        // Other windows are unloaded in the reverse of the order Forms returns them, each hidden
        // first.
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            QWidget* window = *it;
            if (window == this)
                continue;
            window->hide();
            Forms::unload(window);
        }
    });
    // The automatic backup runs only after every screen and window has been unloaded.
    TryStep("Backing up the data file", [] { AutomaticBackupAtExit(); });
    m_currentForm = nullptr;
    program().ThisRun.reset();
}

// BackupDataFile returns the backup's name, or an empty name on failure, and fills in the result
// and the cause. A damaged data file is reported ahead of the general failure; on success the
// message gives the backup's full path through DataFilePath.
void frmMainMDI::mnuBackupData_Click()
{
    BackupResult result = BackupResult::Failed;
    QString cause;
    const QString name = BackupDataFile(&result, &cause);
    if (result == BackupResult::DataFileDamaged) {
        ui::critical(DamagedDataFileText(false));
        return;
    }
    if (name.isEmpty()) {
        ui::critical(BackupFailedText(cause));
        return;
    }
    ui::information(
        QStringLiteral("Data backed up to ") + DataFilePath(name) +
        QStringLiteral(". You can manually copy this file elsewhere (such as a floppy) for "
                       "safe keeping."));
}

void frmMainMDI::mnuExport_Click()
{
    ExportDirectory();
}

void frmMainMDI::mnuOptions_Click()
{
    frmOptions::ShowOptions(this);
}

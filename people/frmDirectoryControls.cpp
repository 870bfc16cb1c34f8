// The directory's controls: building them, their colours and their places as the screen
// resizes. The screen's logic is in frmDirectory.cpp and frmDirectoryEditing.cpp.
#include "people/frmDirectory.h"

#include "people/BoundBoxDelegate.h"
#include "people/DirectoryLayout.h"
#include "people/DirectoryLists.h"
#include "people/PersonPicker.h"
#include "people/TabFrame.h"
#include "platform/data/LocaleText.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>

namespace {

// Character limits handed to the Team and IM Service ChoiceBox constructors; the other boxes take
// their limits from the addBox calls below.
constexpr int kTeamLimit = 17;
constexpr int kIMServiceLimit = 10;

// Design sizes, in twips.
constexpr double kMargin = 120;
// The navigation panel's width is also the tab frame's width and fixes the Print Profile button's
// right edge.
constexpr double kNavWidth = 10320;
constexpr double kNavHeight = 900;
constexpr double kTabTop = 1140;
constexpr double kPanelLeft = 120;
constexpr double kPanelTop = 480;
constexpr double kPanelWidth = 10080;
constexpr double kPanelHeight = 4500;
constexpr double kBoxHeight = 330;
constexpr double kCaptionWidth = 1830;
constexpr double kBoxLeft = 1950;
constexpr double kPrintWidth = 1500;
constexpr double kListLeft = 5700;
constexpr double kListTop = 450; // inside its panel
constexpr double kListHeight = 3900;
// Worked: 10320 + 2 × 120 = 10560 twips wide.
constexpr double kDesignWidth = kNavWidth + 2 * kMargin;
// Worked: 1140 + 480 + 4500 + 120 + 70 + 330 + 480 = 7120 twips: the tab frame ends at 1140 + 5100
// = 6240, then a 70-twip gap, the 330-twip stamp row, and four margins below it.
constexpr double kDesignHeight =
    kTabTop + kPanelTop + kPanelHeight + 120 + 70 + kBoxHeight + 4 * kMargin;

// The screen's background in member mode and in visitor mode; applyColours picks one from
// m_visitorMode.
const QColor kMemberColour(0, 128, 128);
const QColor kVisitorColour(0, 0, 128);

// The application's colours, set role by role so that a widget keeps them whatever its
// parent's colours are.
QPalette ordinaryPalette()
{
    const QPalette app = QApplication::palette();
    QPalette p;
    // Three groups by eleven roles are copied from the application palette into a fresh QPalette,
    // so each of these roles counts as set on the widget and a parent's recoloured Window or
    // WindowText does not reach it.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (auto role : {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text,
                          QPalette::Button, QPalette::ButtonText, QPalette::Light, QPalette::Dark,
                          QPalette::Mid, QPalette::Midlight, QPalette::Shadow})
            p.setColor(group, role, app.color(group, role));
    return p;
}

// The pictures of the navigation and record buttons.
enum class Glyph { First, Previous, Next, Last, Add, Delete, Clone };

QIcon glyphIcon(Glyph glyph)
{
    // A 32×32 pixmap drawn in 16-unit coordinates through scale(2, 2), so the shapes below use a
    // 16-unit grid.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    const QColor ink(30, 60, 90);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    // A filled triangle with its tip at x = tip, height 8, and its base six units behind the tip,
    // running from 3 to 13. With right false the base is at tip + 6 and the triangle points left;
    // Next, for example, has its tip at 11.5 and its base at 5.5.
    auto triangle = [&](double tip, bool right) {
        QPainterPath t;
        const double base = right ? tip - 6 : tip + 6;
        t.moveTo(tip, 8);
        t.lineTo(base, 3);
        t.lineTo(base, 13);
        t.closeSubpath();
        p.drawPath(t);
    };
    switch (glyph) {
    case Glyph::First:
        // A bar from x 3 to 5, then a left-pointing triangle whose tip (5.5) sits just past the
        // bar and whose base is at 11.5.
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle(5.5, false);
        break;
    case Glyph::Previous:
        triangle(4.5, false);
        break;
    case Glyph::Next:
        triangle(11.5, true);
        break;
    case Glyph::Last:
        // Mirrors First: the triangle's base is at 4.5, and its tip at 10.5 touches the bar drawn
        // from 11 to 13.
        triangle(10.5, true);
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case Glyph::Add:
        p.setBrush(QColor(46, 140, 60));
        p.drawRect(QRectF(6.5, 2, 3, 12));
        p.drawRect(QRectF(2, 6.5, 12, 3));
        break;
    case Glyph::Delete:
        // A red X with a 3-unit round-capped pen; the pen replaces the fill used by the other
        // glyphs.
        p.setPen(QPen(QColor(190, 40, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case Glyph::Clone:
        // Two overlapping sheets: a white one behind, and a blue one offset by 3 units in front.
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(250, 250, 250));
        p.drawRect(QRectF(2.5, 2.5, 8, 9));
        p.setBrush(QColor(200, 225, 245));
        p.drawRect(QRectF(5.5, 5.5, 8, 9));
        break;
    }
    return QIcon(pixmap);
}

// Characters a date box takes: ten, or more where the locale's short date has blanks or words.
int dateBoxLimit()
{
    return std::max(10, data::text::shortDateLength());
}

} // namespace

void frmDirectory::buildControls()
{
    // The window's own background is painted, so the Window colour set by applyColours fills the
    // screen.
    setAutoFillBackground(true);
    buildNavPanel();
    buildTabs();
    buildStampLine();
    // Converts the 10560 × 7120 design size to pixels. Every control exists by now, which matters
    // because Form_Resize reads them on any resize event.
    resize(ui::twipsToPixels(kDesignWidth, this), ui::twipsToPixels(kDesignHeight, this));
    // Starts at the list's design height, the height buildTrackingPanel gave the list; Form_Resize
    // compares its computed height with this value.
    m_listHeight = kListHeight;
}

QWidget* frmDirectory::addBox(QWidget* panel, int index, double left, double top, double width,
                              int limit)
{
    QWidget* box = nullptr;
    // Index 5 is the multi-line Comments box; its limit argument is not used.
    if (index == 5) {
        auto* text = new QPlainTextEdit(panel);
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // Tab moves the focus instead of typing a tab character into the comments.
        text->setTabChangesFocus(true);
        box = text;
    } else {
        auto* line = new QLineEdit(panel);
        // A limit of 0 (Parent Name(s), the two stamp boxes) leaves QLineEdit's default maximum
        // length.
        if (limit > 0)
            line->setMaxLength(limit);
        box = line;
    }
    // The object name carries the field index, for example "txtFields(11)", matching the key in
    // txtFields.
    box->setObjectName(QStringLiteral("txtFields(%1)").arg(index));
    ui::place(box, {left, top, width, kBoxHeight});
    // Each index is built once, so this entry is the one control bound to that field.
    txtFields[index] = box;
    return box;
}

QCheckBox* frmDirectory::addCheck(QWidget* panel, int index, const char* caption, double left,
                                  double top, double width)
{
    auto* check = new QCheckBox(QString::fromUtf8(caption), panel);
    check->setObjectName(QStringLiteral("chkFields(%1)").arg(index));
    // The caption stands before the box.
    check->setLayoutDirection(Qt::RightToLeft);
    ui::place(check, {left, top, width, kBoxHeight});
    chkFields[index] = check;
    return check;
}

QLabel* frmDirectory::addCaption(QWidget* panel, int index, const char* caption, double left,
                                 double top, double width)
{
    auto* label = new QLabel(QString::fromUtf8(caption), panel);
    label->setObjectName(QStringLiteral("lblLabels(%1)").arg(index));
    // Right-aligned, so the caption's text ends next to the box that starts just after it.
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(label, {left, top, width, kBoxHeight});
    // Keyed by the same index as its box: lblLabels[11] captions txtFields[11].
    lblLabels[index] = label;
    return label;
}

void frmDirectory::buildNavPanel()
{
    NavPanel = new QFrame(this);
    NavPanel->setObjectName(QStringLiteral("NavPanel"));
    NavPanel->setFrameShape(QFrame::StyledPanel);
    NavPanel->setFrameShadow(QFrame::Raised);
    NavPanel->setAutoFillBackground(true);
    NavPanel->setBackgroundRole(QPalette::Button);
    ui::place(NavPanel, {kMargin, kMargin, kNavWidth, kNavHeight});

    // Makes one navigation tool button, placed in NavPanel's coordinates.
    auto tool = [this](const char* name, Glyph glyph, const char* tip, double left, double top) {
        auto* b = new QToolButton(NavPanel);
        b->setObjectName(QString::fromUtf8(name));
        b->setIcon(glyphIcon(glyph));
        b->setToolTip(QString::fromUtf8(tip));
        b->setAccessibleName(QString::fromUtf8(tip));
        b->setAutoRaise(false);
        // A click takes the focus, so that the box being left is checked before the command.
        b->setFocusPolicy(Qt::StrongFocus);
        // Every tool button is 375 × 345 twips; the first row sits at top 75.
        ui::place(b, {left, top, 375, 345});
        return b;
    };
    cmdFirst = tool("cmdFirst", Glyph::First, "First", 90, 75);
    cmdPrevious = tool("cmdPrevious", Glyph::Previous, "Previous", 480, 75);
    // The record counter sits between Previous (ending at 855) and Next (starting at 2685).
    NumRecords = new QLabel(NavPanel);
    NumRecords->setObjectName(QStringLiteral("NumRecords"));
    NumRecords->setAlignment(Qt::AlignCenter);
    NumRecords->setFrameShape(QFrame::StyledPanel);
    NumRecords->setFrameShadow(QFrame::Sunken);
    ui::place(NumRecords, {870, 75, 1800, 345});
    cmdNext = tool("cmdNext", Glyph::Next, "Next", 2685, 75);
    cmdLast = tool("cmdLast", Glyph::Last, "Last", 3075, 75);

    NavCombo = new PersonPicker(NavPanel);
    NavCombo->setObjectName(QStringLiteral("NavCombo"));
    ui::place(NavCombo, {3600, 75, 3600, 345});

    auto* showCaption = new QLabel(QStringLiteral("Show:"), NavPanel);
    showCaption->setObjectName(QStringLiteral("lblShow"));
    showCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(showCaption, {7300, 75, 600, 345});
    Select_Show = new QComboBox(NavPanel);
    Select_Show->setObjectName(QStringLiteral("Select_Show"));
    ui::place(Select_Show, {8000, 75, 2160, 345});

    // A second-row tool button (top 480) with a label 420 twips to its right, 45 twips past the
    // button's width. The label is named from the button: "cmdAdd" gives "lblAdd".
    auto captioned = [this, &tool](const char* name, Glyph glyph, const char* tip,
                                   const char* caption, double left) {
        QToolButton* b = tool(name, glyph, tip, left, 480);
        auto* label = new QLabel(QString::fromUtf8(caption), NavPanel);
        label->setObjectName(QStringLiteral("lbl") + QString::fromUtf8(name).mid(3));
        // The buddy ties each label to its button.
        label->setBuddy(b);
        ui::place(label, {left + 420, 480, 560, 345});
        return b;
    };
    cmdAdd = captioned("cmdAdd", Glyph::Add, "Add a New Person", "Add", 90);
    cmdDelete = captioned("cmdDelete", Glyph::Delete, "Delete This Person", "Del", 1110);
    cmdClone = captioned("cmdClone", Glyph::Clone, "Duplicate this record (for entering siblings)",
                         "Clone", 2130);

    // The "&" makes Alt+S press Save, and Alt+C press Cancel below.
    cmdUpdate = new QPushButton(QStringLiteral("&Save"), NavPanel);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    ui::place(cmdUpdate, {3600, 480, 1200, 345});
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), NavPanel);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    ui::place(cmdCancel, {4920, 480, 1200, 345});
}

void frmDirectory::buildTabs()
{
    SSTabCtl = new TabFrame(this);
    SSTabCtl->setObjectName(QStringLiteral("SSTabCtl"));
    // Four tabs but only three panels below; the Photo tab's controls are built by PhotoTab in
    // buildPhotoControls.
    for (const char* caption : {"Contact Info", "Personal", "Tracking", "Photo"})
        SSTabCtl->addTab(QString::fromUtf8(caption));
    // Clicking a tab takes the focus, as the tool buttons do, so the box being left loses the
    // focus first.
    SSTabCtl->bar()->setFocusPolicy(Qt::StrongFocus);
    // The tab frame is 480 + 4500 + 120 = 5100 twips tall: the panel's top offset, the panel
    // itself, and a 120-twip bottom margin.
    ui::place(SSTabCtl, {kMargin, kTabTop, kNavWidth, kPanelTop + kPanelHeight + 120});

    // TabPanel[0..2] hold Contact, Personal and Tracking; all three are placed at the same spot
    // inside the tab frame.
    for (int i = 0; i < 3; ++i) {
        auto* panel = new QFrame(SSTabCtl);
        panel->setObjectName(QStringLiteral("TabPanel(%1)").arg(i));
        panel->setFrameShape(QFrame::NoFrame);
        panel->setAutoFillBackground(true);
        ui::place(panel, {kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight});
        TabPanel[static_cast<std::size_t>(i)] = panel;
    }
    buildContactPanel(TabPanel[0]);
    buildPersonalPanel(TabPanel[1]);
    buildTrackingPanel(TabPanel[2]);
    buildPhotoControls();
}

void frmDirectory::buildContactPanel(QFrame* panel)
{
    addCaption(panel, 11, "First Name:", 60, 150, kCaptionWidth);
    // The numbers passed to addBox are field indices, not positions: 11, 21 and 18 take the first,
    // middle and last names, limited to 20, 20 and 25 characters.
    addBox(panel, 11, kBoxLeft, 150, 2100, 20);
    addCaption(panel, 21, "Middle:", 4100, 150, 850);
    addBox(panel, 21, 5000, 150, 1600, 20);
    addCaption(panel, 18, "Last:", 6650, 150, 550);
    addBox(panel, 18, 7250, 150, 2650, 25);

    addCaption(panel, 0, "Street:", 60, 600, kCaptionWidth);
    addBox(panel, 0, kBoxLeft, 600, 7950, 90);

    addCaption(panel, 4, "City/State/Zip:", 60, 1050, kCaptionWidth);
    addBox(panel, 4, kBoxLeft, 1050, 2500, 15);
    // The state (27, 3 characters) and zip (34, 10 characters) boxes share caption 4, so lblLabels
    // has no entries for 27 or 34.
    addBox(panel, 27, 4550, 1050, 700, 3);
    addBox(panel, 34, 5320, 1050, 1500, 10);
    for (int centred : {27, 34})
        static_cast<QLineEdit*>(txtFields[centred])->setAlignment(Qt::AlignCenter);

    addCaption(panel, 8, "E-mail:", 60, 1500, kCaptionWidth);
    addBox(panel, 8, kBoxLeft, 1500, 4700, 50);
    cmdEmail = new QPushButton(QStringLiteral("Send E-mail"), panel);
    cmdEmail->setObjectName(QStringLiteral("cmdEmail"));
    ui::place(cmdEmail, {6750, 1500, 1500, kBoxHeight});

    addCaption(panel, 13, "Home Phone:", 60, 1950, kCaptionWidth);
    addBox(panel, 13, kBoxLeft, 1950, 2300, 15);
    addCaption(panel, 1, "Work:", 4300, 1950, 800);
    addBox(panel, 1, 5150, 1950, 2300, 15);
    addCaption(panel, 10, "Cell:", 60, 2400, kCaptionWidth);
    addBox(panel, 10, kBoxLeft, 2400, 2300, 15);
    addCaption(panel, 9, "Beeper:", 4300, 2400, 800);
    addBox(panel, 9, 5150, 2400, 2300, 15);

    auto* imCaption = new QLabel(QStringLiteral("IM Service:"), panel);
    imCaption->setObjectName(QStringLiteral("lblIMService"));
    imCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(imCaption, {60, 2850, kCaptionWidth, kBoxHeight});
    // IM Service is a ChoiceBox, not an entry in txtFields; its caption is likewise outside
    // lblLabels.
    Select_IMService = new ChoiceBox(kIMServiceLimit, panel);
    Select_IMService->setObjectName(QStringLiteral("Select_IMService"));
    ui::place(Select_IMService, {kBoxLeft, 2850, 1500, kBoxHeight});
    addCaption(panel, 2, "IM Username:", 3550, 2850, 1500);
    addBox(panel, 2, 5150, 2850, 3000, 50);
}

void frmDirectory::buildPersonalPanel(QFrame* panel)
{
    addCaption(panel, 3, "Birthdate:", 60, 150, kCaptionWidth);
    // The limit is at least 10, or longer where the locale's short date needs it.
    addBox(panel, 3, kBoxLeft, 150, 1300, dateBoxLimit());
    auto* ageCaption = new QLabel(QStringLiteral("Age:"), panel);
    ageCaption->setObjectName(QStringLiteral("lblAgeCaption"));
    ageCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::place(ageCaption, {3300, 150, 600, kBoxHeight});
    lblAge = new QLabel(panel);
    lblAge->setObjectName(QStringLiteral("lblAge"));
    ui::place(lblAge, {4000, 150, 500, kBoxHeight});

    Frame1 = new QGroupBox(QStringLiteral("Gender:"), panel);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    ui::place(Frame1, {4700, 20, 2100, 560});
    // Only slots 1 ("M") and 2 ("F") are filled; optGender[0] stays null.
    for (int i : {1, 2}) {
        auto* button = new QRadioButton(QString::fromLatin1(i == 1 ? "M" : "F"), Frame1);
        button->setObjectName(QStringLiteral("optGender(%1)").arg(i));
        // Both buttons may be off (no gender yet): the screen keeps them exclusive itself.
        button->setAutoExclusive(false);
        ui::place(button, {i == 1 ? 250.0 : 1100.0, 250, 700, 270});
        optGender[static_cast<std::size_t>(i)] = button;
    }

    addCaption(panel, 23, "School:", 60, 750, kCaptionWidth);
    addBox(panel, 23, kBoxLeft, 750, 3300, 30);
    addCaption(panel, 24, "Grade:", 5350, 750, 800);
    addBox(panel, 24, 6200, 750, 600, 2);
    addCaption(panel, 22, "Parent Name(s):", 60, 1200, kCaptionWidth);
    // Parent Name(s) gets no character limit.
    addBox(panel, 22, kBoxLeft, 1200, 7950, 0);
    addCaption(panel, 20, "Ministry Interests:", 60, 1650, kCaptionWidth);
    addBox(panel, 20, kBoxLeft, 1650, 7950, 60);
    addCaption(panel, 5, "Comments:", 60, 2100, kCaptionWidth);
    addBox(panel, 5, kBoxLeft, 2100, 7950, 0);
    // Re-placed taller (2200 twips instead of the box height), so the comments box fills most of
    // the rest of the panel.
    ui::place(txtFields[5], {kBoxLeft, 2100, 7950, 2200});
    // The caption aligns with the top of the tall box instead of its middle.
    lblLabels[5]->setAlignment(Qt::AlignRight | Qt::AlignTop);
    for (int centred : {3, 24})
        static_cast<QLineEdit*>(txtFields[centred])->setAlignment(Qt::AlignCenter);
    // Tagged with BoundBoxDelegate::kShortDate, as are Last Attended (16) and the Last Updated
    // stamp (29).
    txtFields[3]->setProperty(BoundBoxDelegate::kShortDate, true);
}

void frmDirectory::buildTrackingPanel(QFrame* panel)
{
    // Check 32 is the visitor flag; the check indices are field indices, like those of the boxes.
    addCheck(panel, 32, "This Person is a Visitor:", 60, 150, 2700);

    // These captions are for the two combo boxes and are not kept in lblLabels.
    auto caption = [panel, this](const char* name, const char* text, double top) {
        auto* label = new QLabel(QString::fromUtf8(text), panel);
        label->setObjectName(QString::fromUtf8(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::place(label, {60, top, kCaptionWidth, kBoxHeight});
    };
    caption("lblStatus", "Status:", 600);
    Select_Status = new QComboBox(panel);
    Select_Status->setObjectName(QStringLiteral("Select_Status"));
    ui::place(Select_Status, {kBoxLeft, 600, 1900, kBoxHeight});
    caption("lblTeam", "Team:", 1050);
    Select_Team = new ChoiceBox(kTeamLimit, panel);
    Select_Team->setObjectName(QStringLiteral("Select_Team"));
    ui::place(Select_Team, {kBoxLeft, 1050, 1900, kBoxHeight});

    addCaption(panel, 16, "Last Attended:", 60, 1500, kCaptionWidth);
    addBox(panel, 16, kBoxLeft, 1500, 1300, dateBoxLimit());
    txtFields[16]->setProperty(BoundBoxDelegate::kShortDate, true);
    addCaption(panel, 6, "Invited by/Contact:", 60, 1950, kCaptionWidth);
    addBox(panel, 6, kBoxLeft, 1950, 3400, 50);

    addCheck(panel, 19, "Mail List:", 60, 2400, 1900);
    addCheck(panel, 17, "Leader:", 2300, 2400, 1500);

    FollowUpPanel = new QFrame(panel);
    FollowUpPanel->setObjectName(QStringLiteral("FollowUpPanel"));
    FollowUpPanel->setFrameShape(QFrame::StyledPanel);
    FollowUpPanel->setFrameShadow(QFrame::Sunken);
    ui::place(FollowUpPanel, {60, 2900, 5400, 600});
    addCheck(FollowUpPanel, 33, "Sent Letter:", 120, 135, 1650);
    addCheck(FollowUpPanel, 30, "Called:", 1950, 135, 1300);
    addCheck(FollowUpPanel, 31, "Visited:", 3500, 135, 1400);
    // The follow-up checks (33, 30, 31) are built with the panel but start hidden.
    FollowUpPanel->hide();

    auto* listCaption = new QLabel(QStringLiteral("Attendance Record:"), panel);
    listCaption->setObjectName(QStringLiteral("lblAttendance"));
    ui::place(listCaption, {kListLeft, 150, 3000, 270});
    Attendance_Record = new QListWidget(panel);
    Attendance_Record->setObjectName(QStringLiteral("Attendance_Record"));
    // Placed at kListTop inside the Tracking panel, 4200 wide and kListHeight tall; later height
    // changes come only from Form_Resize.
    ui::place(Attendance_Record, {kListLeft, kListTop, 4200, kListHeight});
}

void frmDirectory::buildPhotoControls()
{
    // The screen passes itself as the PhotoHost, through which the tab reaches PhotoRow and
    // SaveForPhoto.
    m_photoTab = new PhotoTab(SSTabCtl, *this);
    // PhotoTab's widgets are copied into the screen's named fields, so that placement and
    // applyColours can reach them.
    MugShot = m_photoTab->MugShot;
    cmdNewPhoto = m_photoTab->cmdNewPhoto;
    cmdDelPhoto = m_photoTab->cmdDelPhoto;
    PhotoLabel = m_photoTab->PhotoLabel;
    // Placed in SSTabCtl's coordinates, as the photo controls are children of the tab frame rather
    // than of a TabPanel.
    ui::place(MugShot, {240, 600, 3225, 2400});
    ui::place(cmdNewPhoto, {3700, 600, 1800, 400});
    ui::place(cmdDelPhoto, {3700, 1100, 1800, 400});
    ui::place(PhotoLabel, {3700, 1650, 5500, 1500});
}

void frmDirectory::buildStampLine()
{
    // Worked: 7120 − 330 − 480 = 6310 twips, which is 70 twips below the tab frame's bottom edge
    // at 6240.
    const double top = kDesignHeight - kBoxHeight - 4 * kMargin;
    addCaption(this, 29, "Last Updated On:", kMargin, top, 1800);
    addBox(this, 29, 2010, top, 1400, 0);
    addCaption(this, 7, "Record Created On:", 3500, top, 2000);
    addBox(this, 7, 5590, top, 2800, 0);
    // The two stamp boxes are display-only: read-only, without a frame, and never taking the
    // focus.
    for (int stamp : {29, 7}) {
        auto* box = static_cast<QLineEdit*>(txtFields[stamp]);
        box->setReadOnly(true);
        box->setFrame(false);
        box->setFocusPolicy(Qt::NoFocus);
    }
    txtFields[29]->setProperty(BoundBoxDelegate::kShortDate, true);
    cmdPrintProfile = new QPushButton(QStringLiteral("Print Profile"), this);
    cmdPrintProfile->setObjectName(QStringLiteral("cmdPrintProfile"));
    // Worked: left = 120 + 10320 − 1500 = 8940, so the button's right edge (10440) lines up with
    // NavPanel's right edge.
    ui::place(cmdPrintProfile, {kMargin + kNavWidth - kPrintWidth, top, kPrintWidth, kBoxHeight});
}

void frmDirectory::applyColours()
{
    // The colour is chosen from m_visitorMode, so this must run after that flag is set for the
    // load.
    const QColor back = m_visitorMode ? kVisitorColour : kMemberColour;
    QPalette screen = palette();
    screen.setColor(QPalette::Window, back);
    screen.setColor(QPalette::WindowText, Qt::white);
    // Children without roles of their own take these colours from the screen, which is why the
    // panels below are reset.
    setPalette(screen);
    // The panels and the navigation bar keep the ordinary colours.
    const QPalette plain = ordinaryPalette();
    NavPanel->setPalette(plain);
    for (QFrame* panel : TabPanel)
        panel->setPalette(plain);
    SSTabCtl->bar()->setPalette(plain);
    for (QWidget* w :
         std::initializer_list<QWidget*>{MugShot, cmdNewPhoto, cmdDelPhoto, cmdPrintProfile})
        w->setPalette(plain);
    // The two stamp boxes take the screen's colour.
    for (int stamp : {29, 7}) {
        // Starts from each box's current palette, keeping its other roles, and sets only Base and
        // Text.
        QPalette p = txtFields[stamp]->palette();
        p.setColor(QPalette::Base, back);
        p.setColor(QPalette::Text, Qt::white);
        txtFields[stamp]->setPalette(p);
    }
}

// Layout ---------------------------------------------------------------------------------------

void frmDirectory::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first; then the controls are re-placed for the new size.
    ContentForm::resizeEvent(event);
    Form_Resize();
}

void frmDirectory::Form_Resize()
{
    // Every measure passed to ComputeDirectoryLayout is in twips, and each result is converted
    // back to pixels.
    const auto twips = [this](int pixels) { return ui::pixelsToTwips(pixels, this); };
    DirectoryLayoutInput in;
    in.width = twips(width());
    in.height = twips(height());
    in.tabLeft = twips(SSTabCtl->x());
    in.tabTop = twips(SSTabCtl->y());
    // The stamp box heights are read from the widgets as they are now, not taken from kBoxHeight.
    in.updatedBoxHeight = twips(txtFields[29]->height());
    in.createdBoxHeight = twips(txtFields[7]->height());
    in.navPanelWidth = twips(NavPanel->width());
    in.printButtonWidth = twips(cmdPrintProfile->width());
    // Worked: 480 + 450 = 930 twips, the list's top within the tab frame (the panel's offset plus
    // the list's offset in it).
    in.listTop = kPanelTop + kListTop;
    in.listHeight = m_listHeight;
    const DirectoryLayout out = ComputeDirectoryLayout(in);

    // The stamp row and the Print button move only vertically here; each keeps its x.
    for (QWidget* w : std::initializer_list<QWidget*>{txtFields[29], lblLabels[29], txtFields[7],
                                                      lblLabels[7], cmdPrintProfile})
        w->move(w->x(), ui::twipsToPixels(out.stampTop, this));
    SSTabCtl->resize(ui::twipsToPixels(out.tabWidth, this), ui::twipsToPixels(out.tabHeight, this));
    // Only x changes here; the y just set with the stamp row is kept.
    cmdPrintProfile->move(ui::twipsToPixels(out.printLeft, this), cmdPrintProfile->y());
    // The list is resized only when the computed height differs from the stored one, and
    // m_listHeight records the new height for the next comparison.
    if (out.listHeight != m_listHeight) {
        m_listHeight = out.listHeight;
        Attendance_Record->resize(Attendance_Record->width(),
                                  ui::twipsToPixels(m_listHeight, this));
    }
}

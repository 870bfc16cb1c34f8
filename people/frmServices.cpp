/*
 * Edits the meetings stored in Weeks, one at a time, and shows who attended the meeting on screen.
 * Form_Load opens a client-side recordset over all meetings in date order. bindFields then ties
 * the six boxes to its columns through a QDataWidgetMapper, whose delegate checks each value by
 * its kind. Every move goes through m_navigator or a command that first calls settleBoxes and
 * settleList. The recordset's moveComplete signal then loads the new meeting's type and attendance
 * and resets the flags. RecordChanged and ListChanged record pending meeting and list edits, which
 * ReadyToLeave and Form_Unload store or offer to save before the data file is closed.
 */
#include "people/frmServices.h"

#include "people/MeetingFields.h"
#include "people/MeetingsLayout.h"
#include "people/MeetingsText.h"
#include "shell/Conversions.h"
#include "shell/Helpers.h"
#include "shell/ProgramState.h"
#include "shell/TryStep.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/LocaleText.h"
#include "platform/data/Recordset.h"
#include "platform/data/RecordsetMapper.h"
#include "platform/data/RecordsetModel.h"
#include "platform/report/Registry.h"
#include "platform/ui/Services.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>

#include <algorithm>
#include <utility>

using namespace meetings_text;

// Report layout printed by the summary command; updateCommands enables that command only while
// this name is among the registered layouts.
const QString frmServices::kRollSheetLayout = QStringLiteral("rptRollSheet");

namespace {

// Rows come in date order, so MoveLast reaches the latest meeting; cmdAdd_Click relies on this to
// date a new meeting a week after it.
const QString kMeetingsSql = QStringLiteral(
    "select Wk_Comments,Wk_Date,Wk_ID,Wk_Offering,Wk_Scripture,Wk_Topic,Wk_Attendance,Wk_Mtg_Type "
    "from Weeks Order by Wk_Date");
// Feeds FillMeetingTypes: each stored type once, without blanks or nulls, sorted.
const QString kMeetingTypesSql =
    QStringLiteral("SELECT DISTINCT Wk_Mtg_Type FROM Weeks WHERE Wk_Mtg_Type<>'' AND Wk_Mtg_Type "
                   "IS NOT NULL ORDER BY Wk_Mtg_Type;");

// Characters kept of a meeting type; Select_Type_Click, Select_Type_KeyUp and
// Select_Type_LostFocus all cut the typed text to this length.
constexpr int kMeetingTypeLimit = 50;

// The bound boxes: field, caption, most characters typed, top (twips), width, height.
struct BoundBox {
    const char* field;
    const char* caption;
    int limit;
    double top;
    double width;
    double height;
};
// Rows step down by kRowPitch from 120: row n starts at 120 + n * 420, so the meeting type (row 1)
// sits at 540, between Date (120) and Topic (960).
constexpr double kCaptionLeft = 120;
constexpr double kCaptionWidth = 1380;
constexpr double kBoxLeft = 1560;
constexpr double kBoxHeight = 315;
constexpr double kRowPitch = 420;
constexpr double kTypeTop = 120 + kRowPitch;
// The order here is the order of txtFields, so kDateBox, kCommentsBox and the tab order in
// buildControls, which uses txtFields[0] and [1], depend on it. Comments is the last row, at 2640
// with height 1500, ending at 4140, above the navigation panel at 4320.
constexpr BoundBox kBoxes[] = {
    {"Wk_Date", "Date:", 10, 120, 1500, kBoxHeight},
    {"Wk_Topic", "Topic:", 50, 120 + 2 * kRowPitch, 3180, kBoxHeight},
    {"Wk_Scripture", "Scripture:", 50, 120 + 3 * kRowPitch, 3180, kBoxHeight},
    {"Wk_Offering", "Offering:", 8, 120 + 4 * kRowPitch, 1500, kBoxHeight},
    {"Wk_Attendance", "Attendance:", 4, 120 + 5 * kRowPitch, 900, kBoxHeight},
    {"Wk_Comments", "Comments:", 255, 120 + 6 * kRowPitch, 3180, 1500},
};
// Indices into kBoxes; they must follow its order.
constexpr int kDateBox = 0;
constexpr int kCommentsBox = 5;

// Twips of the navigation panel and the print command.
constexpr double kNavTop = 4320;
// The panel ends at 4320 + 1620 = 5940, so the print command starts 180 twips lower, at 6120.
constexpr ui::TwipsRect kNavPanel{120, kNavTop, 4680, 1620};
constexpr ui::TwipsRect kPrintButton{120, kNavTop + 1620 + 180, 2400, 420};

// A small picture of a barcode under a red scan line: shown while the scan box is ready.
QPixmap scanReadyPicture(const QSize& size)
{
    // White ground with black bars drawn left to right inside a margin, then a red line across the
    // middle.
    QPixmap picture(size);
    picture.fill(Qt::white);
    QPainter p(&picture);
    // The margin is an eighth of the height but at least 2 pixels: a height of 40 gives 5, and a
    // height of 12 gives 2.
    const int margin = std::max(2, size.height() / 8);
    const QRect bars = QRect(QPoint(0, 0), size).adjusted(margin, margin, -margin, -margin);
    static constexpr int kPattern[] = {2, 1, 1, 2, 3, 1, 1, 1, 2, 2, 1, 3, 1, 1, 2, 1};
    int x = bars.left();
    bool black = true;
    // Widths cycle through kPattern, and every other width is drawn black. The loop stops once x
    // reaches the right edge, so the last bar can run past it by up to 3 pixels.
    for (int i = 0; x < bars.right(); ++i) {
        const int w = kPattern[i % std::size(kPattern)];
        if (black)
            p.fillRect(QRect(x, bars.top(), w, bars.height()), Qt::black);
        x += w;
        black = !black;
    }
    p.setPen(QPen(Qt::red, 2));
    // The line reaches half a margin beyond the bars on each side.
    p.drawLine(margin / 2, size.height() / 2, size.width() - margin / 2, size.height() / 2);
    return picture;
}

} // namespace

// The navigator is given the recordset, a wrapper around each move, and the messages for passing
// either end. adoPrimaryRS stays null until Form_Load.
frmServices::frmServices(QWidget* parent)
    : ContentForm(QStringLiteral("frmServices"), parent),
      m_navigator(
          {[this] { return adoPrimaryRS.get(); },
           [this](const std::function<void()>& move) {
               // A refused question in the boxes or the list cancels the move before it starts.
               if (!settleBeforeMoving())
                   return;
               try {
                   move();
               } catch (const std::exception& e) {
                   // The failed move itself is passed on, so moveFailed can try it again once the
                   // pending change is dropped.
                   moveFailed(e, move);
               }
           },
           [] { ui::information(kEndOfRecords, QStringLiteral("End of Records")); },
           [] { ui::information(kBeginningOfRecords, QStringLiteral("Beginning of Records")); }})
{
    // Only widgets are made here; nothing is bound to data until Form_Load opens the recordset.
    buildControls();
}

frmServices::~frmServices() = default;

void frmServices::buildControls()
{
    // With ClickFocus, a click on empty space of the screen takes the focus from the box being
    // edited.
    setFocusPolicy(Qt::ClickFocus);
    auto caption = [&](const QString& text, double top) {
        auto* label = new QLabel(text, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        ui::place(label, {kCaptionLeft, top, kCaptionWidth, kBoxHeight});
    };

    // Each row gets a right-aligned caption and a box. The comments row gets a MultiLineBox; every
    // other row gets a QLineEdit with a TypingLimit. Both kinds mark the meeting changed when
    // edited.
    for (const BoundBox& bound : kBoxes) {
        caption(QString::fromUtf8(bound.caption), bound.top);
        QWidget* box = nullptr;
        if (&bound == &kBoxes[kCommentsBox]) {
            auto* comments = new MultiLineBox(bound.limit, this);
            connect(comments, &MultiLineBox::textEdited, this, &frmServices::txtFields_Change);
            box = comments;
        } else {
            auto* line = new QLineEdit(this);
            // The date box takes the locale's short date whole, also where it has blanks or
            // words in it.
            const int limit = &bound == &kBoxes[kDateBox]
                                  ? std::max(bound.limit, data::text::shortDateLength())
                                  : bound.limit;
            line->setValidator(new TypingLimit(limit, line));
            connect(line, &QLineEdit::textEdited, this, &frmServices::txtFields_Change);
            box = line;
        }
        // All six boxes share this name; bindFields tells them apart by the DataField property.
        box->setObjectName(QStringLiteral("txtFields"));
        box->setProperty("DataField", QString::fromUtf8(bound.field));
        ui::place(box, {kBoxLeft, bound.top, bound.width, bound.height});
        txtFields.push_back(box);
    }

    caption(QStringLiteral("Meeting Type:"), kTypeTop);
    Select_Type = new QComboBox(this);
    Select_Type->setObjectName(QStringLiteral("Select_Type"));
    // NoInsert keeps typed types out of the list; Select_Type_LostFocus adds a new type itself,
    // once it has been stored in the meeting.
    Select_Type->setEditable(true);
    Select_Type->setInsertPolicy(QComboBox::NoInsert);
    // The typed type stays as typed ("Youth" while "Youth Night" is listed): no completion.
    Select_Type->setCompleter(nullptr);
    // Key and focus events go to the combo's line edit, not the combo itself, so both are filtered
    // in eventFilter.
    Select_Type->installEventFilter(this);
    Select_Type->lineEdit()->installEventFilter(this);
    ui::place(Select_Type, {kBoxLeft, kTypeTop, 3180, kBoxHeight});
    // activated comes only from a choice the user makes, so setEditText from code never marks the
    // meeting changed.
    connect(Select_Type, &QComboBox::activated, this,
            [this](int) { TryStep("Choosing the meeting type", [this] { Select_Type_Click(); }); });

    // The navigation panel.
    NavPanel = new QFrame(this);
    NavPanel->setObjectName(QStringLiteral("NavPanel"));
    NavPanel->setFrameShape(QFrame::StyledPanel);
    ui::place(NavPanel, kNavPanel);
    auto navButton = [&](const char* name, QStyle::StandardPixmap picture, int i) {
        auto* b = new QPushButton(NavPanel);
        b->setObjectName(QString::fromUtf8(name));
        b->setIcon(style()->standardIcon(picture));
        // Buttons sit 600 twips apart inside the panel: index 0 at 120 and index 3 at 1920, each
        // 540 wide.
        ui::place(b, {120.0 + i * 600, 120, 540, 420});
        return b;
    };
    cmdFirst = navButton("cmdFirst", QStyle::SP_MediaSkipBackward, 0);
    cmdPrevious = navButton("cmdPrevious", QStyle::SP_MediaSeekBackward, 1);
    cmdNext = navButton("cmdNext", QStyle::SP_MediaSeekForward, 2);
    cmdLast = navButton("cmdLast", QStyle::SP_MediaSkipForward, 3);
    cmdAdd = new QPushButton(QStringLiteral("&Add Meeting"), NavPanel);
    cmdAdd->setObjectName(QStringLiteral("cmdAdd"));
    ui::place(cmdAdd, {120, 660, 1800, 420});
    cmdDelete = new QPushButton(QStringLiteral("&Delete Meeting"), NavPanel);
    cmdDelete->setObjectName(QStringLiteral("cmdDelete"));
    ui::place(cmdDelete, {2040, 660, 1800, 420});
    auto* hint = new QLabel(
        QStringLiteral("Use this panel to move between records, and to create or delete records."),
        NavPanel);
    hint->setWordWrap(true);
    ui::place(hint, {120, 1140, 4440, 420});

    // The four move buttons are driven by the navigator, so their moves pass through the settling
    // wrapper given in the constructor.
    m_navigator.connectButtons(this, cmdFirst, cmdPrevious, cmdNext, cmdLast);
    connect(cmdAdd, &QPushButton::clicked, this, &frmServices::cmdAdd_Click);
    connect(cmdDelete, &QPushButton::clicked, this, &frmServices::cmdDelete_Click);

    cmdPrintWeekRoll = new QPushButton(QStringLiteral("Print Meeting Summary"), this);
    cmdPrintWeekRoll->setObjectName(QStringLiteral("cmdPrintWeekRoll"));
    ui::place(cmdPrintWeekRoll, kPrintButton);
    connect(cmdPrintWeekRoll, &QPushButton::clicked, this, &frmServices::cmdPrintWeekRoll_Click);

    // The attendance side.
    Label1 = new QLabel(QStringLiteral("Attendees for this week:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ui::place(Label1, {meetings_layout::kAttendanceLeft, 120, 3000, 285});
    MainPanel = new QFrame(this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    AttendedList = new QListWidget(MainPanel);
    AttendedList->setObjectName(QStringLiteral("AttendedList"));
    AttendedList->setSortingEnabled(false);
    connect(AttendedList, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        TryStep("Ticking a name", [&] { AttendedList_ItemCheck(item); });
    });
    lblItemCount = new QLabel(this);
    lblItemCount->setObjectName(QStringLiteral("lblItemCount"));
    cmdSet = new QPushButton(QStringLiteral("&Save List"), this);
    cmdSet->setObjectName(QStringLiteral("cmdSet"));
    connect(cmdSet, &QPushButton::clicked, this, &frmServices::cmdSet_Click);
    Select_Youth = new QComboBox(this);
    Select_Youth->setObjectName(QStringLiteral("Select_Youth"));
    Select_Youth->setPlaceholderText(QStringLiteral("Add Another Name"));
    cmdNewAttendee = new QPushButton(QStringLiteral("&Add"), this);
    cmdNewAttendee->setObjectName(QStringLiteral("cmdNewAttendee"));
    connect(cmdNewAttendee, &QPushButton::clicked, this, &frmServices::cmdNewAttendee_Click);
    cmdResort = new QPushButton(QStringLiteral("Sort by First Name"), this);
    cmdResort->setObjectName(QStringLiteral("cmdResort"));
    connect(cmdResort, &QPushButton::clicked, this, &frmServices::cmdResort_Click);
    bc_Entry = new QLineEdit(kScanIdleText, this);
    bc_Entry->setObjectName(QStringLiteral("bc_Entry"));
    // Typed digits show as ">" while the box waits for a scan.
    bc_Entry->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 62; }"));
    // Focus and key events of the scan box are handled in eventFilter.
    bc_Entry->installEventFilter(this);
    bc_ReadyImage = new QLabel(this);
    bc_ReadyImage->setObjectName(QStringLiteral("bc_ReadyImage"));
    bc_ReadyImage->hide();
    lblInstructions = new QLabel(this);
    lblInstructions->setObjectName(QStringLiteral("lblInstructions"));
    lblInstructions->setWordWrap(true);
    lblInstructions->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The combo is created after all the boxes, so the tab order is set by hand to follow the rows
    // on screen: date, type, topic.
    setTabOrder(txtFields[0], Select_Type);
    setTabOrder(Select_Type, txtFields[1]);
    // The attendance side is laid out at once from the screen's current size.
    Form_Resize();
}

// Needs adoPrimaryRS open; Form_Load calls this only after the open succeeds.
void frmServices::bindFields()
{
    m_model = new data::RecordsetModel(*adoPrimaryRS, this);
    m_delegate = new MeetingFieldDelegate(this);
    using Kind = MeetingFieldDelegate::Kind;
    const struct {
        const char* field;
        Kind kind;
        const QString& reason;
        const QString& refusal;
    } kinds[] = {
        {"Wk_Date", Kind::Date, kDateInvalid, kDateRefused},
        {"Wk_Topic", Kind::Text, kValueInvalid, kValueRefused},
        {"Wk_Scripture", Kind::Text, kValueInvalid, kValueRefused},
        {"Wk_Offering", Kind::Money, kOfferingInvalid, kOfferingRefused},
        {"Wk_Attendance", Kind::Number, kAttendanceInvalid, kAttendanceRefused},
        {"Wk_Comments", Kind::Text, kValueInvalid, kValueRefused},
    };
    // The field names in kinds must match kBoxes; each column gets its check and its two messages.
    for (const auto& k : kinds)
        m_delegate->setColumn(m_model->fieldIndex(QString::fromUtf8(k.field)), k.kind, k.reason,
                              k.refusal);
    // Leaving the screen, or moving to another meeting, settles the boxes with a question.
    m_delegate->setWritesWhenLeftFor([this](const QWidget* to) {
        // Moving to another window, or to nothing, is not a leave that writes.
        if (!to || !isAncestorOf(to))
            return false;
        // These commands start a move or an add, and settleBoxes asks its own question before
        // those, so the delegate does not also write here.
        for (const QWidget* command : {cmdFirst, cmdPrevious, cmdNext, cmdLast, cmdAdd})
            if (to == command)
                return false;
        return true;
    });

    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setItemDelegate(m_delegate);
    // Each box whose DataField names a column is mapped; a box whose field is not found stays
    // unbound.
    data::bindMapper(*m_model, *m_mapper);
    for (QWidget* box : txtFields) {
        const int column = m_model->fieldIndex(box->property("DataField").toString());
        if (column >= 0)
            m_mapper->addMapping(box, column);
    }
    // Shows the row the recordset is on now.
    m_mapper->setCurrentIndex(m_model->currentRow());

    // willMove offers to save the list before the row changes. moveComplete refreshes the screen
    // afterwards, so these must be connected before Form_Load's first move.
    connect(adoPrimaryRS.get(), &data::Recordset::willMove, this, [this](data::EventReasonEnum) {
        TryStep("Leaving the meeting", [this] { adoPrimaryRS_WillMove(); });
    });
    connect(adoPrimaryRS.get(), &data::Recordset::moveComplete, this,
            [this](data::EventReasonEnum) {
                TryStep("Showing the meeting", [this] { adoPrimaryRS_MoveComplete(); });
            });
}

// Loading and unloading -----------------------------------------------------------------------

void frmServices::Form_Load()
{
    // The recordset exists even when opening fails, so hasMeeting and Form_Unload can test its
    // state.
    adoPrimaryRS = std::make_unique<data::Recordset>();
    try {
        m_connection = std::make_unique<data::Connection>();
        m_connection->setCursorLocation(data::adUseClient);
        m_connection->Open(program().ConnectionString, QString(), QString(), -1);
        adoPrimaryRS->Open(kMeetingsSql, *m_connection, data::adOpenDynamic, data::adLockOptimistic,
                           -1);
    } catch (const std::exception& e) {
        // A data file that cannot be read is reported once; the screen stays empty and none of
        // its commands can be used.
        ui::critical(describe(e));
        // hasMeeting is false here because the recordset never opened, so updateCommands disables
        // the meeting's commands before the whole screen is disabled.
        updateCommands();
        setEnabled(false);
        return;
    }
    // A file that can be read but not changed is said at once, before anything is typed.
    if (const QString why = data::readOnlyReason(*m_connection); !why.isEmpty())
        ui::critical(why);
    bindFields();
    // The kept attendance is taken out of the program state, so it is offered to only one screen.
    const auto kept = std::exchange(program().KeptAttendance, std::nullopt);
    TryStep("Choosing the meeting to show", [&] {
        // A kept list that cannot be shown again is reported as lost, and the usual start follows.
        if (kept && showKeptList(*kept))
            return;
        if (kept)
            ui::critical(keptListLostText(kept->meetingDay));
        // With no meetings, one dated today is added and its list is filled from the active
        // people. FillWithActive also stops the navigation keys in keyPressEvent.
        if (adoPrimaryRS->EOF()) {
            addMeetingRow(data::jetdate::fromDate(ui::today()));
            FillWithActive = true;
            LoadAttendanceList();
            lblInstructions->setText(kPrefillInstructions);
        } else {
            // This move raises moveComplete, which loads the latest meeting's type and attendance.
            adoPrimaryRS->MoveLast();
        }
    });
    TryStep("Filling the people drop-down", [this] { FillPeopleList(false); });
    TryStep("Filling the meeting types", [this] { FillMeetingTypes(); });
    // FillMeetingTypes clears the combo, so the meeting's type is put back afterwards.
    Select_Type->setEditText(MeetingType);
    updateCommands();
}

void frmServices::Form_Unload()
{
    // After a failed load, only the connection is released; there is nothing to store.
    if (!adoPrimaryRS || adoPrimaryRS->State() != data::adStateOpen) {
        m_connection.reset();
        return;
    }
    // The focus may never leave the meeting type before the screen goes.
    TryStep("Keeping the meeting type", [this] { Select_Type_LostFocus(); });
    // Unsaved ticks are never dropped without the question, whether or not the meeting's
    // own fields were edited; ticks the user chose not to save before printing are kept for
    // the screen made when the preview closes, without asking again.
    if (ListChanged && m_listKeptBehindPreview)
        TryStep("Keeping the attendance list", [this] { keepUnsavedList(); });
    else if (ListChanged)
        TryStep("Offering to save the attendance list", [this] { adoPrimaryRS_WillMove(); });
    // Pending field edits are stored without a question; a failure is reported, but the screen
    // still closes.
    if (RecordChanged) {
        try {
            adoPrimaryRS->Update();
        } catch (const std::exception& e) {
            ui::critical(kMeetingNotStored + QStringLiteral("\n\n") + describe(e));
        }
    }
    // The recordset is closed before the connection it uses.
    TryStep("Closing the data file", [this] {
        adoPrimaryRS->Close();
        m_connection->Close();
    });
    m_connection.reset();
}

// Layout and keys -------------------------------------------------------------------------------

void frmServices::resizeEvent(QResizeEvent* event)
{
    ContentForm::resizeEvent(event);
    Form_Resize();
}

void frmServices::Form_Resize()
{
    // The layout works in twips, so the pixel size is converted first.
    const MeetingsLayout l =
        layoutMeetings(ui::pixelsToTwips(width(), this), ui::pixelsToTwips(height(), this));
    ui::place(MainPanel, l.MainPanel);
    // The list fills its panel.
    AttendedList->setGeometry(QRect(QPoint(0, 0), MainPanel->size()));
    ui::place(lblItemCount, l.lblItemCount);
    ui::place(cmdSet, l.cmdSet);
    ui::place(Select_Youth, l.Select_Youth);
    ui::place(cmdNewAttendee, l.cmdNewAttendee);
    ui::place(cmdResort, l.cmdResort);
    ui::place(bc_Entry, l.bc_Entry);
    ui::place(bc_ReadyImage, l.bc_ReadyImage);
    // The ready picture is redrawn to fit the new size.
    bc_ReadyImage->setPixmap(scanReadyPicture(bc_ReadyImage->size()));
    ui::place(lblInstructions, l.lblInstructions);
}

void frmServices::keyPressEvent(QKeyEvent* event)
{
    // Only keys that map to a move are handled here; all others go on as usual.
    const auto step = RecordNavigator::stepForKey(event->key(), event->modifiers(),
                                                  RecordNavigator::CtrlRule::Alone);
    if (!step) {
        ContentForm::keyPressEvent(event);
        return;
    }
    // While a new meeting's list waits to be filled in, the keys do nothing.
    if (!FillWithActive)
        m_navigator.go(*step);
    // The key is accepted even when ignored, so it does not reach a parent.
    event->accept();
}

bool frmServices::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == bc_Entry) {
        switch (event->type()) {
        case QEvent::FocusIn:
            bc_Entry_GotFocus();
            break;
        case QEvent::FocusOut:
            // Focus given to a popup does not count as leaving the scan box.
            if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                bc_Entry_LostFocus();
            break;
        case QEvent::KeyPress:
            // Keys that bc_Entry_KeyPress consumes are not passed on to the box.
            if (bc_Entry_KeyPress(static_cast<QKeyEvent*>(event)))
                return true;
            break;
        default:
            break;
        }
    } else if (watched == Select_Type || watched == Select_Type->lineEdit()) {
        if (event->type() == QEvent::KeyRelease) {
            TryStep("Typing the meeting type", [this] { Select_Type_KeyUp(); });
        } else if (event->type() == QEvent::FocusOut &&
                   static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            // Focus moving between the combo and its own line edit is not a leave.
            const QWidget* to = QApplication::focusWidget();
            if (to != Select_Type && to != Select_Type->lineEdit())
                TryStep("Leaving the meeting type", [this] { Select_Type_LostFocus(); });
        }
    }
    // Every event still goes on to the base filter, except scan-box keys already consumed.
    return ContentForm::eventFilter(watched, event);
}

// The meeting -------------------------------------------------------------------------------------

bool frmServices::hasMeeting() const
{
    // The recordset must be open and not empty; EOF and BOF both hold only when it has no rows.
    return adoPrimaryRS && adoPrimaryRS->State() == data::adStateOpen &&
           !(adoPrimaryRS->EOF() && adoPrimaryRS->BOF());
}

std::optional<double> frmServices::meetingDay()
{
    // No day without a current row.
    if (!adoPrimaryRS || adoPrimaryRS->EOF() || adoPrimaryRS->BOF())
        return std::nullopt;
    return convert::toDate(adoPrimaryRS->Fields(QStringLiteral("Wk_Date")));
}

bool frmServices::IsOldMeeting()
{
    const auto day = meetingDay();
    if (!day)
        return false;
    // Old means seven days or more before today: a meeting on day N is old from day N + 7 on, and
    // a meeting dated in the future is never old.
    return data::jetdate::toDate(*day).daysTo(ui::today()) >= 7;
}

void frmServices::FillMeetingTypes()
{
    // Its own server-side connection and forward-only recordset read the types, leaving the main
    // recordset and its position untouched.
    data::Connection types;
    types.setCursorLocation(data::adUseServer);
    types.Open(program().ConnectionString, QString(), QString(), -1);
    data::Recordset rs;
    rs.Open(kMeetingTypesSql, types, data::adOpenForwardOnly, data::adLockReadOnly);
    QStringList typesInUse;
    while (!rs.EOF()) {
        // Trimming can make two stored values equal, e.g. "Youth" and "Youth " both become
        // "Youth".
        typesInUse << ToString(rs.Fields(QStringLiteral("Wk_Mtg_Type")), QString()).trimmed();
        rs.MoveNext();
    }
    rs.Close();
    types.Close();
    Select_Type->clear();
    // The empty first entry lets a meeting have no type.
    Select_Type->addItem(QString());
    Select_Type->addItems(DistinctEntries(typesInUse));
}

void frmServices::addMeetingRow(double dayNumber)
{
    // The row is stored at once with only its date. The caller moves or requeries afterwards.
    adoPrimaryRS->AddNew();
    adoPrimaryRS->Fields(QStringLiteral("Wk_Date")) = data::Variant::date(dayNumber);
    adoPrimaryRS->UpdateBatch(data::adAffectAll);
}

bool frmServices::settleBoxes()
{
    // With nothing bound or no current row, there is nothing to check and moving may go on.
    if (!m_mapper || !hasMeeting() || adoPrimaryRS->EOF() || adoPrimaryRS->BOF())
        return true;
    for (QWidget* box : txtFields) {
        const QModelIndex index =
            m_model->index(m_model->currentRow(), m_mapper->mappedSection(box));
        // An empty reason means the box holds a value the delegate accepts.
        const QString reason = m_delegate->reasonToRefuse(box, index);
        if (reason.isEmpty())
            continue;
        if (!ui::askCriticalYesNo(reason + QStringLiteral("\n\n") + kLeaveWithoutEntry)) {
            // Answering No keeps the user in the box with the bad value, and the move is refused.
            box->setFocus();
            return false;
        }
        // Answering Yes puts the stored value back in the box, dropping what was typed.
        m_delegate->setEditorData(box, index);
    }
    // Accepted values are written to the recordset before the move.
    m_mapper->submit();
    return true;
}

bool frmServices::settleList()
{
    if (!ListChanged)
        return true;
    // A list that cannot be saved stays on screen as it was, unsaved.
    if (ui::askYesNo(kSaveListQuestion, QStringLiteral("Save List Changes?")) && !SaveList())
        return false;
    ListChanged = false;
    return true;
}

bool frmServices::settleBeforeMoving()
{
    // Boxes are settled before the list, so a refusal in a box never asks about the list.
    return settleBoxes() && settleList();
}

bool frmServices::ReadyToLeave()
{
    if (!hasMeeting())
        return true;
    if (!settleBeforeMoving())
        return false;
    // The type is taken from the combo before the meeting is stored, since the focus may still be
    // in it.
    TryStep("Keeping the meeting type", [this] { Select_Type_LostFocus(); });
    // Nothing to store when no edit is pending in the screen or the recordset.
    if (!RecordChanged && adoPrimaryRS->EditMode() == data::adEditNone)
        return true;
    // Stored here rather than as the screen goes, so that a failure can still keep the user.
    try {
        adoPrimaryRS->Update();
        RecordChanged = false;
    } catch (const std::exception& e) {
        if (!ui::askCriticalYesNo(meetingNotSavedText(e) + QStringLiteral("\n\n") +
                                  kLeaveWithoutStoring))
            return false;
        // The user chose to leave: the pending change is dropped so it does not try to store again
        // as the screen goes.
        TryStep("Dropping the meeting's changes", [this] { adoPrimaryRS->CancelUpdate(); });
        RecordChanged = false;
    }
    return true;
}

void frmServices::moveFailed(const std::exception& e, const std::function<void()>& move)
{
    // A move off a changed meeting saves it first: a failed save leaves the change pending.
    const auto* error = dynamic_cast<const data::DataError*>(&e);
    // Other errors, or a move with no pending edit, are only reported; the user stays where they
    // were.
    if (!error || adoPrimaryRS->EditMode() == data::adEditNone) {
        ui::plainMessage(describe(e));
        return;
    }
    // Any other save failure keeps the change pending so the user can correct it.
    if (!error->removedByAnotherUser()) {
        ui::critical(meetingNotSavedText(e));
        return;
    }
    // The meeting was removed by another user: its change can only be dropped. If the user agrees,
    // the move is tried once more.
    if (!ui::askCriticalYesNo(meetingNotSavedText(e) + QStringLiteral("\n\n") + kDropOrKeep))
        return;
    TryStep("Dropping the meeting's changes", [this] { adoPrimaryRS->CancelUpdate(); });
    RecordChanged = false;
    try {
        move();
    } catch (const std::exception& again) {
        ui::plainMessage(describe(again));
    }
}

void frmServices::adoPrimaryRS_WillMove()
{
    // settleList clears ListChanged before navigator moves, so this question comes only for moves
    // that skip it, such as the one after a delete. The result of SaveList is not checked here.
    if (ListChanged && ui::askYesNo(kSaveListQuestion, QStringLiteral("Save List Changes?")))
        SaveList();
    ListChanged = false;
}

void frmServices::adoPrimaryRS_MoveComplete()
{
    // After deleting the last row, or moving past either end, there is no current row to read.
    const bool onRow = !adoPrimaryRS->EOF() && !adoPrimaryRS->BOF();
    if (onRow) {
        MeetingType =
            ToString(adoPrimaryRS->Fields(QStringLiteral("Wk_Mtg_Type")), QString()).trimmed();
        Select_Type->setEditText(MeetingType);
    }
    if (!hasMeeting())
        showNoMeeting();
    else if (onRow)
        LoadAttendanceList();
    // The new meeting starts clean: no pending edit, no confirmation of an old list, and printing
    // allowed again.
    RecordChanged = false;
    OldListConfirmed = false;
    lblInstructions->setText(kNormalInstructions);
    m_printAllowed = true;
    updateCommands();
}

void frmServices::showNoMeeting()
{
    // The last meeting was deleted: nothing to show, nothing to change until one is added.
    for (QWidget* box : txtFields) {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            if (const auto* limit = qobject_cast<const TypingLimit*>(line->validator()))
                limit->allow(QString());
            line->clear();
        } else if (auto* comments = qobject_cast<MultiLineBox*>(box)) {
            comments->setStoredText(QString());
        }
    }
    // Type, list and count are emptied to match the blank boxes.
    MeetingType.clear();
    Select_Type->setEditText(QString());
    AttendedList->clear();
    ShowAttendeeCount();
    setSaveListShown(false);
    ListChanged = false;
}

void frmServices::updateCommands()
{
    // Every meeting command follows hasMeeting. Add and the move buttons stay as they are, so a
    // meeting can still be added.
    const bool has = hasMeeting();
    for (QWidget* box : txtFields)
        box->setEnabled(has);
    Select_Type->setEnabled(has);
    cmdDelete->setEnabled(has);
    AttendedList->setEnabled(has);
    Select_Youth->setEnabled(has);
    cmdNewAttendee->setEnabled(has);
    bc_Entry->setEnabled(has);
    // Printing also waits for m_printAllowed, which cmdAdd_Click clears until the next move
    // completes.
    cmdPrintWeekRoll->setEnabled(has && m_printAllowed &&
                                 report::registeredLayouts().contains(kRollSheetLayout));
}

void frmServices::cmdAdd_Click()
{
    // The current meeting's boxes and list are settled before a new one is made.
    if (!settleBeforeMoving())
        return;
    try {
        double day = data::jetdate::fromDate(ui::today());
        if (hasMeeting()) {
            adoPrimaryRS->MoveLast();
            if (const auto last = meetingDay()) {
                // A new meeting falls a week after the latest one: a meeting on day N gives day N
                // + 7. Without any meeting, today is used.
                day = data::jetdate::fromDate(data::jetdate::toDate(*last).addDays(7));
                // A date past the last one a date can hold is never stored.
                if (!convert::toDate(data::Variant(day))) {
                    ui::information(noMeetingAfterText(*last));
                    return;
                }
            }
        }
        addMeetingRow(day);
        {
            // The list shows again once it holds the new meeting's people.
            AttendedList->setUpdatesEnabled(false);
            // Loading stays off during the requery and the move, and the guard turns it back on
            // even if they throw. The list is then loaded once below.
            SuppressLoad = true;
            const auto restore = qScopeGuard([this] {
                SuppressLoad = false;
                AttendedList->setUpdatesEnabled(true);
            });
            // The requery brings the new row in date order; it is the latest date, so MoveLast
            // reaches it.
            adoPrimaryRS->Requery(-1);
            adoPrimaryRS->MoveLast();
        }
        FillWithActive = true;
        LoadAttendanceList();
        lblInstructions->setText(kPrefillInstructions);
        // Printing is off until the next move completes, while the new list is being filled.
        m_printAllowed = false;
        updateCommands();
    } catch (const std::exception& e) {
        ui::plainMessage(describe(e));
    }
}

void frmServices::cmdDelete_Click()
{
    // Nothing to delete without a current row.
    if (!hasMeeting() || adoPrimaryRS->EOF() || adoPrimaryRS->BOF())
        return;
    if (!ui::askYesNo(kDeleteQuestion, QStringLiteral("Delete this week?")))
        return;
    try {
        // A null ID reads as 0.
        const std::int32_t wk = ToLong(adoPrimaryRS->Fields(QStringLiteral("Wk_ID")), 0);
        {
            // The meeting goes with its attendance, or neither goes.
            data::Transaction transaction(*m_connection);
            m_connection->Execute(QStringLiteral("DELETE Attendance.* FROM Attendance WHERE "
                                                 "Attend_Wk_ID=") +
                                  QString::number(wk) + QLatin1Char(';'));
            adoPrimaryRS->Delete();
            transaction.commit();
        }
        // The unsaved list belonged to the meeting just deleted: it must not be saved by the
        // move that follows.
        ListChanged = false;
        // The next meeting is shown; past the end, the one before it is. When none is left,
        // moveComplete shows the empty screen.
        adoPrimaryRS->MoveNext();
        if (adoPrimaryRS->EOF())
            adoPrimaryRS->MoveLast();
    } catch (const std::exception& e) {
        ui::plainMessage(describe(e));
    }
}

void frmServices::Select_Type_Click()
{
    // The chosen type is cut to the limit and trimmed, then written into the current row if there
    // is one.
    MeetingType = Select_Type->currentText().left(kMeetingTypeLimit).trimmed();
    if (!adoPrimaryRS->EOF() && !adoPrimaryRS->BOF())
        adoPrimaryRS->Fields(QStringLiteral("Wk_Mtg_Type")) = MeetingType;
    RecordChanged = true;
}

void frmServices::Select_Type_KeyUp()
{
    const QString text = Select_Type->currentText();
    // Text typed past the limit is cut back with a beep, and the cursor is put at the limit.
    if (text.size() <= kMeetingTypeLimit)
        return;
    Select_Type->setEditText(text.left(kMeetingTypeLimit).trimmed());
    QApplication::beep();
    Select_Type->lineEdit()->setCursorPosition(kMeetingTypeLimit);
}

void frmServices::Select_Type_LostFocus()
{
    // The type is kept even without a current row, so Form_Load's setEditText and moveComplete
    // have it.
    MeetingType = Select_Type->currentText().left(kMeetingTypeLimit).trimmed();
    if (adoPrimaryRS->EOF() || adoPrimaryRS->BOF())
        return;
    const QString stored =
        ToString(adoPrimaryRS->Fields(QStringLiteral("Wk_Mtg_Type")), QString()).trimmed();
    // An unchanged type marks nothing, so merely leaving the combo does not make the meeting count
    // as edited.
    if (MeetingType == stored)
        return;
    adoPrimaryRS->Fields(QStringLiteral("Wk_Mtg_Type")) = MeetingType;
    RecordChanged = true;
    // A new type is offered in the list from now on.
    Select_Type->addItem(MeetingType);
    Select_Type->setEditText(MeetingType);
}

void frmServices::txtFields_Change()
{
    // Any typed change counts, even one the delegate later refuses; ReadyToLeave and Form_Unload
    // store the meeting when this is set.
    RecordChanged = true;
}

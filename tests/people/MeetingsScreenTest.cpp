/*
 * Checks the meetings screen from end to end: each test seeds people, meetings and attendance in
 * the test data file, opens the screen, drives it by clicks, typing and keys, and then checks what
 * the screen shows, which messages the message recorder caught, and which rows Weeks and
 * Attendance hold. Answers to questions are scripted before the click that asks them. Tests that
 * need a write or delete to fail add a trigger that aborts with a known text, and drop it again
 * before the next step that must succeed.
 */
#include "tests/people/MeetingsScreenFixture.h"

#include "people/MeetingsText.h"
#include "platform/data/RecordsetModel.h"
#include "tests/support/ScreenDoubles.h"

#include <QClipboard>

#include <functional>
#include <memory>
#include <stdexcept>

using namespace meetings_text;
using testing_support::day;

namespace {

// Reads every stored meeting date, ordered by date and then by id, and joins them in M/d/yyyy form
// with single spaces, so one string compare checks both which meetings exist and their order; an
// empty Weeks table gives an empty string.
QString meetingDates(testing_support::DataFixture& db)
{
    QStringList dates;
    for (const auto& row : db.rows("SELECT Wk_Date FROM Weeks ORDER BY Wk_Date, Wk_ID"))
        dates << data::jetdate::toDate(row[0].number()).toString("M/d/yyyy");
    return dates.join(' ');
}

class MeetingsScreen : public MeetingsScreenTest {
protected:
    // Only Ann and Bob are active and not removed; every prefilled list in these tests expects
    // exactly those two, so Cy, Di and Ed show which statuses and which removed flag keep a person
    // off the list.
    void SetUp() override
    {
        ann = db.addPerson("Ann", "Adams", {{"Youth_Status", 1}});
        bob = db.addPerson("Bob", "Brown", {{"Youth_Status", 1}});
        db.addPerson("Cy", "Cole", {{"Youth_Status", 2}});                         // away
        db.addPerson("Di", "Dale", {{"Youth_Status", 3}});                         // inactive
        db.addPerson("Ed", "Eve", {{"Youth_Status", 1}, {"Youth_Deleted", true}}); // removed
    }
    // Ids of the two listable people, used for ticks and for the attendance checks.
    int ann = 0;
    int bob = 0;
};

TEST_F(MeetingsScreen, OpensOnTheLatestMeetingAndAddsOneAWeekAfterIt)
{
    // The screen opens on 3/8 because it is the latest date, not the meeting added last; Add goes
    // to 3/8 + 7 = 3/15 rather than today (3/10).
    const int first = db.addMeeting(QDate(2024, 3, 1));
    const int second = db.addMeeting(QDate(2024, 3, 8), {{"Wk_Topic", "Grace"}});
    // Each meeting gets a different attendee, so the single ticked name in the list shows that
    // only the shown meeting's attendance is loaded.
    db.attend(second, {ann});
    db.attend(first, {bob});
    testenv::clock().setToday(QDate(2024, 3, 10));
    open();
    EXPECT_EQ(text("Wk_Date"), "3/8/2024");
    EXPECT_EQ(text("Wk_Topic"), "Grace");
    EXPECT_EQ(list(), QStringList({"[x] Adams, Ann"}));
    EXPECT_EQ(count(), " 1 Total Names");
    EXPECT_FALSE(saveListShown());
    EXPECT_EQ(control<QLabel>("lblInstructions")->text(), kNormalInstructions);

    click("cmdAdd");
    EXPECT_EQ(meetingDates(db), "3/1/2024 3/8/2024 3/15/2024");
    EXPECT_EQ(db.count("Weeks", "Wk_Date = 45366 AND Wk_Mtg_Type IS NULL AND Wk_Topic IS NULL"), 1);
    EXPECT_EQ(text("Wk_Date"), "3/15/2024");
    EXPECT_EQ(text("Wk_Topic"), "");
    // All active people not removed, none ticked: no one away, inactive or removed.
    EXPECT_EQ(list(), QStringList({"[ ] Adams, Ann", "[ ] Brown, Bob"}));
    EXPECT_EQ(count(), " 2 Total Names");
    EXPECT_TRUE(saveListShown());
    EXPECT_EQ(control<QLabel>("lblInstructions")->text(), kPrefillInstructions);

    // The two seeded attendance rows are all that remain, because Set with no ticks stores no row.
    click("cmdSet"); // nobody ticked: nothing stored, and the list is empty
    EXPECT_EQ(db.count("Attendance"), 2);
    EXPECT_TRUE(list().isEmpty());
    EXPECT_EQ(count(), " 0 Total Names");
    EXPECT_FALSE(saveListShown());
    EXPECT_TRUE(messageTexts().isEmpty());
}

TEST_F(MeetingsScreen, AddsAWeekAfterAFutureMeetingAndTodayOnAnEmptyTable)
{
    // Add counts from the latest meeting even when it lies in the future: 6/1 + 7 = 6/8.
    db.addMeeting(QDate(2024, 6, 1)); // today is 15 May 2024
    open();
    click("cmdAdd");
    EXPECT_EQ(meetingDates(db), "6/1/2024 6/8/2024");
    EXPECT_EQ(text("Wk_Date"), "6/8/2024");

    // The rows are removed behind the screen, so the screen is left and opened again to see an
    // empty table, where opening adds one meeting on today's date.
    db.exec("DELETE FROM Weeks");
    leave();
    open();
    EXPECT_EQ(meetingDates(db), "5/15/2024");
    EXPECT_EQ(text("Wk_Date"), "5/15/2024");
    EXPECT_EQ(list(), QStringList({"[ ] Adams, Ann", "[ ] Brown, Bob"}));
    EXPECT_TRUE(saveListShown());
    EXPECT_EQ(control<QLabel>("lblInstructions")->text(), kPrefillInstructions);
}

TEST_F(MeetingsScreen, NoMeetingIsAddedPastTheLastDateADateHolds)
{
    // 12/31/9999 + 7 would pass the last storable date, so Add refuses with a message and the
    // screen stays on the same meeting.
    db.addMeeting(QDate(9999, 12, 31));
    open();
    click("cmdAdd");
    EXPECT_EQ(messageTexts(), QStringList{"A meeting a week after 12/31/9999 would fall after "
                                          "12/31/9999, the last date that can be stored. No "
                                          "meeting was added."});
    EXPECT_EQ(meetingDates(db), "12/31/9999");
    EXPECT_EQ(text("Wk_Date"), "12/31/9999");
    EXPECT_FALSE(saveListShown());
}

// The date box shows a meeting's date as the locale does, and reads back what it shows, also
// where the locale's form has blanks in it.
TEST_F(MeetingsScreen, TheDateBoxShowsAndReadsTheLocalesForm)
{
    const int week = db.addMeeting(QDate(2024, 3, 5));
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
        const char* shown;
    } cases[] = {
        {QLocale::German, QLocale::Germany, "05.03.2024"},
        {QLocale::English, QLocale::UnitedKingdom, "05/03/2024"},
        {QLocale::Croatian, QLocale::Croatia, "05. 03. 2024."},
    };
    // Each case opens the screen under its own locale, which lasts for that pass of the loop only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        testenv::LocaleInUse locale(QLocale(c.language, c.territory));
        open();
        EXPECT_EQ(text("Wk_Date"), c.shown);
        // The typed text keeps the locale's own separators and blanks and changes only the year,
        // e.g. the Croatian case types "05. 03. 2025.".
        type(box("Wk_Date"), QString::fromUtf8(c.shown).replace("2024", "2025"));
        leave();
        EXPECT_TRUE(messageTexts().isEmpty());
        EXPECT_EQ(db.value(QStringLiteral("SELECT Wk_Date FROM Weeks WHERE Wk_ID = %1").arg(week))
                      .number(),
                  day(2025, 3, 5).number());
        // Puts the date back to 2024 so the next case's shown form can be compared again.
        db.exec(QStringLiteral("UPDATE Weeks SET Wk_Date = %1").arg(day(2024, 3, 5).number()));
    }
}

// From the opening meeting (3/22, the latest), each step moves from where the last one ended: Next
// there is an end message, and Ctrl+Down/Up jump to the ends even with the keypad modifier.
// Ctrl+Shift+Down moves just one row (3/1 to 3/8), PageDown/PageUp step one meeting, and a plain
// Down on the last meeting repeats the end message.
TEST_F(MeetingsScreen, BrowsesByButtonsAndKeysWithTheEndMessages)
{
    for (int d : {1, 8, 15, 22})
        db.addMeeting(QDate(2024, 3, d));
    frmServices& s = open();
    const auto at = [&] { return text("Wk_Date"); };
    const struct {
        const char* button;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* date;
        const char* message;
    } steps[] = {
        {"cmdNext", {}, {}, "3/22/2024", "End of Records"},
        {"cmdFirst", {}, {}, "3/1/2024", nullptr},
        {"cmdPrevious", {}, {}, "3/1/2024", "Beginning of Records"},
        {"cmdNext", {}, {}, "3/8/2024", nullptr},
        {"cmdLast", {}, {}, "3/22/2024", nullptr},
        {"cmdPrevious", {}, {}, "3/15/2024", nullptr},
        {nullptr, Qt::Key_Home, {}, "3/1/2024", nullptr},
        {nullptr, Qt::Key_Down, Qt::ControlModifier, "3/22/2024", nullptr},
        {nullptr, Qt::Key_Up, Qt::ControlModifier | Qt::KeypadModifier, "3/1/2024", nullptr},
        {nullptr, Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, "3/8/2024", nullptr},
        {nullptr, Qt::Key_PageDown, {}, "3/15/2024", nullptr},
        {nullptr, Qt::Key_PageUp, {}, "3/8/2024", nullptr},
        {nullptr, Qt::Key_End, {}, "3/22/2024", nullptr},
        {nullptr, Qt::Key_Down, {}, "3/22/2024", "End of Records"},
        {nullptr, Qt::Key_Up, {}, "3/15/2024", nullptr},
    };
    for (const auto& step : steps) {
        // Cleared on every step, so the one-message check counts only that step's message.
        testenv::messages().clear();
        if (step.button) {
            click(step.button);
        } else {
            s.setFocus();
            QTest::keyClick(&s, step.key, step.modifiers);
        }
        // QTest::toString returns a buffer made with new[], which the unique_ptr frees; button
        // steps need no key name and keep it null.
        const std::unique_ptr<char[]> keyName(step.button ? nullptr : QTest::toString(step.key));
        SCOPED_TRACE(step.button ? step.button : keyName.get());
        EXPECT_EQ(at(), step.date);
        if (step.message) {
            ASSERT_EQ(testenv::messages().shown().size(), 1u);
            EXPECT_EQ(testenv::messages().last().title, step.message);
            EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Information);
        } else {
            EXPECT_TRUE(messageTexts().isEmpty());
        }
    }
}

TEST_F(MeetingsScreen, DeletesAMeetingWithItsAttendanceButNeverItsUnsavedList)
{
    const int first = db.addMeeting(QDate(2024, 3, 1));
    const int second = db.addMeeting(QDate(2024, 3, 8));
    const int third = db.addMeeting(QDate(2024, 3, 15));
    db.attend(first, {ann});
    db.attend(second, {ann, bob});
    db.attend(third, {bob});
    testenv::clock().setToday(QDate(2024, 3, 9));
    open();

    // Answering No to the delete question must leave all three meetings.
    testenv::messages().scriptAnswer(Answer::No);
    click("cmdDelete");
    EXPECT_EQ(testenv::messages().last().title, "Delete this week?");
    EXPECT_EQ(testenv::messages().last().text, kDeleteQuestion);
    EXPECT_EQ(db.count("Weeks"), 3);

    // A meeting that cannot be deleted keeps its attendance too.
    db.exec("CREATE TRIGGER keep BEFORE DELETE ON Weeks BEGIN SELECT RAISE(ABORT, 'locked'); END;");
    testenv::messages().clear();
    click("cmdDelete");
    EXPECT_EQ(messageTexts(), QStringList({kDeleteQuestion, "locked"}));
    EXPECT_EQ(db.count("Weeks"), 3);
    EXPECT_EQ(attendees(third), QList<int>({bob}));
    EXPECT_EQ(text("Wk_Date"), "3/15/2024");
    db.exec("DROP TRIGGER keep");

    // The screen still shows 3/15, so this delete removes the last meeting along with its
    // attendance row.
    click("cmdDelete"); // the last meeting: the screen shows the new last one
    EXPECT_EQ(meetingDates(db), "3/1/2024 3/8/2024");
    EXPECT_EQ(attendees(third), QList<int>());
    EXPECT_EQ(text("Wk_Date"), "3/8/2024");
    EXPECT_EQ(list(), QStringList({"[x] Adams, Ann", "[x] Brown, Bob"}));

    // Unsaved ticks of a deleted meeting are neither asked about nor saved anywhere.
    toggle("Adams, Ann");
    testenv::messages().clear();
    click("cmdDelete");
    EXPECT_EQ(messageTexts(), QStringList({kDeleteQuestion}));
    EXPECT_EQ(db.count("Attendance"), 1);
    EXPECT_EQ(attendees(first), QList<int>({ann}));
    EXPECT_EQ(lastAttended(ann), QDate());
    EXPECT_EQ(text("Wk_Date"), "3/1/2024");

    // The only meeting left: an empty screen, then Add Meeting works again.
    testenv::messages().clear();
    click("cmdDelete");
    EXPECT_EQ(messageTexts(), QStringList({kDeleteQuestion}));
    EXPECT_EQ(db.count("Weeks"), 0);
    EXPECT_EQ(db.count("Attendance"), 0);
    EXPECT_EQ(text("Wk_Date"), "");
    EXPECT_TRUE(list().isEmpty());
    EXPECT_FALSE(box("Wk_Topic")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("cmdDelete")->isEnabled());
    // With no meetings, Next and Previous add no message: the one counted is the delete question
    // still on record.
    click("cmdNext");
    click("cmdPrevious");
    EXPECT_EQ(testenv::messages().shown().size(), 1u);
    click("cmdAdd");
    // On an empty table Add uses today's date, 3/9.
    EXPECT_EQ(meetingDates(db), "3/9/2024");
    EXPECT_EQ(text("Wk_Date"), "3/9/2024");
    EXPECT_EQ(list(), QStringList({"[ ] Adams, Ann", "[ ] Brown, Bob"}));
    EXPECT_TRUE(box("Wk_Topic")->isEnabled());
    EXPECT_EQ(testenv::messages().shown().size(), 1u);
}

TEST_F(MeetingsScreen, ADataFileThatCannotBeReadIsReportedOnceAndOffersNoCommand)
{
    const QString missing = testenv::programFile("Gone.mdb");
    // Points the program at a data file that does not exist, so opening must fail to read it.
    program().ConnectionString =
        QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source=") + missing + ";";
    open();
    EXPECT_EQ(messageTexts(), QStringList({data::dataFileMissingText(missing)}));
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    for (const char* command : {"cmdAdd", "cmdDelete", "cmdNext", "cmdSet", "cmdNewAttendee"})
        EXPECT_FALSE(control<QPushButton>(command)->isEnabled()) << command;
    // Leaving must not report the unreadable file a second time.
    leave();
    EXPECT_EQ(testenv::messages().shown().size(), 1u);
}

TEST_F(MeetingsScreen, StoresEditedFieldsAndTheMeetingTypeWhenLeft)
{
    // The stored amount has more decimals than are shown; the checks after browsing and after
    // editing other fields show that the rounded display is never written back.
    const int week =
        db.addMeeting(QDate(2024, 3, 8), {{"Wk_Offering", data::Variant::currency(12345.5049)},
                                          {"Wk_Mtg_Type", "Sunday"},
                                          {"Wk_Comments", "Snow"}});
    db.addMeeting(QDate(2024, 3, 1), {{"Wk_Mtg_Type", "Bible Study"}});
    // Differs from "Sunday" only in case and a trailing blank, and the drop-down lists Sunday
    // once, with a blank entry first.
    db.addMeeting(QDate(2024, 2, 23), {{"Wk_Mtg_Type", "sunday "}}); // the same type again
    const auto stored = [&](const char* field) {
        return db.value(
            QStringLiteral("SELECT %1 FROM Weeks WHERE Wk_ID = %2").arg(field).arg(week));
    };
    open();
    // The formatted amount is longer than the box's typing limit and is shown whole.
    EXPECT_EQ(text("Wk_Offering"), "$12,345.50");
    auto* types = control<QComboBox>("Select_Type");
    EXPECT_EQ(types->currentText(), "Sunday");
    QStringList entries;
    for (int i = 0; i < types->count(); ++i)
        entries << types->itemText(i);
    EXPECT_EQ(entries, QStringList({"", "Bible Study", "Sunday"}));

    // Browsing and leaving without edits writes nothing and asks nothing.
    click("cmdFirst");
    click("cmdLast");
    leave();
    EXPECT_EQ(stored("Wk_Offering").number(), 12345.5049);
    EXPECT_TRUE(messageTexts().isEmpty());

    open();
    auto* offering = qobject_cast<QLineEdit*>(box("Wk_Offering"));
    offering->setFocus();
    offering->end(false);
    // The typing limit is already passed by the shown amount, so the extra digit is refused and
    // the text is unchanged.
    QTest::keyClicks(offering, "9"); // the box takes no more than 8 typed characters
    EXPECT_EQ(offering->text(), "$12,345.50");
    type(box("Wk_Topic"), QString(60, 'x'));
    EXPECT_EQ(text("Wk_Topic"), QString(50, 'x'));
    type(box("Wk_Comments"), "Rain");
    // A 60-character type is cut to its first 50, trimmed.
    types = control<QComboBox>("Select_Type");
    types->setFocus();
    types->lineEdit()->selectAll();
    // 45 t's, 5 blanks and 10 u's make 60 characters; the first 50 are 45 t's and 5 blanks, which
    // trim to the 45 t's.
    QApplication::clipboard()->setText(QString(45, 't') + QString(5, ' ') + QString(10, 'u'));
    QTest::keyClick(types->lineEdit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(types->currentText(), QString(45, 't'));
    box("Wk_Scripture")->setFocus();
    // Once focus leaves the box, the new type is added as the last entry of the drop-down.
    EXPECT_EQ(types->findText(QString(45, 't')), types->count() - 1); // a typed type is offered
    leave();
    EXPECT_EQ(stored("Wk_Topic").text(), QString(50, 'x'));
    EXPECT_EQ(stored("Wk_Comments").text(), "Rain");
    EXPECT_EQ(stored("Wk_Mtg_Type").text(), QString(45, 't'));
    EXPECT_EQ(stored("Wk_Offering").number(), 12345.5049);

    // A type chosen from the drop-down is stored when the screen is left.
    open();
    types = control<QComboBox>("Select_Type");
    types->setFocus();
    // From the blank entry at index 0, Down picks the next entry, Bible Study.
    types->setCurrentIndex(0);
    QTest::keyClick(types, Qt::Key_Down);
    leave();
    EXPECT_EQ(stored("Wk_Mtg_Type").text(), "Bible Study");
    EXPECT_TRUE(messageTexts().isEmpty());

    // A typed type is stored as typed, also when a listed one begins with it.
    open();
    // "Sun" must not be completed to the listed "Sunday".
    type(control<QComboBox>("Select_Type")->lineEdit(), "Sun");
    leave();
    EXPECT_EQ(stored("Wk_Mtg_Type").text(), "Sun");

    // Edits that cannot be stored when the screen is left are reported, not dropped silently:
    // the user stays with them (No), or leaves without them (Yes).
    db.exec("CREATE TRIGGER keep BEFORE UPDATE ON Weeks BEGIN SELECT RAISE(ABORT, 'read-only'); "
            "END;");
    open();
    // A move to another meeting that fails stays on this one and says why: a refused write as
    // the edits not saved, any other failure (also one with no edits to save) in its own words.
    auto* rows = screen().findChild<data::RecordsetModel*>();
    ASSERT_NE(rows, nullptr);
    const struct {
        const char* typed;
        // When set, this is connected to the model's submitRequested, so it throws during the move
        // before any write; the third case has no thrower and fails only on the trigger.
        std::function<void()> alsoFails; // during the move, before the write
        ui::MessageKind kind;
        QString message;
    } moves[] = {
        {nullptr, [] { throw data::DataError("The data file is busy."); }, ui::MessageKind::Plain,
         "The data file is busy."},
        {"Lost?", [] { throw std::runtime_error("out of memory"); }, ui::MessageKind::Plain,
         "out of memory"},
        {"Lost?", nullptr, ui::MessageKind::Critical,
         kMeetingNotStored + " " + kTypingKept + "\n\nread-only"},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.message.toStdString());
        if (m.typed)
            type(box("Wk_Topic"), m.typed);
        testenv::messages().clear();
        // An empty connection when there is no thrower, so the disconnect after the click has
        // nothing to undo.
        const auto failing =
            m.alsoFails
                ? QObject::connect(rows, &data::RecordsetModel::submitRequested, m.alsoFails)
                : QMetaObject::Connection();
        click("cmdFirst");
        QObject::disconnect(failing);
        ASSERT_EQ(testenv::messages().shown().size(), 1u);
        EXPECT_EQ(testenv::messages().last().kind, m.kind);
        EXPECT_EQ(testenv::messages().last().text, m.message);
        EXPECT_EQ(text("Wk_Date"), "3/8/2024");
        // In the first case nothing was typed, so the topic still shows the 50 x's stored earlier.
        EXPECT_EQ(text("Wk_Topic"), m.typed ? m.typed : QString(50, 'x'));
    }
    testenv::messages().clear();
    // The unanswered question keeps the user on the screen (node 4) with the typing intact; only
    // Yes leaves (node 1), and the stored topic is unchanged.
    leave();
    EXPECT_EQ(messageTexts(), QStringList({kMeetingNotStored + " " + kTypingKept +
                                           "\n\nread-only\n\n" + kLeaveWithoutStoring}));
    EXPECT_EQ(main().CurrentNodeIndex(), 4);
    EXPECT_EQ(text("Wk_Topic"), "Lost?");
    testenv::messages().scriptAnswer(Answer::Yes);
    leave();
    EXPECT_EQ(main().CurrentNodeIndex(), 1);
    EXPECT_EQ(stored("Wk_Topic").text(), QString(50, 'x'));
}

TEST_F(MeetingsScreen, LeavingKeepsAListThatCannotBeSavedAndAsksAboutARefusedEntry)
{
    const int week = db.addMeeting(QDate(2024, 5, 12));
    db.attend(week, {bob});
    open();

    // A changed list whose save fails as the screen is left: the user stays, the list as it was.
    addFromDropDown("Adams, Ann");
    // Every new attendance row now aborts with the text disk full, so the Yes to the save question
    // leads to a failed save.
    db.exec("CREATE TRIGGER full BEFORE INSERT ON Attendance BEGIN SELECT RAISE(ABORT, 'disk "
            "full'); END;");
    testenv::messages().scriptAnswer(Answer::Yes);
    testing_support::clickTreeNode(main(), "Start");
    EXPECT_EQ(messageTexts(), QStringList({kSaveListQuestion, kListNotSaved + "\n\ndisk full"}));
    EXPECT_EQ(main().CurrentNodeIndex(), 4);
    EXPECT_EQ(testing_support::highlightedNode(main()), "Service Info");
    // The list keeps its unsaved order, Bob then the added Ann, and the stored attendance still
    // has Bob alone.
    EXPECT_EQ(list(), QStringList({"[x] Brown, Bob", "[x] Adams, Ann"}));
    EXPECT_TRUE(saveListShown());
    EXPECT_EQ(attendees(week), QList<int>({bob}));
    // The same when the save fails on a move to another meeting.
    db.addMeeting(QDate(2024, 5, 5));
    testenv::messages().clear();
    testenv::messages().scriptAnswer(Answer::Yes);
    click("cmdPrevious");
    EXPECT_EQ(text("Wk_Date"), "5/12/2024");
    EXPECT_EQ(list(), QStringList({"[x] Brown, Bob", "[x] Adams, Ann"}));
    db.exec("DROP TRIGGER full");
    // With the trigger gone, Yes saves the list when the screen is left, so both attendees are
    // stored.
    testenv::messages().scriptAnswer(Answer::Yes);
    leave();
    EXPECT_EQ(main().CurrentNodeIndex(), 1);
    EXPECT_EQ(attendees(week), QList<int>({ann, bob}));

    // A date that would be refused, still in its box: leaving asks instead of storing it.
    open();
    auto* date = qobject_cast<QLineEdit*>(box("Wk_Date"));
    date->setFocus();
    date->selectAll();
    // The text is typed without leaving the box, so it is checked only when the screen is left.
    QTest::keyClicks(date, "soon");
    testenv::messages().clear();
    testing_support::clickTreeNode(main(), "Start");
    EXPECT_EQ(messageTexts(), QStringList({kDateInvalid + "\n\n" + kLeaveWithoutEntry}));
    EXPECT_EQ(main().CurrentNodeIndex(), 4);
    EXPECT_EQ(testing_support::highlightedNode(main()), "Service Info");
    EXPECT_EQ(text("Wk_Date"), "soon");
    testenv::messages().scriptAnswer(Answer::Yes);
    testing_support::clickTreeNode(main(), "Start");
    EXPECT_EQ(main().CurrentNodeIndex(), 1);
    // After Yes, the meeting keeps its stored date, because the refused entry was never written.
    EXPECT_EQ(db.count("Weeks", QStringLiteral("Wk_ID = %1 AND Wk_Date = %2")
                                    .arg(week)
                                    .arg(data::jetdate::fromDate(QDate(2024, 5, 12)))),
              1);
}

TEST_F(MeetingsScreen, RefusesADateOrAmountThatIsNone)
{
    const int week =
        db.addMeeting(QDate(2024, 3, 8), {{"Wk_Offering", data::Variant::currency(10)}});
    open();
    const struct {
        const char* field;
        const char* typed;
        // Empty for entries that are accepted; these are expected to show no message.
        const QString& message;
        const char* shown;
    } cases[] = {
        {"Wk_Date", "", kDateRefused, "3/8/2024"},
        {"Wk_Date", "3/32/2024", kDateRefused, "3/8/2024"},
        {"Wk_Date", "soon", kDateRefused, "3/8/2024"},
        {"Wk_Date", "0099-12-31", kDateRefused, "3/8/2024"}, // before the first date a date holds
        {"Wk_Offering", "ten", kOfferingRefused, "$10.00"},
        {"Wk_Attendance", "1x", kAttendanceRefused, ""},
        {"Wk_Date", "3/9/24", QString(), "3/9/2024"},
        {"Wk_Offering", "$1,250.5", QString(), "$1,250.50"},
        {"Wk_Offering", "", QString(), ""},
        {"Wk_Attendance", "42", QString(), "42"},
    };
    // Cases run in order on the same meeting, so each accepted entry is what the next refused
    // entry falls back to, e.g. the empty offering after $1,250.50 shows blank.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.typed);
        testenv::messages().clear();
        type(box(c.field), QString::fromUtf8(c.typed));
        EXPECT_EQ(messageTexts(), c.message.isEmpty() ? QStringList() : QStringList({c.message}));
        EXPECT_EQ(text(c.field), c.shown);
    }
    leave();
    const auto row =
        db.rows(QStringLiteral("SELECT Wk_Date, Wk_Offering, Wk_Attendance FROM Weeks WHERE "
                               "Wk_ID = %1")
                    .arg(week))
            .front();
    EXPECT_EQ(data::jetdate::toDate(row[0].number()), QDate(2024, 3, 9));
    // The empty offering typed last is stored as null, while an empty date was refused.
    EXPECT_TRUE(row[1].isNull());
    EXPECT_EQ(row[2].number(), 42);
}

TEST_F(MeetingsScreen, AsksBeforeLeavingAMeetingWithUnsavedTicks)
{
    const int first = db.addMeeting(QDate(2024, 5, 10));
    const int second = db.addMeeting(QDate(2024, 5, 12));
    db.attend(second, {bob});
    db.attend(first, {ann});
    open();

    // Yes saves the list to the meeting being left.
    addFromDropDown("Adams, Ann");
    testenv::messages().scriptAnswer(Answer::Yes);
    click("cmdPrevious");
    EXPECT_EQ(testenv::messages().last().title, "Save List Changes?");
    EXPECT_EQ(testenv::messages().last().text, kSaveListQuestion);
    EXPECT_EQ(attendees(second), QList<int>({ann, bob}));
    EXPECT_EQ(list(), QStringList({"[x] Adams, Ann"}));

    // No drops the ticks; the next meeting's own list is shown.
    toggle("Adams, Ann");
    testenv::messages().scriptAnswer(Answer::No);
    click("cmdNext");
    EXPECT_EQ(attendees(first), QList<int>({ann}));
    EXPECT_EQ(list(), QStringList({"[x] Adams, Ann", "[x] Brown, Bob"}));

    // Leaving the screen asks too, with or without an edited field.
    const struct {
        bool editField;
        const char* untick;
        QList<int> kept;
    } leaving[] = {{false, "Brown, Bob", {ann}}, {true, "Adams, Ann", {}}};
    for (const auto& l : leaving) {
        testenv::messages().clear();
        toggle(l.untick);
        if (l.editField)
            type(box("Wk_Topic"), "Psalms");
        testenv::messages().scriptAnswer(Answer::Yes);
        leave();
        EXPECT_EQ(messageTexts(), QStringList({kSaveListQuestion}));
        EXPECT_EQ(attendees(second), l.kept);
        open();
    }
    // The topic typed in the second pass was stored together with the list when the screen was
    // left.
    EXPECT_EQ(text("Wk_Topic"), "Psalms");
}

} // namespace

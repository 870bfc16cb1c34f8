/*
 * Checks the start page (frmDefault) by driving the main window against fixture data, a settable
 * clock, in-memory settings and recorded messages, then reading back what the page shows and what
 * the start-time rules changed. The fixture simulates runs of the program. start builds and shows
 * a main window. restartOn drops the window, the settings object and the stored reminders, flushes
 * deferred deletes, sets the day and starts again. Helpers find the page's controls by object name
 * and read Youth fields and the file's user_version through SQL. The rules run once per run, so
 * every check of a rule change goes through a new run, while revisits only redraw the page.
 */
#include "people/frmDefault.h"
#include "shell/Panel.h"
#include "shell/ProgramState.h"
#include "shell/ScreenRegistry.h"
#include "shell/clsCorvessa.h"
#include "shell/frmMainMDI.h"
#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/ui/Twips.h"
#include "tests/support/DataFixture.h"
#include "tests/support/Doubles.h"
#include "tests/support/ScreenDoubles.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QTest>

#include <sqlite3.h>

#include <gtest/gtest.h>

using testing_support::DataFixture;
using testing_support::FieldValues;
using testing_support::RecordingScreens;

namespace {

// The customization line that opens the reminders. It shows when no group name is stored and for
// one exact-case name in the last test's cases. Most tests store a group name to keep it out of
// their lists.
const QString kCustomize = QStringLiteral(
    "Customize the program for your group using Options under the Tools menu above.");

// Stores the value as text, which lets tests put in values the page cannot parse, such as
// "perhaps" for a True/False key.
void store(const char* section, const char* key, const QString& value)
{
    testenv::settings().write(QString::fromUtf8(section), QString::fromUtf8(key), value);
}

// The yyyy-MM-dd form that LastAutoGradSchoolDate takes after a raise, so a setting can be
// compared with a QDate.
QString storedDate(const QDate& d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

class StartPageTest : public ::testing::Test {
protected:
    // Registers the start page's factory under its name, so the main window can make a new
    // frmDefault each time that screen opens or reopens.
    StartPageTest()
    {
        ScreenRegistry::registerScreen(QStringLiteral("frmDefault"), [] { return new frmDefault; });
    }

    // Starts a run of the program: the main window opens on the Start page.
    void start()
    {
        // Assigning a new frmMainMDI destroys any window still held. After Show the tests expect
        // the start page to be current, its reminders filled and the rules applied.
        program().MainForm = std::make_unique<frmMainMDI>();
        main().Load();
        main().Show();
    }
    // Ends the run and starts the next one on a day.
    void restartOn(const QDate& today)
    {
        // The window goes first, then the settings object. Clearing StoredReminders, which holds a
        // run's reminder lines, leaves the new run to make its own.
        program().MainForm.reset();
        program().Settings.reset();
        program().StoredReminders.clear();
        // Widgets the old window scheduled for deletion are destroyed before the new window and
        // page exist.
        flushDeletes();
        // The day is set before start because the rules and the graduation reminder depend on
        // ui::today.
        testenv::clock().setToday(today);
        start();
    }
    void visitStart()
    {
        // Node 1 brings back the start page as a new frmDefault. The page it replaces is deleted
        // only once deferred deletes are flushed.
        main().ClickNode(1);
        flushDeletes();
    }
    static void flushDeletes()
    {
        // Processes only pending DeferredDelete events, without running an event loop or timers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    frmMainMDI& main() { return *program().MainForm; }
    frmDefault& page()
    {
        auto* p = qobject_cast<frmDefault*>(main().CurrentForm());
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function returning a
        // reference. A null page is recorded as a failure first.
        EXPECT_NE(p, nullptr);
        return *p;
    }
    template <class T> T* control(const char* name)
    {
        T* c = page().findChild<T*>(QString::fromLatin1(name));
        // The name goes into the failure message so that a missing control is identified.
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    QStringList items(const char* list)
    {
        QStringList texts;
        QListWidget* l = control<QListWidget>(list);
        for (int i = 0; i < l->count(); ++i)
            texts << l->item(i)->text();
        return texts;
    }
    QStringList reminders()
    {
        auto* box = control<QPlainTextEdit>("txtReminder");
        // A box hidden within the page reads as no reminders, so hidden and empty give the same
        // empty list. Otherwise each text line is one reminder.
        if (!box->isVisibleTo(&page()))
            return {};
        return box->toPlainText().split(QLatin1Char('\n'));
    }
    // "Caption number" per line of the counts pane.
    QStringList counts()
    {
        // Captions and numbers sit in two labels, one line each. Pairing by index turns "Active:"
        // and "3" into "Active: 3", and a caption with no number line gets "?". An empty numbers
        // label splits into one empty string, so the first line ends in a space and the rest show
        // "?".
        const QStringList captions = control<QLabel>("lblStatus")->text().split(QLatin1Char('\n'));
        const QStringList numbers = control<QLabel>("lblNumbers")->text().split(QLatin1Char('\n'));
        QStringList lines;
        for (int i = 0; i < captions.size(); ++i)
            lines << captions[i] + QLatin1Char(' ') + numbers.value(i, QStringLiteral("?"));
        return lines;
    }
    void doubleClick(const char* list, int row)
    {
        QListWidget* l = control<QListWidget>(list);
        QListWidgetItem* item = l->item(row);
        // ASSERT ends only this helper on a missing row; the caller goes on.
        ASSERT_NE(item, nullptr);
        // Clicks the row's centre on the viewport, which takes the list's mouse events: a single
        // click first, then the double click.
        const QPoint at = l->visualItemRect(item).center();
        QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(l->viewport(), Qt::LeftButton, {}, at);
        // Opening a person replaces the page, so the replaced widgets are deleted here.
        flushDeletes();
    }

    int person(const QString& first, const QString& last, int status, FieldValues more = {})
    {
        // Every person made here has an explicit status; addPerson without one, as in the counts
        // test, leaves it unset. `more` is a copy, so the caller's list is untouched.
        more.emplace_back(QStringLiteral("Youth_Status"), static_cast<std::int32_t>(status));
        return m_db.addPerson(first, last, more);
    }
    data::Variant daysAgo(int days) const
    {
        // Relative to ui::today, which follows the test clock, so the day must be set before these
        // values are made.
        return data::Variant::date(ui::today().addDays(-days));
    }
    data::Variant field(int id, const char* name)
    {
        // The SQL is built by formatting, so name must be a plain column name.
        return m_db.value(QStringLiteral("SELECT %1 FROM Youth WHERE Youth_ID = %2")
                              .arg(QLatin1String(name))
                              .arg(id));
    }
    // `count` people last seen 200 days ago, each with a comment long enough that changing
    // them all outgrows the page cache; `columns` take `values`, expressions of the row number i.
    void addLongGonePeople(int count, const char* columns, const char* values)
    {
        // The date is turned into the file's numeric date form. Youth_Last_Attended then counts
        // days, which is why another test moves it back 200 days by subtracting 200.
        const double longAgo = data::jetdate::fromDate(ui::today().addDays(-200));
        // A recursive CTE yields i from 1 to count in one INSERT. Each row gets first name 'P'
        // plus i and a 1500-character comment from printf's %.*c. The caller's values may use i,
        // as the CASE expressions of the thousands test do.
        m_db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < %1) INSERT INTO Youth (Youth_FName, Youth_LName, "
                                 "Youth_Last_Attended, Youth_Comments, %2) SELECT 'P' || i, 'Q', "
                                 "%3, printf('%.*c', 1500, 'x'), %4 FROM n")
                      .arg(count)
                      .arg(QLatin1String(columns))
                      .arg(longAgo)
                      .arg(QLatin1String(values)));
    }
    std::int32_t number(int id, const char* name)
    {
        // Status, grade and visitor flag fit 32 bits. The visitor flag reads -1 when set.
        return static_cast<std::int32_t>(field(id, name).number());
    }
    // The school year of the last grade raise, as the data file records it.
    int heldRaise() { return static_cast<int>(m_db.value("PRAGMA user_version").number()); }

    // The run's data file: people, meetings and attendance go in through it and are read back
    // after the rules.
    DataFixture m_db;
    // Records screen loads and unloads as text events such as "load frmDirectory#1".
    RecordingScreens m_screens;
};

} // namespace

// Each person sits on one side of a threshold. Ann at 98 days becomes inactive, while Dee at 97
// stays active and missing. Bea and Moss, status 3 and seen within days, become active. Cal's four
// recent meetings make a visitor a member.
TEST_F(StartPageTest, FirstVisitAppliesTheRulesAndReportsTheChangesInOrder)
{
    testenv::clock().setToday(QDate(2024, 12, 2));
    // The last raise was recorded a school year back, so this run raises the grades.
    store("Members", "LastAutoGradSchoolDate", QStringLiteral("2023-06-14"));
    const int ann = person("Ann", "Adams", 1,
                           {{"Youth_Last_Attended", daysAgo(98)}, {"Youth_School_Grade", 12}});
    const int bea = person("Bea", "Baker", 3, {{"Youth_Last_Attended", daysAgo(3)}});
    const int cal =
        person("Cal", "Cole", 0, {{"Youth_Visitor", true}, {"Youth_Last_Attended", daysAgo(1)}});
    const int dee =
        person("Dee", "Dunn", 1, {{"Youth_Last_Attended", daysAgo(97)}, {"Youth_School_Grade", 0}});
    const int gus = person("Gus", "Grant", 1,
                           {{"Youth_Last_Attended", daysAgo(150)}, {"Youth_School_Grade", 1}});
    // No first name: the report joins an empty first name to the last with a space, hence the
    // double space before Moss.
    const int moss = m_db.addPerson(
        {{"Youth_LName", "Moss"}, {"Youth_Status", 3}, {"Youth_Last_Attended", daysAgo(0)}});
    // Deleted people qualify for every change and get none.
    const int gone = person("Old", "Abbot", 1,
                            {{"Youth_Deleted", true},
                             {"Youth_Last_Attended", daysAgo(200)},
                             {"Youth_School_Grade", 4}});
    const int goneVisitor = person(
        "Vic", "Abel", 3,
        {{"Youth_Deleted", true}, {"Youth_Visitor", true}, {"Youth_Last_Attended", daysAgo(2)}});
    // Four meetings within eight weeks make Cal a member. goneVisitor attends the same ones but,
    // being deleted, stays a visitor with status 3.
    for (int days : {2, 9, 16, 23}) {
        const int meeting = m_db.addMeeting(ui::today().addDays(-days));
        m_db.attend(meeting, {cal, goneVisitor});
    }

    start();

    // The line order: customization, graduation reminder, raise, inactive, active again, new
    // members.
    EXPECT_EQ(reminders(),
              (QStringList{
                  kCustomize, "Reminder: December graduations are coming up!",
                  "The school year is over! All grade levels have been increased by one for you.",
                  "These people have become inactive: Ann Adams, Gus Grant",
                  "These people have become active again: Bea Baker,  Moss",
                  "These visitors are now members: Cal Cole"}));
    // EvalsDone tells the rules were applied in this run; later visits leave them alone.
    EXPECT_TRUE(main().EvalsDone());
    EXPECT_EQ(number(ann, "Youth_Status"), 3);
    // Grades of 1 or more rise by one, 12 to 13 included. Dee's 0 and Bea's null stay as they are.
    EXPECT_EQ(number(ann, "Youth_School_Grade"), 13);
    EXPECT_EQ(number(bea, "Youth_Status"), 1);
    EXPECT_TRUE(field(bea, "Youth_School_Grade").isNull());
    EXPECT_EQ(number(cal, "Youth_Visitor"), 0);
    EXPECT_EQ(number(cal, "Youth_Status"), 0); // becoming a member leaves the status alone
    EXPECT_EQ(number(dee, "Youth_Status"), 1);
    EXPECT_EQ(number(dee, "Youth_School_Grade"), 0);
    EXPECT_EQ(number(gus, "Youth_School_Grade"), 2);
    EXPECT_EQ(number(moss, "Youth_Status"), 1);
    EXPECT_EQ(number(gone, "Youth_Status"), 1);
    EXPECT_EQ(number(gone, "Youth_School_Grade"), 4);
    EXPECT_EQ(number(goneVisitor, "Youth_Status"), 3);
    EXPECT_EQ(number(goneVisitor, "Youth_Visitor"), -1);
    EXPECT_EQ(testenv::settings().read("Members", "LastAutoGradSchoolDate"),
              storedDate(ui::today()));

    // The page shows the people after the rules: Ann and Gus are no longer missing.
    EXPECT_EQ(counts(), (QStringList{"Total Members+Visitors: 6", "Active: 3", "Away: 0",
                                     "Inactive: 2", "Unassigned: 1"}));
    // The counts take the statuses after the rules. Of six people not deleted, Bea, Dee and Moss
    // are active, Ann and Gus inactive, and Cal, status 0, unassigned. Only Dee remains missing:
    // 97 days before the set day is 27 August, shown as (08/27) after two spaces.
    EXPECT_EQ(items("List_MIA"), QStringList{"Dee Dunn  (08/27)"});
    // StoredReminders holds the run's lines without the customization line, joined by newlines.
    EXPECT_EQ(program().StoredReminders, reminders().mid(1).join(QLatin1Char('\n')));
}

// The reminder runs from 25 April through 9 May and from 25 November through 9 December. The day
// before and after each window shows nothing.
TEST_F(StartPageTest, GraduationReminderInItsTwoSeasons)
{
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
    // The yearly raise is off, so its line cannot join the graduation reminder.
    store("Members", "AutoGradSchool", QStringLiteral("False"));
    const struct {
        QDate today;
        const char* remindSetting; // nullptr: absent
        const char* line;          // nullptr: none
    } cases[] = {
        {{2024, 4, 24}, nullptr, nullptr},
        {{2024, 4, 25}, nullptr, "Reminder: May graduations are coming up!"},
        {{2024, 5, 9}, nullptr, "Reminder: May graduations are coming up!"},
        {{2024, 5, 10}, nullptr, nullptr},
        {{2024, 11, 24}, nullptr, nullptr},
        {{2024, 11, 25}, nullptr, "Reminder: December graduations are coming up!"},
        {{2024, 12, 9}, nullptr, "Reminder: December graduations are coming up!"},
        {{2024, 12, 10}, nullptr, nullptr},
        {{2024, 4, 25}, "0", nullptr},
        {{2024, 12, 1}, "False", nullptr},
        {{2024, 4, 25}, "1", "Reminder: May graduations are coming up!"},
        // An unreadable setting is told and its default (on) used; the page is built all the same.
        {{2024, 4, 25}, "perhaps", "Reminder: May graduations are coming up!"},
    };
    for (const auto& c : cases) {
        // A null setting text converts to an empty string, so the trace shows only the day.
        SCOPED_TRACE((c.today.toString(Qt::ISODate) + QStringLiteral(" ") +
                      QString::fromLatin1(c.remindSetting))
                         .toStdString());
        // Stored settings persist into later cases, so every case that stores nothing comes before
        // the first that stores RemindGrad.
        if (c.remindSetting)
            store("Reminders", "RemindGrad", QString::fromLatin1(c.remindSetting));
        restartOn(c.today);
        EXPECT_EQ(reminders(), c.line ? QStringList{QString::fromLatin1(c.line)} : QStringList{});
        EXPECT_TRUE(main().EvalsDone());
    }
}

// Grades 12, 1, 0 and none. Only grades of 1 or more rise, once per school year. The data file's
// user_version decides when it holds a year; when it holds 0, the settings' date does.
TEST_F(StartPageTest, GradesRiseOnceAYearFromFifteenthOfJune)
{
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
    const int senior = person("Sam", "Senior", 1, {{"Youth_School_Grade", 12}});
    const int first = person("Fay", "First", 1, {{"Youth_School_Grade", 1}});
    const int none = person("Ned", "None", 1, {{"Youth_School_Grade", 0}});
    const int unknown = person("Una", "Known", 1);
    const QString raised = QStringLiteral(
        "The school year is over! All grade levels have been increased by one for you.");
    // Variants keep a null grade apart from 0.
    const auto grades = [&] {
        return std::vector<data::Variant>{
            field(senior, "Youth_School_Grade"), field(first, "Youth_School_Grade"),
            field(none, "Youth_School_Grade"), field(unknown, "Youth_School_Grade")};
    };
    const auto lastRaise = [] {
        return testenv::settings().read("Members", "LastAutoGradSchoolDate");
    };
    const std::vector<data::Variant> before = grades();

    // The very first run (nothing recorded in the settings or the data file) only records the
    // school year: 14 June of last year before 15 June, of this year from 15 June on.
    const std::pair<QDate, const char*> firstRuns[] = {{QDate(2024, 6, 14), "2023-06-14"},
                                                       {QDate(2024, 6, 15), "2024-06-14"},
                                                       {QDate(2024, 6, 10), "2023-06-14"}};
    for (const auto& [day, recorded] : firstRuns) {
        // Each first run starts with both records empty: the setting "0" and user_version 0.
        testenv::settings().write("Members", "LastAutoGradSchoolDate", QStringLiteral("0"));
        m_db.exec(QStringLiteral("PRAGMA user_version = 0"));
        restartOn(day);
        EXPECT_EQ(lastRaise(), QString::fromLatin1(recorded)) << day.toString().toStdString();
        // The file records the school year as the year of the recorded date; 2023-06-14 gives
        // 2023.
        EXPECT_EQ(heldRaise(), QString::fromLatin1(recorded).left(4).toInt());
        EXPECT_EQ(grades(), before);
    }
    // ... and the next run on 14 June raises nothing either.
    restartOn(QDate(2024, 6, 14));
    EXPECT_EQ(reminders(), QStringList{});
    EXPECT_EQ(grades(), before);

    // With the yearly raise turned off, 15 June passes without a raise.
    store("Members", "AutoGradSchool", QStringLiteral("0"));
    // AutoGradSchool "0" turns the raise off: the day passes and the recorded date stays.
    restartOn(QDate(2024, 6, 15));
    EXPECT_EQ(grades(), before);
    EXPECT_EQ(lastRaise(), QStringLiteral("2023-06-14"));

    // Turned on again, the next run raises every grade of 1 or more.
    store("Members", "AutoGradSchool", QStringLiteral("1"));
    // Turned on again, the same day raises: 12 to 13 and 1 to 2, while 0 and null stay.
    restartOn(QDate(2024, 6, 15));
    EXPECT_EQ(reminders(), QStringList{raised});
    EXPECT_EQ(grades(),
              (std::vector<data::Variant>{data::Variant::fromInt64(13), data::Variant::fromInt64(2),
                                          data::Variant::fromInt64(0), data::Variant::null()}));
    EXPECT_EQ(lastRaise(), QStringLiteral("2024-06-15"));

    // A second run the same day, and later that year, raise nothing.
    const std::vector<data::Variant> after = grades();
    // A second run that day and one at year's end find this school year already raised.
    restartOn(QDate(2024, 6, 15));
    EXPECT_EQ(reminders(), QStringList{});
    restartOn(QDate(2024, 12, 31));
    EXPECT_EQ(grades(), after);

    // A settings store that records no raise (a new one) on a file that records its own: the
    // file's record governs.
    testenv::settings().write("Members", "LastAutoGradSchoolDate", QStringLiteral("0"));
    // The settings record no raise, but the file holds 2024. 14 June 2025 is still that school
    // year; 20 June 2025 is past the next one's start, so it raises and both records move on.
    restartOn(QDate(2025, 6, 14));
    EXPECT_EQ(grades(), after);
    restartOn(QDate(2025, 6, 20));
    EXPECT_EQ(grades(),
              (std::vector<data::Variant>{data::Variant::fromInt64(14), data::Variant::fromInt64(3),
                                          data::Variant::fromInt64(0), data::Variant::null()}));
    EXPECT_EQ(lastRaise(), QStringLiteral("2025-06-20"));
    EXPECT_EQ(heldRaise(), 2025);
}

// One data file with two settings stores: the file's user_version, not each user's settings,
// decides whether the school year was raised.
TEST_F(StartPageTest, TheDataFileHoldsItsYearlyRaiseWhoeverStartsTheProgram)
{
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
    store("Members", "LastAutoGradSchoolDate", QStringLiteral("2023-06-14"));
    const int ann = person("Ann", "Adams", 1, {{"Youth_School_Grade", 7}});

    // Two users of the computer, each with settings of their own, on one data file: the
    // second user's start the next day raises nothing more.
    restartOn(QDate(2024, 6, 20));
    EXPECT_EQ(number(ann, "Youth_School_Grade"), 8);
    EXPECT_EQ(heldRaise(), 2024);
    // A copy of the first user's settings, restored later to pair its recorded raise day with an
    // older file record.
    const testing_support::MemorySettingsStore firstUser = testenv::settings();
    testenv::settings() = testing_support::MemorySettingsStore();
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
    store("Members", "LastAutoGradSchoolDate", QStringLiteral("2023-06-14"));
    restartOn(QDate(2024, 6, 21));
    EXPECT_EQ(number(ann, "Youth_School_Grade"), 8);
    EXPECT_EQ(reminders(), QStringList{});

    // A start killed after the settings took the day of a raise that the data file never took:
    // the file's record governs, and the grades rise.
    testenv::settings() = firstUser;
    // The file claims its last raise in 2023 while the settings hold 2024-06-20. The file wins,
    // and the grade goes from 8 to 9.
    m_db.exec(QStringLiteral("PRAGMA user_version = 2023"));
    restartOn(QDate(2024, 6, 22));
    EXPECT_EQ(number(ann, "Youth_School_Grade"), 9);
    EXPECT_EQ(heldRaise(), 2024);

    // A file of an earlier version records none: the settings' day of the last raise stands for
    // it, so the year raised before is not raised again, and the file keeps it from then on.
    m_db.exec(QStringLiteral("PRAGMA user_version = 0"));
    // With user_version 0 the settings' 2024 date stands for the file, so grade 9 stays and the
    // file takes 2024.
    restartOn(QDate(2024, 6, 23));
    EXPECT_EQ(number(ann, "Youth_School_Grade"), 9);
    EXPECT_EQ(heldRaise(), 2024);
}

// A visitor becomes a member at four meetings counted from 56 days ago on, future meetings
// included. Four has meetings 7 days ahead, today, 30 and 56 days ago; Three lacks the one 30 days
// ago and stays a visitor.
TEST_F(StartPageTest, VisitorsBecomeMembersAfterEnoughMeetingsInEightWeeks)
{
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
    const int four = person("Four", "Times", 0, {{"Youth_Visitor", true}});
    const int three = person("Three", "Times", 0, {{"Youth_Visitor", true}});
    // Three meetings in the period, one of them next week, and one just before it.
    for (int days : {-7, 0, 56})
        m_db.attend(m_db.addMeeting(ui::today().addDays(-days)), {four, three});
    // 57 days ago is one day past the period, so it counts for neither.
    m_db.attend(m_db.addMeeting(ui::today().addDays(-57)), {four, three});
    m_db.attend(m_db.addMeeting(ui::today().addDays(-30)), {four});

    // Turned off, nobody changes.
    store("Members", "AutoGradVisitor", QStringLiteral("False"));
    // With the promotion off, no line is produced and none shows.
    start();
    EXPECT_EQ(reminders(), QStringList{});
    EXPECT_EQ(number(four, "Youth_Visitor"), -1);

    store("Members", "AutoGradVisitor", QStringLiteral("True"));
    restartOn(ui::today());
    EXPECT_EQ(reminders(), QStringList{"These visitors are now members: Four Times"});
    EXPECT_EQ(number(four, "Youth_Visitor"), 0);
    EXPECT_EQ(number(three, "Youth_Visitor"), -1);

    // Unreadable: nobody is made a member on the default's guess, and the user is told why.
    m_db.exec(QStringLiteral("UPDATE Youth SET Youth_Visitor=-1 WHERE Youth_ID=%1").arg(four));
    // An unreadable True/False value makes nobody a member. The one message names the key, its
    // text and the change not made.
    store("Members", "AutoGradVisitor", QStringLiteral("sometimes"));
    restartOn(ui::today());
    EXPECT_EQ(reminders(), QStringList{});
    EXPECT_EQ(number(four, "Youth_Visitor"), -1);
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_TRUE(testenv::messages().last().text.contains(
        "AutoGradVisitor holds \"sometimes\", which is not True or False."));
    EXPECT_TRUE(testenv::messages().last().text.contains(
        "not made at this start: regular visitors becoming members."));
}

// Each case rebuilds the tables, the file's raise record and the settings, then runs once on one
// day. A rule whose setting cannot be read is not applied, the others are, and every problem goes
// into one critical message.
TEST_F(StartPageTest, NoRuleGoesByASettingThatCouldNotBeRead)
{
    // Each case: the stored settings (or a store that cannot be read), which changes are made,
    // and what the one message says.
    struct Case {
        const char* name;
        // Settings stored for the case, as section, key and text.
        std::vector<std::array<const char*, 3>> stored; // section, key, text
        // When true, the store fails every read for the run, giving the unreadable text as its
        // reason.
        bool storeUnreadable;
        // Whether Gil turns inactive, Vi becomes a member and Bo's grade rises.
        bool inactive, member, raised;
        // Parts expected exactly once in the message; empty means no message at all.
        QStringList told;
    };
    const QString unreadable = QStringLiteral(
        "The settings file /home/u/.config/Corvessa/Corvessa.ini cannot be read: Permission "
        "denied.");
    const Case cases[] = {
        {"store unreadable",
         {{"Members", "AutoGradVisitor", "False"}},
         true,
         false,
         false,
         false,
         {unreadable, "not made at this start: active people who stay away becoming inactive, "
                      "regular visitors becoming members and the yearly raise of the school "
                      "grades."}},
        {"two keys of another type and one only shown",
         {{"Members", "AutoGradVisitor", "maybe"},
          {"Members", "WeeksToInactive", "abc"},
          {"Reminders", "RemindInactiveBday", "x"}},
         false,
         false,
         false,
         true,
         {"WeeksToInactive holds \"abc\", which is not a whole number.",
          "AutoGradVisitor holds \"maybe\", which is not True or False.",
          "RemindInactiveBday holds \"x\", which is not True or False. The default, False, is "
          "used in its place.",
          "not made at this start: active people who stay away becoming inactive and regular "
          "visitors becoming members."}},
        {"the raise switch",
         {{"Members", "AutoGradSchool", "perhaps"}},
         false,
         true,
         true,
         false,
         {"AutoGradSchool holds \"perhaps\"", "the yearly raise of the school grades."}},
        {"all readable", {}, false, true, true, true, {}},
    };
    const QDate today(2024, 6, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows of the previous case are removed, so each case holds only its three people.
        for (const char* table : {"Attendance", "Weeks", "Youth"})
            m_db.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        m_db.exec(QStringLiteral("PRAGMA user_version = 0"));
        // A fresh in-memory store drops the previous case's settings.
        testenv::settings() = testing_support::MemorySettingsStore();
        store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
        // The last raise is a school year back, so a raise is due on the case's day when its
        // setting can be read.
        store("Members", "LastAutoGradSchoolDate", QStringLiteral("2023-06-14"));
        for (const auto& [section, key, text] : c.stored)
            store(section, key, QString::fromUtf8(text));
        // Set before the people are made, since daysAgo reads today.
        testenv::clock().setToday(today);
        const int gone = person("Gil", "Gone", 1, {{"Youth_Last_Attended", daysAgo(100)}});
        const int back = person("Bo", "Back", 3,
                                {{"Youth_Last_Attended", daysAgo(2)}, {"Youth_School_Grade", 7}});
        const int visitor = person("Vi", "Visits", 0, {{"Youth_Visitor", true}});
        // Meetings 1, 8, 15 and 22 days ago: four within eight weeks make Vi due to become a
        // member.
        for (int days : {1, 8, 15, 22})
            m_db.attend(m_db.addMeeting(today.addDays(-days)), {visitor});
        if (c.storeUnreadable)
            testenv::settings().unreadable = unreadable.toStdString();
        testenv::messages().clear();

        restartOn(today);
        // Cleared right after the run, so the checks below read a readable store.
        testenv::settings().unreadable.reset();
        // A rule that needs no setting is applied all the same.
        EXPECT_EQ(number(back, "Youth_Status"), 1);
        // Gil, gone 100 days, turns inactive only when both the store and WeeksToInactive can be
        // read.
        EXPECT_EQ(number(gone, "Youth_Status"), c.inactive ? 3 : 1);
        EXPECT_EQ(number(visitor, "Youth_Visitor"), c.member ? 0 : -1);
        // Bo's grade rises from 7 to 8 only when AutoGradSchool and the store can be read; only
        // then does the setting take today's date.
        EXPECT_EQ(number(back, "Youth_School_Grade"), c.raised ? 8 : 7);
        EXPECT_EQ(testenv::settings().read("Members", "LastAutoGradSchoolDate"),
                  c.raised ? storedDate(today) : QStringLiteral("2023-06-14"));
        if (c.told.isEmpty()) {
            EXPECT_TRUE(testenv::messages().shown().empty());
            continue;
        }
        ASSERT_EQ(testenv::messages().shown().size(), 1u);
        EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
        // Each problem once, however often the setting was read.
        for (const QString& part : c.told)
            EXPECT_EQ(testenv::messages().last().text.count(part), 1)
                << testenv::messages().last().text.toStdString();
        // Nothing of it is told again on a later visit.
        visitStart();
        // Revisiting the page neither reruns the rules nor repeats the message.
        EXPECT_EQ(testenv::messages().shown().size(), 1u);
    }
    // Once the page has told its problems, a setting found unreadable later in the run (here
    // as the exit reads it) is told at once, on its own.
    store("Reminders", "LastBackupDate", QStringLiteral("someday"));
    // LastAutoBackup reads LastBackupDate. The last case showed nothing, so this one message is
    // the backup date's alone, told at once.
    settings().LastAutoBackup();
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().text,
              "The stored setting LastBackupDate holds \"someday\", which is not a date.\n\nThe "
              "default, 9/9/1999, is used in its place. To mend it, back up the data (File > "
              "Backup Data): that stores a valid date.");
}

// The rules run once per run. Ann's inactivity is reported at the start, and returns to the page
// replay the same lines even after Bob's data qualifies.
TEST_F(StartPageTest, LaterVisitsShowTheSameRemindersWithoutRunningTheRulesAgain)
{
    const int ann = person("Ann", "Adams", 1, {{"Youth_Last_Attended", daysAgo(100)}});
    const int bob = person("Bob", "Best", 1, {{"Youth_Last_Attended", daysAgo(1)}});
    start();
    const QStringList first = reminders();
    EXPECT_EQ(first, (QStringList{kCustomize, "These people have become inactive: Ann Adams"}));

    // Bob's absence now qualifies, but the rules ran for this run already.
    m_db.exec(
        QStringLiteral(
            "UPDATE Youth SET Youth_Last_Attended = Youth_Last_Attended - 200 WHERE Youth_ID = %1")
            .arg(bob));
    // Leaving for node 3 and coming back rebuilds the page three times; its lines stay those of
    // the first visit.
    for (int visit = 0; visit < 3; ++visit) {
        m_screens.log.events.clear();
        main().ClickNode(3);
        visitStart();
        EXPECT_EQ(reminders(), first);
    }
    EXPECT_EQ(number(ann, "Youth_Status"), 3);
    EXPECT_EQ(number(bob, "Youth_Status"), 1);
    // Bob shows as missing with his moved last-attended day, yet stays active until a new run.
    EXPECT_EQ(items("List_MIA"), QStringList{"Bob Best  (10/27)"});
}

TEST_F(StartPageTest, UnreadableDataFileLeavesTheRulesForTheNextVisit)
{
    const int ann = person("Ann", "Adams", 1, {{"Youth_Last_Attended", daysAgo(100)}});
    const QString fixture = program().ConnectionString;
    // Points the run at a file that does not exist; the fixture's string is kept to restore it.
    program().ConnectionString =
        QStringLiteral("Data Source=") + testenv::programFile("Missing.mdb");

    start();
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    EXPECT_TRUE(testenv::messages().last().text.contains(QStringLiteral("Missing.mdb")));
    // The failure leaves no override cursor set.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The rules did not run, so the next visit of the page will try them.
    EXPECT_FALSE(main().EvalsDone());
    // No numbers: zeros would say the group is empty.
    EXPECT_EQ(counts(),
              (QStringList{"Total Members+Visitors: ", "Active: ?", "Away: ?", "Inactive: ?"}));
    // Only the customization line: no rule ran, so there is nothing to report.
    EXPECT_EQ(reminders(), QStringList{kCustomize});

    program().ConnectionString = fixture;
    // With the file restored, this visit applies the rules. The earlier message is not shown
    // again.
    visitStart();
    EXPECT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_TRUE(main().EvalsDone());
    EXPECT_EQ(number(ann, "Youth_Status"), 3);
    EXPECT_EQ(reminders(),
              (QStringList{kCustomize, "These people have become inactive: Ann Adams"}));
}

// One person's change fails on an aborting trigger. The others still change, the failed person is
// left out of the report, and one message counts the misses and quotes a reason.
TEST_F(StartPageTest, APersonWhoseChangeCannotBeStoredIsNotReportedAsChanged)
{
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
    const int ann = person("Ann", "Adams", 1, {{"Youth_Last_Attended", daysAgo(100)}});
    const int bob = person("Bob", "Best", 1, {{"Youth_Last_Attended", daysAgo(100)}});
    const int cal = person("Cal", "Cole", 1, {{"Youth_Last_Attended", daysAgo(100)}});
    const int dot = person("Dot", "Dale", 1, {{"Youth_Last_Attended", daysAgo(100)}});
    // Creates trigger Keep<name>, which aborts any update of that row with "<name> is locked", the
    // text the message later quotes.
    const auto lock = [&](const char* name, int id) {
        m_db.exec(QStringLiteral("CREATE TRIGGER Keep%1 BEFORE UPDATE ON Youth WHEN OLD.Youth_ID "
                                 "= %2 BEGIN SELECT RAISE(ABORT, '%1 is locked'); END;")
                      .arg(QLatin1String(name))
                      .arg(id));
    };
    lock("Bob", bob);

    start();
    // A stored group name means no customization line, and Bob is left out of the names.
    EXPECT_EQ(reminders(),
              QStringList{"These people have become inactive: Ann Adams, Cal Cole, Dot Dale"});
    EXPECT_EQ(number(ann, "Youth_Status"), 3);
    EXPECT_EQ(number(bob, "Youth_Status"), 1);
    EXPECT_EQ(number(cal, "Youth_Status"), 3);
    // Bob is shown as stored: still active, and missing.
    EXPECT_EQ(items("List_MIA"), QStringList{"Bob Best  (02/05)"});
    // The user is told once, after the evaluation, how many people it missed and why.
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    EXPECT_TRUE(
        testenv::messages().last().text.contains("could not be applied in full to 1 person"));
    // With a single miss, the message ends with "The reason:" and the trigger's text.
    EXPECT_TRUE(testenv::messages().last().text.endsWith("The reason: Bob is locked"));

    // Two people missed for two reasons: the first one met is named.
    m_db.exec(QStringLiteral("UPDATE Youth SET Youth_Status = 1 WHERE Youth_ID <> %1").arg(bob));
    lock("Dot", dot);
    // Messages accumulate over the test, so this run's is the second. Two misses give "The first
    // reason", quoting Bob's.
    restartOn(ui::today());
    ASSERT_EQ(testenv::messages().shown().size(), 2u);
    EXPECT_TRUE(
        testenv::messages().last().text.contains("could not be applied in full to 2 people"));
    EXPECT_TRUE(testenv::messages().last().text.endsWith("The first reason: Bob is locked"));

    // The visitors' attendance cannot be read: every visitor stays one and counts as missed;
    // the other rules go on.
    for (const char* sql :
         {"DROP TRIGGER KeepBob", "DROP TRIGGER KeepDot", "UPDATE Youth SET Youth_Status = 1",
          "ALTER TABLE Attendance RENAME TO Gone"})
        m_db.exec(QString::fromLatin1(sql));
    // Vic is added after Attendance was renamed, so the visitor rule cannot read attendance. He
    // stays a visitor and is the one person missed, while Bob now turns inactive.
    const int vic = person("Vic", "Visitor", 0, {{"Youth_Visitor", true}});
    restartOn(ui::today());
    EXPECT_EQ(number(vic, "Youth_Visitor"), -1);
    EXPECT_EQ(number(bob, "Youth_Status"), 3);
    ASSERT_EQ(testenv::messages().shown().size(), 3u);
    EXPECT_TRUE(
        testenv::messages().last().text.contains("could not be applied in full to 1 person"));
    // The reason carries SQLite's error text for the missing table.
    EXPECT_TRUE(testenv::messages().last().text.contains("no such table: Attendance"))
        << testenv::messages().last().text.toStdString();
}

TEST_F(StartPageTest, AnEvaluationThatStoresThousandsOfChangesNeverWaitsForItself)
{
    // Should anything wait for a lock this program holds itself, the test hangs instead of
    // passing.
    const int usualTimeout = data::busyTimeout();
    // A day-long busy timeout turns any wait on a lock the program holds itself into a hang rather
    // than a quick error. The guard restores the usual value however the test ends.
    data::setBusyTimeout(24 * 60 * 60 * 1000);
    const auto restore = qScopeGuard([&] { data::setBusyTimeout(usualTimeout); });
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));

    // 3,000 active people long gone, with enough text each that their changes outgrow the
    // page cache, and 600 visitors. Every other visitor came four times in the last eight
    // weeks: on one day twice, to a meeting of another type, and next week.
    addLongGonePeople(
        3600, "Youth_Status, Youth_Visitor",
        "CASE WHEN i <= 3000 THEN 1 ELSE 0 END, CASE WHEN i > 3000 THEN -1 ELSE 0 END");
    // Meetings 56 days ago, two on the day 7 days ago (the second of another type), and one 7 days
    // ahead.
    const QDate today = ui::today();
    const int week = m_db.addMeeting(today.addDays(-56));
    const int sameDay1 = m_db.addMeeting(today.addDays(-7));
    const int sameDay2 =
        m_db.addMeeting(today.addDays(-7), {{"Wk_Mtg_Type", QStringLiteral("Retreat")}});
    const int nextWeek = m_db.addMeeting(today.addDays(7));
    // Every visitor attends the three past meetings, which is three attendances, one short of
    // four.
    for (const int meeting : {week, sameDay1, sameDay2})
        m_db.exec(QStringLiteral("INSERT INTO Attendance (Attend_Youth_ID, Attend_Wk_ID) SELECT "
                                 "Youth_ID, %1 FROM Youth WHERE Youth_Visitor <> 0")
                      .arg(meeting));
    // Visitors with even ids also attend next week's, reaching four and becoming members.
    m_db.exec(
        QStringLiteral("INSERT INTO Attendance (Attend_Youth_ID, Attend_Wk_ID) SELECT "
                       "Youth_ID, %1 FROM Youth WHERE Youth_Visitor <> 0 AND Youth_ID % 2 = 0")
            .arg(nextWeek));

    start();
    EXPECT_TRUE(testenv::messages().shown().empty())
        << testenv::messages().last().text.toStdString();
    // All 3000 long-gone members turn inactive. Of the 600 visitors, the 300 odd ids stay visitors
    // and the 300 even ids become members.
    EXPECT_EQ(m_db.count("Youth", "Youth_Status = 3"), 3000);
    EXPECT_EQ(m_db.count("Youth", "Youth_Visitor <> 0"), 300);
    EXPECT_EQ(m_db.count("Youth", "Youth_Visitor = 0 AND Youth_ID % 2 = 0 AND Youth_ID > 3000"),
              300);
    // Two reminder lines; no customization line, since a group name is stored.
    EXPECT_EQ(reminders().size(), 2);
}

TEST_F(StartPageTest, AnotherProgramReadingTheFilePutsTheRulesOffToTheNextStartWhole)
{
    // A database browser holds a read transaction open. The evaluation's changes outgrow the
    // page cache, so each spill asks for the file again; the waits share one short budget, then
    // the whole evaluation is rolled back and the user told once.
    constexpr int kBudget = 300;
    const int usualTimeout = data::busyTimeout();
    // The busy timeout is the budget for this test only; the guard restores the usual one.
    data::setBusyTimeout(kBudget);
    const auto restore = qScopeGuard([&] { data::setBusyTimeout(usualTimeout); });
    testenv::clock().setToday(QDate(2024, 6, 20));
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
    store("Members", "LastAutoGradSchoolDate", QStringLiteral("2023-06-14"));
    // 2000 members last seen 200 days ago at grade 5. Their 1500-character comments make the
    // updates spill from the page cache.
    addLongGonePeople(2000, "Youth_Status, Youth_School_Grade", "1, 5");
    sqlite3* browser = nullptr;
    ASSERT_EQ(sqlite3_open(m_db.path().toUtf8().constData(), &browser), SQLITE_OK);
    const auto closeBrowser = qScopeGuard([&] { sqlite3_close(browser); });
    // BEGIN alone takes no lock; the SELECT inside it does, and the read transaction stays open
    // until the COMMIT below.
    ASSERT_EQ(
        sqlite3_exec(browser, "BEGIN; SELECT count(*) FROM Youth;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    QElapsedTimer waited;
    waited.start();
    start();
    // The waits together stay under twenty budgets, 6000 ms, so they are not each taken at full
    // length per spill.
    EXPECT_LT(waited.elapsed(), 20 * kBudget);
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    EXPECT_TRUE(testenv::messages().last().text.startsWith(data::dataFileInUseText(m_db.path())));
    EXPECT_TRUE(testenv::messages().last().text.endsWith(
        "nothing was changed. The changes will be made at the next start of the program."));
    // Rolled back whole: no row has status 3 or a grade other than 5.
    EXPECT_EQ(m_db.count("Youth", "Youth_Status = 3 OR Youth_School_Grade <> 5"), 0);
    EXPECT_EQ(testenv::settings().read("Members", "LastAutoGradSchoolDate"),
              QStringLiteral("2023-06-14"));
    // Neither the settings' date nor the file's user_version records the raise.
    EXPECT_EQ(heldRaise(), 0);
    EXPECT_EQ(reminders(), QStringList{});
    // Not tried again in this run.
    visitStart();
    EXPECT_EQ(testenv::messages().shown().size(), 1u);

    // With the read transaction ended, the next start applies everything without a new message:
    // 2000 people inactive at grade 6, and the file records 2024.
    sqlite3_exec(browser, "COMMIT", nullptr, nullptr, nullptr);
    restartOn(ui::today());
    EXPECT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(m_db.count("Youth", "Youth_Status = 3 AND Youth_School_Grade = 6"), 2000);
    EXPECT_EQ(heldRaise(), 2024);
}

// With the data files unwritable and no change due, the page still reads and counts the data,
// shows no message and records no raise in the file.
TEST_F(StartPageTest, ADataFileThatCannotBeWrittenIsReadAsItIs)
{
    // Nothing for the rules to change: the file is read, nothing is said, nothing recorded.
    store("GroupInfo", "GroupName", QStringLiteral("Harbor Youth"));
    store("Members", "LastAutoGradSchoolDate", QStringLiteral("2023-06-20"));
    const int ann = person("Ann", "Adams", 1, {{"Youth_School_Grade", 7}});
    testing_support::ReadOnlyDataFiles readOnly;
    start();
    EXPECT_TRUE(testenv::messages().shown().empty())
        << testenv::messages().last().text.toStdString();
    // The second counts line: Ann counted as active.
    EXPECT_EQ(counts().value(1), QStringLiteral("Active: 1"));
    EXPECT_EQ(number(ann, "Youth_School_Grade"), 7);
    EXPECT_EQ(heldRaise(), 0);
}

// Settings writes fail while data file writes succeed: the raise and the inactivity stand, and
// nothing is told.
TEST_F(StartPageTest, AYearlyRaiseStandsWhenItsDayCannotBeStoredInTheSettings)
{
    // The data file records the raise with the grades; the settings' day of it, written after,
    // cannot be stored. The raise stands, and is not made again at the next start.
    testenv::clock().setToday(QDate(2024, 6, 20));
    store("Members", "LastAutoGradSchoolDate", QStringLiteral("2023-06-14"));
    const int ann = person("Ann", "Adams", 1,
                           {{"Youth_Last_Attended", daysAgo(100)}, {"Youth_School_Grade", 7}});
    // Every settings write fails from here until this is reset below.
    testenv::settings().failWrites = true;

    start();
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_TRUE(main().EvalsDone());
    EXPECT_EQ(number(ann, "Youth_School_Grade"), 8);
    EXPECT_EQ(number(ann, "Youth_Status"), 3);
    EXPECT_EQ(reminders(), (QStringList{kCustomize,
                                        "The school year is over! All grade levels have been "
                                        "increased by one for you.",
                                        "These people have become inactive: Ann Adams"}));

    testenv::settings().failWrites = false;
    // Writes work again. The file's own record keeps the next day's start from raising grade 8 a
    // second time.
    restartOn(QDate(2024, 6, 21));
    EXPECT_EQ(number(ann, "Youth_School_Grade"), 8);
    EXPECT_TRUE(testenv::messages().shown().empty());
}

// Status 1 counts as Active, 2 as Away and 3 as Inactive, and deleted people are left out. The
// Unassigned line appears only when someone has another status or none.
TEST_F(StartPageTest, CountsByStatusWithUnassignedOnlyWhenThereAreAny)
{
    for (int status : {1, 1, 2, 3})
        person("P", QString::number(status), status);
    person("Gone", "Person", 1, {{"Youth_Deleted", true}});
    start();
    EXPECT_EQ(counts(),
              (QStringList{"Total Members+Visitors: 4", "Active: 2", "Away: 1", "Inactive: 1"}));

    person("Zero", "Status", 0);
    person("Seven", "Status", 7);
    // No status counts as unassigned too: status 0, status 7 and none make 3, for a total of 7.
    m_db.addPerson("No", "Status");
    // A revisit counts the data anew, unlike the rules.
    visitStart();
    EXPECT_EQ(counts(), (QStringList{"Total Members+Visitors: 7", "Active: 2", "Away: 1",
                                     "Inactive: 1", "Unassigned: 3"}));
}

// Around 15 May the window runs from 9 May to 29 May. The 8 May and 30 May birthdays fall just
// outside it.
TEST_F(StartPageTest, BirthdaysFromSixDaysAgoToFourteenDaysAheadInDateOrder)
{
    // Today is 15 May 2024.
    const auto born = [&](const char* first, int year, int month, int day, int status = 1) {
        person(QString::fromLatin1(first), QStringLiteral("Lee"), status,
               {{"Youth_Bday", testing_support::day(year, month, day)}});
    };
    born("Seven", 2008, 5, 8);
    born("Six", 2009, 5, 9);
    born("bea", 2010, 5, 15);
    // Two on one day: Ann is listed before bea.
    born("Ann", 2011, 5, 15);
    born("Fourteen", 2007, 5, 29);
    born("Fifteen", 2007, 5, 30);
    // Status 3 is left out until RemindInactiveBday is set.
    born("Resting", 2008, 5, 16, 3);
    person("No", "Birthday", 1);

    start();
    EXPECT_EQ(items("List_Birthday"), (QStringList{"05/09 - Six Lee", "05/15 - Ann Lee",
                                                   "05/15 - bea Lee", "05/29 - Fourteen Lee"}));

    // "1" turns on inactive people's birthdays; the revisit adds Resting's 16 May.
    store("Reminders", "RemindInactiveBday", QStringLiteral("1"));
    visitStart();
    EXPECT_TRUE(items("List_Birthday").contains(QStringLiteral("05/16 - Resting Lee")));
}

TEST_F(StartPageTest, BirthdaysAcrossTheTurnOfTheYearAndOnTwentyNinthOfFebruary)
{
    person("Jan", "Third", 1, {{"Youth_Bday", testing_support::day(2010, 1, 3)}});
    person("Dec", "Twentyfifth", 1, {{"Youth_Bday", testing_support::day(2009, 12, 25)}});
    person("Dec", "Thirtieth", 1, {{"Youth_Bday", testing_support::day(2011, 12, 30)}});
    person("Leap", "Day", 1, {{"Youth_Bday", testing_support::day(2008, 2, 29)}});

    // From 28 December the window reaches 3 January, listed in calendar order across the year end.
    restartOn(QDate(2024, 12, 28));
    EXPECT_EQ(items("List_Birthday"), (QStringList{"12/25 - Dec Twentyfifth",
                                                   "12/30 - Dec Thirtieth", "01/03 - Jan Third"}));
    // From 2 January the window starts at 27 December, dropping the 25th.
    restartOn(QDate(2025, 1, 2));
    EXPECT_EQ(items("List_Birthday"), (QStringList{"12/30 - Dec Thirtieth", "01/03 - Jan Third"}));
    // Without a 29 February the birthday falls on 1 March.
    restartOn(QDate(2023, 3, 7));
    // 2023 has no 29 February, so the birthday shows on 1 March, six days before the set day.
    EXPECT_EQ(items("List_Birthday"), QStringList{"03/01 - Leap Day"});
    restartOn(QDate(2024, 3, 6));
    // In 2024 the birthday keeps 29 February, six days before 6 March.
    EXPECT_EQ(items("List_Birthday"), QStringList{"02/29 - Leap Day"});
}

// A visitor is listed while a required follow-up is undone. In every case here, the member and the
// status-3 visitor stay off the list.
TEST_F(StartPageTest, VisitorsToContactFollowTheFollowUpSettings)
{
    const FieldValues visitor{{"Youth_Visitor", true}};
    // Adds the visitor flag to a person's own follow-up fields.
    const auto with = [&](FieldValues more) {
        more.insert(more.end(), visitor.begin(), visitor.end());
        return more;
    };
    person("New", "Visitor", 1, visitor);
    person("Lettered", "Visitor", 0, with({{"Youth_VLetter", true}}));
    person("Called", "Visitor", 2, with({{"Youth_VLetter", true}, {"Youth_VCall", true}}));
    person("Resting", "Visitor", 3, visitor);
    person("Visited", "Visitor", 1, with({{"Youth_VHouseCall", true}}));
    person("Known", "Member", 1);

    // By default only the letter is required.
    start();
    // Only the letter is required: New and Visited have none.
    EXPECT_EQ(items("List_Visitors"), (QStringList{"New Visitor", "Visited Visitor"}));

    // With the call required too, Lettered, who has a letter but no call, joins.
    store("Visitors", "VisRequireCall", QStringLiteral("1"));
    visitStart();
    EXPECT_EQ(items("List_Visitors"),
              (QStringList{"Lettered Visitor", "New Visitor", "Visited Visitor"}));

    store("Visitors", "VisRequireLetter", QStringLiteral("0"));
    store("Visitors", "VisRequireCall", QStringLiteral("0"));
    // Only the house visit required: everyone without one is listed, Called, Lettered and New.
    store("Visitors", "VisRequireVisit", QStringLiteral("True"));
    visitStart();
    EXPECT_EQ(items("List_Visitors"),
              (QStringList{"Called Visitor", "Lettered Visitor", "New Visitor"}));

    store("Visitors", "VisRequireVisit", QStringLiteral("False"));
    visitStart();
    // Nothing required: nobody to contact.
    EXPECT_EQ(items("List_Visitors"), QStringList{});
}

// Double-clicking a missing person opens the directory on that person: in visitor mode at node 2
// for a visitor, in member mode at node 3 for a member.
TEST_F(StartPageTest, DoubleClickOpensThePersonInTheirDirectory)
{
    const int member =
        person("Mel", "Member", 1, {{"Youth_Last_Attended", testing_support::day(2024, 3, 15)}});
    const int visitor = person(
        "Val", "Visitor", 1,
        {{"Youth_Visitor", true}, {"Youth_Last_Attended", testing_support::day(2024, 4, 1)}});
    // Away people are not listed as missing.
    person("Al", "Away", 2, {{"Youth_Last_Attended", testing_support::day(2024, 1, 1)}});
    start();
    EXPECT_EQ(items("List_MIA"), (QStringList{"Mel Member  (03/15)", "Val Visitor  (04/01)"}));

    doubleClick("List_MIA", 1);
    // SelectedYouthID carries the chosen person to the directory.
    EXPECT_EQ(program().SelectedYouthID, visitor);
    EXPECT_EQ(main().CurrentNodeIndex(), 2);
    EXPECT_TRUE(main().VisitorMode());
    EXPECT_EQ(main().CurrentForm()->objectName(), QStringLiteral("frmDirectory"));

    visitStart();
    doubleClick("List_MIA", 0);
    EXPECT_EQ(program().SelectedYouthID, member);
    EXPECT_EQ(main().CurrentNodeIndex(), 3);
    EXPECT_FALSE(main().VisitorMode());

    visitStart();
    EXPECT_EQ(items("List_Visitors"), QStringList{"Val Visitor"});
    doubleClick("List_Visitors", 0);
    EXPECT_EQ(program().SelectedYouthID, visitor);
    EXPECT_EQ(main().CurrentNodeIndex(), 2);
    // Each opening loads a newly numbered directory and unloads the one before.
    EXPECT_EQ(m_screens.log.events,
              (QStringList{"load frmDirectory#1", "unload frmDirectory#1", "load frmDirectory#2",
                           "unload frmDirectory#2", "load frmDirectory#3"}));
}

// The box is hidden when no line shows. A lowercase copy of the accepted name, or its bare first
// word, hides the line as fully as another group's name does.
TEST_F(StartPageTest, CustomizationLineFollowsTheGroupName)
{
    const struct {
        const char* groupName; // nullptr: absent
        QStringList shown;
    } cases[] = {
        {nullptr, {kCustomize}},     {"Corvessa: Riverside", {kCustomize}},
        {"corvessa: riverside", {}}, {"Corvessa", {}},
        {"Harbor Youth", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupName ? c.groupName : "absent");
        // Stored names persist across cases, so the absent case runs first.
        if (c.groupName)
            store("GroupInfo", "GroupName", QString::fromUtf8(c.groupName));
        restartOn(ui::today());
        EXPECT_EQ(reminders(), c.shown);
        EXPECT_EQ(control<QPlainTextEdit>("txtReminder")->isVisibleTo(&page()), !c.shown.isEmpty());
    }
}

// Pane positions follow from twip sizes. The spare width is shared out as gaps, and the top row
// sits 0.8 of a vertical gap below 1200.
TEST(StartPageLayout, ResizeSpreadsThePanesOverThePage)
{
    frmDefault page;
    page.show();
    const auto px = [&](double twips) { return ui::twipsToPixels(twips, &page); };
    const auto pane = [&](int i) {
        return page.findChild<Panel*>(QStringLiteral("InfoPanel(%1)").arg(i))->pos();
    };
    // 12,000 by 9,000 twips: the gaps share the width left over, and a third of the height
    // left over under the logo.
    page.resize(px(12000), px(9000));
    // Read back in twips after resizing, since pixel rounding may move the size off 12,000 by
    // 9,000.
    const double width = ui::pixelsToTwips(page.width(), &page);
    const double height = ui::pixelsToTwips(page.height(), &page);
    // Top row: panes 3855 and 5415 wide with three gaps, about (12000 - 9270) / 3 = 910 each.
    const double top = (width - 3855 - 5415) / 3;
    // Bottom row: panes 2775, 3255 and 3255 wide with four gaps, about (12000 - 9285) / 4 =
    // 678.75.
    const double bottom = (width - 2775 - 3255 - 3255) / 4;
    // Height less 1200 above and rows 2355 and 2715 high, shared by three gaps: about (9000 -
    // 6270) / 3 = 910.
    const double gap = (height - 1200 - 2355 - 2715) / 3;
    // The top row starts at 1200 plus 0.8 of a gap, about 1928.
    EXPECT_EQ(pane(0), QPoint(px(top), px(1200 + 0.8 * gap)));
    EXPECT_EQ(pane(1), QPoint(px(3855 + 2 * top), px(1200 + 0.8 * gap)));
    // The bottom row sits a full gap below the top row's 2355 height.
    EXPECT_EQ(pane(2), QPoint(px(bottom), px(1200 + 0.8 * gap + 2355 + gap)));
    EXPECT_EQ(pane(3).x(), px(2775 + 2 * bottom));
    EXPECT_EQ(pane(4), QPoint(px(2775 + 3255 + 3 * bottom), pane(2).y()));

    // Too low for the panes: they close up to a small gap.
    page.resize(px(12000), px(5000));
    // At 5000 the gap would be negative, (5000 - 6270) / 3, so a gap of 40 is used in its place.
    EXPECT_EQ(pane(0).y(), px(1200 + 0.8 * 40));
    EXPECT_EQ(pane(2).y(), px(1200 + 0.8 * 40 + 2355 + 40));
}

/*
 * Drives the person directory screen through DirectoryFixture. It checks what entering a box
 * selects, the age shown once the birth date is left, refusal messages that keep the focus, dates
 * shown and read in four locales, a stored date outside the boxes' range, the tab hop while a new
 * person is entered, and which panel each tab shows. The layout rule is checked as a pure function
 * on whole numbers, then on the live screen after resizing.
 */
#include "tests/people/DirectoryFixture.h"

#include "people/DirectoryLayout.h"

#include <QLabel>
#include <QListWidget>

using testing_support::day;

namespace {

class DirectoryEntry : public DirectoryFixture {
protected:
    // The expectations treat Ann as the person shown after open(): box 11 holds "Ann", and the age
    // label comes from her 3/20/2008 birth date.
    void SetUp() override
    {
        db.addPerson(
            "Ann", "Baker",
            {{"Youth_Bday", day(2008, 3, 20)}, {"Youth_State", "OH"}, {"Youth_School_Grade", 9}});
        db.addPerson("Bob", "Carter");
        open();
    }
    QLabel* age() { return screen().findChild<QLabel*>("lblAge"); }
    // settle() after the key lets the checks see the screen after the box has been left.
    void tabOut(QWidget* from)
    {
        QTest::keyClick(from, Qt::Key_Tab);
        settle();
    }
};

TEST_F(DirectoryEntry, EnteringABoxSelectsItsTextExceptGradeAndState)
{
    const struct {
        int tab;
        int box;
        const char* selected;
    } cases[] = {{0, 18, "Baker"}, {0, 27, ""}, {1, 3, "3/20/2008"}, {1, 24, ""}, {0, 11, "Ann"}};
    for (const auto& c : cases) {
        screen().SSTabCtl->setCurrentIndex(c.tab);
        QTest::mouseClick(box(c.box), Qt::LeftButton, {}, QPoint(4, 4));
        settle();
        EXPECT_EQ(QApplication::focusWidget(), box(c.box));
        EXPECT_EQ(box(c.box)->selectedText(), c.selected) << c.box;
    }
}

TEST_F(DirectoryEntry, LeavingTheBirthDateShowsTheAge)
{
    EXPECT_EQ(age()->text(), "16");
    screen().SSTabCtl->setCurrentIndex(1);
    retype(3, "5/15/2010"); // a birthday today counts
    tabOut(box(3));
    EXPECT_EQ(age()->text(), "14");
    box(3)->setFocus();
    settle();
    // An emptied birth date is accepted without a message and shows age 0.
    retype(3, "");
    tabOut(box(3));
    EXPECT_EQ(age()->text(), "0");
    EXPECT_TRUE(testenv::messages().shown().empty());
}

TEST_F(DirectoryEntry, BoxesThatRefuseTheirTextSayWhyAndKeepTheFocus)
{
    const QString title = "Invalid Value";
    // A refused birth date keeps its text, a refused grade is emptied, and only the e-mail refusal
    // beeps; an empty birth date or grade is accepted.
    const struct {
        int tab;
        int box;
        const char* typed;
        const char* message; // empty: accepted
        const char* left;    // the text after the message
        int beeps;
    } cases[] = {
        {1, 3, "13/45/2000", "Birthdate must be entered as in date format (MM/DD/YYYY).",
         "13/45/2000", 0},
        {1, 3, "someday", "Birthdate must be entered as in date format (MM/DD/YYYY).", "someday",
         0},
        {1, 3, "", "", "", 0},
        {1, 3, "4/1/2009", "", "4/1/2009", 0},
        {0, 8, "a@b",
         "a@b is not a valid e-mail address.  Please enter a full address in the form "
         "'someone@mail.example', otherwise you will not be able to e-mail this person.",
         "a@b", 1},
        {0, 8, "ann@example.org", "", "ann@example.org", 0},
        {1, 24, "x", "Grade must be entered as a numerical value from 1 to 16 (or left blank).", "",
         0},
        {1, 24, "17", "", "17", 0},
        {1, 24, "", "", "", 0},
    };
    for (const auto& c : cases) {
        testenv::messages().clear();
        beeps = 0;
        screen().SSTabCtl->setCurrentIndex(c.tab);
        retype(c.box, QString::fromUtf8(c.typed));
        tabOut(box(c.box));
        // A refusal must show exactly one critical message under the shared title and keep the
        // focus; acceptance shows none and lets the focus move on.
        if (*c.message) {
            ASSERT_EQ(testenv::messages().shown().size(), 1u) << c.typed;
            EXPECT_EQ(testenv::messages().last().text, c.message);
            EXPECT_EQ(testenv::messages().last().title, title);
            EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
            EXPECT_EQ(QApplication::focusWidget(), box(c.box)) << c.typed;
        } else {
            EXPECT_TRUE(testenv::messages().shown().empty()) << c.typed;
            EXPECT_NE(QApplication::focusWidget(), box(c.box)) << c.typed;
        }
        EXPECT_EQ(box(c.box)->text(), c.left) << c.typed;
        EXPECT_EQ(beeps, c.beeps) << c.typed;
        // Save and leaving the person make the same check while the box still has the text.
        for (const char* command : {"cmdUpdate", "cmdNext"}) {
            if (!*c.message)
                break;
            // The text is typed again because leaving the grade box emptied it, and the messages
            // are cleared after typing so that only the command's message is checked. startsWith
            // lets the command add to the message, and box 11 still showing "Ann" means cmdNext
            // did not move on.
            retype(c.box, QString::fromUtf8(c.typed));
            testenv::messages().clear();
            click(command);
            ASSERT_FALSE(testenv::messages().shown().empty()) << command << ' ' << c.typed;
            EXPECT_TRUE(testenv::messages().last().text.startsWith(c.message)) << command;
            EXPECT_EQ(box(11)->text(), "Ann") << command;
        }
    }
    // A refused birth date leaves the age as it was.
    retype(3, "4/1/2009");
    tabOut(box(3));
    // 4/1/2009 gives 15, and the refused "31/31/2009" then leaves that 15 in place.
    EXPECT_EQ(age()->text(), "15");
    retype(3, "31/31/2009");
    tabOut(box(3));
    EXPECT_EQ(age()->text(), "15");
}

// The date boxes in a locale: how it shows 30 April 2010 (birth date), 5 March 2009 (last
// attended) and 1 May 2024 (last updated), and how a user there types 30 April 2011 and
// 5 March 2010.
struct LocaleDates {
    const char* name;
    QLocale::Language language;
    QLocale::Territory territory;
    const char* april30;
    const char* march5;
    const char* may1;
    const char* typedApril30;
    const char* typedMarch5;
};

// Google Test prints the parameter through this in failure messages, showing only the locale name.
void PrintTo(const LocaleDates& l, std::ostream* out)
{
    *out << l.name;
}

class DirectoryDateBoxes : public DirectoryFixture,
                           public ::testing::WithParamInterface<LocaleDates> {};

TEST_P(DirectoryDateBoxes, ShowDatesAsTheLocaleReadsThem)
{
    const LocaleDates& l = GetParam();
    // The locale is set before open(), so the screen shows its dates that way.
    testenv::LocaleInUse locale(QLocale(l.language, l.territory));
    const int liam = db.addPerson("Liam", "Ashby",
                                  {{"Youth_Bday", day(2010, 4, 30)},
                                   {"Youth_Last_Attended", day(2009, 3, 5)},
                                   {"Youth_Updated", testing_support::moment(2024, 5, 1, 9, 15)}});
    open();
    // Box 29 shows the last-updated moment as a date only, without the 9:15 time.
    EXPECT_EQ(box(29)->text(), l.may1);
    screen().SSTabCtl->setCurrentIndex(1);
    EXPECT_EQ(box(3)->text(), l.april30);
    // Entered and left without typing: nothing said, nothing changed.
    box(3)->setFocus();
    settle();
    QTest::keyClick(box(3), Qt::Key_Tab);
    settle();
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_NE(QApplication::focusWidget(), box(3));
    EXPECT_EQ(screen().findChild<QLabel*>("lblAge")->text(), "14");
    screen().SSTabCtl->setCurrentIndex(2);
    EXPECT_EQ(box(16)->text(), l.march5);

    // Typed in the locale's order, read in that order (5 March stays 5 March).
    retype(16, QString::fromUtf8(l.typedMarch5));
    screen().SSTabCtl->setCurrentIndex(1);
    retype(3, QString::fromUtf8(l.typedApril30));
    click("cmdUpdate");
    EXPECT_TRUE(testenv::messages().shown().empty());
    const auto stored = [&](const char* field) {
        return db
            .value(QStringLiteral("SELECT %1 FROM Youth WHERE Youth_ID = %2")
                       .arg(QLatin1String(field))
                       .arg(liam))
            .number();
    };
    EXPECT_EQ(stored("Youth_Bday"), day(2011, 4, 30).number());
    EXPECT_EQ(stored("Youth_Last_Attended"), day(2010, 3, 5).number());
}

INSTANTIATE_TEST_SUITE_P(
    Locales, DirectoryDateBoxes,
    ::testing::Values(LocaleDates{"en_US", QLocale::English, QLocale::UnitedStates, "4/30/2010",
                                  "3/5/2009", "5/1/2024", "4/30/2011", "3/5/2010"},
                      LocaleDates{"de_DE", QLocale::German, QLocale::Germany, "30.04.2010",
                                  "05.03.2009", "01.05.2024", "30.4.2011", "05.03.2010"},
                      LocaleDates{"en_GB", QLocale::English, QLocale::UnitedKingdom, "30/04/2010",
                                  "05/03/2009", "01/05/2024", "30/04/2011", "05/03/2010"},
                      LocaleDates{"bg_BG", QLocale::Bulgarian, QLocale::Bulgaria, "30.04.2010 г.",
                                  "5.03.2009 г.", "1.05.2024 г.", "30.04.2011", "5.3.2010"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DirectoryEntry, AStoredBirthDateNoBoxCouldTakeStaysWhileUnchanged)
{
    // A year before 100, as another program may store it: shown, passed through, saved as is.
    const int old = db.addPerson("Cy", "Aaron", {{"Youth_Bday", day(50, 7, 4)}});
    open();
    screen().SSTabCtl->setCurrentIndex(1);
    EXPECT_EQ(box(3)->text(), "7/4/0050");
    box(3)->setFocus();
    settle();
    tabOut(box(3));
    // Changing another box and saving writes the grade without touching the untouched date.
    retype(24, "7");
    click("cmdUpdate");
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_EQ(db.value(QStringLiteral("SELECT Youth_Bday FROM Youth WHERE Youth_ID = %1").arg(old))
                  .number(),
              day(50, 7, 4).number());
    EXPECT_EQ(db.value(QStringLiteral("SELECT Youth_School_Grade FROM Youth WHERE Youth_ID = %1")
                           .arg(old))
                  .number(),
              7);
}

TEST_F(DirectoryEntry, TabbingThroughANewPersonHopsToTheNextTab)
{
    // Editing a person: no hop.
    box(2)->setFocus();
    settle();
    tabOut(box(2));
    EXPECT_EQ(screen().SSTabCtl->currentIndex(), 0);

    click("cmdAdd");
    box(2)->setFocus();
    settle();
    tabOut(box(2));
    EXPECT_EQ(screen().SSTabCtl->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), box(3));
    EXPECT_TRUE(box(3)->isVisible());
    EXPECT_FALSE(box(2)->isVisible());

    // The comments box likewise hops from tab 1 to box 16 on tab 2.
    comments()->setFocus();
    settle();
    tabOut(comments());
    EXPECT_EQ(screen().SSTabCtl->currentIndex(), 2);
    EXPECT_EQ(QApplication::focusWidget(), box(16));
}

TEST_F(DirectoryEntry, AddFromAnotherTabStartsOnTheFirstName)
{
    // Both commands start from tab 1 with the focus in the comments; cmdCancel ends each new
    // entry, so the next command starts from the same person.
    for (const char* command : {"cmdAdd", "cmdClone"}) {
        screen().SSTabCtl->setCurrentIndex(1);
        comments()->setFocus();
        settle();
        QTest::mouseClick(button(command), Qt::LeftButton);
        settle();
        EXPECT_EQ(screen().SSTabCtl->currentIndex(), 0) << command;
        EXPECT_EQ(QApplication::focusWidget(), box(11)) << command;
        EXPECT_EQ(box(11)->selectedText(), "New Profile") << command;
        click("cmdCancel");
    }
}

TEST_F(DirectoryEntry, OnlyTheChosenTabsPanelShows)
{
    // Tab 3 has no panel of its own: none of the three panels shows there, only MugShot.
    for (int tab = 0; tab < 4; ++tab) {
        screen().SSTabCtl->setCurrentIndex(tab);
        for (int panel = 0; panel < 3; ++panel)
            EXPECT_EQ(screen().TabPanel[panel]->isVisible(), panel == tab) << tab;
        EXPECT_EQ(screen().MugShot->isVisible(), tab == 3);
    }
}

TEST(DirectoryLayoutRule, KeepsTheTabsAsWideAsTheBarAndOnlyShrinksTheList)
{
    DirectoryLayoutInput in;
    in.width = 12000;
    in.height = 8000;
    in.tabLeft = 120;
    in.tabTop = 1140;
    in.updatedBoxHeight = 330;
    in.createdBoxHeight = 300;
    in.navPanelWidth = 10320;
    in.printButtonWidth = 1500;
    in.listTop = 930;
    in.listHeight = 3900;

    // With these inputs stampTop is 7190, tabWidth is the width less tabLeft on both sides
    // (11760), tabHeight is 6010, and printLeft is 10380, so the print button's right edge meets
    // the tabs'. Since 930 + 3900 + 20 fits within 6010, the list keeps 3900.
    DirectoryLayout out = ComputeDirectoryLayout(in);
    EXPECT_EQ(out.stampTop, 8000 - 330 - 480);
    EXPECT_EQ(out.tabWidth, 12000 - 240);
    EXPECT_EQ(out.tabHeight, 8000 - 1140 - 480 - 300 - 70);
    EXPECT_EQ(out.printLeft, 120 + 11760 - 1500);
    EXPECT_EQ(out.listHeight, 3900);

    in.width = 6000; // narrower than the navigation bar
    // 5760 would be narrower than 10320, so the tabs take the bar's width and the print button
    // follows them to 8940.
    out = ComputeDirectoryLayout(in);
    EXPECT_EQ(out.tabWidth, 10320);
    EXPECT_EQ(out.printLeft, 120 + 10320 - 1500);

    in.height = 5000; // the tabs end above the list's bottom: the list shrinks
    // tabHeight is 3010, so the list becomes 3010 - 930 - 20 = 2060.
    out = ComputeDirectoryLayout(in);
    EXPECT_EQ(out.tabHeight, 5000 - 1140 - 480 - 300 - 70);
    EXPECT_EQ(out.listHeight, out.tabHeight - 930 - 20);

    in.height = 1000; // never below nothing
    // 1000 - 1140 - 480 - 300 - 70 is negative, so both heights stop at 0.
    out = ComputeDirectoryLayout(in);
    EXPECT_EQ(out.tabHeight, 0);
    EXPECT_EQ(out.listHeight, 0);
}

TEST_F(DirectoryEntry, ResizingFollowsTheRuleOnScreen)
{
    frmDirectory& s = screen();
    const int listHeight = s.Attendance_Record->height();
    // Half the bar's width and a height of 300 bring in both the width floor and a shrunk list.
    s.resize(s.NavPanel->width() / 2, 300);
    EXPECT_EQ(s.SSTabCtl->width(), s.NavPanel->width());
    EXPECT_EQ(s.cmdPrintProfile->geometry().right(), s.SSTabCtl->geometry().right());
    EXPECT_EQ(s.cmdPrintProfile->y(), s.txtFields.at(29)->y());
    const int shrunk = s.Attendance_Record->height();
    EXPECT_LT(shrunk, listHeight);
    s.resize(s.NavPanel->width() * 2, 1500);
    EXPECT_EQ(s.Attendance_Record->height(), shrunk); // enlarging never makes it taller
    EXPECT_GT(s.SSTabCtl->width(), s.NavPanel->width());
}

} // namespace

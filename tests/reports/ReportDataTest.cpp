/*
 * Drives the report screen against a test data file. Each test fills the fixture with people and
 * meetings, opens frmReports through open(), then picks list items and clicks the preview button.
 * It then checks the lists the screen built, the mailto links handed to the test shell, the
 * message boxes shown and the program state left behind. The fixture must be filled before open(),
 * because the lists are read when the screen loads.
 */
#include "reports/frmReports.h"
#include "shell/ProgramState.h"
#include "shell/frmMessage.h"
#include "platform/data/DataError.h"
#include "platform/ui/Twips.h"
#include "platform/report/Registry.h"
#include "tests/reports/ReportsScreenSupport.h"
#include "tests/support/DataFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

using namespace reports_test;
using testing_support::DataFixture;

namespace {

// db is declared before screen, so members are destroyed in reverse order and the screen goes
// before the data file it read.
class ReportDataTest : public ::testing::Test {
protected:
    void open()
    {
        screen = std::make_unique<frmReports>();
        screen->Load();
        // The size is given in twips (10500 by 7200) and converted to pixels for this screen.
        screen->resize(ui::twipsToPixels(10500, screen.get()),
                       ui::twipsToPixels(7200, screen.get()));
        screen->show();
        // Waits until the window is exposed so later clicks and list changes act on a shown
        // widget.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
    }

    // Returns the item texts in list order; an empty combo box gives an empty list.
    static QStringList items(QComboBox* l)
    {
        QStringList texts;
        for (int i = 0; i < l->count(); ++i)
            texts << l->itemText(i);
        return texts;
    }

    // Choosing Bulk E-mail relabels the preview button, so checking its caption confirms the
    // e-mail path before any click.
    void chooseBulkEmail()
    {
        chooseReport(*screen, QStringLiteral("Bulk E-mail"));
        ASSERT_EQ(screen->cmdPreview->text(), QStringLiteral("Send E-mail"));
    }

    DataFixture db;
    std::unique_ptr<frmReports> screen;
};

} // namespace

TEST_F(ReportDataTest, TeamSchoolAndMeetingTypeListsComeFromTheDataFile)
{
    // Ben's "blue" and Fay's " Blue " differ from Ann's "Blue" only in case and padding, so the
    // team list should hold a single Blue entry. Eve is deleted, so her values must not appear,
    // and Dee's empty strings add no entry.
    db.addPerson("Ann", "Ames",
                 {{"Youth_Team", "Blue"},
                  {"Youth_School", "Central High"},
                  {"Youth_Email", "ann@x.example"}});
    db.addPerson("Ben", "Bell",
                 {{"Youth_Team", "blue"},
                  {"Youth_School", " East Middle  "},
                  {"Youth_Email", "ben@x.example"}});
    db.addPerson("Cal", "Cole", {{"Youth_Team", "O'Neil's"}});
    db.addPerson("Dee", "Dunn", {{"Youth_Team", ""}, {"Youth_School", ""}});
    db.addPerson("Eve", "Earl",
                 {{"Youth_Team", "Gone"}, {"Youth_School", "Gone High"}, {"Youth_Deleted", true}});
    db.addPerson("Fay", "Ford",
                 {{"Youth_Team", " Blue "},
                  {"Youth_School", "east middle"},
                  {"Youth_Email", "fay@x.example"}});
    // The 3/13 meeting has no type, and the padded " Sunday" merges with "Sunday".
    db.addMeeting(QDate(2024, 3, 3), {{"Wk_Mtg_Type", "Sunday"}});
    db.addMeeting(QDate(2024, 3, 6), {{"Wk_Mtg_Type", "Midweek"}});
    db.addMeeting(QDate(2024, 3, 10), {{"Wk_Mtg_Type", "Sunday"}});
    db.addMeeting(QDate(2024, 3, 13));
    db.addMeeting(QDate(2024, 3, 17), {{"Wk_Mtg_Type", " Sunday"}});
    open();

    // Each value once, trimmed and without regard to case, in alphabetical order.
    EXPECT_EQ(items(list(*screen, fiTeam)), QStringList({"(ANY)", "Blue", "O'Neil's"}));
    EXPECT_EQ(items(list(*screen, fiSchool)),
              QStringList({"(ANY)", "Central High", "East Middle"}));
    EXPECT_EQ(items(list(*screen, fiMtgType)), QStringList({"(ANY)", "Midweek", "Sunday"}));

    // Each item finds everyone filed under it, however the stored value is padded.
    const auto addressed = [&](FilterIndex filter, const char* item) {
        // Picks one item, sends, then returns the list to (ANY) so the next call filters by a
        // single list only.
        chooseItem(list(*screen, filter), QString::fromUtf8(item));
        click(screen->cmdPreview);
        chooseItem(list(*screen, filter), QStringLiteral("(ANY)"));
        // Takes the first link opened, strips "mailto:" and splits on the ";%20" separator,
        // dropping the empty piece after the trailing separator.
        QStringList link = testenv::shell()
                               .opened.value(0)
                               .remove(QStringLiteral("mailto:"))
                               .split(QStringLiteral(";%20"), Qt::SkipEmptyParts);
        // Clearing the recorded links makes each call see only its own link, and sorting makes the
        // order of addresses irrelevant.
        testenv::shell().opened.clear();
        link.sort();
        return link.join(QLatin1Char(' '));
    };
    chooseBulkEmail();
    // Ann ("Blue"), Ben ("blue") and Fay (" Blue ") all match; Cal's team differs.
    EXPECT_EQ(addressed(fiTeam, "Blue"),
              QStringLiteral("ann@x.example ben@x.example fay@x.example"));
    // Ben's " East Middle  " and Fay's "east middle" both match the trimmed item.
    EXPECT_EQ(addressed(fiSchool, "East Middle"), QStringLiteral("ben@x.example fay@x.example"));
}

TEST_F(ReportDataTest, ADataFileThatCannotBeReadIsReportedOnceAndRunsNoReport)
{
    const QString missing = testenv::programFile(QStringLiteral("Missing.mdb"));
    // Set before open() so the screen's load reads from a file that does not exist.
    program().ConnectionString =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + missing;
    open();
    for (FilterIndex i : {fiTeam, fiSchool, fiMtgType})
        EXPECT_EQ(items(list(*screen, i)), QStringList({"(ANY)"})) << i;
    // Three lists fail to load, yet only one message is shown.
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().text, data::dataFileMissingText(missing));
    // With no readable data, the preview button stays disabled.
    EXPECT_FALSE(screen->cmdPreview->isEnabled());
}

TEST_F(ReportDataTest, BulkEmailAddressesEveryoneMatchingOnce)
{
    db.addPerson(
        "Ann", "Ames",
        {{"Youth_Email", "ann@x.org"}, {"Youth_Mail_List", true}, {"Youth_Team", "O'Neil's"}});
    // Abe's address differs from Ann's only in case, so just one of them is sent, and either
    // spelling is accepted below.
    db.addPerson("Abe", "Ames",
                 {{"Youth_Email", "ANN@x.org"}, {"Youth_Mail_List", true}}); // same family
    db.addPerson(
        "Ben", "Bell",
        {{"Youth_Email", "ben#2@y.org"}, {"Youth_Mail_List", true}, {"Youth_Team", "O'Neil's"}});
    // Cal is off the mail list, Dee's address is empty, Eve has none and Fay is deleted, so none
    // of them is addressed.
    db.addPerson("Cal", "Cole", {{"Youth_Email", "cal@z.org"}, {"Youth_Mail_List", false}});
    db.addPerson("Dee", "Dunn", {{"Youth_Email", ""}, {"Youth_Mail_List", true}});
    db.addPerson("Eve", "Earl", {{"Youth_Mail_List", true}});
    db.addPerson(
        "Fay", "Ford",
        {{"Youth_Email", "fay@x.org"}, {"Youth_Mail_List", true}, {"Youth_Deleted", true}});
    // Counts calls to a layout factory registered under the e-mail name; a count of zero
    // afterwards shows that bulk e-mail builds no report layout.
    int layouts = 0;
    report::registerLayout(QStringLiteral("<<e-mail>"), [&] {
        ++layouts;
        return std::shared_ptr<report::Report>();
    });
    open();

    chooseBulkEmail();
    chooseItem(list(*screen, fiMailList), QStringLiteral("Yes"));
    click(screen->cmdPreview);
    ASSERT_EQ(testenv::shell().opened.size(), 1);
    const QString link = testenv::shell().opened.front();
    // The "#" in ben#2 is sent percent-encoded as %23.
    EXPECT_TRUE(link == QStringLiteral("mailto:ann@x.org;%20ben%232@y.org;%20") ||
                link == QStringLiteral("mailto:ANN@x.org;%20ben%232@y.org;%20"))
        << link.toStdString();
    // Nothing is cleared after an e-mail: a second click sends the same selection.
    EXPECT_EQ(program().ReportFilter, QStringLiteral("Youth_Mail_List=-1"));
    EXPECT_EQ(list(*screen, fiMailList)->currentText(), QStringLiteral("Yes"));
    EXPECT_EQ(layouts, 0);

    // A team with an apostrophe goes into the query safely.
    chooseItem(list(*screen, fiMailList), QStringLiteral("(ANY)"));
    // With the mail list back on (ANY), the team alone selects Ann and Ben; Abe has no team.
    chooseItem(list(*screen, fiTeam), QStringLiteral("O'Neil's"));
    click(screen->cmdPreview);
    ASSERT_EQ(testenv::shell().opened.size(), 2);
    EXPECT_EQ(testenv::shell().opened.back(),
              QStringLiteral("mailto:ann@x.org;%20ben%232@y.org;%20"));
    // No message shows that the query holding the apostrophe ran without error.
    EXPECT_TRUE(testenv::messages().shown().empty());
    // Removes the registration so it does not carry into other tests.
    report::unregisterLayout(QStringLiteral("<<e-mail>"));
}

TEST_F(ReportDataTest, BulkEmailFallsBackToTheMessageWindow)
{
    db.addPerson("Ann", "Ames", {{"Youth_Email", "ann@x.org"}, {"Youth_Status", 1}});
    db.addPerson("Ben", "Bell", {{"Youth_Email", "ben@y.org"}, {"Youth_Status", 3}});
    open();
    // Set after open(), so the lists load normally and only opening the link fails.
    testenv::shell().succeed = false;
    chooseBulkEmail();
    click(screen->cmdPreview);
    // When the link cannot be opened, the addresses are shown in a frmMessage window owned by the
    // screen.
    auto* window = screen->findChild<frmMessage*>(QStringLiteral("frmMessage"));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->txtContent->toPlainText(), QStringLiteral("ann@x.org; ben@y.org; "));

    // Inactive leaves only Ben (status 3). The window found above is updated in place, so its
    // pointer stays valid.
    chooseItem(list(*screen, fiStatus), QStringLiteral("Inactive"));
    click(screen->cmdPreview);
    EXPECT_EQ(window->txtContent->toPlainText(), QStringLiteral("ben@y.org; "));
    EXPECT_EQ(program().BulkEmailList, QStringLiteral("ben@y.org; "));

    // Away/Active matches neither status 1 nor status 3, so a message is shown and BulkEmailList
    // is emptied.
    chooseItem(list(*screen, fiStatus), QStringLiteral("Away/Active"));
    click(screen->cmdPreview);
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().title, QStringLiteral("No matching e-mail addresses"));
    EXPECT_EQ(program().BulkEmailList, QString());
}

TEST_F(ReportDataTest, BulkEmailSaysWhenTheDataCannotBeRead)
{
    db.addPerson("Ann", "Ames", {{"Youth_Email", "ann@x.org"}});
    open();
    // Changed after open(), so the lists were filled from the fixture but the e-mail query reads a
    // file that does not exist.
    program().ConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") +
                                 testenv::programFile(QStringLiteral("Missing.mdb"));
    chooseBulkEmail();
    click(screen->cmdPreview);
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    EXPECT_TRUE(testenv::messages().last().text.startsWith(
        QStringLiteral("The e-mail addresses could not be read from the data file.")));
    // On a read failure no link is opened.
    EXPECT_TRUE(testenv::shell().opened.isEmpty());
}

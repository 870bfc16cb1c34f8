/*
 * Tests the mailing-label report end to end: the street abbreviation rules, the keyed label
 * collection, and label runs of rptLabels over a fixture database whose report settings are handed
 * over through program(). Every run goes through runLabels, which sets the combine and sort
 * values, constructs the layout, then clears sort and filter before report::run. The sort tests
 * therefore show that the layout takes its sort while it is constructed. Placement is checked
 * against a model of the label sheet in twips. That model is applied both to the document's text
 * items and to word boxes read back from a rendered PDF. The failure cases check that unreadable
 * data throws from the layout, or shows one critical message on the catalogue screen.
 */
#include "bench/SampleData.h"
#include "reports/Registration.h"
#include "reports/clsMailingLabels.h"
#include "reports/frmReports.h"
#include "reports/rptLabels.h"
#include "tools/render-report/RenderReport.h"
#include "shell/ProgramState.h"
#include "platform/data/ConnectionString.h"
#include "platform/report/Engine.h"
#include "tests/reports/ReportsScreenSupport.h"
#include "tests/support/DataFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QRegularExpression>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <tuple>

using testing_support::DataFixture;
using testing_support::FieldValues;

namespace {

// The label sheet as it comes from the box (twips from the paper's top left corner): labels
// 2-5/8 in by 1 in, the first 3/16 in from the left edge and 1/2 in from the top, 1/8 in
// between the columns, none between the rows; three across, ten down.
constexpr double kSheetLeft = 270;
// Half an inch at 1440 twips per inch.
constexpr double kSheetTop = 720;
// 2-5/8 in × 1440 = 3780 twips.
constexpr double kLabelWidth = 3780;
// One inch; rows touch with no gap, so the row step is the label height itself.
constexpr double kLabelHeight = 1440;
// The label width plus the 1/8 in gap between columns: 3780 + 180 = 3960.
constexpr double kColumnStep = 3960;
// Three across and ten down make 30 labels a sheet, the page size the sheet and PDF tests count
// by.
constexpr int kRows = 10;
constexpr int kColumns = 3;

// Zero-based column and row. For example, column 1, row 2 gives left 270 + 3960 = 4230, top 720 +
// 2 × 1440 = 3600, width 3780 and height 1440.
QRectF labelCell(int column, int row)
{
    return {kSheetLeft + column * kColumnStep, kSheetTop + row * kLabelHeight, kLabelWidth,
            kLabelHeight};
}

// The cell of the sheet that wholly holds a rectangle, as column and row; nullopt when none
// does.
std::optional<std::pair<int, int>> cellHolding(const QRectF& rect)
{
    // Returns the first cell, row by row, that contains the whole rectangle. A rectangle that
    // crosses a cell edge, or lies in the gap between columns, matches none.
    for (int row = 0; row < kRows; ++row) {
        for (int column = 0; column < kColumns; ++column) {
            if (labelCell(column, row).contains(rect))
                return std::pair{column, row};
        }
    }
    return std::nullopt;
}

// A person who gets a label unless a test says otherwise.
int addAddressed(DataFixture& db, const QString& first, const QString& last, const QString& street,
                 const QString& zip, FieldValues more = {})
{
    // Defaults that give a person a label: a street, city, state, postal code and the mailing-list
    // flag set.
    FieldValues fields = {{"Youth_Address1", street},
                          {"Youth_City", "Lexington"},
                          {"Youth_State", "KY"},
                          {"Youth_Zip", zip},
                          {"Youth_Mail_List", true}};
    // An extra field replaces the default of the same name instead of being added twice, so a test
    // can change or null a default, such as Youth_Address1 set to an empty Variant.
    for (auto& field : more) {
        const auto same = std::find_if(fields.begin(), fields.end(),
                                       [&](const auto& f) { return f.first == field.first; });
        if (same != fields.end())
            same->second = field.second;
        else
            fields.push_back(field);
    }
    return db.addPerson(first, last, fields);
}

// Adds n people with surnames zero-padded to five digits, so the name sort matches the numeric
// order; i = 31 gives KIM P00031 at 31 Oak Street.
void addPeople(DataFixture& db, int n)
{
    // All inserts share one transaction, committed after the last.
    db.exec(QStringLiteral("BEGIN"));
    for (int i = 1; i <= n; ++i)
        addAddressed(db, QStringLiteral("Kim"), QStringLiteral("P%1").arg(i, 5, 10, QChar('0')),
                     QStringLiteral("%1 Oak Street").arg(i), QStringLiteral("40502"));
    db.exec(QStringLiteral("COMMIT"));
}

// Keeps the layout beside its document, so tests can inspect both the collected labels and the
// rendered text.
struct LabelsRun {
    std::shared_ptr<rptLabels> layout;
    std::shared_ptr<const report::Document> doc;
    // The text of each LabelText item. Tests treat each string as one label, with its lines
    // separated by newlines.
    QStringList texts() const { return doc->texts(QStringLiteral("LabelText")); }
};

// Creates the layout with the hand-over values as the catalogue writes them, and runs it.
LabelsRun runLabels(bool combine = false,
                    const QString& sort = QStringLiteral("Youth_LName, Youth_FName"))
{
    // The sort must already be in place when rptLabels is constructed, because it is cleared again
    // before report::run.
    program().ReportCombineAddresses = combine;
    program().ReportSort = sort;
    LabelsRun r;
    r.layout = std::make_shared<rptLabels>();
    program().ReportSort.clear(); // the catalogue clears it once the preview is open
    // The filter is cleared after construction too, so a filter a test sets applies to the next
    // runLabels call only.
    program().ReportFilter.clear();
    r.doc = report::run(*r.layout);
    return r;
}

// The first line of each label, which is the name line when no first line is set; "ANN SMITH\n12 N
// OAK ST\n…" gives "ANN SMITH".
QStringList nameLines(const QStringList& labels)
{
    QStringList names;
    for (const QString& label : labels)
        names << label.section(QLatin1Char('\n'), 0, 0);
    return names;
}

} // namespace

TEST(AbbreviateAddress, StreetLines)
{
    // Each pair is an input street and the expected result: capitals, with periods and commas
    // dropped and direction and unit words shortened. "Route 9" becomes "RTE 9" even though Route
    // does not end the line. "Lane" before a comma stays whole, and a trailing space is kept and
    // stops the last word from being shortened.
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},
        {"123 North Main St.", "123 N MAIN ST"},
        {"45 Riverside Drive, Apt. 3", "45 RIVERSIDE DRIVE APT 3"},
        {"9 Court Street", "9 COURT ST"},
        {"7 Lane Road", "7 LANE RD"},
        {"PO Box 12", "PO BOX 12"},
        {"1 Northeast Parkway", "1 NE PKWY"},
        {"200 Southwest Boulevard", "200 SW BLVD"},
        {"8 Northwest Highway", "8 NW HWY"},
        {"16 Southeast Trail", "16 SE TRL"},
        {"10 Upper West Street", "10 UPPER W ST"},
        {"1 East East Avenue", "1 E E AVE"},
        {"South Main Place", "S MAIN PL"},
        {"Route 9", "RTE 9"},
        {"3 Oak Lane, Apartment 4", "3 OAK LANE APT 4"},
        {"400 Main St., Suite 210", "400 MAIN ST STE 210"},
        {"50 Sunset Trace", "50 SUNSET TRCE"},
        {"12 Elm Court", "12 ELM CT"},
        // Direction and unit words only as words of their own.
        {"9 Midwest Ave", "9 MIDWEST AVE"},
        {"12 Feast St", "12 FEAST ST"},
        {"77 Keywest Court", "77 KEYWEST CT"},
        {"5 Southnorth Road", "5 SOUTHNORTH RD"},
        {"3 Parksuite Lane", "3 PARKSUITE LN"},
        // A street type that ends the line is shortened wherever it stands as a word.
        {"5 Drive In Drive", "5 DR IN DR"},
        {" Drive In Drive", " DR IN DR"},
        {"4 Place Street Street", "4 PLACE ST ST"},
        {"4 Drivewood Drive-In Drive", "4 DRIVEWOOD DR-IN DR"},
        {"2 Long Highway Road", "2 LONG HIGHWAY RD"},
        {"6 Mainstreet", "6 MAINSTREET"},
        {"8 Oak Street ", "8 OAK STREET "},
    };
    for (const auto& [street, expected] : cases) {
        SCOPED_TRACE(street);
        EXPECT_EQ(AbbreviateAddress(QString::fromUtf8(street)), QString::fromUtf8(expected));
    }
}

TEST(MailingLabelCollection, KeysPositionsAndOrder)
{
    clsMailingLabels labels;
    // Add returns a reference to the stored label, and the last argument is its key. A label with
    // an empty key can be reached only by position.
    clsMailingLabel& ann =
        labels.Add("Ann", "Smith", "Lexington", "KY", "40502", false, "12 Oak Street", "12 Oak");
    EXPECT_EQ(ann.FirstName, "Ann");
    EXPECT_EQ(ann.LastName, "Smith");
    EXPECT_EQ(ann.City, "Lexington");
    EXPECT_EQ(ann.State, "KY");
    EXPECT_EQ(ann.Zip, "40502");
    EXPECT_EQ(ann.Address, "12 Oak Street");
    EXPECT_FALSE(ann.Skip);
    // Empty keys may repeat: Bob and Cal both have one without an error.
    labels.Add("Bob", "Jones", "", "", "", false, "1 Elm", "");
    labels.Add("Cal", "Reed", "", "", "", false, "2 Elm", "");
    labels.Add("Dee", "Ames", "", "", "", false, "3 Elm", "3 ELM");

    EXPECT_EQ(labels.Count(), 4);
    EXPECT_EQ(labels.Item("12 OAK"), &ann); // keys without regard to letter case
    // Positions count from 1: 1 is Ann, while 0 and Count() + 1 find nothing.
    EXPECT_EQ(labels.Item(qsizetype(1)), &ann);
    EXPECT_EQ(labels.Item(qsizetype(3))->FirstName, "Cal");
    EXPECT_EQ(labels.Item("nothing"), nullptr);
    EXPECT_EQ(labels.Item(""), nullptr);
    EXPECT_EQ(labels.Item(qsizetype(0)), nullptr);
    EXPECT_EQ(labels.Item(qsizetype(5)), nullptr);
    // A key that differs only in letter case from an existing one counts as a duplicate and throws
    // std::invalid_argument.
    EXPECT_THROW(labels.Add("Eve", "", "", "", "", false, "", "12 oak"), std::invalid_argument);

    // Removal by key ignores case. Removal by position counts over the labels still present, so
    // once Ann is gone, position 2 is Cal.
    labels.Remove("12 oak");
    labels.Remove(qsizetype(2)); // Cal
    // Removing an absent key or position throws instead of doing nothing; only two labels remain,
    // so position 3 is out of range.
    EXPECT_THROW(labels.Remove("12 Oak"), std::out_of_range);
    EXPECT_THROW(labels.Remove(qsizetype(3)), std::out_of_range);
    EXPECT_EQ(labels.Item("12 Oak"), nullptr);
    // Iteration follows the order in which the remaining labels were added.
    QStringList order;
    for (const clsMailingLabel& label : labels)
        order << label.FirstName;
    EXPECT_EQ(order, QStringList({"Bob", "Dee"}));
    EXPECT_EQ(labels.Item("3 elm")->FirstName, "Dee");
    // A removed key may be used again.
    labels.Add("Fay", "", "", "", "", false, "", "12 OAK");
    EXPECT_EQ(labels.Item("12 oak")->FirstName, "Fay");
}

TEST(MailingLabels, CombinedAddressesShareOneLabel)
{
    DataFixture db;
    addAddressed(db, "Ann", "Smith", "12 Oak Street", "40502");
    addAddressed(db, "Bob", "Jones", "12 Oak Street", "40502");
    // Cy still merges with Bob and Ann despite the other letter case and city, so streets match
    // without regard to case and the city is not compared.
    addAddressed(db, "Cy", "Adams", "12 oak street", "40502", {{"Youth_City", "Lex"}});
    addAddressed(db, "Dot", "Young", "12 Oak Street", "40503"); // another postal code
    addAddressed(db, "Eli", "Smith", "12 Oak Street4", "0502"); // not the same address

    const LabelsRun r = runLabels(true);

    // Adams sorts first: the merged label takes the first person's name, street and city.
    EXPECT_EQ(r.texts(), QStringList({"CY & BOB & ANN ADAMS\n12 OAK ST\nLEX KY  40502",
                                      "ELI SMITH\n12 OAK STREET4\nLEXINGTON KY  0502",
                                      "DOT YOUNG\n12 OAK ST\nLEXINGTON KY  40503"}));
    // Three labels, not five: the collection holds one entry for each merged address.
    EXPECT_EQ(r.layout->LabelCount(), 3);
    // The stored address keeps the first person's street as typed, before abbreviation and
    // capitals.
    EXPECT_EQ(r.layout->Labels().Item(qsizetype(1))->Address, QStringLiteral("12 oak street"));
    // A normal run shows no message and records no report errors.
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_TRUE(r.doc->errors().empty());
}

TEST(MailingLabels, WithoutCombiningEveryPersonHasALabel)
{
    DataFixture db;
    addAddressed(db, "John", "Smith", "12 Oak Street", "40502");
    // Identical people at the same address still get one label each when combining is off.
    addAddressed(db, "John", "Smith", "12 Oak Street", "40502");
    addAddressed(db, "Ann", "Smith", "12 Oak Street", "40502");
    addAddressed(db, "Bob", "Jones", "12 Oak Street", "40502");

    const LabelsRun r = runLabels(false);

    // Order follows last name, then first name.
    EXPECT_EQ(nameLines(r.texts()),
              QStringList({"BOB JONES", "ANN SMITH", "JOHN SMITH", "JOHN SMITH"}));
    for (const QString& label : r.texts())
        EXPECT_TRUE(label.endsWith("\n12 OAK ST\nLEXINGTON KY  40502")) << label.toStdString();
}

TEST(MailingLabels, OnlyPeopleOnTheMailingListWithAStreetAndMeetingTheCondition)
{
    DataFixture db;
    addAddressed(db, "Ann", "Kept", "1 Elm", "40502", {{"Youth_Status", std::int16_t(1)}});
    addAddressed(db, "Bob", "OffList", "2 Elm", "40502", {{"Youth_Mail_List", false}});
    addAddressed(db, "Cal", "Removed", "3 Elm", "40502", {{"Youth_Deleted", true}});
    // An empty street and a null street both leave the person out.
    addAddressed(db, "Dee", "NoStreet", "", "40502");
    addAddressed(db, "Eve", "NullStreet", "", "40502", {{"Youth_Address1", data::Variant()}});
    addAddressed(db, "Fay", "Inactive", "6 Elm", "40502", {{"Youth_Status", std::int16_t(3)}});
    // Missing city and state still give a label. The city line is city, one space, state, two
    // spaces and postal code, so all-empty parts leave three spaces.
    addAddressed(db, "Gus", "NoCity", "7 Elm", "",
                 {{"Youth_City", data::Variant()}, {"Youth_State", data::Variant()}});

    // Status alone excludes neither Ann (1) nor Fay (3); the order is by last name: Inactive,
    // Kept, NoCity.
    EXPECT_EQ(runLabels().texts(),
              QStringList({"FAY INACTIVE\n6 ELM\nLEXINGTON KY  40502",
                           "ANN KEPT\n1 ELM\nLEXINGTON KY  40502", "GUS NOCITY\n7 ELM\n   "}));

    // The filter is a condition on the person's fields, applied on top of the mailing-list,
    // deleted and street rules.
    program().ReportFilter = QStringLiteral("Youth_Status=1");
    EXPECT_EQ(nameLines(runLabels().texts()), QStringList({"ANN KEPT"}));

    // Nobody to address: no label and no message.
    program().ReportFilter = QStringLiteral("Youth_Status=2");
    const LabelsRun none = runLabels(true);
    EXPECT_EQ(none.layout->LabelCount(), 0);
    EXPECT_EQ(none.doc->count("Detail"), 0);
    // A report with no labels still has one page.
    EXPECT_EQ(none.doc->pageCount(), 1);
    EXPECT_TRUE(testenv::messages().shown().empty());
}

TEST(MailingLabels, SortedByPostalCodeAMergedLabelSitsWhereItsFirstPersonSorts)
{
    DataFixture db;
    addAddressed(db, "Zoe", "Able", "9 Pine Road", "40509");
    addAddressed(db, "Ann", "Zane", "1 Elm Drive", "40501");
    addAddressed(db, "Bo", "Cole", "5 Ash Court", "40505");
    // Al and Bo Cole share an address. The merged name lists first names in sort order before the
    // shared last name.
    addAddressed(db, "Al", "Cole", "5 Ash Court", "40505");
    addAddressed(db, "Ned", "Best", "7 Fir Lane", "40507");

    // By postal code: 40501, 40505, 40507, 40509.
    EXPECT_EQ(nameLines(runLabels(true, "Youth_Zip, Youth_LName, Youth_FName").texts()),
              QStringList({"ANN ZANE", "AL & BO COLE", "NED BEST", "ZOE ABLE"}));
    // By the default name sort: Able, Best, Cole, Zane.
    EXPECT_EQ(nameLines(runLabels(true).texts()),
              QStringList({"ZOE ABLE", "NED BEST", "AL & BO COLE", "ANN ZANE"}));
}

TEST(MailingLabels, FirstLinePrintsAsTypedAboveTheCapitalisedLabel)
{
    DataFixture db;
    addAddressed(db, "Ann", "Smith", "12 North Oak Street", "40502");
    // The first line prints exactly as typed, while the rest of the label is capitalised and
    // abbreviated.
    program().ReportLine1 = QStringLiteral("To the Parents of");

    EXPECT_EQ(runLabels().texts(),
              QStringList({"To the Parents of\nANN SMITH\n12 N OAK ST\nLEXINGTON KY  40502"}));

    // An empty first line adds no blank line.
    program().ReportLine1.clear();
    EXPECT_EQ(runLabels().texts(), QStringList({"ANN SMITH\n12 N OAK ST\nLEXINGTON KY  40502"}));
}

TEST(MailingLabels, LongLinesWrapAndTheAddressAlwaysFits)
{
    DataFixture db;
    // A street too long for one line wraps onto a second.
    addAddressed(db, "Ann", "Aa", "12345 Shadow Mountain Ridge Boulevard", "40502");
    // With a first line, a name on two lines and a street on two lines, the name is cut to
    // one line so that the city line still prints.
    addAddressed(db, "Christopher", "Bb", "12345 Shadow Mountain Ridge Boulevard", "40503");
    addAddressed(db, "Alexandria", "Bb", "12345 Shadow Mountain Ridge Boulevard", "40503");
    addAddressed(db, "Maximilian", "Bb", "12345 Shadow Mountain Ridge Boulevard", "40503");
    // A name on two lines with a first line, a street line and the city line fill the label
    // exactly: the name stays whole.
    addAddressed(db, "Alexandria", "Dd", "9 Elm St", "40505");
    addAddressed(db, "Christopher", "Dd", "9 Elm St", "40505");
    addAddressed(db, "Maximilian", "Dd", "9 Elm St", "40505");
    // A street that would need many lines keeps as many as there is room for.
    addAddressed(db, "Cy", "Cc",
                 "Building 7 of the Riverside Commons Retirement Village and Conference "
                 "Centre, 4400 Old Frankfort Pike",
                 "40504");
    addAddressed(db, "Eve", "Ee", "Riverside Commons Retirement Village, 4400 Old Frankfort Pike",
                 "40506");
    program().ReportLine1 = QStringLiteral("To the Parents of");

    const LabelsRun r = runLabels(true);
    const QStringList labels = r.texts();
    // Nine people make five labels, because the three Bb people share one address and postal code,
    // as do the three Dd.
    ASSERT_EQ(labels.size(), 5);

    const QStringList ann = labels[0].split('\n');
    // Five lines: first line, name, the street over two lines, and the city line.
    EXPECT_EQ(ann.size(), 5);
    EXPECT_EQ(ann.mid(2, 2).join(' '), "12345 SHADOW MOUNTAIN RIDGE BLVD");
    EXPECT_EQ(ann.last(), "LEXINGTON KY  40502");

    const QStringList bb = labels[1].split('\n');
    EXPECT_EQ(bb.size(), 5);
    EXPECT_EQ(bb[0], "To the Parents of");
    // Only the start of the name line is checked, since the cut point depends on font metrics.
    EXPECT_TRUE(bb[1].startsWith("ALEXANDRIA & CHRIS")) << bb[1].toStdString();
    EXPECT_EQ(bb.mid(2, 2).join(' '), "12345 SHADOW MOUNTAIN RIDGE BLVD");
    EXPECT_EQ(bb.last(), "LEXINGTON KY  40503");

    const QStringList cc = labels[2].split('\n');
    EXPECT_EQ(cc.size(), 5);
    // Cy's street would need more lines than fit, so it keeps the two lines left after the first,
    // name and city lines.
    EXPECT_EQ(cc[1], "CY CC");
    EXPECT_TRUE(cc[2].startsWith("BUILDING 7")) << cc[2].toStdString();
    EXPECT_EQ(cc.last(), "LEXINGTON KY  40504");

    const QStringList dd = labels[3].split('\n');
    EXPECT_EQ(dd.size(), 5);
    // The merged Dd name takes two lines and stays whole, because its street needs only one.
    EXPECT_EQ(dd.mid(1, 2).join(' '), "ALEXANDRIA & CHRISTOPHER & MAXIMILIAN DD");
    EXPECT_EQ(dd[3], "9 ELM ST");

    // Every line fits the text box, which itself never grows out of its label.
    QFontMetricsF metrics(report::toQFont(report::Font{"Arial", 9.75}));
    for (const auto& found : r.doc->items("LabelText")) {
        const auto& item = std::get<report::TextItem>(*found.item);
        // Every text box is 3120 by 1260 twips, whatever its text.
        EXPECT_EQ(item.rect.size(), QSizeF(3120, 1260));
        // The line count may not exceed the box height divided by the font's line spacing.
        EXPECT_LE(item.text.count('\n') + 1, int(1260 / metrics.lineSpacing()));
        for (const QString& line : item.text.split('\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), 3120) << line.toStdString();
        EXPECT_TRUE(cellHolding(item.rect)) << item.text.toStdString();
    }

    // Without a first line, a street on three lines keeps all three.
    program().ReportLine1.clear();
    // Ee is the fifth label; without the first line its street gets three lines.
    const QStringList ee = runLabels(true).texts().value(4).split('\n');
    EXPECT_EQ(ee.size(), 5);
    EXPECT_EQ(ee.mid(1, 3).join(' '),
              "RIVERSIDE COMMONS RETIREMENT VILLAGE 4400 OLD FRANKFORT PIKE");
}

TEST(MailingLabels, SheetsOfThirtyLabelsAtTheSheetsPositions)
{
    DataFixture db;
    // 31 people make one full sheet of 30 and one label on a second sheet.
    addPeople(db, 31);

    const LabelsRun r = runLabels();

    ASSERT_EQ(r.doc->pageCount(), 2);
    EXPECT_EQ(r.doc->caption(), QStringLiteral("Mailing Labels"));
    // The whole document is compared with a stored dump.
    EXPECT_DUMP(*r.doc, "expected/labels-two-sheets.dump");
    const auto items = r.doc->items("LabelText");
    ASSERT_EQ(items.size(), 31u);
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        // Position on its own sheet: i = 30 is position 0 on page 1, and position 7 is column 1,
        // row 2.
        const int onSheet = int(i % 30);
        const QRectF text = report::itemBase(*items[i].item).rect;
        EXPECT_EQ(items[i].page, int(i / 30));
        const auto cell = cellHolding(text);
        ASSERT_TRUE(cell);
        EXPECT_EQ(*cell, std::pair(onSheet % 3, onSheet / 3)); // across, then down
        // 3/16 in inside the label's left edge and 1/12 in below its top.
        EXPECT_EQ(text.topLeft() - labelCell(cell->first, cell->second).topLeft(),
                  QPointF(450, 120));
    }
    // The second sheet starts where the first did.
    EXPECT_EQ(report::itemBase(*items[30].item).rect, report::itemBase(*items[0].item).rect);
    EXPECT_EQ(nameLines(r.texts()).last(), QStringLiteral("KIM P00031"));
    for (const report::Page& page : r.doc->pages()) {
        EXPECT_EQ(page.orientation, report::Orientation::Portrait);
        // Letter paper, 8.5 by 11 inches in twips.
        EXPECT_EQ(page.paper, QSizeF(12240, 15840));
        for (const report::PlacedSection& section : page.sections) {
            EXPECT_FALSE(section.clipped);
            // Only the detail section carries items; every other section is empty.
            if (section.kind != report::SectionKind::Detail) {
                EXPECT_TRUE(section.items.empty());
            }
        }
    }
}

TEST(MailingLabels, CountsLabelsBeyondSixteenBits)
{
    DataFixture db;
    // 32,770 is above 32,767, the largest signed 16-bit value, so the counts must not wrap.
    constexpr int kPeople = 32'770;
    addPeople(db, kPeople);

    const LabelsRun r = runLabels();

    EXPECT_EQ(r.layout->LabelCount(), kPeople);
    EXPECT_EQ(r.doc->count("Detail"), kPeople);
    EXPECT_EQ(r.doc->pageCount(), 1093); // 1,092 sheets of 30 and 10 labels on the last
    // Page index 1092 is the last page, counted from zero, and its last label belongs to the last
    // person.
    EXPECT_EQ(nameLines(r.doc->texts("LabelText", 1092)).last(), QStringLiteral("KIM P32770"));
}

TEST(MailingLabels, DataThatCannotBeReadStopsTheReportWithTheError)
{
    // Each case sets up bad data and expects the layout's constructor itself to throw, with a
    // message that names the cause.
    struct Case {
        const char* what;
        bool dataFile;
        const char* filter;
        const char* errorPart;
    };
    const Case cases[] = {
        {"unknown field in the condition", true, "Youth_Nonsense=1", "Youth_Nonsense"},
        {"malformed condition", true, "Youth_Status=", ""},
        {"data file missing", false, "", "CorvessaData.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<DataFixture> db;
        if (c.dataFile) {
            db.emplace();
            addAddressed(*db, "Ann", "Smith", "1 Elm", "40502");
        } else {
            // Without a fixture, the connection points at a data file in the program folder that
            // does not exist.
            program().ConnectionString = data::buildConnectionString(
                testenv::programFolder(), QStringLiteral("CorvessaData.mdb"));
        }
        program().ReportFilter = QString::fromUtf8(c.filter);
        try {
            // Constructing the layout queries the data, so reaching the next line means nothing
            // was thrown.
            rptLabels layout;
            ADD_FAILURE() << "no error";
        } catch (const std::exception& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.errorPart)))
                << e.what();
            // Even the malformed-condition case, whose expected part is empty, must give a message
            // of more than ten characters.
            EXPECT_GT(std::strlen(e.what()), 10u);
        }
        // The error reaches the caller only as an exception; no message is shown.
        EXPECT_TRUE(testenv::messages().shown().empty());
        if (db) {
            // The fixture is closed before its file is removed, so each case starts without a data
            // file.
            db.reset();
            QFile::remove(testenv::programFile(QStringLiteral("CorvessaData.mdb")));
        }
    }
}

namespace {

// A word of a PDF page as poppler's text extraction places it, in twips.
struct PdfWord {
    // Zero-based page index.
    int page = 0;
    // Box in twips, converted from the points pdftotext reports.
    QRectF box;
    QString text;
};

// Runs pdftotext with -bbox, writing to standard output, and parses the HTML it prints into words,
// each with its page.
std::vector<PdfWord> pdfWords(const QString& pdf)
{
    QProcess extract;
    extract.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    // Waits up to sixty seconds. A timeout, a missing tool or a failing exit records a test
    // failure and returns no words.
    if (!extract.waitForFinished(60'000) || extract.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext (package poppler-utils) could not read the PDF: "
                      << extract.errorString().toStdString();
        return {};
    }
    const QString html = QString::fromUtf8(extract.readAllStandardOutput());
    // One pattern matches either a page start or a word element, so one pass in document order can
    // count pages and give each word the current one.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    // Starts at -1, so the first page tag makes the index 0.
    int page = -1;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        // 20 twips per point: an xMin of 13.5 points gives 270 twips, the sheet's left edge.
        constexpr double kTwipsPerPoint = 20;
        const QPointF topLeft(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF bottomRight(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back(
            {page, QRectF(topLeft * kTwipsPerPoint, bottomRight * kTwipsPerPoint), m.captured(5)});
    }
    return words;
}

} // namespace

TEST(MailingLabels, PrintedFromTheSampleDataEveryLabelLandsInItsCellOfTheSheet)
{
    const QString dataFile = testenv::programFile(QStringLiteral("CorvessaData.mdb"));
    // Writes the sample data with default options into the program folder, where the render call
    // below reads it.
    sample::writeSampleData(dataFile, sample::Options{});
    RegisterReports();
    const QString out = testenv::programFile(QStringLiteral("labels.pdf"));
    QString err;
    {
        QTextStream stream(&err);
        // Renders through the command-line tool's entry point into a PDF, combining addresses,
        // with a first line and a postal-code sort.
        ASSERT_EQ(tools::renderReport({"render-report", "rptLabels", testenv::programFolder(), out,
                                       "--combine", "--line1", "To the Parents of", "--sort",
                                       "Youth_Zip, Youth_LName, Youth_FName"},
                                      stream),
                  tools::Rendered)
            << err.toStdString();
    }
    EXPECT_TRUE(err.isEmpty()) << err.toStdString();
    // The same labels, counted by the layout itself.
    program().ReportSort = QStringLiteral("Youth_Zip, Youth_LName, Youth_FName");
    // The layout is built again from the same data to learn how many labels the PDF must hold.
    const int labels = rptLabels().LabelCount();
    // More than 300 labels, so the PDF spans more than ten sheets.
    ASSERT_GT(labels, 300);

    const std::vector<PdfWord> words = pdfWords(out);
    ASSERT_FALSE(words.empty());
    std::map<int, std::set<std::pair<int, int>>> used; // page -> cells holding text
    // Keyed by page, row and column, so iteration goes sheet by sheet in reading order.
    std::map<std::tuple<int, int, int>, QStringList> cellText;
    for (const PdfWord& word : words) {
        const auto cell = cellHolding(word.box);
        // Every word must lie wholly inside one label cell.
        ASSERT_TRUE(cell) << "\"" << word.text.toStdString() << "\" on page " << word.page + 1
                          << " at " << word.box.x() << ", " << word.box.y()
                          << " lies outside every label";
        used[word.page].insert(*cell);
        cellText[{word.page, cell->second, cell->first}] << word.text;
    }
    // Ceiling division: 301 labels give (301 + 29) / 30 = 11 pages.
    const int pages = (labels + 29) / 30;
    ASSERT_EQ(int(used.size()), pages);
    int printed = 0;
    for (const auto& [page, cells] : used) {
        // Full sheets hold 30 labels and the last holds the rest; 301 labels leave 1 on page 11.
        const int expected = page + 1 < pages ? 30 : labels - 30 * (pages - 1);
        EXPECT_EQ(int(cells.size()), expected) << "page " << page + 1;
        printed += int(cells.size());
    }
    EXPECT_EQ(printed, labels);
    // Every label begins with the first line and ends with a five-digit postal code.
    for (const auto& [cell, text] : cellText) {
        // "To the Parents of" comes out as four words, so the first four words of each cell are
        // joined and compared.
        EXPECT_EQ(text.mid(0, 4).join(' '), QStringLiteral("To the Parents of"));
        // The last word of each cell must be exactly five digits, the postal code ending the city
        // line.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{5}$")).match(text.last()).hasMatch())
            << text.join(' ').toStdString();
    }
}

TEST(MailingLabels, ARunThatCannotReadTheDataStaysOnTheCatalogue)
{
    RegisterReports();
    // Held in an optional, so the database can be closed before its file is removed partway
    // through the test.
    std::optional<DataFixture> db(std::in_place);
    addAddressed(*db, "Ann", "Smith", "1 Elm", "40502");
    frmReports screen;
    screen.Load();
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // The report is chosen while the data file still exists.
    reports_test::chooseReport(screen, QStringLiteral("Mailing Labels (Avery 5260)"));
    // The data file goes away between choosing and running.
    db.reset();
    ASSERT_TRUE(QFile::remove(testenv::programFile(QStringLiteral("CorvessaData.mdb"))));

    // Preview is clicked after the file is gone, so the run itself meets the missing data.
    reports_test::click(screen.cmdPreview);

    // Exactly one message is shown: critical, naming the report and the missing file.
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    const auto& shown = testenv::messages().last();
    EXPECT_EQ(shown.kind, ui::MessageKind::Critical);
    EXPECT_TRUE(shown.text.startsWith(
        QStringLiteral("The report \"Mailing Labels (Avery 5260)\" could not be opened.")))
        << shown.text.toStdString();
    EXPECT_TRUE(shown.text.contains(QStringLiteral("CorvessaData.mdb")))
        << shown.text.toStdString();
    // The catalogue screen stays open.
    EXPECT_TRUE(screen.isVisible());
    // The sort hand-over value is left empty after the failed run.
    EXPECT_EQ(program().ReportSort, QString());
}

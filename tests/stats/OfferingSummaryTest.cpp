/*
 * Tests the offering summary at two levels. The lower level covers its pure parts: money held in
 * exact units, monthly sums with their largest total and graph scale, where each meeting falls in
 * the three-column list, and the SQL built from a filter. The upper level runs the whole report
 * against a fixture database and inspects the drawn document: texts, scale captions, bars, month
 * labels and list entries. runOffering sets the program-wide ReportFilter only while the layout is
 * constructed and clears it before report::run, so anything the layout needs from the condition
 * must be taken at construction.
 */
#include "stats/BarGraph.h"
#include "stats/OfferingSummary.h"
#include "stats/rptOffering.h"
#include "shell/ProgramState.h"
#include "platform/report/Engine.h"
#include "tests/stats/PageInspection.h"
#include "tests/support/DataFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using testing_support::DataFixture;
using namespace statstest;

namespace {

// The graph's frame is 2760 from the left, 1920 from the top, 6720 wide and 1920 high. Its right
// edge is therefore 9480 and its bottom 3840, and bar heights are measured against the 1920.
const QRectF kFrame(2760, 1920, 6720, 1920);
// The list's first line and the left edge of each column's dates.
constexpr double kFirstLine = 5130;
// Each column sits 2880 to the right of the one before.
constexpr double kDateLefts[] = {600, 3480, 6360};

// Keeps the layout alongside its document, because tests read months() and Printer() from the
// layout after the run.
struct OfferingRun {
    std::shared_ptr<rptOffering> layout;
    std::shared_ptr<const report::Document> doc;

    QString text(const char* control) const
    {
        // value(0) yields an empty QString when the control drew no text, which the
        // broken-condition test relies on.
        return doc->texts(QString::fromLatin1(control)).value(0);
    }
};

OfferingRun runOffering(const QString& condition)
{
    // The condition must be in place before the layout is made and cleared right after, so it
    // cannot leak into later tests.
    program().ReportFilter = condition;
    OfferingRun r;
    r.layout = std::make_shared<rptOffering>();
    program().ReportFilter.clear();
    r.doc = report::run(*r.layout);
    return r;
}

// Returns the id from addMeeting, which a test uses as Wk_ID to edit the row afterwards.
int meeting(DataFixture& db, const QDate& date, const data::Variant& offering,
            const char* type = "Sunday")
{
    return db.addMeeting(date, {{"Wk_Offering", offering}, {"Wk_Mtg_Type", type}});
}

// Turns every run of whitespace into one blank and trims the ends, so generated SQL compares equal
// whatever its line breaks and indentation.
QString collapsed(QString sql)
{
    return sql.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" ")).trimmed();
}

} // namespace

TEST(OfferingMoney, ExactSumsAndTheirTexts)
{
    // One currency unit is 10000 money units: 0.1 becomes 1000 and 1234.5678 becomes 12345678.
    // Null and non-numeric values give no amount at all.
    EXPECT_EQ(stats::ToMoney(data::Variant::currency(0.1)), 1000);
    EXPECT_EQ(stats::ToMoney(data::Variant(1234.5678)), 12345678);
    EXPECT_EQ(stats::ToMoney(data::Variant::null()), std::nullopt);
    EXPECT_EQ(stats::ToMoney(data::Variant("lots")), std::nullopt);

    // Three offerings of 0.10 make 0.30 exactly, in one month and in the totals.
    const std::vector<stats::WeekOffering> weeks = {
        {3, 0, stats::ToMoney(0.1)}, {3, 0, stats::ToMoney(0.1)}, {3, 0, stats::ToMoney(0.1)}};
    // totals is indexed by month minus one, so index 2 is month 3. There the three 1000s add to
    // exactly 3000, which reads as $0.30.
    EXPECT_EQ(stats::SumOfferingMonths(weeks).totals[2], 3000);
    EXPECT_EQ(stats::CurrencyText(3000), QStringLiteral("$0.30"));

    const struct {
        double amount;
        const char* text;
    } whole[] = {{0, "$0"},
                 {0.2, "$0"},
                 {0.6, "$1"},
                 {1234.56, "$1,235"},
                 {40000, "$40,000"},
                 {-50.25, "-$50"},
                 {2500000, "$2,500,000"}};
    // WholeDollarText rounds to whole units and puts the sign before the dollar sign: 0.2 gives
    // $0, 0.6 gives $1 and -50.25 gives -$50.
    for (const auto& w : whole)
        EXPECT_EQ(stats::WholeDollarText(w.amount), QString::fromLatin1(w.text)) << w.amount;
    EXPECT_EQ(stats::CurrencyText(12345000), QStringLiteral("$1,234.50"));
}

TEST(OfferingMoney, LargestMonthAndScale)
{
    const auto month = [](int m, double amount) {
        return stats::WeekOffering{m, 0, stats::ToMoney(amount)};
    };
    struct Case {
        const char* what;
        std::vector<stats::WeekOffering> weeks;
        std::int64_t largest;
        std::int32_t scale;
    };
    // largest is the highest running month total seen while weeks are added, rounded to a whole
    // unit with halves going to even. For example, 2.50 becomes 2, and a refund after the peak
    // does not lower it.
    const Case cases[] = {
        {"no meetings", {}, 0, 1},
        {"$1,234.56", {month(5, 1000), month(5, 234.56), month(6, 10)}, 1235, 2000},
        {"$1,000.40 rounds to the nearest unit", {month(1, 1000.40)}, 1000, 1000},
        {"$5.20", {month(8, 5.20)}, 5, 6},
        {"a half goes to the even unit", {month(9, 2.50), month(10, 1.50)}, 2, 3},
        {"above $32,767", {month(2, 30000), month(2, 10000)}, 40000, 40000},
        {"a negative month", {month(3, -50), month(4, 20)}, 20, 20},
        {"a refund after the largest total", {month(1, 500), month(1, -450)}, 500, 500},
        {"an empty offering adds nothing", {{7, 0, std::nullopt}, month(7, 8)}, 8, 9},
    };
    // Each case checks both the largest month and the scale top that OfferingScaleMax derives from
    // it, such as 1235 giving 2000 and 0 giving 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const stats::MonthlyOfferings months = stats::SumOfferingMonths(c.weeks);
        EXPECT_EQ(months.largest, c.largest);
        EXPECT_EQ(stats::OfferingScaleMax(months.largest), c.scale);
    }
    // Month 1 peaked at 500 but ends at 50, which is 500000 units; only largest keeps the peak.
    EXPECT_EQ(stats::SumOfferingMonths({month(1, 500), month(1, -450)}).totals[0], 500000);
}

TEST(OfferingMoney, ListPlacesThreeColumnsOfForty)
{
    const struct {
        int row;
        int column;
        int line;
    } cases[] = {{1, 1, 0}, {40, 1, 39}, {41, 2, 0}, {80, 2, 39}, {81, 3, 0}, {120, 3, 39}};
    for (const auto& c : cases) {
        const stats::ListPlace p = stats::OfferingListPlace(c.row);
        EXPECT_EQ(p.column, c.column) << c.row;
        EXPECT_EQ(p.line, c.line) << c.row;
    }
}

TEST(OfferingSummary, QueriesTakeTheMeetingTypeEverywhere)
{
    // The second argument is the current year, used only when no year clause is readable; false
    // means no team is named.
    const auto filter = stats::ReadSummaryFilter(
        QStringLiteral("YearPart=2006 AND Wk_Mtg_Type='Sunday'"), 2024, false);
    // The yearly query ignores the year clause and keeps the meeting type as a GROUP BY column
    // with HAVING. The weekly query filters on both the year and the type in WHERE.
    EXPECT_EQ(collapsed(stats::YearlyOfferingSql(filter)),
              QStringLiteral("SELECT Year([Wk_Date]) AS YearPart, Sum(Weeks.Wk_Offering) AS "
                             "SumOfWk_Offering FROM Weeks GROUP BY Year([Wk_Date]), Wk_Mtg_Type "
                             "HAVING Wk_Mtg_Type='Sunday' ORDER BY Year([Wk_Date]);"));
    EXPECT_EQ(collapsed(stats::WeeklyOfferingSql(filter)),
              QStringLiteral("SELECT Month([Wk_Date]) AS MonthPart, Wk_Offering AS WeekOffering, "
                             "Wk_Date FROM Weeks WHERE Year([Wk_Date])=2006 AND "
                             "Wk_Mtg_Type='Sunday' ORDER BY Wk_Date;"));
}

TEST(OfferingSummary, TotalsGraphAndListOfOneYearAndType)
{
    DataFixture db;
    // The 2005 meeting, the 2005 New Year's Eve one and the Bible Study meeting fall outside the
    // report, but the first two still count toward the overall total.
    meeting(db, QDate(2005, 6, 5), 100);
    meeting(db, QDate(2005, 12, 31), 0.1);
    meeting(db, QDate(2006, 1, 1), 0.1);
    meeting(db, QDate(2006, 1, 8), 0.1);
    meeting(db, QDate(2006, 1, 15), data::Variant::null());
    meeting(db, QDate(2006, 5, 7), 1000);
    meeting(db, QDate(2006, 5, 14), 234.46);
    meeting(db, QDate(2006, 5, 10), 999, "Bible Study");
    const int newYearsEve = meeting(db, QDate(2006, 12, 31), 66);
    // Adding 0.75 of a day moves the meeting to the evening. Its year and listed date must still
    // be 2006 and 12/31/2006.
    db.exec(QStringLiteral("UPDATE Weeks SET Wk_Date = Wk_Date + 0.75 WHERE Wk_ID = %1")
                .arg(newYearsEve)); // an evening meeting: its year and date without the time
    meeting(db, QDate(2007, 1, 1), 5);
    meeting(db, QDate(2008, 3, 3), data::Variant::null()); // a year of empty offerings

    const OfferingRun r = runOffering(QStringLiteral("YearPart=2006 AND Wk_Mtg_Type='Sunday'"));
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_EQ(r.text("ReportYear"), QStringLiteral("Report for 2006, Mtg Type='Sunday'"));
    EXPECT_EQ(r.text("YTDLabel"), QStringLiteral("Offering Received in 2006:"));
    // 0.10 + 0.10 + 1000 + 234.46 + 66 = 1300.66; the null offering adds nothing.
    EXPECT_EQ(r.text("txtYTD"), QStringLiteral("$1,300.66"));
    // 100 + 0.10 + 1300.66 + 5 = 1405.76; the Bible Study 999 and the empty 2008 offering are left
    // out.
    EXPECT_EQ(r.text("txtOverall"), QStringLiteral("$1,405.76")); // Sunday meetings of all years

    // Months: January 0.20, May 1,234.46, December 66; largest 1,235, scale 2,000.
    EXPECT_EQ(r.layout->months().totals[0], 2000);
    EXPECT_EQ(r.layout->months().totals[4], 12344600);
    // The five captions step through the scale top of 2000 in fifths.
    EXPECT_EQ(scaleCaptions(*r.doc, kFrame),
              QStringList({"$400", "$800", "$1,200", "$1,600", "$2,000"}));
    const auto bars = barsIn(*r.doc, kFrame, stats::BarDarkRed());
    ASSERT_EQ(bars.size(), 12u);
    // A bar's height is the frame height times the month total over the scale top.
    EXPECT_NEAR(bars[4].height(), 1920 * 1234.46 / 2000, 0.01);
    // The first bar starts 144 in from the frame's left edge, and the last ends exactly at its
    // right edge.
    EXPECT_EQ(bars[0].left(), 2904);
    EXPECT_EQ(bars[11].right(), 9480);
    // Month names are drawn 144 below the frame's bottom.
    const auto months = addedLabelsAtTop(*r.doc, kFrame.bottom() + 144);
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0].first, QStringLiteral("Jan"));
    EXPECT_EQ(months[11].first, QStringLiteral("Dec"));

    // The list: the year's Sunday meetings in date order; no amount for an empty offering.
    EXPECT_EQ(addedTextsAt(*r.doc, 600), QStringList({"1/1/2006", "1/8/2006", "1/15/2006",
                                                      "5/7/2006", "5/14/2006", "12/31/2006"}));
    EXPECT_EQ(addedTextsAt(*r.doc, 1860),
              QStringList({"$0.10", "$0.10", "", "$1,000.00", "$234.46", "$66.00"}));
    // The heads of columns 2 and 3 stand 2880 and 5760 to the right.
    for (const auto& [name, left] :
         {std::pair{"DateLabel2", 3480.0}, std::pair{"DateLabel3", 6360.0},
          std::pair{"AmountLabel2", 4740.0}, std::pair{"AmountLabel3", 7620.0}})
        EXPECT_DOUBLE_EQ(localRect(r.doc->items(QString::fromLatin1(name)).at(0)).left(), left)
            << name;
    EXPECT_EQ(r.layout->Printer().Orientation(), report::Orientation::Portrait);
    ASSERT_EQ(r.doc->pageCount(), 1);
    EXPECT_EQ(r.doc->pages()[0].orientation, report::Orientation::Portrait);
    // Compares the whole rendered document against a stored dump, so any change in layout shows up
    // here.
    EXPECT_DUMP(*r.doc, "expected/offering-one-year-of-sundays.dump");
}

TEST(OfferingSummary, TheListStopsAt120MeetingsButTheSumsDoNot)
{
    DataFixture db;
    // The 130 inserts run inside one transaction and are committed together.
    db.exec(QStringLiteral("BEGIN"));
    QDate d(2006, 1, 1);
    // Meetings fall two days apart from January 1, so meeting n is dated 2·(n−1) days later:
    // meeting 41 on 3/22, meeting 81 on 6/10 and meeting 120 on 8/27, all within 2006.
    for (int i = 0; i < 130; ++i, d = d.addDays(2))
        meeting(db, d, 1);
    db.exec(QStringLiteral("COMMIT"));

    const OfferingRun r = runOffering(QStringLiteral("YearPart=2006"));
    EXPECT_EQ(r.text("txtYTD"), QStringLiteral("$130.00"));
    std::int64_t graphed = 0;
    for (const stats::Money m : r.layout->months().totals)
        graphed += m;
    // All 130 meetings reach the totals and graph even though the list shows only 120.
    EXPECT_EQ(graphed, 130 * stats::kMoneyUnit);

    int dates = 0;
    for (const double left : kDateLefts)
        dates += int(addedTextsAt(*r.doc, left).size());
    EXPECT_EQ(dates, 120);
    // Meeting 41 opens column 2 at the first line, meeting 81 column 3.
    const auto firstLine = addedLabelsAtTop(*r.doc, kFirstLine);
    QStringList starts;
    for (const auto& [text, rect] : firstLine) {
        // A width of 1080 together with one of the three date lefts picks out date entries,
        // leaving amounts and other labels aside.
        if (rect.width() == 1080 &&
            (rect.left() == 600 || rect.left() == 3480 || rect.left() == 6360))
            starts << text;
    }
    EXPECT_EQ(starts, QStringList({"1/1/2006", "3/22/2006", "6/10/2006"}));
    EXPECT_EQ(addedTextsAt(*r.doc, 6360).last(), QStringLiteral("8/27/2006")); // meeting 120
    const auto lastLine = addedLabelsAtTop(*r.doc, kFirstLine + 39 * 230);
    EXPECT_EQ(lastLine.size(), 6u); // line 40 of each column: date and amount
}

TEST(OfferingSummary, LargeAndNegativeMonthsStayInsideTheFrame)
{
    DataFixture db;
    meeting(db, QDate(2006, 2, 5), 30000);
    // February totals 40000.40, which is just above the scale top of 40000 that it rounds to.
    meeting(db, QDate(2006, 2, 12), 10000.40);
    meeting(db, QDate(2006, 3, 5), -50);

    const OfferingRun r = runOffering(QStringLiteral("YearPart=2006"));
    EXPECT_EQ(scaleCaptions(*r.doc, kFrame).last(), QStringLiteral("$40,000"));
    const auto bars = barsIn(*r.doc, kFrame, stats::BarDarkRed());
    ASSERT_EQ(bars.size(), 12u);
    // The largest month, a little above its scale, fills the frame and goes no higher.
    EXPECT_DOUBLE_EQ(bars[1].top(), kFrame.top());
    EXPECT_DOUBLE_EQ(bars[1].bottom(), kFrame.bottom());
    // The negative March total draws a bar of no height rather than one below the frame.
    EXPECT_DOUBLE_EQ(bars[2].height(), 0);
    // Bar amount captions sit 215 above the frame's bottom and show whole units.
    const auto amounts = addedLabelsAtTop(*r.doc, kFrame.bottom() - 215);
    QStringList flat;
    for (const auto& [text, rect] : amounts)
        flat << text;
    EXPECT_TRUE(flat.contains(QStringLiteral("-$50")));
    // 30000 + 10000.40 − 50 = 39950.40.
    EXPECT_EQ(r.text("txtYTD"), QStringLiteral("$39,950.40"));
}

TEST(OfferingSummary, AnEmptyYearDrawsTwelveFlatBars)
{
    DataFixture db;
    meeting(db, QDate(2005, 3, 3), 10);
    const OfferingRun r = runOffering(QStringLiteral("YearPart=2006"));
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_EQ(r.text("txtYTD"), QStringLiteral("$0.00"));
    EXPECT_EQ(r.text("txtOverall"), QStringLiteral("$10.00"));
    // With no offering the scale top is 1, so the fifths 0.2, 0.4, 0.6, 0.8 and 1 round to $0, $0,
    // $1, $1 and $1.
    EXPECT_EQ(scaleCaptions(*r.doc, kFrame), QStringList({"$0", "$0", "$1", "$1", "$1"}));
    const auto amounts = addedLabelsAtTop(*r.doc, kFrame.bottom() - 215);
    ASSERT_EQ(amounts.size(), 12u);
    for (const auto& [text, rect] : amounts)
        EXPECT_EQ(text, QStringLiteral("$0"));
    EXPECT_TRUE(addedTextsAt(*r.doc, 600).isEmpty());
}

TEST(OfferingSummary, ABrokenConditionShowsOneMessageAndEnds)
{
    DataFixture db;
    meeting(db, QDate(2006, 3, 3), 10);
    // Wk_Kind replaces the meeting-type field in the condition, and the report must show one
    // critical message instead of failing silently or repeatedly.
    const OfferingRun r = runOffering(QStringLiteral("YearPart=2006 AND Wk_Kind='Sunday'"));
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    EXPECT_EQ(r.text("txtYTD"), QString());
    // The scale captions are still drawn, but no bars, totals or list entries are.
    EXPECT_EQ(scaleCaptions(*r.doc, kFrame).size(), 5);
    EXPECT_TRUE(barsIn(*r.doc, kFrame).empty());
    EXPECT_TRUE(addedTextsAt(*r.doc, 600).isEmpty());
}

/*
 * Checks BuildReportFilterText, which turns the screen's filter choices into a clause string, and
 * ArrangeFilterColumn, which places the offered filters down a column. cleared() builds the
 * choices as the screen leaves them after clearing, marking some lists as shown, and with()
 * overrides single lists and the date text. The case table then pairs each set of choices with the
 * exact clause string expected.
 */
#include "reports/ReportFilters.h"
#include "platform/data/LocaleText.h"
#include "tests/support/TestEnvironment.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// One list's selection: which list, the chosen item's index, its item data and its shown text.
struct Pick {
    FilterIndex list;
    int index;
    int data;
    const char* text;
};

// The lists as the screen leaves them after the clearing: every list on its first item,
// Include on "Active Only" (data 1), Year on this year; shown as the chosen entry says.
FilterChoices cleared(std::initializer_list<FilterIndex> shown)
{
    FilterChoices c;
    for (auto& list : c.lists) {
        list.index = 0;
        list.text = QStringLiteral("(ANY)");
    }
    // School type has no items, so it has no current index and no text.
    c.lists[fiSchoolType].index = -1; // the empty list
    c.lists[fiSchoolType].text.clear();
    // Include's data 1 is what gives the roll sheet defaults their Youth_Status=1 clause.
    c.lists[fiInclude] = {0, 1, QStringLiteral("Active Only"), false};
    c.lists[fiYear] = {0, 0, QStringLiteral("2024"), false};
    for (FilterIndex i : shown) {
        // The date box has no list: its text counts whether it is shown or not.
        if (i != fiStartDate)
            c.lists.at(i).shown = true;
    }
    return c;
}

// Takes the choices by value and returns the changed copy. The date text is always replaced, so
// leaving out date clears it.
FilterChoices with(FilterChoices c, std::initializer_list<Pick> picks, const char* date = "")
{
    for (const Pick& p : picks) {
        c.lists[p.list].index = p.index;
        c.lists[p.list].itemData = p.data;
        c.lists[p.list].text = QString::fromUtf8(p.text);
    }
    c.dateText = QString::fromUtf8(date);
    return c;
}

// Sets of lists marked shown, reused by several cases below.
const std::initializer_list<FilterIndex> kPeople = {fiStatus, fiTeam,  fiVisitor, fiMailList,
                                                    fiSchool, fiGrade, fiGender};
const std::initializer_list<FilterIndex> kRoll = {fiTeam, fiInclude, fiSchool, fiGrade, fiGender};
const std::initializer_list<FilterIndex> kAttendance = {fiTeam,  fiYear,   fiSchool,
                                                        fiGrade, fiGender, fiMtgType};

} // namespace

TEST(ReportFilterText, ClausesInTheirOrderJoinedByAnd)
{
    // Each case's name is streamed with a failure to show which row broke.
    const struct {
        const char* name;
        FilterChoices choices;
        const char* expected;
    } cases[] = {
        {"nothing chosen", cleared(kPeople), ""},
        {"nothing offered", cleared({}), ""},
        {"no selection at all",
         with(cleared(kPeople), {{fiStatus, -1, 0, ""}, {fiTeam, -1, 0, ""}}), ""},
        {"status and gender",
         with(cleared(kPeople), {{fiStatus, 2, 2, "Away/Active"}, {fiGender, 2, 2, "Female"}}),
         "Youth_Status=2 AND Youth_Sex=2"},
        {"a team with an apostrophe", with(cleared(kPeople), {{fiTeam, 3, 0, "O'Neil's"}}),
         "Trim(Youth_Team)='O''Neil''s'"},
        {"yes/no lists carry -1 and 0",
         with(cleared(kPeople), {{fiVisitor, 2, 0, "No"}, {fiMailList, 1, -1, "Yes"}}),
         "Youth_Visitor=0 AND Youth_Mail_List=-1"},
        {"leader comes before visitor",
         with(cleared(kPeople), {{fiVisitor, 1, -1, "Yes"}, {fiLeader, 1, -1, "Yes"}}),
         "Youth_Leader=-1 AND Youth_Visitor=-1"},
        {"school before grade",
         with(cleared(kPeople), {{fiGrade, 9, 9, "9"}, {fiSchool, 1, 0, "Central High"}}),
         "Trim(Youth_School)='Central High' AND Youth_School_Grade=9"},
        {"school type, drama and music never filter",
         with(cleared(kPeople),
              {{fiSchoolType, 1, 1, "Public"}, {fiDrama, 1, -1, "Yes"}, {fiMusic, 1, -1, "Yes"}}),
         ""},
        {"roll sheet defaults", cleared(kRoll), "Youth_Status=1"},
        {"roll sheet with everyone", with(cleared(kRoll), {{fiInclude, 1, 0, "All"}}), ""},
        {"roll sheet with a team",
         with(cleared(kRoll), {{fiTeam, 1, 0, "Blue"}, {fiGender, 1, 1, "Male"}}),
         "Trim(Youth_Team)='Blue' AND Youth_Status=1 AND Youth_Sex=1"},
        {"include not offered gives nothing", cleared({fiTeam}), ""},
        {"attendance summary defaults", cleared(kAttendance), "YearPart=2024"},
        {"attendance summary, all its filters",
         with(cleared(kAttendance), {{fiTeam, 2, 0, "Blue"},
                                     {fiYear, 1, 1, "2023"},
                                     {fiSchool, 1, 0, "Central High"},
                                     {fiGrade, 9, 9, "9"},
                                     {fiGender, 2, 2, "Female"},
                                     {fiMtgType, 1, 0, "Youth Night"}}),
         "Trim(Youth_Team)='Blue' AND YearPart=2023 AND Trim(Youth_School)='Central High' AND "
         "Youth_School_Grade=9 AND Youth_Sex=2 AND Wk_Mtg_Type='Youth Night'"},
        {"offering summary with year and type",
         with(cleared({fiYear, fiMtgType}), {{fiYear, 1, 1, "2023"}, {fiMtgType, 2, 0, "Sunday"}}),
         "YearPart=2023 AND Wk_Mtg_Type='Sunday'"},
        {"meeting type with an apostrophe",
         with(cleared({fiYear, fiMtgType}), {{fiMtgType, 1, 0, "Men's Night"}}),
         "YearPart=2024 AND Wk_Mtg_Type='Men''s Night'"},
        // A first meeting on the day, at whatever time of day it is stored.
        {"visitors list date", with(cleared({fiStartDate}), {}, "12/8/2025"),
         "First(Wk_Date)>=#12/8/2025# AND First(Wk_Date)<#12/9/2025#"},
        {"a two-digit year", with(cleared({fiStartDate}), {}, "12/8/25"),
         "First(Wk_Date)>=#12/8/2025# AND First(Wk_Date)<#12/9/2025#"},
        {"a date in a hidden box still counts", with(cleared({}), {}, "12/31/9998"),
         "First(Wk_Date)>=#12/31/9998# AND First(Wk_Date)<#1/1/9999#"},
        {"the last day a date can hold", with(cleared({fiStartDate}), {}, "12/31/9999"),
         "First(Wk_Date)>=#12/31/9999#"},
        {"text that is no date", with(cleared({fiStartDate}), {}, "next week"),
         "First(Wk_Date)>=#12/30/1899# AND First(Wk_Date)<#12/31/1899#"},
        {"the date sits between year and school",
         with(cleared({fiYear, fiSchool}), {{fiSchool, 1, 0, "East"}}, "1/2/2024"),
         "YearPart=2024 AND First(Wk_Date)>=#1/2/2024# AND First(Wk_Date)<#1/3/2024# AND "
         "Trim(Youth_School)='East'"},
    };
    // Expected strings show clauses in a fixed order: a clause needs the list shown, apart from
    // the date, and uses the item data, not the index (status index 2 gives Youth_Status=2).
    // Apostrophes are doubled, and a date gives a range up to the next day, except on 12/31/9999,
    // which has only the lower bound.
    for (const auto& c : cases)
        EXPECT_EQ(BuildReportFilterText(c.choices), QString::fromUtf8(c.expected)) << c.name;
}

TEST(ReportFilterText, TheDateBoxIsReadAsTheLocaleShowsItAndMonthFirstInTheText)
{
    const struct {
        QLocale::Language language;
        QLocale::Territory territory;
    } locales[] = {
        {QLocale::German, QLocale::Germany},
        {QLocale::English, QLocale::UnitedKingdom},
        {QLocale::Bulgarian, QLocale::Bulgaria}, // "8.12.2025 г."
        {QLocale::Arabic, QLocale::Egypt},       // Arabic digits and direction marks
    };
    for (const auto& l : locales) {
        // Puts the locale in use while the date text is formatted and read.
        testenv::LocaleInUse locale(QLocale(l.language, l.territory));
        FilterChoices choices = cleared({fiStartDate});
        // The text comes from the locale's own short format, yet the clause is always written
        // month/day/year.
        choices.dateText = data::text::formatShortDate(QDate(2025, 12, 8)); // as the box shows it
        EXPECT_EQ(BuildReportFilterText(choices),
                  QStringLiteral("First(Wk_Date)>=#12/8/2025# AND First(Wk_Date)<#12/9/2025#"))
            << choices.dateText.toStdString();
    }
}

TEST(FilterColumn, OfferedFiltersStackInIndexOrder)
{
    // Value-initialized, so no filter is offered until set.
    std::array<bool, kFilterCount> offered{};
    for (FilterIndex i : kAttendance)
        offered[i] = true;
    const auto places = ArrangeFilterColumn(offered);
    // Six offered lists stack 380 twips apart, starting at 180.
    const int expectedTops[] = {180, 560, 940, 1320, 1700, 2080};
    int k = 0;
    for (int i = 0; i < kFilterCount; ++i) {
        // places holds one entry per filter, indexed by FilterIndex, including those not offered.
        const FilterPlace& p = places[static_cast<std::size_t>(i)];
        if (!offered[static_cast<std::size_t>(i)]) {
            EXPECT_FALSE(p.shown) << i;
            continue;
        }
        EXPECT_TRUE(p.shown) << i;
        EXPECT_EQ(p.top, expectedTops[k++]) << i;
        EXPECT_EQ(p.left, 1380);
        EXPECT_EQ(p.captionLeft, 55);        // right edge 50 twips left of the list
        EXPECT_EQ(p.captionTop, p.top + 75); // bottom edges aligned
    }
    EXPECT_EQ(k, 6);

    // The date box carries on below the lists with its own height.
    offered = {};
    offered[fiStartDate] = true;
    // Alone, the date box starts at 180 with its caption 60 below.
    EXPECT_EQ(ArrangeFilterColumn(offered)[fiStartDate].top, 180);
    EXPECT_EQ(ArrangeFilterColumn(offered)[fiStartDate].captionTop, 240);
    offered[fiTeam] = true;
    // A team list above moves the date box to 545 (180 + 315 + 50), a step different from the 380
    // between lists.
    EXPECT_EQ(ArrangeFilterColumn(offered)[fiStartDate].top, 180 + 315 + 50);
}

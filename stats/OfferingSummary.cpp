/*
 * Turns stored offering values into exact money counted in ten-thousandths, builds the yearly and
 * weekly offering queries from a SummaryFilter and reads their rows into YearOffering and
 * WeekOffering records. The yearly rows feed SumOfferingYears and the weekly rows
 * SumOfferingMonths, whose largest month sets the graph scale through OfferingScaleMax.
 * OfferingListPlace then puts each weekly row in the three-column list, and the text helpers
 * format amounts in the user's locale.
 */
#include "stats/OfferingSummary.h"

#include "stats/QueryRows.h"
#include "shell/Conversions.h"
#include "shell/Helpers.h"
#include "platform/data/Connection.h"
#include "platform/data/Recordset.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace stats {

namespace {

// The scale is kept within what the scale rule can count in.
constexpr std::int64_t kLargestScaled = 2'000'000'000;

// A Null year stays nullopt, so in SumOfferingYears its sum still counts toward the all-years
// total but never matches the report year.
std::optional<std::int32_t> optionalLong(const data::Variant& value)
{
    return value.isNull() ? std::nullopt : convert::toLong(value);
}

// A positive amount rounded to whole units, halves to the even one.
std::int64_t wholeUnits(Money amount)
{
    // Truncating division gives the right whole part only because the amount is positive. Example:
    // 35000 (3.5 units) gives whole 3 and rest 5000, an exact half with an odd whole, so 4; 25000
    // stays 2; 25001 rounds up to 3.
    const std::int64_t whole = amount / kMoneyUnit;
    const Money rest = amount % kMoneyUnit;
    const bool up = 2 * rest > kMoneyUnit || (2 * rest == kMoneyUnit && whole % 2 != 0);
    return up ? whole + 1 : whole;
}

} // namespace

std::optional<Money> ToMoney(const data::Variant& value)
{
    if (value.isNull() || value.isEmpty())
        return std::nullopt;
    const auto amount = convert::toDouble(value);
    // The bound keeps the scaled amount within the range of Money; infinities and NaN become
    // nullopt like a value that is no number.
    if (!amount || !std::isfinite(*amount) ||
        std::abs(*amount) > double(std::numeric_limits<Money>::max() / kMoneyUnit))
        return std::nullopt;
    return Money(std::llround(*amount * double(kMoneyUnit)));
}

double MoneyAmount(Money money)
{
    return double(money) / double(kMoneyUnit);
}

QString CurrencyText(Money money)
{
    return QLocale().toCurrencyString(MoneyAmount(money));
}

QString WholeDollarText(double amount)
{
    // llround rounds halves away from zero, and the sign goes before the "$": -1234.6 gives
    // "-$1,235" where the locale groups with commas, and -0.4 rounds to 0 and gives "$0".
    const long long whole = std::llround(amount);
    return (whole < 0 ? QStringLiteral("-$") : QStringLiteral("$")) +
           QLocale().toString(whole < 0 ? -whole : whole);
}

QString YearlyOfferingSql(const SummaryFilter& filter)
{
    // terms() drops the year clause, so every year is summed, which the all-years total needs; a
    // term Wk_Mtg_Type='Sunday' makes the tail "GROUP BY Year([Wk_Date]), Wk_Mtg_Type HAVING
    // Wk_Mtg_Type='Sunday' ".
    return QStringLiteral("SELECT Year([Wk_Date]) AS YearPart, Sum(Weeks.Wk_Offering) AS "
                          "SumOfWk_Offering ") +
           QStringLiteral(" FROM Weeks ") + QStringLiteral(" GROUP BY Year([Wk_Date])") +
           GroupByHavingTerms(filter) + QStringLiteral(" ORDER BY Year([Wk_Date]);");
}

QString WeeklyOfferingSql(const SummaryFilter& filter)
{
    return QStringLiteral("SELECT Month([Wk_Date]) AS MonthPart, Wk_Offering AS WeekOffering, "
                          "Wk_Date ") +
           QStringLiteral(" FROM Weeks ") + QStringLiteral(" WHERE Year([Wk_Date])=") +
           QString::number(filter.reportYear) + TrailingWhereTerms(filter) +
           QStringLiteral(" ORDER BY Wk_Date;");
}

OfferingYears ReadOfferingYears(data::Connection& connection, const QString& connectionString,
                                const SummaryFilter& filter)
{
    return ReadAllRows<YearOffering>(
        connection, connectionString, YearlyOfferingSql(filter),
        [](data::Recordset& rs) {
            return YearOffering{optionalLong(rs[QStringLiteral("YearPart")]),
                                ToMoney(rs[QStringLiteral("SumOfWk_Offering")])};
        },
        data::adOpenStatic, data::adLockOptimistic);
}

OfferingWeeks ReadOfferingWeeks(data::Connection& connection, const QString& connectionString,
                                const SummaryFilter& filter)
{
    return ReadAllRows<WeekOffering>(
        connection, connectionString, WeeklyOfferingSql(filter),
        [](data::Recordset& rs) {
            // A month outside 1 to 12 is skipped later by SumOfferingMonths.
            return WeekOffering{ToInteger(rs[QStringLiteral("MonthPart")], 0),
                                ToDate(rs[QStringLiteral("Wk_Date")], 0),
                                ToMoney(rs[QStringLiteral("WeekOffering")])};
        },
        data::adOpenStatic, data::adLockOptimistic);
}

OfferingTotals SumOfferingYears(const std::vector<YearOffering>& years, std::int32_t reportYear)
{
    OfferingTotals totals;
    for (const YearOffering& row : years) {
        if (!row.sum)
            continue; // a year of empty offerings adds nothing
        totals.allYears += *row.sum;
        if (row.year == reportYear)
            totals.year = *row.sum;
    }
    return totals;
}

MonthlyOfferings SumOfferingMonths(const std::vector<WeekOffering>& weeks)
{
    MonthlyOfferings months;
    for (const WeekOffering& week : weeks) {
        if (week.month < 1 || week.month > 12)
            continue;
        Money& total = months.totals[std::size_t(week.month - 1)];
        total += week.offering.value_or(0);
        // A Null offering adds nothing. The peak is taken after every addition, so a month that
        // later falls through a negative offering keeps its peak, and wholeUnits only ever sees a
        // positive total.
        if (total > 0)
            months.largest = std::max(months.largest, wholeUnits(total));
    }
    return months;
}

std::int32_t OfferingScaleMax(std::int64_t largest)
{
    // Clamping makes the conversion to int32 exact and turns a negative largest into 0.
    std::int32_t n = std::int32_t(std::clamp<std::int64_t>(largest, 0, kLargestScaled));
    return ChartScaleMax(n);
}

ListPlace OfferingListPlace(int row)
{
    ListPlace place;
    place.column = row > 2 * kOfferingListLines ? 3 : row > kOfferingListLines ? 2 : 1;
    place.line = row - 1 - (place.column - 1) * kOfferingListLines;
    return place;
}

} // namespace stats

/*
 * Builds and reads the two queries behind a year's attendance summary: each non-leader's first
 * attendance date within a window around the report year, and the non-leader attendance count per
 * meeting date. GatherAttendanceSummary runs the first-date query, stops if it fails, then runs
 * the weekly one and merges its rows that share a date. FirstTimeCounts and FirstTimeHeight turn
 * the first dates into the first-time part of each date's bar.
 */
#include "stats/AttendanceSummary.h"

#include "stats/QueryRows.h"
#include "shell/Conversions.h"
#include "platform/data/Connection.h"
#include "platform/data/LocaleText.h"
#include "platform/data/Recordset.h"

#include <algorithm>

namespace stats {

namespace {

// Both queries share this join of attendance to week and person; the trailing space lets the next
// clause follow directly.
const QString kAttendanceJoin =
    QStringLiteral("FROM Youth INNER JOIN (Weeks INNER JOIN Attendance ON Weeks.Wk_ID = "
                   "Attendance.Attend_Wk_ID) ON Youth.Youth_ID = Attendance.Attend_Youth_ID ");

QString dateLiteral(const QDate& date)
{
    // Wraps the date from formatUsDate in # delimiters.
    return QLatin1Char('#') + data::text::formatUsDate(date) + QLatin1Char('#');
}

QDate dateOf(const data::Variant& value)
{
    // Gives an invalid QDate when the value does not convert; FirstTimeCounts skips such dates.
    const auto day = convert::toDate(value);
    return day ? data::jetdate::toDate(*day) : QDate();
}

// One point per date: meetings that share a date (stored with different times of day) make one
// bar, as two meetings stored on one date do. The rows come in date order.
std::vector<AttendancePoint> byDate(const std::vector<AttendancePoint>& rows)
{
    // Only neighbouring rows merge. For example, (3 Mar, 10), (3 Mar, 4), (10 Mar, 12) become (3
    // Mar, 14), (10 Mar, 12).
    std::vector<AttendancePoint> points;
    for (const AttendancePoint& row : rows) {
        if (!points.empty() && points.back().WeekDate == row.WeekDate)
            points.back().count += row.count;
        else
            points.push_back(row);
    }
    return points;
}

} // namespace

QString FirstTimeSql(const SummaryFilter& filter)
{
    const int year = filter.reportYear;
    // For 2024 the window runs from 15 Oct 2023 to 15 Jan 2025. Whatever LeadingWhereTerms returns
    // is placed before the date condition.
    return QStringLiteral("SELECT DISTINCT Youth_ID, First(Wk_Date) AS FirstWk ") +
           kAttendanceJoin + QStringLiteral("WHERE ") + LeadingWhereTerms(filter) +
           QStringLiteral("((Wk_Date Between ") + dateLiteral(QDate(year - 1, 10, 15)) +
           QStringLiteral(" AND ") + dateLiteral(QDate(year + 1, 1, 15)) +
           QStringLiteral(") AND Youth_Leader = False) ") + QStringLiteral("GROUP BY Youth_ID ") +
           QStringLiteral("ORDER BY First(Wk_Date);");
}

QString WeeklyAttendanceSql(const SummaryFilter& filter)
{
    // Whatever GroupByHavingTerms returns follows the GROUP BY.
    return QStringLiteral("SELECT Wk_Date, Count(Attend_Youth_ID) AS TotAttendance ") +
           kAttendanceJoin + QStringLiteral("WHERE Year([Wk_Date])=") +
           QString::number(filter.reportYear) + QStringLiteral(" AND Youth_Leader = False ") +
           QStringLiteral("GROUP BY Wk_Date ") + GroupByHavingTerms(filter) +
           QStringLiteral("ORDER BY Wk_Date;");
}

AttendanceSummaryData GatherAttendanceSummary(data::Connection& connection,
                                              const QString& connectionString,
                                              const SummaryFilter& filter)
{
    AttendanceSummaryData data;
    // This query asks for a static, optimistic cursor; the weekly query uses ReadAllRows'
    // defaults.
    const auto firstDates = ReadAllRows<QDate>(
        connection, connectionString, FirstTimeSql(filter),
        [](data::Recordset& rs) { return dateOf(rs[QStringLiteral("FirstWk")]); },
        data::adOpenStatic, data::adLockOptimistic);
    data.failure = firstDates.failure;
    // When the first query fails, the weekly query never runs and only the reason is returned.
    if (!data.failure.isEmpty())
        return data;
    const auto points = ReadAllRows<AttendancePoint>(
        connection, connectionString, WeeklyAttendanceSql(filter), [](data::Recordset& rs) {
            return AttendancePoint{dateOf(rs[QStringLiteral("Wk_Date")]),
                                   ToLong(rs[QStringLiteral("TotAttendance")], 0)};
        });
    data.failure = points.failure;
    if (data.failure.isEmpty()) {
        // Rows are kept only when both queries succeed.
        data.firstDates = firstDates.rows;
        data.points = byDate(points.rows);
    }
    return data;
}

// For example, three people first present on 3 Mar give {3 Mar: 3}.
std::map<QDate, std::int32_t> FirstTimeCounts(const std::vector<QDate>& firstDates)
{
    std::map<QDate, std::int32_t> counts;
    for (const QDate& date : firstDates) {
        if (date.isValid())
            ++counts[date];
    }
    return counts;
}

// A bar 1200 high with 20 people, 5 of them there for the first time, gives 300. The first-time
// count is capped at the total, so 25 of 20 fills the whole 1200.
double FirstTimeHeight(double barHeight, std::int32_t count, std::int32_t firstTime)
{
    if (count < 1 || firstTime < 1)
        return 0;
    return barHeight * std::min(firstTime, count) / count;
}

} // namespace stats

/*
 * Takes a catalogue filter apart into quote-aware clauses, sorts the year, team and meeting-type
 * clauses into a SummaryFilter, and renders the remaining terms as the WHERE, GROUP BY and HAVING
 * fragments and the caption the summaries use. fieldEnd is the single rule for where a clause's
 * field ends, shared by ClauseField and renamedField, so the way a clause is sorted and the way it
 * is captioned agree.
 */
#include "stats/SummaryFilter.h"

#include <algorithm>
#include <iterator>

namespace stats {

namespace {

// The same text splits a condition and joins the terms back, so a term reads in a query as it did
// in the condition.
const QString kAnd = QStringLiteral(" AND ");
const QString kYearField = QStringLiteral("YearPart");
// The catalogue compares a team trimmed of blanks; a clause on the bare field names a team too.
const QString kTeamFields[] = {QStringLiteral("Trim(Youth_Team)"), QStringLiteral("Youth_Team")};
const QString kTypeField = QStringLiteral("Wk_Mtg_Type");

// The position of the first "=" outside quotes, or -1.
qsizetype fieldEnd(const QString& clause)
{
    // Each quote flips the state, so an "=" between quotes is passed over; "Note='x'" gives 4.
    bool quoted = false;
    for (qsizetype i = 0; i < clause.size(); ++i) {
        const QChar c = clause.at(i);
        // A doubled quote inside a value closes and reopens it: the state stays right.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (c == QLatin1Char('=') && !quoted)
            return i;
    }
    return -1;
}

// The clause with its field renamed, its value as it stands.
QString renamedField(const QString& clause, const QString& name)
{
    const qsizetype end = fieldEnd(clause);
    // Example: "Trim(Youth_Team)='Blue'" with "Team" gives "Team='Blue'"; a clause without "="
    // comes back whole.
    return end < 0 ? clause : name + clause.mid(end);
}

} // namespace

QStringList SplitClauses(const QString& condition)
{
    QStringList clauses;
    if (condition.isEmpty())
        return clauses;
    bool quoted = false;
    qsizetype start = 0;
    for (qsizetype i = 0; i < condition.size(); ++i) {
        const QChar c = condition.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
        } else if (!quoted && c == QLatin1Char(' ') &&
                   QStringView(condition).mid(i).startsWith(kAnd)) {
            clauses << condition.mid(start, i - start);
            // i moves to the separator's last character, so the loop's ++i and start both land on
            // the next clause's first character.
            i += kAnd.size() - 1;
            start = i + 1;
        }
    }
    // The text after the last separator is always a clause, empty when the condition ends in " AND
    // "; terms() drops empty clauses.
    clauses << condition.mid(start);
    return clauses;
}

QString ClauseField(const QString& clause)
{
    const qsizetype end = fieldEnd(clause);
    return (end < 0 ? clause : clause.left(end)).trimmed();
}

QStringList SummaryFilter::terms() const
{
    QStringList out;
    for (const QString& clause : clauses) {
        // Team and type clauses stay in the terms, so they restrict the queries as well as
        // appearing in the caption.
        if (!clause.isEmpty() && ClauseField(clause) != kYearField)
            out << clause;
    }
    return out;
}

SummaryFilter ReadSummaryFilter(const QString& condition, std::int32_t currentYear, bool withTeam)
{
    SummaryFilter filter;
    filter.clauses = SplitClauses(condition);
    filter.reportYear = currentYear;
    for (const QString& clause : filter.clauses) {
        const QString field = ClauseField(clause);
        if (field == kYearField) {
            bool ok = false;
            // Example: "YearPart=2006" gives 2006; when the last four characters are no number,
            // the year stays as it was.
            const int year = clause.right(4).toInt(&ok);
            if (ok)
                filter.reportYear = year;
        } else if (withTeam && std::ranges::find(kTeamFields, field) != std::end(kTeamFields)) {
            filter.teamClause = clause;
        } else if (field == kTypeField) {
            filter.typeClause = clause;
        }
    }
    return filter;
}

QString SummaryCaption(const SummaryFilter& filter)
{
    QString caption = QStringLiteral("Report for ") + QString::number(filter.reportYear);
    if (!filter.teamClause.isEmpty())
        caption += QStringLiteral(", ") + renamedField(filter.teamClause, QStringLiteral("Team"));
    if (!filter.typeClause.isEmpty())
        caption +=
            QStringLiteral(", ") + renamedField(filter.typeClause, QStringLiteral("Mtg Type"));
    return caption;
}

QString LeadingWhereTerms(const SummaryFilter& filter)
{
    QString out;
    for (const QString& term : filter.terms())
        out += term + kAnd;
    return out;
}

QString TrailingWhereTerms(const SummaryFilter& filter)
{
    QString out;
    for (const QString& term : filter.terms())
        out += kAnd + term;
    return out;
}

QString GroupByHavingTerms(const SummaryFilter& filter)
{
    const QStringList terms = filter.terms();
    if (terms.isEmpty())
        return QString();
    QString out;
    // The HAVING conditions test these fields, so each one is grouped as well.
    for (const QString& term : terms)
        out += QStringLiteral(", ") + ClauseField(term);
    QStringList having;
    for (const QString& term : terms)
        having << term + QLatin1Char(' ');
    return out + QStringLiteral(" HAVING ") + having.join(kAnd);
}

} // namespace stats

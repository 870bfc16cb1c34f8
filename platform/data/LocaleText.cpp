/*
 * Reads and writes dates, times and numbers as text in the default locale, reading QLocale()
 * afresh on each call. The format functions take QLocale's short formats and widen them:
 * four-digit years, and seconds in times. formatGeneralDate chooses between date, time or both
 * from a Jet day number. parseDate first turns native digits into ASCII and drops format marks. It
 * then cuts off a trailing time with its AM/PM marker and hands the rest to parseDatePart, which
 * tries ISO form, a month written by name, year first, and finally the locale's own day/month/year
 * order.
 */
#include "platform/data/LocaleText.h"

#include "platform/data/Variant.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace data::text {

namespace {

// Replaces a lone "yy" (not part of "yyyy") by "yyyy".
QString widenYear(QString format)
{
    // A format that already holds "yyyy" is left alone, because widening its first "yy" would give
    // six y's. Otherwise the first "yy" is widened: "M/d/yy" becomes "M/d/yyyy".
    if (format.contains(QLatin1String("yyyy")))
        return format;
    const int at = format.indexOf(QLatin1String("yy"));
    if (at >= 0)
        format.replace(at, 2, QLatin1String("yyyy"));
    return format;
}

enum class Field { Day, Month, Year };

// The order of day, month and year in the locale's short date format.
std::array<Field, 3> localeFieldOrder()
{
    // The first 'd', 'M' and 'y' in the format give each field's position, and sorting by position
    // gives the order: "dd.MM.yyyy" yields Day, Month, Year and "yyyy/M/d" yields Year, Month,
    // Day.
    const QString f = QLocale().dateFormat(QLocale::ShortFormat);
    const int d = f.indexOf(QLatin1Char('d'));
    const int m = f.indexOf(QLatin1Char('M'));
    const int y = f.indexOf(QLatin1Char('y'));
    std::array<std::pair<int, Field>, 3> pos{{{d, Field::Day}, {m, Field::Month}, {y, Field::Year}}};
    std::sort(pos.begin(), pos.end(), [](auto a, auto b) { return a.first < b.first; });
    // When the format lacks any of the three letters, month/day/year is used rather than an order
    // built on a missing field's -1.
    if (d < 0 || m < 0 || y < 0)
        return {Field::Month, Field::Day, Field::Year};
    return {pos[0].second, pos[1].second, pos[2].second};
}

// Returns the month, 1 to 12, whose long, short or standalone long name equals the word, ignoring
// case. Names are checked in the default locale and in the C locale, so English "Mar" or "march"
// gives 3 under any locale. Returns 0 when no month matches.
int monthFromName(const QString& word)
{
    const QLocale locale;
    for (int i = 1; i <= 12; ++i) {
        for (const QLocale& l : {locale, QLocale::c()}) {
            if (word.compare(l.monthName(i, QLocale::LongFormat), Qt::CaseInsensitive) == 0 ||
                word.compare(l.monthName(i, QLocale::ShortFormat), Qt::CaseInsensitive) == 0 ||
                word.compare(l.standaloneMonthName(i, QLocale::LongFormat), Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return 0;
}

// One or two digits go through the two-digit window: "24" gives 2024 and "75" gives 1975. Three or
// four digits must lie in 100..9999, so "099" fails. Negative numbers and non-numbers fail.
std::optional<int> yearFromToken(const QString& token)
{
    bool ok = false;
    const int n = token.toInt(&ok);
    if (!ok || n < 0)
        return std::nullopt;
    if (token.size() <= 2)
        return expandTwoDigitYear(n);
    if (n < 100 || n > 9999)
        return std::nullopt;
    return n;
}

std::optional<QDate> makeDate(int y, int m, int d)
{
    // Month and day are checked against the calendar first, so 31 April or month 13 give nothing
    // instead of an invalid QDate.
    if (!QDate::isValid(y, m, d))
        return std::nullopt;
    return QDate(y, m, d);
}

// Text in the form a locale shows it, made readable: every decimal digit as its ASCII digit
// (Arabic, Devanagari, ...), and the invisible direction marks that some locales put between
// the parts of a date left out.
QString withPlainDigits(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    // Works on code points rather than UTF-16 units, so a digit outside the Basic Multilingual
    // Plane maps as one character. digitValue gives each decimal digit's value, so an Arabic-Indic
    // three becomes '3'.
    for (const char32_t c : text.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Number_DecimalDigit)
            plain += QLatin1Char(static_cast<char>('0' + QChar::digitValue(c)));
        else if (category != QChar::Other_Format)
            plain += QChar::fromUcs4(c);
    }
    return plain;
}

// The words the locale's short date format writes beside the numbers (Bulgarian "г.").
QStringList shortDateWords()
{
    // Only text quoted in the format counts, since Qt writes literal words in single quotes. For a
    // format such as "d.MM.yyyy 'г.'" the list is {"г."}; unquoted separators are not collected.
    static const QRegularExpression quoted(QStringLiteral("'([^']+)'"));
    QStringList words;
    auto it = quoted.globalMatch(QLocale().dateFormat(QLocale::ShortFormat));
    while (it.hasNext())
        words << it.next().captured(1);
    return words;
}

std::optional<QDate> parseDatePart(QString part)
{
    // Each locale word is removed first, so it does not become a fourth token. With Unicode
    // properties on, \w in the lookarounds also covers Cyrillic and other non-Latin letters.
    for (const QString& word : shortDateWords()) {
        // Only where it stands alone: the same letters may be part of a month's name.
        part.remove(QRegularExpression(QStringLiteral("(?<!\\w)") +
                                           QRegularExpression::escape(word) +
                                           QStringLiteral("(?!\\w)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::UseUnicodePropertiesOption));
    }
    part = part.trimmed();
    // ISO year-month-day is tried before any locale order, so "2024-03-04" is always 4 March,
    // whatever the locale.
    static const QRegularExpression iso(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto m = iso.match(part); m.hasMatch()) {
        const auto year = yearFromToken(m.captured(1));
        if (!year)
            return std::nullopt;
        return makeDate(*year, m.captured(2).toInt(), m.captured(3).toInt());
    }

    // Whitespace, slash, hyphen, dot and comma all split, and a run counts once. "4-Mar-2024" and
    // "March 4, 2024" both give three tokens; any other token count fails.
    static const QRegularExpression separators(QStringLiteral("[\\s/\\-.,]+"));
    const QStringList tokens = part.split(separators, Qt::SkipEmptyParts);
    if (tokens.size() != 3)
        return std::nullopt;

    static const QRegularExpression digits(QStringLiteral("^\\d{1,4}$"));
    int monthByName = 0;
    int nameIndex = -1;
    // Every token that is not one to four digits must be a month name. A second name, or a word
    // that names no month, fails the whole date.
    for (int i = 0; i < 3; ++i) {
        if (digits.match(tokens[i]).hasMatch())
            continue;
        const int mn = monthFromName(tokens[i]);
        if (mn == 0 || nameIndex >= 0)
            return std::nullopt;
        monthByName = mn;
        nameIndex = i;
    }

    if (nameIndex >= 0) {
        // "March 4, 2024", "4 March 2024", "4-Mar-2024": the other two are day and year, the
        // year being the one written with 3 or 4 digits, else the later one.
        QStringList rest;
        for (int i = 0; i < 3; ++i)
            if (i != nameIndex)
                rest << tokens[i];
        // Example: "2024 March 4" leaves {"2024","4"}, and the swap makes the first one the year.
        // "4 Mar 24" keeps the later "24" as the year, 2024. The day must have at most two digits.
        int dayIdx = 0;
        int yearIdx = 1;
        if (rest[0].size() >= 3 && rest[1].size() <= 2)
            std::swap(dayIdx, yearIdx);
        const auto year = yearFromToken(rest[yearIdx]);
        if (!year || rest[dayIdx].size() > 2)
            return std::nullopt;
        return makeDate(*year, monthByName, rest[dayIdx].toInt());
    }

    // A first token of three or more digits can only be a year, so the locale's order is not
    // consulted. Month and day then take at most two digits each.
    if (tokens[0].size() >= 3) {
        // Year first: y/M/d.
        const auto year = yearFromToken(tokens[0]);
        if (!year || tokens[1].size() > 2 || tokens[2].size() > 2)
            return std::nullopt;
        return makeDate(*year, tokens[1].toInt(), tokens[2].toInt());
    }

    // Otherwise the tokens follow the locale's short-format order. Under "M/d/yy", "3/4/24" is 4
    // March 2024; under "dd.MM.yy" the same digits give 3 April 2024.
    const auto order = localeFieldOrder();
    int y = 0;
    int m = 0;
    int d = 0;
    for (int i = 0; i < 3; ++i) {
        switch (order[i]) {
        case Field::Year: {
            const auto year = yearFromToken(tokens[i]);
            if (!year)
                return std::nullopt;
            y = *year;
            break;
        }
        case Field::Month:
            if (tokens[i].size() > 2)
                return std::nullopt;
            m = tokens[i].toInt();
            break;
        case Field::Day:
            if (tokens[i].size() > 2)
                return std::nullopt;
            d = tokens[i].toInt();
            break;
        }
    }
    return makeDate(y, m, d);
}

} // namespace

int expandTwoDigitYear(int yy)
{
    // Years 00-29 become 2000-2029 and 30-99 become 1930-1999: 29 gives 2029 and 30 gives 1930.
    return yy < 30 ? 2000 + yy : 1900 + yy;
}

QString shortDateFormat()
{
    return widenYear(QLocale().dateFormat(QLocale::ShortFormat));
}

QString formatShortDate(const QDate& d)
{
    return QLocale().toString(d, shortDateFormat());
}

int shortDateLength()
{
    // 28 December 2000 has a two-digit day, a two-digit month and a four-digit year, so a numeric
    // format is written at its widest.
    return static_cast<int>(formatShortDate(QDate(2000, 12, 28)).size());
}

QString formatTime(const QTime& t)
{
    QString format = QLocale().timeFormat(QLocale::ShortFormat);
    // A format without seconds gets ":ss" right after its first "mm", so "h:mm AP" becomes
    // "h:mm:ss AP". A format with no "mm" is used as it is.
    if (!format.contains(QLatin1String("ss"))) {
        const int at = format.indexOf(QLatin1String("mm"));
        if (at >= 0)
            format.insert(at + 2, QLatin1String(":ss"));
    }
    return QLocale().toString(t, format);
}

QString formatGeneralDate(double dayNumber)
{
    const QDateTime dt = jetdate::toDateTime(dayNumber);
    // An invalid day number gives empty text. A day number whose whole part is 0 and that has a
    // time shows the time alone: 0.5 gives noon. Midnight shows the date alone.
    if (!dt.isValid())
        return QString();
    const bool hasTime = dt.time() != QTime(0, 0);
    const bool zeroDay = std::trunc(dayNumber) == 0.0;
    if (hasTime && zeroDay)
        return formatTime(dt.time());
    if (!hasTime)
        return formatShortDate(dt.date());
    return formatShortDate(dt.date()) + QLatin1Char(' ') + formatTime(dt.time());
}

QString formatUsDate(const QDate& d)
{
    // Month and day get no leading zero and the year is padded to four digits: 4 March 2024 gives
    // "3/4/2024", and year 99 gives "0099".
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString formatNumber(double value, int significantDigits)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Zero, including negative zero since -0.0 == 0.0, is written "0" directly. Other values use
    // 'g', so very large or very small values may come out with an exponent.
    if (value == 0.0)
        return QStringLiteral("0");
    return locale.toString(value, 'g', significantDigits);
}

std::optional<double> parseNumber(const QString& input)
{
    const QLocale locale;
    QString s = input.trimmed();
    if (s.isEmpty())
        return std::nullopt;

    // The sign comes off before the currency symbol, so "-$5" and "$-5" both reach the conversion
    // as "-5". The symbol may lead or trail.
    const QString currency = locale.currencySymbol(QLocale::CurrencySymbol);
    if (!currency.isEmpty()) {
        QString sign;
        if (s.startsWith(QLatin1Char('-')) || s.startsWith(QLatin1Char('+'))) {
            sign = s.left(1);
            s = s.mid(1).trimmed();
        }
        if (s.startsWith(currency))
            s = s.mid(currency.size()).trimmed();
        else if (s.endsWith(currency))
            s = s.left(s.size() - currency.size()).trimmed();
        s = sign + s;
    }
    const QString group = locale.groupSeparator();
    // Group separators are removed wherever they stand unless they equal the decimal point, so
    // "1,234.5" reads as 1234.5 in en_US.
    if (!group.isEmpty() && group != locale.decimalPoint())
        s.remove(group);
    if (s.isEmpty())
        return std::nullopt;

    QLocale strict = locale;
    strict.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = strict.toDouble(s, &ok);
    // Text with any other leftover character fails, as do infinite and NaN results.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseDate(const QString& input)
{
    QString s = withPlainDigits(input).trimmed();
    if (s.isEmpty())
        return std::nullopt;

    // ISO date and time: 2024-03-04T10:15:00
    static const QRegularExpression isoT(QStringLiteral("^(\\d{4}-\\d{1,2}-\\d{1,2})T"));
    // The 'T' after an ISO date becomes a space, because the time pattern below needs a blank or
    // the start of the text before the hour.
    if (const auto m = isoT.match(s); m.hasMatch())
        s.replace(m.capturedLength(1), 1, QLatin1Char(' '));

    QTime time;
    bool haveTime = false;
    const QLocale locale;
    const QString am = QRegularExpression::escape(locale.amText());
    const QString pm = QRegularExpression::escape(locale.pmText());
    // The time must end the text. The first branch needs hours and minutes, with optional seconds
    // and an optional marker: the locale's AM/PM text, AM, PM, A or P. The second branch takes an
    // hour with a marker alone, as in "3 PM".
    const QRegularExpression timeRe(
        QStringLiteral("(?:^|\\s)(\\d{1,2})(?::(\\d{1,2}))(?::(\\d{1,2}))?\\s*(%1|%2|AM|PM|A|P)?\\s*$|"
                       "(?:^|\\s)(\\d{1,2})\\s*(%1|%2|AM|PM)\\s*$")
            .arg(am, pm),
        QRegularExpression::CaseInsensitiveOption);
    if (const auto m = timeRe.match(s); m.hasMatch()) {
        int h = 0;
        int min = 0;
        int sec = 0;
        QString marker;
        if (!m.captured(1).isEmpty()) {
            h = m.captured(1).toInt();
            min = m.captured(2).toInt();
            sec = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
            marker = m.captured(4);
        } else {
            h = m.captured(5).toInt();
            marker = m.captured(6);
        }
        if (!marker.isEmpty()) {
            const bool isPm = marker.startsWith(QLatin1Char('P'), Qt::CaseInsensitive) ||
                              marker.compare(locale.pmText(), Qt::CaseInsensitive) == 0;
            if (h < 1 || h > 12)
                return std::nullopt;
            // With a marker, 12 AM maps to 0 and 12 PM stays 12, since (12 % 12) + 12 = 12; 3 PM
            // gives 15. Marked hours outside 1..12 fail.
            h = (h % 12) + (isPm ? 12 : 0);
        }
        if (h > 23 || min > 59 || sec > 59)
            return std::nullopt;
        time = QTime(h, min, sec);
        haveTime = true;
        // The time is cut off, and only the text before it is left for the date part.
        s = s.left(m.capturedStart()).trimmed();
    }

    double day = 0.0;
    if (!s.isEmpty()) {
        const auto date = parseDatePart(s);
        if (!date)
            return std::nullopt;
        // A time with no date leaves day 0, so "10:30" gives 0.4375.
        day = jetdate::fromDate(*date);
    } else if (!haveTime) {
        return std::nullopt;
    }
    if (!haveTime)
        return day;
    const double frac = time.msecsSinceStartOfDay() / 86400000.0;
    // For a negative day number the fraction is subtracted, so the time moves away from zero: day
    // -1 at 06:00 gives -1.25.
    return day < 0 ? day - frac : day + frac;
}

} // namespace data::text

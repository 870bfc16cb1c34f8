/*
 * Reads and writes the settings object's properties in the per-user settings store, one key per
 * call, and turns the stored text into flags, counts and dates. Every read passes through
 * readStored, which tells the user once per run when the store cannot be read and then yields
 * nullopt. The typed readers parse strictly and report text of the wrong type once per key and
 * text, through reportUnreadable. StoredFlag, StoredCount and LastAutoBackup then fall back to the
 * key's default, while the Rule... readers give nullopt instead. Each problem goes through tell,
 * which queues it while gathering is open and shows it at once otherwise. The three week counts
 * are cached in members, where zero means not cached, until ResetValues.
 */
#include "shell/clsCorvessa.h"

#include "shell/Conversions.h"
#include "shell/SettingKeys.h"
#include "platform/data/LocaleText.h"
#include "platform/ui/Services.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

void write(const SettingKey& key, const QString& value)
{
    // Unlike readStored, nothing is caught here, so whatever the store throws on a write reaches
    // the caller.
    ui::settingsStore().write(key.Section(), key.Key(), value);
}

QString boolText(bool on)
{
    // This is the text that parseBoolean reads back, so a flag that was written reads the same.
    return on ? QStringLiteral("True") : QStringLiteral("False");
}

// The strict readings: "True" or "False" in any case, or a number (0 is False); decimal text of
// a 16-bit number, a fraction rounded; a date. Empty text reads as none of them.
std::optional<bool> parseBoolean(const QString& text)
{
    return convert::toBoolean(data::Variant(text));
}

std::optional<std::int16_t> parseCount(const QString& text)
{
    // Blank or whitespace-only text is turned away before conversion, so it is reported as
    // unreadable and never read as a number.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return convert::toInteger(data::Variant(text));
}

std::optional<double> parseDate(const QString& text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return convert::toDate(data::Variant(text));
}

QString keyText(const SettingKey& key, const QString& text)
{
    // The section and key are lowercased, so a setting spelled in another letter case is still
    // reported only once; the text keeps its case, so "true" and "TRUE" are reported separately.
    return key.Section().toLower() + QLatin1Char('\\') + key.Key().toLower() + QLatin1Char('=') +
           text;
}

} // namespace

void clsCorvessa::tell(const QString& problem) const
{
    // m_gathering is a count, so nested gatherings add up, and problems stay queued until the last
    // one ends.
    if (m_gathering > 0) {
        m_gathered << problem;
        return;
    }
    ui::critical(problem);
}

std::optional<QString> clsCorvessa::readStored(const SettingKey& key, const QString& absent) const
{
    try {
        // An absent key yields `absent`; only a SettingsStoreError yields nullopt, and any other
        // exception passes to the caller.
        return ui::settingsStore().read(key.Section(), key.Key()).value_or(absent);
    } catch (const ui::SettingsStoreError& e) {
        // Only the first failing read in the run tells the user; later failures return nullopt
        // silently, and each caller falls back.
        if (!m_storeFailureTold) {
            m_storeFailureTold = true;
            tell(QString::fromStdString(e.what()) +
                 QStringLiteral(" Until it can, the program uses its default settings and "
                                "stores no setting in it."));
        }
        return std::nullopt;
    }
}

std::optional<QString> clsCorvessa::readStored(const SettingKey& key) const
{
    return readStored(key, key.Absent());
}

QString clsCorvessa::read(const SettingKey& key, const QString& absent) const
{
    // An absent key and an unreadable store both give `absent` here, so callers cannot tell them
    // apart.
    return readStored(key, absent).value_or(absent);
}

// A date through the tolerant conversion: unreadable text is the zero date.
double clsCorvessa::readLenientDate(const SettingKey& key) const
{
    // Unlike LastAutoBackup, text that is no date becomes day 0 without any report.
    return ToDate(data::Variant(read(key, key.Absent())), 0.0);
}

QStringList clsCorvessa::TakeGathered() const
{
    QStringList taken;
    // Swapping leaves m_gathered empty, so each problem is handed out once; the gathering count is
    // untouched.
    taken.swap(m_gathered);
    return taken;
}

QStringList clsCorvessa::EndGathering() const
{
    // The guard keeps the count from going below zero when EndGathering is called without a
    // matching begin; whatever is queued is still taken.
    if (m_gathering > 0)
        --m_gathering;
    return TakeGathered();
}

GatheredSettingProblems::GatheredSettingProblems(const clsCorvessa& settings) : m_settings(settings)
{
    m_settings.BeginGathering();
}

GatheredSettingProblems::~GatheredSettingProblems()
{
    // Gathering has ended by now, so the problems left over are shown together in one message,
    // separated by blank lines; any exception is swallowed because a destructor must not throw.
    const QStringList left = m_settings.EndGathering();
    if (left.isEmpty())
        return;
    try {
        ui::critical(left.join(QStringLiteral("\n\n")));
    } catch (...) {
    }
}

QStringList GatheredSettingProblems::take()
{
    return m_settings.TakeGathered();
}

void clsCorvessa::reportUnreadable(const SettingKey& key, const QString& text,
                                   const QString& expected, const QString& used) const
{
    const QString reported = keyText(key, text);
    // The same key and text reach the user only once per run, whichever reader meets them.
    if (m_reported.contains(reported))
        return;
    m_reported.insert(reported);
    QString problem = QStringLiteral("The stored setting %1 holds \"%2\", which is not %3.")
                          .arg(key.Key(), text, expected);
    // In a gathered message, the note about the default stays in the same paragraph as its
    // setting; in a message of its own, it becomes a second paragraph.
    if (!used.isEmpty())
        // Among other problems, the stand-in goes with its setting.
        problem += (m_gathering > 0 ? QStringLiteral(" ") : QStringLiteral("\n\n")) +
                   QStringLiteral("The default, %1, is used in its place.").arg(used);
    // How the user mends it: the options dialog stores every key it shows; a backup stores its
    // date.
    const bool option = std::any_of(keys::kOptionKeys.begin(), keys::kOptionKeys.end(),
                                    [&](const SettingKey& k) { return k.Key() == key.Key(); });
    // The key is matched against the option keys by name alone; the section is ignored.
    if (option)
        problem += QStringLiteral(" To mend it, click OK in Tools > Options: that stores valid "
                                  "values.");
    else if (key.Key() == keys::LastBackupDate.Key())
        problem += QStringLiteral(" To mend it, back up the data (File > Backup Data): that "
                                  "stores a valid date.");
    tell(problem);
}

bool clsCorvessa::StoredFlag(const SettingKey& key) const
{
    // The fallback is the key's own default text, parsed; a default that does not parse gives
    // false. For example, a default of "True" gives true.
    const bool fallback = parseBoolean(key.Absent()).value_or(false);
    const auto text = readStored(key);
    // When the store cannot be read, the default is returned and only the store failure is
    // reported.
    if (!text)
        return fallback;
    if (const auto on = parseBoolean(*text))
        return *on;
    reportUnreadable(key, *text, QStringLiteral("True or False"), boolText(fallback));
    return fallback;
}

std::int16_t clsCorvessa::StoredCount(const SettingKey& key) const
{
    const std::int16_t fallback = parseCount(key.Absent()).value_or(0);
    const auto text = readStored(key);
    if (!text)
        return fallback;
    if (const auto n = parseCount(*text))
        return *n;
    reportUnreadable(key, *text, QStringLiteral("a whole number"), QString::number(fallback));
    return fallback;
}

std::optional<bool> clsCorvessa::RuleFlag(const SettingKey& key) const
{
    const auto text = readStored(key);
    if (!text)
        return std::nullopt;
    const auto on = parseBoolean(*text);
    if (!on)
        reportUnreadable(key, *text, QStringLiteral("True or False"), QString());
    return on;
}

std::optional<std::int16_t> clsCorvessa::RuleCount(const SettingKey& key)
{
    // The three week keys share their member caches with the week properties; any other key is not
    // cached. A stored 0 looks the same as an empty cache, so it is read from the store on every
    // call.
    std::int16_t* cache = key.Key() == keys::WeeksToMIA.Key()        ? &m_weeksToMIA
                          : key.Key() == keys::WeeksToMember.Key()   ? &m_weeksToMember
                          : key.Key() == keys::WeeksToInactive.Key() ? &m_weeksToInactive
                                                                     : nullptr;
    if (cache && *cache != 0)
        return *cache;
    const auto text = readStored(key);
    if (!text)
        return std::nullopt;
    const auto n = parseCount(*text);
    if (!n) {
        reportUnreadable(key, *text, QStringLiteral("a whole number"), QString());
        return std::nullopt;
    }
    // Only a count that parsed is cached; both nullopt paths leave the cache empty, so the next
    // call reads the store again.
    if (cache)
        *cache = *n;
    return n;
}

std::optional<double> clsCorvessa::RuleLastAutoGradSchoolDate() const
{
    const auto text = readStored(keys::LastAutoGradSchoolDate);
    if (!text)
        return std::nullopt;
    // Text that is no date gives day 0 without a report; only a store failure gives nullopt.
    return ToDate(data::Variant(*text), 0.0);
}

QString clsCorvessa::writeDate(double day)
{
    const QDateTime dt = data::jetdate::toDateTime(day);
    // A whole day number is written as the date alone, such as 2023-01-15; a day with a fraction
    // adds the time.
    if (dt.time() == QTime(0, 0))
        return dt.date().toString(QStringLiteral("yyyy-MM-dd"));
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

bool clsCorvessa::Custom() const
{
    // The file is checked on every call; the answer is not kept.
    return QFileInfo::exists(QDir(ui::programFolder()).filePath(QStringLiteral("custom.txt")));
}

bool clsCorvessa::RemindGraduation() const
{
    return StoredFlag(keys::RemindGrad);
}

void clsCorvessa::setRemindGraduation(bool on)
{
    write(keys::RemindGrad, boolText(on));
}

double clsCorvessa::LastRemindGradDate() const
{
    return readLenientDate(keys::LastRemindGradDate);
}

void clsCorvessa::setLastRemindGradDate(double day)
{
    write(keys::LastRemindGradDate, writeDate(day));
}

bool clsCorvessa::AutoGradSchool() const
{
    return StoredFlag(keys::AutoGradSchool);
}

void clsCorvessa::setAutoGradSchool(bool on)
{
    write(keys::AutoGradSchool, boolText(on));
}

double clsCorvessa::LastAutoGradSchoolDate() const
{
    return readLenientDate(keys::LastAutoGradSchoolDate);
}

void clsCorvessa::setLastAutoGradSchoolDate(double day)
{
    write(keys::LastAutoGradSchoolDate, writeDate(day));
}

bool clsCorvessa::AutoGradVisitor() const
{
    return StoredFlag(keys::AutoGradVisitor);
}

void clsCorvessa::setAutoGradVisitor(bool on)
{
    write(keys::AutoGradVisitor, boolText(on));
}

std::int16_t clsCorvessa::cachedWeeks(std::int16_t& cache, const SettingKey& key)
{
    if (cache != 0)
        return cache;
    // Only a count that was read is kept; a default standing in for one is not.
    if (const auto weeks = RuleCount(key))
        return *weeks;
    // StoredCount reads the store again and returns the key's default, which is not cached. An
    // unreadable text was already reported by RuleCount, so the report is not shown a second time.
    return StoredCount(key);
}

void clsCorvessa::storeWeeks(std::int16_t& cache, const SettingKey& key, std::int16_t weeks)
{
    // The store is written before the cache, so if the write throws, the cache keeps its old
    // value; storing 0 leaves the cache empty.
    write(key, QString::number(weeks));
    cache = weeks;
}

std::int16_t clsCorvessa::WeeksToInactive()
{
    return cachedWeeks(m_weeksToInactive, keys::WeeksToInactive);
}

void clsCorvessa::setWeeksToInactive(std::int16_t weeks)
{
    storeWeeks(m_weeksToInactive, keys::WeeksToInactive, weeks);
}

std::int16_t clsCorvessa::WeeksToMember()
{
    return cachedWeeks(m_weeksToMember, keys::WeeksToMember);
}

void clsCorvessa::setWeeksToMember(std::int16_t weeks)
{
    storeWeeks(m_weeksToMember, keys::WeeksToMember, weeks);
}

std::int16_t clsCorvessa::WeeksToMIA()
{
    return cachedWeeks(m_weeksToMIA, keys::WeeksToMIA);
}

void clsCorvessa::setWeeksToMIA(std::int16_t weeks)
{
    storeWeeks(m_weeksToMIA, keys::WeeksToMIA, weeks);
}

void clsCorvessa::ResetValues()
{
    // Zero marks each cache as empty, so the next read of each count goes back to the store.
    m_weeksToMIA = 0;
    m_weeksToMember = 0;
    m_weeksToInactive = 0;
}

QString clsCorvessa::ChurchName() const
{
    return read(keys::ChurchName, keys::ChurchName.Absent());
}

void clsCorvessa::setChurchName(const QString& name)
{
    write(keys::ChurchName, name);
}

QString clsCorvessa::GroupName() const
{
    // Unlike ChurchName, the name shown here stands in whenever the key is absent or the store
    // cannot be read.
    return read(keys::GroupName, QStringLiteral("Corvessa: Group Edition"));
}

void clsCorvessa::setGroupName(const QString& name)
{
    write(keys::GroupName, name);
}

bool clsCorvessa::AutoBackup() const
{
    return StoredFlag(keys::RemindBackup);
}

double clsCorvessa::LastAutoBackup() const
{
    // parseDate turns away blank text as well, so an empty stored date is reported. The fallback
    // is shown to the user in the locale's short date form.
    const double fallback = parseDate(keys::LastBackupDate.Absent()).value_or(0.0);
    const auto text = readStored(keys::LastBackupDate);
    if (!text)
        return fallback;
    if (const auto day = parseDate(*text))
        return *day;
    reportUnreadable(keys::LastBackupDate, *text, QStringLiteral("a date"),
                     data::text::formatShortDate(data::jetdate::toDate(fallback)));
    return fallback;
}

void clsCorvessa::setLastAutoBackup(double day)
{
    write(keys::LastBackupDate, writeDate(day));
}

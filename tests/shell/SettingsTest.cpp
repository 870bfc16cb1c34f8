/*
 * Checks how clsCorvessa reads and writes its settings through the test settings store. It covers
 * the defaults returned when nothing is stored, section and key names matched without regard to
 * case, and how boolean, number and date text is parsed. It also covers which values stay cached
 * until ResetValues. Unreadable boolean or backup-date text gives way to the default and is
 * reported as a critical message, once per setting in a run, with advice on how to mend it. A
 * write the store refuses reaches the caller as ui::SettingsStoreError.
 */
#include "shell/clsCorvessa.h"
#include "platform/data/Variant.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Turns a calendar date into the numeric date value the settings getters return, so expectations
// compare like with like.
double day(int y, int m, int d)
{
    return data::jetdate::fromDate(QDate(y, m, d));
}

// Writes raw text straight into the store, past clsCorvessa, as another writer or a hand edit
// would leave it.
void store(const char* section, const char* key, const char* value)
{
    testenv::settings().write(QString::fromUtf8(section), QString::fromUtf8(key),
                              QString::fromUtf8(value));
}

// Reads the raw stored text back; nothing when the key was never written.
std::optional<QString> stored(const char* section, const char* key)
{
    return testenv::settings().read(QString::fromUtf8(section), QString::fromUtf8(key));
}

} // namespace

TEST(Settings, DefaultsOnAnEmptyStore)
{
    clsCorvessa s;
    EXPECT_EQ(s.GroupName(), QStringLiteral("Corvessa: Group Edition"));
    EXPECT_EQ(s.ChurchName(), QString());
    EXPECT_EQ(s.WeeksToMIA(), 4);
    EXPECT_EQ(s.WeeksToMember(), 4);
    EXPECT_EQ(s.WeeksToInactive(), 9);
    EXPECT_TRUE(s.RemindGraduation());
    EXPECT_TRUE(s.AutoGradSchool());
    EXPECT_TRUE(s.AutoGradVisitor());
    EXPECT_TRUE(s.AutoBackup());
    EXPECT_EQ(s.LastAutoGradSchoolDate(), 0.0);
    EXPECT_EQ(s.LastRemindGradDate(), 0.0);
    // The backup date defaults to a fixed day long past, not to 0, so a backup is due on the first
    // exit.
    EXPECT_EQ(s.LastAutoBackup(), day(1999, 9, 9));
    EXPECT_EQ(s.ReportListIndex(), 0);
    EXPECT_EQ(s.DataFileName(), QString());
    EXPECT_FALSE(s.IsDesignTime());
    // Reading writes nothing.
    EXPECT_EQ(testenv::settings().keyCount(), 0);
}

TEST(Settings, KeysMatchWithoutRegardToCase)
{
    clsCorvessa s;
    store("members", "autogradschool", "False");
    // Lower-case names still find the value, and the setter below overwrites that same key instead
    // of adding one spelled differently.
    EXPECT_FALSE(s.AutoGradSchool());
    s.setAutoGradSchool(true);
    EXPECT_EQ(testenv::settings().keyCount(), 1);
    // Booleans are stored as the words True and False, not as numbers.
    EXPECT_EQ(stored("MEMBERS", "AUTOGRADSCHOOL"), QStringLiteral("True"));

    store("GROUPINFO", "groupname", "Harbor Youth");
    EXPECT_EQ(s.GroupName(), QStringLiteral("Harbor Youth"));
}

TEST(Settings, BooleansReadWordsAndNumbersStrictly)
{
    clsCorvessa s;
    // Accepted forms are 0, 1 and -1 as numbers, and True or False in any letter case.
    const std::pair<const char*, bool> readable[] = {{"0", false},   {"1", true},
                                                     {"-1", true},   {"False", false},
                                                     {"TRUE", true}, {"false", false}};
    for (const auto& [text, expected] : readable) {
        SCOPED_TRACE(text);
        store("Reminders", "RemindGrad", text);
        EXPECT_EQ(s.RemindGraduation(), expected);
    }
    // Unreadable text is told once in the run, naming the setting and the text; the default
    // stands in for it.
    store("Reminders", "RemindGrad", "Yes");
    EXPECT_TRUE(s.RemindGraduation());
    // A second read of the same bad text adds no second message.
    EXPECT_TRUE(s.RemindGraduation());
    // Empty text is unreadable too, not false.
    store("Reminders", "RemindBackup", "");
    EXPECT_TRUE(s.AutoBackup());
    EXPECT_EQ(testenv::messages().texts(),
              QStringList({"The stored setting RemindGrad holds \"Yes\", which is not True or "
                           "False.\n\nThe default, True, is used in its place. To mend it, "
                           "click OK in Tools > Options: that stores valid values.",
                           "The stored setting RemindBackup holds \"\", which is not True or "
                           "False.\n\nThe default, True, is used in its place. To mend it, "
                           "click OK in Tools > Options: that stores valid values."}));
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);

    s.setAutoGradVisitor(false);
    EXPECT_EQ(stored("Members", "AutoGradVisitor"), QStringLiteral("False"));
    EXPECT_FALSE(s.AutoGradVisitor());
}

TEST(Settings, WeekCountsAreCachedUntilResetValues)
{
    clsCorvessa s;
    EXPECT_EQ(s.WeeksToMIA(), 4);
    store("Members", "WeeksToMIA", "6");
    // The first read cached 4, so the stored 6 is not seen until ResetValues drops the cache.
    EXPECT_EQ(s.WeeksToMIA(), 4);
    s.ResetValues();
    EXPECT_EQ(s.WeeksToMIA(), 6);

    // The setter writes the store and also sets the cached value, so the 20 stored afterwards is
    // not seen.
    s.setWeeksToInactive(12);
    EXPECT_EQ(stored("Members", "WeeksToInactive"), QStringLiteral("12"));
    store("Members", "WeeksToInactive", "20");
    EXPECT_EQ(s.WeeksToInactive(), 12);

    // A stored 0 is never cached.
    store("Members", "WeeksToMember", "0");
    EXPECT_EQ(s.WeeksToMember(), 0);
    // Because 0 was not cached, the next read goes back to the store and finds 5.
    store("Members", "WeeksToMember", "5");
    EXPECT_EQ(s.WeeksToMember(), 5);

    store("Members", "WeeksToMember", "2.5");
    s.ResetValues();
    // Fractional text reads as a whole number: 2.5 gives 2.
    EXPECT_EQ(s.WeeksToMember(), 2);
    store("Members", "WeeksToMember", "many");
    s.ResetValues();
    // Text that is no number at all gives the default 4.
    EXPECT_EQ(s.WeeksToMember(), 4);
    store("Members", "WeeksToMember", "40000");
    s.ResetValues();
    // A count this large is not taken either, and the default 4 stands.
    EXPECT_EQ(s.WeeksToMember(), 4);
    EXPECT_EQ(testenv::messages().shown().size(), 2u);
}

TEST(Settings, DatesReadBackUnderAnyLocale)
{
    clsCorvessa s;
    // Dates are stored as year-month-day text, whatever the locale.
    s.setLastAutoBackup(day(2024, 5, 9));
    EXPECT_EQ(stored("Reminders", "LastBackupDate"), QStringLiteral("2024-05-09"));
    {
        QLocale saved;
        // Under a German default locale, whose short date format differs, the stored text must
        // still read back as the same day.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        EXPECT_EQ(s.LastAutoBackup(), day(2024, 5, 9));
        QLocale::setDefault(saved);
    }
    EXPECT_EQ(s.LastAutoBackup(), day(2024, 5, 9));

    // What the locale's short date wrote is still read.
    store("Reminders", "LastBackupDate", "5/9/2024");
    // This text is read month first, as 9 May 2024.
    EXPECT_EQ(s.LastAutoBackup(), day(2024, 5, 9));
    store("Members", "LastAutoGradSchoolDate", "6/15/23");
    // A two-digit year such as 23 reads as 2023.
    EXPECT_EQ(s.LastAutoGradSchoolDate(), day(2023, 6, 15));

    // The grade date is read tolerantly, the backup date strictly.
    store("Members", "LastAutoGradSchoolDate", "soon");
    // Unreadable grade-date text reads as 0 and raises no message; the single message counted
    // below comes from the backup date.
    EXPECT_EQ(s.LastAutoGradSchoolDate(), 0.0);
    store("Reminders", "LastBackupDate", "soon");
    // The backup date falls back to its 1999 default and reports the text it could not read.
    EXPECT_EQ(s.LastAutoBackup(), day(1999, 9, 9));
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_TRUE(testenv::messages().last().text.startsWith(
        "The stored setting LastBackupDate holds \"soon\", which is not a date."));
    EXPECT_TRUE(testenv::messages().last().text.endsWith(
        " To mend it, back up the data (File > Backup Data): that stores a valid date."));

    s.setLastAutoGradSchoolDate(day(2024, 6, 15));
    EXPECT_EQ(s.LastAutoGradSchoolDate(), day(2024, 6, 15));
}

TEST(Settings, CustomFollowsTheMarkerFile)
{
    clsCorvessa s;
    // There is no marker file in the program folder yet; creating an empty one turns the value
    // true, so it is not cached.
    EXPECT_FALSE(s.Custom());
    QFile marker(testenv::programFile(QStringLiteral("custom.txt")));
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    EXPECT_TRUE(s.Custom());
}

TEST(Settings, StoreFailuresReachTheCaller)
{
    clsCorvessa s;
    testenv::settings().failWrites = true;
    // A refused write is thrown to the caller rather than ignored.
    EXPECT_THROW(s.setGroupName(QStringLiteral("x")), ui::SettingsStoreError);
}

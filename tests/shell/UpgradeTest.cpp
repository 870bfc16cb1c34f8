/*
 * Drives the data-file upgrade end to end against real SQLite files in the test program folder.
 * Each test builds an old data file and a template, either with the schema helpers or with raw
 * SQL, calls UpgradeDataFile, and then checks the files left behind, their bytes and rows, and the
 * messages shown. RawDb reads and writes the files below the data layer, so the checks go straight
 * to what is on disk. Subclasses of UpgradeFiles and scoped guard objects inject failures into the
 * copy and rename steps. SetUp points the program at one data file name, so every test works with
 * the same three names: data, template and backup.
 */
#include "shell/DataFile.h"
#include "shell/ProgramState.h"
#include "shell/RunMarker.h"
#include "shell/clsCorvessa.h"
#include "platform/data/Connection.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/DataError.h"
#include "platform/data/Recordset.h"
#include "platform/data/Schema.h"
#include "tests/support/Doubles.h"
#include "tests/support/OtherCopy.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <utility>

namespace {

// Maps a bare file name to its full path in the program folder set up by the test environment;
// every file check goes through it.
QString file(const QString& name)
{
    return testenv::programFile(name);
}

// The three names the upgrade works with: the data file in use, the template that asks for an
// upgrade when present, and the backup the old data file is kept under.
const QString kData = QStringLiteral("CorvessaData.mdb");
const QString kTemplate = QStringLiteral("CorvessaDataX.mdb");
const QString kBackup = QStringLiteral("CorvessaData.OLD.bak");
// Compared whole with the shown text in several tests, so a change to the message must be made
// here too.
const QString kUpgradeFailed =
    QStringLiteral("A problem occured while updating certain settings. As a precaution, a backup "
                   "of your data was saved with a '.OLD.bak' extension. If you encounter problems "
                   "with using the program, contact Corvessa technical support.");

// Plain SQLite access to a file, for building old data files and reading results.
class RawDb {
public:
    // Opens read-write and creates the file if it is absent, so the same helper builds old-layout
    // files and reads upgraded ones.
    explicit RawDb(const QString& path)
    {
        sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    }
    // Closes on scope exit; the tests scope RawDb in braces so the file is closed before
    // UpgradeDataFile touches it.
    ~RawDb() { sqlite3_close(m_db); }
    void exec(const QString& sql)
    {
        char* error = nullptr;
        // A failing statement adds a non-fatal test failure with SQLite's message and the SQL, and
        // the test goes on.
        if (sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
            ADD_FAILURE() << error << " in " << sql.toStdString();
            // The error text is allocated by SQLite and is released with sqlite3_free.
            sqlite3_free(error);
        }
    }
    // Returns the first column of every result row as text, with NULL given as "<null>". A
    // statement that does not prepare adds a failure and returns an empty list.
    QStringList column(const QString& sql)
    {
        QStringList out;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(m_db);
            return out;
        }
        // The loop ends at the first step that is not a row, whether that is the end of the rows
        // or an error.
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(st, 0);
            out << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text))
                         : QStringLiteral("<null>"));
        }
        sqlite3_finalize(st);
        return out;
    }
    // Uses the first value of the first row; an empty result or "<null>" gives 0 through
    // QStringList::value and toLongLong.
    long long scalar(const QString& sql) { return column(sql).value(0).toLongLong(); }

private:
    sqlite3* m_db = nullptr;
};

class UpgradeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Points the settings and the program's connection string at kData in the program folder,
        // so code that reads the program state opens this test's file.
        settings().setDataFileName(kData);
        program().ConnectionString = data::buildConnectionString(testenv::programFolder(), kData);
    }

    // Creates an empty template in the current layout. Its presence is what makes UpgradeDataFile
    // act (see NothingHappensWithoutATemplate).
    void makeTemplate() { data::schema::createDataFile(file(kTemplate)); }

    // An old data file in the current layout with rows whose ids have gaps.
    void makeOldData()
    {
        data::schema::createDataFile(file(kData));
        RawDb db(file(kData));
        // Ids 3 and 17 leave gaps, and the rows hold a two-line comment, NULLs and an empty
        // string. A copy that renumbered rows or confused NULL with empty would change the dump.
        db.exec(
            "INSERT INTO Youth (Youth_ID, Youth_FName, Youth_LName, Youth_Status, Youth_Visitor, "
            "Youth_Bday, Youth_Comments) VALUES (3, 'Ann', 'Lee', 1, 0, 39000, 'line one\nline "
            "two'), "
            "(17, 'Bo', NULL, NULL, -1, NULL, '')");
        // Weeks 5 and 9 are the meetings that the three attendance rows below refer to.
        db.exec("INSERT INTO Weeks (Wk_ID, Wk_Date, Wk_Offering, Wk_Mtg_Type) VALUES "
                "(5, 45354, 12.5, 'Sunday'), (9, 45361, NULL, NULL)");
        db.exec("INSERT INTO Attendance (Attend_Youth_ID, Attend_Wk_ID) VALUES (3, 5), (17, 5), "
                "(3, 9)");
    }

    // Renders every row of the three tables as one string, ordered by key, so two files compare
    // equal only if their ids, values and NULLs match. IFNULL is needed on the nullable columns
    // because || with NULL yields NULL and would drop the whole row.
    static QStringList dump(RawDb& db)
    {
        QStringList all;
        all << db.column("SELECT Youth_ID || '|' || Youth_FName || '|' || "
                         "IFNULL(Youth_LName,'<null>') || '|' || "
                         "IFNULL(Youth_Status,'<null>') || '|' || Youth_Visitor || '|' || "
                         "IFNULL(Youth_Bday,'<null>') "
                         "|| '|' || Youth_Comments FROM Youth ORDER BY Youth_ID");
        all << db.column(
            "SELECT Wk_ID || '|' || Wk_Date || '|' || IFNULL(Wk_Offering,'<null>') || '|' || "
            "IFNULL(Wk_Mtg_Type,'<null>') FROM Weeks ORDER BY Wk_ID");
        all << db.column(
            "SELECT Attend_Youth_ID || '-' || Attend_Wk_ID FROM Attendance ORDER BY 1");
        return all;
    }

    bool exists(const QString& name) { return QFileInfo::exists(file(name)); }

    // A file that cannot be opened reads as empty bytes, so a missing file compares equal only to
    // an empty one.
    static QByteArray readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

} // namespace

// Without a template the upgrade does nothing: no backup is made and no message is shown.
TEST_F(UpgradeTest, NothingHappensWithoutATemplate)
{
    makeOldData();
    UpgradeDataFile();
    EXPECT_FALSE(exists(kBackup));
    EXPECT_TRUE(testenv::messages().shown().empty());
}

// With a template but no data file, the template becomes the data file, and no backup is made.
TEST_F(UpgradeTest, FirstRunInstallsTheTemplate)
{
    makeTemplate();
    UpgradeDataFile();
    EXPECT_TRUE(exists(kData));
    EXPECT_FALSE(exists(kTemplate));
    EXPECT_FALSE(exists(kBackup));
    EXPECT_TRUE(testenv::messages().shown().empty());
}

TEST_F(UpgradeTest, CarriesEveryRowAndKeyIntoTheNewLayout)
{
    makeOldData();
    QStringList before;
    {
        RawDb old(file(kData));
        // What the file records in its header (the school year of its last grade raise).
        old.exec("PRAGMA user_version = 2023");
        // The dump is taken from the old file before the template exists, so that it can be
        // compared once the upgrade is done.
        before = dump(old);
    }
    makeTemplate();
    UpgradeDataFile();

    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_FALSE(exists(kTemplate));
    EXPECT_TRUE(exists(kBackup));
    RawDb upgraded(file(kData));
    EXPECT_EQ(dump(upgraded), before);
    // The header's user_version survives in both the upgraded file and the backup.
    EXPECT_EQ(upgraded.scalar("PRAGMA user_version"), 2023);
    EXPECT_EQ(RawDb(file(kBackup)).scalar("PRAGMA user_version"), 2023);
    // The template's indexes, in order with the rows.
    EXPECT_EQ(upgraded.column("SELECT name FROM sqlite_master WHERE type = 'index' ORDER BY 1"),
              (QStringList{"Attendance_ByMeeting", "Attendance_ByPerson", "Weeks_ByDate",
                           "Youth_ByFirstName", "Youth_ByName"}));
    // The upgraded file must also pass SQLite's own structural check.
    EXPECT_EQ(upgraded.column("PRAGMA integrity_check"), QStringList{"ok"});
    // Ids are still never reused after the copy.
    upgraded.exec("INSERT INTO Youth (Youth_FName) VALUES ('New')");
    // The new row takes 18, one past the old highest id of 17.
    EXPECT_EQ(upgraded.scalar("SELECT MAX(Youth_ID) FROM Youth"), 18);
    // Nothing is left behind but the data file and its backup.
    EXPECT_EQ(QDir(testenv::programFolder()).entryList(QDir::Files), (QStringList{kData, kBackup}));
}

TEST_F(UpgradeTest, ATableTheOldFileLacksStaysEmpty)
{
    {
        RawDb old(file(kData));
        // An older layout, whose Yes/No fields took any number, and Null.
        old.exec("CREATE TABLE Youth (Youth_ID INTEGER PRIMARY KEY AUTOINCREMENT, Youth_FName "
                 "TEXT, Youth_LName TEXT, Youth_Leader BOOLEAN, Youth_Mail_List BOOLEAN)");
        old.exec("CREATE TABLE Weeks (Wk_ID INTEGER PRIMARY KEY AUTOINCREMENT, Wk_Date REAL)");
        // A leader value of 1 and a NULL mail-list value test the conversion of the older Yes/No
        // values.
        old.exec("INSERT INTO Youth VALUES (4, 'Cy', 'Ng', 1, NULL)");
    }
    makeTemplate();
    UpgradeDataFile();
    // Expected "4Cy-1/0/0": the old leader value 1 is stored as -1, the NULL mail-list value as 0,
    // and Youth_Visitor, which the old table lacks, at its default of 0.
    EXPECT_TRUE(testenv::messages().shown().empty());
    RawDb upgraded(file(kData));
    // Stored as the data layer stores them, the field the old table lacks at its default.
    EXPECT_EQ(upgraded.column("SELECT Youth_ID || Youth_FName || Youth_Leader || '/' || "
                              "Youth_Mail_List || '/' || Youth_Visitor FROM Youth"),
              QStringList{"4Cy-1/0/0"});
    // The old file has no Attendance table, so the template's table stays empty instead of failing
    // the upgrade.
    EXPECT_EQ(upgraded.scalar("SELECT COUNT(*) FROM Attendance"), 0);
    EXPECT_FALSE(exists(kTemplate));
}

TEST_F(UpgradeTest, ATableMissingInTheMiddleStopsNothingAfterIt)
{
    {
        RawDb old(file(kData));
        old.exec("CREATE TABLE Youth (Youth_ID INTEGER PRIMARY KEY AUTOINCREMENT, Youth_FName "
                 "TEXT, Youth_LName TEXT)");
        // The old file has no Weeks table between Youth and Attendance. The attendance rows point
        // at week ids 8 and 9, which exist nowhere, and are still carried over.
        old.exec("CREATE TABLE Attendance (Attend_Youth_ID INTEGER, Attend_Wk_ID INTEGER)");
        old.exec("INSERT INTO Youth VALUES (4, 'Cy', 'Ng')");
        old.exec("INSERT INTO Attendance VALUES (4, 8), (4, 9)");
    }
    makeTemplate();
    UpgradeDataFile();
    EXPECT_TRUE(testenv::messages().shown().empty());
    RawDb upgraded(file(kData));
    EXPECT_EQ(upgraded.scalar("SELECT COUNT(*) FROM Youth"), 1);
    EXPECT_EQ(upgraded.scalar("SELECT COUNT(*) FROM Weeks"), 0);
    EXPECT_EQ(upgraded.column("SELECT Attend_Wk_ID FROM Attendance ORDER BY 1"),
              (QStringList{"8", "9"}));
}

// A copy that fails (a column the template lacks, a template that cannot be read to its end, a
// disk that fills up while the template is copied) is told, and keeps both files as they were.
TEST_F(UpgradeTest, AFailedCopyIsToldAndKeepsBothFiles)
{
    // Three failures: a column the template lacks, a template that fails part way through reading,
    // and a disk that fills during the copy.
    enum class Failure { ColumnTheTemplateLacks, TemplateUnreadable, DiskFull };
    for (const Failure failure :
         {Failure::ColumnTheTemplateLacks, Failure::TemplateUnreadable, Failure::DiskFull}) {
        SCOPED_TRACE(static_cast<int>(failure));
        // Each pass starts from an empty folder and no messages, so files from the previous pass
        // do not count.
        QDir(testenv::programFolder()).removeRecursively();
        QDir().mkpath(testenv::programFolder());
        testenv::messages().clear();
        makeOldData();
        if (failure == Failure::ColumnTheTemplateLacks) {
            RawDb old(file(kData));
            // The extra column has no place in the template's Youth table.
            old.exec("ALTER TABLE Youth ADD COLUMN Youth_Shoe_Size INTEGER");
        }
        makeTemplate();
        // The bytes of both files are taken before the upgrade, to prove afterwards that neither
        // changed.
        const QByteArray oldBytes = readAll(file(kData));
        const QByteArray templateBytes = readAll(file(kTemplate));

        {
            // The optional guards arm only this case's failure, and the block ends them before the
            // checks read the files.
            std::optional<testing_support::SourcesFailPartWay> unreadable;
            std::optional<testing_support::FullDisk> full;
            if (failure == Failure::TemplateUnreadable)
                unreadable.emplace();
            if (failure == Failure::DiskFull)
                full.emplace();
            UpgradeDataFile();
        }

        ASSERT_EQ(testenv::messages().shown().size(), 1u);
        EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Information);
        EXPECT_EQ(testenv::messages().last().title, QStringLiteral("Corvessa"));
        EXPECT_EQ(testenv::messages().last().text, kUpgradeFailed);
        EXPECT_EQ(readAll(file(kData)), oldBytes);
        EXPECT_TRUE(exists(kTemplate));
        // The backup exists in every case, so each failure comes after the backup was made.
        EXPECT_TRUE(exists(kBackup));
        // The template is as clean as it shipped, so the next start tries again from scratch.
        EXPECT_EQ(readAll(file(kTemplate)), templateBytes);
        RawDb pristine(file(kTemplate));
        EXPECT_EQ(
            pristine.scalar("SELECT (SELECT COUNT(*) FROM Youth) + (SELECT COUNT(*) FROM Weeks) + "
                            "(SELECT COUNT(*) FROM Attendance)"),
            0);
        // The upgrade's working copy of the template must not remain.
        EXPECT_FALSE(exists(kTemplate + QStringLiteral(".upgrade")));
        EXPECT_EQ(QDir(testenv::programFolder()).entryList(QDir::Files),
                  (QStringList{kData, kBackup, kTemplate}));
    }
}

// The upgrade's file operations never replace a file: copying or moving onto one fails and
// leaves both as they were.
TEST_F(UpgradeTest, TheFileOperationsNeverReplaceAFile)
{
    const QString from = file(kTemplate);
    const QString to = file(kTemplate + QStringLiteral(".upgrade"));
    using Operation = bool (UpgradeFiles::*)(const QString&, const QString&);
    // Runs the same check for both operations through a member-function pointer.
    for (const Operation operation : {&UpgradeFiles::copy, &UpgradeFiles::rename}) {
        // Both files are rewritten before each operation, so each pass starts with the target
        // present.
        for (const auto& [path, bytes] : {std::pair{from, "template"}, std::pair{to, "kept"}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        // plain() gives the real operations, not a test subclass.
        EXPECT_FALSE((UpgradeFiles::plain().*operation)(from, to));
        EXPECT_EQ(readAll(to), QByteArray("kept"));
        EXPECT_EQ(readAll(from), QByteArray("template"));
        // Still exactly two files: nothing was created beside them.
        EXPECT_EQ(QDir(testenv::programFolder()).entryList(QDir::Files).size(), 2);
    }
}

TEST_F(UpgradeTest, ATableThatCannotBeReadFailsTheUpgrade)
{
    makeOldData();
    {
        RawDb old(file(kData));
        // A column whose every read fails.
        old.exec("ALTER TABLE Weeks ADD COLUMN Wk_Broken TEXT "
                 "GENERATED ALWAYS AS (abs(-9223372036854775807 - 1)) VIRTUAL");
    }
    makeTemplate();
    UpgradeDataFile();
    // The check before the backup reads every row: the row that cannot be read stops the
    // upgrade before anything is carried over, and is named.
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    // The message names the data file by its path in native separators, followed by SQLite's error
    // text.
    EXPECT_EQ(testenv::messages().last().text,
              BackupFailedText(QStringLiteral("The data file %1 could not be read: integer "
                                              "overflow")
                                   .arg(QDir::toNativeSeparators(file(kData)))));
    EXPECT_TRUE(exists(kTemplate));
    RawDb still(file(kData));
    // Both people from makeOldData are still in the file: nothing was changed.
    EXPECT_EQ(still.scalar("SELECT COUNT(*) FROM Youth"), 2);
}

namespace {

// The plain file operations, but the data file goes bad once it has been backed up: one page of
// the people's table, in the middle of it, can no longer be read.
class DataFileFailsAfterBackup : public UpgradeFiles {
public:
    // Spoils the data file on every call, then does the plain copy.
    bool copy(const QString& from, const QString& to) override
    {
        spoilPeople(file(kData));
        return UpgradeFiles::copy(from, to);
    }

    // Finds Youth's leaf pages through the dbstat table, in tree order, and overwrites the middle
    // one with zeros on disk. Pages are numbered from 1, so the byte offset is (page - 1) *
    // pageSize; page 10 with 4096-byte pages starts at byte 36864. The assertion that the table
    // spans more than four leaves makes sure the spoiled page lies inside the table, not at its
    // first or last page.
    static void spoilPeople(const QString& path)
    {
        qint64 page = 0;
        qint64 pageSize = 0;
        {
            // The handle is closed at the end of this block, before the file is written through
            // QFile.
            RawDb db(path);
            const QStringList leaves =
                db.column("SELECT pageno FROM dbstat WHERE name = 'Youth' AND pagetype = 'leaf' "
                          "ORDER BY path");
            ASSERT_GT(leaves.size(), 4);
            page = leaves[leaves.size() / 2].toLongLong();
            pageSize = db.scalar("PRAGMA page_size");
        }
        QFile data(path);
        ASSERT_TRUE(data.open(QIODevice::ReadWrite));
        ASSERT_TRUE(data.seek((page - 1) * pageSize));
        ASSERT_EQ(data.write(QByteArray(pageSize, '\0')), pageSize);
    }
};

} // namespace

// A read error while the old rows are carried over (the disk fails after the backup) fails the
// upgrade: the rows read before it are no complete table.
TEST_F(UpgradeTest, AReadErrorPartWayFailsTheUpgrade)
{
    makeOldData();
    {
        RawDb old(file(kData));
        // 500 more people, each with 200 hex characters of comment, so Youth spans many pages;
        // together with makeOldData's two people that makes 502.
        old.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
                 "INSERT INTO Youth (Youth_FName, Youth_Comments) SELECT 'P' || i, "
                 "hex(randomblob(100)) FROM n");
    }
    makeTemplate();
    const QByteArray pristine = readAll(file(kTemplate));
    DataFileFailsAfterBackup files;
    // UpgradeDataFile takes the file operations to use; this call uses the spoiling ones.
    UpgradeDataFile(files);
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().text, kUpgradeFailed);
    RawDb backup(file(kBackup));
    EXPECT_EQ(backup.column("PRAGMA integrity_check"), QStringList{"ok"});
    // The backup holds all 502 people and is sound, so the damage came after it was made.
    EXPECT_EQ(backup.scalar("SELECT COUNT(*) FROM Youth"), 502);
    EXPECT_EQ(readAll(file(kTemplate)), pristine);
    EXPECT_EQ(QDir(testenv::programFolder()).entryList(QDir::Files),
              (QStringList{kData, kBackup, kTemplate}));
}

TEST_F(UpgradeTest, NoUpgradeWithoutABackup)
{
    makeTemplate();
    // A data file that cannot be copied.
    ASSERT_TRUE(QDir(testenv::programFolder()).mkdir(kData));
    UpgradeDataFile();
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
    EXPECT_EQ(
        testenv::messages().last().text,
        QStringLiteral("There was a problem backing up the data file.  No backup was made. ") +
            data::dataFileMissingText(file(kData)));
    // The template is kept for a later try, and the folder under the data file's name is left as
    // it was.
    EXPECT_TRUE(exists(kTemplate));
    EXPECT_TRUE(QFileInfo(file(kData)).isDir());
}

TEST_F(UpgradeTest, WaitsWhileAnotherCopyRunsAndSaysWhy)
{
    makeOldData();
    makeTemplate();
    // This run's own marker, so the marker written next is seen as another copy's.
    program().ThisRun = RunMarker::create();
    // A marker of another running copy, as another computer would leave it.
    const QString other = testing_support::writeOtherCopyMarker(QStringLiteral("hall-pc"), 4242, 9);
    UpgradeDataFile();
    EXPECT_TRUE(exists(kTemplate));
    // No backup was made: the upgrade stopped before touching any file.
    EXPECT_FALSE(exists(kBackup));
    ASSERT_EQ(testenv::messages().shown().size(), 1u);
    EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Information);
    EXPECT_EQ(
        testenv::messages().last().text,
        QStringLiteral("This version of the program comes with an update of the data file, but "
                       "another copy of the program is using the data file (on the computer "
                       "hall-pc). The update was not made now, and nothing was changed. Close the "
                       "other copy, then start the program again to make the update."));

    // That copy's marker, left behind on the other computer, goes stale: the next start upgrades.
    testing_support::ageMarker(other, 11);
    // The second start shows no new message, so the count stays at one.
    UpgradeDataFile();
    EXPECT_FALSE(exists(kTemplate));
    EXPECT_EQ(testenv::messages().shown().size(), 1u);
    RawDb upgraded(file(kData));
    // All three attendance rows arrived.
    EXPECT_EQ(upgraded.scalar("SELECT COUNT(*) FROM Attendance"), 3);
}

TEST_F(UpgradeTest, ADamagedDataFileIsNeverUpgraded)
{
    // Half a data file, and sound databases of another program, one of them with a table of the
    // people's table's name.
    const std::function<void()> spoilers[] = {
        [&] {
            QFile data(file(kData));
            ASSERT_TRUE(data.open(QIODevice::ReadWrite));
            ASSERT_TRUE(data.resize(data.size() / 2));
        },
        [&] {
            ASSERT_TRUE(QFile::remove(file(kData)));
            RawDb(file(kData)).exec("CREATE TABLE foo(a)");
        },
        [&] {
            ASSERT_TRUE(QFile::remove(file(kData)));
            RawDb(file(kData)).exec("CREATE TABLE Youth(x); INSERT INTO Youth VALUES (1)");
        },
    };
    for (const auto& spoil : spoilers) {
        QDir(testenv::programFolder()).removeRecursively();
        QDir().mkpath(testenv::programFolder());
        testenv::messages().clear();
        // 2000 more people make the file large enough that cutting it in half removes real pages.
        makeOldData();
        {
            RawDb old(file(kData));
            old.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                     "2000) INSERT INTO Youth (Youth_FName, Youth_Comments) SELECT 'P' || i, "
                     "hex(randomblob(100)) FROM n");
        }
        // A good backup is taken before the damage; the upgrade must not overwrite it with the
        // damaged file.
        ASSERT_FALSE(BackupDataFile().isEmpty());
        const QByteArray goodBackup = readAll(file(kBackup));
        spoil();
        const QByteArray damaged = readAll(file(kData));
        makeTemplate();
        const QByteArray pristine = readAll(file(kTemplate));

        UpgradeDataFile();
        ASSERT_EQ(testenv::messages().shown().size(), 1u);
        EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Critical);
        EXPECT_EQ(testenv::messages().last().text, DamagedDataFileText(true));
        EXPECT_TRUE(testenv::messages().last().text.endsWith(
            QLatin1String("The data file was not updated for this version of the program.")));
        EXPECT_EQ(readAll(file(kBackup)), goodBackup);
        EXPECT_EQ(readAll(file(kData)), damaged);
        EXPECT_EQ(readAll(file(kTemplate)), pristine);
        // Three files (data, backup and template) and nothing more.
        EXPECT_EQ(QDir(testenv::programFolder()).entryList(QDir::Files).size(), 3);
    }
}

namespace {

// The plain file operations, except that one rename fails (a file in use).
class RenameFails : public UpgradeFiles {
public:
    // m_from is a bare file name, without folder.
    explicit RenameFails(QString from) : m_from(std::move(from)) {}
    // Fails only the rename whose source file name matches m_from; the comparison ignores the
    // folder.
    bool rename(const QString& from, const QString& to) override
    {
        if (QFileInfo(from).fileName() == m_from)
            return false;
        return UpgradeFiles::rename(from, to);
    }

private:
    QString m_from;
};

} // namespace

// Either move of the swap failing leaves the old data file in place and the template for the
// next start.
TEST_F(UpgradeTest, ASwapThatFailsPutsTheOldDataFileBack)
{
    // Fails first the rename whose source is the data file, then the one whose source is the
    // template's working copy.
    for (const QString& failing : {kData, kTemplate + QStringLiteral(".upgrade")}) {
        QDir(testenv::programFolder()).removeRecursively();
        QDir().mkpath(testenv::programFolder());
        makeOldData();
        const QByteArray old = readAll(file(kData));
        makeTemplate();
        RenameFails files(failing);
        UpgradeDataFile(files);
        // The failing name is printed with each check to tell the passes apart.
        EXPECT_EQ(readAll(file(kData)), old) << failing.toStdString();
        EXPECT_TRUE(exists(kTemplate)) << failing.toStdString();
        EXPECT_EQ(QDir(testenv::programFolder()).entryList(QDir::Files),
                  (QStringList{kData, kBackup, kTemplate}))
            << failing.toStdString();
        UpgradeDataFile(); // the next start
        // With plain file operations the template is used up and the rows arrive.
        EXPECT_FALSE(exists(kTemplate));
        RawDb upgraded(file(kData));
        EXPECT_EQ(upgraded.scalar("SELECT COUNT(*) FROM Attendance"), 3);
    }
}

TEST_F(UpgradeTest, CopyingIntoATableThatHoldsRowsFails)
{
    makeOldData();
    makeTemplate();
    {
        RawDb t(file(kTemplate));
        // The template's Weeks table already holds a row, so the copy adds to a table that is not
        // empty.
        t.exec("INSERT INTO Weeks (Wk_ID, Wk_Date) VALUES (100, 45000)");
    }
    data::Connection from;
    from.Open(program().ConnectionString);
    data::Connection to;
    to.Open(data::buildConnectionString(testenv::programFolder(), kTemplate));
    data::Recordset source;
    source.Open("SELECT * FROM Weeks;", from, data::adOpenForwardOnly, data::adLockReadOnly);
    data::Recordset destination;
    destination.Open("SELECT * FROM Weeks;", to, data::adOpenStatic, data::adLockOptimistic);
    EXPECT_FALSE(CopyRecords(source, destination)); // every row arrived, but the count is 3
    // CopyRecords closes both recordsets even when it reports failure.
    EXPECT_EQ(source.State(), data::adStateClosed);
    EXPECT_EQ(destination.State(), data::adStateClosed);
    from.Close();
    to.Close();

    // The upgrade's copy keeps the rule: both files stay as they were, also when the template's
    // row has the key of a row of the data file (which then cannot be added: the counts agree).
    for (const int key : {100, 5}) {
        testenv::messages().clear();
        // The template is removed and rebuilt in each pass, so each pass starts with exactly one
        // row in it.
        ASSERT_TRUE(QFile::remove(file(kTemplate)));
        makeTemplate();
        RawDb(file(kTemplate))
            .exec(QStringLiteral("INSERT INTO Weeks (Wk_ID, Wk_Date) VALUES (%1, 45000)").arg(key));
        const QByteArray old = readAll(file(kData));
        const QByteArray held = readAll(file(kTemplate));
        UpgradeDataFile();
        ASSERT_EQ(testenv::messages().shown().size(), 1u) << key;
        EXPECT_EQ(testenv::messages().last().kind, ui::MessageKind::Information);
        EXPECT_EQ(testenv::messages().last().text, kUpgradeFailed);
        EXPECT_EQ(readAll(file(kData)), old) << key;
        EXPECT_EQ(readAll(file(kTemplate)), held) << key;
    }
}

TEST_F(UpgradeTest, LeavesNoStaleJournalAndCopiesLargeTables)
{
    makeOldData();
    {
        RawDb old(file(kData));
        // 40000 extra attendance rows; with makeOldData's three that is 40003.
        old.exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                 "INSERT INTO Attendance (Attend_Youth_ID, Attend_Wk_ID) SELECT 3, i FROM n");
    }
    makeTemplate();
    // A leftover 512-byte journal beside the data file; the upgrade must leave none behind.
    QFile journal(file(kData + QStringLiteral("-journal")));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.write(QByteArray(512, '\0'));
    journal.close();

    UpgradeDataFile();
    EXPECT_TRUE(testenv::messages().shown().empty());
    EXPECT_FALSE(exists(kTemplate));
    EXPECT_FALSE(exists(kData + QStringLiteral("-journal")));
    RawDb upgraded(file(kData));
    EXPECT_EQ(upgraded.scalar("SELECT COUNT(*) FROM Attendance"), 40003);
}

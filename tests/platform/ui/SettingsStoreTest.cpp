#include "platform/ui/FileWrites.h"
#include "platform/ui/RealServices.h"
#include "tests/support/Doubles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

TEST(QSettingsStore, MatchesSectionsAndKeysWithoutRegardToCase)
{
    QTemporaryDir dir;
    // The folder of a user's first setting is made with it.
    const QString file = dir.filePath(QStringLiteral("Corvessa/Corvessa.ini"));
    ui::QSettingsStore store(file);

    EXPECT_FALSE(store.read(QStringLiteral("Members"), QStringLiteral("AutoGradSchool")));
    EXPECT_EQ(store.value(QStringLiteral("Members"), QStringLiteral("AutoGradSchool"),
                          QStringLiteral("x")),
              QStringLiteral("x"));

    store.write(QStringLiteral("Members"), QStringLiteral("AutoGradSchool"),
                QStringLiteral("True"));
    store.write(QStringLiteral("MEMBERS"), QStringLiteral("autogradschool"), QStringLiteral("0"));
    EXPECT_EQ(store.read(QStringLiteral("members"), QStringLiteral("AUTOGRADSCHOOL")),
              QStringLiteral("0"));

    // One key in the file, under the spelling first written.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString content = QString::fromUtf8(f.readAll());
    EXPECT_EQ(content.count(QStringLiteral("AutoGradSchool"), Qt::CaseInsensitive), 1);
    EXPECT_TRUE(content.contains(QStringLiteral("[Members]")));
    EXPECT_FALSE(content.contains(QStringLiteral("MEMBERS")));

    // Another store on the same file (a later run) reads it back.
    ui::QSettingsStore later(file);
    EXPECT_EQ(later.read(QStringLiteral("Members"), QStringLiteral("AutoGradSchool")),
              QStringLiteral("0"));
}

TEST(QSettingsStore, KeepsTextWithCommasAndQuotes)
{
    QTemporaryDir dir;
    ui::QSettingsStore store(dir.filePath(QStringLiteral("s.ini")));
    const QString name = QStringLiteral("St. Mark's Youth, \"Seniors\"");
    store.write(QStringLiteral("GroupInfo"), QStringLiteral("GroupName"), name);
    EXPECT_EQ(store.read(QStringLiteral("GroupInfo"), QStringLiteral("GroupName")), name);
}

TEST(QSettingsStore, ReportsAWriteThatCannotBeStoredAndAFileThatCannotBeRead)
{
    ui::QSettingsStore store(QStringLiteral("/proc/corvessa-no-such-dir/s.ini"));
    EXPECT_THROW(store.write(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")),
                 ui::SettingsStoreError);

    // A folder where the file belongs, and a damaged file: neither is read as an empty store,
    // and neither is written over.
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("Corvessa.ini"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString damaged = dir.filePath(QStringLiteral("Damaged.ini"));
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[Members\nAutoGradVisitor=False\n");
    }
    for (const QString& file : {folder, damaged}) {
        SCOPED_TRACE(file.toStdString());
        ui::QSettingsStore unreadable(file);
        const auto toldUnreadable = [&](const std::function<void()>& use) {
            try {
                use();
                ADD_FAILURE() << "used as if it were a settings file";
            } catch (const ui::SettingsStoreError& e) {
                EXPECT_TRUE(QString::fromStdString(e.what()).startsWith(
                    QStringLiteral("The settings file %1 cannot be read: it ").arg(file)))
                    << e.what();
            }
        };
        toldUnreadable(
            [&] { unreadable.read(QStringLiteral("Members"), QStringLiteral("AutoGradVisitor")); });
        EXPECT_EQ(unreadable.value(QStringLiteral("Members"), QStringLiteral("AutoGradVisitor"),
                                   QStringLiteral("1")),
                  QStringLiteral("1"));
        toldUnreadable([&] {
            unreadable.write(QStringLiteral("Members"), QStringLiteral("AutoGradVisitor"),
                             QStringLiteral("True"));
        });
    }
    EXPECT_TRUE(QFileInfo(folder).isDir());
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[Members\nAutoGradVisitor=False\n"));
}

TEST(QSettingsStore, AFileThatCannotBeWrittenIsToldSoAndKeepsBeingRead)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Corvessa.ini"));
    ui::QSettingsStore store(file);
    const QString section = QStringLiteral("GroupInfo");
    const QString key = QStringLiteral("GroupName");
    store.write(section, key, QStringLiteral("Harbor Youth"));
    const auto contents = [&] {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray stored = contents();

    const auto refused = [&](const QString& reason) {
        try {
            store.write(section, key, QStringLiteral("Other Youth"));
            ADD_FAILURE() << "stored";
        } catch (const ui::SettingsStoreError& e) {
            EXPECT_EQ(e.what(),
                      QStringLiteral("The setting GroupInfo\\GroupName could not be stored: the "
                                     "settings file %1 is not writable (%2). The settings it "
                                     "holds are still used.")
                          .arg(QDir::toNativeSeparators(file), reason)
                          .toStdString());
        }
        // What the file holds goes on being read; the file is as it was.
        EXPECT_EQ(store.read(section, key), QStringLiteral("Harbor Youth"));
        EXPECT_EQ(contents(), stored);
    };
    {
        testing_support::ReadOnlyFolders readOnly;
        refused(testing_support::ReadOnlyFolders::reason());
    }
    {
        testing_support::FullDisk full;
        refused(testing_support::FullDisk::reason());
    }
    {
        testing_support::ReadOnlyFiles readOnly;
        refused(QString::fromLocal8Bit(std::strerror(EACCES)));
    }
    // The system's own answer for a read-only file, where it keeps the user from writing it (it
    // lets root).
    const QFileDevice::Permissions readWrite = QFile::permissions(file);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    if (!QFileInfo(file).isWritable())
        refused(QString::fromLocal8Bit(std::strerror(EACCES)));
    QFile::setPermissions(file, readWrite);

    // Once the file can be written, each change reads back at once: one of the same length too,
    // on a file system whose clock does not move between two writes.
    class TimeStandsStill final : public ui::FileWrites {
        qint64 write(QFileDevice& file, const char* data, qint64 size, QString& reason) override
        {
            const qint64 written = FileWrites::write(file, data, size, reason);
            file.setFileTime(QDateTime(QDate(2024, 5, 15), QTime(10, 30)),
                             QFileDevice::FileModificationTime);
            return written;
        }
        ui::FileWritesOverride m_override{*this};
    } stillTime;
    // The earlier writes were stamped with that time too.
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        f.setFileTime(QDateTime(QDate(2024, 5, 15), QTime(10, 30)),
                      QFileDevice::FileModificationTime);
    }
    for (const char* weeks : {"4", "6", "5", "7"}) {
        store.write(QStringLiteral("Members"), QStringLiteral("WeeksToMIA"),
                    QString::fromLatin1(weeks));
        EXPECT_EQ(store.read(QStringLiteral("Members"), QStringLiteral("WeeksToMIA")),
                  QString::fromLatin1(weeks));
    }

    // Another program writing the file holds the settings library's lock on it: a write waits
    // until it lets go, then stores.
    std::promise<void> locked;
    std::chrono::steady_clock::time_point letGo;
    std::thread other([&] {
        QLockFile lock(file + QStringLiteral(".lock"));
        EXPECT_TRUE(lock.lock());
        locked.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        letGo = std::chrono::steady_clock::now();
    });
    locked.get_future().wait();
    store.write(section, key, QStringLiteral("Later Youth"));
    const auto written = std::chrono::steady_clock::now();
    other.join();
    EXPECT_GE(written, letGo);
    EXPECT_EQ(store.read(section, key), QStringLiteral("Later Youth"));
}

TEST(PipeFilter, BecomesQtFilter)
{
    EXPECT_EQ(ui::qtFilterFromPipes(QStringLiteral("Tab-Delimited Text (*.txt)|*.txt")),
              QStringLiteral("Tab-Delimited Text (*.txt)"));
    EXPECT_EQ(ui::qtFilterFromPipes(QStringLiteral("Pictures|*.jpg;*.gif|All|*.*")),
              QStringLiteral("Pictures (*.jpg *.gif);;All (*.*)"));
    // A description with parentheses of its own is followed by the patterns it stands for.
    EXPECT_EQ(ui::qtFilterFromPipes(QStringLiteral("All Files (*.*)|*.*|Graphics Files (*.gif, "
                                                   "*.jpg, etc.)|*.gif; *.jpg; *.tif; *.bmp")),
              QStringLiteral("All Files (*.*);;Graphics Files (*.gif, *.jpg, etc.) (*.gif *.jpg "
                             "*.tif *.bmp)"));
}

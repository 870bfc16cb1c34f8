#include "platform/ui/FileWrites.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

namespace {

// The system's description of an error number, as the file classes give it.
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

} // namespace

// The plain file layer, on real failures of the system: each keeps the system's cause.
TEST(FileWrites, AFolderThatIsNotThereIsTheCauseOfAFailedOpen)
{
    const QString source = testenv::programFile("source.bin");
    ASSERT_TRUE(ui::writeWholeFile(source, "bytes"));
    const QString target = testenv::programFile("gone/target.bin");
    const QString noFolder = systemText(ENOENT);
    QString reason;
    EXPECT_FALSE(ui::writeWholeFile(target, "bytes", &reason));
    EXPECT_EQ(reason, noFolder);
    reason.clear();
    EXPECT_FALSE(ui::copyWholeFile(source, target, &reason));
    EXPECT_EQ(reason, noFolder);
    reason.clear();
    EXPECT_FALSE(ui::fillWholeFile(
        target, [](const QString&, QString&) { return true; }, &reason));
    EXPECT_EQ(reason, noFolder);
    EXPECT_FALSE(QDir(testenv::programFile("gone")).exists());
}

TEST(FileWrites, AFullDeviceIsTheCauseOfAFailedWrite)
{
    ui::FileWrites plain;
    QFile full(QStringLiteral("/dev/full"));
    QString reason;
    ASSERT_TRUE(plain.open(full, QIODevice::WriteOnly | QIODevice::Unbuffered, reason))
        << reason.toStdString();
    EXPECT_EQ(plain.write(full, "bytes", 5, reason), -1);
    EXPECT_EQ(reason, systemText(ENOSPC));
}

// A file that opens but cannot be read (the process's own memory, from an address that is not
// mapped): the copy fails with the cause, and an earlier file of the target's name stays.
TEST(FileWrites, AReadErrorIsTheCauseOfAFailedCopy)
{
    const QString target = testenv::programFile("target.bin");
    ASSERT_TRUE(ui::writeWholeFile(target, "earlier"));
    QString reason;
    EXPECT_FALSE(ui::copyWholeFile(QStringLiteral("/proc/self/mem"), target, &reason));
    EXPECT_EQ(reason, QStringLiteral("/proc/self/mem could not be read: ") + systemText(EIO));
    EXPECT_EQ(contentOf(target), QByteArray("earlier"));
    EXPECT_EQ(QDir(testenv::programFolder()).entryList(QDir::Files), QStringList{"target.bin"});
}

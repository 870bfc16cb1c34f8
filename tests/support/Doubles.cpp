/*
 * Provides test doubles for message boxes, file dialogs, the print dialog, the shell, the settings
 * store and failing file I/O. The recorders keep every call and answer from a queue or with fixed
 * defaults. The data-file doubles change SQLite for as long as they live: their constructors
 * register a replacement default VFS, or an auto-extension, and their destructors remove it. Both
 * VFS doubles set the shared g_plainVfs, which their open functions forward to.
 */
#include "tests/support/Doubles.h"

#include <sqlite3.h>

#include <QFileDevice>
#include <QPrinter>

#include <cerrno>
#include <cstring>

namespace testing_support {

ui::Answer RecordingMessageBoxes::show(ui::MessageKind kind, const QString& text,
                                       const QString& title)
{
    m_shown.push_back({kind, text, title});
    // Queued answers come first, in order. Once they run out, each kind gets a fixed default:
    // Question answers Yes, CriticalYesNo No, QuestionYesNoCancel Cancel and everything else Ok.
    if (!m_answers.empty()) {
        const ui::Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    switch (kind) {
    case ui::MessageKind::Question:
        return ui::Answer::Yes;
    case ui::MessageKind::CriticalYesNo:
        return ui::Answer::No;
    case ui::MessageKind::QuestionYesNoCancel:
        return ui::Answer::Cancel;
    default:
        return ui::Answer::Ok;
    }
}

QStringList RecordingMessageBoxes::texts() const
{
    QStringList out;
    for (const auto& s : m_shown)
        out << s.text;
    return out;
}

QString RecordingFileDialogs::next()
{
    // When no name is queued, the dialog returns an empty name.
    if (m_names.empty())
        return QString();
    QString n = m_names.front();
    m_names.pop_front();
    return n;
}

QString RecordingFileDialogs::saveFileName(const QString& title, const QString& folder,
                                           const QString& filter, const QString& defaultSuffix)
{
    // true marks a save dialog. Its filter index is recorded as 1 because the call takes none.
    m_asked.push_back({true, title, folder, filter, defaultSuffix, 1});
    return next();
}

QString RecordingFileDialogs::openFileName(const QString& title, const QString& folder,
                                           const QString& filter, int filterIndex)
{
    m_asked.push_back({false, title, folder, filter, QString(), filterIndex});
    return next();
}

bool RecordingPrintDialogs::choosePrinter(QPrinter& printer, QWidget*)
{
    ++calls;
    // With no PDF path set, the choice fails and the printer is left untouched; otherwise output
    // goes to that PDF file.
    if (pdfOutput.isEmpty())
        return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfOutput);
    return true;
}

bool RecordingShell::openUrl(const QString& address)
{
    opened << address;
    return succeed;
}

std::optional<QString> MemorySettingsStore::read(const QString& section, const QString& key) const
{
    // Once unreadable is set, both reads and writes throw its message.
    if (unreadable)
        throw ui::SettingsStoreError(*unreadable);
    // Sections and keys are matched case-folded, so "Main" and "MAIN" are the same section.
    const auto s = m_values.find(section.toCaseFolded());
    if (s == m_values.end())
        return std::nullopt;
    const auto k = s->find(key.toCaseFolded());
    if (k == s->end())
        return std::nullopt;
    return k->second;
}

void MemorySettingsStore::write(const QString& section, const QString& key, const QString& value)
{
    if (unreadable)
        throw ui::SettingsStoreError(*unreadable);
    if (failWrites)
        throw ui::SettingsStoreError("The settings store refused the write.");
    auto& keys = m_values[section.toCaseFolded()];
    auto it = keys.find(key.toCaseFolded());
    // The first spelling of a key is stored alongside its value; later writes replace only the
    // value.
    if (it == keys.end())
        keys.insert(key.toCaseFolded(), {key, value});
    else
        it->second = value;
}

int MemorySettingsStore::keyCount() const
{
    int n = 0;
    for (const auto& keys : m_values)
        n += keys.size();
    return n;
}

qint64 FullDisk::write(QFileDevice& file, const char* data, qint64 size, QString& reason)
{
    if (m_full) {
        reason = FullDisk::reason();
        return -1;
    }
    // The first write stores half the bytes and reports that short count, so 10 bytes leave 5.
    // Every write after it fails with the no-space text.
    m_full = true;
    return file.write(data, size / 2);
}

QString FullDisk::reason()
{
    return QString::fromLocal8Bit(std::strerror(ENOSPC));
}

bool ReadOnlyFolders::open(QFileDevice&, QIODevice::OpenMode, QString& reason)
{
    reason = ReadOnlyFolders::reason();
    return false;
}

QString ReadOnlyFolders::reason()
{
    return QString::fromLocal8Bit(std::strerror(EACCES));
}

qint64 SourcesFailPartWay::read(QFileDevice& file, char* data, qint64 size, QString& reason)
{
    if (file.pos() > 0) {
        reason = SourcesFailPartWay::reason();
        return -1;
    }
    // At position 0 it reads at most half the file, but never less than one byte: a 9-byte file
    // yields at most 4. Any read once the position has moved fails with the I/O error text.
    return file.read(data, qMin(size, qMax(qint64(1), file.size() / 2)));
}

QString SourcesFailPartWay::reason()
{
    return QString::fromLocal8Bit(std::strerror(EIO));
}

namespace {

sqlite3_vfs* g_plainVfs = nullptr;
sqlite3_vfs g_readOnlyVfs{};

int openForReading(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags,
                   int* outFlags)
{
    // Only the main database file is forced read-only; journals and temporary files still open as
    // requested.
    if (flags & SQLITE_OPEN_MAIN_DB)
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    return g_plainVfs->xOpen(g_plainVfs, name, file, flags, outFlags);
}

sqlite3_vfs g_unreadableVfs{};

int refuseToOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    // The main database fails to open with errno set to EACCES, and accessDenied reports EACCES as
    // the last error.
    if (flags & SQLITE_OPEN_MAIN_DB) {
        errno = EACCES;
        return SQLITE_CANTOPEN;
    }
    return g_plainVfs->xOpen(g_plainVfs, name, file, flags, outFlags);
}

int accessDenied(sqlite3_vfs*, int, char*)
{
    return EACCES;
}

// Holds every data file at the size it has when it is opened.
int holdSize(sqlite3* db, const char**, const sqlite3_api_routines*)
{
    // SQLite does not set this limit below a database's current page count, so the file can hold
    // what it has but cannot grow.
    return sqlite3_exec(db, "PRAGMA max_page_count = 1", nullptr, nullptr, nullptr);
}

} // namespace

ReadOnlyDataFiles::ReadOnlyDataFiles()
{
    // The plain VFS must be looked up before registering, because afterwards the default is the
    // replacement and openForReading would call itself.
    g_plainVfs = sqlite3_vfs_find(nullptr);
    g_readOnlyVfs = *g_plainVfs;
    g_readOnlyVfs.zName = "read-only-data-files";
    g_readOnlyVfs.xOpen = &openForReading;
    // The 1 makes the replacement the default VFS for connections opened after this.
    sqlite3_vfs_register(&g_readOnlyVfs, 1);
}

ReadOnlyDataFiles::~ReadOnlyDataFiles()
{
    sqlite3_vfs_unregister(&g_readOnlyVfs);
}

UnreadableDataFiles::UnreadableDataFiles()
{
    g_plainVfs = sqlite3_vfs_find(nullptr);
    g_unreadableVfs = *g_plainVfs;
    g_unreadableVfs.zName = "unreadable-data-files";
    g_unreadableVfs.xOpen = &refuseToOpen;
    g_unreadableVfs.xGetLastError = &accessDenied;
    sqlite3_vfs_register(&g_unreadableVfs, 1);
}

UnreadableDataFiles::~UnreadableDataFiles()
{
    sqlite3_vfs_unregister(&g_unreadableVfs);
}

QString UnreadableDataFiles::reason()
{
    return QString::fromLocal8Bit(std::strerror(EACCES));
}

DataFilesCannotGrow::DataFilesCannotGrow()
{
    // Each connection opened while this object lives runs holdSize, and the destructor cancels it.
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(&holdSize));
}

DataFilesCannotGrow::~DataFilesCannotGrow()
{
    sqlite3_cancel_auto_extension(reinterpret_cast<void (*)()>(&holdSize));
}

} // namespace testing_support

// Opening, reading and moving over a recordset's rows, finding and filtering them; and
// RowReader, which reads rows as a recordset does without keeping them. Writing them back is in
// RecordsetWrite.cpp.
#include "platform/data/Recordset.h"

#include "platform/data/Connection.h"
#include "platform/data/Criteria.h"
#include "platform/data/DataError.h"
#include "platform/data/NameKey.h"
#include "platform/data/RowStore.h"
#include "platform/data/RowStream.h"
#include "platform/data/Session.h"
#include "platform/data/Translator.h"

#include <sqlite3.h>

#include <QHash>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace data {

namespace {

// These messages are thrown by requireOpen and requireWritable, worded as the classic data objects
// word them.
const QString kClosed = QStringLiteral("Operation is not allowed when the object is closed.");
const QString kNotUpdatable = QStringLiteral(
    "Current Recordset does not support updating. This may be a limitation of the provider, or "
    "of the selected locktype.");

QString columnText(sqlite3_stmt* stmt, int column)
{
    // The text pointer is read before the byte count, the order SQLite needs for the count to
    // describe the UTF-8 form. Passing the length avoids scanning for a terminator.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return QString::fromUtf8(text, sqlite3_column_bytes(stmt, column));
}

// A value read from the file, typed as its column declares (computed columns as the
// translator typed them).
Variant readValue(sqlite3_stmt* stmt, int column, FieldType type)
{
    // Chooses first by the storage class SQLite reports for this cell, and only then by the
    // column's declared type. A cell stored in another form than its column declares still reads
    // sensibly, and NULL always gives a null variant.
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL:
        return Variant::null();
    case SQLITE_INTEGER: {
        const sqlite3_int64 i = sqlite3_column_int64(stmt, column);
        switch (type) {
        case FieldType::Boolean:
            return Variant(i != 0);
        case FieldType::Integer:
            // An Integer column yields a 16-bit value when the number fits and a 64-bit one
            // otherwise: 40000 becomes an int64 variant.
            if (i >= std::numeric_limits<std::int16_t>::min() &&
                i <= std::numeric_limits<std::int16_t>::max())
                return Variant(static_cast<std::int16_t>(i));
            return Variant::fromInt64(i);
        case FieldType::Double:
            return Variant(static_cast<double>(i));
        case FieldType::Currency:
            return Variant::currency(static_cast<double>(i));
        case FieldType::Date:
            return Variant::date(static_cast<double>(i));
        // A number stored in a Text column comes back as SQLite's text for it, for example "12".
        case FieldType::Text:
            return Variant(columnText(stmt, column));
        default:
            return Variant::fromInt64(i);
        }
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(stmt, column);
        switch (type) {
        case FieldType::Boolean:
            return Variant(d != 0.0);
        case FieldType::Currency:
            return Variant::currency(d);
        case FieldType::Date:
            return Variant::date(d);
        case FieldType::Text:
            return Variant(columnText(stmt, column));
        default:
            return Variant(d);
        }
    }
    // Text and blob cells are read as text, whatever the declared type.
    default:
        return Variant(columnText(stmt, column));
    }
}

bool writableLock(LockTypeEnum lock)
{
    // Only these three lock types allow writing. Read-only, which Open uses for an unspecified
    // lock, does not.
    return lock == adLockOptimistic || lock == adLockPessimistic || lock == adLockBatchOptimistic;
}

} // namespace

// Field, Fields -------------------------------------------------------------------------------

QString Field::Name() const
{
    // A Field holds only its recordset and column index. Every access goes through the recordset,
    // which checks that it is open and, for values, that there is a current row.
    return m_recordset->fieldName(m_index);
}

FieldType Field::Type() const
{
    return m_recordset->fieldType(m_index);
}

Variant Field::Value() const
{
    return m_recordset->fieldValue(m_index);
}

Variant Field::OriginalValue() const
{
    return m_recordset->originalFieldValue(m_index);
}

void Field::setValue(const Variant& value)
{
    m_recordset->setFieldValue(m_index, value);
}

int Fields::Count() const
{
    // Checked here because fieldCount itself quietly returns 0 when closed.
    m_recordset->requireOpen();
    return m_recordset->fieldCount();
}

Field Fields::Item(int index) const
{
    return Field(m_recordset, m_recordset->checkedIndex(index));
}

Field Fields::Item(const QString& name) const
{
    // The name is looked up through NameKey, the same key readRows builds byName with.
    return m_recordset->field(name);
}

// Recordset ------------------------------------------------------------------------------------

Recordset::Recordset(QObject* parent) : QObject(parent) {}

Recordset::~Recordset() = default;

void Recordset::requireOpen() const
{
    if (!m_open)
        throw DataError(kClosed, m_source);
}

void Recordset::requireWritable() const
{
    requireOpen();
    // Writing needs both a store that the translation allows to be written and a lock type that
    // writes.
    if (!m_store->writable || !writableLock(m_lockType))
        throw DataError(kNotUpdatable, m_source);
}

int Recordset::currentStoreRow() const
{
    // Returns the store index of the current row, or -1 while adding, after the current row was
    // deleted, or at BOF or EOF. syncView runs first, so rows added or deleted through a clone are
    // taken in before the position is read.
    if (!m_open || m_editMode == adEditAdd)
        return -1;
    syncView();
    if (m_deletedRow >= 0 || m_pos < 0 || m_pos >= static_cast<int>(m_view.size()))
        return -1;
    return m_view[static_cast<std::size_t>(m_pos)];
}

void Recordset::requireCurrentRow() const
{
    requireOpen();
    // A row being added counts as current, though no store row backs it yet.
    if (m_editMode == adEditAdd)
        return;
    if (currentStoreRow() < 0)
        throw DataError(detail::kNoCurrentRow, m_source);
}

int Recordset::fieldCount() const
{
    return m_open ? static_cast<int>(m_store->columns.size()) : 0;
}

QString Recordset::fieldName(int field) const
{
    requireOpen();
    return m_store->columns[static_cast<std::size_t>(field)].name;
}

FieldType Recordset::fieldType(int field) const
{
    requireOpen();
    return m_store->columns[static_cast<std::size_t>(field)].type;
}

int Recordset::fieldIndex(const QString& name) const
{
    // Returns -1 when closed or when the name is unknown. With duplicate column names the first
    // wins, because readRows enters only the first.
    if (!m_open)
        return -1;
    return m_store->byName.value(NameKey(name), -1);
}

int Recordset::checkedIndex(int index) const
{
    requireOpen();
    if (index < 0 || index >= fieldCount())
        throw DataError(QStringLiteral("Item cannot be found in the collection corresponding to "
                                       "the requested name or ordinal: %1")
                            .arg(index),
                        m_source);
    return index;
}

Field Recordset::field(const QString& name)
{
    requireOpen();
    const int i = fieldIndex(name);
    if (i < 0)
        throw DataError(QStringLiteral("Item cannot be found in the collection corresponding to "
                                       "the requested name or ordinal: %1")
                            .arg(name),
                        m_source);
    return Field(this, i);
}

Variant Recordset::fieldValue(int field) const
{
    requireCurrentRow();
    const auto f = static_cast<std::size_t>(field);
    // While adding, every field reads from the pending values. While editing, only fields already
    // changed do; the others come from the stored row.
    if (m_editMode == adEditAdd || (m_editMode == adEditInProgress && m_changed[f]))
        return m_pending[f];
    return m_store->values(static_cast<std::size_t>(currentStoreRow()))[f];
}

Variant Recordset::originalFieldValue(int field) const
{
    requireCurrentRow();
    // A row being added has no original values, so each field reads as null.
    if (m_editMode == adEditAdd)
        return Variant::null();
    return m_store->values(
        static_cast<std::size_t>(currentStoreRow()))[static_cast<std::size_t>(field)];
}

// Opening and reading ----------------------------------------------------------------------------

std::shared_ptr<detail::RowStore> Recordset::readRows(bool& executedAction)
{
    // Translates the Jet text against the session's catalog and reads every row at once. An action
    // statement runs at once and returns nullptr with executedAction set. A query uses its
    // updatable form only when the translation allows updating and the lock type writes. That form
    // carries the row id as its last column.
    detail::Session& session = *m_session;
    session.requireOpen();
    auto store = std::make_shared<detail::RowStore>();
    store->catalog = session.sharedCatalog();
    store->translation = Translator::translate(session.catalog(), m_source);
    const Translation& t = *store->translation;
    executedAction = t.kind != Translation::Kind::Select;
    if (executedAction) {
        auto stmt = session.prepare(t.sql, m_source);
        if (sqlite3_step(stmt.get()) != SQLITE_DONE)
            session.fail(m_source, t.sql);
        return nullptr;
    }

    store->writable = t.updatable() && writableLock(m_lockType);
    const QString& sql = store->writable ? t.updatableSql : t.sql;
    auto stmt = session.prepare(sql, m_source);
    sqlite3_stmt* s = stmt.get();
    const int count = sqlite3_column_count(s);
    store->columns = t.columns;
    // The expected count is visible columns plus hidden columns, plus one for the row id when
    // writable: 3 visible and 1 hidden, writable, gives 5.
    const int extra = t.hiddenColumns + (store->writable ? 1 : 0);
    if (count != static_cast<int>(t.columns.size()) + extra) {
        // The statement's columns are not those the translation expected: take them as SQLite
        // names them and read each value by its stored form.
        store->writable = false;
        store->columns.clear();
        for (int c = 0; c < count - t.hiddenColumns; ++c)
            store->columns.push_back(
                {QString::fromUtf8(sqlite3_column_name(s, c)), FieldType::Unknown, -1});
    }
    const int visible = static_cast<int>(store->columns.size());
    // Only the first column with a given name is entered, so a lookup of "x" on a statement with
    // two "x" columns finds the first.
    for (int c = 0; c < visible; ++c) {
        const NameKey key(store->columns[static_cast<std::size_t>(c)].name);
        if (!store->byName.contains(key))
            store->byName.insert(key, c);
    }

    int rc;
    // Cells go into one flat list, each row's visible columns in order. Each row records its row
    // id (0 when read-only) and starts out not deleted.
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        for (int c = 0; c < visible; ++c)
            store->cells.push_back(
                readValue(s, c, store->columns[static_cast<std::size_t>(c)].type));
        store->rows.push_back({store->writable ? sqlite3_column_int64(s, count - 1) : 0, false});
    }
    if (rc != SQLITE_DONE)
        session.fail(m_source, sql);
    return store;
}

void Recordset::Open(const QString& source, Connection& connection, CursorTypeEnum cursorType,
                     LockTypeEnum lockType, int)
{
    if (m_open)
        throw DataError(QStringLiteral("Operation is not allowed when the object is open."),
                        source);
    if (!connection.session())
        throw DataError(QStringLiteral("The connection is not open."), source);
    m_session = connection.session();
    m_source = source;
    // A client-side cursor is always static, and an unspecified lock becomes read-only.
    m_cursorType = connection.CursorLocation() == adUseClient ? adOpenStatic : cursorType;
    m_lockType = lockType == adLockUnspecified ? adLockReadOnly : lockType;
    bool action = false;
    std::shared_ptr<detail::RowStore> store;
    // If reading throws, the session is dropped again and the error passes on, so the recordset
    // stays closed.
    try {
        store = readRows(action);
    } catch (...) {
        m_session.reset();
        throw;
    }
    // An action statement leaves the recordset closed, since there are no rows to hold.
    if (action) {
        m_session.reset();
        return;
    }
    m_store = std::move(store);
    m_open = true;
    m_editMode = adEditNone;
    m_filter.reset();
    rebuildView();
    // Position 0 is the first row, or EOF at once when the view is empty.
    m_pos = 0;
    emit rowsChanged();
    emit moveComplete(adRsnMove);
}

void Recordset::Close()
{
    if (!m_open)
        return;
    m_open = false;
    m_editMode = adEditNone;
    m_pending.clear();
    m_changed.clear();
    m_view.clear();
    m_filter.reset();
    m_lastFind.reset();
    m_pinned.clear();
    m_conflictRow = -1;
    // Only this recordset's reference to the store is dropped, so clones keep the rows they share.
    m_store.reset();
    m_session.reset();
    emit rowsChanged();
}

void Recordset::Requery(int)
{
    requireOpen();
    emit flushRequested();
    emit willMove(adRsnRequery);
    // A pending edit is saved before the rows are read again, so it is written against the old
    // store.
    saveIfEditing();
    bool action = false;
    m_store = readRows(action);
    m_conflictRow = -1;
    m_lastFind.reset();
    // The filter is built again from its text, so its field names are resolved against the columns
    // just read.
    if (m_filter)
        m_filter = std::make_shared<Criteria>(
            m_filter->text(), [this](const QString& name) { return fieldIndex(name); });
    // Pinned rows are indexes into the old store, so they are dropped.
    m_pinned.clear();
    rebuildView();
    m_pos = 0;
    emit rowsChanged();
    emit moveComplete(adRsnRequery);
}

std::vector<Variant> Recordset::refreshRow(qint64 rowid)
{
    // Reads one row again by its row id, using the translation's refresh statement. Returns an
    // empty list when no row has that id any more; other failures go to the session's fail.
    const Translation& t = *m_store->translation;
    auto stmt = m_session->prepare(t.refreshSql, m_source);
    sqlite3_bind_int64(stmt.get(), 1, rowid);
    std::vector<Variant> values;
    const int rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const auto& columns = m_store->columns;
        values.reserve(columns.size());
        for (std::size_t c = 0; c < columns.size(); ++c)
            values.push_back(readValue(stmt.get(), static_cast<int>(c), columns[c].type));
    } else if (rc != SQLITE_DONE) {
        m_session->fail(m_source, t.refreshSql);
    }
    return values;
}

// The view --------------------------------------------------------------------------------------

void Recordset::rebuildView()
{
    // Walks the store in order, so m_view holds store indexes in ascending order, which
    // viewIndexOf and syncView's lower_bound rely on. Deleted rows never show. Pinned rows, which
    // m_pinned keeps sorted for binary_search, show even when the filter would hide them. The
    // recorded size, generation and deletion count let syncView tell later what changed.
    m_view.clear();
    const auto& rows = m_store->rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].deleted)
            continue;
        const bool pinned =
            std::binary_search(m_pinned.begin(), m_pinned.end(), static_cast<int>(i));
        if (m_filter && !pinned && !m_filter->matches(m_store->values(i)))
            continue;
        m_view.push_back(static_cast<int>(i));
    }
    m_viewStoreSize = rows.size();
    m_viewGeneration = m_store->generation;
    m_viewDeletions = m_store->deletions;
    m_deletedRow = -1;
}

// Takes in rows added or deleted through this recordset or another sharing its rows. Rows that
// were visible stay visible (an edit does not hide a row until the filter is set again); new
// rows show when they match the filter or were added here.
void Recordset::syncView() const
{
    // Returns at once while the store's generation is unchanged. Otherwise it updates the view
    // members, even when called from const readers such as EOF.
    if (!m_open || m_viewGeneration == m_store->generation)
        return;
    const auto& rows = m_store->rows;
    const int oldSize = static_cast<int>(m_view.size());
    const int current = m_deletedRow < 0 && m_pos >= 0 && m_pos < oldSize
                            ? m_view[static_cast<std::size_t>(m_pos)]
                            : -1;
    auto showsNewRow = [&](std::size_t i) {
        if (rows[i].deleted)
            return false;
        const bool pinned =
            std::binary_search(m_pinned.begin(), m_pinned.end(), static_cast<int>(i));
        return !m_filter || pinned || m_filter->matches(m_store->values(i));
    };
    if (m_viewDeletions == m_store->deletions) {
        // Rows were only added: they follow every row shown, so the view just grows.
        const bool wasAtEnd = m_pos >= oldSize && m_deletedRow < 0;
        for (std::size_t i = m_viewStoreSize; i < rows.size(); ++i)
            if (showsNewRow(i))
                m_view.push_back(static_cast<int>(i));
        m_viewStoreSize = rows.size();
        m_viewGeneration = m_store->generation;
        // A recordset that stood at EOF stays at EOF after the new rows, rather than landing on
        // the first of them.
        if (wasAtEnd && m_pos >= 0)
            m_pos = static_cast<int>(m_view.size());
        return;
    }
    // With deletions, the surviving view rows keep their order and new rows follow. The result
    // stays ascending, because added rows have indexes at or above the old store size.
    std::vector<int> view;
    view.reserve(m_view.size() + (rows.size() - m_viewStoreSize));
    for (int i : m_view) {
        if (!rows[static_cast<std::size_t>(i)].deleted)
            view.push_back(i);
    }
    for (std::size_t i = m_viewStoreSize; i < rows.size(); ++i) {
        if (showsNewRow(i))
            view.push_back(static_cast<int>(i));
    }
    // Example: the view is [2,5,9] at position 1 (row 5), and another recordset deletes row 5. The
    // view becomes [2,9], lower_bound finds 9 at index 1, and m_deletedRow becomes 5, so there is
    // no current row and MoveNext lands on row 9.
    const int gapRow = m_deletedRow >= 0 ? m_deletedRow : current;
    const bool wasAtEnd = m_pos >= oldSize && m_deletedRow < 0;
    m_view = std::move(view);
    m_viewStoreSize = rows.size();
    m_viewGeneration = m_store->generation;
    m_viewDeletions = m_store->deletions;
    // A recordset at BOF keeps position -1.
    if (m_pos < 0 && m_deletedRow < 0)
        return;
    if (wasAtEnd) {
        m_pos = static_cast<int>(m_view.size());
        return;
    }
    const auto at = std::lower_bound(m_view.begin(), m_view.end(), gapRow);
    m_pos = static_cast<int>(at - m_view.begin());
    if (at != m_view.end() && *at == gapRow)
        m_deletedRow = -1;
    else
        m_deletedRow = gapRow; // the current row is gone; m_pos is where the next one stands
}

int Recordset::viewIndexOf(int storeRow) const
{
    // Binary search over the ascending view; returns -1 when the store row is hidden or deleted.
    const auto at = std::lower_bound(m_view.begin(), m_view.end(), storeRow);
    return at != m_view.end() && *at == storeRow ? static_cast<int>(at - m_view.begin()) : -1;
}

bool Recordset::EOF() const
{
    if (!m_open)
        return true;
    // While adding, neither EOF nor BOF holds. Neither holds in the gap left by a deleted current
    // row either, though there is no current row then.
    if (m_editMode == adEditAdd)
        return false;
    syncView();
    if (m_deletedRow >= 0)
        return false;
    return m_view.empty() || m_pos >= static_cast<int>(m_view.size());
}

bool Recordset::BOF() const
{
    if (!m_open)
        return true;
    if (m_editMode == adEditAdd)
        return false;
    syncView();
    if (m_deletedRow >= 0)
        return false;
    return m_view.empty() || m_pos < 0;
}

int Recordset::RecordCount() const
{
    requireOpen();
    syncView();
    // Counts the rows the view shows, without a row being added.
    return static_cast<int>(m_view.size());
}

int Recordset::visibleRowCount() const
{
    if (!m_open)
        return 0;
    syncView();
    // A row being added counts as one more at the end, where currentVisibleRow and valueAt place
    // it.
    return static_cast<int>(m_view.size()) + (m_editMode == adEditAdd ? 1 : 0);
}

int Recordset::currentVisibleRow() const
{
    if (!m_open)
        return -1;
    syncView();
    if (m_editMode == adEditAdd)
        return static_cast<int>(m_view.size());
    if (m_deletedRow >= 0 || m_pos < 0 || m_pos >= static_cast<int>(m_view.size()))
        return -1;
    return m_pos;
}

Variant Recordset::valueAt(int row, int field) const
{
    if (!m_open)
        return Variant();
    syncView();
    const auto f = static_cast<std::size_t>(field);
    if (m_editMode == adEditAdd && row == static_cast<int>(m_view.size()))
        return m_pending[f];
    if (row < 0 || row >= static_cast<int>(m_view.size()))
        return Variant();
    // During an edit only the current row shows pending changes; every other row shows stored
    // values.
    if (m_editMode == adEditInProgress && row == m_pos && m_deletedRow < 0 && m_changed[f])
        return m_pending[f];
    return m_store->values(static_cast<std::size_t>(m_view[static_cast<std::size_t>(row)]))[f];
}

int Recordset::AbsolutePosition() const
{
    // Positions are 1-based, so view index 0 gives 1. The position is unknown while adding or in a
    // deleted row's gap.
    if (!m_open || m_editMode == adEditAdd)
        return adPosUnknown;
    syncView();
    if (m_deletedRow >= 0)
        return adPosUnknown;
    if (m_view.empty() || m_pos >= static_cast<int>(m_view.size()))
        return adPosEOF;
    if (m_pos < 0)
        return adPosBOF;
    return m_pos + 1;
}

void Recordset::setAbsolutePosition(int position)
{
    requireOpen();
    syncView();
    // Positions are 1-based here too: 1 is the first visible row.
    if (position < 1 || position > static_cast<int>(m_view.size()))
        throw DataError(QStringLiteral("The position %1 lies outside the recordset.").arg(position),
                        m_source);
    navigate(Target::Row, position - 1, adRsnMove);
}

Variant Recordset::Bookmark() const
{
    requireCurrentRow();
    if (m_editMode == adEditAdd)
        throw DataError(QStringLiteral("A row that is being added has no bookmark yet."), m_source);
    // A bookmark is the store index plus one, as a number. It stays valid when the filter changes,
    // and clones that share the store accept each other's bookmarks.
    return Variant(static_cast<double>(currentStoreRow() + 1));
}

int Recordset::storeRowOfBookmark(const Variant& bookmark) const
{
    // A value that is not a number reads as 0 and so fails.
    const double n = bookmark.hasNumber() ? bookmark.number() : 0.0;
    const int row = static_cast<int>(n) - 1;
    // Fractions, out-of-range numbers and deleted rows are rejected: 3.0 names store row 2, while
    // 2.5 fails.
    if (n != std::trunc(n) || row < 0 || row >= static_cast<int>(m_store->rows.size()) ||
        m_store->rows[static_cast<std::size_t>(row)].deleted)
        throw DataError(QStringLiteral("The bookmark is invalid."), m_source);
    return row;
}

void Recordset::setBookmark(const Variant& bookmark)
{
    requireOpen();
    syncView();
    const int index = viewIndexOf(storeRowOfBookmark(bookmark));
    // A row that exists but is hidden by the filter cannot be reached by bookmark.
    if (index < 0)
        throw DataError(QStringLiteral("The bookmark names a row that the filter hides."),
                        m_source);
    navigate(Target::Row, index, adRsnMove);
}

// Moving ------------------------------------------------------------------------------------------

void Recordset::saveIfEditing()
{
    if (m_editMode != adEditNone)
        Update();
}

// Every move first asks listeners to flush their edits and announces the move. It then saves a
// pending edit unless staying, takes in other recordsets' changes, clamps the target to -1 (BOF)
// .. size (EOF), and clears any deleted-row gap.
void Recordset::navigate(Target target, int n, EventReasonEnum reason)
{
    requireOpen();
    emit flushRequested();
    emit willMove(reason);
    if (target != Target::Stay)
        saveIfEditing();
    syncView();
    const int size = static_cast<int>(m_view.size());
    const bool deleted = m_deletedRow >= 0;
    int to = m_pos;
    switch (target) {
    case Target::First:
        // First and Last on an empty view keep the position.
        to = size == 0 ? m_pos : 0;
        break;
    case Target::Last:
        to = size == 0 ? m_pos : size - 1;
        break;
    case Target::Next:
        // After the current row was deleted, m_pos already names the next row, so Next stays there
        // and a forward Relative move counts one less. Move 1 in view [2,9], with the gap at index
        // 1, lands on row 9.
        to = deleted ? m_pos : m_pos + 1;
        break;
    case Target::Previous:
        to = m_pos - 1;
        break;
    case Target::Relative:
        to = deleted && n > 0 ? m_pos + n - 1 : m_pos + n;
        break;
    case Target::Row:
        to = n;
        break;
    case Target::Stay:
        break;
    }
    if (target != Target::Stay) {
        m_pos = std::clamp(to, -1, size);
        m_deletedRow = -1;
    }
    emit moveComplete(reason);
}

void Recordset::MoveFirst()
{
    navigate(Target::First, 0, adRsnMoveFirst);
}

void Recordset::MoveLast()
{
    navigate(Target::Last, 0, adRsnMoveLast);
}

void Recordset::MoveNext()
{
    requireOpen();
    // Moving on from EOF, or back from BOF, is an error rather than a no-op.
    if (EOF())
        throw DataError(detail::kNoCurrentRow, m_source);
    navigate(Target::Next, 0, adRsnMoveNext);
}

void Recordset::MovePrevious()
{
    requireOpen();
    if (BOF())
        throw DataError(detail::kNoCurrentRow, m_source);
    navigate(Target::Previous, 0, adRsnMovePrevious);
}

void Recordset::Move(int numRecords, BookmarkEnum start)
{
    requireOpen();
    // From the first or last row the count is an offset from that row: adBookmarkLast with -1 on
    // five rows goes to index 3. An empty view goes to 0, which is EOF.
    if (start == adBookmarkFirst || start == adBookmarkLast) {
        syncView();
        const int size = static_cast<int>(m_view.size());
        const int from = start == adBookmarkFirst ? 0 : size - 1;
        navigate(Target::Row, size == 0 ? 0 : from + numRecords, adRsnMove);
        return;
    }
    // A zero move fires the events but neither saves an edit nor moves.
    if (numRecords == 0) {
        navigate(Target::Stay, 0, adRsnMove);
        return;
    }
    if ((numRecords > 0 && EOF()) || (numRecords < 0 && BOF()))
        throw DataError(detail::kNoCurrentRow, m_source);
    navigate(Target::Relative, numRecords, adRsnMove);
}

// Finding and filtering ---------------------------------------------------------------------------

void Recordset::Find(const QString& criteria, int skipRecords, SearchDirectionEnum direction,
                     BookmarkEnum start)
{
    requireOpen();
    emit flushRequested();
    saveIfEditing();
    syncView();
    const int size = static_cast<int>(m_view.size());
    int from;
    // In a deleted row's gap, a forward search starts at the row after the gap and a backward
    // search at the row before. From BOF or EOF the search starts at the nearest end. Otherwise
    // the current row itself is the first candidate.
    if (start == adBookmarkFirst)
        from = 0;
    else if (start == adBookmarkLast)
        from = size - 1;
    else if (m_deletedRow >= 0)
        from = direction == adSearchBackward ? m_pos - 1 : m_pos;
    else if (m_pos < 0)
        from = direction == adSearchBackward ? -1 : 0;
    else if (m_pos >= size)
        from = direction == adSearchBackward ? size - 1 : size;
    else
        from = m_pos;
    findFrom(criteria, skipRecords, direction, from);
}

void Recordset::Find(const QString& criteria, int skipRecords, SearchDirectionEnum direction,
                     const Variant& startBookmark)
{
    requireOpen();
    emit flushRequested();
    saveIfEditing();
    syncView();
    const int from = viewIndexOf(storeRowOfBookmark(startBookmark));
    if (from < 0)
        throw DataError(QStringLiteral("The bookmark names a row that the filter hides."),
                        m_source);
    findFrom(criteria, skipRecords, direction, from);
}

void Recordset::findFrom(const QString& criteria, int skipRecords, SearchDirectionEnum direction,
                         int from)
{
    // The parsed criteria are kept and reused while the same text is searched for again.
    if (!m_lastFind || m_lastFind->text() != criteria)
        m_lastFind = std::make_shared<Criteria>(
            criteria, [this](const QString& name) { return fieldIndex(name); });
    const int size = static_cast<int>(m_view.size());
    const int step = direction == adSearchBackward ? -1 : 1;
    // skipRecords rows are passed over in the search's direction before the first test: with a
    // skip of 1, a forward search begins at the row after from.
    for (int i = from + skipRecords * step; i >= 0 && i < size; i += step) {
        const int storeRow = m_view[static_cast<std::size_t>(i)];
        if (m_lastFind->matches(m_store->values(static_cast<std::size_t>(storeRow)))) {
            navigate(Target::Row, i, adRsnMove);
            return;
        }
    }
    // With no match, a forward search leaves the recordset at EOF and a backward search at BOF.
    navigate(Target::Row, step > 0 ? size : -1, adRsnMove);
}

QString Recordset::Filter() const
{
    return m_filter ? m_filter->text() : QString();
}

void Recordset::applyFilter(std::shared_ptr<Criteria> filter)
{
    emit flushRequested();
    emit willMove(adRsnMove);
    saveIfEditing();
    m_filter = std::move(filter);
    // A new filter clears the pinned rows and shows its matches from the first one.
    m_pinned.clear();
    rebuildView();
    m_pos = 0;
    emit rowsChanged();
    emit moveComplete(adRsnMove);
}

void Recordset::setFilter(const QString& criteria)
{
    requireOpen();
    std::shared_ptr<Criteria> filter;
    // Blank or whitespace-only criteria remove the filter.
    if (!criteria.trimmed().isEmpty())
        filter = std::make_shared<Criteria>(
            criteria, [this](const QString& name) { return fieldIndex(name); });
    applyFilter(std::move(filter));
}

std::unique_ptr<Recordset> Recordset::Clone(LockTypeEnum lockType)
{
    // The clone shares the session and the row store, so rows added or deleted through either show
    // in the other at its next syncView. It has its own view and position, starts on the first row
    // with no filter, and emits no signals. An unspecified lock keeps this recordset's lock.
    requireOpen();
    auto clone = std::make_unique<Recordset>();
    clone->m_session = m_session;
    clone->m_store = m_store;
    clone->m_source = m_source;
    clone->m_cursorType = m_cursorType;
    clone->m_lockType = lockType == adLockUnspecified ? m_lockType : lockType;
    clone->m_unchecked = m_unchecked;
    clone->m_removedMarker = m_removedMarker;
    clone->m_open = true;
    clone->rebuildView();
    clone->m_pos = 0;
    return clone;
}

// Reading one row at a time -----------------------------------------------------------------------

struct RowReader::State {
    std::shared_ptr<detail::Session> session; // outlives the statement
    QString jetSql;
    std::shared_ptr<const Translation> translation;
    // Held in an optional so the statement can be prepared once the translation is known.
    std::optional<detail::Session::Statement> statement;
    QStringList names;
    std::vector<FieldType> types;
    // Holds the current row and is overwritten by each next(), so a reference taken from values()
    // shows the new row after every call.
    std::vector<Variant> values;
};

RowReader::RowReader(Connection& connection, const QString& jetSql) : m_state(new State)
{
    State& s = *m_state;
    s.session = connection.session();
    if (!s.session)
        throw DataError(QStringLiteral("The connection is not open."), jetSql);
    s.session->requireOpen();
    s.jetSql = jetSql;
    s.translation = Translator::translate(s.session->catalog(), jetSql);
    const Translation& t = *s.translation;
    // Only queries are accepted. The plain statement, without a row id, is used, so the expected
    // column count is visible plus hidden columns only.
    if (t.kind != Translation::Kind::Select)
        throw DataError(QStringLiteral("The statement returns no rows."), jetSql);
    s.statement.emplace(s.session->prepare(t.sql, jetSql));
    sqlite3_stmt* stmt = s.statement->get();
    const int count = sqlite3_column_count(stmt);
    // As a recordset reads them: the columns the translation expected, or else those SQLite
    // names, each read by its stored form.
    if (count == static_cast<int>(t.columns.size()) + t.hiddenColumns) {
        for (const OutputColumn& column : t.columns) {
            s.names << column.name;
            s.types.push_back(column.type);
        }
    } else {
        for (int c = 0; c < count - t.hiddenColumns; ++c) {
            s.names << QString::fromUtf8(sqlite3_column_name(stmt, c));
            s.types.push_back(FieldType::Unknown);
        }
    }
    // Sized once, so next() assigns each value in place.
    s.values.resize(s.types.size());
}

RowReader::~RowReader() = default;

const QStringList& RowReader::names() const
{
    return m_state->names;
}

const std::vector<Variant>& RowReader::values() const
{
    return m_state->values;
}

bool RowReader::next()
{
    State& s = *m_state;
    sqlite3_stmt* stmt = s.statement->get();
    const int rc = sqlite3_step(stmt);
    // Returns false once the statement is done. Any code other than a row goes to the session's
    // fail, with both the Jet text and the SQLite text.
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        s.session->fail(s.jetSql, s.translation->sql);
    for (std::size_t c = 0; c < s.types.size(); ++c)
        s.values[c] = readValue(stmt, static_cast<int>(c), s.types[c]);
    return true;
}

} // namespace data

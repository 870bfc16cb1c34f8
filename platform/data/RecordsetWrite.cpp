// Writing a recordset's rows back to the file: field changes, AddNew, Update with its check for
// another user's change, CancelUpdate and Delete; and RowWriter, which adds rows as AddNew and
// Update store them. Opening, reading and moving are in Recordset.cpp.
#include "platform/data/Recordset.h"

#include "platform/data/Connection.h"
#include "platform/data/DataError.h"
#include "platform/data/LocaleText.h"
#include "platform/data/RowStore.h"
#include "platform/data/RowStream.h"
#include "platform/data/Session.h"
#include "platform/data/Translator.h"

#include <sqlite3.h>

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <optional>

namespace data {

namespace {

// Wraps a name in double quotes for SQL and doubles any quote inside it, so a"b becomes "a""b" and
// cannot end the identifier early.
QString quoted(const QString& name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// Binds one value to a 1-based parameter by its variant type. Empty and Null both become SQL NULL,
// text is bound as UTF-8, and Yes/No and the whole-number types are bound as 64-bit integers.
// Every other type, such as double, currency or date, is bound as a double.
void bindValue(sqlite3_stmt* stmt, int index, const Variant& v)
{
    switch (v.type()) {
    case Variant::Type::Empty:
    case Variant::Type::Null:
        sqlite3_bind_null(stmt, index);
        break;
    case Variant::Type::String: {
        const QByteArray utf8 = v.text().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because the local UTF-8 array is destroyed
        // when this case ends.
        sqlite3_bind_text(stmt, index, utf8.constData(), static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT);
        break;
    }
    case Variant::Type::Boolean:
    case Variant::Type::Integer:
    case Variant::Type::Long:
        sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(v.number()));
        break;
    default:
        sqlite3_bind_double(stmt, index, v.number());
        break;
    }
}

// Marked noreturn, so callers such as the number lambda below need no return value after calling
// it.
[[noreturn]] void mismatch(const Variant& v, const ColumnInfo& column)
{
    throw DataError(
        QStringLiteral("The value %1 does not fit the field %2 (%3).")
            .arg(v.debugString(), column.name, QLatin1String(fieldTypeName(column.type))));
}

// A value as the column keeps it: Yes/No as -1/0 and never Null, whole numbers rounded half
// to even and range-checked, money to 4 places, dates from date values, numbers or date text.
Variant normalizeForColumn(const Variant& v, const ColumnInfo& column)
{
    // Empty and Null need no conversion: a Yes/No column stores False in their place, and every
    // other type stores Null.
    if (v.isEmpty() || v.isNull())
        return column.type == FieldType::Boolean ? Variant(false) : Variant::null();
    // Text holding only spaces counts as blank; number, date and whole-number columns store it as
    // Null, and a Yes/No column stores it as False.
    const bool blank = v.isString() && v.text().trimmed().isEmpty();
    // Text is read with the locale number parser, and text it cannot read throws the mismatch
    // error; a non-text value gives its numeric value directly, so a date gives its serial number.
    auto number = [&]() -> double {
        if (!v.isString())
            return v.number();
        const auto n = text::parseNumber(v.text());
        if (!n)
            mismatch(v, column);
        return *n;
    };
    switch (column.type) {
    case FieldType::Boolean: {
        // Only True, Yes, False and No are recognised here, in any case and with spaces trimmed;
        // other text falls through to number(), so "5" gives True and "abc" throws.
        if (v.isString()) {
            const QString t = v.text().trimmed();
            if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0)
                return Variant(true);
            if (blank || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 ||
                t.compare(QLatin1String("No"), Qt::CaseInsensitive) == 0)
                return Variant(false);
        }
        return Variant(number() != 0.0);
    }
    case FieldType::Integer:
    case FieldType::Long: {
        if (blank)
            return Variant::null();
        // With the default rounding mode, nearbyint gives 2 for 2.5 and 4 for 3.5.
        const double r = std::nearbyint(number());
        const bool small = column.type == FieldType::Integer;
        const double lo = small ? -32768.0 : -2147483648.0;
        const double hi = small ? 32767.0 : 2147483647.0;
        // The range check runs on the rounded value, so 32767.4 becomes 32767 and fits an Integer
        // column, while 32767.5 becomes 32768 and is refused; NaN and infinities fail the isfinite
        // test.
        if (!std::isfinite(r) || r < lo || r > hi)
            mismatch(v, column);
        return small ? Variant(static_cast<std::int16_t>(r))
                     : Variant(static_cast<std::int32_t>(r));
    }
    case FieldType::Double:
        return blank ? Variant::null() : Variant(number());
    case FieldType::Currency:
        return blank ? Variant::null() : Variant::currency(number());
    case FieldType::Date: {
        if (blank)
            return Variant::null();
        // Text dates go through the locale date parser; a number is taken directly as the date's
        // serial value.
        if (v.isString()) {
            const auto d = text::parseDate(v.text());
            if (!d)
                mismatch(v, column);
            return Variant::date(*d);
        }
        return Variant::date(v.number());
    }
    // A Text column turns every value into text: dates in general date form, Yes/No as True or
    // False, and numbers through the locale number formatter.
    case FieldType::Text:
        if (v.isString())
            return v;
        if (v.isDate())
            return Variant(text::formatGeneralDate(v.number()));
        if (v.isBoolean())
            return Variant(v.number() != 0.0 ? QStringLiteral("True") : QStringLiteral("False"));
        return Variant(text::formatNumber(v.number()));
    // Unknown column types fall out of the switch, and their value is kept unchanged.
    case FieldType::Unknown:
        break;
    }
    return v;
}

// A field counts as Yes only when it holds a non-zero number; Null and Empty are tested first, so
// number() is not called for them.
bool isYes(const Variant& v)
{
    return !v.isNull() && !v.isEmpty() && v.number() != 0.0;
}

// Holds the data file's write lock while a row is compared and written: its own transaction,
// or a savepoint inside the caller's. Rolled back unless committed.
class WriteScope {
public:
    // With no transaction open, BEGIN IMMEDIATE takes the write lock at once rather than at the
    // first write. Inside the caller's transaction a savepoint is used instead, so only this row's
    // work can be undone and the caller's transaction keeps running.
    explicit WriteScope(detail::Session& session)
        : m_session(session), m_outer(session.transactionDepth == 0)
    {
        detail::runSimple(m_session, m_outer ? "BEGIN IMMEDIATE" : "SAVEPOINT jet_row");
    }
    // Runs when commit was not reached, for example when a conflict throws. ROLLBACK TO leaves the
    // savepoint on the stack, so RELEASE follows to remove it. sqlite3_exec's result is ignored
    // because a destructor must not throw.
    ~WriteScope()
    {
        if (m_done || !m_session.isOpen())
            return;
        const char* undo = m_outer ? "ROLLBACK" : "ROLLBACK TO jet_row; RELEASE jet_row";
        sqlite3_exec(m_session.db(), undo, nullptr, nullptr, nullptr);
    }
    // Copies are not allowed, so the rollback or commit can happen only once.
    WriteScope(const WriteScope&) = delete;
    WriteScope& operator=(const WriteScope&) = delete;

    // m_done is set only after runSimple returns, so if runSimple leaves by an exception the
    // destructor still undoes the work.
    void commit()
    {
        detail::runSimple(m_session, m_outer ? "COMMIT" : "RELEASE jet_row");
        m_done = true;
    }

private:
    detail::Session& m_session;
    // True when this scope began the transaction itself, false when it used a savepoint.
    bool m_outer;
    bool m_done = false;
};

} // namespace

// Writing -----------------------------------------------------------------------------------------

void Recordset::setFieldValue(int field, const Variant& value)
{
    requireWritable();
    requireCurrentRow();
    const auto& columns = m_store->columns;
    const OutputColumn& out = columns[static_cast<std::size_t>(field)];
    // A negative baseColumn marks an output column with no table column behind it.
    if (out.baseColumn < 0)
        throw DataError(
            QStringLiteral("The field %1 is computed and cannot be updated.").arg(out.name),
            m_source);
    const TableInfo& table = *m_store->translation->baseTable;
    const ColumnInfo& column = table.columns[static_cast<std::size_t>(out.baseColumn)];
    // The value is converted before any state changes, so a mismatch throws with the edit
    // untouched.
    const Variant stored = normalizeForColumn(value, column);
    // A column that aliases the rowid can be set only while adding a row; otherwise, writing the
    // value it already holds is accepted and does nothing, and any other value is refused.
    if (column.rowidAlias && m_editMode != adEditAdd) {
        if (stored == fieldValue(field))
            return;
        throw DataError(QStringLiteral("The field %1 cannot be changed.").arg(column.name),
                        m_source);
    }
    // The first change to a row starts the edit: pending values and change flags are sized to the
    // output columns, and willChangeRecord fires once with adRsnFirstChange.
    if (m_editMode == adEditNone) {
        m_editMode = adEditInProgress;
        m_pending.assign(columns.size(), Variant());
        m_changed.assign(columns.size(), 0);
        emit willChangeRecord(adRsnFirstChange);
    }
    // Every output column showing the same table column gets the value, so a field selected twice
    // stays consistent, and Update writes it only once.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].baseColumn == out.baseColumn) {
            m_pending[i] = stored;
            m_changed[i] = 1;
        }
    }
    emit fieldChangeComplete(field);
}

void Recordset::AddNew()
{
    requireWritable();
    emit flushRequested();
    saveIfEditing();
    emit willMove(adRsnAddNew);
    // Remembers the store row shown before the add, so CancelUpdate can return to it.
    m_rowBeforeAdd = currentStoreRow();
    const auto& columns = m_store->columns;
    const TableInfo& table = *m_store->translation->baseTable;
    // The new row starts with Null in every field, and table defaults then fill the columns that
    // have one. The change flags stay 0, so a default left unchanged is not part of the INSERT and
    // the table's own default applies.
    m_pending.assign(columns.size(), Variant::null());
    m_changed.assign(columns.size(), 0);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].baseColumn < 0)
            continue;
        const Variant& d =
            table.columns[static_cast<std::size_t>(columns[i].baseColumn)].defaultValue;
        if (!d.isEmpty())
            m_pending[i] = d;
    }
    m_editMode = adEditAdd;
    m_deletedRow = -1;
    emit rowsChanged();
    emit moveComplete(adRsnAddNew);
}

void Recordset::Update()
{
    requireOpen();
    emit flushRequested();
    // With no edit under way this returns quietly, before the writable check, so calling Update on
    // a read-only recordset with nothing changed does not throw.
    if (m_editMode == adEditNone)
        return;
    requireWritable();
    m_session->requireOpen();
    emit willChangeRecord(adRsnUpdate);

    const auto& columns = m_store->columns;
    const TableInfo& table = *m_store->translation->baseTable;
    // The table columns written, each once.
    std::vector<int> written;
    std::vector<Variant> values;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!m_changed[i])
            continue;
        const int base = columns[i].baseColumn;
        // Only the first output column for a table column supplies its value; setFieldValue gave
        // every such column the same value.
        if (std::find(written.begin(), written.end(), base) != written.end())
            continue;
        written.push_back(base);
        values.push_back(m_pending[i]);
    }
    auto columnName = [&](int base) -> QString {
        return quoted(table.columns[static_cast<std::size_t>(base)].name);
    };

    if (m_editMode == adEditAdd) {
        QString sql = QLatin1String("INSERT INTO ") + quoted(table.name);
        // With no changed field, DEFAULT VALUES lets the table fill every column.
        if (written.empty()) {
            sql += QLatin1String(" DEFAULT VALUES");
        } else {
            QStringList names;
            QStringList marks;
            for (std::size_t k = 0; k < written.size(); ++k) {
                names << columnName(written[k]);
                // Numbered parameters match the bind index k + 1. For example, changing Name and
                // Age gives INSERT INTO "T" ("Name", "Age") VALUES (?1, ?2).
                marks << QLatin1Char('?') + QString::number(k + 1);
            }
            sql += QLatin1String(" (") + names.join(QLatin1String(", ")) +
                   QLatin1String(") VALUES (") + marks.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        qint64 rowid = 0;
        {
            auto stmt = m_session->prepare(sql, m_source);
            for (std::size_t k = 0; k < values.size(); ++k)
                bindValue(stmt.get(), static_cast<int>(k + 1), values[k]);
            if (sqlite3_step(stmt.get()) != SQLITE_DONE)
                m_session->fail(m_source, sql);
            // The new rowid is read right after the step, before any other insert on this
            // connection can change it.
            rowid = sqlite3_last_insert_rowid(m_session->db());
        }
        // The row is read back so that values filled in by the file show; if it cannot be read,
        // the pending values are kept as they are.
        std::vector<Variant> fresh = refreshRow(rowid);
        if (fresh.empty())
            fresh = m_pending;
        // The new row goes at the end of the store, so its index is the last one, size minus 1.
        m_store->append(rowid, std::move(fresh));
        ++m_store->generation;
        const int added = static_cast<int>(m_store->rows.size()) - 1;
        m_pinned.push_back(added);
        m_editMode = adEditNone;
        m_pending.clear();
        m_changed.clear();
        syncView();
        // syncView rebuilds the view first, and then the position moves to the added row.
        m_pos = viewIndexOf(added);
        m_deletedRow = -1;
        emit recordChangeComplete(adRsnUpdate);
        emit rowsChanged();
        emit moveComplete(adRsnUpdate);
        return;
    }

    const int current = currentStoreRow();
    if (current < 0)
        throw DataError(detail::kNoCurrentRow, m_source);
    auto& row = m_store->rows[static_cast<std::size_t>(current)];
    QStringList sets;
    // For example, changing two fields gives UPDATE "T" SET "A" = ?1, "B" = ?2 WHERE rowid = ?3,
    // with the rowid bound last at index written.size() + 1.
    for (std::size_t k = 0; k < written.size(); ++k)
        sets << columnName(written[k]) + QLatin1String(" = ?") + QString::number(k + 1);
    const QString sql = QLatin1String("UPDATE ") + quoted(table.name) + QLatin1String(" SET ") +
                        sets.join(QLatin1String(", ")) + QLatin1String(" WHERE rowid = ?") +
                        QString::number(written.size() + 1);
    std::vector<Variant> fresh;
    {
        // The file stays locked for writing from the comparison to the write, so no other
        // connection can change the row in between.
        WriteScope scope(*m_session);
        // The row is read again inside the write lock; finding no row with this rowid means
        // another user has deleted it.
        const std::vector<Variant> stored = refreshRow(row.rowid);
        if (stored.empty())
            throw DataError(kRemovedByAnotherUser, m_source, sql,
                            DataError::kRemovedByAnotherUserCode);
        // read holds the values this recordset loaded earlier, and they are compared field by
        // field with what the file holds now.
        const Variant* read = m_store->values(static_cast<std::size_t>(current));
        // When a field is named by m_removedMarker and the file holds Yes in it, the row counts as
        // removed as well.
        if (const int marker = fieldIndex(m_removedMarker);
            marker >= 0 && isYes(stored[static_cast<std::size_t>(marker)]))
            throw DataError(kRemovedByAnotherUser, m_source, sql,
                            DataError::kRemovedByAnotherUserCode);
        // Only fields this edit changed, and that were not excluded through
        // excludeFromConflictCheck, are compared, so another user's change to an untouched field
        // does not stop the save. On a conflict the edit stays pending, the scope rolls back, and
        // m_conflictRow tells CancelUpdate to reload the row.
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (m_changed[i] && checksConflicts(static_cast<int>(i)) && stored[i] != read[i]) {
                m_conflictRow = current;
                throw DataError(kChangedByAnotherUser, m_source, QString(),
                                DataError::kChangedByAnotherUserCode);
            }
        }
        auto stmt = m_session->prepare(sql, m_source);
        for (std::size_t k = 0; k < values.size(); ++k)
            bindValue(stmt.get(), static_cast<int>(k + 1), values[k]);
        sqlite3_bind_int64(stmt.get(), static_cast<int>(written.size() + 1), row.rowid);
        if (sqlite3_step(stmt.get()) != SQLITE_DONE)
            m_session->fail(m_source, sql);
        // The row is read back inside the same lock, before commit, so it holds exactly what this
        // write left.
        fresh = refreshRow(row.rowid);
        scope.commit();
    }
    // A successful save clears an earlier conflict mark on this row.
    if (m_conflictRow == current)
        m_conflictRow = -1;
    Variant* stored = m_store->values(static_cast<std::size_t>(current));
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // When the row could not be read back, only the changed fields take their pending values;
        // otherwise every field takes the file's value.
        if (fresh.empty()) {
            if (m_changed[i])
                stored[i] = m_pending[i];
        } else {
            stored[i] = std::move(fresh[i]);
        }
    }
    m_editMode = adEditNone;
    m_pending.clear();
    m_changed.clear();
    emit recordChangeComplete(adRsnUpdate);
    // Every field is reported, because the values read back may differ from the loaded ones in any
    // field.
    for (int i = 0; i < static_cast<int>(columns.size()); ++i)
        emit fieldChangeComplete(i);
}

bool Recordset::checksConflicts(int field) const
{
    const QString& name = m_store->columns[static_cast<std::size_t>(field)].name;
    // Names compare case-insensitively, so excluding "name" also exempts a field called "Name".
    return !m_unchecked.contains(name, Qt::CaseInsensitive);
}

void Recordset::excludeFromConflictCheck(const QString& field)
{
    // The same name is not added twice, in any mix of case.
    if (!m_unchecked.contains(field, Qt::CaseInsensitive))
        m_unchecked << field;
}

// Reads one row again from the file (after its save met another user's change), so that it
// shows what the file holds now.
void Recordset::reloadRow(int storeRow)
{
    // With no open session the row keeps the values it has.
    if (!m_session || !m_session->isOpen())
        return;
    std::vector<Variant> fresh =
        refreshRow(m_store->rows[static_cast<std::size_t>(storeRow)].rowid);
    // If the row has gone from the file, its old values stay.
    if (fresh.empty())
        return;
    Variant* stored = m_store->values(static_cast<std::size_t>(storeRow));
    for (std::size_t i = 0; i < fresh.size(); ++i)
        stored[i] = std::move(fresh[i]);
}

// Saves only the current row through Update; the AffectEnum argument is ignored.
void Recordset::UpdateBatch(AffectEnum)
{
    Update();
}

void Recordset::CancelUpdate()
{
    requireOpen();
    if (m_editMode == adEditNone)
        return;
    // Cancelling an add discards only pending values, since nothing was written yet. The position
    // returns to the row shown before AddNew, or to the first view row if that row is no longer in
    // the view.
    if (m_editMode == adEditAdd) {
        emit willMove(adRsnUndoAddNew);
        m_editMode = adEditNone;
        m_pending.clear();
        m_changed.clear();
        syncView();
        const int back = m_rowBeforeAdd >= 0 ? viewIndexOf(m_rowBeforeAdd) : -1;
        m_pos = back >= 0 ? back : 0;
        m_deletedRow = -1;
        emit rowsChanged();
        emit moveComplete(adRsnUndoAddNew);
        return;
    }
    // The changed field indices are collected before the flags are cleared, so listeners learn
    // which fields went back.
    std::vector<int> changed;
    for (std::size_t i = 0; i < m_changed.size(); ++i) {
        if (m_changed[i])
            changed.push_back(static_cast<int>(i));
    }
    m_editMode = adEditNone;
    m_pending.clear();
    m_changed.clear();
    // When the last Update on this row stopped at a conflict, the row is read again and every
    // field is reported rather than only the edited ones.
    const int current = currentStoreRow();
    if (current >= 0 && current == m_conflictRow) {
        // Another user's change stopped the save: the row shows what the file holds now.
        m_conflictRow = -1;
        reloadRow(current);
        changed.clear();
        for (int i = 0; i < fieldCount(); ++i)
            changed.push_back(i);
    }
    emit recordChangeComplete(adRsnUndoUpdate);
    for (int i : changed)
        emit fieldChangeComplete(i);
}

void Recordset::Delete(AffectEnum)
{
    requireWritable();
    // Deleting the row being added only cancels the add.
    if (m_editMode == adEditAdd) {
        CancelUpdate();
        return;
    }
    requireCurrentRow();
    m_session->requireOpen();
    // Any pending edit on the current row is dropped without saving.
    m_editMode = adEditNone;
    m_pending.clear();
    m_changed.clear();
    emit willChangeRecord(adRsnDelete);
    const int current = currentStoreRow();
    auto& row = m_store->rows[static_cast<std::size_t>(current)];
    const QString sql = QLatin1String("DELETE FROM ") +
                        quoted(m_store->translation->baseTable->name) +
                        QLatin1String(" WHERE rowid = ?1");
    {
        auto stmt = m_session->prepare(sql, m_source);
        sqlite3_bind_int64(stmt.get(), 1, row.rowid);
        if (sqlite3_step(stmt.get()) != SQLITE_DONE)
            m_session->fail(m_source, sql);
    }
    // The store row is only marked deleted rather than removed, so the indices of the rows after
    // it do not shift.
    row.deleted = true;
    ++m_store->generation;
    ++m_store->deletions;
    syncView();
    emit recordChangeComplete(adRsnDelete);
    emit rowsChanged();
}

// Adding rows one at a time
// ------------------------------------------------------------------------

struct RowWriter::State {
    std::shared_ptr<detail::Session> session; // outlives the statement
    std::shared_ptr<const Catalog> catalog;   // keeps the columns alive
    // Pointers into the catalog's table information, valid for as long as catalog is held.
    std::vector<const ColumnInfo*> columns;
    QString sql;
    // Empty until the constructor has built the SQL and prepares the INSERT.
    std::optional<detail::Session::Statement> statement;
};

// Looks up the table and each field by name, throwing on any unknown one, and prepares one INSERT
// for the given field order.
RowWriter::RowWriter(Connection& connection, const QString& table, const QStringList& fields)
    : m_state(new State)
{
    State& s = *m_state;
    s.session = connection.session();
    if (!s.session)
        throw DataError(QStringLiteral("The connection is not open."));
    s.session->requireOpen();
    s.catalog = s.session->sharedCatalog();
    const TableInfo* info = s.catalog->table(table);
    if (!info)
        throw DataError(QStringLiteral("The table %1 cannot be found.").arg(table));
    QStringList names;
    QStringList marks;
    for (const QString& field : fields) {
        const int index = info->indexOf(field);
        if (index < 0)
            throw DataError(QStringLiteral("The table %1 has no field %2.").arg(info->name, field));
        s.columns.push_back(&info->columns[static_cast<std::size_t>(index)]);
        names << quoted(s.columns.back()->name);
        // A mark is numbered from the list's size before it is added, so the fields get ?1, ?2 and
        // so on.
        marks << QLatin1Char('?') + QString::number(marks.size() + 1);
    }
    s.sql = QLatin1String("INSERT INTO ") + quoted(info->name) +
            (names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                             : QLatin1String(" (") + names.join(QLatin1String(", ")) +
                                   QLatin1String(") VALUES (") + marks.join(QLatin1String(", ")) +
                                   QLatin1Char(')'));
    // Prepared once and reused for every add.
    s.statement.emplace(s.session->prepare(s.sql, s.sql));
}

RowWriter::~RowWriter() = default;

void RowWriter::add(const std::vector<Variant>& values)
{
    State& s = *m_state;
    // Exactly one value per field is required; for example, 2 values for 3 fields throw before
    // anything is bound.
    if (values.size() != s.columns.size())
        throw DataError(
            QStringLiteral("%1 values for %2 fields.").arg(values.size()).arg(s.columns.size()),
            s.sql);
    sqlite3_stmt* stmt = s.statement->get();
    // Reset however the row ends: a statement left failed takes no new values, and its next
    // run would add the refused row's values again.
    const auto reset = qScopeGuard([stmt] { sqlite3_reset(stmt); });
    // Each value is converted to its column's type before binding, so "12" for a Long column is
    // bound as the integer 12, and text that does not fit throws before the step runs.
    for (std::size_t k = 0; k < values.size(); ++k)
        bindValue(stmt, static_cast<int>(k + 1), normalizeForColumn(values[k], *s.columns[k]));
    if (sqlite3_step(stmt) != SQLITE_DONE)
        s.session->fail(s.sql, s.sql);
}

// Drops every declared index and keeps its CREATE statement, so rebuild can create the indexes
// again; this works only inside a transaction.
IndexesSetAside::IndexesSetAside(Connection& connection) : m_connection(connection)
{
    const auto& session = connection.session();
    if (!session)
        throw DataError(QStringLiteral("The connection is not open."));
    if (session->transactionDepth == 0)
        throw DataError(QStringLiteral("The indexes can be set aside only within a transaction."));
    // Those SQLite makes for a table's own constraints (without a declaration) stay.
    const QString list = QStringLiteral(
        "SELECT name, sql FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
    // All names and declarations are read before any index is dropped, so the drops do not run
    // while the query over sqlite_master is still stepping.
    QStringList names;
    {
        auto stmt = session->prepare(list, list);
        int rc;
        while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
            names << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0)));
            m_declarations << QString::fromUtf8(
                reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 1)));
        }
        if (rc != SQLITE_DONE)
            session->fail(list, list);
    }
    for (const QString& name : names) {
        const QByteArray drop = QByteArray("DROP INDEX ") + quoted(name).toUtf8();
        detail::runSimple(*session, drop.constData());
    }
}

// Runs each saved CREATE INDEX again, then forgets the statements so a second rebuild does
// nothing.
void IndexesSetAside::rebuild()
{
    const auto& session = m_connection.session();
    if (!session)
        throw DataError(QStringLiteral("The connection is not open."));
    for (const QString& declaration : std::as_const(m_declarations))
        detail::runSimple(*session, declaration.toUtf8().constData());
    m_declarations.clear();
}

} // namespace data

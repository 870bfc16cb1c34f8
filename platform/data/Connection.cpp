/*
 * Gives an ADO-style connection over a SQLite data file. It holds one shared detail::Session,
 * which Open creates and Close closes and drops. Execute translates each statement against the
 * session's catalog before running it. Transactions nest: the outermost uses BEGIN IMMEDIATE and
 * COMMIT, and inner levels use savepoints named by the depth the session keeps. Transaction begins
 * one when it is built and rolls it back when destroyed, unless commit ran first.
 */
#include "platform/data/Connection.h"

#include "platform/data/ConnectionString.h"
#include "platform/data/DataError.h"
#include "platform/data/Session.h"
#include "platform/data/Translator.h"

#include <sqlite3.h>

#include <QDebug>

namespace data {

Connection::Connection() = default;

Connection::~Connection()
{
    Close();
}

// User, password and options are ignored. Opening an open connection throws instead of replacing
// its session.
void Connection::Open(const QString& connectionString, const QString&, const QString&, int)
{
    if (m_session)
        throw DataError(QStringLiteral("Operation is not allowed when the object is open."));
    m_session = std::make_shared<detail::Session>(dataSourceOf(connectionString));
    m_connectionString = connectionString;
}

void Connection::Close()
{
    if (!m_session)
        return;
    m_session->close();
    m_session.reset();
}

ObjectStateEnum Connection::State() const
{
    return m_session ? adStateOpen : adStateClosed;
}

// Empty when the connection is closed or the file can be written.
QString readOnlyReason(const Connection& connection)
{
    const auto& session = connection.session();
    if (!session || !session->readOnly())
        return QString();
    return dataFileReadOnlyText(session->path());
}

std::int32_t userVersion(const Connection& connection)
{
    const auto& session = connection.session();
    if (!session)
        throw DataError(QStringLiteral("Operation is not allowed when the object is closed."));
    const QString sql = QStringLiteral("PRAGMA user_version");
    auto stmt = session->prepare(sql, sql);
    if (sqlite3_step(stmt.get()) != SQLITE_ROW)
        session->fail(sql, sql);
    return sqlite3_column_int(stmt.get(), 0);
}

void setUserVersion(Connection& connection, std::int32_t value)
{
    const auto& session = connection.session();
    if (!session)
        throw DataError(QStringLiteral("Operation is not allowed when the object is closed."));
    const QByteArray sql = "PRAGMA user_version = " + QByteArray::number(value);
    detail::runSimple(*session, sql.constData());
}

detail::Session& Connection::openSession() const
{
    if (!m_session)
        throw DataError(QStringLiteral("Operation is not allowed when the object is closed."));
    return *m_session;
}

long Connection::Execute(const QString& sql)
{
    detail::Session& session = openSession();
    // The translated statement is prepared, and the original is kept alongside it for error
    // messages.
    const auto translation = Translator::translate(session.catalog(), sql);
    auto stmt = session.prepare(translation->sql, sql);
    int rc;
    // Rows of a select are stepped through and thrown away; anything other than SQLITE_DONE at the
    // end is a failure.
    while ((rc = sqlite3_step(stmt.get())) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE)
        session.fail(sql, translation->sql);
    // Selects report -1; other statements report the rows the last statement changed.
    if (translation->kind == Translation::Kind::Select)
        return -1;
    return static_cast<long>(sqlite3_changes64(session.db()));
}

int Connection::BeginTrans()
{
    detail::Session& session = openSession();
    // The first level begins the file transaction; deeper ones use savepoints. From depth 1, a
    // second call makes savepoint jet_level2 and returns 2.
    if (session.transactionDepth == 0)
        detail::runSimple(session, "BEGIN IMMEDIATE");
    else
        detail::runSimple(session, QByteArray("SAVEPOINT jet_level")
                                       .append(QByteArray::number(session.transactionDepth + 1))
                                       .constData());
    return ++session.transactionDepth;
}

void Connection::CommitTrans()
{
    detail::Session& session = openSession();
    if (session.transactionDepth == 0)
        throw DataError(QStringLiteral("No transaction is active."));
    // Commit at depth 1 ends the file transaction. At depth 2 it releases jet_level2, which keeps
    // its changes in the outer level.
    if (session.transactionDepth == 1)
        detail::runSimple(session, "COMMIT");
    else
        detail::runSimple(session, QByteArray("RELEASE jet_level")
                                       .append(QByteArray::number(session.transactionDepth))
                                       .constData());
    --session.transactionDepth;
}

void Connection::RollbackTrans()
{
    detail::Session& session = openSession();
    if (session.transactionDepth == 0)
        throw DataError(QStringLiteral("No transaction is active."));
    if (session.transactionDepth == 1) {
        detail::runSimple(session, "ROLLBACK");
    } else {
        // ROLLBACK TO leaves the savepoint open, so it is then released to pop this level.
        const QByteArray name = "jet_level" + QByteArray::number(session.transactionDepth);
        detail::runSimple(session, QByteArray("ROLLBACK TO " + name).constData());
        detail::runSimple(session, QByteArray("RELEASE " + name).constData());
    }
    --session.transactionDepth;
}

Transaction::Transaction(Connection& connection) : m_connection(connection)
{
    m_connection.BeginTrans();
    m_active = true;
}

// Leaving scope without commit rolls back. A failure is only logged, because a destructor must not
// throw.
Transaction::~Transaction()
{
    if (!m_active)
        return;
    try {
        rollback();
    } catch (const DataError& e) {
        // The connection was closed meanwhile (which rolled back already) or the file is gone.
        qWarning("Transaction rollback failed: %s", e.what());
    }
}

void Transaction::commit()
{
    if (!m_active)
        throw DataError(QStringLiteral("The transaction has already ended."));
    m_connection.CommitTrans(); // on failure the transaction stays open and is rolled back later
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // The flag is cleared first, so a rollback that throws is never tried again.
    m_active = false;
    // A closed connection has already ended its transaction, so there is nothing to roll back.
    if (m_connection.State() == adStateOpen)
        m_connection.RollbackTrans();
}

} // namespace data

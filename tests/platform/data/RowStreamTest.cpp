#include "tests/platform/data/DataTestHelpers.h"

#include "platform/data/DataError.h"
#include "platform/data/RowStream.h"
#include "platform/data/Session.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

using data::Variant;
using testing_support::day;

namespace {

class RowStreamTest : public ::testing::Test {
protected:
    void open() { m_conn.Open(m_db.connectionString()); }

    // The indexes of the file with their declarations, as the connection sees them (inside its
    // transaction too).
    QStringList indexes()
    {
        QStringList out;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(m_conn.session()->db(),
                           "SELECT name || ': ' || ifnull(sql, '') FROM sqlite_master "
                           "WHERE type = 'index' "
                           "ORDER BY name",
                           -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            out << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return out;
    }

    // Every row a reader gives, each as its values joined by '|'.
    static QStringList readAll(data::RowReader& reader)
    {
        QStringList rows;
        while (reader.next()) {
            QStringList cells;
            for (const Variant& v : reader.values())
                cells << datatest::show(v);
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    testing_support::DataFixture m_db;
    data::Connection m_conn;
};

// The rows come as a recordset shows them; a row that cannot be read part-way is an error, never
// the end of the rows.
TEST_F(RowStreamTest, ReaderGivesEveryRowAndFailsOnARowItCannotRead)
{
    m_db.addPerson("Ann", "Adams", {{"Youth_Visitor", true}, {"Youth_Bday", day(2008, 3, 20)}});
    m_db.addPerson("Bob", "Brown");
    m_db.addPerson("Cy", "Cole");
    // A column that cannot be read from the second row on.
    m_db.exec("ALTER TABLE Youth ADD COLUMN Youth_Broken INTEGER GENERATED ALWAYS AS "
              "(CASE WHEN Youth_ID > 1 THEN abs(-9223372036854775807 - 1) END) VIRTUAL");
    open();
    {
        data::RowReader people(m_conn,
                               "SELECT Youth_ID, Youth_FName, Youth_Visitor, Youth_Bday FROM Youth "
                               "ORDER BY Youth_ID;");
        EXPECT_EQ(people.names(),
                  (QStringList{"Youth_ID", "Youth_FName", "Youth_Visitor", "Youth_Bday"}));
        EXPECT_EQ(readAll(people),
                  (QStringList{"1|Ann|True|3/20/2008", "2|Bob|False|(null)", "3|Cy|False|(null)"}));
    }
    EXPECT_EQ(m_conn.session()->activeStatementCount(), 0);

    data::RowReader broken(m_conn, "SELECT * FROM Youth ORDER BY Youth_ID;");
    ASSERT_TRUE(broken.next());
    EXPECT_EQ(broken.values().front().number(), 1);
    try {
        broken.next();
        ADD_FAILURE() << "a row that cannot be read ended the rows";
    } catch (const data::DataError& e) {
        EXPECT_EQ(e.description(), QStringLiteral("integer overflow"));
    }
    EXPECT_THROW(data::RowReader(m_conn, "DELETE FROM Youth;"), data::DataError);
}

// Each value is stored as a recordset stores it in its field, keys included; a row the table
// refuses is an error, and the next row is written as given.
TEST_F(RowStreamTest, WriterStoresEachRowAsGivenAndRefusesARowTheTableRefuses)
{
    open();
    data::RowWriter weeks(m_conn, "weeks", {"Wk_ID", "wk_date", "Wk_Offering"});
    weeks.add({Variant(7), day(2024, 3, 3), Variant(12.34567)});
    try {
        weeks.add({Variant(7), day(2024, 3, 10), Variant(1)});
        ADD_FAILURE() << "a second row with the key 7 was taken";
    } catch (const data::DataError& e) {
        EXPECT_EQ(e.code() & 0xff, SQLITE_CONSTRAINT) << e.what();
    }
    weeks.add({Variant(9), day(2024, 3, 17), Variant::null()});
    EXPECT_THROW(weeks.add({Variant(10)}), data::DataError);
    EXPECT_EQ(datatest::query(m_conn, "SELECT * FROM Weeks ORDER BY Wk_ID;",
                              "Wk_ID, Wk_Date, Wk_Offering, Wk_Mtg_Type"),
              (QStringList{"7|3/3/2024|12.3457|(null)", "9|3/17/2024|(null)|(null)"}));

    data::RowWriter people(m_conn, "Youth", {"Youth_FName", "Youth_Leader", "Youth_School_Grade"});
    people.add({Variant("Ann"), Variant(1), Variant(9.5)});
    EXPECT_EQ(datatest::query(m_conn, "SELECT * FROM Youth;",
                              "Youth_ID, Youth_FName, Youth_Leader, Youth_School_Grade, "
                              "Youth_Deleted"),
              QStringList{"1|Ann|True|10|False"});
    EXPECT_THROW(data::RowWriter(m_conn, "Youth", {"Youth_Shoe_Size"}), data::DataError);
    EXPECT_THROW(data::RowWriter(m_conn, "Members", {"Youth_FName"}), data::DataError);
}

// The indexes are set aside only inside a transaction: rebuilt, they are as the file declared
// them and in order with the rows; rolled back, as they were. A unique index that meets two
// equal rows fails the rebuild.
TEST_F(RowStreamTest, IndexesAreSetAsideOnlyInATransactionAndComeBackAsDeclared)
{
    open();
    const QStringList declared = indexes();
    ASSERT_EQ(declared.size(), 5);
    EXPECT_THROW(data::IndexesSetAside{m_conn}, data::DataError);
    EXPECT_EQ(indexes(), declared);

    {
        data::Transaction tx(m_conn);
        data::IndexesSetAside aside(m_conn);
        EXPECT_EQ(indexes(), QStringList());
        data::RowWriter people(m_conn, "Youth", {"Youth_FName", "Youth_LName"});
        for (const char* name : {"Cy", "Ann", "Bob"})
            people.add({Variant(name), Variant("Lee")});
        aside.rebuild();
        EXPECT_EQ(indexes(), declared);
        tx.commit();
    }
    EXPECT_EQ(m_db.value("PRAGMA integrity_check").text(), QStringLiteral("ok"));
    EXPECT_EQ(m_db.value("SELECT group_concat(Youth_FName) FROM Youth INDEXED BY "
                         "Youth_ByFirstName WHERE Youth_FName > ''")
                  .text(),
              QStringLiteral("Ann,Bob,Cy"));

    {
        data::Transaction tx(m_conn);
        data::IndexesSetAside aside(m_conn);
    }
    EXPECT_EQ(indexes(), declared);

    // The index of a table's own constraint stays, as it must.
    m_db.exec("CREATE TABLE Teams (Team_Name TEXT UNIQUE)");
    m_db.exec("CREATE UNIQUE INDEX Weeks_OnePerDay ON Weeks (Wk_Date)");
    data::Transaction tx(m_conn);
    data::IndexesSetAside aside(m_conn);
    EXPECT_EQ(indexes(), QStringList{"sqlite_autoindex_Teams_1: "});
    data::RowWriter weeks(m_conn, "Weeks", {"Wk_Date"});
    weeks.add({day(2024, 3, 3)});
    weeks.add({day(2024, 3, 3)});
    EXPECT_THROW(aside.rebuild(), data::DataError);
}

} // namespace

/*
 * Tells which rows of one table changed since the last look, so a reader can refresh just those.
 * start() makes a temporary log table and three triggers that note row ids; take() returns the
 * noted ids and empties the log; stop() removes it all. An empty list from take() means no change,
 * while nullopt means the changes cannot be told: tracking has then stopped and start() is needed
 * again. Changes made before start() are not noted.
 */
#include "database/TableChanges.h"

#include "database/SqliteStatement.h"

#include <QSqlDriver>

#include <algorithm>

TableChanges::TableChanges(QSqlDatabase database, QString table)
    : m_database(std::move(database)), m_table(std::move(table))
{
}

TableChanges::~TableChanges()
{
    stop();
}

bool TableChanges::run(const QString& statement)
{
    SqliteStatement sql(m_database.driver());
    if (!sql.prepare(statement))
        return false;
    // The rows are of no interest; stepping to the end is what carries the statement out.
    while (sql.next()) {
    }
    return !sql.failed();
}

// data_version moves when another connection commits to the file, not on this connection's own
// commits; schema_version moves when the tables' layout changes. The triggers see neither.
std::optional<std::pair<qint64, qint64>> TableChanges::versions()
{
    SqliteStatement sql(m_database.driver());
    if (!sql.prepare(QStringLiteral("select data_version, schema_version "
                                    "from pragma_data_version, pragma_schema_version")) ||
        !sql.next())
        return std::nullopt;
    return std::pair{sql.integer(0), sql.integer(1)};
}

bool TableChanges::start()
{
    stop();
    const SqliteStatement probe(m_database.driver());
    if (!probe.connection())
        return false;

    // A name of its own, so that several readers of the same table on one connection do not take each
    // other's notes.
    m_log.clear();
    // Tries _改动1, _改动2 and so on until a name is free among the temporary objects; a second reader
    // of the same table gets 2 while the first holds 1.
    for (int n = 1; m_log.isEmpty(); ++n) {
        const QString name = m_table + QStringLiteral("_改动") + QString::number(n);
        SqliteStatement taken(m_database.driver());
        if (!taken.prepare(QStringLiteral("select 1 from temp.sqlite_master where name = ?")) ||
            !taken.bind({name}))
            return false;
        const bool found = taken.next();
        if (taken.failed())
            return false;
        if (!found)
            m_log = name;
    }
    const QString note = QStringLiteral("insert into \"%1\"(id) values(%2.rowid);");
    // "main." pins the trigger to the file's table, even if a temporary one has the same name.
    const QString on = QStringLiteral(" on main.\"%1\" begin ").arg(m_table);
    const QString trigger = QStringLiteral("create temp trigger \"%1%2\" after %3");
    // An update notes both the old and the new id, since it may change the id itself: moving row 5
    // to 9 notes 5 and 9. The chain ends at the first statement that fails.
    const bool made = run(QStringLiteral("create temp table \"%1\"(id integer)").arg(m_log)) &&
                      run(trigger.arg(m_log, QStringLiteral("_增"), QStringLiteral("insert")) + on +
                          note.arg(m_log, QStringLiteral("new")) + QStringLiteral(" end")) &&
                      run(trigger.arg(m_log, QStringLiteral("_改"), QStringLiteral("update")) + on +
                          note.arg(m_log, QStringLiteral("old")) + note.arg(m_log, QStringLiteral("new")) +
                          QStringLiteral(" end")) &&
                      run(trigger.arg(m_log, QStringLiteral("_删"), QStringLiteral("delete")) + on +
                          note.arg(m_log, QStringLiteral("old")) + QStringLiteral(" end"));
    // Set before the outcome is checked, because stop() does nothing without it and a half-made
    // set would stay behind.
    m_connection = probe.connection();
    const auto now = versions();
    if (!made || !now) {
        stop();
        return false;
    }
    m_versions = *now;
    return true;
}

void TableChanges::stop()
{
    if (!m_connection)
        return;
    // A connection closed or replaced took its temporary objects with it.
    if (SqliteStatement(m_database.driver()).connection() == m_connection) {
        // The triggers go before the log; one left without its table would make writes to the
        // watched table fail.
        for (const QString& suffix : {QStringLiteral("_增"), QStringLiteral("_改"), QStringLiteral("_删")})
            run(QStringLiteral("drop trigger if exists temp.\"%1%2\"").arg(m_log, suffix));
        run(QStringLiteral("drop table if exists temp.\"%1\"").arg(m_log));
    }
    m_connection = nullptr;
}

std::optional<std::vector<qint64>> TableChanges::take()
{
    // A failed versions() gives nullopt, which differs from any stored pair and so also counts as
    // a change that cannot be told.
    if (!m_connection || SqliteStatement(m_database.driver()).connection() != m_connection ||
        versions() != m_versions) {
        stop();
        return std::nullopt;
    }
    SqliteStatement noted(m_database.driver());
    std::vector<qint64> rows;
    // An update that keeps its id notes it twice; "distinct" returns it once.
    if (noted.prepare(QStringLiteral("select distinct id from \"%1\"").arg(m_log))) {
        while (noted.next())
            rows.push_back(noted.integer(0));
    }
    // A failed prepare() also shows in failed(). If the log cannot be emptied, tracking ends
    // rather than reporting the same rows again.
    if (noted.failed() || (!rows.empty() && !run(QStringLiteral("delete from \"%1\"").arg(m_log)))) {
        stop();
        return std::nullopt;
    }
    return rows;
}

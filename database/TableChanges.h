#pragma once

#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

struct sqlite3;

// The rows of one table that statements on this connection inserted, changed or deleted since a reader
// last looked, by rowid. Temporary triggers note each row as it changes: they live on this connection
// only and put nothing in the file, and a change rolled back takes its note with it. What they cannot
// see (a commit from another connection, a change of the schema, another connection in place of this
// one) makes it say that it cannot tell.
class TableChanges
{
public:
    TableChanges(QSqlDatabase database, QString table);
    ~TableChanges();
    TableChanges(const TableChanges&) = delete;
    TableChanges& operator=(const TableChanges&) = delete;

    // Follows the table from now on, forgetting earlier changes. False when it cannot (no such table,
    // no SQLite connection); then take() tells nothing.
    bool start();
    // The rows changed since start() or the last take(), each once, in no order; nothing when that
    // cannot be told, after which nothing is followed until the next start().
    std::optional<std::vector<qint64>> take();

private:
    // The commit count of other connections and the schema's version, as one pair.
    std::optional<std::pair<qint64, qint64>> versions();
    bool run(const QString& statement);
    void stop();

    QSqlDatabase m_database;
    QString m_table;
    QString m_log;                   // the temporary table of noted rowids
    sqlite3* m_connection = nullptr; // the connection followed; null while nothing is
    std::pair<qint64, qint64> m_versions{-1, -1};
};

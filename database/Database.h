#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

// The program's one connection to pkdrm.sj in the program directory. Every statement of the program runs
// through connection(); values from outside are always bound parameters. An ordinary open never creates
// the file (a new file is made only by DatabaseCreator), and a file that is not a database is reported
// and left exactly as it is.
class Database
{
public:
    static const QString kConnectionName;
    // How long a statement waits for a lock another connection holds before it fails.
    static constexpr int kBusyTimeoutMs = 3000;

    explicit Database(const QString& connectionName = kConnectionName);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static QString path();
    static bool fileExists();

    // Opens the existing file read-write. A missing file gives false silently (its creation has already
    // reported why it is missing); a file that cannot be used as a database is reported through Prompt.
    bool open();
    bool isOpen() const;
    QSqlDatabase connection() const { return m_db; }
    void close();
    QString lastErrorText() const { return m_lastError; }

    // What the operator is told when a statement could not read the file: that it is damaged, naming the
    // file, when SQLite finds its content broken; else that it could not be read, and why.
    static QString readProblem(const QSqlError& error);

    // SQLite opens a file it may not write read-only, and the connection stays so whatever becomes of
    // the file. After a write `refused` as read-only on such a connection: when the file can be written
    // by now, opens the same connection again, read-write. True when it did; a connection opened
    // read-write, or a file still read-only, is left as it is.
    static bool reopenWritable(QSqlDatabase db, const QSqlError& refused);

    // Removes the item-template window's scratch table at shut-down; a missing table is no error.
    void dropScratchTable();

private:
    bool fail(const QString& text, bool report);

    QString m_connectionName;
    QSqlDatabase m_db;
    QString m_lastError;
};

#include "database/Database.h"

#include "database/CallStorageCheck.h"
#include "database/SqliteResult.h"
#include "database/SqliteStatement.h"
#include "platform/ProgramDir.h"
#include "platform/Prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

#include <sqlite3.h>

namespace {

const QString kFileName = QStringLiteral("pkdrm.sj");
const QString kNotADatabase = QStringLiteral("数据库文件不是有效的数据库，程序没有改动它：\n%1");
const QString kCannotOpen = QStringLiteral("无法打开数据库文件：\n%1\n%2");
const QString kCannotRead = QStringLiteral("无法读取数据库文件：\n%1\n%2");
const QString kMissing = QStringLiteral("数据库文件不存在：%1");

// A file whose content is broken or is no database at all.
bool isDamage(const QSqlError& error)
{
    const int code = sqliteResult(error);
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

QString damaged(const QString& file, const QSqlError& error)
{
    return CallStorageCheck::kDamaged + QLatin1Char('\n') + file + QLatin1Char('\n') + error.text();
}

// Every SQLite 3 database file starts with these 16 bytes; an empty file would be taken by SQLite for a
// new, empty database and silently turned into one at the first write.
const QByteArray kHeader("SQLite format 3\0", 16);

bool hasDatabaseHeader(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return true; // unreadable: let the open itself report why
    return file.read(kHeader.size()) == kHeader;
}

} // namespace

const QString Database::kConnectionName = QStringLiteral("pkdrm");

Database::Database(const QString& connectionName) : m_connectionName(connectionName)
{
    // Made at once, so that the copies handed out before the open share the connection once it is open.
    m_db = QSqlDatabase::contains(m_connectionName)
               ? QSqlDatabase::database(m_connectionName, false)
               : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
}

Database::~Database()
{
    close();
    m_db = QSqlDatabase();
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

QString Database::path()
{
    return ProgramDir::file(kFileName);
}

bool Database::fileExists()
{
    return QFileInfo(path()).isFile();
}

bool Database::open()
{
    if (isOpen())
        return true;
    const QString file = path();
    if (!QFileInfo::exists(file))
        return fail(kMissing.arg(file), false);
    if (!QFileInfo(file).isFile() || !hasDatabaseHeader(file))
        return fail(kNotADatabase.arg(file), true);

    // mode=rw: SQLite opens the file read-write and refuses to create it, so a file removed after the
    // check above is not silently replaced by an empty one.
    QUrl url = QUrl::fromLocalFile(file);
    url.setQuery(QStringLiteral("mode=rw"));
    m_db.setDatabaseName(url.toString(QUrl::FullyEncoded));
    // A passing lock (another program reading the file, a backup) is waited for instead of failing
    // the statement that meets it.
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    if (!m_db.open())
        return fail(kCannotOpen.arg(file, m_db.lastError().text()), true);

    // SQLite reads the file only at the first statement: a damaged file shows itself here.
    QSqlQuery probe(m_db);
    if (!probe.exec(QStringLiteral("select count(*) from sqlite_master"))) {
        const QSqlError error = probe.lastError();
        probe = QSqlQuery();
        m_db.close();
        return fail(isDamage(error) ? damaged(file, error) : kCannotOpen.arg(file, error.text()), true);
    }
    m_lastError.clear();
    return true;
}

bool Database::isOpen() const
{
    return m_db.isValid() && m_db.isOpen();
}

void Database::close()
{
    if (m_db.isValid())
        m_db.close();
}

QString Database::readProblem(const QSqlError& error)
{
    return isDamage(error) ? damaged(path(), error) : kCannotRead.arg(path(), error.text());
}

bool Database::reopenWritable(QSqlDatabase db, const QSqlError& refused)
{
    if (sqliteResult(refused) != SQLITE_READONLY)
        return false;
    sqlite3* handle = SqliteStatement(db.driver()).connection();
    if (!handle || sqlite3_db_readonly(handle, "main") != 1)
        return false;
    // Asked of the file's mode, not by opening it: closing another descriptor of the file would let go
    // of SQLite's locks on it.
    const char* name = sqlite3_db_filename(handle, "main");
    if (!name || !*name || !QFileInfo(QString::fromUtf8(name)).isWritable())
        return false;
    db.close();
    // Whether the file takes writes now is SQLite's to find as it opens it again.
    const bool opened = db.open();
    handle = SqliteStatement(db.driver()).connection();
    return opened && handle && sqlite3_db_readonly(handle, "main") == 0;
}

void Database::dropScratchTable()
{
    if (!isOpen())
        return;
    QSqlQuery query(m_db);
    query.exec(QStringLiteral("drop table if exists ls"));
}

bool Database::fail(const QString& text, bool report)
{
    m_lastError = text;
    if (report)
        Prompt::show(text);
    return false;
}

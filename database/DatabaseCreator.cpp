/*
 * Builds a new database under a temporary name beside the target and renames it only once the
 * tables and the admin row are committed. The target path therefore never holds a half-built file.
 * Errors travel as texts, empty meaning success, and meet in one place that deletes the leftovers
 * and tells the operator.
 */
#include "database/DatabaseCreator.h"

#include "database/Database.h"
#include "database/Schema.h"
#include "platform/PasswordDigest.h"
#include "platform/Prompt.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kCreateFailed = QStringLiteral("数据库文件创建失败：\n%1\n%2");
const QString kNoDigest = QStringLiteral("无法生成初始密码");

// Builds the tables and the admin row into the open `db`; returns the error text, empty on success.
QString build(QSqlDatabase& db)
{
    if (!db.transaction())
        return db.lastError().text();
    QSqlQuery query(db);
    for (const QString& statement : Schema::accountAndContactTables()) {
        // Returning here leaves the transaction open; create() rolls it back when it gets a text.
        if (!query.exec(statement))
            return query.lastError().text();
    }
    const QString digest = PasswordDigest::make(QString());
    // An empty digest means that making it failed, so no admin row is written.
    if (digest.isEmpty())
        return kNoDigest;
    query.prepare(QStringLiteral("insert into zhmm(用户名,密码) values(?,?)"));
    query.addBindValue(QStringLiteral("admin"));
    query.addBindValue(digest);
    if (!query.exec())
        return query.lastError().text();
    if (!db.commit())
        return db.lastError().text();
    return {};
}

} // namespace

namespace DatabaseCreator {

bool create(const QString& path)
{
    // An existing file is left alone, and nothing is shown for it.
    if (QFileInfo::exists(path))
        return false;

    // One random token names both the file and the connection, keeping them apart from leftovers
    // of an earlier attempt.
    const QString token = QString::number(QRandomGenerator::global()->generate64(), 16);
    const QString temporary = path + QLatin1Char('.') + token + QStringLiteral(".new");
    const QString connectionName = QStringLiteral("pkdrm-create-") + token;

    QString error;
    {
        // The inner block destroys this handle before removeDatabase, which needs a connection no
        // longer in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(temporary);
        if (!db.open())
            error = db.lastError().text();
        else {
            error = build(db);
            if (!error.isEmpty())
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);

    // QFile::rename refuses to replace a file that appeared meanwhile.
    if (error.isEmpty() && !QFile::rename(temporary, path))
        error = QFile::exists(path) ? QStringLiteral("文件已存在") : QStringLiteral("无法改名为 pkdrm.sj");
    if (!error.isEmpty()) {
        // Reached after a failed build or rename, so the temporary file and any journal SQLite
        // left beside it go.
        QFile::remove(temporary);
        QFile::remove(temporary + QStringLiteral("-journal"));
        Prompt::show(kCreateFailed.arg(path, error));
        return false;
    }
    return true;
}

bool create()
{
    return create(Database::path());
}

} // namespace DatabaseCreator

#include "database/CallStorageCheck.h"

#include "database/SqliteResult.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// A write that is taken back: it needs the file and a journal beside it, as storing a call does.
QString writeProblem(QSqlDatabase& db)
{
    if (!db.transaction())
        return db.lastError().text();
    QSqlQuery probe(db);
    const bool written = probe.exec(QStringLiteral("create table 写入检查(x)"));
    const QSqlError error = probe.lastError();
    probe.finish();
    db.rollback();
    if (written)
        return {};
    const int code = sqliteResult(error);
    const bool readOnly = code == SQLITE_READONLY || code == SQLITE_CANTOPEN || code == SQLITE_IOERR;
    return (readOnly ? CallStorageCheck::kReadOnly : CallStorageCheck::kNotWritable) + QLatin1Char('\n') +
           error.text();
}

QString damage(QSqlDatabase& db)
{
    // Only the call table: the recording table holds the audio, and checking it would read all of it.
    QSqlQuery check(db);
    if (!check.exec(QStringLiteral("pragma quick_check(电话通道表)")))
        return CallStorageCheck::kDamaged + QLatin1Char('\n') + check.lastError().text();
    QStringList findings;
    while (check.next() && findings.size() < 5)
        findings.append(check.value(0).toString());
    if (findings == QStringList{QStringLiteral("ok")})
        return {};
    return CallStorageCheck::kDamaged + QLatin1Char('\n') + findings.join(QLatin1Char('\n'));
}

} // namespace

namespace CallStorageCheck {

const QString kReadOnly =
    QStringLiteral("数据库只读，通话将无法保存！请检查程序目录和数据库文件的写入权限。");
const QString kDamaged = QStringLiteral("数据库已损坏，通话可能无法保存！请修复数据库或恢复备份。");
const QString kNotWritable = QStringLiteral("数据库无法写入，通话将无法保存！");

QStringList Problems::texts() const
{
    QStringList found;
    for (const QString& problem : {writing, damage}) {
        if (!problem.isEmpty())
            found.append(problem);
    }
    return found;
}

Problems problems(QSqlDatabase db)
{
    if (!db.isOpen())
        return {};
    return {writeProblem(db), damage(db)};
}

} // namespace CallStorageCheck

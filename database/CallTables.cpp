/*
 * Asks sqlite_master which of the two call tables exist, creates the absent ones in one
 * transaction and then sees to the index. Each failure up to the commit leaves through failed(),
 * which shows the text and gives the Failed outcome. The index is made outside the transaction, so
 * that its failure costs a warning and not the tables.
 */
#include "database/CallTables.h"

#include "database/CallStore.h"
#include "database/Schema.h"
#include "platform/Prompt.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

const QString kCallTable = QStringLiteral("电话通道表");
const QString kRecordingTable = QStringLiteral("电话录音表");
const QString kInitialTablesMade = QStringLiteral("初始建表成功");
const QString kTablesMade = QStringLiteral("建表成功！");
const QString kLookupFailed = QStringLiteral("读取数据库表失败：\n%1");
const QString kCreateFailed = QStringLiteral("建表失败！\n%1");
const QString kNotOpen = QStringLiteral("数据库没有打开");

CallTables::Outcome failed(const QString& text)
{
    Prompt::show(text);
    return CallTables::Outcome::Failed;
}

// Without the index the log is only slower, so a failure is no reason to refuse the login.
void ensureCallLogIndex(QSqlDatabase db)
{
    QSqlQuery query(db);
    if (!query.exec(Schema::callLogIndex()))
        qWarning("call log index not made: %s", qPrintable(query.lastError().text()));
}

} // namespace

namespace CallTables {

Outcome ensure(QSqlDatabase db)
{
    if (!db.isOpen())
        return failed(kLookupFailed.arg(kNotOpen));
    QSqlQuery query(db);
    query.prepare(QStringLiteral("select name from sqlite_master where type = 'table' and name in (?, ?)"));
    query.addBindValue(kCallTable);
    query.addBindValue(kRecordingTable);
    if (!query.exec())
        return failed(kLookupFailed.arg(query.lastError().text()));
    QSet<QString> present;
    while (query.next())
        present.insert(query.value(0).toString());
    // Ends the select, so that no read is left open when the transaction starts and the query can
    // run the create statements.
    query.finish();

    // With only the call table present, this list gets one statement, the recording table's.
    QStringList statements;
    if (!present.contains(kCallTable))
        statements.append(Schema::callTable());
    if (!present.contains(kRecordingTable))
        statements.append(Schema::recordingTable());
    if (statements.isEmpty()) {
        // Tables that were already there may still lack the index.
        ensureCallLogIndex(db);
        return Outcome::Present;
    }

    if (!db.transaction())
        return failed(kCreateFailed.arg(db.lastError().text()));
    for (const QString& statement : statements) {
        if (!query.exec(statement)) {
            // Copied first: finish() clears the query's error.
            const QString error = query.lastError().text();
            query.finish();
            db.rollback();
            return failed(kCreateFailed.arg(error));
        }
    }
    if (!db.commit()) {
        // Copied first: a rollback that fails would put its own error in this one's place.
        const QString error = db.lastError().text();
        db.rollback();
        return failed(kCreateFailed.arg(error));
    }

    ensureCallLogIndex(db);

    // A call table without a row is a first start; one that kept its calls had only lost its partner.
    Prompt::show(CallStore(db).hasCalls() ? kTablesMade : kInitialTablesMade);
    return Outcome::Created;
}

} // namespace CallTables

#pragma once

#include "database/Schema.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

#include <cstdio>

// The call tables of a front desk that has logged `calls` calls over some months: one in three recorded
// incoming, outgoing or missed, random numbers, a few notes, some calls in the same second.
inline bool fillCallLog(QSqlDatabase& db, int calls)
{
    for (const QString& create : Schema::callTables()) {
        QSqlQuery q(db);
        if (!q.exec(create)) {
            std::fprintf(stderr, "create failed: %s\n", qPrintable(q.lastError().text()));
            return false;
        }
    }
    // Empty texts are stored as '', never NULL.
    const QString empty = QStringLiteral("");
    const QStringList notes = {empty,
                               empty,
                               QStringLiteral("预约复诊"),
                               QStringLiteral("咨询挂号时间"),
                               QStringLiteral("投诉：候诊时间过长，已转门诊部主任处理"),
                               QStringLiteral("取消预约")};
    QRandomGenerator random(20240501);
    QDateTime when(QDate(2024, 5, 1), QTime(8, 0, 0));
    db.transaction();
    QSqlQuery insert(db);
    insert.prepare(QStringLiteral(
        "insert into 电话通道表(设备序列号,通道号,本地电话,对方号码,呼叫,挂断,响铃,类型,时长,时间,记录情况,"
        "操作人,是否录音,关联编号) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
    for (int i = 0; i < calls; ++i) {
        const int kind = i % 3; // 0 recorded incoming, 1 outgoing, 2 missed
        const QString number =
            QStringLiteral("1%1").arg(3800000000ll + random.bounded(199999999), 10, 10, QLatin1Char('0'));
        const int seconds = kind == 2 ? 0 : 5 + int(random.bounded(900));
        // Some calls share a second, as calls on several lines do.
        if (random.bounded(4) != 0)
            when = when.addSecs(1 + random.bounded(300));
        insert.addBindValue(QStringLiteral("VD0A21C83F"));
        insert.addBindValue(1);
        insert.addBindValue(kind == 1 ? number : empty);
        insert.addBindValue(kind == 1 ? empty : number);
        insert.addBindValue(kind == 0   ? QStringLiteral("呼入")
                            : kind == 1 ? QStringLiteral("呼出")
                                        : QStringLiteral("未接"));
        insert.addBindValue(QStringLiteral("空闲"));
        insert.addBindValue(empty);
        insert.addBindValue(empty);
        insert.addBindValue(QString::number(seconds));
        insert.addBindValue(when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        insert.addBindValue(notes[random.bounded(int(notes.size()))]);
        insert.addBindValue(empty);
        insert.addBindValue(kind == 0 ? QStringLiteral("是") : QStringLiteral("否"));
        insert.addBindValue(QStringLiteral("%1").arg(2405010000ll + i, 10, 10, QLatin1Char('0')));
        if (!insert.exec()) {
            std::fprintf(stderr, "insert failed: %s\n", qPrintable(insert.lastError().text()));
            return false;
        }
    }
    return db.commit();
}

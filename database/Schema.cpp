/*
 * Supplies the SQL texts that make the tables and the call log index; nothing here runs them. Each
 * list entry is one statement, and the order matters for the call tables, because the index
 * statement needs its table to exist. Only the index statement says "if not exists", so running a
 * table's statement again fails.
 */
#include "database/Schema.h"

namespace Schema {

QStringList accountAndContactTables()
{
    // 照片 and 单位索引 carry no "not null", so unlike the text columns they may be NULL.
    return {
        QStringLiteral(
            "create table zhmm(用户名 VARCHAR not null default '',密码 VARCHAR not null default '')"),
        QStringLiteral("create table 单位(目录 VARCHAR not null default '',单位索引 int,"
                       "dwid VARCHAR not null default '',id INTEGER PRIMARY KEY AUTOINCREMENT)"),
        QStringLiteral(
            "create table 人员信息(单位 VARCHAR not null default '',姓名 VARCHAR not null default '',"
            "挂号号 VARCHAR not null default '',预约医生 VARCHAR not null default '',"
            "病种 VARCHAR not null default '',预约日期 VARCHAR not null default '',"
            "就诊医生 VARCHAR not null default '',备注 VARCHAR not null default '',"
            "手机归属 VARCHAR not null default '',性别 VARCHAR not null default '',"
            "出生日期 VARCHAR not null default '',工作证号 VARCHAR not null default '',"
            "手机号码 VARCHAR not null default '',电话号码 VARCHAR not null default '',"
            "行政职务 VARCHAR not null default '',身份证号 VARCHAR not null default '',"
            "住址 VARCHAR not null default '',QQ号码 VARCHAR not null default '',"
            "电子邮件 VARCHAR not null default '',照片 BLOB,编号 VARCHAR not null default '',"
            "id INTEGER PRIMARY KEY AUTOINCREMENT)"),
    };
}

QString callTable()
{
    // 关联编号 has no default and refuses '' and duplicates, so an insert must give a key of its own.
    // A datetime column turns number-like texts into numbers; '2024-01-05 08:30:00' is not one, so
    // it stays a text and sorts by time.
    return QStringLiteral(
        "create table 电话通道表(设备序列号 VARCHAR not null default '',通道号 int,"
        "本地电话 VARCHAR not null default '',对方号码 VARCHAR not null default '',"
        "呼叫 VARCHAR not null default '',挂断 VARCHAR not null default '',"
        "响铃 VARCHAR not null default '',类型 VARCHAR not null default '',"
        "时长 VARCHAR not null default '',时间 datetime,记录情况 VARCHAR not null default '',"
        "操作人 VARCHAR not null default '',是否录音 VARCHAR not null default '',"
        "关联编号 VARCHAR not null unique check(关联编号 <> ''),"
        "id INTEGER PRIMARY KEY AUTOINCREMENT)");
}

QString recordingTable()
{
    return QStringLiteral("create table 电话录音表(设备序列号 VARCHAR not null default '',通道号 int,"
                          "关联编号 VARCHAR not null unique check(关联编号 <> ''),录音文件 BLOB,"
                          "id INTEGER PRIMARY KEY AUTOINCREMENT)");
}

QString callLogIndex()
{
    // Walked backwards, this ascending index yields the newest-first order, with id settling equal
    // times.
    return QStringLiteral("create index if not exists 电话通道表_时间 on 电话通道表(时间, id)");
}

QStringList callTables()
{
    return {callTable(), recordingTable(), callLogIndex()};
}

} // namespace Schema

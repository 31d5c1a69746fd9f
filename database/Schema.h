#pragma once

#include <QStringList>

// The tables of pkdrm.sj, in the column order the program and its stored files rely on. `id` is the last
// column of every table but zhmm; 关联编号 is the key of a call and of its recording. Texts are never NULL
// (an empty text is ''); dates are texts 'yyyy-MM-dd HH:mm:ss'.
namespace Schema {

// zhmm, 单位 and 人员信息: made with a new database file.
QStringList accountAndContactTables();
// 电话通道表 and 电话录音表 with the call log's index: made after the first login.
QStringList callTables();
QString callTable();      // 电话通道表
QString recordingTable(); // 电话录音表
// The call log reads 电话通道表 newest first (时间 desc, id desc); this index holds that order, so a
// refresh reads the rows in order instead of sorting every call. It changes no column: nothing that
// reads or writes the table sees a difference. Made when missing.
QString callLogIndex();

} // namespace Schema

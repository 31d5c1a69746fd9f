#pragma once

#include "CallTablesDatabase.h"

#include "box/PcmWaveFile.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

// A logged call as the call-record writer stores it, for the query page's fixtures.
struct StoredCall
{
    QString linkNumber;
    QString time; // "yyyy-MM-dd HH:mm:ss"
    QString dialled;
    QString caller;
    QString direction; // 呼叫
    QString duration;
    QString notes;
};

inline bool storeCall(const CallTablesDatabase& db, const StoredCall& call)
{
    return db.exec(
        QStringLiteral("insert into 电话通道表(设备序列号,通道号,本地电话,对方号码,呼叫,时长,时间,"
                       "记录情况,是否录音,关联编号) values('SIM0001',1,?,?,?,?,?,?,'是',?)"),
        {call.dialled, call.caller, call.direction, call.duration, call.time, call.notes, call.linkNumber});
}

// The recording row of a call: a path's bytes or a WAV file's content.
inline bool storeRecording(const CallTablesDatabase& db, const QString& linkNumber, const QByteArray& value)
{
    return db.exec(
        QStringLiteral("insert into 电话录音表(设备序列号,通道号,关联编号,录音文件) values('SIM0001',1,?,?)"),
        {linkNumber, value});
}

// A WAV file of the box's format (8 kHz, 16-bit, mono) holding `seconds` of silence.
inline QByteArray silentWav(int seconds)
{
    const PcmWaveFile::Format format;
    const quint32 bytes = quint32(seconds * format.bytesPerSecond());
    return PcmWaveFile::header(format, bytes) + QByteArray(int(bytes), '\0');
}

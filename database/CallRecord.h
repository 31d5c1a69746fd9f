#pragma once

#include <QByteArray>
#include <QString>

// One call as its row in 电话通道表 and its row in 电话录音表 store it.
struct CallRecord
{
    QString linkNumber;   // 关联编号 of both rows
    QString deviceSerial; // 设备序列号 of both rows
    int moduleId = 0;     // 通道号 of both rows
    QString localNumber;  // 本地电话
    QString remoteNumber; // 对方号码
    QString direction;    // 呼叫
    QString lineStatus;   // 挂断
    QString time;         // 时间, "YYYY-MM-DD HH:MM:SS"
    int seconds = 0;      // 时长
    // 是否录音 is "是" only for audio that was written and lasts; a recording that failed is "否" with the
    // seconds the line was up.
    bool audioWritten = true;
    QByteArray recording; // 录音文件: the WAV bytes or the bytes of its path

    bool isRecorded() const { return audioWritten && seconds != 0; }
};

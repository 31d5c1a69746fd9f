#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

// What the road of a call keeps about the line and the current call. One instance, owned by the desk;
// the road of a call (calls/) alone writes it: the dispatcher sets it, the finishing routine empties
// what a stored call leaves behind. The windows are told what they show by the dispatcher's signals.
struct CallState
{
    // Line status, call kind, recording kind and direction take these texts; they are stored in the
    // call rows and compared across the program.
    static inline const QString Idle = QStringLiteral("空闲");
    static inline const QString OffHook = QStringLiteral("摘机");
    static inline const QString Incoming = QStringLiteral("来电"); // line status, call and recording kind
    static inline const QString Outgoing = QStringLiteral("去电"); // line status and call kind
    static inline const QString SoftOffHook = QStringLiteral("软摘机");
    static inline const QString Missed = QStringLiteral("未接");      // call and recording kind, direction
    static inline const QString DialledKind = QStringLiteral("拔号"); // recording kind of an outgoing call
    static inline const QString Inbound = QStringLiteral("呼入");
    static inline const QString Outbound = QStringLiteral("呼出");

    QString lineStatus;    // "空闲", "摘机", "来电", "去电", "软摘机"
    QString callKind;      // "来电", "去电", "未接"; empty while no call is open
    QString recordingKind; // "来电", "拔号", "未接": the recording pause and resume address
    QString callDirection; // "呼入", "呼出", "未接"; empty after an off-hook

    QString currentLinkNumber; // made when a recording starts; never emptied by a call's end
    QString callerNumber;      // caller of the current incoming call
    QString remoteNumber;      // column 对方号码
    QString localNumber;       // column 本地电话: the number dialled out
    QString tileNumberText;    // tile line "号码:"
    QString tileTimeText;      // tile line "时间:", in the form of shortTimeText

    QString ringValue; // the box's ring value, read at the ring; it ends incoming and missed recording names
    QString ringValueText; // the same, emptied when a call is stored: a lift without a ring reads it as 0

    QString eventTimeText; // "YYYY-MM-DD HH:MM:SS" of the current event; column 时间
    QString fileTimeStamp; // "YYYY-MM-DD  HH-MM-SS" (two blanks): part of recording file names
    QString shortTimeText; // "MM-DD HH:MM:SS"

    // The box's handles of the recording of each kind started last.
    int incomingRecordingHandle = 0;
    int outgoingRecordingHandle = 0;
    int missedRecordingHandle = 0;

    // A recording the box is writing, with what its call row stores of the call as it was when the
    // recording started: events that mark the line again while it runs do not change whose call it is.
    struct OpenRecording
    {
        int handle = 0;
        QString callKind; // "来电", "去电", "未接": the finishing routine's log label
        QString linkNumber;
        QString callDirection;
        QString remoteNumber;
        QString localNumber;
        QDateTime startedAt;
    };
    QList<OpenRecording> openRecordings; // in the order they started; finished ones are taken out
    // The recording with this handle, of the call as the state holds it now.
    OpenRecording recordingOfCurrentCall(int handle, const QString& kind,
                                         const QDateTime& startedAt = {}) const;

    // The three time texts of an event, from the local date and time it arrived at.
    void stampEventTime(const QDateTime& now);
    // The text of eventTimeText for that moment.
    static QString eventTimeTextOf(const QDateTime& now);

    // What the finishing routine empties when it stores a call: the call is closed from here on.
    void clearAfterStore();

    bool isCallOpen() const { return !callKind.isEmpty(); }
    // The handle of the recording started last (by recordingKind); nullptr while none has started.
    const int* handleOfRecordingKind() const;
};

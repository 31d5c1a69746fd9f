#include "core/CallState.h"

namespace {

// The width is a minimum: 7 gives "07", 12 stays "12".
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

void CallState::stampEventTime(const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    const QString year = QString::number(d.year());
    const QString month = twoDigits(d.month());
    const QString day = twoDigits(d.day());
    const QString hours = twoDigits(t.hour());
    const QString minutes = twoDigits(t.minute());
    const QString seconds = twoDigits(t.second());

    fileTimeStamp =
        year + u'-' + month + u'-' + day + QStringLiteral("  ") + hours + u'-' + minutes + u'-' + seconds;
    eventTimeText = eventTimeTextOf(now);
    shortTimeText = month + u'-' + day + u' ' + hours + u':' + minutes + u':' + seconds;
}

QString CallState::eventTimeTextOf(const QDateTime& now)
{
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::number(d.year()) + u'-' + twoDigits(d.month()) + u'-' + twoDigits(d.day()) + u' ' +
           twoDigits(t.hour()) + u':' + twoDigits(t.minute()) + u':' + twoDigits(t.second());
}

void CallState::clearAfterStore()
{
    callKind.clear();
    ringValueText.clear();
    tileNumberText.clear();
}

CallState::OpenRecording CallState::recordingOfCurrentCall(int handle, const QString& kind,
                                                           const QDateTime& startedAt) const
{
    // The values are copied in the member order of OpenRecording, so a new member there must be
    // matched here.
    return OpenRecording{handle,       kind,        currentLinkNumber, callDirection,
                         remoteNumber, localNumber, startedAt};
}

const int* CallState::handleOfRecordingKind() const
{
    if (recordingKind == Incoming)
        return &incomingRecordingHandle;
    if (recordingKind == DialledKind)
        return &outgoingRecordingHandle;
    if (recordingKind == Missed)
        return &missedRecordingHandle;
    return nullptr;
}

/*
 * Turns each request about the line into one PhoneBox call, filling in the channel, the operation
 * code and the unused arguments, and reads the reply as text, a number or a yes or no. Nothing is
 * cached, so each read asks the box again. The handles that startRecording and startPlayback
 * return are what later calls on that recording or playback pass back. Replies to plain commands
 * such as dial, hangUp and the pauses are dropped, so a caller is not told when the box refuses
 * one.
 */
#include "box/BoxLine.h"

#include "box/PhoneBox.h"

QString BoxLine::ringValue()
{
    return m_box->channelValue(kBoxChannel, BoxValue::Ring).text();
}

QString BoxLine::callerNumber()
{
    return m_box->callerNumber(kBoxChannel, 0, QString(), kBoxCallerNumberSize).text();
}

QString BoxLine::dialledDigits()
{
    return m_box->callControl(kBoxChannel, BoxCall::DialledDigits, 0, QString()).text();
}

void BoxLine::dial(const QString& number)
{
    m_box->callControl(kBoxChannel, BoxCall::Dial, BoxCall::kDialMode, number);
}

void BoxLine::hangUp()
{
    m_box->callControl(kBoxChannel, BoxCall::HangUp, 0, QString());
}

void BoxLine::setPanelLine(bool on)
{
    m_box->setSwitch(kBoxChannel, BoxSwitch::PanelLine, on ? 1 : 0);
}

void BoxLine::setSpeaker(bool on)
{
    m_box->setSwitch(kBoxChannel, BoxSwitch::Speaker, on ? 1 : 0);
}

int BoxLine::startRecording(const QString& path)
{
    // Only a start puts the format where the other operations take the handle.
    return m_box->recording(kBoxChannel, BoxRecording::Start, BoxRecording::kStartFormat, 0, path).toInt();
}

void BoxLine::pauseRecording(int handle)
{
    m_box->recording(kBoxChannel, BoxRecording::Pause, handle, 0, QString());
}

void BoxLine::resumeRecording(int handle)
{
    m_box->recording(kBoxChannel, BoxRecording::Resume, handle, 0, QString());
}

QString BoxLine::recordingPath(int handle)
{
    return m_box->recording(kBoxChannel, BoxRecording::Path, handle, BoxRecording::kPathSize, QString())
        .text();
}

double BoxLine::recordedSeconds(int handle)
{
    return m_box->recording(kBoxChannel, BoxRecording::Seconds, handle, 0, QString()).toNumber();
}

bool BoxLine::finishRecording(int handle)
{
    // Only a leading minus sign counts as failure: "-1" gives false, while "1" and also an empty
    // reply give true.
    return !m_box->recording(kBoxChannel, BoxRecording::Finish, handle, 0, QString()).text().startsWith(u'-');
}

std::optional<int> BoxLine::startPlayback(const QString& path)
{
    const BoxReply reply = m_box->playback(kBoxChannel, BoxPlayback::Start, 0, 0, path);
    // Compared as text: "-1" and an empty reply sort before "0", "1" or "12" does not. Read as a
    // number, an empty reply would become 0 and pass for a handle.
    if (reply.text() < QStringLiteral("0"))
        return std::nullopt;
    return reply.toInt();
}

void BoxLine::setPlaybackVolume(int handle, int volume)
{
    m_box->playback(kBoxChannel, BoxPlayback::Volume, handle, volume, QString());
}

void BoxLine::pausePlayback(int handle)
{
    m_box->playback(kBoxChannel, BoxPlayback::Pause, handle, 0, QString());
}

void BoxLine::resumePlayback(int handle)
{
    m_box->playback(kBoxChannel, BoxPlayback::Resume, handle, 0, QString());
}

void BoxLine::setPlaybackLoop(int handle, bool on)
{
    m_box->playback(kBoxChannel, BoxPlayback::Loop, handle, on ? 1 : 0, QString());
}

void BoxLine::stopPlayback(int handle)
{
    m_box->playback(kBoxChannel, BoxPlayback::Stop, handle, 0, QString());
}

int BoxLine::recordingLevel()
{
    return m_box->readParameter(kBoxChannel, BoxParameter::RecordingLevel).toInt();
}

void BoxLine::setRecordingLevel(int level)
{
    m_box->setParameter(kBoxChannel, BoxParameter::RecordingLevel, level);
}

QStringList BoxLine::drives()
{
    const QString list = m_box->diskTool(BoxDisk::DriveList, 0, {}, {}, {}, BoxDisk::kDriveListSize).text();
    // Splitting an empty text would give one empty name, so it is handled apart; "/,/home" gives
    // two drives.
    return list.isEmpty() ? QStringList() : list.split(QLatin1Char(','));
}

double BoxLine::freeMegabytes(const QString& driveRoot)
{
    return m_box->diskTool(BoxDisk::FreeMegabytes, 0, driveRoot, {}, 0, 0).toNumber();
}

double BoxLine::totalMegabytes(const QString& driveRoot)
{
    return m_box->diskTool(BoxDisk::TotalMegabytes, 0, driveRoot, {}, 0, 0).toNumber();
}

#pragma once

#include "box/BoxCodes.h"

#include <QString>
#include <QStringList>

#include <optional>

class PhoneBox;

// The box's one line as the desk speaks to it: recordings, playback, the speaker, the recording level,
// the line's values, dialling and the drives of the box's disk tool. It addresses the channel and names
// the operations, and turns each reply into the value its caller needs; it keeps nothing of its own, so
// every user may hold one over the same box.
class BoxLine
{
public:
    // Recording levels run from 0 (mute) to this.
    static constexpr int kTopRecordingLevel = BoxParameter::kTopRecordingLevel;

    explicit BoxLine(PhoneBox& box) : m_box(&box) {}

    // The ring value read at a ring, as the box gives it: its text ends the names of incoming and missed
    // recordings.
    QString ringValue();
    // The caller's number as the box read it.
    QString callerNumber();
    // The digits dialled on the handset.
    QString dialledDigits();
    void dial(const QString& number);
    void hangUp();
    // The switch the dial panel's call holds the line by.
    void setPanelLine(bool on);
    void setSpeaker(bool on);

    // The recording's handle: the number the box answers the start with, 0 when it answers none.
    int startRecording(const QString& path);
    void pauseRecording(int handle);
    void resumeRecording(int handle);
    QString recordingPath(int handle);
    // The seconds the box reports, fraction included; 0 when it reports no number.
    double recordedSeconds(int handle);
    // Closes the file. False when the box says the file could not take all of the audio: its reply
    // begins with a minus sign.
    bool finishRecording(int handle);

    // The playback's handle; none when the box found nothing it could play (it answers a negative
    // number or nothing: a text sorting before "0").
    std::optional<int> startPlayback(const QString& path);
    void setPlaybackVolume(int handle, int volume);
    void pausePlayback(int handle);
    void resumePlayback(int handle);
    void setPlaybackLoop(int handle, bool on);
    void stopPlayback(int handle);

    // The level the box records at; a reply that is no number reads 0.
    int recordingLevel();
    void setRecordingLevel(int level);

    // The drives the disk tool lists, by name; none when it lists none.
    QStringList drives();
    // Of a drive named by its root; 0 when the box gives no number.
    double freeMegabytes(const QString& driveRoot);
    double totalMegabytes(const QString& driveRoot);

private:
    PhoneBox* m_box;
};

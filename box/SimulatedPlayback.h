#pragma once

#include "box/PcmWaveFile.h"

#include <QAudioSink>
#include <QFile>
#include <QPointer>
#include <QString>

#include <memory>

class QIODevice;
class QObject;

// One playback of the simulated box: a PCM WAVE file played through the default audio output when
// there is one, and timed by the box's clock in any case, so that it pauses, resumes, loops and ends
// on time also where no sound can be made. The volume value scales the samples (1000 = as recorded);
// a muted playback (speaker off) keeps its timing.
class SimulatedPlayback
{
public:
    enum class State
    {
        Playing,
        Paused,
        Ended
    };

    // Nothing when the file cannot be read as PCM WAVE. With audible set, the sound goes to the
    // default audio output (its sink owned by audioOwner while it drains after the end).
    static std::unique_ptr<SimulatedPlayback> open(const QString& path, qint64 nowMs, bool audible,
                                                   QObject* audioOwner);
    ~SimulatedPlayback();
    SimulatedPlayback(const SimulatedPlayback&) = delete;
    SimulatedPlayback& operator=(const SimulatedPlayback&) = delete;

    const QString& path() const { return m_path; }
    State state() const { return m_state; }
    bool isAudible() const { return m_sink != nullptr; }
    qint64 durationMs() const;
    qint64 positionMs(qint64 nowMs) const; // within the current pass
    bool loops() const { return m_loop; }
    int volume() const { return m_volume; }

    void setLoop(bool loop) { m_loop = loop; }
    void setVolume(int value) { m_volume = value; }
    void setMuted(bool muted);
    void pause(qint64 nowMs);
    void resume(qint64 nowMs);
    void stop();
    // Moves the playback on to now: feeds the audio output, starts the next pass of a looping
    // playback, ends one that has reached its end.
    void advance(qint64 nowMs);

private:
    SimulatedPlayback(QString path, const PcmWaveFile::Layout& layout, qint64 nowMs);
    void startAudio(QObject* audioOwner);
    qint64 playedBytes(qint64 nowMs) const;
    void feed(qint64 nowMs);
    void releaseAudio(bool drain);

    QString m_path;
    QFile m_file;
    PcmWaveFile::Layout m_layout;
    State m_state = State::Playing;
    qint64 m_activeMsBefore = 0;
    qint64 m_runningSince = 0;
    qint64 m_passStartBytes = 0; // stream position at which the current pass began
    qint64 m_fedBytes = 0;       // stream bytes handed to the audio output
    bool m_loop = false;
    bool m_muted = false;
    int m_volume = 1000;
    QPointer<QAudioSink> m_sink;
    QIODevice* m_sinkInput = nullptr;
};

#pragma once

#include "box/RecordingSignal.h"

#include <QFile>
#include <QString>

// One recording of the simulated box: a RIFF WAVE file (8 kHz, 16-bit, mono PCM) at exactly the path it
// was started with, written as time passes. The header's sizes are patched after every append, so the
// file on disk is a complete WAVE file at any moment; finishing tops the audio up and closes the file.
// Paused time is neither written nor counted. When the file cannot be opened (its name is taken, or the
// directory is gone) nothing is written and the recording counts 0 seconds, but it keeps its handle like
// any other; an existing file is never written over.
class SimulatedRecording
{
public:
    enum class State
    {
        Running,
        Paused,
        Stopped, // the call has ended: no more audio, the file stays open until finished
    };

    SimulatedRecording(QString path, RecordingSignal signal, qint64 nowMs);
    ~SimulatedRecording();
    SimulatedRecording(const SimulatedRecording&) = delete;
    SimulatedRecording& operator=(const SimulatedRecording&) = delete;

    const QString& path() const { return m_path; }
    State state() const { return m_state; }
    // Running or paused: the box still records the line into it.
    bool isOpen() const { return m_state != State::Stopped; }
    bool isWritable() const { return m_file.isOpen() && !m_writeFailed; }
    // False once a write has failed, the file could not be made, or it is no longer where it was.
    bool holdsAllItsAudio() const;

    // Writes the audio due up to now, each sample scaled by gain.
    void catchUp(qint64 nowMs, double gain);
    void pause(qint64 nowMs, double gain);
    void resume(qint64 nowMs);
    void stop(qint64 nowMs, double gain);
    // Tops up (unless stopped), patches the header and closes the file.
    void finish(qint64 nowMs, double gain);

    qint64 samplesWritten() const { return m_samplesWritten; }
    int seconds() const { return static_cast<int>(m_samplesWritten / RecordingSignal::kSampleRate); }

private:
    qint64 activeMs(qint64 nowMs) const;
    void append(qint64 targetSamples, double gain);
    void patchHeader();

    QString m_path;
    RecordingSignal m_signal;
    QFile m_file;
    State m_state = State::Running;
    qint64 m_activeMsBefore = 0; // running time up to the last pause
    qint64 m_runningSince = 0;
    qint64 m_samplesWritten = 0;
    bool m_writeFailed = false;
};

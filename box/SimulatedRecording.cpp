/*
 * Turns the passing of the caller's clock into WAVE audio on disk. Running milliseconds become a
 * total sample count, and append renders and writes the samples between what the file already
 * holds and that total. Pausing and stopping write the audio due before they freeze the time, so a
 * later resume carries on from the same sample. The header is rewritten after each append from the
 * one count of samples written.
 */
#include "box/SimulatedRecording.h"

#include "box/PcmWaveFile.h"

#include <QFileInfo>
#include <QtEndian>

namespace {

constexpr qint64 kSamplesPerMs = RecordingSignal::kSampleRate / 1000;
constexpr qint64 kChunkSamples = RecordingSignal::kSampleRate * 10;
// The data chunk's size field is 32 bits; the audio stops growing before it would overflow.
constexpr qint64 kMaxDataBytes = 0xFFFFFFFFLL - 36 - 1;

} // namespace

SimulatedRecording::SimulatedRecording(QString path, RecordingSignal signal, qint64 nowMs)
    : m_path(std::move(path)), m_signal(std::move(signal)), m_runningSince(nowMs)
{
    // Without a path no file is opened, so append returns at once and the sample count stays 0
    // while the time still runs.
    if (m_path.isEmpty())
        return;
    m_file.setFileName(m_path);
    // A file already there is another recording: it is never opened for writing again.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        m_writeFailed = true;
        return;
    }
    if (m_file.write(PcmWaveFile::header(PcmWaveFile::Format{}, 0)) != PcmWaveFile::kHeaderBytes) {
        // A full disk: a file without its header is of no use to anyone, so none is left behind.
        m_writeFailed = true;
        m_file.close();
        m_file.remove();
    }
}

bool SimulatedRecording::holdsAllItsAudio() const
{
    return !m_writeFailed && QFileInfo::exists(m_path);
}

SimulatedRecording::~SimulatedRecording()
{
    if (m_file.isOpen()) {
        patchHeader();
        m_file.close();
    }
}

qint64 SimulatedRecording::activeMs(qint64 nowMs) const
{
    if (m_state != State::Running)
        return m_activeMsBefore;
    // A clock reading earlier than the start or resume counts as no time, so the total never falls
    // below what was saved at the last pause.
    return m_activeMsBefore + std::max<qint64>(0, nowMs - m_runningSince);
}

void SimulatedRecording::catchUp(qint64 nowMs, double gain)
{
    // The target is a total, not an increment: at 1500 ms of running time it is 12000 samples, so
    // with 8000 already written 4000 are added. A second call for the same moment adds nothing.
    if (m_state == State::Running)
        append(activeMs(nowMs) * kSamplesPerMs, gain);
}

void SimulatedRecording::pause(qint64 nowMs, double gain)
{
    if (m_state != State::Running)
        return;
    // Both steps need the Running state: once it is Paused, catchUp writes nothing and activeMs
    // leaves out the stretch since the last resume.
    catchUp(nowMs, gain);
    m_activeMsBefore = activeMs(nowMs);
    m_state = State::Paused;
}

void SimulatedRecording::resume(qint64 nowMs)
{
    if (m_state != State::Paused)
        return;
    m_runningSince = nowMs;
    m_state = State::Running;
}

void SimulatedRecording::stop(qint64 nowMs, double gain)
{
    catchUp(nowMs, gain);
    m_activeMsBefore = activeMs(nowMs);
    m_state = State::Stopped;
}

void SimulatedRecording::finish(qint64 nowMs, double gain)
{
    stop(nowMs, gain);
    if (m_file.isOpen()) {
        patchHeader();
        m_file.close();
    }
}

void SimulatedRecording::append(qint64 targetSamples, double gain)
{
    if (!isWritable())
        return;
    targetSamples = std::min(targetSamples, kMaxDataBytes / 2);
    QByteArray chunk;
    while (m_samplesWritten < targetSamples) {
        const qint64 count = std::min(kChunkSamples, targetSamples - m_samplesWritten);
        chunk.clear();
        m_signal.render(m_samplesWritten, count, gain, chunk);
        const qint64 written = m_file.write(chunk);
        if (written > 0)
            m_samplesWritten += written / 2;
        if (written != chunk.size()) {
            // A full or vanished disk: keep what is there as a complete file and write no more.
            m_writeFailed = true;
            // Half a sample is cut off: of 5 bytes written, 2 samples count and the fifth byte
            // goes.
            if (written > 0 && written % 2)
                m_file.resize(PcmWaveFile::kHeaderBytes + m_samplesWritten * 2);
            break;
        }
    }
    patchHeader();
}

void SimulatedRecording::patchHeader()
{
    if (!m_file.isOpen())
        return;
    const auto dataBytes = static_cast<quint32>(m_samplesWritten * 2);
    char raw[4];
    m_file.flush();
    m_file.seek(4);
    qToLittleEndian<quint32>(36 + dataBytes, raw);
    m_file.write(raw, 4);
    m_file.seek(40);
    qToLittleEndian<quint32>(dataBytes, raw);
    m_file.write(raw, 4);
    // The next append must continue after the audio, not at the size field just written.
    m_file.seek(PcmWaveFile::kHeaderBytes + m_samplesWritten * 2);
    m_file.flush();
}

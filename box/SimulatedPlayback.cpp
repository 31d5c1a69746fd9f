/*
 * Plays one PCM WAVE file by the caller's clock: position and end come from elapsed milliseconds,
 * and the audio output only follows. Opening a playback checks the file, starts the clock and
 * tries to get a sink; without one the timing is unchanged. The caller has to keep calling
 * advance, which ends or loops the playback and tops up the sink. Played and fed bytes are running
 * totals over all passes of a loop, and the start of the current pass is subtracted to find a
 * place in the file.
 */
#include "box/SimulatedPlayback.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

// How far ahead of the clock the audio output is fed; it bridges the box's timer ticks.
constexpr qint64 kLeadMs = 250;
// A sink left to play out its buffer after the end is dropped at the latest after this.
constexpr int kDrainLimitMs = 3000;

void applyGain(QByteArray& bytes, int bitsPerSample, double gain)
{
    if (gain == 1.0)
        return;
    char* raw = bytes.data();
    if (bitsPerSample == 8) {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // Eight-bit samples are unsigned with silence at 128, so scaling works on the distance
            // from it: 200 at gain 0.5 becomes 72 * 0.5 + 128 = 164.
            const double centred = (static_cast<unsigned char>(raw[i]) - 128) * gain;
            raw[i] = static_cast<char>(std::lround(std::clamp(centred, -128.0, 127.0)) + 128);
        }
        return;
    }
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const double value = qFromLittleEndian<qint16>(raw + i) * gain;
        qToLittleEndian(static_cast<qint16>(std::lround(std::clamp(value, -32768.0, 32767.0))), raw + i);
    }
}

} // namespace

std::unique_ptr<SimulatedPlayback> SimulatedPlayback::open(const QString& path, qint64 nowMs, bool audible,
                                                           QObject* audioOwner)
{
    if (path.isEmpty())
        return nullptr;
    QFile probe(path);
    if (!probe.open(QIODevice::ReadOnly))
        return nullptr;
    const std::optional<PcmWaveFile::Layout> layout = PcmWaveFile::readLayout(probe);
    if (!layout)
        return nullptr;
    std::unique_ptr<SimulatedPlayback> playback(new SimulatedPlayback(path, *layout, nowMs));
    if (!playback->m_file.open(QIODevice::ReadOnly))
        return nullptr;
    // No sound is written yet; the first advance does that. Failing to get a sink does not fail
    // the opening.
    if (audible)
        playback->startAudio(audioOwner);
    return playback;
}

SimulatedPlayback::SimulatedPlayback(QString path, const PcmWaveFile::Layout& layout, qint64 nowMs)
    : m_path(std::move(path)), m_file(m_path), m_layout(layout), m_runningSince(nowMs)
{
}

SimulatedPlayback::~SimulatedPlayback()
{
    releaseAudio(false);
}

void SimulatedPlayback::startAudio(QObject* audioOwner)
{
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(m_layout.format.sampleRate);
    format.setChannelCount(m_layout.format.channels);
    format.setSampleFormat(m_layout.format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        return;
    auto* sink = new QAudioSink(device, format, audioOwner);
    QIODevice* input = sink->start();
    if (!input || sink->error() != QAudio::NoError) {
        delete sink;
        return;
    }
    m_sink = sink;
    m_sinkInput = input;
    m_sink->setVolume(m_muted ? 0.0 : 1.0);
}

qint64 SimulatedPlayback::durationMs() const
{
    return m_layout.dataBytes * 1000 / m_layout.format.bytesPerSecond();
}

qint64 SimulatedPlayback::playedBytes(qint64 nowMs) const
{
    qint64 active = m_activeMsBefore;
    if (m_state == State::Playing)
        active += std::max<qint64>(0, nowMs - m_runningSince);
    const qint64 bytes = active * m_layout.format.bytesPerSecond() / 1000;
    // Whole frames only: 7 ms at 176400 bytes per second is 1234 bytes, cut to 1232 for 4-byte
    // frames.
    return bytes - bytes % m_layout.format.bytesPerFrame();
}

qint64 SimulatedPlayback::positionMs(qint64 nowMs) const
{
    if (m_state == State::Ended)
        return 0;
    // The cap holds the position at the duration when the end has passed but advance has not yet
    // run.
    const qint64 inPass = std::min(playedBytes(nowMs) - m_passStartBytes, m_layout.dataBytes);
    return inPass * 1000 / m_layout.format.bytesPerSecond();
}

void SimulatedPlayback::setMuted(bool muted)
{
    m_muted = muted;
    if (m_sink)
        m_sink->setVolume(muted ? 0.0 : 1.0);
}

void SimulatedPlayback::pause(qint64 nowMs)
{
    if (m_state != State::Playing)
        return;
    // Settles an end or loop already due, so a playback that has run out ends here instead of
    // pausing.
    advance(nowMs);
    if (m_state != State::Playing)
        return;
    m_activeMsBefore += std::max<qint64>(0, nowMs - m_runningSince);
    m_state = State::Paused;
    if (m_sink)
        m_sink->suspend();
}

void SimulatedPlayback::resume(qint64 nowMs)
{
    if (m_state != State::Paused)
        return;
    // A new run starts here, so the pause is not counted: played 0 to 2000, resumed at 5000, at
    // 6000 it has 3000 ms.
    m_runningSince = nowMs;
    m_state = State::Playing;
    if (m_sink)
        m_sink->resume();
}

void SimulatedPlayback::stop()
{
    m_state = State::Ended;
    releaseAudio(false);
}

void SimulatedPlayback::advance(qint64 nowMs)
{
    if (m_state != State::Playing)
        return;
    const qint64 played = playedBytes(nowMs);
    const qint64 dataBytes = m_layout.dataBytes;
    if (played - m_passStartBytes >= dataBytes) {
        // Empty data ends even when looping, which also keeps the division below from dividing by
        // zero.
        if (!m_loop || dataBytes == 0) {
            m_state = State::Ended;
            releaseAudio(true);
            return;
        }
        // Skips every whole pass gone by since the last call: with 1000 data bytes and 2500
        // played, the pass starts at 2000.
        m_passStartBytes += (played - m_passStartBytes) / dataBytes * dataBytes;
    }
    feed(nowMs);
}

void SimulatedPlayback::feed(qint64 nowMs)
{
    if (!m_sink || !m_sinkInput || m_layout.dataBytes == 0)
        return;
    const PcmWaveFile::Format& format = m_layout.format;
    const qint64 frame = format.bytesPerFrame();
    const qint64 played = playedBytes(nowMs);
    // After an underrun the sound skips ahead rather than falling behind the clock.
    m_fedBytes = std::max(m_fedBytes, played);
    qint64 target = played + kLeadMs * format.bytesPerSecond() / 1000;
    if (!m_loop)
        target = std::min(target, m_passStartBytes + m_layout.dataBytes);
    qint64 wanted = std::min<qint64>(target - m_fedBytes, m_sink->bytesFree());
    wanted -= wanted % frame;

    // A volume of 1000 leaves samples unchanged and negative values give silence. The gain goes
    // into the samples as they are fed, so a change reaches only those not yet written.
    const double gain = std::max(0, m_volume) / 1000.0;
    while (wanted > 0) {
        qint64 offset = m_fedBytes - m_passStartBytes;
        if (offset >= m_layout.dataBytes) {
            if (!m_loop)
                break;
            offset %= m_layout.dataBytes;
        }
        // Stops at the end of the data; when looping, the next turn wraps to its beginning.
        const qint64 length = std::min(wanted, m_layout.dataBytes - offset);
        if (!m_file.seek(m_layout.dataOffset + offset))
            break;
        QByteArray chunk = m_file.read(length);
        chunk.chop(chunk.size() % frame);
        if (chunk.isEmpty())
            break;
        applyGain(chunk, format.bitsPerSample, gain);
        const qint64 written = m_sinkInput->write(chunk);
        if (written <= 0)
            break;
        // Counts only what the sink accepted, so the rest is read again from the file next time.
        m_fedBytes += written;
        wanted -= written;
        if (written < chunk.size())
            break;
    }
}

void SimulatedPlayback::releaseAudio(bool drain)
{
    // The members are cleared first, so a sink left draining gets no more feeding, pausing or
    // volume changes from here.
    QAudioSink* sink = m_sink;
    m_sink = nullptr;
    m_sinkInput = nullptr;
    if (!sink)
        return;
    if (!drain) {
        sink->stop();
        delete sink;
        return;
    }
    // Let what is buffered play out, then drop the sink.
    QObject::connect(sink, &QAudioSink::stateChanged, sink, [sink](QAudio::State state) {
        if (state == QAudio::IdleState || state == QAudio::StoppedState)
            sink->deleteLater();
    });
    // The sink is the context of both callbacks, so they go with it and do not depend on this
    // playback, which may be destroyed sooner.
    QTimer::singleShot(kDrainLimitMs, sink, [sink] {
        sink->stop();
        sink->deleteLater();
    });
}

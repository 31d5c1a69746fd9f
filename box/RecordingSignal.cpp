/*
 * Supplies the sound that recordings are made of, either looped samples or a computed voice-like
 * tone. render() works from an absolute sample index and keeps no position of its own, so
 * consecutive blocks join without a seam when each starts where the last one ended.
 */
#include "box/RecordingSignal.h"

#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <numbers>

RecordingSignal::RecordingSignal(QList<qint16> samples, QString sourcePath)
    : m_samples(std::move(samples)), m_sourcePath(std::move(sourcePath))
{
}

QString RecordingSignal::description() const
{
    return isGenerated() ? QStringLiteral("generated") : m_sourcePath;
}

double RecordingSignal::generatedAt(qint64 index) const
{
    // Syllables of a quarter second, four to a phrase, then half a second of silence.
    constexpr qint64 syllable = kSampleRate / 4;
    // A syllable is 2000 samples and a phrase 4 * 2000 + 4000 = 12000, or 1.5 seconds.
    constexpr qint64 phrase = 4 * syllable + kSampleRate / 2;
    const qint64 inPhrase = index % phrase;
    if (inPhrase >= 4 * syllable)
        return 0.0;
    const double t = static_cast<double>(index) / kSampleRate;
    // Half a sine wave per syllable: 0 at its start, 1 at its middle. The pitch changes where the
    // envelope is 0, so the jump is not heard as a click.
    const double envelope = std::sin(std::numbers::pi * static_cast<double>(inPhrase % syllable) / syllable);
    // The pitch drifts a little from syllable to syllable so that it does not sound like a test tone.
    const double pitch = 180.0 + 20.0 * static_cast<double>((index / syllable) % 3);
    // The three weights add up to 1, which keeps the result within 2500 either way before the
    // gain.
    const double voice = 0.6 * std::sin(2 * std::numbers::pi * pitch * t) +
                         0.3 * std::sin(2 * std::numbers::pi * pitch * 3 * t) +
                         0.1 * std::sin(2 * std::numbers::pi * pitch * 7 * t);
    return 2500.0 * envelope * envelope * voice;
}

void RecordingSignal::render(qint64 first, qint64 count, double gain, QByteArray& out) const
{
    const qsizetype start = out.size();
    // Bytes already in the buffer are kept; the new ones go behind them, two to a sample.
    out.resize(start + count * 2);
    char* raw = out.data() + start;
    for (qint64 i = 0; i < count; ++i) {
        // The index must not be negative. With 5 samples loaded, index 7 wraps round to sample 2.
        const qint64 index = first + i;
        const double value =
            isGenerated() ? generatedAt(index) : static_cast<double>(m_samples.at(index % m_samples.size()));
        const auto sample = static_cast<qint16>(std::lround(std::clamp(value * gain, -32768.0, 32767.0)));
        qToLittleEndian(sample, raw + i * 2);
    }
}

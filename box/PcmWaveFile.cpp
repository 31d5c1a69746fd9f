/*
 * Builds the fixed header of PCM WAVE files and reads such files back. readMono8k() has
 * readLayout() walk the chunk list for the format and the extent of the audio, then averages the
 * channels into doubles and resamples them to 8000 a second. Numbers are converted explicitly to
 * and from little-endian, so the byte order of the machine does not matter. Failures come back as
 * an empty optional.
 */
#include "box/PcmWaveFile.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace {

void putU32(QByteArray& bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void putU16(QByteArray& bytes, quint16 value)
{
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

constexpr quint16 kPcmFormatTag = 1;
constexpr quint32 kUnsetSize = 0xFFFFFFFFu;

} // namespace

QByteArray PcmWaveFile::header(const Format& format, quint32 dataBytes)
{
    QByteArray bytes;
    bytes.reserve(kHeaderBytes);
    bytes.append("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 header bytes less 8 is 36, so 16000 bytes
    // of audio give 16036.
    putU32(bytes, 36 + dataBytes);
    bytes.append("WAVE", 4);
    bytes.append("fmt ", 4);
    putU32(bytes, 16);
    putU16(bytes, kPcmFormatTag);
    putU16(bytes, static_cast<quint16>(format.channels));
    putU32(bytes, static_cast<quint32>(format.sampleRate));
    putU32(bytes, static_cast<quint32>(format.bytesPerSecond()));
    putU16(bytes, static_cast<quint16>(format.bytesPerFrame()));
    putU16(bytes, static_cast<quint16>(format.bitsPerSample));
    bytes.append("data", 4);
    putU32(bytes, dataBytes);
    return bytes;
}

std::optional<PcmWaveFile::Layout> PcmWaveFile::readLayout(QIODevice& device)
{
    if (!device.seek(0))
        return std::nullopt;
    const QByteArray riff = device.read(12);
    if (riff.size() != 12 || !riff.startsWith("RIFF") || riff.mid(8, 4) != "WAVE")
        return std::nullopt;

    const qint64 fileSize = device.size();
    std::optional<Format> format;
    qint64 position = 12;
    // A chunk header takes 8 bytes; with fewer left the walk ends without having found audio.
    while (position + 8 <= fileSize) {
        if (!device.seek(position))
            return std::nullopt;
        const QByteArray chunk = device.read(8);
        if (chunk.size() != 8)
            return std::nullopt;
        const QByteArray id = chunk.left(4);
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 body = position + 8;

        if (id == "fmt ") {
            // Only the 16 bytes common to PCM files are read; a longer chunk is still skipped by
            // its full size below.
            const QByteArray fmt = device.read(16);
            if (size < 16 || fmt.size() != 16)
                return std::nullopt;
            const quint16 tag = qFromLittleEndian<quint16>(fmt.constData());
            Format f;
            f.channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            f.sampleRate = static_cast<int>(qFromLittleEndian<quint32>(fmt.constData() + 4));
            f.bitsPerSample = qFromLittleEndian<quint16>(fmt.constData() + 14);
            if (tag != kPcmFormatTag || (f.channels != 1 && f.channels != 2) ||
                (f.bitsPerSample != 8 && f.bitsPerSample != 16) || f.sampleRate < 1000 ||
                f.sampleRate > 192000)
                return std::nullopt;
            format = f;
        } else if (id == "data") {
            // Without a format the frame size is unknown, so a data chunk that comes before the
            // format chunk is rejected.
            if (!format)
                return std::nullopt;
            qint64 bytes = size;
            // With audio starting at byte 44 of a 1044-byte file, a size field of 5000 is cut to
            // the 1000 bytes that are there.
            if (size == kUnsetSize || size == 0 || body + bytes > fileSize)
                bytes = fileSize - body;
            // A frame cut off at the end is dropped: 1003 bytes of 16-bit stereo, 4 bytes a frame,
            // become 1000.
            bytes -= bytes % format->bytesPerFrame();
            return Layout{*format, body, bytes};
        }
        // Chunks start at even offsets, so an odd size is followed by a padding byte: a 5-byte
        // chunk moves the position on by 14.
        position = body + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<QList<qint16>> PcmWaveFile::readMono8k(const QString& path, QString* error)
{
    const auto fail = [error](const QString& reason) -> std::optional<QList<qint16>> {
        if (error)
            *error = reason;
        return std::nullopt;
    };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("cannot open %1: %2").arg(path, file.errorString()));
    const std::optional<Layout> layout = readLayout(file);
    if (!layout)
        return fail(QStringLiteral("%1 is not a PCM WAVE file (8 or 16 bits, mono or stereo)").arg(path));
    if (!file.seek(layout->dataOffset))
        return fail(QStringLiteral("cannot read %1").arg(path));
    const QByteArray data = file.read(layout->dataBytes);
    const Format& f = layout->format;
    // Counted from the bytes really read, so a short read cannot lead the loop past the buffer.
    const qint64 frames = data.size() / f.bytesPerFrame();
    if (frames == 0)
        return fail(QStringLiteral("%1 holds no audio").arg(path));

    QList<double> mono;
    mono.reserve(frames);
    const char* raw = data.constData();
    for (qint64 i = 0; i < frames; ++i) {
        double sum = 0;
        for (int c = 0; c < f.channels; ++c) {
            // Samples are interleaved by channel: frame 10, second channel, 16-bit stereo lies at
            // (10 * 2 + 1) * 2 = 42.
            const qint64 at = (i * f.channels + c) * (f.bitsPerSample / 8);
            // Unsigned 8-bit audio has its silence at 128. Shifting and scaling bring it to the
            // 16-bit range: 200 becomes 72 * 256 = 18432.
            if (f.bitsPerSample == 8)
                sum += (static_cast<unsigned char>(raw[at]) - 128) * 256.0;
            else
                sum += qFromLittleEndian<qint16>(raw + at);
        }
        mono.append(sum / f.channels);
    }

    QList<qint16> samples;
    // 441 frames at 44100 Hz give 80 samples; a very short file still gives one.
    const qint64 outCount = std::max<qint64>(1, frames * 8000 / f.sampleRate);
    samples.reserve(outCount);
    const double step = static_cast<double>(f.sampleRate) / 8000.0;
    for (qint64 n = 0; n < outCount; ++n) {
        const double at = n * step;
        const qint64 i = static_cast<qint64>(at);
        const double fraction = at - static_cast<double>(i);
        // At 44100 Hz the step is 5.5125, so output sample 1 lies between frames 5 and 6. Past the
        // end both indexes stay on the last frame, which holds its value instead of reading
        // outside the list.
        const double a = mono.at(std::min(i, frames - 1));
        const double b = mono.at(std::min(i + 1, frames - 1));
        samples.append(
            static_cast<qint16>(std::lround(std::clamp(a + (b - a) * fraction, -32768.0, 32767.0))));
    }
    return samples;
}

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

class QIODevice;

// RIFF WAVE files with PCM audio: the header the simulated box writes and patches, and the reading of
// the files it plays back or takes its recording signal from.
class PcmWaveFile
{
public:
    static constexpr int kHeaderBytes = 44;

    struct Format
    {
        int sampleRate = 8000;
        int channels = 1;
        int bitsPerSample = 16; // 8 (unsigned) or 16 (signed, little-endian)

        int bytesPerFrame() const { return channels * bitsPerSample / 8; }
        int bytesPerSecond() const { return sampleRate * bytesPerFrame(); }
    };

    // Where the audio of a readable file lies.
    struct Layout
    {
        Format format;
        qint64 dataOffset = 0;
        qint64 dataBytes = 0; // whole frames only, never beyond the end of the file
    };

    // The 44-byte header of a canonical file whose data chunk holds dataBytes.
    static QByteArray header(const Format& format, quint32 dataBytes);

    // Reads the chunk list of a PCM file (8 or 16 bits, 1 or 2 channels). A data chunk whose size is
    // unset or larger than the file counts as reaching the end of the file, so a recording whose header
    // was never completed still plays. Nothing when the device holds no such file.
    static std::optional<Layout> readLayout(QIODevice& device);

    // The audio of a file as 16-bit mono samples at 8 kHz (channels mixed, rate converted linearly).
    // Nothing, and the reason in error, when the file cannot be read as PCM WAVE.
    static std::optional<QList<qint16>> readMono8k(const QString& path, QString* error = nullptr);
};

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

// What the simulated box hears on the line while it records: the samples of a sample file, repeated,
// or a quiet generated speech-like signal (a voiced tone in syllables with pauses). Always 8 kHz mono.
class RecordingSignal
{
public:
    static constexpr int kSampleRate = 8000;

    RecordingSignal() = default; // the generated signal
    RecordingSignal(QList<qint16> samples, QString sourcePath);

    bool isGenerated() const { return m_samples.isEmpty(); }
    // "generated" or the sample file's path.
    QString description() const;

    // Appends count samples starting at sample index first, as 16-bit little-endian PCM, each scaled by
    // gain and clipped to the 16-bit range.
    void render(qint64 first, qint64 count, double gain, QByteArray& out) const;

private:
    double generatedAt(qint64 index) const;

    QList<qint16> m_samples;
    QString m_sourcePath;
};

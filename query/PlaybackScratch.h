#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <memory>

// The WAV file a selected call plays from, of this desk alone: a fresh name in the cache directory
// (playback-XXXXXX.wav), held open and locked while the object lives and removed with it. A desk that
// is killed leaves its file behind without a lock, since the lock goes with the process; the next
// start removes such files, never one that a running desk of the same user holds.
class PlaybackScratch
{
public:
    // A new file in `dir` holding `bytes`; nothing when it cannot be made or written.
    static std::unique_ptr<PlaybackScratch> create(const QString& dir, const QByteArray& bytes);
    // Removes the playback files in `dir` that no running desk holds.
    static void removeLeftBehind(const QString& dir);

    QString path() const { return m_file.fileName(); }

private:
    explicit PlaybackScratch(const QString& dir);

    QTemporaryFile m_file;
};

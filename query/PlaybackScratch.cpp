#include "query/PlaybackScratch.h"

#include "platform/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kPrefix = QStringLiteral("playback-");
const QString kTemplate = QStringLiteral("XXXXXX.wav");
const QString kPattern = QStringLiteral("??????.wav");
constexpr int kTries = 3;

} // namespace

PlaybackScratch::PlaybackScratch(const QString& dir) : m_file(dir + QLatin1Char('/') + kPrefix + kTemplate) {}

std::unique_ptr<PlaybackScratch> PlaybackScratch::create(const QString& dir, const QByteArray& bytes)
{
    QDir().mkpath(dir);
    for (int attempt = 0; attempt < kTries; ++attempt) {
        std::unique_ptr<PlaybackScratch> scratch(new PlaybackScratch(dir));
        if (!scratch->m_file.open())
            return nullptr;
        // Between its making and its lock, another desk's start may have taken the file for one left
        // behind and removed it: then a new one is made.
        if (!FileLock::tryLock(int(scratch->m_file.handle())) || !QFileInfo::exists(scratch->path()))
            continue;
        if (scratch->m_file.write(bytes) != bytes.size() || !scratch->m_file.flush())
            return nullptr;
        return scratch;
    }
    return nullptr;
}

void PlaybackScratch::removeLeftBehind(const QString& dir)
{
    const QDir folder(dir);
    for (const QString& name : folder.entryList({kPrefix + kPattern}, QDir::Files)) {
        const QString path = folder.filePath(name);
        QFile file(path);
        // Removed while this lock holds it, so that a desk making the file just now cannot take it
        // until it is gone, and then makes another.
        if (file.open(QIODevice::ReadOnly) && FileLock::tryLock(int(file.handle())))
            QFile::remove(path);
    }
}

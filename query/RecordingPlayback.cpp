#include "query/RecordingPlayback.h"

#include "core/Selection.h"
#include "core/StartupSettings.h"
#include "platform/Prompt.h"
#include "platform/TextNumber.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QVariant>

#include <algorithm>

namespace {

namespace Text {
const QString ReadRecording = QStringLiteral("select 录音文件 from 电话录音表 where 关联编号=?");
const QString AsData = QStringLiteral("  【数据】");
const QString AsFile = QStringLiteral("  【文件】");
const QString NoData = QStringLiteral("没有播放数据！ID号：");
const QString NoFile = QStringLiteral("没有播放文件！ID号：");
const QString NotFound = QStringLiteral("没有找到播放的文件！");
const QString Saved = QStringLiteral("保存成功！");
const QString NotSaved = QStringLiteral("保存失败！");
const QString WavSuffix = QStringLiteral(".wav");
} // namespace Text

const QByteArray Riff("RIFF");

// QSaveFile collects the bytes in a temporary file and puts it in place of `path` only at
// commit(), so a short write leaves an existing file of that name as it was.
bool writeWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

} // namespace

RecordingPlayback::RecordingPlayback(QSqlDatabase database, PhoneBox& box, const StartupSettings& settings,
                                     Selection& selection, QString scratchDir)
    : m_database(std::move(database)), m_box(box), m_settings(settings), m_selection(selection),
      m_scratchDir(std::move(scratchDir))
{
}

RecordingPlayback::~RecordingPlayback() = default;

QString RecordingPlayback::scratchDir() const
{
    return m_scratchDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                                  : m_scratchDir;
}

QString RecordingPlayback::scratchPath() const
{
    return m_scratch ? m_scratch->path() : QString();
}

void RecordingPlayback::discardScratch()
{
    m_scratch.reset();
}

void RecordingPlayback::removeScratchLeftBehind()
{
    PlaybackScratch::removeLeftBehind(scratchDir());
}

bool RecordingPlayback::holdsAudio() const
{
    return m_data.startsWith(Riff);
}

QString RecordingPlayback::playbackPath() const
{
    return holdsAudio() ? scratchPath() : QString::fromUtf8(m_data);
}

QString RecordingPlayback::load(const QString& linkNumber, const QString& timeText)
{
    stop();
    discardScratch();
    m_selection.linkNumber = linkNumber;
    m_data.clear();
    if (linkNumber.isEmpty())
        return QString();

    QSqlQuery query(m_database);
    query.setForwardOnly(true);
    query.prepare(Text::ReadRecording);
    query.addBindValue(linkNumber);
    if (query.exec() && query.next())
        m_data = query.value(0).toByteArray();

    if (!holdsAudio())
        return timeText + Text::AsFile;
    // A scratch file that cannot be written says nothing now; the box's reply to 播放 will.
    m_scratch = PlaybackScratch::create(scratchDir(), m_data);
    return timeText + Text::AsData;
}

bool RecordingPlayback::start(const QString& volumeText)
{
    if (m_settings.playsAudioOnly()) {
        if (!holdsAudio()) {
            Prompt::show(Text::NoData + m_selection.linkNumber);
            return false;
        }
    } else if (m_data.isEmpty()) {
        Prompt::show(Text::NoFile + m_selection.linkNumber);
        return false;
    }

    if (!m_speakerOn)
        setSpeaker(true);
    const std::optional<int> handle = m_box.startPlayback(playbackPath());
    m_handle = handle.value_or(0);
    if (!handle) {
        Prompt::show(Text::NotFound);
        return false;
    }
    m_box.setPlaybackVolume(m_handle, volumeValue(volumeText));
    // 循环播放 ticked before this playback began applies to it as well.
    if (m_loopOn)
        setLoop(true);
    return true;
}

void RecordingPlayback::pause()
{
    m_box.pausePlayback(m_handle);
}

void RecordingPlayback::resume()
{
    m_box.resumePlayback(m_handle);
}

void RecordingPlayback::stop()
{
    m_box.stopPlayback(m_handle);
}

void RecordingPlayback::setSpeaker(bool on)
{
    m_speakerOn = on;
    m_box.setSpeaker(on);
}

void RecordingPlayback::setLoop(bool on)
{
    m_loopOn = on;
    m_box.setPlaybackLoop(m_handle, on);
}

int RecordingPlayback::volumeValue(const QString& text)
{
    return std::clamp(TextNumber::toInt(text.trimmed()), MinimumVolume, MaximumVolume);
}

QString RecordingPlayback::steppedVolume(const QString& text, int direction)
{
    // The text is brought into range before the step and again after it: "200" stepped up becomes
    // 500 and then 501, while "10000" stepped up stays 10000. A direction of 0 counts as down.
    return QString::number(
        std::clamp(volumeValue(text) + (direction > 0 ? 1 : -1), MinimumVolume, MaximumVolume));
}

QString RecordingPlayback::wavFileName(const QString& chosen)
{
    return chosen.endsWith(Text::WavSuffix, Qt::CaseInsensitive) ? chosen : chosen + Text::WavSuffix;
}

bool RecordingPlayback::saveTo(const QString& fileName)
{
    QByteArray audio;
    if (holdsAudio()) {
        audio = m_data;
    } else if (!m_data.isEmpty()) {
        QFile stored(QString::fromUtf8(m_data));
        if (stored.open(QIODevice::ReadOnly))
            audio = stored.readAll();
    }
    // The content is tested here because a stored path may name a file that is no WAV, and one
    // that could not be opened leaves `audio` empty; in both cases writeWhole() is not reached.
    const bool saved = audio.startsWith(Riff) && writeWhole(wavFileName(fileName), audio);
    Prompt::show(saved ? Text::Saved : Text::NotSaved);
    return saved;
}

#include "line/VolumeWindowLogic.h"

#include "core/SettingsFile.h"
#include "core/SettingsKeys.h"
#include "core/SettingsReader.h"
#include "platform/SoundMixer.h"

#include <algorithm>

namespace {
const QString kPercent = QStringLiteral("%");
} // namespace

VolumeWindowLogic::VolumeWindowLogic(SettingsFile& settings, SoundMixer& mixer, PhoneBox& box)
    : m_settings(settings), m_mixer(mixer), m_box(box)
{
}

VolumeWindowLogic::Opening VolumeWindowLogic::open()
{
    Opening opening;
    opening.playbackMuted = m_mixer.isMuted();

    const SettingsReader reader(m_settings);
    const std::optional<int> storedVolume = reader.playbackVolume();
    if (!storedVolume) {
        opening.playbackPosition =
            kPlaybackSliderMax - static_cast<int>(static_cast<qint64>(m_mixer.volume()) * kPlaybackSliderMax /
                                                  SoundMixer::kMaxVolume);
    } else {
        m_mixer.setVolume(*storedVolume, *storedVolume);
        opening.playbackPosition = reader.playbackPosition();
    }

    const std::optional<int> storedLevel = reader.recordingLevel();
    if (!storedLevel) {
        opening.recordPosition = kTopRecordLevel - m_box.recordingLevel();
    } else {
        // The box knows levels 0 to 7 only; a hand-edited key must not send it anything else.
        const int level = std::clamp(*storedLevel, 0, kTopRecordLevel);
        m_box.setRecordingLevel(level);
        opening.recordPosition = kTopRecordLevel - level;
    }
    return opening;
}

QString VolumeWindowLogic::setPlaybackFromSlider(int position)
{
    const double perStep = static_cast<double>(SoundMixer::kMaxVolume) / kPlaybackSliderMax;
    const int volume = static_cast<int>(perStep * (kPlaybackSliderMax - position));
    m_mixer.setVolume(volume, volume);
    m_settings.write(SettingsKeys::playbackVolume, QString::number(volume));
    m_settings.write(SettingsKeys::playbackPosition, QString::number(position));
    return QStringLiteral("音量：") + QString::number(kPlaybackSliderMax - position) + kPercent;
}

QString VolumeWindowLogic::setRecordFromSlider(int position)
{
    const int level = kTopRecordLevel - position;
    m_box.setRecordingLevel(level);
    m_settings.write(SettingsKeys::recordingLevel, QString::number(level));
    m_settings.write(SettingsKeys::recordingPosition, QString::number(level));
    return QStringLiteral("录音量：") + QString::number(level) + kPercent;
}

QString VolumeWindowLogic::applyPlaybackMute(bool muted, int position)
{
    m_mixer.setMuted(muted);
    return muted ? QStringLiteral("播音量：静音") : playbackPercent(position);
}

QString VolumeWindowLogic::applyRecordMute(bool muted, int position)
{
    m_box.setRecordingLevel(muted ? 0 : kTopRecordLevel - position);
    return muted ? QStringLiteral("录音量：静音") : recordPercent(position);
}

QString VolumeWindowLogic::playbackPercent(int position)
{
    return QStringLiteral("播放音量：") + QString::number(kPlaybackSliderMax - position) + kPercent;
}

QString VolumeWindowLogic::recordPercent(int position)
{
    return QStringLiteral("录音音量：") + QString::number(kTopRecordLevel - position) + kPercent;
}

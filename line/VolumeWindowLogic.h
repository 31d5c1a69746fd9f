#pragma once

#include "box/BoxLine.h"

#include <QString>

class PhoneBox;
class SettingsFile;
class SoundMixer;

// What the volume window does, without its window: the system's playback volume through the mixer,
// the box's recording level (0-7), the keys that keep both between openings and the status texts.
// Slider positions: playback 0 (loudest) to 100, recording 1 to 7, level = 7 - position.
class VolumeWindowLogic
{
public:
    static constexpr int kPlaybackSliderMax = 100;
    static constexpr int kTopRecordLevel = BoxLine::kTopRecordingLevel;

    VolumeWindowLogic(SettingsFile& settings, SoundMixer& mixer, PhoneBox& box);

    struct Opening
    {
        bool playbackMuted = false;
        int playbackPosition = 0;
        int recordPosition = 0;
    };
    // The stored values applied again (or, without stored values, the present ones read).
    Opening open();

    // Each answers the status text of its part.
    QString setPlaybackFromSlider(int position);
    QString setRecordFromSlider(int position);
    QString applyPlaybackMute(bool muted, int position);
    QString applyRecordMute(bool muted, int position);

    static QString playbackPercent(int position); // 播放音量：56%
    static QString recordPercent(int position);   // 录音音量：3%

private:
    SettingsFile& m_settings;
    SoundMixer& m_mixer;
    BoxLine m_box;
};

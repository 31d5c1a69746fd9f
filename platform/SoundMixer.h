#pragma once

// The system's main playback volume and mute, on the range 0 to kMaxVolume whatever the sound card's own
// range is, so stored values mean the same on every machine.
class SoundMixer
{
public:
    static constexpr int kMaxVolume = 65535;

    virtual ~SoundMixer() = default;

    virtual int volume() const = 0; // the left channel
    virtual void setVolume(int left, int right) = 0;
    virtual bool isMuted() const = 0;
    virtual void setMuted(bool muted) = 0;
};

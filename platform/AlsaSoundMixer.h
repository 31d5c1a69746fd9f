#pragma once

#include "platform/SoundMixer.h"

// The "Master" control of ALSA's default card through the simple mixer interface. Where there is no
// such control (no sound card, a build machine) every operation does nothing: the volume reads 0 and
// unmuted.
class AlsaSoundMixer final : public SoundMixer
{
public:
    AlsaSoundMixer();
    ~AlsaSoundMixer() override;
    AlsaSoundMixer(const AlsaSoundMixer&) = delete;
    AlsaSoundMixer& operator=(const AlsaSoundMixer&) = delete;

    bool isAvailable() const { return m_element != nullptr; }

    int volume() const override;
    void setVolume(int left, int right) override;
    bool isMuted() const override;
    void setMuted(bool muted) override;

private:
    void* m_mixer = nullptr;   // snd_mixer_t
    void* m_element = nullptr; // snd_mixer_elem_t
    long m_min = 0;
    long m_max = 0;
};

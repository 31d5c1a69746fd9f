#pragma once

#include "platform/SoundMixer.h"

// The system mixer as the volume window sees it, without a sound card.
class FakeSoundMixer final : public SoundMixer
{
public:
    int left = 0;
    int right = 0;
    bool muted = false;
    int volumeSets = 0;

    int volume() const override { return left; }
    void setVolume(int l, int r) override
    {
        left = l;
        right = r;
        ++volumeSets;
    }
    bool isMuted() const override { return muted; }
    void setMuted(bool m) override { muted = m; }
};

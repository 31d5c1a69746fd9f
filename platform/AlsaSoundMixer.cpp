/*
 * Translates between the range 0 to kMaxVolume and the raw range of the sound card's control. The
 * constructor stores the mixer and its element only after every step of the setup has worked, so
 * the other methods need to test just m_element. Built without VOICEDESK_HAVE_ALSA, the methods
 * shrink to stubs that read 0 and unmuted.
 */
#include "platform/AlsaSoundMixer.h"

#include <QtGlobal>

#include <algorithm>

#ifdef VOICEDESK_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#ifdef VOICEDESK_HAVE_ALSA
namespace {

snd_mixer_elem_t* element(void* e)
{
    return static_cast<snd_mixer_elem_t*>(e);
}

} // namespace
#endif

AlsaSoundMixer::AlsaSoundMixer()
{
#ifdef VOICEDESK_HAVE_ALSA
    // Without a sound card the default device cannot be attached, and ALSA would say so on stderr.
    int card = -1;
    // Starting from -1 asks for the first card; the number stays negative when there is none.
    if (snd_card_next(&card) < 0 || card < 0)
        return;
    snd_mixer_t* mixer = nullptr;
    if (snd_mixer_open(&mixer, 0) < 0)
        return;
    // The order matters: the mixer needs a device and the simple element class before loading, and
    // only a loaded mixer has elements to find.
    if (snd_mixer_attach(mixer, "default") < 0 || snd_mixer_selem_register(mixer, nullptr, nullptr) < 0 ||
        snd_mixer_load(mixer) < 0) {
        snd_mixer_close(mixer);
        return;
    }
    snd_mixer_selem_id_t* id = nullptr;
    snd_mixer_selem_id_alloca(&id);
    snd_mixer_selem_id_set_index(id, 0);
    snd_mixer_selem_id_set_name(id, "Master");
    snd_mixer_elem_t* master = snd_mixer_find_selem(mixer, id);
    // An empty range is refused because volume() divides by m_max - m_min.
    if (!master || !snd_mixer_selem_has_playback_volume(master) ||
        snd_mixer_selem_get_playback_volume_range(master, &m_min, &m_max) < 0 || m_max <= m_min) {
        snd_mixer_close(mixer);
        return;
    }
    m_mixer = mixer;
    m_element = master;
#endif
}

AlsaSoundMixer::~AlsaSoundMixer()
{
#ifdef VOICEDESK_HAVE_ALSA
    // Closing the mixer frees its elements as well, so m_element needs no release.
    if (m_mixer)
        snd_mixer_close(static_cast<snd_mixer_t*>(m_mixer));
#endif
}

int AlsaSoundMixer::volume() const
{
#ifdef VOICEDESK_HAVE_ALSA
    if (!m_element)
        return 0;
    // ALSA caches the control's values; handling pending events first picks up changes made by
    // other programs.
    snd_mixer_handle_events(static_cast<snd_mixer_t*>(m_mixer));
    long value = m_min;
    snd_mixer_selem_get_playback_volume(element(m_element), SND_MIXER_SCHN_FRONT_LEFT, &value);
    // Measured from m_min, which need not be 0, and rounded down: in a range of -10 to 90, a raw
    // 40 gives half of kMaxVolume. Only the left channel is read.
    return static_cast<int>((value - m_min) * kMaxVolume / (m_max - m_min));
#else
    return 0;
#endif
}

void AlsaSoundMixer::setVolume(int left, int right)
{
#ifdef VOICEDESK_HAVE_ALSA
    if (!m_element)
        return;
    const auto card = [this](int value) {
        return m_min + static_cast<long>(std::clamp(value, 0, kMaxVolume)) * (m_max - m_min) / kMaxVolume;
    };
    snd_mixer_selem_set_playback_volume(element(m_element), SND_MIXER_SCHN_FRONT_LEFT, card(left));
    // A mono control has no right channel, so the left value alone sets it.
    if (!snd_mixer_selem_is_playback_mono(element(m_element)))
        snd_mixer_selem_set_playback_volume(element(m_element), SND_MIXER_SCHN_FRONT_RIGHT, card(right));
#else
    Q_UNUSED(left);
    Q_UNUSED(right);
#endif
}

bool AlsaSoundMixer::isMuted() const
{
#ifdef VOICEDESK_HAVE_ALSA
    if (!m_element || !snd_mixer_selem_has_playback_switch(element(m_element)))
        return false;
    snd_mixer_handle_events(static_cast<snd_mixer_t*>(m_mixer));
    // The switch is 1 while sound plays, the reverse of muted. Starting at 1 makes a failed read
    // count as unmuted.
    int on = 1;
    snd_mixer_selem_get_playback_switch(element(m_element), SND_MIXER_SCHN_FRONT_LEFT, &on);
    return on == 0;
#else
    return false;
#endif
}

void AlsaSoundMixer::setMuted(bool muted)
{
#ifdef VOICEDESK_HAVE_ALSA
    if (m_element && snd_mixer_selem_has_playback_switch(element(m_element)))
        snd_mixer_selem_set_playback_switch_all(element(m_element), muted ? 0 : 1);
#else
    Q_UNUSED(muted);
#endif
}

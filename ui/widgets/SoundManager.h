#pragma once
// SoundManager: all of the game's audio, one per process. The first one created becomes
// Instance() and is kept across scene loads; a later one logs "SoundManager should be singleton"
// and is neither used nor destroyed. Two sources: `music` (looping) and `sfx` (one-shots that
// mix); both are made on the object when the builder gave none.
//
// On its first frame: ToggleOnOff(), then the background music when set. ToggleOnOff() and
// ResumeAll() mute `music` exactly when the music switch is off and `sfx` exactly when the sound
// switch is off (Settings; a fresh install has music off, sound on); MuteAll() mutes both. A
// switch changed elsewhere is heard only once one of them runs. PlaySfx / PlayMusic without a
// clip log the error "No audio clip!!!" and play nothing.
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundManager : public Engine::Behaviour {
public:
    using Clip = std::shared_ptr<Engine::Audio::AudioClip>;

    static SoundManager* Instance() { return instance.Get(); }

    Clip background;
    Clip button;
    Clip collect_coin;
    Clip collect_gem;
    Clip upgrade_button;
    Clip powerup_success;
    Clip popup;
    Clip congratulation;
    Clip spin;
    Clip spinFinish;
    Clip iapPurchased;
    Engine::Ref<Engine::Audio::AudioSource> music;
    Engine::Ref<Engine::Audio::AudioSource> sfx;

    void PlayButtonSound() { PlaySfx(button); }
    void PlayCoinSound() { PlaySfx(collect_coin); }
    void PlayGemSound() { PlaySfx(collect_gem); }
    void PlayUpgradeButtonSound() { PlaySfx(upgrade_button); }
    void PlayPowerupSound() { PlaySfx(powerup_success); }
    void PlayPopupSound() { PlaySfx(popup); }
    void PlayCongratulation() { PlaySfx(congratulation); }
    void PlaySpinSound() { PlaySfx(spin); }
    void PlaySpinFinishSound() { PlaySfx(spinFinish); }
    void PlayIAPSound() { PlaySfx(iapPurchased); }

    void PlaySfx(const Clip& clip);
    void PlayMusic(const Clip& clip);
    void ToggleOnOff();
    void MuteAll();
    void ResumeAll() { ToggleOnOff(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<SoundManager> instance;
};

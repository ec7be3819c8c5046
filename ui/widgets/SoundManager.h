#pragma once
// SoundManager: the interface's sound effects. The first instance becomes Instance when it is
// created; PlayButtonSound plays the button click once on the manager's audio source (the error
// line "No audio clip!!!" when no click clip is set). The music, the volumes and the other
// effects join with the interface. Main thread only.
#include <memory>

#include "platform/audio/Audio.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class SoundManager : public Engine::Behaviour {
public:
    static SoundManager* Instance() { return instance.Get(); }

    std::shared_ptr<Engine::Audio::AudioClip> buttonClip;
    std::shared_ptr<Engine::Audio::AudioClip> popup;
    Engine::Ref<Engine::Audio::AudioSource> source;

    void PlayButtonSound();
    void PlayPopupSound();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static inline Engine::Ref<SoundManager> instance;
};

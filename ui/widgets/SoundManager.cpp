#include "ui/widgets/SoundManager.h"

#include "foundation/logging/Logger.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SoundManager) { reflect.Base<Engine::Behaviour>(); }

void SoundManager::Awake() {
    if (!instance) instance = this;
    if (!source) source = sceneObject()->GetComponent<Engine::Audio::AudioSource>();
    if (!source) source = sceneObject()->AddComponent<Engine::Audio::AudioSource>();
}

void SoundManager::OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
}

void SoundManager::PlayButtonSound() {
    if (!buttonClip) {
        Logger::Error<SoundManager>("No audio clip!!!");
        return;
    }
    if (Engine::Audio::AudioSource* player = source.Get()) player->PlayOneShot(buttonClip);
}

void SoundManager::PlayPopupSound() {
    if (!popup) {
        Logger::Error<SoundManager>("No audio clip!!!");
        return;
    }
    if (Engine::Audio::AudioSource* player = source.Get()) player->PlayOneShot(popup);
}

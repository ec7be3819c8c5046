/*
 * Keeps one shared sound component with two audio sources, one for looping music and one for
 * single effects. Awake claims the shared instance and creates whichever source is not set; Start
 * then applies the saved settings before the background music begins, so that disabled music
 * starts muted. The settings act through the sources' mute flags, so ToggleOnOff has to run again
 * after a setting changes.
 */
#include "ui/widgets/SoundManager.h"

#include "economy/settings/Settings.h"
#include "foundation/logging/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SoundManager) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(PlayButtonSound);
    ENGINE_METHOD(PlayPopupSound);
    ENGINE_METHOD(ToggleOnOff);
    ENGINE_METHOD(MuteAll);
    ENGINE_METHOD(ResumeAll);
}

void SoundManager::Awake() {
    // A second manager logs the error and leaves before it gets any sources; it is not destroyed,
    // which is why Start tests the instance again.
    if (instance && instance.Get() != this) {
        Logger::Error<SoundManager>("SoundManager should be singleton");
        return;
    }
    instance = this;
    // Only a manager without a parent is asked to outlive scene loads; one with a parent is left
    // as it is.
    if (!transform()->parent()) Engine::Object::DontDestroyOnLoad(sceneObject());
    if (!music) {
        music = sceneObject()->AddComponent<Engine::Audio::AudioSource>();
        music->channel = Engine::Audio::AudioChannel::Music;
    }
    if (!sfx) sfx = sceneObject()->AddComponent<Engine::Audio::AudioSource>();
}

void SoundManager::Start() {
    if (instance.Get() != this) return;
    ToggleOnOff();
    if (background) PlayMusic(background);
}

void SoundManager::OnDestroy() {
    // The comparison keeps a rejected second manager from clearing the instance that is in use.
    if (instance.Get() == this) instance = nullptr;
}

void SoundManager::PlaySfx(const Clip& clip) {
    if (!clip) {
        Engine::Log::Error("No audio clip!!!", this);
        return;
    }
    if (Engine::Audio::AudioSource* source = sfx.Get()) source->PlayOneShot(clip);
}

void SoundManager::PlayMusic(const Clip& clip) {
    if (!clip) {
        Engine::Log::Error("No audio clip!!!", this);
        return;
    }
    Engine::Audio::AudioSource* source = music.Get();
    if (!source) return;
    source->clip = clip;
    source->loop = true;
    source->Play();
}

void SoundManager::ToggleOnOff() {
    if (Engine::Audio::AudioSource* source = music.Get()) source->mute = !Vesk::Settings::MusicEnabled();
    if (Engine::Audio::AudioSource* source = sfx.Get()) source->mute = !Vesk::Settings::SfxEnabled();
}

// Leaves the saved settings untouched, so a later ToggleOnOff brings back the state they ask for.
void SoundManager::MuteAll() {
    if (Engine::Audio::AudioSource* source = music.Get()) source->mute = true;
    if (Engine::Audio::AudioSource* source = sfx.Get()) source->mute = true;
}

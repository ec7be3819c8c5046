/*
 * Turns a clip name into the sound manager's clip of that name and plays it. A fixed table pairs
 * the names with members of SoundManager; Value() searches it and Names() lists it, so both follow
 * the same entries.
 */
#include "ui/widgets/AudioClipSelector.h"

#include <array>
#include <utility>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SfxPlayer) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Play);
}

namespace {

using ClipField = SoundManager::Clip SoundManager::*;

// The size must match the number of entries: a shorter list would leave null names at the end,
// which Value() and Names() would then read.
constexpr std::array<std::pair<const char*, ClipField>, 11> kClips{{
    {"background", &SoundManager::background},
    {"button", &SoundManager::button},
    {"collect_coin", &SoundManager::collect_coin},
    {"collect_gem", &SoundManager::collect_gem},
    {"upgrade_button", &SoundManager::upgrade_button},
    {"powerup_success", &SoundManager::powerup_success},
    {"popup", &SoundManager::popup},
    {"congratulation", &SoundManager::congratulation},
    {"spin", &SoundManager::spin},
    {"spinFinish", &SoundManager::spinFinish},
    {"iapPurchased", &SoundManager::iapPurchased},
}};

}  // namespace

SoundManager::Clip AudioClipSelector::Value() const {
    for (const auto& [field, member] : kClips) {
        if (name != field) continue;
        // The table holds member pointers, not clips, so the clip is read from whichever manager
        // is current at the time of the call.
        SoundManager* manager = SoundManager::Instance();
        return manager ? manager->*member : nullptr;
    }
    Engine::Log::Error(Engine::Format("No field '{0}' in SoundManager", name));
    return nullptr;
}

std::vector<std::string> AudioClipSelector::Names() {
    std::vector<std::string> names;
    for (const auto& entry : kClips) names.emplace_back(entry.first);
    return names;
}

void SfxPlayer::Play() {
    SoundManager::Clip clip = audioClip.Value();
    if (!clip) return;
    if (SoundManager* manager = SoundManager::Instance()) manager->PlaySfx(clip);
}

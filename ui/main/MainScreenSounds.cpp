/*
 * Both entry points play the same button sound, and without a sound manager they do nothing.
 */
#include "ui/main/MainScreenSounds.h"

#include "ui/widgets/SoundManager.h"

namespace MainScreenSounds {

void Button() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

void Upgrade() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

}  // namespace MainScreenSounds

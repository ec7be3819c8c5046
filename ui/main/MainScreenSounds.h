#pragma once
// The main screen's button sounds, played only when a sound manager exists.
namespace MainScreenSounds {
void Button();
// The purchase sound of upgrade buttons.
void Upgrade();
}  // namespace MainScreenSounds

#pragma once
// GameScene: the builders of the game's scenes, registered by name.
//
// - "Scenes/Launcher", the first scene:
//   - the kept object "Bootstrap" (the native plugin's message target): Executor and
//     MainThreadExecutor (ordered before Bootstrap), Bootstrap, HeadlessStatus and an
//     EventListener for "Bootstraped" wired to Launcher.OnBootstrapped; it lives for the whole
//     process;
//   - "Launcher" with the Launcher, which loads the game scene behind the splash;
//   - "Splash": a canvas with the title "Idle Life", the progress bar ("Bar/Fill") and the status
//     text ("Status"), kept up to date by LauncherSplash;
//   - "Popups": a canvas above the splash with the PopupController, the UI event system and the
//     inactive "CharacterSelectionPopup" (title "Main/Choose your character", buttons "Man" and
//     "Woman" with the male and female glyphs, texts localised).
// - "Scenes/GameScene": the universe controller (with the "Universe" asset and a one-second
//   tick), the visual world with its room controller, the interface root with the tutorial, the
//   rating trigger, the UI event system and the screen-space "Canvas" holding the inactive
//   "AdsConsole" and the inactive "FPS" (videos and purchases are offered by the shop); then
//   the popup layers (PopupBuilders): "Popups" (PopupController answering the back key, with the
//   rating, offline-income, skin-colour and quit popups) and "Top Popups" (TopPopupController)
//   above it, the "Escape" propagator asking [top, main], and a CameraBlur on every room camera
//   bound to both layers; then the kept "Sounds" (SoundManager), the effects' canvases below and
//   above the popups with "Common UI", the "Tooltip" and the "Blocker" on top (InterfaceBuilders).
//   When the scene's objects wake, the controller starts the universe: both worlds boot from
//   their files and the start world becomes current.
// Both builders refuse to run before GameRegistration::RegisterAll() has registered the types.
// MakeExecutors() gives tools and tests that load the game scene without the launcher the kept
// object with the two executors that the services use.
namespace GameScene {

inline constexpr const char* LauncherName = "Scenes/Launcher";
inline constexpr const char* Name = "Scenes/GameScene";

void Register();
void MakeExecutors();

}  // namespace GameScene

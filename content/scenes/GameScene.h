#pragma once
// GameScene: the builders of the game's scenes, registered by name.
//
// - "Scenes/Bootstrap", the first scene: one root object "Services" with the timed-routine host
//   (Executor, which keeps its root object across scene loads), the main-thread queue and the
//   headless status; it lives for the whole process.
// - "Scenes/GameScene": the universe controller (with the "Universe" asset and a one-second
//   tick), the visual world with its room controller, the interface root with the tutorial and
//   the popups (the rating popup among them), the rating trigger, the UI event system and the
//   screen-space "Canvas" holding the inactive "AdsConsole" and the corner rewarded button
//   (VideoButtonTemplate).
//   When the scene's objects wake, the controller starts the universe: both worlds boot from
//   their files and the start world becomes current.
// Register() also makes sure every asset class the content names is part of the program.
namespace GameScene {

inline constexpr const char* BootstrapName = "Scenes/Bootstrap";
inline constexpr const char* Name = "Scenes/GameScene";

void Register();

}  // namespace GameScene

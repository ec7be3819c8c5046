#pragma once
// The developer build's tool menu in the window: F10 shows or hides it; it lists, for every tool
// the registry (MasterTool) collected, its groups of methods, one button per method, and a press
// invokes the method. Drawn with Dear ImGui over the game.
namespace DevToolMenu {

void Install();

}  // namespace DevToolMenu

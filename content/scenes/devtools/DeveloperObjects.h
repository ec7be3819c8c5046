#pragma once
// The developer build's scene objects (none of this is compiled into the player's game):
// - BuildLauncherObjects: the mock canvas with its panels (kept across loads when the editor
//   substitutes are on, else it destroys itself at once) and the tool registry, kept too, so
//   that it collects the tools after every scene load.
// - BuildGameObjects(corner): the cheat panel (hidden), the developer canvas with its quality
//   panel (hidden), and an invisible five-tap button (type ToggleDebug, 140 x 140 reference
//   units) over the top-left corner of `corner`: the main screen's header.
// - EnableEditorSubstitutes: before the launcher loads, keeps the mock canvas and puts the editor
//   advert adapter in place of the simulated ad network.
#include "platform/core/SceneObject.h"

namespace DeveloperObjects {

void EnableEditorSubstitutes();
void BuildLauncherObjects();
void BuildGameObjects(Engine::SceneObject* corner);

// The panels on their own, for the gallery: each returns its root object (a canvas).
Engine::SceneObject* BuildCheatPanel();
Engine::SceneObject* BuildDeveloperCanvas();

}  // namespace DeveloperObjects

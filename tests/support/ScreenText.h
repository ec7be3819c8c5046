#pragma once
// What a player reads on the screen, for tests of the assembled scenes. Header-only: the shared
// test library links the engine only.
#include <string>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Text.h"

namespace TestSupport {

// The text of the widget found by its path below `root` (its own or its first child's), or a
// marker naming the path when nothing is there, so that a failed comparison says what was missing.
inline std::string TextAt(Engine::Transform* root, const std::string& path) {
    Engine::Transform* found = root ? (path.empty() ? root : root->Find(path)) : nullptr;
    auto* text = found ? found->sceneObject()->GetComponentInChildren<Engine::UI::Text>(true) : nullptr;
    return text ? text->text() : std::string("<missing " + path + ">");
}

}  // namespace TestSupport

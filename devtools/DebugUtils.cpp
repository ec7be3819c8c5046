/*
 * Shows or hides the cheat panel by switching its whole scene object, and wipes the stored
 * preferences.
 */
#include "devtools/DebugUtils.h"

#include "devtools/DebugUI.h"
#include "platform/core/SceneObject.h"
#include "platform/storage/PlayerPrefs.h"

void DebugUtils::ToggleDebugUI(std::optional<bool> value) {
    DebugUI* panel = Engine::Object::FindObjectOfType<DebugUI>(true);
    if (!panel) return;
    Engine::SceneObject* object = panel->sceneObject();
    // The optional itself is tested, so a given false deactivates rather than inverts.
    object->SetActive(value ? *value : !object->activeSelf());
}

void DebugUtils::ClearData() { Engine::PlayerPrefs::DeleteAll(); }

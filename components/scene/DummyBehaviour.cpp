/*
 * Attaches labelled markers to scene objects and finds them again by label. Add is the base of the
 * making side: Get falls back to it and Create calls it on a new object. Search and SearchAll walk
 * the same list and differ only in stopping at the first match or going on.
 */
#include "components/scene/DummyBehaviour.h"

#include "foundation/scene/ObjectUtils.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane {

DummyBehaviour::~DummyBehaviour() = default;

DummyBehaviour* DummyBehaviour::Add(Engine::SceneObject& go, std::string_view label) {
    DummyBehaviour* added = go.AddComponent<DummyBehaviour>();
    if (added) added->label = std::string(label);
    return added;
}

DummyBehaviour* DummyBehaviour::Get(Engine::SceneObject& go, std::string_view newLabel) {
    // An existing marker keeps its own label; newLabel counts only when a marker has to be made.
    if (DummyBehaviour* existing = go.GetComponent<DummyBehaviour>()) return existing;
    return Add(go, newLabel);
}

DummyBehaviour* DummyBehaviour::Create(std::string name, std::string_view label) {
    return Add(*Engine::SceneObject::Create(std::move(name)), label);
}

DummyBehaviour* DummyBehaviour::Search(std::string_view label) {
    // The list is fetched anew at each call, so a caller that needs the marker often should keep
    // the result.
    for (DummyBehaviour* marker : ObjectUtils::GetSceneObjectsOfType<DummyBehaviour>()) {
        if (marker->IsLabel(label)) return marker;
    }
    return nullptr;
}

std::vector<DummyBehaviour*> DummyBehaviour::SearchAll(std::string_view label) {
    std::vector<DummyBehaviour*> result;
    for (DummyBehaviour* marker : ObjectUtils::GetSceneObjectsOfType<DummyBehaviour>()) {
        if (marker->IsLabel(label)) result.push_back(marker);
    }
    return result;
}

}  // namespace Tolvane

ENGINE_REFLECT(Tolvane::DummyBehaviour) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(label);
    ENGINE_PROPERTY(Label);
    reflect.Factory();
}

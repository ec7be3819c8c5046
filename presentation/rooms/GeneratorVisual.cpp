/*
 * Shows the prop of the generator selected in the room's aspect and has the room's camera follow
 * it. A world change drops the old subscription, subscribes to the new aspect and rebuilds the
 * copies in vizs; showing the room or changing the selection then runs UpdateVisual, which picks
 * one copy. The result is kept in activeVisual, which AspectRoom::ActiveCameraPivot reads to find
 * the pivot.
 */
#include "presentation/rooms/GeneratorVisual.h"

#include "economy/items/Aspect.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/RoomResources.h"

ENGINE_REFLECT(GeneratorVisual) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(TryShow);
    ENGINE_METHOD(TryHide);
}
ENGINE_REFLECT(SelectedGeneratorVisual) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnSelectedGeneratorChanged);
}

RoomCameraPivot* GeneratorVisual::SelfCamPivot() const { return GetComponentInChildren<RoomCameraPivot>(true); }

void GeneratorVisual::TryShow() {
    if (!sceneObject()->activeSelf()) sceneObject()->SetActive(true);
}

void GeneratorVisual::TryHide() {
    if (sceneObject()->activeSelf()) sceneObject()->SetActive(false);
}

SelectedGeneratorVisual::~SelectedGeneratorVisual() { Unsubscribe(); }

// Works from subscribed, not from the room's current aspect, because the room may already be bound
// to another aspect when this runs.
void SelectedGeneratorVisual::Unsubscribe() {
    if (::Aspect* aspect = subscribed.Get()) {
        aspect->SelectedGenerator().OnValueChanged.Remove<&SelectedGeneratorVisual::OnSelectedGeneratorChanged>(this);
    }
    subscribed = nullptr;
}

// Lets go of the old aspect before the room is bound to the new world; PostWorldChanged subscribes
// again once Room()->Aspect() can give the new one.
void SelectedGeneratorVisual::PreWorldChanged(Vesk::World*) { Unsubscribe(); }

void SelectedGeneratorVisual::PostWorldChanged(Vesk::World*) {
    Unsubscribe();
    AspectRoom* room = Room();
    if (::Aspect* aspect = room ? room->Aspect() : nullptr) {
        aspect->SelectedGenerator().OnValueChanged.Add<&SelectedGeneratorVisual::OnSelectedGeneratorChanged>(this);
        subscribed = aspect;
    }
    InstantiateVizs();
}

void SelectedGeneratorVisual::InstantiateVizs() {
    // Searches the children rather than vizs, so visuals authored in the scene are removed along
    // with earlier copies, switched-off ones included.
    for (GeneratorVisual* old : GetComponentsInChildren<GeneratorVisual>(true)) {
        Engine::Object::DestroyImmediate(old->sceneObject());
    }
    vizs.clear();
    // Cleared before the early return, so a world without templates for this aspect leaves no
    // active visual.
    activeVisual = nullptr;
    AspectRoom* room = Room();
    const RoomResources* resources = room ? room->RoomResources() : nullptr;
    const RoomResources::GeneratorVisuals* entry = resources ? resources->GetGeneratorVisuals(room->aspectType) : nullptr;
    if (!entry) return;
    for (GeneratorVisual* source : entry->Templates()) {
        GeneratorVisual* copy = Engine::Object::Instantiate(*source, transform());
        copy->transform()->SetLocalPosition(Engine::Vector3::zero());
        copy->transform()->SetLocalRotation(Engine::Quaternion::identity());
        copy->transform()->SetLocalScale(Engine::Vector3::one());
        vizs.emplace_back(copy);
    }
}

void SelectedGeneratorVisual::UpdateVisual(bool) {
    AspectRoom* room = Room();
    ::Aspect* aspect = room ? room->Aspect() : nullptr;
    // Leaves before PreCameraSwitching, so a camera switch is not begun when there is nothing to
    // choose from.
    if (!aspect || vizs.empty()) return;
    room->PreCameraSwitching();
    const Generator* selected = aspect->SelectedGenerator().value().Get();
    GeneratorVisual* chosen = nullptr;
    for (const auto& viz : vizs) {
        // The test on selected matters: without it, a null selection would match a visual that has
        // no generator. If two visuals carry the same generator, the first one wins.
        if (viz && selected && viz->generator.Get() == selected) {
            chosen = viz.Get();
            break;
        }
    }
    // With useFirstVisualIfNone off and no match, chosen stays null: all visuals are hidden and
    // the camera pivot comes from the environment or the room.
    if (!chosen && useFirstVisualIfNone) {
        for (const auto& viz : vizs) {
            if ((chosen = viz.Get())) break;
        }
    }
    for (const auto& viz : vizs) {
        if (viz && viz->isShowing()) viz->TryHide();
    }
    // Shown again even when it was the one on, so that its appearance starts over.
    if (chosen) chosen->TryShow();
    // Has to be set before PostCameraSwitching, since the room looks up its pivot through
    // ActiveVisual.
    activeVisual = chosen;
    room->PostCameraSwitching(transform(), false);
}

/*
 * Two components that remember the last value passed to them and compare it with the next one to
 * decide whether the user interface must be refreshed. One asks the layout system for a rebuild,
 * the other restarts a behaviour by switching it off and on.
 */
#include "ui/main/RebuildBroadcasters.h"

#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"

ENGINE_REFLECT(LayoutRebuildBroadcaster) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(onFirstSet);
    ENGINE_FIELD(onEveryLaterSet);
    ENGINE_METHOD(Set);
    ENGINE_METHOD(SetRndFloat);
}
ENGINE_REFLECT(SubMeshRebuildBroadcaster) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(mesh);
    ENGINE_METHOD(Broadcast);
}

void LayoutRebuildBroadcaster::Set(Engine::Any value) {
    if (!firstSet) {
        firstSet = true;
        trackingValue = std::move(value);
        if (onFirstSet) BroadcastRebuild();
        return;
    }
    // Compared before the move overwrites the stored value. With both flags off, setting 5, 5 and
    // 7 broadcasts only at the 7.
    const bool differs = !(trackingValue == value);
    trackingValue = std::move(value);
    if (differs || onEveryLaterSet) BroadcastRebuild();
}

void LayoutRebuildBroadcaster::SetRndFloat() { Set(Engine::Any(Engine::Random::value())); }

void LayoutRebuildBroadcaster::BroadcastRebuild() {
    auto* own = dynamic_cast<Engine::UI::RectTransform*>(transform());
    if (own) Engine::UI::LayoutRebuilder::MarkLayoutForRebuild(own);
    auto* group = GetComponentInParent<Engine::UI::LayoutGroup>();
    // Without a group above, the mark on the own rectangle is all that happens.
    if (!group) return;
    if (auto* rect = dynamic_cast<Engine::UI::RectTransform*>(group->transform())) {
        Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(rect);
    }
}

void SubMeshRebuildBroadcaster::Broadcast(Engine::Any value) {
    if (trackingValue == value) return;
    if (Engine::Behaviour* target = mesh.Get()) {
        // The target ends up enabled, even if it was disabled before.
        target->SetEnabled(false);
        target->SetEnabled(true);
    }
    trackingValue = std::move(value);
}

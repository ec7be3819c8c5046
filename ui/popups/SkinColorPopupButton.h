#pragma once
// SkinColorPopupButton: one colour of the skin-colour popup; its tick shows while its colour is
// the one under selection.
#include "economy/world/WorldPersistentData.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class SkinColorPopupButton : public Engine::Behaviour {
public:
    ::SkinColor skinColor = ::SkinColor::None;
    Engine::Ref<Engine::SceneObject> tick;

    // Tells the popup above it; nothing without one.
    void OnPressed();
    void SetSelected(bool on);
};

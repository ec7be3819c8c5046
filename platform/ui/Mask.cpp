/*
 * Works out whether a Mask clips, afresh on each call, and registers both mask types for
 * reflection.
 */
#include "platform/ui/Mask.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

Mask::Mask() = default;
Mask::Mask(const Mask& other) = default;
Mask::~Mask() = default;

bool Mask::MaskEnabled() const {
    if (!isActiveAndEnabled()) return false;
    // One enabled graphic among several is enough. showMaskGraphic plays no part, so a mask with
    // its graphic hidden still clips.
    for (Graphic* g : GetComponents<Graphic>()) {
        if (g->enabled()) return true;
    }
    return false;
}

RectMask2D::RectMask2D() = default;
RectMask2D::RectMask2D(const RectMask2D& other) = default;
RectMask2D::~RectMask2D() = default;

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Mask) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(showMaskGraphic, SetShowMaskGraphic);
}

ENGINE_REFLECT(Engine::UI::RectMask2D) {
    reflect.Base<Engine::Behaviour>();
}

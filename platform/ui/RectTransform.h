#pragma once
// Engine::UI::RectTransform: the transform of a UI element, a rectangle placed relative to its
// parent's rectangle.
//
// For now it keeps the placement as plain data, which layout and drawing will read: anchorMin and
// anchorMax (fractions of the parent's rectangle, (0.5, 0.5) for both by default: centred),
// offsetMin and offsetMax (the lower-left and upper-right corners' distances from their anchors,
// in the parent's units) and pivot (the fraction of the rectangle the position names, its centre by
// default). Objects get one with SceneObject::CreateWithTransform<RectTransform>.
#include "platform/core/Transform.h"
#include "platform/math/Vector2.h"

namespace Engine::UI {

class RectTransform : public Transform {
public:
    RectTransform() = default;
    RectTransform(const RectTransform& other) = default;

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{0.0f, 0.0f};
    Vector2 offsetMax{0.0f, 0.0f};
    Vector2 pivot{0.5f, 0.5f};
};

}  // namespace Engine::UI

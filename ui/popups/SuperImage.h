#pragma once
// SuperImage: a plain-colour graphic over its rectangle that can leave a hole: with a hole
// rectangle it fills its own rectangle minus the hole's (widened by the margins: left, bottom,
// right, top), as four bands around it. The popup layer uses it as the dim behind its popups.
#include <array>

#include "platform/core/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

class SuperImage : public Engine::UI::MaskableGraphic {
public:
    Engine::Ref<Engine::UI::RectTransform> hole;
    std::array<float, 4> margin{0.0f, 0.0f, 0.0f, 0.0f};

    void UpdateVertices(Engine::UI::RectTransform* newHole, const std::array<float, 4>& newMargin);

protected:
    void OnPopulateMesh(Engine::UI::VertexHelper& vh) override;
};

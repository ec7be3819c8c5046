#pragma once
// Tolvane::CanvasGroupFader: a fade of a canvas group's alpha to `toAlpha` (AlphaFader says how).
//
// TargetCanvasGroup(): `targetCanvasGroup` when set, else the component of that kind on the same object
// (stored in the field).
#include "components/quick/AlphaFader.h"
#include "platform/ui/CanvasGroup.h"

namespace Tolvane {

class CanvasGroupFader : public AlphaFader<Engine::UI::CanvasGroup> {
public:
    Engine::Ref<Engine::UI::CanvasGroup> targetCanvasGroup;

    Engine::UI::CanvasGroup* TargetCanvasGroup();

protected:
    // Out of line: it keeps the class's vtable, and so its reflection registration, in this
    // class's own object file.
    Engine::UI::CanvasGroup* FadeTarget() override;
};

}  // namespace Tolvane

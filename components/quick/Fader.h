#pragma once
// Tolvane::Fader: a fade of a UI graphic's colour alpha to `toAlpha` (AlphaFader says how).
//
// TargetGraphic(): `targetGraphic` when set, else the component of that kind on the same object
// (stored in the field).
#include "components/quick/AlphaFader.h"
#include "platform/ui/Graphic.h"

namespace Tolvane {

class Fader : public AlphaFader<Engine::UI::Graphic> {
public:
    Engine::Ref<Engine::UI::Graphic> targetGraphic;

    Engine::UI::Graphic* TargetGraphic();

protected:
    // Out of line: it keeps the class's vtable, and so its reflection registration, in this
    // class's own object file.
    Engine::UI::Graphic* FadeTarget() override;
};

}  // namespace Tolvane

#pragma once
// Engine::UI::Mask and RectMask2D: clipping of a subtree to an element's rectangle, as scroll
// viewports need.
//
// Both clip the element's descendants to the element's rectangle (its screen bounds): nothing
// outside is drawn (the draw list carries the clip rectangle) and nothing outside is hit by
// pointer rays. Mask clips by its own graphic, which it requires (without an enabled graphic on
// the object it clips nothing); showMaskGraphic false hides that graphic while it still masks.
// RectMask2D needs no graphic. Disabled masks clip nothing.
#include "platform/core/Behaviour.h"

namespace Engine::UI {

class Mask : public Behaviour {
public:
    Mask();
    Mask(const Mask& other);
    ~Mask() override;

    bool showMaskGraphic() const { return showMaskGraphic_; }
    void SetShowMaskGraphic(bool value) { showMaskGraphic_ = value; }
    // Enabled, active and with an enabled graphic on its object.
    bool MaskEnabled() const;

private:
    bool showMaskGraphic_ = true;
};

class RectMask2D : public Behaviour {
public:
    RectMask2D();
    RectMask2D(const RectMask2D& other);
    ~RectMask2D() override;
};

}  // namespace Engine::UI

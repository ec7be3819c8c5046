#pragma once
// Engine::UI::Image: a sprite drawn in an element's rectangle.
//
// - sprite: the sprite's registered name ("Icons/Gold"; Sprite.h); an empty or unknown name shows
//   a plain rectangle of the colour (a panel, a dim layer).
// - type: Simple (stretched to the rectangle, or with preserveAspect fitted inside it at the
//   sprite's aspect, centred), Sliced (the sprite's border kept at its size, the middle
//   stretched), Filled (only fillAmount of the rectangle, by fillMethod from fillOrigin:
//   Horizontal from the left (origin 0) or right (1); Vertical from the bottom (0) or top (1);
//   Radial360 round the centre from the top (0), right (1), bottom (2) or left (3), clockwise
//   unless fillClockwise is false).
// - fillAmount is kept in [0, 1].
// As a layout element the image prefers its sprite's size (in canvas units at 100 pixels per
// unit).
//
// Reflection: "sprite" (std::string) and "fillAmount" (float) are read-write properties, next to
// the inherited "color", "raycastTarget" and "enabled".
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutInterfaces.h"
#include "platform/ui/Sprite.h"

namespace Engine::UI {

class Image : public MaskableGraphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image();
    Image(const Image& other);
    ~Image() override;

    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string sprite);
    // The registered sprite named by sprite(), or null.
    std::shared_ptr<Sprite> spriteAsset() const;

    Type type() const { return type_; }
    void SetType(Type type);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod method);
    int fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(int origin);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool clockwise);
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool value);

    // The part of the rectangle the sprite covers (preserveAspect applied), in local units.
    Rect drawRect() const;
    // Sizes the rectangle to the sprite's size.
    void SetNativeSize();

    float preferredWidth() const override;
    float preferredHeight() const override;
    float minWidth() const override { return 0.0f; }
    float minHeight() const override { return 0.0f; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void PopulateSliced(VertexHelper& vh, const Rect& r, const Sprite& sprite) const;
    void PopulateRadial(VertexHelper& vh, const Rect& r) const;

    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Radial360;
    int fillOrigin_ = 0;
    float fillAmount_ = 1.0f;
    bool fillClockwise_ = true;
    bool preserveAspect_ = false;
};

}  // namespace Engine::UI

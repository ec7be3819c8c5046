#pragma once
// Engine::UI::Graphic: the base of the UI elements that draw something (images, texts, custom
// meshes), as plain data that the desktop back end draws and tests read.
//
// - color: the element's own colour (opaque white by default, so that an image shows its sprite
//   as authored). tintColor is the selectable state's tint (Selectable.h), multiplied in when
//   drawn; the canvas groups' alpha multiplies the alpha.
// - raycastTarget: whether the element catches pointer rays (EventSystem.h).
// - The mesh: OnPopulateMesh fills the triangles in the RectTransform's local units; mesh()
//   rebuilds them when the vertices were marked dirty (SetVerticesDirty, any change of a drawn
//   member) or the rectangle changed size. A subclass that fills its own triangles overrides
//   OnPopulateMesh (MaskableGraphic is the base for those).
// - depth(): the element's place in the last draw list (UIDrawList.h), -1 when it was not drawn.
// Graphics are behaviours: a disabled one keeps its values but is neither drawn nor hit.
//
// Reflection: "color" (Engine::Color) and "raycastTarget" (bool) are read-write properties, with
// the inherited "enabled"; writes take exactly these types (the registry converts nothing).
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/ui/VertexHelper.h"

namespace Engine::UI {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    ~Graphic() override;

    const Color& color() const { return color_; }
    void SetColor(Color color);
    const Color& tintColor() const { return tint_; }
    void SetTintColor(Color tint);
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool value) { raycastTarget_ = value; }

    RectTransform* rectTransform() const;
    // The nearest canvas among the element and its parents (inactive ones included), or null.
    Canvas* canvas() const;
    int depth() const { return depth_; }
    // Set by the draw list as it is built.
    void SetDrawDepth(int depth) { depth_ = depth; }

    void SetVerticesDirty() { verticesDirty_ = true; }
    virtual void SetLayoutDirty();
    void SetAllDirty() {
        SetVerticesDirty();
        SetLayoutDirty();
    }
    bool verticesDirty() const { return verticesDirty_; }
    // The triangles to draw, rebuilt when dirty.
    const VertexHelper& mesh();

    // Whether a point in screen pixels that lies inside the rectangle counts as a hit.
    virtual bool IsRaycastLocationValid(const Vector2& screenPoint) const {
        (void)screenPoint;
        return true;
    }

protected:
    Graphic();
    Graphic(const Graphic& other);

    void OnEnable() override;
    void OnDisable() override;
    // The default: one quad over the rectangle in the element's colour.
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    // Widgets start opaque white, so that a fresh image shows its sprite as authored.
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool raycastTarget_ = true;
    bool verticesDirty_ = true;
    int depth_ = -1;
    Rect meshRect_;
    VertexHelper mesh_;
};

// The base of graphics that fill their own triangles and can be clipped by masks.
class MaskableGraphic : public Graphic {
public:
    bool maskable() const { return maskable_; }
    void SetMaskable(bool value) { maskable_ = value; }

protected:
    MaskableGraphic() = default;
    MaskableGraphic(const MaskableGraphic& other) = default;

private:
    bool maskable_ = true;
};

}  // namespace Engine::UI

/*
 * Keeps a graphic's colours and triangles, and rebuilds the triangles lazily: the colour setters
 * only raise a flag, and mesh() does the work on the next read. Enabling marks vertices and layout
 * dirty, while disabling marks the layout alone and resets the depth.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

Graphic::Graphic() = default;
Graphic::Graphic(const Graphic& other) = default;
Graphic::~Graphic() = default;

void Graphic::SetColor(Color color) {
    if (color_ == color) return;
    color_ = color;
    SetVerticesDirty();
}

void Graphic::SetTintColor(Color tint) {
    if (tint_ == tint) return;
    tint_ = tint;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

Canvas* Graphic::canvas() const { return GetComponentInParent<Canvas>(true); }

void Graphic::SetLayoutDirty() {
    // Without a RectTransform there is no layout to mark, so the call does nothing.
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

const VertexHelper& Graphic::mesh() {
    const RectTransform* rt = rectTransform();
    const Rect r = rt ? rt->rect() : Rect();
    // Comparing the rectangle too catches a resize that never set the flag.
    if (verticesDirty_ || !(r == meshRect_)) {
        mesh_.Clear();
        // Stored before OnPopulateMesh runs, because the default version builds its quad from
        // meshRect_.
        meshRect_ = r;
        OnPopulateMesh(mesh_);
        verticesDirty_ = false;
    }
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    const Rect r = meshRect_;
    vh.AddQuad(r.min(), r.max(), color_);
}

void Graphic::OnEnable() {
    Detail::EnsureUISteps();
    // A clone placed under a new parent takes its rectangle there before anyone reads it.
    if (RectTransform* rt = rectTransform()) rt->Sync();
    SetAllDirty();
}

void Graphic::OnDisable() {
    depth_ = -1;
    SetLayoutDirty();
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Graphic) {
    reflect.Base<Engine::Behaviour>();
    // Reflected writes go through the setter, so they also mark the mesh dirty.
    ENGINE_PROPERTY(color, SetColor);
    ENGINE_PROPERTY(raycastTarget, SetRaycastTarget);
}

ENGINE_REFLECT(Engine::UI::MaskableGraphic) {
    reflect.Base<Engine::UI::Graphic>();
}

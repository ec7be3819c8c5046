/*
 * Draws the element's rectangle as one quad with the colour and the uvRect corners; the setters
 * mark the vertices dirty after storing.
 */
#include "platform/ui/RawImage.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

RawImage::RawImage() = default;
RawImage::RawImage(const RawImage& other) = default;
RawImage::~RawImage() = default;

void RawImage::SetTexture(std::shared_ptr<RenderTexture> texture) {
    renderTexture_ = std::move(texture);
    // At most one of the two textures is held, so a null of either type leaves none.
    texture_.reset();
    SetVerticesDirty();
}

void RawImage::SetTexture(std::shared_ptr<Texture2D> texture) {
    texture_ = std::move(texture);
    renderTexture_.reset();
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& rect) {
    uvRect_ = rect;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    // A uvRect of (0.5, 0, 0.5, 1) runs from (0.5, 0) to (1, 1), the right half.
    vh.AddQuad(r.min(), r.max(), color(), uvRect_.min(), uvRect_.max());
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::RawImage) {
    reflect.Base<Engine::UI::MaskableGraphic>();
}

#pragma once
// Engine::UI::RawImage: a texture drawn in an element's rectangle without a sprite: a render
// texture a camera draws into, or a picture made at run time. uvRect is the part of the texture
// shown ((0, 0, 1, 1): all of it).
#include <memory>

#include "platform/core/Texture.h"
#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"

namespace Engine::UI {

class RawImage : public MaskableGraphic {
public:
    RawImage();
    RawImage(const RawImage& other);
    ~RawImage() override;

    const std::shared_ptr<RenderTexture>& renderTexture() const { return renderTexture_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    // Each shows the texture given and drops the other kind.
    void SetTexture(std::shared_ptr<RenderTexture> texture);
    void SetTexture(std::shared_ptr<Texture2D> texture);
    const Rect& uvRect() const { return uvRect_; }
    void SetUvRect(const Rect& rect);

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<RenderTexture> renderTexture_;
    std::shared_ptr<Texture2D> texture_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace Engine::UI

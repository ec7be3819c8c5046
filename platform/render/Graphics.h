#pragma once
// Graphics::Blit: copies a texture into a render target, scaled to the destination (nearest
// pixel), through a material when one is given. The headless copy stands in for the material's
// shader by multiplying each pixel by the material's "_Color"; a back end with real shaders
// installs its own blitter.
#include <functional>

#include "platform/core/Texture.h"
#include "platform/render/Material.h"

namespace Engine::Render {

class Graphics {
public:
    Graphics() = delete;

    using Blitter = std::function<void(const std::vector<Color32>& pixels, int width, int height,
                                       RenderTexture& destination, const Material* material)>;

    static void Blit(const RenderTexture& source, RenderTexture& destination, const Material* material = nullptr);
    static void Blit(const Texture2D& source, RenderTexture& destination, const Material* material = nullptr);
    static void SetBlitter(Blitter blitter);
};

}  // namespace Engine::Render

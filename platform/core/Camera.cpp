#include "platform/core/Camera.h"

#include <algorithm>

namespace Engine {

void Camera::Render() {
    ++renderCount_;
    lastRender_ = RenderRecord{orthographic, orthographicSize, fieldOfView, rect, targetTexture};
    if (!targetTexture) return;
    const int width = targetTexture->width();
    const int height = targetTexture->height();
    const int x0 = std::clamp(PixelEdge(rect.x * static_cast<float>(width)), 0, width);
    const int y0 = std::clamp(PixelEdge(rect.y * static_cast<float>(height)), 0, height);
    const int x1 = std::clamp(PixelEdge((rect.x + rect.width) * static_cast<float>(width)), 0, width);
    const int y1 = std::clamp(PixelEdge((rect.y + rect.height) * static_cast<float>(height)), 0, height);
    const Color32 clear = Color32(backgroundColor);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            targetTexture->pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                    static_cast<std::size_t>(x)] = clear;
        }
    }
}

}  // namespace Engine

#pragma once
// Engine::Camera: a camera component as plain data (projection, viewport, target), rendered by the
// back end.
//
// - orthographic with orthographicSize (half the view height in world units, 5 by default), or
//   perspective with fieldOfView (vertical, in degrees, 60 by default).
// - rect: the normalised viewport within the target, (0, 0, 1, 1) by default.
// - targetTexture: the render target, none for the screen.
// - Render() draws once into the target (the screen when none). The headless back end fills the
//   viewport with backgroundColor and records what it drew with: renderCount() and the
//   lastRender() projection values, which tests read.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Texture.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"

namespace Engine {

class Camera : public Behaviour {
public:
    struct RenderRecord {
        bool orthographic = true;
        float orthographicSize = 0.0f;
        float fieldOfView = 0.0f;
        Rect rect;
        std::shared_ptr<RenderTexture> target;
    };

    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture;

    void Render();
    int renderCount() const { return renderCount_; }
    const RenderRecord& lastRender() const { return lastRender_; }

private:
    int renderCount_ = 0;
    RenderRecord lastRender_;
};

}  // namespace Engine

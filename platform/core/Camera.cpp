/*
 * Projects points between world, viewport and screen space, keeps the enabled cameras in order,
 * and renders a camera into a texture or onto the screen. A file-wide registry holds the enabled
 * list, the scene drawer and the screen callbacks, so these are shared by all cameras. The
 * conversions build on one pair, WorldToViewportPoint and ViewportToWorldPoint, with pixelRect
 * supplying the pixel side. Render picks one of three paths: repeat the kept screen picture, draw
 * directly, or draw and then pass the result through the image hook.
 */
#include "platform/core/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Lifecycle.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

namespace Engine {

namespace {

struct CameraRegistry {
    std::vector<Ref<Camera>> enabled;  // in enable order
    Camera::SceneDrawer drawer;
    Camera::ScreenAccess screen;
};

// A function-local static is built on first use, so a camera or installer running during static
// initialisation still finds a constructed registry.
CameraRegistry& Cameras() {
    static CameraRegistry registry;
    return registry;
}

// Without an installed drawer, a texture target still gets its viewport cleared, while a null
// target (the screen) is left untouched.
void DrawScene(Camera& camera, RenderTexture* target) {
    if (Cameras().drawer) {
        Cameras().drawer(camera, target);
    } else if (target) {
        Camera::ClearViewport(camera, *target);
    }
}

// Half the visible height at a given depth. With a 60 degree field of view and distance 10 this is
// 10 * tan(30°), about 5.77; an orthographic camera ignores the distance. A negative distance
// gives a negative result in perspective.
float HalfHeightAt(const Camera& camera, float distance) {
    if (camera.orthographic) return camera.orthographicSize;
    const float halfAngle = camera.fieldOfView * 0.5f * std::numbers::pi_v<float> / 180.0f;
    return distance * std::tan(halfAngle);
}

// Needs a camera attached to a scene object: transform() is null without an owner and is
// dereferenced here unchecked.
Vector3 CameraPosition(const Camera& camera) { return camera.transform()->position(); }
Quaternion CameraRotation(const Camera& camera) { return camera.transform()->rotation(); }

}  // namespace

// Copies settings only. The render count, last record and screen pictures start fresh, while the
// target texture is shared with the source camera rather than duplicated. A new setting must be
// added to this list, or clones silently get its default.
Camera::Camera(const Camera& other)
    : Behaviour(other),
      orthographic(other.orthographic),
      orthographicSize(other.orthographicSize),
      fieldOfView(other.fieldOfView),
      nearClipPlane(other.nearClipPlane),
      farClipPlane(other.farClipPlane),
      rect(other.rect),
      depth(other.depth),
      cullingMask(other.cullingMask),
      backgroundColor(other.backgroundColor),
      targetTexture(other.targetTexture),
      onRenderImage(other.onRenderImage),
      imageKept(other.imageKept),
      aspect_(other.aspect_) {}

// Clamps the edges, not the size, so a viewport hanging off the target loses the part outside. For
// x = -0.25 and width 1 on an 800 pixel target, the edges become 0 and 600, giving width 600.
Rect Camera::pixelRect() const {
    const float width = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
    const float height = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f) * width;
    const float y0 = std::clamp(rect.y, 0.0f, 1.0f) * height;
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f) * width;
    const float y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f) * height;
    return Rect(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

int Camera::pixelWidth() const { return PixelEdge(pixelRect().width); }
int Camera::pixelHeight() const { return PixelEdge(pixelRect().height); }

float Camera::aspect() const {
    if (aspect_) return *aspect_;
    const Rect pixels = pixelRect();
    // An empty viewport yields 1 instead of dividing by zero.
    return pixels.height > 0.0f ? pixels.width / pixels.height : 1.0f;
}

bool Camera::ShowsLayer(int layer) const {
    // Shifting a 32-bit value by a negative amount or by 32 and more is undefined, so such layers
    // are rejected first. With mask 5 (binary 101), layers 0 and 2 show and layer 1 does not.
    if (layer < 0 || layer > 31) return false;
    return (static_cast<unsigned>(cullingMask) >> static_cast<unsigned>(layer) & 1u) != 0;
}

// Moves the point into camera space, then scales by the view size at its depth. Callers must check
// z themselves: behind a perspective camera the half extents turn negative, which mirrors x and y,
// yet the result can still fall within 0 to 1.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector3 local = Quaternion::Inverse(CameraRotation(*this)) * (world - CameraPosition(*this));
    const float halfHeight = HalfHeightAt(*this, local.z);
    const float halfWidth = halfHeight * aspect();
    // At depth 0 a perspective view has no extent, so the point maps to the centre instead of
    // dividing by zero.
    const float vx = halfWidth != 0.0f ? local.x / (2.0f * halfWidth) + 0.5f : 0.5f;
    const float vy = halfHeight != 0.0f ? local.y / (2.0f * halfHeight) + 0.5f : 0.5f;
    return {vx, vy, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const float halfHeight = HalfHeightAt(*this, viewport.z);
    const float halfWidth = halfHeight * aspect();
    const Vector3 local{(viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight, viewport.z};
    return CameraPosition(*this) + CameraRotation(*this) * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect pixels = pixelRect();
    return {pixels.x + viewport.x * pixels.width, pixels.y + viewport.y * pixels.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect pixels = pixelRect();
    // An empty viewport maps every point to 0 on that axis.
    const float vx = pixels.width > 0.0f ? (screen.x - pixels.x) / pixels.width : 0.0f;
    const float vy = pixels.height > 0.0f ? (screen.y - pixels.y) / pixels.height : 0.0f;
    return {vx, vy, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    if (orthographic) return Ray(onNear, CameraRotation(*this) * Vector3::forward());
    // The direction runs from the camera position through the near-plane point, so a perspective
    // camera needs a non-zero nearClipPlane for it to have any length.
    return Ray(onNear, onNear - CameraPosition(*this));
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

std::vector<Plane> Camera::CalculateFrustumPlanes() const {
    auto corner = [this](float x, float y, float z) { return ViewportToWorldPoint({x, y, z}); };
    const float n = nearClipPlane;
    const float f = farClipPlane;
    // A point known to be within the view, at the viewport centre halfway between near and far (z
    // = 500.15 with the defaults). Any plane that has it on the negative side is flipped, so the
    // corner order below need not follow a winding rule.
    const Vector3 inside = corner(0.5f, 0.5f, (n + f) * 0.5f);
    auto inward = [&inside](const Vector3& a, const Vector3& b, const Vector3& c) {
        Plane plane(a, b, c);
        if (plane.GetDistanceToPoint(inside) < 0.0f) plane.Flip();
        return plane;
    };
    return {
        inward(corner(0, 0, n), corner(0, 1, n), corner(0, 0, f)),  // left
        inward(corner(1, 0, n), corner(1, 1, n), corner(1, 0, f)),  // right
        inward(corner(0, 0, n), corner(1, 0, n), corner(0, 0, f)),  // bottom
        inward(corner(0, 1, n), corner(1, 1, n), corner(0, 1, f)),  // top
        inward(corner(0, 0, n), corner(1, 0, n), corner(0, 1, n)),  // near
        inward(corner(0, 0, f), corner(1, 0, f), corner(0, 1, f)),  // far
    };
}

bool TestPlanesAABB(const std::vector<Plane>& planes, const Vector3& center, const Vector3& extents) {
    for (const Plane& plane : planes) {
        // The box's half size measured along the plane normal. For extents (1, 1, 1) and normal
        // (1, 0, 0) it is 1: a centre at distance -0.5 still reaches the inner side, one at -1.5
        // does not. Since planes are tested one by one, a box outside near a frustum corner may
        // still pass.
        const float reach = std::fabs(plane.normal.x) * extents.x + std::fabs(plane.normal.y) * extents.y +
                            std::fabs(plane.normal.z) * extents.z;
        if (plane.GetDistanceToPoint(center) + reach < 0.0f) return false;
    }
    return true;
}

void Camera::ClearViewport(const Camera& camera, RenderTexture& target) {
    const int width = target.width();
    const int height = target.height();
    const Rect& r = camera.rect;
    // Each edge is converted on its own and the end is exclusive, so viewports that share an edge
    // value neither overlap nor leave a gap. Clamping keeps the writes below inside the pixel
    // array.
    const int x0 = std::clamp(PixelEdge(r.x * static_cast<float>(width)), 0, width);
    const int y0 = std::clamp(PixelEdge(r.y * static_cast<float>(height)), 0, height);
    const int x1 = std::clamp(PixelEdge((r.x + r.width) * static_cast<float>(width)), 0, width);
    const int y1 = std::clamp(PixelEdge((r.y + r.height) * static_cast<float>(height)), 0, height);
    const Color32 clear = Color32(camera.backgroundColor);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            target.pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)] = clear;
        }
    }
}

void Camera::Render() {
    // Counted and recorded before any early return, so a repeated picture counts as a render too.
    ++renderCount_;
    lastRender_ = RenderRecord{orthographic, orthographicSize, fieldOfView, rect, targetTexture};
    // Keep the target alive even if the drawer or the hook reassigns targetTexture.
    const std::shared_ptr<RenderTexture> target = targetTexture;
    if (!target) {
        const ScreenAccess& screen = Cameras().screen;
        // The kept picture hides the whole viewport: nothing of the scene below it would show.
        if (onRenderImage && imageKept && screen.repeat && imageKept() && screen.repeat(*this)) return;
        DrawScene(*this, nullptr);
        RunHookOnScreen();
        return;
    }
    if (!onRenderImage) {
        DrawScene(*this, target.get());
        return;
    }
    RenderTexture source(target->width(), target->height(), target->depth());
    // The source starts from the target's present pixels, so whatever earlier cameras drew outside
    // this viewport survives the pass.
    source.pixels() = target->pixels();
    DrawScene(*this, &source);
    const ImageHook hook = onRenderImage;
    if (!Detail::Guarded(this, "OnRenderImage", [&] { hook(source, *target); })) {
        // A failed hook may have written part of the target; copying the source back replaces that
        // with the plain drawn scene.
        target->pixels() = source.pixels();
    }
}

// Reads the drawn viewport back, runs the hook from one texture into another, and writes the
// result to the screen only if the hook succeeded.
void Camera::RunHookOnScreen() {
    const ScreenAccess& screen = Cameras().screen;
    if (!onRenderImage || !screen.read || !screen.write) return;
    if (!screen.read(*this, screenSource_) || !screenSource_) return;
    const RenderTexture& source = *screenSource_;
    // Textures are rebuilt only when the viewport size changes. Either way the destination begins
    // as a copy of the source, so pixels the hook leaves alone show the scene.
    if (!screenDestination_ || screenDestination_->width() != source.width() || screenDestination_->height() != source.height()) {
        screenDestination_.emplace(source);
    } else {
        screenDestination_->pixels() = source.pixels();
    }
    RenderTexture& destination = *screenDestination_;
    // A copy: the hook may change the camera's hook while it runs.
    const ImageHook hook = onRenderImage;
    if (Detail::Guarded(this, "OnRenderImage", [&] { hook(source, destination); })) screen.write(*this, destination);
}

// Enabling appends, so a camera switched off and on again moves behind others of equal depth.
void Camera::OnEnable() { Cameras().enabled.emplace_back(this); }

void Camera::OnDisable() {
    auto& list = Cameras().enabled;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Camera>& c) { return c.Get() == this; }),
               list.end());
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> result;
    allCameras(result);
    return result;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    auto& list = Cameras().enabled;
    // Cameras torn down without callbacks (a test reset) leave dead handles behind.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Camera>& c) { return !c; }), list.end());
    // The results are plain pointers, to be fetched again rather than held while cameras may be
    // destroyed.
    out.clear();
    for (const Ref<Camera>& ref : list) {
        Camera* camera = ref.Get();
        if (camera && camera->isActiveAndEnabled()) out.push_back(camera);
    }
    // Insertion sort keeps equal depths in their order without the buffer stable_sort takes.
    for (std::size_t i = 1; i < out.size(); ++i) {
        Camera* moving = out[i];
        std::size_t j = i;
        // The strict comparison stops at an equal depth: depths 1, 0, 1 become 0, 1, 1 with the
        // two 1s in their enable order.
        for (; j > 0 && moving->depth < out[j - 1]->depth; --j) out[j] = out[j - 1];
        out[j] = moving;
    }
}

// The first of allCameras() tagged "MainCamera": the lowest depth, the earliest enabled among equals.
Camera* Camera::main() {
    Camera* best = nullptr;
    for (const Ref<Camera>& ref : Cameras().enabled) {
        Camera* camera = ref.Get();
        if (!camera || !camera->isActiveAndEnabled() || !camera->CompareTag("MainCamera")) continue;
        // Strictly lower depth is needed to replace the pick, which lets the earliest enabled win
        // a tie without building or sorting a list.
        if (!best || camera->depth < best->depth) best = camera;
    }
    return best;
}

// Passing an empty function brings back the plain viewport clearing.
void Camera::SetSceneDrawer(SceneDrawer drawer) { Cameras().drawer = std::move(drawer); }

void Camera::SetScreenAccess(ScreenAccess access) { Cameras().screen = std::move(access); }

}  // namespace Engine

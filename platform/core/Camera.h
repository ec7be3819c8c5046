#pragma once
// Engine::Camera: a camera component as plain data (projection, viewport, target), rendered by the
// back end.
//
// - orthographic with orthographicSize (half the view height in world units, 5 by default), or
//   perspective with fieldOfView (vertical, in degrees, 60 by default); nearClipPlane 0.3 and
//   farClipPlane 1000 bound the view along the camera's forward axis (transform +z).
// - rect: the normalised viewport within the target, (0, 0, 1, 1) by default; pixelRect() is that
//   rectangle in pixels of the target (targetTexture, else the Screen), clamped to the target.
// - aspect(): pixel width over pixel height of the viewport unless SetAspect fixed it
//   (ResetAspect returns to the computed value).
// - depth orders cameras (lower first, then the order they were enabled); cullingMask selects the
//   layers the camera shows (bit n for layer n; everything by default).
// - main(): the first enabled camera (active object, enabled component) tagged "MainCamera", in
//   allCameras() order; null when none.
//
// Coordinates: viewport (0, 0) is the bottom-left and (1, 1) the top-right corner of the viewport;
// screen points are pixels from the bottom-left of the target; the z of a viewport or screen point
// is the distance in world units along the camera's forward axis.
// ScreenPointToRay starts on the near plane: along forward for an orthographic camera, away from
// the camera position for a perspective one. CalculateFrustumPlanes gives six planes with normals
// pointing inwards, in the order left, right, bottom, top, near, far.
//
// Rendering: Render() draws once into the target (the screen when none) through the installed
// scene drawer. The headless drawer fills the viewport of a target texture with backgroundColor
// and draws nothing on the screen. When onRenderImage is set and the camera has a target, the scene
// is drawn into a temporary source of the target's size first and the hook writes the destination
// (the target); an exception from the hook is logged and leaves the target as the drawer left it
// in the source. A camera on the screen runs its hook too where the back end gives screen access
// (SetScreenAccess): once the drawer has drawn it, its viewport's pixels are read into the source,
// and the destination the hook wrote replaces them on the screen (what later cameras and the
// screen-space canvases draw stays on top of it). While imageKept() says the hook would write
// what it wrote last, the screen's repeat shows that picture again instead (when it can). Without screen access (headless) a screen camera
// skips its hook; a hook that throws is logged and leaves the screen as the drawer left it.
// renderCount() and lastRender() record each render for tests.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Texture.h"
#include "platform/math/Color.h"
#include "platform/math/Plane.h"
#include "platform/math/Ray.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector3.h"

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
    // Draws the scene as seen by the camera into target (null: the screen).
    using SceneDrawer = std::function<void(Camera& camera, RenderTexture* target)>;
    using ImageHook = std::function<void(const RenderTexture& source, RenderTexture& destination)>;
    // read fills a texture with the camera's viewport as drawn on the screen (false: nothing to
    // read); write puts a texture of that size back into the viewport.
    // repeat puts the picture write gave last for this camera back into its viewport (false when
    // there is none of the viewport's size on this screen).
    struct ScreenAccess {
        std::function<bool(const Camera& camera, std::optional<RenderTexture>& viewport)> read;
        std::function<void(const Camera& camera, const RenderTexture& viewport)> write;
        std::function<bool(const Camera& camera)> repeat;
    };

    Camera() = default;
    Camera(const Camera& other);

    bool orthographic = true;
    float orthographicSize = 5.0f;
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
    float depth = 0.0f;
    int cullingMask = -1;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture;
    ImageHook onRenderImage;
    // With onRenderImage on a screen camera: true while the hook would write the very picture it
    // wrote last, whatever the scene shows (a blur held still). Where the screen can repeat that
    // picture, the camera then neither draws the scene nor runs the hook.
    std::function<bool()> imageKept;

    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_.reset(); }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    bool ShowsLayer(int layer) const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    std::vector<Plane> CalculateFrustumPlanes() const;

    void Render();
    int renderCount() const { return renderCount_; }
    const RenderRecord& lastRender() const { return lastRender_; }

    static Camera* main();
    // Enabled cameras on active objects, by depth, then in the order they were enabled.
    static std::vector<Camera*> allCameras();
    // The same into `out` (cleared first, its capacity kept).
    static void allCameras(std::vector<Camera*>& out);
    static void SetSceneDrawer(SceneDrawer drawer);
    static void SetScreenAccess(ScreenAccess access);
    // Fills the camera's viewport of target with its background colour (the headless drawing).
    static void ClearViewport(const Camera& camera, RenderTexture& target);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void RunHookOnScreen();

    std::optional<float> aspect_;
    // The screen hook's pictures, kept from frame to frame (a steady frame allocates nothing).
    std::optional<RenderTexture> screenSource_;
    std::optional<RenderTexture> screenDestination_;
    int renderCount_ = 0;
    RenderRecord lastRender_;
};

// True when the box lies at least partly on the inner side of every plane.
bool TestPlanesAABB(const std::vector<Plane>& planes, const Vector3& center, const Vector3& extents);

}  // namespace Engine

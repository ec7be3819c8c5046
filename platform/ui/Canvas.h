#pragma once
// Engine::UI::Canvas: the root of a tree of UI elements that is drawn as one layer.
//
// - renderMode: ScreenSpaceOverlay (on top of every camera), ScreenSpaceCamera (in front of
//   worldCamera at planeDistance) and WorldSpace (a rectangle placed in a room, sized in world
//   units by its own RectTransform, seen through worldCamera). Both screen-space modes lay out in
//   screen pixels: the root rectangle covers the screen, origin at the bottom-left, so that world
//   corners of their elements are screen positions.
// - sortingOrder: canvases draw in ascending order; equal orders keep hierarchy order (scene load
//   order, roots in order, depth first). Inside a canvas the elements draw in hierarchy order,
//   children after their parent. A canvas nested in another draws as part of it unless
//   overrideSorting gives it its own place.
// - Scaling: with a referenceResolution (e.g. 1080 x 1920) the scale factor is
//   2^lerp(log2(screen.x / ref.x), log2(screen.y / ref.y), matchWidthOrHeight), so templates
//   authored in canvas units fit any screen; without one (zero) the explicit scaleFactor (1 by
//   default) is used. The root rectangle is screen / scaleFactor canvas units, scaled back to
//   pixels by the transform's local scale.
// The root rectangle follows the screen inside every read of the canvas and in the frame's UI
// steps; world-space canvases keep the size their builder gave them.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Camera.h"
#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
public:
    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    RenderMode renderMode() const { return renderMode_; }
    void SetRenderMode(RenderMode mode);
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }
    bool overrideSorting() const { return overrideSorting_; }
    void SetOverrideSorting(bool value) { overrideSorting_ = value; }

    Camera* worldCamera() const { return worldCamera_.Get(); }
    void SetWorldCamera(Camera* camera) { worldCamera_ = camera; }
    float planeDistance() const { return planeDistance_; }
    void SetPlaneDistance(float distance) { planeDistance_ = distance; }

    Vector2 referenceResolution() const { return referenceResolution_; }
    void SetReferenceResolution(Vector2 resolution);
    float matchWidthOrHeight() const { return matchWidthOrHeight_; }
    void SetMatchWidthOrHeight(float match);
    // The effective factor from canvas units to screen pixels (world-space canvases: 1).
    float scaleFactor() const;
    void SetScaleFactor(float factor);

    RectTransform* rectTransform() const;
    bool isRootCanvas() const;
    // The outermost canvas among this one and its parents.
    Canvas* rootCanvas() const;
    // The canvas that decides this one's draw position: itself when root or overriding, else the
    // sorting canvas of its parent canvas.
    Canvas* sortingCanvas() const;

    // Brings the root rectangle in step with the screen and the scale factor.
    void UpdateRootRect() const;

    // The enabled canvases that draw on their own (roots and overriding nested ones) in draw order,
    // of the objects active in the hierarchy of the loaded scenes. The list is kept from call to
    // call (the canvases' places in the hierarchy are looked up again only after the hierarchy
    // changed); it stays as it is until the next call.
    static const std::vector<Canvas*>& DrawOrder();

protected:
    void OnEnable() override;

private:
    RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
    int sortingOrder_ = 0;
    bool overrideSorting_ = false;
    Ref<Camera> worldCamera_;
    float planeDistance_ = 100.0f;
    Vector2 referenceResolution_{0.0f, 0.0f};
    float matchWidthOrHeight_ = 0.0f;
    float scaleFactor_ = 1.0f;
};

}  // namespace Engine::UI

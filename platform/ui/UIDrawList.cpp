/*
 * Flattens the canvases' object trees into one process-wide list of draw items. Build resets the
 * old depths, then starts a walk at each canvas in draw order. The walk goes down the hierarchy,
 * passing the canvas group effect and the clip rectangle by value, so what one subtree changes
 * does not reach its siblings. The reference from items() shows the same list after each Build or
 * Clear, so pointers to its elements must not be kept across them.
 */
#include "platform/ui/UIDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Screen.h"
#include "platform/math/Mathf.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Mask.h"
#include "platform/ui/RectTransform.h"

namespace Engine::UI {

namespace {

using SO = Engine::Detail::SceneObjectAccess;
using CA = Engine::Detail::ComponentAccess;

std::vector<DrawItem>& Items() {
    static std::vector<DrawItem> items;
    return items;
}

// The upper edges are held at or above the lower ones, so rectangles that don't meet give an empty
// one, not a negative size. For x ranges 0 to 10 and 20 to 30, xMin is 20 and xMax is max(20, 10)
// = 20, a width of 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float xMin = std::max(a.xMin(), b.xMin());
    const float yMin = std::max(a.yMin(), b.yMin());
    const float xMax = std::max(xMin, std::min(a.xMax(), b.xMax()));
    const float yMax = std::max(yMin, std::min(a.yMax(), b.yMax()));
    return Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

// One Visit serves a whole Build: canvas is replaced for each canvas while depth keeps counting,
// so depths are unique across canvases.
struct Visit {
    Canvas* canvas;
    int depth = 0;

    Rect ScreenBounds(const Vector3 (&corners)[4]) const {
        Vector2 min(INFINITY, INFINITY);
        Vector2 max(-INFINITY, -INFINITY);
        for (const Vector3& c : corners) {
            const Vector2 s = UIDrawList::WorldToScreen(*canvas, c);
            min = Vector2::Min(min, s);
            max = Vector2::Max(max, s);
        }
        return Rect::MinMaxRect(min.x, min.y, max.x, max.y);
    }

    void Walk(SceneObject& object, CanvasGroup::Effect effect, std::optional<Rect> clip) {
        if (!object.activeInHierarchy()) return;
        // One pass over the object's components for what shapes its graphics; the first of each
        // kind counts, as a lookup by type would find it.
        Canvas* own = nullptr;
        const Mask* mask = nullptr;
        const RectMask2D* rectMask = nullptr;
        bool hasGraphic = false;
        for (const auto& c : SO::Components(object)) {
            if (CA::IsHidden(*c)) continue;
            Component* component = c.get();
            if (!own) own = Engine::Detail::CastComponent<Canvas>(component);
            if (!mask) mask = Engine::Detail::CastComponent<Mask>(component);
            if (!rectMask) rectMask = Engine::Detail::CastComponent<RectMask2D>(component);
            if (CanvasGroup* g = Engine::Detail::CastComponent<CanvasGroup>(component); g && g->enabled()) {
                // Drops what was gathered so far, then the lines below still apply this group's
                // own values. Without it the alphas multiply: 0.5 above and 0.8 here give 0.4.
                if (g->ignoreParentGroups()) effect = CanvasGroup::Effect{};
                effect.alpha *= g->alpha();
                effect.interactable = effect.interactable && g->interactable();
                effect.blocksRaycasts = effect.blocksRaycasts && g->blocksRaycasts();
            }
            hasGraphic = hasGraphic || Engine::Detail::CastComponent<Graphic>(component) != nullptr;
        }
        // The test against canvas lets the walk's own starting object through; without it every
        // self-sorting canvas would end here and draw nothing.
        if (own && own != canvas && own->enabled() && own->sortingCanvas() == own) {
            return;  // draws in its own place of the canvas order
        }
        auto* rt = Engine::Detail::CastComponent<RectTransform>(object.transform());
        Vector3 corners[4];
        Rect screen;
        if (rt) {
            rt->GetWorldCorners(corners);
            screen = ScreenBounds(corners);
        }
        // A mask that hides its graphic adds no item but still narrows the clip for its children
        // below.
        const bool hidesGraphic = mask && mask->MaskEnabled() && !mask->showMaskGraphic();
        if (hasGraphic && rt && !hidesGraphic) {
            for (const auto& c : SO::Components(object)) {
                Graphic* g = Engine::Detail::MatchComponent<Graphic>(c);
                if (!g || !g->enabled()) continue;
                DrawItem& item = Items().emplace_back();
                item.graphic = g;
                item.canvas = canvas;
                std::copy(std::begin(corners), std::end(corners), std::begin(item.corners));
                item.screenRect = screen;
                item.clip = clip;
                // Group alpha stays apart from the colour's own alpha, so a reader of the item has
                // to combine the two.
                item.alpha = effect.alpha;
                const Color tint = g->tintColor();
                const Color ownColor = g->color();
                item.color = Color(ownColor.r * tint.r, ownColor.g * tint.g, ownColor.b * tint.b, ownColor.a * tint.a);
                item.blocksRaycasts = g->raycastTarget() && effect.blocksRaycasts;
                item.depth = depth;
                g->SetDrawDepth(depth++);
            }
        }
        if (rt) {
            // Narrowed only after this object's graphics were added, so a mask clips its
            // descendants and not its own graphic.
            if ((rectMask && rectMask->isActiveAndEnabled()) || (mask && mask->MaskEnabled())) {
                clip = clip ? Intersect(*clip, screen) : screen;
            }
        }
        for (const auto& child : SO::Children(object)) Walk(*child, effect, clip);
    }
};

}  // namespace

// The point goes from camera space to -1..1 across the view, then into the camera's viewport
// rectangle, then to pixels. With a 1000 x 500 screen, a full viewport and orthographic size 5,
// the aspect is 2; local x = 5 gives nx = 5 / 10 = 0.5, then 0.75 of the width, 750. Without a
// camera, world x and y are returned as they are.
Vector2 UIDrawList::WorldToScreen(const Canvas& canvas, const Vector3& world) {
    if (canvas.renderMode() != RenderMode::WorldSpace) return {world.x, world.y};
    const Camera* camera = canvas.worldCamera();
    const float width = static_cast<float>(Screen::width());
    const float height = static_cast<float>(Screen::height());
    if (!camera) return {world.x, world.y};
    const Rect view = camera->rect;
    const float aspect = (width * view.width) / std::max(1e-6f, height * view.height);
    const Vector3 local = camera->transform()->InverseTransformPoint(world);
    float nx = 0.0f;
    float ny = 0.0f;
    if (camera->orthographic) {
        nx = local.x / (camera->orthographicSize * aspect);
        ny = local.y / camera->orthographicSize;
    } else {
        // Half the view's height at the point's distance; the lower bound on z keeps the divisions
        // below away from zero.
        const float halfHeight = std::tan(camera->fieldOfView * Mathf::Deg2Rad / 2.0f) * std::max(local.z, 1e-6f);
        nx = local.x / (halfHeight * aspect);
        ny = local.y / halfHeight;
    }
    return {(view.x + view.width * (nx * 0.5f + 0.5f)) * width, (view.y + view.height * (ny * 0.5f + 0.5f)) * height};
}

void UIDrawList::Build() {
    // Must run before the list is cleared, since the list records which graphics had a depth. A
    // graphic that isn't drawn this time is left at -1.
    for (DrawItem& item : Items()) {
        if (Graphic* g = item.graphic.Get()) g->SetDrawDepth(-1);
    }
    // Cleared in place: the list keeps its room from frame to frame.
    Items().clear();
    Visit visit{nullptr};
    const auto& canvases = Canvas::DrawOrder();
    for (std::size_t i = 0; i < canvases.size(); ++i) {
        Canvas* canvas = canvases[i];
        canvas->UpdateRootRect();
        visit.canvas = canvas;
        SceneObject* object = canvas->sceneObject();
        Transform* parent = object->transform()->parent();
        // Taken from the parent because Walk applies the groups on the canvas object itself;
        // starting from the object would count those twice.
        const CanvasGroup::Effect above = parent ? CanvasGroup::EffectOn(*parent->sceneObject()) : CanvasGroup::Effect{};
        visit.Walk(*object, above, std::nullopt);
    }
}

const std::vector<DrawItem>& UIDrawList::items() { return Items(); }

void UIDrawList::Clear() { Items().clear(); }

}  // namespace Engine::UI

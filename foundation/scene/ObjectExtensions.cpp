/*
 * Walks and edits transform hierarchies, measures UI rectangles, sprites and box colliders,
 * captures camera images into textures, and runs timed callbacks. DoDeep is the common tree walk:
 * SetLayer and GetChildPathDictionary pass it their work as a function, while GetPathFrom relies
 * on GetDepthFrom to prove ancestry first. The two capture functions borrow the camera and the
 * active render texture and put them back before returning. The timed calls start a routine on the
 * behaviour they are given and return its handle.
 */
#include "foundation/scene/ObjectExtensions.h"

#include <algorithm>

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/time/Time.h"

namespace Tolvane {

using Engine::Transform;

void ObjectExtensions::ResetToIdentity(Transform* t) {
    t->SetLocalPosition(Engine::Vector3::zero());
    t->SetLocalRotation(Engine::Quaternion::identity());
    t->SetLocalScale(Engine::Vector3::one());
}

void ObjectExtensions::ClearChildren(Transform* t, bool immediate, bool asset,
                                     const std::function<bool(Transform*)>& pred) {
    (void)asset;
    // Counting down keeps the indices of the children still to be visited valid when one is
    // removed at once; counting up would skip the sibling that slides into the gap.
    for (int i = t->childCount() - 1; i >= 0; --i) {
        if (i >= t->childCount()) continue;  // a destruction took more than one child
        Transform* child = t->GetChild(i);
        if (pred && !pred(child)) continue;
        if (immediate) {
            Engine::Object::DestroyImmediate(child->sceneObject());
        } else {
            Engine::Object::Destroy(child->sceneObject());
        }
    }
}

// Depth first after the check at this level: a match below the first child wins over one below the
// second, even if that one lies higher up.
Transform* ObjectExtensions::FindDeep(const Transform* aParent, std::string_view aName) {
    if (!aParent) return nullptr;
    if (Transform* found = aParent->Find(aName)) return found;
    for (int i = 0; i < aParent->childCount(); ++i) {
        if (Transform* found = FindDeep(aParent->GetChild(i), aName)) return found;
    }
    return nullptr;
}

void ObjectExtensions::DoDeep(Transform* aParent, const std::function<void(Transform*)>& action, bool parentFirst) {
    if (!aParent || !action) return;
    if (parentFirst) action(aParent);
    // childCount is read again at each step, so an action that adds or removes children changes
    // the walk.
    for (int i = 0; i < aParent->childCount(); ++i) DoDeep(aParent->GetChild(i), action, parentFirst);
    if (!parentFirst) action(aParent);
}

void ObjectExtensions::SetLayer(Engine::SceneObject* go, int layer) {
    if (!go) return;
    DoDeep(go->transform(), [layer](Transform* t) { t->sceneObject()->SetLayer(layer); });
}

Transform* ObjectExtensions::GetOrCreateChildTransform(Transform* tParent, const std::string& name) {
    if (Transform* found = tParent->Find(name)) return found;
    Engine::SceneObject* created = Engine::SceneObject::Create(name, tParent);
    // Only a newly created child gets the identity pose; one that was found keeps its own.
    ResetToIdentity(created->transform());
    return created->transform();
}

// Gives 0 when child is parent, 1 for a direct child, and -1 when the walk up passes the root
// without meeting parent or when either is null.
int ObjectExtensions::GetDepthFrom(const Transform* child, const Transform* parent) {
    if (!child || !parent) return -1;
    int depth = 0;
    for (const Transform* t = child; t; t = t->parent(), ++depth) {
        if (t == parent) return depth;
    }
    return -1;
}

std::optional<std::string> ObjectExtensions::GetPathFrom(const Transform* child, const Transform* parent,
                                                         bool includeRoot) {
    // The ancestry check must come first: without it the loop below could climb past the root and
    // read a null transform.
    if (GetDepthFrom(child, parent) < 0) return std::nullopt;
    std::string path;
    for (const Transform* t = child; t != parent; t = t->parent()) {
        // Built from the leaf upwards: Icon, then Panel/Icon, and with includeRoot
        // Root/Panel/Icon. When child is parent the path is empty, or just the root's name.
        path = path.empty() ? t->name() : t->name() + "/" + path;
    }
    if (includeRoot) path = path.empty() ? parent->name() : parent->name() + "/" + path;
    return path;
}

std::unordered_map<Engine::Ref<Transform>, std::string> ObjectExtensions::GetChildPathDictionary(
    Transform* transform, std::string_view separator, bool appendRoot) {
    std::unordered_map<Engine::Ref<Transform>, std::string> paths;
    if (!transform) return paths;
    DoDeep(transform, [&](Transform* t) {
        // The start is caught here, since its parent lies outside the walk and has no entry. With
        // appendRoot the paths run Root, Root/Panel; without it the empty start lets them begin at
        // Panel.
        if (t == transform) {
            paths[Engine::Ref<Transform>(t)] = appendRoot ? t->name() : std::string();
            return;
        }
        // The parent's entry must already exist, so the walk has to visit parents first. The
        // reference survives the insertion below, since unordered_map keeps references to its
        // elements valid when it rehashes.
        const std::string& parentPath = paths[Engine::Ref<Transform>(t->parent())];
        paths[Engine::Ref<Transform>(t)] =
            parentPath.empty() ? t->name() : parentPath + std::string(separator) + t->name();
    });
    return paths;
}

Engine::UI::RectTransform* ObjectExtensions::SetFullParentAnchor(Engine::UI::RectTransform* rt) {
    rt->anchorMin = Engine::Vector2(0.0f, 0.0f);
    rt->anchorMax = Engine::Vector2(1.0f, 1.0f);
    return rt;
}

Engine::UI::RectTransform* ObjectExtensions::SetFullParent(Engine::UI::RectTransform* rt) {
    SetFullParentAnchor(rt);
    // With the anchors on the parent's corners, zero offsets leave no margin and the rectangle
    // fills the parent.
    rt->offsetMin = Engine::Vector2(0.0f, 0.0f);
    rt->offsetMax = Engine::Vector2(0.0f, 0.0f);
    rt->pivot = Engine::Vector2(0.5f, 0.5f);
    return rt;
}

Engine::UI::RectTransform* ObjectExtensions::SetPivot(Engine::UI::RectTransform* rt, float x, float y) {
    rt->pivot = Engine::Vector2(x, y);
    return rt;
}

Engine::Rect ObjectExtensions::LocalTextureRect(const Engine::UI::Sprite* sprite) {
    const Engine::Texture2D* texture = sprite ? sprite->texture().get() : nullptr;
    // Sizes of zero or less are turned away before the divisions. A rect of (64, 32, 128, 64) in a
    // 256 by 128 texture gives (0.25, 0.25, 0.5, 0.5).
    if (!texture || texture->width() <= 0 || texture->height() <= 0) return Engine::Rect();
    const float w = static_cast<float>(texture->width());
    const float h = static_cast<float>(texture->height());
    const Engine::Rect& r = sprite->rect();
    return Engine::Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

Engine::Vector2 ObjectExtensions::ObjectSize(const Engine::UI::Sprite* sprite) {
    if (!sprite || sprite->pixelsPerUnit() == 0.0f) return Engine::Vector2();
    return Engine::Vector2(sprite->rect().width / sprite->pixelsPerUnit(), sprite->rect().height / sprite->pixelsPerUnit());
}

Engine::Vector3 ObjectExtensions::GetWorldCenter(const Engine::UI::RectTransform* rt) {
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre wherever the pivot
    // is.
    return (corners[0] + corners[2]) * 0.5f;
}

Engine::Bounds ObjectExtensions::GetWorldBounds(const Engine::UI::RectTransform* rt) {
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Starting at a corner rather than at the origin keeps the origin from stretching the box. All
    // four corners go in, as a turned rectangle can have its extremes at any of them.
    Engine::Bounds box(corners[0], Engine::Vector3::zero());
    for (const Engine::Vector3& corner : corners) box.Encapsulate(corner);
    return box;
}

Engine::Rect ObjectExtensions::GetScreenRect(const Engine::UI::RectTransform* rt) {
    const auto* canvas = rt ? rt->GetComponentInParent<Engine::UI::Canvas>(true) : nullptr;
    if (!canvas || canvas->renderMode() == Engine::UI::RenderMode::WorldSpace) return Engine::Rect();
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    // Only a camera canvas needs projecting; otherwise, or without a camera, the world corners are
    // used as screen coordinates directly.
    if (canvas->renderMode() == Engine::UI::RenderMode::ScreenSpaceCamera) {
        if (const Engine::Camera* camera = canvas->worldCamera()) {
            for (Engine::Vector3& corner : corners) corner = camera->WorldToScreenPoint(corner);
        }
    }
    float xMin = corners[0].x, yMin = corners[0].y, xMax = corners[0].x, yMax = corners[0].y;
    for (const Engine::Vector3& corner : corners) {
        xMin = std::min(xMin, corner.x);
        yMin = std::min(yMin, corner.y);
        xMax = std::max(xMax, corner.x);
        yMax = std::max(yMax, corner.y);
    }
    return Engine::Rect::MinMaxRect(xMin, yMin, xMax, yMax);
}

void ObjectExtensions::SetAlpha(Engine::UI::Graphic* g, float a) {
    Engine::Color color = g->color();
    color.a = a;
    g->SetColor(color);
}

std::unique_ptr<Engine::Texture2D> ObjectExtensions::RenderToTexture2D(Engine::Camera* cam) {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    const std::shared_ptr<Engine::RenderTexture> previousTarget = cam->targetTexture;
    const std::shared_ptr<Engine::RenderTexture> previousActive = Engine::RenderTexture::active();
    std::shared_ptr<Engine::RenderTexture> target = Engine::RenderTexture::GetTemporary(width, height, 24);
    Engine::RenderTexture::SetActive(target);
    cam->targetTexture = target;
    cam->Render();
    const Engine::Rect& view = cam->rect;
    // The viewport is a fraction of the screen: width 800 with view.x 0.25 and view.width 0.5
    // reads 400 pixels starting at 200. Fractions of a pixel are cut off.
    const int x = static_cast<int>(static_cast<float>(width) * view.x);
    const int y = static_cast<int>(static_cast<float>(height) * view.y);
    const int w = static_cast<int>(static_cast<float>(width) * view.width);
    const int h = static_cast<int>(static_cast<float>(height) * view.height);
    auto texture = std::make_unique<Engine::Texture2D>(std::max(w, 1), std::max(h, 1), Engine::TextureFormat::RGB24, false);
    texture->ReadPixels(Engine::Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)), 0, 0);
    texture->Apply();
    // The camera and the active slot let go of target before it is released, so neither is left
    // pointing at a texture that may be reused.
    cam->targetTexture = previousTarget;
    Engine::RenderTexture::SetActive(previousActive);
    Engine::RenderTexture::ReleaseTemporary(target);
    return texture;
}

// Unlike RenderToTexture2D this renders with the full viewport, whatever part of the screen the
// camera normally covers, and scales the view for one render. camScale must not be zero, because
// the same factor is divided out again afterwards.
std::unique_ptr<Engine::Texture2D> ObjectExtensions::CaptureRoom(Engine::Camera* cam, float camScale) {
    const int width = Engine::Screen::width();
    const int height = Engine::Screen::height();
    const std::shared_ptr<Engine::RenderTexture> previousTarget = cam->targetTexture;
    const Engine::Rect previousRect = cam->rect;
    const std::shared_ptr<Engine::RenderTexture> previousActive = Engine::RenderTexture::active();

    std::shared_ptr<Engine::RenderTexture> target = Engine::RenderTexture::GetTemporary(width, height, 24);
    Engine::RenderTexture::SetActive(target);
    cam->targetTexture = target;
    cam->rect = Engine::Rect(0.0f, 0.0f, 1.0f, 1.0f);

    if (cam->orthographic) {
        // An orthographicSize of 5 with camScale 2 renders at 10, showing a larger area, and is
        // divided back to 5 below.
        cam->orthographicSize *= camScale;
    } else {
        cam->fieldOfView *= camScale;
    }
    cam->Render();

    auto texture = std::make_unique<Engine::Texture2D>(width, height, Engine::TextureFormat::RGB24, false);
    texture->ReadPixels(Engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0, 0);
    texture->Apply();

    if (cam->orthographic) {
        cam->orthographicSize /= camScale;
    } else {
        cam->fieldOfView /= camScale;
    }
    cam->rect = previousRect;
    cam->targetTexture = previousTarget;
    Engine::RenderTexture::SetActive(previousActive);
    Engine::RenderTexture::ReleaseTemporary(target);
    return texture;
}

Engine::Routine ObjectExtensions::WaitRoutine(float time, bool realtime, std::function<void()> onComplete) {
    if (realtime) {
        co_await Engine::WaitForSecondsRealtime(time);
    } else {
        co_await Engine::WaitForSeconds(time);
    }
    if (onComplete) onComplete();
}

Engine::RoutineHandle ObjectExtensions::QelWait(Engine::Behaviour* c, float time, bool realtime,
                                                std::function<void()> onComplete) {
    return c->StartCoroutine(WaitRoutine(time, realtime, std::move(onComplete)));
}

// With time 1 and frames of 0.4 the calls are call(0), call(0.4), call(0.8), and at 1.2 doneCall
// alone. A negative time never ends by itself; the routine then runs until it is stopped.
Engine::Routine ObjectExtensions::RepeatRoutine(std::function<void(float)> call, float time, bool realtime,
                                                std::function<void()> doneCall) {
    float elapsed = 0.0f;
    if (call) call(elapsed);
    while (true) {
        co_await Engine::NextFrame{};
        elapsed += realtime ? Engine::Time::unscaledDeltaTime() : Engine::Time::deltaTime();
        if (time < 0.0f || elapsed < time) {
            if (call) call(elapsed);
            continue;
        }
        if (doneCall) doneCall();
        co_return;
    }
}

Engine::RoutineHandle ObjectExtensions::QelRepeatCall(Engine::Behaviour* c, std::function<void(float)> call,
                                                      float time, bool realtime, std::function<void()> doneCall) {
    return c->StartCoroutine(RepeatRoutine(std::move(call), time, realtime, std::move(doneCall)));
}

// The order is lower left, upper left, upper right, lower right. Size (2, 4) with offset (1, 0)
// gives (0, -2), (0, 2), (2, 2), (2, -2), all with z 0.
std::array<Engine::Vector3, 4> ObjectExtensions::GetLocalCorners(const Engine::Physics::BoxCollider2D* bc2) {
    if (!bc2) return {};
    const Engine::Vector2 half = bc2->size * 0.5f;
    const Engine::Vector2 centre = bc2->offset;
    return {Engine::Vector3(centre.x - half.x, centre.y - half.y, 0.0f), Engine::Vector3(centre.x - half.x, centre.y + half.y, 0.0f),
            Engine::Vector3(centre.x + half.x, centre.y + half.y, 0.0f), Engine::Vector3(centre.x + half.x, centre.y - half.y, 0.0f)};
}

std::array<Engine::Vector3, 4> ObjectExtensions::GetWorldCorners(const Engine::Physics::BoxCollider2D* bc2) {
    std::array<Engine::Vector3, 4> corners = GetLocalCorners(bc2);
    if (!bc2) return corners;
    for (Engine::Vector3& corner : corners) corner = bc2->transform()->TransformPoint(corner);
    return corners;
}

// Uses the same corner order as the collider versions, taken from the edges of the view at the
// given distance.
std::array<Engine::Vector3, 4> ObjectExtensions::GetWorldCorners(const Engine::Camera* cam, float distance) {
    if (!cam) return {};
    return {cam->ViewportToWorldPoint({0.0f, 0.0f, distance}), cam->ViewportToWorldPoint({0.0f, 1.0f, distance}),
            cam->ViewportToWorldPoint({1.0f, 1.0f, distance}), cam->ViewportToWorldPoint({1.0f, 0.0f, distance})};
}

}  // namespace Tolvane

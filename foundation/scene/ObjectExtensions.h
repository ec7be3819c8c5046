#pragma once
// Tolvane::ObjectExtensions and ComponentExtensions: how scene components reach their
// collaborators, shape their hierarchy and run small timed callbacks.
//
// Cached lookups (the field is the caller's own member, passed by reference):
// - AutoGetAndCache<T>(o, field, includeInactive = false): the field's component while it is
//   live (one liveness test, no search); otherwise the first T on o's object or its descendants
//   (objects that are not active only with includeInactive), stored and returned. Nothing found
//   stores none, so the next call searches again.
// - The list form takes an optional list: once set (even to an empty list) it is returned as it
//   is and never refreshed; otherwise every such T is stored and returned.
// - AutoGetParentAndCache<T>: the same over o's object and its ancestors, nearest first.
// - AutoGet<T>(o, field, dir, includeInactive): fills the field without caching: Child searches
//   the object and its descendants (includeInactive honoured), Parent the object and its active
//   ancestors, Self the object itself.
// - AutoFind<T>: the first (every) active T in the loaded scenes.
// - ComponentExtensions::CacheComponent<T>(c, field): a field that was ever set is returned as it
//   stands (a destroyed component reads as null and is not searched again); an empty one is filled
//   from c's own object. CacheComponentInChildren/InParent do the same over descendants (with
//   includeInactive) or ancestors.
//
// Hierarchy:
// - ResetToIdentity: local position zero, rotation identity, scale one.
// - ClearChildren(t, immediate, asset, pred): the direct children from the last to the first; each
//   one pred accepts (all without pred) is destroyed at the end of the frame, or at once with
//   immediate. `asset` is accepted for callers' sake: scene objects are never assets here.
// - ClearChildrenOfType<T>: every T on t's object and its active descendants, from the last found
//   to the first, has its object destroyed when it is still live.
// - FindDeep(parent, name): Transform::Find, else FindDeep on each child in order; null if none.
// - DoDeep(parent, action, parentFirst): action on parent and every descendant, each object before
//   (or after) its children. SetLayer: the layer of an object and all its descendants.
// - GetOrCreateChildTransform(parent, name): the child of that name, else a new object of that
//   name under parent with the identity local pose.
// - GetPathFrom(child, parent, includeRoot): the names below parent down to child joined by "/"
//   (parent's name first with includeRoot; child == parent gives "" or parent's name); none when
//   either is missing or child is not parent or below it. GetDepthFrom: the steps from child up to
//   parent, 0 for the same object, -1 for missing or unrelated objects.
// - GetChildPathDictionary(root, separator, appendRoot): every object of the hierarchy to its path.
//
// Rectangles and graphics: SetFullParent (anchors (0,0)-(1,1), zero offsets, centred pivot),
// SetFullParentAnchor (anchors only), SetPivot; SetAlpha keeps a graphic's red, green and blue;
// LocalTextureRect: a sprite's region over its texture's width and height.
//
// CaptureRoom(cam, camScale): renders the camera once into a temporary screen-sized target with a
// 24-bit depth buffer over its whole viewport, its orthographic size (orthographic cameras) or
// field of view multiplied by camScale, and reads the target into a new screen-sized RGB24
// texture without mip levels (applied). The camera's size or field of view (divided back), its
// viewport and target, and the active target are restored; the temporary target is released.
//
// Timed callbacks (routines hosted by `c`; they end with their host, and a callback never runs
// once its routine has ended; absent callbacks are skipped):
// - QelWait(c, time, realtime, onComplete): onComplete after time seconds of game time (real
//   time with realtime). QelWait(c, wait, onComplete): after the wait object (nullptr: one frame).
// - QelRepeatCall(c, call, time, realtime, doneCall): call(0) at once; then each frame the elapsed
//   time grows by the frame's duration and call(elapsed) runs while it stays below time; on the
//   frame it reaches time, doneCall runs instead and the routine ends. A negative time repeats
//   call(elapsed) every frame without end.
// ZUVAWait is the same operation as QelWait under the name other subsystems use.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Camera.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Texture.h"
#include "platform/math/Bounds.h"
#include "platform/physics/Collider2D.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"

namespace Tolvane {

class ObjectExtensions {
public:
    ObjectExtensions() = delete;

    enum class GetDir { Self = 0, Child = 1, Parent = 2 };

    template <class T>
    static T* AutoGetAndCache(const Engine::Component* o, Engine::Ref<T>& field, bool includeInactive = false) {
        if (T* cached = field.Get()) return cached;
        T* found = o->GetComponentInChildren<T>(includeInactive);
        field = found;
        return found;
    }

    template <class T>
    static const std::vector<Engine::Ref<T>>& AutoGetAndCache(const Engine::Component* o,
                                                              std::optional<std::vector<Engine::Ref<T>>>& field,
                                                              bool includeInactive = false) {
        if (!field) field = Refs(o->GetComponentsInChildren<T>(includeInactive));
        return *field;
    }

    template <class T>
    static T* AutoGetParentAndCache(const Engine::Component* o, Engine::Ref<T>& field, bool includeInactive = false) {
        if (T* cached = field.Get()) return cached;
        // The object's own components come first and then each ancestor's, so the first is nearest.
        T* found = o->GetComponentInParent<T>(includeInactive);
        field = found;
        return found;
    }

    template <class T>
    static const std::vector<Engine::Ref<T>>& AutoGetParentAndCache(const Engine::Component* o,
                                                                    std::optional<std::vector<Engine::Ref<T>>>& field,
                                                                    bool includeInactive = false) {
        if (!field) field = Refs(o->GetComponentsInParent<T>(includeInactive));
        return *field;
    }

    template <class T>
    static void AutoGet(const Engine::Component* o, Engine::Ref<T>& field, GetDir dir = GetDir::Self,
                        bool includeInactive = false) {
        switch (dir) {
            case GetDir::Child:
                field = o->GetComponentInChildren<T>(includeInactive);
                break;
            case GetDir::Parent:
                field = o->GetComponentInParent<T>();
                break;
            case GetDir::Self:
            default:
                field = o->GetComponent<T>();
                break;
        }
    }

    template <class T>
    static void AutoGet(const Engine::Component* o, std::vector<Engine::Ref<T>>& field, GetDir dir = GetDir::Self,
                        bool includeInactive = false) {
        switch (dir) {
            case GetDir::Child:
                field = Refs(o->GetComponentsInChildren<T>(includeInactive));
                break;
            case GetDir::Parent:
                field = Refs(o->GetComponentsInParent<T>());
                break;
            case GetDir::Self:
            default:
                field = Refs(o->GetComponents<T>());
                break;
        }
    }

    template <class T>
    static void AutoFind(const Engine::Component*, Engine::Ref<T>& field) {
        field = Engine::Object::FindObjectOfType<T>();
    }

    template <class T>
    static void AutoFind(const Engine::Component*, std::vector<Engine::Ref<T>>& field) {
        field = Refs(Engine::Object::FindObjectsOfType<T>());
    }

    // ---- hierarchy ----
    static void ResetToIdentity(Engine::Transform* t);
    static void ClearChildren(Engine::Transform* t, bool immediate = false, bool asset = false,
                              const std::function<bool(Engine::Transform*)>& pred = {});

    template <class T>
    static void ClearChildrenOfType(Engine::Transform* t, bool immediate = false, bool asset = false) {
        (void)asset;
        const std::vector<Engine::Ref<T>> found = Refs(t->GetComponentsInChildren<T>(false));
        for (auto it = found.rbegin(); it != found.rend(); ++it) {
            T* component = it->Get();
            if (!component) continue;
            Engine::SceneObject* object = component->sceneObject();
            if (!object || object->IsBeingDestroyed()) continue;
            if (immediate) {
                Engine::Object::DestroyImmediate(object);
            } else {
                Engine::Object::Destroy(object);
            }
        }
    }

    static Engine::Transform* FindDeep(const Engine::Transform* aParent, std::string_view aName);
    static void DoDeep(Engine::Transform* aParent, const std::function<void(Engine::Transform*)>& action,
                       bool parentFirst = true);
    static void SetLayer(Engine::SceneObject* go, int layer);
    static Engine::Transform* GetOrCreateChildTransform(Engine::Transform* tParent, const std::string& name);
    static Engine::Transform* GetOrCreateChildTransform(const Engine::Component* c, const std::string& name) {
        return GetOrCreateChildTransform(c->transform(), name);
    }
    static std::optional<std::string> GetPathFrom(const Engine::Transform* child, const Engine::Transform* parent,
                                                  bool includeRoot);
    static int GetDepthFrom(const Engine::Transform* child, const Engine::Transform* parent);
    static std::unordered_map<Engine::Ref<Engine::Transform>, std::string> GetChildPathDictionary(
        Engine::Transform* transform, std::string_view separator = "/", bool appendRoot = false);

    // ---- rectangles and graphics ----
    static Engine::UI::RectTransform* SetFullParent(Engine::UI::RectTransform* rt);
    static Engine::UI::RectTransform* SetFullParentAnchor(Engine::UI::RectTransform* rt);
    static Engine::UI::RectTransform* SetPivot(Engine::UI::RectTransform* rt, float x, float y);
    static void SetAlpha(Engine::UI::Graphic* g, float a);
    // The sprite's region of its texture in texture coordinates (0 to 1); the zero rectangle
    // without a sprite or a texture of no size.
    static Engine::Rect LocalTextureRect(const Engine::UI::Sprite* sprite);
    // The sprite's size in world units: its rectangle over its pixels per unit.
    static Engine::Vector2 ObjectSize(const Engine::UI::Sprite* sprite);
    // The centre of a rectangle's world corners (mean of the first and third), the box around its
    // four corners, and its rectangle in screen pixels: empty without a canvas above or on a
    // world-space canvas; the corners projected by the canvas camera on a camera canvas, as they
    // are on an overlay.
    static Engine::Vector3 GetWorldCenter(const Engine::UI::RectTransform* rt);
    static Engine::Bounds GetWorldBounds(const Engine::UI::RectTransform* rt);
    static Engine::Rect GetScreenRect(const Engine::UI::RectTransform* rt);

    static std::unique_ptr<Engine::Texture2D> CaptureRoom(Engine::Camera* cam, float camScale);
    // Renders the camera once into a temporary screen-sized target and reads its viewport (the
    // screen size times the camera's normalised rect, truncated) into a new texture without alpha;
    // the camera's target and the active target are put back.
    static std::unique_ptr<Engine::Texture2D> RenderToTexture2D(Engine::Camera* cam);

    // The four corners of a 2D box collider (its size around its offset), bottom-left, top-left,
    // top-right, bottom-right: in the collider's own space, or carried into the world by its
    // transform. Four zero points without a collider.
    static std::array<Engine::Vector3, 4> GetLocalCorners(const Engine::Physics::BoxCollider2D* bc2);
    static std::array<Engine::Vector3, 4> GetWorldCorners(const Engine::Physics::BoxCollider2D* bc2);
    // Four world points `distance` in front of the camera at its whole viewport's corners (0, 0),
    // (0, 1), (1, 1), (1, 0): the view's rectangle of an orthographic camera, the frustum's
    // section of a perspective one.
    static std::array<Engine::Vector3, 4> GetWorldCorners(const Engine::Camera* cam, float distance);
    // Editor drawing: nothing outside the editor.
    static void DrawGizmosFrustum(const Engine::Camera*) {}

    // ---- timed callbacks ----
    static Engine::RoutineHandle QelWait(Engine::Behaviour* c, float time, bool realtime,
                                         std::function<void()> onComplete);
    template <class W>
    static Engine::RoutineHandle QelWait(Engine::Behaviour* c, W yield, std::function<void()> onComplete) {
        return c->StartCoroutine(WaitRoutine(std::move(yield), std::move(onComplete)));
    }
    static Engine::RoutineHandle QelRepeatCall(Engine::Behaviour* c, std::function<void(float)> call, float time,
                                               bool realtime = false, std::function<void()> doneCall = {});

    template <class... Args>
    static Engine::RoutineHandle ZUVAWait(Engine::Behaviour* c, Args&&... args) {
        return QelWait(c, std::forward<Args>(args)...);
    }

    // The bare routines behind the timed callbacks.
    static Engine::Routine WaitRoutine(float time, bool realtime, std::function<void()> onComplete);
    template <class W>
    static Engine::Routine WaitRoutine(W yield, std::function<void()> onComplete) {
        co_await std::move(yield);
        if (onComplete) onComplete();
    }
    static Engine::Routine RepeatRoutine(std::function<void(float)> call, float time, bool realtime,
                                         std::function<void()> doneCall);

private:
    template <class T>
    static std::vector<Engine::Ref<T>> Refs(const std::vector<T*>& found) {
        return std::vector<Engine::Ref<T>>(found.begin(), found.end());
    }
};

class ComponentExtensions {
public:
    ComponentExtensions() = delete;

    template <class T>
    static T* CacheComponent(const Engine::Component* c, Engine::Ref<T>& field) {
        if (field.id() != 0) return field.Get();
        field = c->GetComponent<T>();
        return field.Get();
    }

    template <class T>
    static T* CacheComponentInChildren(const Engine::Component* c, Engine::Ref<T>& field,
                                       bool includeInactive = false) {
        if (field.id() != 0) return field.Get();
        field = c->GetComponentInChildren<T>(includeInactive);
        return field.Get();
    }

    template <class T>
    static T* CacheComponentInParent(const Engine::Component* c, Engine::Ref<T>& field, bool includeInactive = false) {
        (void)includeInactive;  // ancestors are searched among active objects only
        if (field.id() != 0) return field.Get();
        field = c->GetComponentInParent<T>();
        return field.Get();
    }
};

}  // namespace Tolvane

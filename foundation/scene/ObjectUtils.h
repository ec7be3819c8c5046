#pragma once
// Tolvane::ObjectUtils: queries over the active scene and the bounds of object hierarchies.
//
// - GetSceneObjectOfType<T>(): under the roots of the active scene in order, the first T of each
//   root's hierarchy (root first, depth first, inactive objects included); null when absent.
//   GetSceneObjectsOfType<T>(): every such T, root by root.
// - GetBounds<T>(go, includeInactive, getBounds): the union (Math3DUtils::UnionBounds: the first
//   box grown to enclose each further one; the all-zero box when there is none) of getBounds over
//   every live T on go and its descendants (objects that are not active only with
//   includeInactive; without it, colliders, 2D colliders, renderers and behaviours that are
//   switched off are skipped too). The default getBounds takes a collider's, a 2D collider's (its
//   box or circle in the x-y plane, as the 2D contacts see it) or a renderer's world box, and the
//   empty box for anything else. The several-objects form skips missing objects.
//   GetRendererBounds, GetColliderBounds and GetCollider2DBounds are GetBounds over those kinds.
// - DistributeObjects<T>(objects, parent, spacing, minRowX): lays the objects (by their renderer
//   boxes) out left to right in rows no wider than sqrt(sum of their widths) + spacing.x (at least
//   minRowX), each row above the last by its tallest object plus spacing.y, then moves them all
//   by one offset so that the renderer box of the parent's hierarchy is centred on the parent.
// - CopyRigidbody(from, to): the body's gravity use and kinematic switch (the engine's rigidbody
//   has no mass, drag, constraints or collision modes to copy).
// - GetObjectsOfType<T>(scene): (object, "scene") for every active T when scene is set, else
//   nothing (assets are searched only in the editor).
// - Instantiate(template, parent): a copy under parent.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/math/Math3DUtils.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Texture.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/physics/Collider.h"

namespace Tolvane {

class ObjectUtils {
public:
    ObjectUtils() = delete;

    template <class T>
    static T* GetSceneObjectOfType() {
        Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
        if (!scene) return nullptr;
        for (Engine::SceneObject* root : scene->GetRootObjects()) {
            if (T* found = root->GetComponentInChildren<T>(true)) return found;
        }
        return nullptr;
    }

    template <class T>
    static std::vector<T*> GetSceneObjectsOfType() {
        std::vector<T*> result;
        Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
        if (!scene) return result;
        for (Engine::SceneObject* root : scene->GetRootObjects()) {
            for (T* found : root->GetComponentsInChildren<T>(true)) result.push_back(found);
        }
        return result;
    }

    template <class T>
    static Engine::Bounds GetBounds(const Engine::SceneObject* go, bool includeInactive = true,
                                    const std::function<Engine::Bounds(T*)>& getBounds = {}) {
        std::vector<Engine::Bounds> boxes;
        Collect<T>(go, includeInactive, getBounds, boxes);
        return Math3DUtils::UnionBounds(boxes);
    }

    static Engine::Bounds GetRendererBounds(const Engine::SceneObject* go, bool includeInactive = true);
    static Engine::Bounds GetColliderBounds(const Engine::SceneObject* go, bool includeInactive = true);
    static Engine::Bounds GetCollider2DBounds(const Engine::SceneObject* go, bool includeInactive = true);

    // The world box the default getter takes: a collider's, a 2D collider's or a renderer's; else
    // the empty box.
    static Engine::Bounds WorldBox(const Engine::Component* component);
    // A collider, 2D collider, renderer or behaviour that is switched off.
    static bool SwitchedOff(const Engine::Component* component);

    template <class T>
    static Engine::Bounds GetBounds(bool includeInactive, const std::function<Engine::Bounds(T*)>& getBounds,
                                    std::initializer_list<const Engine::SceneObject*> objects) {
        std::vector<Engine::Bounds> boxes;
        for (const Engine::SceneObject* go : objects) Collect<T>(go, includeInactive, getBounds, boxes);
        return Math3DUtils::UnionBounds(boxes);
    }

    template <class T>
    static void DistributeObjects(const std::vector<T*>& objects, Engine::Transform* parent, Engine::Vector2 spacing,
                                  float minRowX = 0.0f) {
        std::vector<Engine::Transform*> transforms;
        for (T* object : objects) {
            if (object) transforms.push_back(object->transform());
        }
        Distribute(transforms, parent, spacing, minRowX);
    }

    static void CopyRigidbody(const Engine::Physics::Rigidbody* from, Engine::Physics::Rigidbody* to);

    // The texture's pixels (bottom row first). The engine keeps every texture's pixels readable,
    // so no copy through a render target is ever needed; no texture gives none.
    static std::vector<Engine::Color32> GetTexturePixelsSafe(const Engine::Texture2D* tex);

    template <class T>
    static std::vector<std::pair<T*, std::string>> GetObjectsOfType(bool scene = true, bool assets = true) {
        (void)assets;
        std::vector<std::pair<T*, std::string>> result;
        if (!scene) return result;
        for (T* found : Engine::Object::FindObjectsOfType<T>()) result.emplace_back(found, "scene");
        return result;
    }

    template <class T>
    static T* Instantiate(const T& original, Engine::Transform* parent, bool keepLink = true) {
        (void)keepLink;  // only the editor keeps a link to the template
        return Engine::Object::Instantiate(original, parent);
    }

private:
    static void Distribute(const std::vector<Engine::Transform*>& objects, Engine::Transform* parent, Engine::Vector2 spacing,
                           float minRowX);

    template <class T>
    static void Collect(const Engine::SceneObject* go, bool includeInactive,
                        const std::function<Engine::Bounds(T*)>& getBounds, std::vector<Engine::Bounds>& boxes) {
        if (!go || !go->IsAlive()) return;
        for (T* found : go->GetComponentsInChildren<T>(includeInactive)) {
            if (!includeInactive && SwitchedOff(found)) continue;
            boxes.push_back(getBounds ? getBounds(found) : WorldBox(found));
        }
    }
};

}  // namespace Tolvane

#pragma once
// Object::FindObjectsOfType<T> for callers that search every frame (the desktop painter): the
// same objects in the same order, into a list the caller keeps, so that once the list has grown
// a search allocates nothing.
#include <vector>

#include "platform/core/SceneObject.h"

namespace Engine {

namespace Detail {
// The roots FindObjectsOfType searches, in its order, into `roots` (cleared first).
void SearchRootsInto(std::vector<const SceneObject*>& roots);

template <class T>
void AppendInChildren(const SceneObject& object, bool includeInactive, std::vector<T*>& out) {
    using SO = SceneObjectAccess;
    if (SO::IsHidden(object) || (!includeInactive && !object.activeInHierarchy())) return;
    for (const auto& c : SO::Components(object)) {
        if (ComponentAccess::IsHidden(*c)) continue;
        if (T* found = CastComponent<T>(c.get())) out.push_back(found);
    }
    for (const auto& child : SO::Children(object)) AppendInChildren(*child, includeInactive, out);
}
}  // namespace Detail

// The components of type T in all loaded scenes, as Object::FindObjectsOfType<T> lists them, into
// `out` (cleared first).
template <class T>
void FindObjectsOfTypeInto(std::vector<T*>& out, bool includeInactive = false) {
    out.clear();
    // A search only collects (it calls nothing back), so one list of roots serves every call.
    static std::vector<const SceneObject*> roots;
    Detail::SearchRootsInto(roots);
    for (const SceneObject* root : roots) Detail::AppendInChildren(*root, includeInactive, out);
}

}  // namespace Engine

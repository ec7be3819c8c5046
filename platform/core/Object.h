#pragma once
// Object: the base of everything the engine owns (scene objects, components, data assets).
//
// Contract:
// - Every object has a name, an instance id and a liveness. Instance ids are unique for the whole
//   process and never reused (not even after ResetForTests), so a stale id can never match a new
//   object.
// - An object is alive from construction until it is destroyed by the engine. Destruction (see
//   Destroy / DestroyImmediate) ends liveness at once for every Ref<T> pointing at it, even when
//   the memory is released a little later (the engine frees destroyed objects only once no
//   engine callback is running, so code still inside a callback of a destroyed object does not
//   touch freed memory).
// - Copying an object (done only by Instantiate through the component's copy constructor) gives a
//   new identity: a fresh id and anchor, the same name and hide flags.
// - An object is the log context of its own lines: LogContextText() is "name (Full.Type)", the
//   type being the dotted full name of the dynamic type (platform/runtime/TypeName.h).
//
// The static helpers below (Instantiate, Destroy, FindObjectOfType, ...) are members so that code
// inside a component can call them unqualified; their templates are defined in SceneObject.h,
// which every component includes through Behaviour.h.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TargetLife.h"

namespace Engine {

class Object;
class Transform;

using InstanceId = std::int64_t;

// Editor-facing flags kept as plain data: the engine only stores them (the game sets and reads
// them, e.g. hide-and-don't-save = 61).
enum class HideFlags : std::uint32_t {
    None = 0,
    HideInHierarchy = 1,
    HideInInspector = 2,
    DontSaveInEditor = 4,
    NotEditable = 8,
    DontSaveInBuild = 16,
    DontUnloadUnusedAsset = 32,
    DontSave = 52,
    HideAndDontSave = 61,
};
constexpr HideFlags operator|(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr HideFlags operator&(HideFlags a, HideFlags b) {
    return static_cast<HideFlags>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}

namespace Detail {

// The shared liveness cell of one object: Refs hold it, the object clears `target` when it is
// destroyed. Reference counted so that it outlives the object for as long as any Ref needs it.
struct ObjectAnchor {
    Object* target = nullptr;
    InstanceId id = 0;
    std::atomic<std::uint32_t> refs{1};
};

inline void Retain(ObjectAnchor* anchor) {
    if (anchor) anchor->refs.fetch_add(1, std::memory_order_relaxed);
}
inline void Release(ObjectAnchor* anchor) {
    if (anchor && anchor->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) delete anchor;
}

struct ObjectAccess;

}  // namespace Detail

class Object : public ILogContext {
public:
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    ~Object() override;

    // Components report the name of their scene object and rename it.
    virtual const std::string& name() const { return name_; }
    virtual void SetName(std::string name) { name_ = std::move(name); }

    InstanceId GetInstanceID() const { return id_; }
    // False once the engine has destroyed the object.
    bool IsAlive() const { return anchor_->target != nullptr; }

    HideFlags hideFlags() const { return hideFlags_; }
    void SetHideFlags(HideFlags flags) { hideFlags_ = flags; }

    // The dotted full name of the dynamic type ("Engine.SceneObject", "Vesk.World").
    std::string TypeFullName() const;
    std::string LogContextText() const override;
    std::string ToString() const { return LogContextText(); }

    // Destruction at the end of the frame (after `delay` seconds of game time, when given).
    // Without a delay the object (a scene object with its whole hierarchy, or one component) is
    // gone for every search and lookup at once; with a delay it stays findable until it goes.
    static void Destroy(Object* object, float delay = 0.0f);
    // Destruction inside the call: OnDisable of every enabled behaviour concerned, then OnDestroy
    // of every created one (hierarchy order, priorities first), then the objects are dead.
    // Allowed from inside any callback, Awake included.
    static void DestroyImmediate(Object* object);
    // Keeps a root scene object (or a component's object, which must be a root) across single
    // scene loads. A non-root object is refused with a warning.
    static void DontDestroyOnLoad(Object* object);

    // Deep clone of a scene object, or of a component's scene object returning the cloned
    // component. See SceneObject.h for the full contract.
    template <class T>
    static T* Instantiate(const T& original, Transform* parent = nullptr, bool instantiateInWorldSpace = false);
    template <class T>
    static T* Instantiate(const T& original, const Vector3& position, const Quaternion& rotation,
                          Transform* parent = nullptr);

    // The first component of type T (dynamic_cast: base classes and interfaces work) in all loaded
    // scenes, kept objects included; order and rules in SceneObject.h.
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

protected:
    explicit Object(std::string name = {});

private:
    friend struct Detail::ObjectAccess;

    std::string name_;
    InstanceId id_ = 0;
    Detail::ObjectAnchor* anchor_ = nullptr;
    HideFlags hideFlags_ = HideFlags::None;
};

namespace Detail {

// Engine-internal access to an object's anchor (Refs and destruction).
struct ObjectAccess {
    static ObjectAnchor* Anchor(const Object& object) { return object.anchor_; }
    // Ends liveness: every Ref reads absent from now on.
    static void Kill(Object& object) { object.anchor_->target = nullptr; }
};

}  // namespace Detail

// Delegates bound to an engine object (or keyed by one as owner) hold it through its anchor, so
// that events skip it once it is destroyed (platform/runtime/TargetLife.h).
TargetLife DelegateTargetLife(const Object* object);

}  // namespace Engine

#pragma once
// Tolvane::SingletonMono<T>: the base of scene singletons (T is the concrete class itself), reached
// through the static Current().
//
// Contract:
// - Current(): the adopted instance while it is alive. Otherwise FindT() looks again, and a found
//   instance is adopted and announced; none when the loaded scenes hold no instance (no log).
// - FindT(): first any component T on an active object among all loaded objects (kept objects
//   included); else the first T under the active scene's roots, root by root, each root's hierarchy
//   depth first with the root itself first, inactive objects included.
// - The creation callback (Awake) adopts this instance, unless another live instance is already
//   adopted: then "Multiple SingletonMono of <name> (<type>)" is written on the error channel and
//   this instance stays as it is (neither destroyed, adopted nor announced). Subclasses that
//   override Awake call the base first.
// - OnNewSingletonInstance() runs at most once per instance, when it becomes Current, whichever
//   comes first: its own Awake or a Current() read that finds it (possibly before its Awake).
// - The adopted reference is never cleared; a destroyed instance reads as absent, so after a scene
//   change the next read may adopt an instance of the new scene.
// Main thread only.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Log.h"

namespace Tolvane {

template <class T>
class SingletonMono : public Engine::Behaviour {
public:
    static T* Current() {
        if (T* current = _current.Get()) return current;
        if (T* found = FindT()) {
            _current = found;
            found->DoNewSingletonInstance();
        }
        return _current.Get();
    }

    static T* FindT() {
        if (T* active = Engine::Object::FindObjectOfType<T>(false)) return active;
        if (Engine::Scene* scene = Engine::SceneManager::GetActiveScene()) {
            for (Engine::SceneObject* root : scene->GetRootObjects()) {
                if (T* found = root->GetComponentInChildren<T>(true)) return found;
            }
        }
        return nullptr;
    }

    void DoNewSingletonInstance() {
        if (instanced) return;
        instanced = true;
        OnNewSingletonInstance();
    }

protected:
    SingletonMono() = default;
    SingletonMono(const SingletonMono& other) : Behaviour(other) {}

    virtual void OnNewSingletonInstance() {}

    void Awake() override {
        T* self = static_cast<T*>(this);
        T* current = _current.Get();
        if (current && current != self) {
            Engine::Log::Error("Multiple SingletonMono of " + LogContextText(), this);
            return;
        }
        _current = self;
        DoNewSingletonInstance();
    }

private:
    static inline Engine::Ref<T> _current;
    bool instanced = false;
};

}  // namespace Tolvane

#pragma once
// Brisquel: the small extension set of the stage scenes.
//
// - Extensions::QuickSpawn(parent, template, position, rotation): sets the pool's current parent
//   to parent, spawns the template from the pool at that pose under parent, clears the current
//   parent, then switches the copy off and on once so that its disable and enable callbacks run
//   again; returns the copy (null when it destroyed itself). Without a pose: zero and identity.
// - Extensions::GetRandom(data): the element at a uniform index (data must not be empty);
//   GetRandomExclude: the same among the elements not equal to exclude (one must differ).
//   Flat: y set to 0; FlipX: x negated; Reset(transform): identity local pose.
// - Math::RotateAround(point, pivot, radians): the 2D point rotated about pivot.
// - RandomFloat {min, max}: Random() uniform in [min, max]. RandomInt: uniform in [min, max).
// - Utils::UpdateUtils::Update(waitTime, action), from per-frame code: adds the frame's game-time
//   delta to the one process-wide CurrentTime; when it has reached waitTime, runs action and sets
//   CurrentTime to 0. Every caller adds to and resets the same counter.
// - Utils::BoolCoroutine: runs one routine at a time. BoolRoutine(host, routine) gives a routine
//   for the caller to start, which: stops the routine this tracker started last (on the host it was
//   started on), sets IsRunning, keeps `currentMono` if it is live (else takes host), starts
//   routine on host, keeps its handle, waits until it ends and clears IsRunning, unless a later
//   run has begun meanwhile (that run's IsRunning is left alone). When the waiting run is cut off
//   (its host hidden), IsRunning stays set, which enable handlers use to restart it. ForceStop()
//   clears IsRunning and stops the last started routine. The tracker's state is shared with the
//   runs it hands out, so a run never outlives it in an unsafe way; a copy starts afresh.
//   RoutineTracker is the same class under the name other subsystems use.
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/pool/Pool.h"
#include "platform/time/Routine.h"

namespace Brisquel {

class Extensions {
public:
    Extensions() = delete;

    static Engine::SceneObject* QuickSpawn(Engine::Transform* parent, const Engine::SceneObject& original,
                                           const Engine::Vector3& position, const Engine::Quaternion& rotation);
    static Engine::SceneObject* QuickSpawn(Engine::Transform* parent, const Engine::SceneObject& original) {
        return QuickSpawn(parent, original, Engine::Vector3::zero(), Engine::Quaternion::identity());
    }
    template <class T>
        requires std::is_base_of_v<Engine::Component, T>
    static T* QuickSpawn(Engine::Transform* parent, const T& original, const Engine::Vector3& position,
                         const Engine::Quaternion& rotation) {
        Engine::Pool::SetCurrentParent(parent);
        T* spawned = Engine::Pool::Spawn(original, position, rotation, parent);
        Engine::Pool::SetCurrentParent(nullptr);
        if (spawned) Restart(spawned->sceneObject());
        return spawned;
    }
    template <class T>
        requires std::is_base_of_v<Engine::Component, T>
    static T* QuickSpawn(Engine::Transform* parent, const T& original) {
        return QuickSpawn(parent, original, Engine::Vector3::zero(), Engine::Quaternion::identity());
    }

    template <class C>
    static const auto& GetRandom(const C& data) {
        const int count = static_cast<int>(std::size(data));
        if (count == 0) throw std::invalid_argument("GetRandom: the sequence is empty");
        return *(std::begin(data) + Engine::Random::Range(0, count));
    }

    template <class C, class E>
    static const auto& GetRandomExclude(const C& data, const E& exclude) {
        std::vector<const std::remove_cvref_t<decltype(*std::begin(data))>*> candidates;
        for (const auto& element : data) {
            if (!(element == exclude)) candidates.push_back(&element);
        }
        if (candidates.empty()) throw std::invalid_argument("GetRandomExclude: no element differs from the excluded");
        return *candidates[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(candidates.size())))];
    }

    static Engine::Vector3 Flat(const Engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
    static Engine::Vector3 FlipX(const Engine::Vector3& v) { return {-v.x, v.y, v.z}; }
    static void Reset(Engine::Transform* transform);

private:
    static void Restart(Engine::SceneObject* spawned);
};

class Math {
public:
    Math() = delete;
    static Engine::Vector2 RotateAround(const Engine::Vector2& point, const Engine::Vector2& pivot, float degree);
};

struct RandomFloat {
    float min = 0.0f;
    float max = 0.0f;
    float Random() const { return Engine::Random::Range(min, max); }
};

struct RandomInt {
    int min = 0;
    int max = 0;
    int Random() const { return Engine::Random::Range(min, max); }
};

namespace Utils {

class UpdateUtils {
public:
    UpdateUtils() = delete;

    static inline float CurrentTime = 0.0f;

    static void Update(float waitTime, const std::function<void()>& action);
};

class BoolCoroutine {
public:
    BoolCoroutine();
    BoolCoroutine(const BoolCoroutine& other);
    BoolCoroutine& operator=(const BoolCoroutine& other);
    ~BoolCoroutine();

    bool IsRunning() const { return state_->isRunning; }
    // The routine started last, and the component kept as the tracker's host.
    Engine::RoutineHandle currentRoutine() const { return state_->currentRoutine; }
    Engine::Behaviour* currentMono() const { return state_->currentMono.Get(); }

    Engine::Routine BoolRoutine(Engine::Behaviour* host, Engine::Routine routine);
    void ForceStop();

private:
    struct State {
        bool isRunning = false;
        Engine::RoutineHandle currentRoutine;
        Engine::Ref<Engine::Behaviour> currentMono;
        // The behaviour the last routine was started on: a stop must reach that one.
        Engine::Ref<Engine::Behaviour> routineHost;
        std::uint64_t runs = 0;
    };

    static Engine::Routine Run(std::shared_ptr<State> state, Engine::Ref<Engine::Behaviour> host,
                               Engine::Routine routine);
    static void StopLast(State& state);

    std::shared_ptr<State> state_;
};

}  // namespace Utils

using RoutineTracker = Utils::BoolCoroutine;
namespace Utils {
using RoutineTracker = BoolCoroutine;
}

}  // namespace Brisquel

#pragma once
// Engine-internal: the state of scenes, lifecycle queues and deferred releases.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"
#include "platform/runtime/Event.h"

namespace Engine::Detail {

struct DestroyRequest {
    Ref<Object> target;
    double due = 0.0;
};

struct CoreState {
    std::vector<std::unique_ptr<Scene>> scenes;  // load order
    std::unique_ptr<Scene> kept;
    Scene* active = nullptr;
    std::vector<Scene*> creationStack;
    int nextSceneHandle = 1;

    // Every behaviour in phase order, and per frame phase only those whose class overrides it.
    // The phase lists hold plain pointers: every destruction marks the order dirty, so a list is
    // rebuilt before it is walked again, and a behaviour destroyed during a walk keeps its memory
    // (and its dying flag) until no callback runs any more.
    struct OrderedLists {
        BehaviourList all;
        // Beside `all`, entry for entry: the behaviour and the phases its class overrides, so
        // that changes and the phase lists are worked out without visiting each behaviour.
        std::vector<Behaviour*> raw;
        std::vector<std::uint8_t> phases;
        std::vector<Behaviour*> fixedUpdate, update, lateUpdate;
        // Per phase list, the places of the behaviours it would call (started, enabled, not
        // dying) as of `epoch` (a value of liveEpoch): a walk visits only those while nothing
        // changes. Most behaviours of a scene sit in hidden rooms and are never called.
        struct LivePlaces {
            std::uint64_t epoch = 0;
            std::vector<std::uint32_t> at;
        };
        mutable LivePlaces fixedUpdateLive, updateLive, lateUpdateLive;
    };
    std::shared_ptr<const OrderedLists> ordered;
    // Lists replaced while a frame phase walks them stay alive until no phase walks any more.
    std::vector<std::shared_ptr<const OrderedLists>> retiredLists;
    int phaseDepth = 0;
    bool orderDirty = true;  // the lists are rebuilt from the whole hierarchy
    // Changes applied to the lists in place when they are next read: behaviours that left them
    // (their Listed flag cleared, or destroyed; compared by address only, never visited) and
    // subtrees whose unlisted behaviours join.
    std::vector<const Behaviour*> left;
    std::vector<Ref<Object>> joined;
    // Grows whenever a behaviour starts, is enabled or disabled for callbacks, or begins dying, and
    // whenever the lists change: what the phase lists' LivePlaces are checked against.
    std::uint64_t liveEpoch = 1;
    // Counts changes of the hierarchy (objects, components, sibling order, scenes).
    std::uint64_t hierarchyEpoch = 0;
    int pendingStarts = 0;

    std::vector<DestroyRequest> destroyRequests;
    std::vector<std::unique_ptr<Object>> graveyard;
    std::vector<std::unique_ptr<Scene>> sceneGraveyard;
    int callbackDepth = 0;

    std::vector<std::shared_ptr<AsyncOperation::State>> operations;

    Event<Scene*, LoadSceneMode> sceneLoaded;
    Event<Scene*> sceneUnloaded;
    Event<Scene*, Scene*> activeSceneChanged;
};

CoreState& Core();

// Moves a scene out of the loaded list; its memory is kept until no callback runs.
void BuryScene(Scene& scene);
// Runs the scene's builder and activates it (see SceneManager.h); null when the builder threw.
Scene* LoadSceneNow(const std::string& name, LoadSceneMode mode);

}  // namespace Engine::Detail

#pragma once
// UniverseController: the scene singleton of the game scene. Adopted as the singleton, it starts
// the game scene: universe.PreInit, VisualWorld.PreInit, UIViewsController.PreInit, universe.Init
// (the worlds boot, the start world is chosen), VisualWorld.Init, UIViewsController.Init, the
// living room is selected (when there is one), TutorialUI.Begin, and then the shop's two queues get
// their handlers, which delivers whatever was queued before (purchases first, then the
// store-ready notice).
//
// The tick: while the controller is enabled, one timed routine raises OnIntervalUpdate with
// universalUpdateInterval at once and then every universalUpdateInterval seconds of game time
// (scaled: a time scale of 0 stops income). The routine is stopped when the controller is
// disabled (the engine keeps routines of a disabled component running), so a disable/enable cycle
// never runs two ticks side by side.
//
// Autosave: while the game runs (not paused), every autosaveInterval seconds of real time
// (unscaled: a time scale of 0 does not stop it) the universe is saved as the pause saves it, when
// anything changed since the last save; 0 or less turns it off. The saves of a running game do not
// wait for the disk; pause and quit wait for the writer thread, so nothing is lost when the
// process ends. Every frame the writer's outcomes are taken on the main thread (failures logged).
//
// SwitchWorld(w) makes w current (none: the next world after the current one, cyclically), then
// refreshes the interface, selects the living room and begins the tutorial again. Save() saves the
// current world and the universe file (application pause, quit). HandleBuyPack grants a purchased
// product, saves at once what it granted (every world for a subscription, else the target world)
// and reports a starter pack; OnStoreReady re-applies the running subscriptions.
// When destroyed it clears the purchases queue's handler, so later purchases wait for the next
// game scene. Main thread only.
//
// The steps that reach the visual world, the interface, the tutorial and the shop are those of the
// scene installed with SetScene (IUniverseScene), which the game's composition root provides;
// without one the controller starts, ticks, switches and grants on the model alone.
#include <memory>

#include "economy/world/IUniverseScene.h"
#include "economy/world/Universe.h"
#include "foundation/scene/SingletonMono.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/Event.h"
#include "platform/runtime/GlobalState.h"
#include "platform/time/Routine.h"
#include "services/store/Inventory.h"

class UniverseController : public Tolvane::SingletonMono<UniverseController> {
public:
    UniverseController() = default;
    UniverseController(const UniverseController& other)
        : SingletonMono(other),
          universalUpdateInterval(other.universalUpdateInterval),
          autosaveInterval(other.autosaveInterval),
          universe(other.universe) {}

    // Authored.
    float universalUpdateInterval = 1.0f;
    float autosaveInterval = 60.0f;
    Engine::Ref<Universe> universe;

    ::VisualWorld* visualWorld();
    ::UIViewsController* uiViewsController();

    static inline Engine::Event<float> OnIntervalUpdate;

    void DoIntervalUpdate(float interval);
    void SwitchWorld(Vesk::World* world);
    void SwitchWorld() { SwitchWorld(nullptr); }
    void Save();
    void HandleBuyPack(const Inventory::Product& product);
    void OnStoreReady(const Engine::Any& notice);
    void HandlePurchasedProducts();

    // The scene every controller of the process starts (none: the model alone).
    static void SetScene(std::unique_ptr<IUniverseScene> scene);
    static IUniverseScene* Scene();

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

protected:
    void OnNewSingletonInstance() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationQuit() override;

private:
    static Engine::Routine IntervalUpdate(Engine::Ref<UniverseController> self);

    Engine::Ref<Engine::Object> _visualWorld;
    Engine::Ref<Engine::Object> _uiViewsController;
    Engine::RoutineHandle tick;
    float sinceAutosave = 0.0f;
};

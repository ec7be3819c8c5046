/*
 * Connects the current world to its scene objects and decides when the offline and skin-colour
 * popups are offered. Start-up runs PreInit() and then Init() over the same collected root
 * objects. A world change and an application resume both lead to CheckOffline(), which waits a
 * frame in a coroutine before OfflineCheckNow() tests the conditions and computes the amount. The
 * checks read the world member at the time they run, so it has to be set before they can offer
 * anything.
 */
#include "presentation/world/VisualWorld.h"

#include "economy/items/PowerUpManager.h"
#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "presentation/cash/FlyingCashController.h"
#include "presentation/world/AdvertGate.h"
#include "presentation/world/IVisualWorldRootObject.h"
#include "presentation/world/RoomController.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/SkinColorPopup.h"

ENGINE_REFLECT(VisualWorld) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(OnWorldChanged);
    ENGINE_METHOD(CheckOffline);
    ENGINE_METHOD(CheckSkinColor);
}

namespace {
constexpr const char* kTag = "VisualWorld";

const char* StateName(Vesk::World::State state) {
    switch (state) {
        case Vesk::World::State::None: return "None";
        case Vesk::World::State::Operating: return "Operating";
        case Vesk::World::State::Prestiging: return "Prestiging";
        case Vesk::World::State::Collapsing: return "Collapsing";
    }
    return "Unknown";
}
}  // namespace

Vesk::World* VisualWorld::World() const { return world.Get(); }

// Subscribes to the advert notices early, since ShouldCheckOffline() relies on what the gate has
// recorded by then.
void VisualWorld::Awake() { AdvertGate::Watch(); }

std::vector<IVisualWorldRootObject*> VisualWorld::rootObjects() {
    if (!rootObjectsFound) {
        for (IVisualWorldRootObject* root : GetComponentsInChildren<IVisualWorldRootObject>(true)) {
            // The interface is not a Component, so a cross-cast gets the object's component side,
            // which a Ref can track.
            _rootObjects.emplace_back(dynamic_cast<Engine::Component*>(root));
        }
        // A separate flag, because an empty list is a valid result and should not trigger another
        // search. Roots added afterwards are not picked up.
        rootObjectsFound = true;
    }
    std::vector<IVisualWorldRootObject*> live;
    for (const auto& ref : _rootObjects) {
        // A root destroyed since the search gives null here and is left out; the cast turns the
        // component back into the interface.
        if (auto* root = dynamic_cast<IVisualWorldRootObject*>(ref.Get())) live.push_back(root);
    }
    return live;
}

RoomController* VisualWorld::rooms() {
    // While no controller is found the Ref stays empty, so the next call searches again.
    if (!_rooms) _rooms = Engine::Ref<RoomController>(GetComponentInChildren<RoomController>(true));
    return _rooms.Get();
}

FlyingCashController* VisualWorld::flyingCashController() {
    if (!_flyingCashController) {
        _flyingCashController = Engine::Ref<FlyingCashController>(GetComponentInChildren<FlyingCashController>(true));
    }
    return _flyingCashController.Get();
}

void VisualWorld::PreInit() {
    for (IVisualWorldRootObject* root : rootObjects()) {
        // Set before the hook, so a root's PreInit() can already use GetVisualWorld().
        root->SetVisualWorld(this);
        root->PreInit();
    }
}

void VisualWorld::Init() {
    for (IVisualWorldRootObject* root : rootObjects()) root->Init();
}

void VisualWorld::OnWorldChanged(Vesk::World* newWorld) {
    world = Engine::Ref<Vesk::World>(newWorld);
    // Although called first, this check is deferred by a frame, so the skin-colour popup is
    // requested before the offline one.
    CheckOffline();
    CheckSkinColor();
}

void VisualWorld::CheckOffline() { StartCoroutine(DeferredOfflineCheck(Engine::Ref<VisualWorld>(this))); }

Engine::Routine VisualWorld::DeferredOfflineCheck(Engine::Ref<VisualWorld> self) {
    co_await Engine::NextFrame{};
    // The world is read only now, so a change during the waited frame makes the check use the
    // newer world.
    if (self) self->OfflineCheckNow();
}

void VisualWorld::OfflineCheckNow() {
    if (!ShouldCheckOffline()) return;
    // Not null here: ShouldCheckOffline() has just returned false for a missing world.
    Vesk::World* current = world.Get();
    const double absence = current->TimeSinceLastActive();
    Logger::Log(kTag, "CheckOffline: Offline time {0}", absence);
    const Vesk::SecuredDouble amount = current->GetOfflineIncome(absence);
    // An amount of 0.99 ends here without a popup, while exactly 1.0 is offered.
    if (amount.Value() < 1.0) {
        Logger::Log(kTag, "CheckOffline: No Bonus");
        return;
    }
    if (PopupController* popups = PopupController::Instance()) popups->ShowOffline(amount);
}

bool VisualWorld::ShouldCheckOffline() {
    Vesk::World* current = world.Get();
    // Must come first, as the state test below dereferences the world.
    if (!current) {
        Logger::Error(kTag, "CheckOffline: No world");
        return false;
    }
    if (current->CurrentState() != Vesk::World::State::Operating) {
        Logger::Error(kTag, "CheckOffline: CurrentState is {0}. No offline", StateName(current->CurrentState()));
        return false;
    }
    if (AdvertGate::AdJustShown()) {
        Logger::Error(kTag, "CheckOffline: Ads is showing. No offline");
        return false;
    }
    return true;
}

void VisualWorld::CheckSkinColor() {
    Vesk::World* current = world.Get();
    if (!current || !current->PersistentData()) return;
    // Any colour already saved ends the check, so the player is asked only while none is stored.
    if (current->PersistentData()->SkinColor().value() != ::SkinColor::None) return;
    if (PopupController* popups = PopupController::Instance()) {
        popups->Show<SkinColorPopup>(false, Engine::Any(current), false, true);
    }
}

void VisualWorld::OnApplicationPause(bool paused) {
    if (paused) return;
    // Handled before CheckOffline(), so the penalty is applied before the deferred check asks for
    // offline income.
    if (Vesk::World* current = world.Get(); current && current->TimeCheatDetected()) {
        Engine::Log::Error("Time cheat detected", nullptr);
        if (Vesk::PowerUpManager* powerUps = current->PowerUpManager()) powerUps->PenaltyForTimeCheat();
    }
    CheckOffline();
}

/*
 * Keeps an aspect room's environment, speed node and level-up celebration in step with the aspect
 * it is bound to. DoWorldChanged does the binding and subscribes OnAspectVisualLevelChanged; both
 * go through ResetRoomEnvironment, which replaces the environment copy and repositions the camera.
 * _lastVisualLevel separates a real level change from a mere refresh, and only a change goes on to
 * the cash pause and the popup. Both delays are routines, so the flags _cashPaused and
 * _congratzPending record what still has to be undone if hiding the room cuts them short.
 */
#include "presentation/rooms/AspectRoom.h"

#include <memory>

#include "economy/parameters/Parameters.h"
#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "foundation/scene/ObjectExtensions.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"
#include "platform/time/Time.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/cash/FlyingCashController.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/GeneratorVisual.h"
#include "presentation/rooms/RoomResources.h"
#include "presentation/rooms/RoomSearch.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "ui/main/CommonUI.h"
#include "ui/main/UIBlocker.h"
#include "ui/popups/PopupController.h"
#include "ui/popups/UpgradeCongratzPopup.h"

ENGINE_REFLECT(AspectRoom) {
    reflect.Base<AbstractRoom>();
    ENGINE_SERIALIZE_FIELD(aspectType);
    // Two overloads share this name, so the cast is needed to pick the one without arguments,
    // which uses a delay of one second.
    reflect.Method("ShowUpgradeCongratz", static_cast<void (AspectRoom::*)()>(&AspectRoom::ShowUpgradeCongratz));
    ENGINE_METHOD(OnAspectVisualLevelChanged);
}

namespace {

constexpr float kCashPauseSeconds = 2.0f;
constexpr float kRewardIncomeSeconds = 90.0f;
constexpr float kSnapshotScale = 1.4f;

}  // namespace

// Repeats what OnDestroy does, so the aspect holds no handler to this room once it is gone, even
// if only the destructor runs.
AspectRoom::~AspectRoom() { Unsubscribe(); }

AspectRoomEnvironment* AspectRoom::CurrentEnvironment() const { return currentEnvironment.Get(); }

::RoomResources* AspectRoom::RoomResources() const {
    ::Aspect* bound = aspect.Get();
    Vesk::World* world = bound ? bound->World().Get() : nullptr;
    return world ? world->RoomResources() : nullptr;
}

// Searches on first use and keeps the result. A search that finds nothing is not remembered, so
// the next call searches again, and a null result has to be expected by callers.
SelectedGeneratorVisual* AspectRoom::selectedGeneratorVisual() {
    if (!_selectedGeneratorVisual) {
        const auto found = RoomSearch::All<SelectedGeneratorVisual>(transform());
        if (!found.empty()) _selectedGeneratorVisual = Engine::Ref<SelectedGeneratorVisual>(found.front());
    }
    return _selectedGeneratorVisual.Get();
}

std::vector<IRoomObject*> AspectRoom::_stableRoomObjects() {
    std::vector<IRoomObject*> objects = AbstractRoom::_stableRoomObjects();
    if (AspectRoomEnvironment* env = currentEnvironment.Get()) {
        objects.push_back(env);
        for (AbstractRoomObject<AspectRoom>* object : env->SubRoomObjects()) objects.push_back(object);
    }
    return objects;
}

// Each step falls through when its pivot is missing: a shown visual without a pivot still leaves
// the environment's pivot to be tried before the base room's.
RoomCameraPivot* AspectRoom::ActiveCameraPivot() {
    if (SelectedGeneratorVisual* selected = selectedGeneratorVisual()) {
        if (GeneratorVisual* visual = selected->ActiveVisual()) {
            if (RoomCameraPivot* pivot = visual->SelfCamPivot()) return pivot;
        }
    }
    if (AspectRoomEnvironment* env = currentEnvironment.Get()) {
        if (RoomCameraPivot* pivot = env->SelfCamPivot()) return pivot;
    }
    return AbstractRoom::ActiveCameraPivot();
}

void AspectRoom::PreInit() {
    AbstractRoom::PreInit();
    for (AspectRoomEnvironment* authored : GetComponentsInChildren<AspectRoomEnvironment>(true)) {
        authored->sceneObject()->SetActive(false);
        Engine::Object::Destroy(authored->sceneObject());
    }
}

void AspectRoom::Unsubscribe() {
    if (::Aspect* bound = aspect.Get()) bound->VisualLevel().OnValueChanged.Remove<&AspectRoom::OnAspectVisualLevelChanged>(this);
}

// Also handles a null world: the aspect becomes null, the level counts as 0 and no handler is
// added.
void AspectRoom::DoWorldChanged(Vesk::World* world) {
    // Has to run while aspect still points to the old world's aspect; after the next assignment
    // there would be no way to reach the old handler.
    Unsubscribe();
    aspect = Engine::Ref<::Aspect>(world ? world->GetAspect(aspectType) : nullptr);
    if (::Aspect* bound = aspect.Get()) {
        // Removing before adding keeps this room subscribed at most once, so one level event
        // cannot rebuild the environment twice.
        bound->VisualLevel().OnValueChanged.Remove<&AspectRoom::OnAspectVisualLevelChanged>(this);
        bound->VisualLevel().OnValueChanged.Add<&AspectRoom::OnAspectVisualLevelChanged>(this);
    }
    ResetRoomEnvironment(false);
    // Records the new world's level as already seen. With a world that starts at level 3, an event
    // that still reports 3 only rebuilds the environment, while one that reports 4 celebrates.
    _lastVisualLevel = aspect ? aspect->VisualLevel().value() : 0;
}

Vesk::ParameterPtr AspectRoom::GetDataSpeedMultParameter() {
    ::Aspect* bound = aspect.Get();
    return bound ? Vesk::ParameterPtr(bound->Parameters().CombinedSpeedMultiplier()) : nullptr;
}

void AspectRoom::ResetRoomEnvironment(bool isNewUnlock) {
    // Runs while the old environment still exists; once that is destroyed, ActiveCameraPivot can
    // no longer return its pivot.
    PreCameraSwitching();
    if (AspectRoomEnvironment* old = currentEnvironment.Get()) Engine::Object::DestroyImmediate(old->sceneObject());
    // Cleared before the template lookup, so that a failed lookup leaves null here and
    // ActiveCameraPivot and _stableRoomObjects skip the environment.
    currentEnvironment = nullptr;
    const int level = aspect ? aspect->VisualLevel().value() : 0;
    const ::RoomResources* resources = RoomResources();
    AspectRoomEnvironment* source = resources ? resources->GetAspectRoomEnvironment(aspectType, level) : nullptr;
    if (!source) {
        Logger::Error<AspectRoom>(this, "No environment for {0} {1}", aspectType, level);
        return;
    }
    AspectRoomEnvironment* env = Engine::Object::Instantiate(*source, transform());
    // The copy is placed exactly on the room's origin, whatever offset, rotation or scale the
    // template was saved with.
    env->transform()->SetLocalPosition(Engine::Vector3::zero());
    env->transform()->SetLocalRotation(Engine::Quaternion::identity());
    env->transform()->SetLocalScale(Engine::Vector3::one());
    currentEnvironment = env;
    env->ToggleNews(isNewUnlock);
    // Comes after currentEnvironment is set, because ActiveCameraPivot reads it. The last argument
    // is true for a world change and false for an unlock, the case in which the camera travels to
    // its new pose.
    PostCameraSwitching(env->transform(), !isNewUnlock);
}

void AspectRoom::OnAspectVisualLevelChanged() {
    ResetRoomEnvironment(true);
    const int level = aspect ? aspect->VisualLevel().value() : 0;
    // The comparison follows the rebuild on purpose: a refresh at the same level still gets a
    // fresh environment but stops here, before the cash pause, fireworks and popup.
    if (level == _lastVisualLevel) return;
    // Stored before the check for a hidden room, so a level gained while hidden is not celebrated
    // later by a refresh.
    _lastVisualLevel = level;
    if (!sceneObject()->activeInHierarchy()) {
        Engine::Log::Error("Room is not active", this);
        return;
    }
    RoomController* controller = Controller();
    VisualWorld* world = controller ? controller->GetVisualWorld() : nullptr;
    if (FlyingCashController* cash = world ? world->flyingCashController() : nullptr) cash->ClearFlyingCash();
    SetShouldSpawnFlyingCash(false);
    _cashPaused = true;
    // Restarts the full pause. If a second level-up came 1.5 s into the first pause, the old
    // routine would otherwise bring the cash back after 0.5 s instead of 2 s.
    if (cashPause.IsRunning()) StopCoroutine(cashPause);
    cashPause = StartCoroutine(CashPause(Engine::Ref<AspectRoom>(this)));
    if (CommonUI* common = CommonUI::Current()) common->SpawnCongratzFireworks();
    ShowUpgradeCongratz(1.0f);
}

// Static and given a Ref, so that after the wait it can tell whether the room still exists before
// touching a member.
Engine::Routine AspectRoom::CashPause(Engine::Ref<AspectRoom> self) {
    co_await Engine::WaitForSeconds(kCashPauseSeconds);
    if (!self) co_return;
    self->_cashPaused = false;
    self->SetShouldSpawnFlyingCash(true);
}

void AspectRoom::OnActivated() {
    AbstractRoom::OnActivated();
    // The pause was cut short by hiding the room: its end never came.
    if (_cashPaused && !cashPause.IsRunning()) {
        // _cashPaused with no running routine means CashPause never reached its end, so its two
        // closing steps are done here. A routine that is still running is left to do them itself.
        _cashPaused = false;
        SetShouldSpawnFlyingCash(true);
    }
}

// The block is requested before the delay starts, so the interface is already held during the
// wait. DelayedCongratz lifts it, or OnDisable and OnDestroy if the routine does not get that far.
void AspectRoom::ShowUpgradeCongratz(float delayTime) {
    UIBlocker::AddRequest(this);
    _congratzPending = true;
    // A hidden room cannot count on a routine to lift the block, so the request just made is
    // withdrawn and no popup follows.
    if (!sceneObject()->activeInHierarchy()) {
        ReleaseBlock();
        return;
    }
    StartCoroutine(DelayedCongratz(Engine::Ref<AspectRoom>(this), delayTime));
}

Engine::Routine AspectRoom::DelayedCongratz(Engine::Ref<AspectRoom> self, float delayTime) {
    co_await Engine::WaitForSeconds(delayTime);
    if (!self) co_return;
    self->OpenCongratz();
    // Released only after OpenCongratz, so the interface is not free between the end of the wait
    // and the popup's opening.
    self->ReleaseBlock();
}

void AspectRoom::OpenCongratz() {
    ::Aspect* bound = aspect.Get();
    Vesk::World* world = bound ? bound->World().Get() : nullptr;
    Vesk::Parameters* graph = world ? world->Parameters() : nullptr;
    const Vesk::ParameterPtr& base = graph ? graph->BaseIncomeNoVideo() : Vesk::ParameterPtr();
    // A missing aspect, world, parameter graph or node gives an income of 0, and the popup still
    // opens with a reward of 0. With an income of 200 the reward is 200 x 90 = 18000.
    const double income = base ? base->Value().Value() : 0.0;
    const Vesk::SecuredDouble reward(income * kRewardIncomeSeconds);

    std::shared_ptr<Engine::Texture2D> snapshot;
    if (RoomCamera* rig = roomCamera()) {
        // The viewport is set to 0 just for the capture, and the call without arguments after it
        // puts the normal viewport back. The capture must stay between the two.
        rig->UpdateCameraViewport(0.0f);
        snapshot = std::shared_ptr<Engine::Texture2D>(Tolvane::ObjectExtensions::CaptureRoom(rig->cam(), kSnapshotScale));
        rig->UpdateCameraViewport();
    }
    if (PopupController* popups = PopupController::Instance()) {
        popups->Show<UpgradeCongratzPopup>(true, Engine::Any(UpgradeCongratzPopup::MakeData(bound, reward, snapshot)),
                                           false, true);
    }
}

void AspectRoom::ReleaseBlock() {
    // Makes repeated calls harmless: OnDisable, OnDestroy and the routine may all come here, but
    // the request is removed once.
    if (!_congratzPending) return;
    _congratzPending = false;
    UIBlocker::RemoveRequest(this);
}

void AspectRoom::OnDisable() {
    // Its routines end with the room's object: nothing would ever lift the block otherwise.
    ReleaseBlock();
}

void AspectRoom::OnDestroy() {
    ReleaseBlock();
    Unsubscribe();
    AbstractRoom::OnDestroy();
}

/*
 * Runs the shared life of a room: PreInit prepares it, OnWorldChanged binds it to a world,
 * Activate and Deactivate show and hide it. Speed flows one way, from the world's node through the
 * bridge parameter into the two derived parameters. The camera moves between pose templates, and
 * PreInit must come before PostCameraSwitching, since it makes the template that the latter falls
 * back on. Objects found below the room are kept as references and checked when they are handed
 * out.
 */
#include "presentation/rooms/AbstractRoom.h"

#include "economy/parameters/Parameter.h"
#include "foundation/logging/Logger.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/camera/RoomCameraTemplate.h"
#include "presentation/rooms/RoomSearch.h"
#include "presentation/world/RoomController.h"

ENGINE_REFLECT(AbstractRoom) { reflect.Base<Engine::Behaviour>(); }

// The parameters are created once and not replaced later, so listeners may hold on to them while
// the world changes; only the bridge's source is swapped.
AbstractRoom::AbstractRoom()
    : speedMultParameter(std::make_shared<Vesk::BridgeParameter>("CombinedSpeed", nullptr, 1.0)),
      animSpeedParameter(std::make_shared<Vesk::Parameter>("AnimSpeed", 1.0)),
      flyingCashFreqParameter(std::make_shared<Vesk::Parameter>("FlyingCashFreq", 1.0)) {}

// A copy is a new room: its own parameters, nothing found yet.
AbstractRoom::AbstractRoom(const AbstractRoom& other)
    : Behaviour(other),
      flyingCashIncomeParamSelect(other.flyingCashIncomeParamSelect),
      speedMultParameter(std::make_shared<Vesk::BridgeParameter>("CombinedSpeed", nullptr, 1.0)),
      animSpeedParameter(std::make_shared<Vesk::Parameter>("AnimSpeed", 1.0)),
      flyingCashFreqParameter(std::make_shared<Vesk::Parameter>("FlyingCashFreq", 1.0)) {}

// SpeedMultParameter hands out shared ownership, so the bridge can outlive the room. A handler
// left on it would then call into a destroyed object.
AbstractRoom::~AbstractRoom() { speedMultParameter->Changed().Remove<&AbstractRoom::OnSpeedSourceChanged>(this); }

void AbstractRoom::OnDestroy() { speedMultParameter->Changed().Remove<&AbstractRoom::OnSpeedSourceChanged>(this); }

RoomCameraPivot* AbstractRoom::rootCameraPivot() const { return _rootCameraPivot.Get(); }
RoomCameraTemplate* AbstractRoom::originalRCTemplate() const { return _originalRCTemplate.Get(); }
RoomCameraTemplate* AbstractRoom::activatedRCTemplate() const { return _activatedRCTemplate.Get(); }

// The search includes switched-off parents, and it is repeated as long as nothing has been found.
RoomController* AbstractRoom::Controller() {
    if (!_controller) _controller = Engine::Ref<RoomController>(sceneObject()->GetComponentInParent<RoomController>(true));
    return _controller.Get();
}

std::vector<IRoomObject*> AbstractRoom::_stableRoomObjects() {
    std::vector<IRoomObject*> objects;
    for (IStaticRoomObject* object : staticRoomObjects()) objects.push_back(object);
    return objects;
}

std::vector<IRoomObject*> AbstractRoom::StableRoomObjects() {
    std::vector<IRoomObject*> objects;
    // Overrides of _stableRoomObjects may supply null entries; they are dropped here, so the
    // activation loops can call each object unchecked.
    for (IRoomObject* object : _stableRoomObjects()) {
        if (object) objects.push_back(object);
    }
    return objects;
}

RoomCameraPivot* AbstractRoom::ActiveCameraPivot() { return _rootCameraPivot.Get(); }

RoomCamera* AbstractRoom::roomCamera() {
    if (!_roomCamera) {
        for (RoomCamera* rig : RoomSearch::All<RoomCamera>(transform())) {
            // The copy made in PreInit carries a RoomCamera too and sits below the same room, so
            // templates must be passed over or the pose copy could be taken for the live rig.
            if (!rig->IsTemplate()) {
                _roomCamera = Engine::Ref<RoomCamera>(rig);
                break;
            }
        }
    }
    return _roomCamera.Get();
}

std::vector<IStaticRoomObject*> AbstractRoom::staticRoomObjects() {
    if (!staticObjectsFound) {
        // A flag of its own, because an empty list is also a valid result. The search runs once,
        // so objects added below the room later are not picked up.
        staticObjectsFound = true;
        for (IStaticRoomObject* object : RoomSearch::All<IStaticRoomObject>(transform())) {
            // Kept as component references and cast back on each call, so objects that have since
            // been destroyed drop out of the result.
            if (!object->IsInvalidStaticObj()) _staticRoomObjects.emplace_back(dynamic_cast<Engine::Component*>(object));
        }
    }
    std::vector<IStaticRoomObject*> live;
    for (const auto& ref : _staticRoomObjects) {
        if (auto* object = dynamic_cast<IStaticRoomObject*>(ref.Get())) live.push_back(object);
    }
    return live;
}

void AbstractRoom::PreInit() {
    sceneObject()->SetActive(false);

    for (RoomCameraPivot* pivot : RoomSearch::All<RoomCameraPivot>(transform())) {
        // Pivots deeper in the room are passed over, even when the search meets them first.
        if (pivot->transform()->parent() == transform()) {
            _rootCameraPivot = Engine::Ref<RoomCameraPivot>(pivot);
            break;
        }
    }

    if (RoomCamera* rig = roomCamera()) {
        // Copied before the rig is moved anywhere, so the template keeps the pose the camera
        // starts with.
        Engine::SceneObject* copy = Engine::Object::Instantiate(*rig->sceneObject(), transform());
        auto* rct = copy->AddComponent<RoomCameraTemplate>();
        rct->DisableCam();
        copy->SetName(rig->sceneObject()->name() + "_originClone");
        _originalRCTemplate = Engine::Ref<RoomCameraTemplate>(rct);
        TryActivateRCTemplate(rct, true);
    } else {
        Logger::Error<AbstractRoom>(this, "No room camera in {0}", sceneObject()->name());
    }

    // Removed before it is added, so running PreInit again does not leave two handlers.
    speedMultParameter->Changed().Remove<&AbstractRoom::OnSpeedSourceChanged>(this);
    speedMultParameter->Changed().Add<&AbstractRoom::OnSpeedSourceChanged>(this);
    spawnFlyingCash = true;
}

void AbstractRoom::OnWorldChanged(Vesk::World* world) {
    for (IStaticRoomObject* object : staticRoomObjects()) object->PreWorldChanged(world);
    DoWorldChanged(world);
    speedMultParameter->SetSource(GetDataSpeedMultParameter());
    // Called directly so that the derived values are up to date before PostWorldChanged, whether
    // or not the new source raised Changed. If it did, this second pass finds equal values and
    // writes nothing.
    OnSpeedMultParamChanged();
    // The list is fetched afresh, so objects destroyed during DoWorldChanged are not called.
    for (IStaticRoomObject* object : staticRoomObjects()) object->PostWorldChanged(world);
}

void AbstractRoom::ResetSpeedMultParameter() {
    speedMultParameter->SetSource(GetDataSpeedMultParameter());
    OnSpeedMultParamChanged();
}

void AbstractRoom::OnSpeedSourceChanged(Vesk::IParameter&) { OnSpeedMultParamChanged(); }

// A speed of 1.5 gives a cash frequency of 2 and an animation speed of 1.5; a speed of 0.5 gives 1
// and 0.5. Going from 1.5 to 3 writes only the animation speed, as the frequency is already 2.
void AbstractRoom::OnSpeedMultParamChanged() {
    const double v = speedMultParameter->Value().Value();
    const double f = v > 1.0 ? 2.0 : 1.0;
    if (flyingCashFreqParameter->Value().Value() != f) flyingCashFreqParameter->SetValue(Vesk::SecuredDouble(f));
    if (animSpeedParameter->Value().Value() != v) animSpeedParameter->SetValue(Vesk::SecuredDouble(v));
}

void AbstractRoom::Activate() {
    if (activeRoom) return;
    // Set before OnActivated, so room objects already see isActiveRoom as true, and a nested
    // Activate returns at once.
    activeRoom = true;
    OnActivated();
}

void AbstractRoom::Deactivate() {
    if (!activeRoom) return;
    activeRoom = false;
    OnDeactivated();
}

void AbstractRoom::OnActivated() {
    sceneObject()->SetActive(true);
    for (IRoomObject* object : StableRoomObjects()) object->OnRoomActivated();
}

void AbstractRoom::OnDeactivated() {
    sceneObject()->SetActive(false);
    for (IRoomObject* object : StableRoomObjects()) object->OnRoomDeactivated();
}

void AbstractRoom::TryActivateRCTemplate(RoomCameraTemplate* rct, bool instant) {
    // Null is accepted and ignored, which covers a room where PreInit found no camera and so made
    // no template.
    if (!rct || rct == _activatedRCTemplate.Get()) return;
    RoomCamera* rig = roomCamera();
    RoomCamera* target = rct->roomCam();
    if (rig && target) {
        // The handlers as they stand now: later subscribers do not join this move.
        const Engine::Event<> modifying = OnCameraModifying;
        const Engine::Event<> modified = OnCameraModified;
        rig->MoveToAnother(target, instant, [modifying] { modifying.Invoke(); }, [modified] { modified.Invoke(); });
    }
    // Recorded when the move starts, not when it ends, so asking for the same template during a
    // gradual move does not start it again.
    _activatedRCTemplate = Engine::Ref<RoomCameraTemplate>(rct);
}

void AbstractRoom::PostCameraSwitching(Engine::Transform* transformToCheckForTemplate, bool instant) {
    Engine::Transform* place = transformToCheckForTemplate ? transformToCheckForTemplate : transform();
    RoomCameraTemplate* chosen = nullptr;
    for (RoomCameraTemplate* rct : RoomSearch::All<RoomCameraTemplate>(place)) {
        // The authored template lies directly below the room, so a search from there can meet it
        // first; skipping it lets a more specific one win.
        if (rct != _originalRCTemplate.Get()) {
            chosen = rct;
            break;
        }
    }
    TryActivateRCTemplate(chosen ? chosen : _originalRCTemplate.Get(), instant);
}

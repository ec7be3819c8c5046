/*
 * Places a camera in layers: the rig's own pose, an offset that follows a moving point, an orbit
 * from the player's tilt, and a downward push for the bottom panel. The pivot of the rig's room
 * steers the offset and the orbit, which go back to a neutral pose when it is missing. Drags and
 * moves between rigs both change the tilt through SetPivotTiltValues, which clamps, stores and
 * places the orbit again. Event handlers are attached on enabling and taken off on disabling or
 * destruction.
 */
#include "presentation/camera/RoomCamera.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/Screen.h"
#include "platform/core/Texture.h"
#include "platform/math/Quaternion.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/FrameLoop.h"
#include "platform/tween/TransformTweens.h"
#include "platform/tween/Tweens.h"
#include "presentation/camera/GameConfig.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/camera/RoomCameraTemplate.h"
#include "presentation/rooms/AbstractRoom.h"
#include "ui/main/MainGameTabs.h"

using Engine::Vector2;
using Engine::Vector3;
namespace Tw = Engine::Tween;

ENGINE_REFLECT(RoomCamera) {
    reflect.Base<Engine::Behaviour>();
    reflect.Method("UpdateCameraViewport", static_cast<void (RoomCamera::*)()>(&RoomCamera::UpdateCameraViewport));
    ENGINE_METHOD(UpdateTiltTransform);
    ENGINE_METHOD(UpdateDynamicOffset);
}

RoomCamera::RoomCamera() { CameraTransitioning.type = Tolvane::CombinedCondition::Type::OR; }

// A copy keeps the rig's wiring and tilt; its caches and its lock start afresh.
RoomCamera::RoomCamera(const RoomCamera& other)
    : AbstractRoomObject<>(other),
      dynamicOffset(other.dynamicOffset),
      pivotTilter(other.pivotTilter),
      viewportOffset(other.viewportOffset),
      animationGroup(other.animationGroup),
      _pivotTiltValue(other._pivotTiltValue) {
    // The condition is not in the initializer list, so it is built afresh and needs its type set
    // again.
    CameraTransitioning.type = Tolvane::CombinedCondition::Type::OR;
}

RoomCamera::~RoomCamera() { Unsubscribe(); }

Engine::Camera* RoomCamera::cam() {
    if (!_cam) _cam = Engine::Ref<Engine::Camera>(GetComponentInChildren<Engine::Camera>(true));
    return _cam.Get();
}

Tolvane::CameraMaintainer* RoomCamera::maintainer() {
    if (!_maintainer) _maintainer = Engine::Ref<Tolvane::CameraMaintainer>(GetComponentInChildren<Tolvane::CameraMaintainer>(true));
    return _maintainer.Get();
}

RoomCameraTemplate* RoomCamera::Template() {
    // An empty result is not remembered, so a template marker added later is still found.
    if (!_template) _template = Engine::Ref<RoomCameraTemplate>(GetComponentInChildren<RoomCameraTemplate>(true));
    return _template.Get();
}

bool RoomCamera::IsTemplate() { return Template() != nullptr; }

// Template() may fill its cache and so is not const; the cast lets this const query use it.
bool RoomCamera::IsInvalidStaticObj() const { return const_cast<RoomCamera*>(this)->IsTemplate(); }

RoomCameraPivot* RoomCamera::TargetPivot() {
    AbstractRoom* room = Room();
    return room ? room->ActiveCameraPivot() : nullptr;
}

void RoomCamera::OnEnable() {
    // Returning here keeps a template from subscribing to the events or claiming activeRoomCamera.
    if (IsTemplate()) {
        SetEnabled(false);
        return;
    }
    CheckRenderTexture();
    if (Tolvane::CameraMaintainer* m = maintainer()) {
        // With b = 0 the scale is 1 to any power, so the maintainer frames the screen without the
        // panel's share; the call after this block then applies the real panel value.
        UpdateCameraViewport(0.0f);
        m->MaintainCamera();
    }
    UpdateCameraViewport();
    auto& panel = MainGameTabs::DesiredCamBottomY().OnValueChanged;
    panel.Remove<&RoomCamera::OnPanelChanged>(this);
    panel.Add<&RoomCamera::OnPanelChanged>(this);
    UpdateTiltTransform();
    auto& drags = Engine::Input::Touch::OnFingerUpdate();
    drags.Remove<&RoomCamera::OnFingerDrag>(this);
    drags.Add<&RoomCamera::OnFingerDrag>(this);
    UpdateDynamicOffset();
    activeRoomCamera = Engine::Ref<RoomCamera>(this);
}

void RoomCamera::OnDisable() {
    Unsubscribe();
    // Another rig may already have been enabled and taken the role, so a rig clears only its own
    // claim.
    if (activeRoomCamera.Get() == this) activeRoomCamera = Engine::Ref<RoomCamera>();
}

void RoomCamera::Unsubscribe() {
    MainGameTabs::DesiredCamBottomY().OnValueChanged.Remove<&RoomCamera::OnPanelChanged>(this);
    Engine::Input::Touch::OnFingerUpdate().Remove<&RoomCamera::OnFingerDrag>(this);
}

void RoomCamera::Update() {
    // The offset follows the pivot's position of the moment: while nothing is drawn it is
    // worked out again in the first frame drawn.
    if (!Engine::FrameLoop::drawn()) return;
    if (!IsTemplate()) UpdateDynamicOffset();
}

void RoomCamera::OnRoomActivated() {
    if (!IsTemplate()) UpdateTiltTransform();
}

void RoomCamera::CheckRenderTexture() {
    Engine::Camera* camera = cam();
    if (!camera || !camera->targetTexture) return;
    const auto& target = camera->targetTexture;
    if (target->width() != Engine::Screen::width() || target->height() != Engine::Screen::height()) {
        // target refers to the camera's own pointer, so the old depth must be read before that
        // pointer is replaced; it is, because the new texture is built before the assignment.
        camera->targetTexture = std::make_shared<Engine::RenderTexture>(Engine::Screen::width(), Engine::Screen::height(), target->depth());
    }
}

void RoomCamera::UpdateCameraViewport(std::optional<float> forceBottomY) {
    Engine::Camera* camera = cam();
    if (!camera) return;
    const GameConfig& config = *GameConfig::Instance();
    const float b = forceBottomY ? *forceBottomY : MainGameTabs::DesiredCamBottomY().value();
    // For example, b = 0.25 with the default power 1.1 gives 1.25^1.1, a scale of about 1.28.
    if (Tolvane::CameraMaintainer* m = maintainer()) m->SetScale(std::pow(b + 1.0f, config.cameraSizePower));
    float a = 0.0f;
    if (camera->orthographic) {
        a = camera->orthographicSize;
    } else {
        RoomCameraPivot* pivot = TargetPivot();
        const float d = pivot ? Vector3::Distance(transform()->position(), pivot->transform()->position()) : 10.0f;
        // With the default factors, a field of view of 60 and d = 10, a is 0.1 * 1.506 * 1.778,
        // about 0.27.
        a = config.cameraPerspOffsetMult * std::pow(camera->fieldOfView, config.cameraPerspOffsetPowFOV) *
            std::pow(d, config.cameraPerspOffsetPowDist);
    }
    // Moving the camera down makes the picture rise. An orthographic size of 5 and b = 0.25 give a
    // local y of -1.25.
    if (Engine::Transform* offset = viewportOffset.Get()) offset->SetLocalPosition({0.0f, -a * b, 0.0f});
}

void RoomCamera::OnFingerDrag(const Engine::Input::Finger& finger) {
    // The lock keeps a drag from working against the animated move, which is bringing the same
    // tilt value back to zero.
    if (CameraTransitioning.GetValue() || finger.startedOverGui) return;
    Vector2 d = finger.screenDelta;
    // Written as a negated comparison so that a NaN movement is rejected along with a zero one.
    if (!(d.sqrMagnitude() > 0.0f)) return;
    d = d * GameConfig::Instance()->cameraTiltSensitivity;
    if (RoomCameraPivot* pivot = TargetPivot()) d = Vector2(d.x * pivot->tiltSpeedMult.x, d.y * pivot->tiltSpeedMult.y);
    // A drag of (200, 100) pixels at the default 0.01 and multipliers of 1 changes the tilt by (2,
    // -1) degrees.
    d.y = -d.y;
    SetPivotTiltValues(_pivotTiltValue.x + d.x, _pivotTiltValue.y + d.y);
}

void RoomCamera::SetPivotTiltValues(float x, float y) {
    if (RoomCameraPivot* pivot = TargetPivot()) {
        x = pivot->horzTiltRange.Clamp(x);
        y = pivot->vertTiltRange.Clamp(y);
    } else {
        x = 0.0f;
        y = 0.0f;
    }
    // The clamped value is what gets stored, so dragging on past a limit builds up nothing and a
    // drag back takes effect at once.
    _pivotTiltValue = Vector2(x, y);
    UpdateTiltTransform();
}

void RoomCamera::UpdateTiltTransform() {
    Engine::Transform* tilter = pivotTilter.Get();
    Engine::Transform* offset = dynamicOffset.Get();
    if (!tilter) return;
    RoomCameraPivot* pivot = TargetPivot();
    if (!pivot || !offset) {
        tilter->SetLocalPosition(Vector3::zero());
        tilter->SetLocalRotation(Engine::Quaternion::identity());
        tilter->SetLocalScale(Vector3::one());
        return;
    }
    const Engine::Transform* dynamicPoint = pivot->dynamicPivot.Get();
    const Vector3 q = dynamicPoint ? dynamicPoint->position() : pivot->transform()->position();
    const Vector3 origin = offset->position();
    const Vector3 sight = (offset->rotation() * Vector3::forward()).normalized();
    // Taking the orbit's centre on the line of sight keeps the view unchanged at zero tilt, even
    // when the pivot lies off that line. With the origin at (0, 0, -10), sight along +z and q =
    // (1, 2, 0), the distance along the sight is 10 and p is (0, 0, 0).
    const Vector3 p = origin + sight * Vector3::Dot(q - origin, sight);
    // Tilt x turns the view around the vertical axis and tilt y around the horizontal one, hence
    // the swapped order.
    const Engine::Quaternion r = Engine::Quaternion::Euler(_pivotTiltValue.y, _pivotTiltValue.x, 0.0f);
    Vector3 o = r * (origin - p);

    const float x = _pivotTiltValue.x;
    float v = 0.0f;
    // Testing the range's end as well as x avoids dividing by zero. With x = -5, a minimum of -10
    // and rightDollyIn = 2, half of the dolly applies and v is 1.
    if (x < 0.0f && pivot->horzTiltRange.Min() < 0.0f) {
        v = x / pivot->horzTiltRange.Min() * pivot->rightDollyIn;
    } else if (x > 0.0f && pivot->horzTiltRange.Max() > 0.0f) {
        v = x / pivot->horzTiltRange.Max() * pivot->leftDollyIn;
    }
    const float length = o.magnitude();
    // The dolly brings the camera closer, never through the point it looks at.
    if (length > 0.0f) o = o * (std::max(length - v, 0.0f) / length);
    const Vector3 placed = p + o;
    tilter->SetPosition(placed);
    const Vector3 look = p - placed;
    // When the dolly uses up the whole arm there is no direction left to look along, so the
    // orbit's turn is applied to the offset's rotation instead.
    tilter->SetRotation(look.sqrMagnitude() > 1e-10f ? Engine::Quaternion::LookRotation(look, Vector3::up())
                                                     : r * offset->rotation());
}

void RoomCamera::UpdateDynamicOffset() {
    Engine::Transform* offset = dynamicOffset.Get();
    if (!offset) return;
    RoomCameraPivot* pivot = TargetPivot();
    const Engine::Transform* moving = pivot ? pivot->dynamicPivot.Get() : nullptr;
    if (!moving) {
        offset->SetLocalPosition(Vector3::zero());
        offset->SetLocalRotation(Engine::Quaternion::identity());
        offset->SetLocalScale(Vector3::one());
        return;
    }
    // The moving point's displacement from the pivot is added to the rig's position in world
    // space: a point 1 unit to the right of its pivot shifts the chain by 1 unit the same way.
    offset->SetPosition(transform()->position() + (moving->position() - pivot->transform()->position()));
}

void RoomCamera::MoveToAnother(RoomCamera* roomCam, bool instant, std::function<void()> onStart,
                               std::function<void()> onComplete) {
    // The kill comes before the null check, so a call with no target still stops a move in
    // progress.
    Tw::Tweens::Kill(transform());
    if (!roomCam) return;
    Engine::Camera* own = cam();
    Engine::Camera* other = roomCam->cam();
    Tolvane::CameraMaintainer* ownFraming = maintainer();
    Tolvane::CameraMaintainer* otherFraming = roomCam->maintainer();
    // The callbacks can run after a rig is gone, so they hold references and test them instead of
    // using raw pointers.
    const Engine::Ref<RoomCamera> self(this);
    auto pre = [self] {
        if (self) self->UpdateCameraViewport(0.0f);
    };
    auto post = [self] {
        if (self) self->UpdateCameraViewport();
    };

    if (instant) {
        if (onStart) onStart();
        transform()->SetPositionAndRotation(roomCam->transform()->position(), roomCam->transform()->rotation());
        if (own && other) {
            own->farClipPlane = other->farClipPlane;
            own->fieldOfView = other->fieldOfView;
            own->orthographic = other->orthographic;
        }
        SetPivotTiltValues(0.0f, 0.0f);
        if (ownFraming && otherFraming) ownFraming->CopyAnother(*otherFraming, 0.0f, true, pre, post);
        if (onComplete) onComplete();
        return;
    }

    const Engine::Ref<RoomCamera> target(roomCam);
    Tw::Sequence sequence = Tw::Tweens::NewSequence();
    // This id is what the kill at the top of the method looks for when another move begins.
    sequence.SetId(transform());
    sequence.SetTarget(this);
    sequence.OnStart([self, target, onStart] {
        if (!self) return;
        self->CameraTransitioning.SetItem(self.Get(), true);
        // The projection is a yes-or-no setting that cannot be blended, so it switches at the
        // start while the other values run over time.
        if (target && self->cam() && target->cam()) self->cam()->orthographic = target->cam()->orthographic;
        if (onStart) onStart();
    });
    Engine::Transform& rig = *transform();
    sequence.Append(Tw::Move(rig, roomCam->transform()->position(), MoveSeconds));
    sequence.Join(Tw::Rotate(rig, roomCam->transform()->eulerAngles(), MoveSeconds, Engine::Tween::RotateMode::Fast));
    if (own && other) {
        const Engine::Ref<Engine::Camera> camera(own);
        sequence.Join(Tw::Tweens::To<float>(
            [camera] { return camera ? camera->farClipPlane : 0.0f; },
            [camera](const float& v) {
                if (camera) camera->farClipPlane = v;
            },
            other->farClipPlane, MoveSeconds));
    }
    // Each step goes through SetPivotTiltValues, so the orbit is placed again along the way and
    // the pivot's ranges still hold.
    sequence.Join(Tw::Tweens::To<Vector2>(
        [self] { return self ? self->_pivotTiltValue : Vector2(0.0f, 0.0f); },
        [self](const Vector2& v) {
            if (self) self->SetPivotTiltValues(v.x, v.y);
        },
        Vector2(0.0f, 0.0f), MoveSeconds));
    if (ownFraming && otherFraming) {
        // The framing may yield no tween, in which case the sequence runs without it.
        if (auto framing = ownFraming->CopyAnother(*otherFraming, MoveSeconds, true, pre, post)) sequence.Join(*framing);
    }
    sequence.OnKill([self] {
        if (self) self->CameraTransitioning.SetItem(self.Get(), false);
    });
    sequence.OnComplete([self, onComplete] {
        // The lock is released before the caller's callback, so that callback no longer finds this
        // move holding the camera.
        if (self) self->CameraTransitioning.SetItem(self.Get(), false);
        if (onComplete) onComplete();
    });
}

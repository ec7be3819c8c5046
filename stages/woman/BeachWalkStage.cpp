/*
 * Adds the scaled speed to a running distance each frame, places the woman at that distance on the
 * stage's line, and takes one line length off once she passes the end. Each Update moves her or
 * jumps her back, then fires triggers, then counts down to the next switch between walking and
 * running. Modules hold no distance of their own: it is read back from their transforms, and the
 * stored ranges must be refreshed whenever a module moves. Awake gives each group its templates
 * and empties its parent before the first LoopSpawn; after that LoopSpawn runs on each jump.
 */
#include "stages/woman/BeachWalkStage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "components/scene/BasicGenerator.h"
#include "components/scene/TransformFollower.h"
#include "platform/core/Object.h"
#include "platform/math/Quaternion.h"
#include "platform/pool/Pool.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/camera/RoomCameraPivot.h"

using Engine::Ref;
using Engine::Vector3;

ENGINE_REFLECT(BeachWalkStage) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(TimeScale, SetTimeScale);
}
ENGINE_REFLECT(BeachWalkTrigger) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(IsTriggered, SetIsTriggered);
    ENGINE_METHOD(Trigger);
    ENGINE_METHOD(TriggerReset);
}

namespace {

// Both ends count, so a distance exactly on an edge is still inside.
bool Between(const Tolvane::RangeFloat& range, float d) { return d >= range.Min() && d <= range.Max(); }

}  // namespace

// BeachWalkStage

BeachWalkStage::BeachWalkStage() = default;
// Copying and destroying moduleGroups needs the full BeachWalkModuleGroup, which the header only
// forward declares ahead of the stage class, so these are defined here.
BeachWalkStage::BeachWalkStage(const BeachWalkStage& other) = default;
BeachWalkStage::~BeachWalkStage() = default;

// The default range of -20 to 10 gives 30. The conversions below count down from b, so b has to be
// the larger end for distances to run towards a.
float BeachWalkStage::MaxMoveDistance() const { return std::abs(moveRange.b - moveRange.a); }

float BeachWalkStage::CalcPosX(const Vector3& position) const { return transform()->InverseTransformPoint(position).x; }
float BeachWalkStage::CalcXDistance(float x) const { return moveRange.b - x; }
float BeachWalkStage::CalcPosDistance(const Vector3& position) const { return CalcXDistance(CalcPosX(position)); }
// Inverse of CalcPosDistance along x: with b = 10, distance 12 is local x -2, and 10 - (-2) gives
// 12 again. Callers here use only the x of the result.
Vector3 BeachWalkStage::CalcPosByDistance(float d) const { return transform()->TransformPoint({moveRange.b - d, 0.0f, 0.0f}); }

void BeachWalkStage::Awake() {
    std::vector<BeachWalkModule*> templates;
    if (Engine::Transform* holder = modulePrefabParent.Get())
        templates = holder->sceneObject()->GetComponentsInChildren<BeachWalkModule>(true);
    for (BeachWalkModuleGroup& group : moduleGroups) {
        std::vector<BeachWalkModule*> own;
        for (BeachWalkModule* t : templates)
            if (t->moduleType == group.moduleType) own.push_back(t);
        // A group whose type matches no template gets an empty list; LoopSpawn then reports it and
        // places nothing.
        group.LoadModules(own);
        group.Clear();
    }
    for (BeachWalkModuleGroup& group : moduleGroups) group.LoopSpawn(*this);
    // She starts out running, so the first countdown is drawn from the run range.
    _stateTimeLeft = runTimeRange.Rnd();
    _isWalking = false;
}

void BeachWalkStage::Update() {
    const float dt = Engine::Time::deltaTime();
    // The time scale multiplies both the distance and the countdown below, so a scale of 0 freezes
    // her progress and her change of gait together.
    _currentDistance += (_isWalking ? walkSpeed : runSpeed) * dt * _timeScale;
    // JumpBack ends by moving her itself, so either branch leaves her placed for this frame before
    // the triggers are tested.
    if (_currentDistance > MaxMoveDistance()) {
        JumpBack();
    } else {
        MoveWoman();
    }
    FireTriggers();
    _stateTimeLeft -= dt * _timeScale;
    if (_stateTimeLeft <= 0.0f) {
        _isWalking = !_isWalking;
        if (BeachWalkWoman* w = woman.Get()) w->SetWalking(_isWalking);
        _stateTimeLeft = _isWalking ? walkTimeRange.Rnd() : runTimeRange.Rnd();
    }
}

void BeachWalkStage::JumpBack() {
    AspectRoom* room = Room();
    Tolvane::TransformFollower* follower = nullptr;
    if (room) {
        RoomCameraPivot* pivot = room->ActiveCameraPivot();
        Engine::Transform* dynamic = pivot ? pivot->dynamicPivot.Get() : nullptr;
        follower = dynamic ? dynamic->sceneObject()->GetComponent<Tolvane::TransformFollower>() : nullptr;
    }
    Vector3 offset = Vector3::zero();
    // Measured before anything moves: this is how far the camera pivot currently lags behind its
    // target.
    if (follower && follower->target) offset = follower->transform()->position() - follower->target->position();
    // Subtracting the length instead of setting 0 keeps the overshoot: with a length of 30, 30.4
    // becomes 0.4 and her pace shows no hitch.
    _currentDistance -= MaxMoveDistance();
    for (BeachWalkModuleGroup& group : moduleGroups) group.LoopSpawn(*this);
    MoveWoman();
    if (!room) return;
    if (follower) {
        // Snapping alone would lose the pivot's lag and jolt the picture. Adding the old offset
        // back puts the pivot in the same relation to her as before the jump, so this has to come
        // after MoveWoman.
        follower->DoFollowImmediate();
        follower->transform()->SetPosition(follower->transform()->position() + offset);
    }
    if (RoomCamera* camera = room->roomCamera()) camera->UpdateDynamicOffset();
}

void BeachWalkStage::MoveWoman() {
    BeachWalkWoman* w = woman.Get();
    if (!w) return;
    // Only x comes from the distance; y and z come from the locator, or stay as they are without
    // one.
    const Vector3 line = womanLineLocator ? womanLineLocator->position() : w->transform()->position();
    w->transform()->SetPosition({CalcPosByDistance(_currentDistance).x, line.y, line.z});
}

void BeachWalkStage::FireTriggers() {
    std::vector<BeachWalkTrigger*> due;
    for (BeachWalkModuleGroup& group : moduleGroups) {
        for (const auto& ref : group.modules) {
            BeachWalkModule* module = ref.Get();
            if (!module || !module->IsTriggerDistanceInBounds(_currentDistance)) continue;
            for (const auto& trigger : module->Triggers()) {
                BeachWalkTrigger* t = trigger.Get();
                // Trigger does not set the flag, so a trigger she has passed is due again each
                // frame until the flag is set or she leaves the module's trigger range. One at 12
                // in a module spanning 10 to 15, with 5 extra, is due from 12 to 20.
                if (t && !t->IsTriggered() && t->GetDistance(*this) <= _currentDistance) due.push_back(t);
            }
        }
    }
    // A handler may respawn or move modules: the list is taken first, each one still alive fires.
    std::vector<Ref<BeachWalkTrigger>> alive(due.begin(), due.end());
    for (const auto& t : alive)
        if (t) t->Trigger();
}

// BeachWalkModule

const std::vector<Ref<BeachWalkTrigger>>& BeachWalkModule::Triggers() {
    // The flag, not an empty list, marks the search as done, so a module without triggers is not
    // searched again every frame.
    if (!_triggersFound) {
        _triggersFound = true;
        for (BeachWalkTrigger* t : GetComponentsInChildren<BeachWalkTrigger>(true)) _triggers.emplace_back(t);
    }
    return _triggers;
}

// The nearest corner is the edge she reaches first: a centre at 12.5 with width 5 gives 10 for it
// and 15 for the far edge.
float BeachWalkModule::CalculateDistance(const BeachWalkStage& stage, bool nearestCorner) const {
    const float centre = stage.CalcPosDistance(transform()->position());
    return nearestCorner ? centre - width / 2.0f : centre + width / 2.0f;
}

// Takes the distance wanted for the chosen edge and turns it into the centre, since the transform
// sits at the middle of the width. The ranges are recomputed last because they are read from the
// new position.
void BeachWalkModule::PlaceAtDistance(const BeachWalkStage& stage, float distance, bool nearestCorner) {
    const float centre = nearestCorner ? distance + width / 2.0f : distance - width / 2.0f;
    Vector3 position = transform()->position();
    position.x = stage.CalcPosByDistance(centre).x;
    transform()->SetPosition(position);
    UpdateDistanceRange(stage);
}

void BeachWalkModule::UpdateDistanceRange(const BeachWalkStage& stage) {
    const float nearEdge = CalculateDistance(stage, true);
    const float farEdge = CalculateDistance(stage, false);
    DistanceRange = {nearEdge, farEdge};
    TriggerDistanceRange = {nearEdge - triggerExtraWidth, farEdge + triggerExtraWidth};
}

bool BeachWalkModule::IsDistanceInBounds(float d) const { return Between(DistanceRange, d); }
bool BeachWalkModule::IsTriggerDistanceInBounds(float d) const { return Between(TriggerDistanceRange, d); }

bool BeachWalkModule::GetIsVisible() const {
    for (Engine::Render::Renderer* renderer : GetComponentsInChildren<Engine::Render::Renderer>(false))
        if (renderer->isVisible()) return true;
    return false;
}

void BeachWalkModule::OnSpawned() {
    for (const auto& ref : Triggers()) {
        if (BeachWalkTrigger* t = ref.Get()) {
            // A pooled module can return with flags set in its last use. They are cleared before
            // the reset event, so a handler that sets the flag has the last word.
            t->SetIsTriggered(false);
            t->TriggerReset();
        }
    }
}

// BeachWalkModuleGroup

void BeachWalkModuleGroup::LoadModules(const std::vector<BeachWalkModule*>& templates) {
    modulePrefabs.assign(templates.begin(), templates.end());
}

void BeachWalkModuleGroup::Clear() {
    if (Engine::Transform* holder = parent.Get()) {
        // Runs from the last child down, because DestroyImmediate shortens the child list at once
        // and a forward loop would skip children.
        for (int i = holder->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(holder->GetChild(i)->sceneObject());
    }
    modules.clear();
}

// Keeps the modules on screen, shifted back by one length, returns the others to the pool, then
// fills from the farthest kept edge up to the end of the line plus the view ahead. With length 30,
// a module at 28 to 33 moves to -2 to 3, and filling goes on from 3 until the cursor is beyond 34.
void BeachWalkModuleGroup::LoopSpawn(const BeachWalkStage& stage) {
    const float max = stage.MaxMoveDistance();
    std::vector<Ref<BeachWalkModule>> kept;
    for (const auto& ref : modules) {
        BeachWalkModule* module = ref.Get();
        if (!module) continue;
        if (module->GetIsVisible()) {
            // It jumps back with her and keeps its place relative to her.
            module->PlaceAtDistance(stage, module->CalculateDistance(stage, true) - max, true);
            kept.push_back(ref);
        } else {
            DespawnModule(module);
        }
    }
    modules = std::move(kept);

    float cursor = 0.0f;
    for (const auto& ref : modules) cursor = std::max(cursor, ref->CalculateDistance(stage, false));

    std::vector<std::pair<BeachWalkModule*, float>> weighted;
    float total = 0.0f;
    for (const auto& ref : modulePrefabs) {
        if (!ref) continue;
        weighted.emplace_back(ref.Get(), ref->weight);
        // Negative weights are left out of the total, so they cannot cancel a usable one: weights
        // 2 and -2 still total 2.
        if (ref->weight > 0.0f) total += ref->weight;
    }
    if (total <= 0.0f) {
        if (!reportedNoTemplate_) {
            reportedNoTemplate_ = true;
            Engine::Log::Error("Beach walk: a module group has no template of positive weight, nothing is placed");
        }
        return;
    }
    for (int step = 0; cursor <= max + stage.viewAheadDistance; ++step) {
        // Zero widths and gaps would never advance the cursor, so the loop gives up once 256
        // modules have been added in this call.
        if (step == kMaxFillSteps) {
            if (!reportedRunaway_) {
                reportedRunaway_ = true;
                Engine::Log::Error("Beach walk: a module group stopped filling after " + std::to_string(kMaxFillSteps) +
                                   " modules (widths and gaps too small)");
            }
            return;
        }
        BeachWalkModule* chosen = Tolvane::BasicGenerator::GetWeightedRandom(weighted);
        const float gap = spacingRange.Rnd();
        BeachWalkModule* module = chosen ? SpawnModule(stage, *chosen) : nullptr;
        if (!module) return;
        modules.emplace_back(module);
        // The gap goes in front of the module: cursor 3, gap 2 and width 5 place it at 5 to 10 and
        // leave the cursor at 10.
        cursor += gap;
        module->PlaceAtDistance(stage, cursor, true);
        cursor += module->width;
    }
}

BeachWalkModule* BeachWalkModuleGroup::SpawnModule(const BeachWalkStage& stage, const BeachWalkModule& moduleTemplate) {
    // The pool's current parent outlives the call, so it is cleared right after the spawn to keep
    // it from applying to later spawns elsewhere.
    Engine::Pool::SetCurrentParent(stage.transform());
    BeachWalkModule* module =
        Engine::Pool::Spawn(moduleTemplate, Vector3::zero(), Engine::Quaternion::identity(), parent.Get());
    Engine::Pool::SetCurrentParent(nullptr);
    if (!module) return nullptr;
    module->OnSpawned();
    // A reused body may still have its old pose. PlaceAtDistance changes only x afterwards, so the
    // other axes have to be reset here.
    module->transform()->SetLocalPosition(Vector3::zero());
    module->transform()->SetLocalRotation(Engine::Quaternion::identity());
    module->transform()->SetLocalScale(Vector3::one());
    return module;
}

void BeachWalkModuleGroup::DespawnModule(BeachWalkModule* module) {
    if (module) Engine::Pool::Despawn(module->sceneObject());
}

// BeachWalkWoman

void BeachWalkWoman::SetWalking(bool walk) {
    if (Engine::Animation::Animator* a = animator.Get()) a->SetBool(VALUE_WALK, walk);
}

/*
 * Runs a timed boost on a parameter node: while active, a factor built from the base and bonus
 * nodes acts on the target, and a routine ends it when the clock passes endTime. Wakeup wires the
 * nodes and clears the state, so a saved end time must be bound after it and before Resume.
 * Activate and ExtendDuration report a grant to the manager, whereas Resume and EnsureRemaining go
 * straight to Start and report none. Start and Deactivate are the two places that switch the
 * effect, and both raise the "state" change.
 */
#include "economy/items/PowerUp.h"

#include "economy/items/PowerUpManager.h"
#include "economy/parameters/InjectParameterAttribute.h"
#include "economy/storage/PersistentDataRegistry.h"
#include "economy/time/TimeUtils.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "services/executors/Executor.h"

[[maybe_unused]] static const bool powerUpRecordRegistered = PersistentDataRegistry::Register<Vesk::PowerUp::Data>(
    [](auto& record) { record.Field("endTime", &Vesk::PowerUp::Data::endTime); });

ENGINE_REFLECT(Vesk::PowerUp) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IDataPersistent>();
    ENGINE_SERIALIZE_FIELD(id);
    ENGINE_SERIALIZE_FIELD(name);
    ENGINE_SERIALIZE_FIELD(defaultFactor);
    ENGINE_SERIALIZE_FIELD(factor);
    ENGINE_SERIALIZE_FIELD(duration);
    // The node is taken from the world's graph by the selector's own name.
    ENGINE_SERIALIZE_FIELD(parameter).Mark(Vesk::InjectParameterAttribute());
    ENGINE_PROPERTY(Activated);
    ENGINE_PROPERTY(Remaining);
    ENGINE_PROPERTY(RemainingString);
    ENGINE_PROPERTY(FinalDuration);
    ENGINE_PROPERTY(DurationMinutes);
    ENGINE_PROPERTY(FinalFactor);
    reflect.Factory();
}

namespace {

// The check: every half second of game time, for as long as the power-up exists and runs.
Engine::Routine CheckRoutine(Engine::Ref<Vesk::PowerUp> powerUp) {
    for (;;) {
        co_await Engine::WaitForSeconds(0.5f);
        // Looked up again after every wait, since the power-up may have gone while the routine was
        // suspended.
        Vesk::PowerUp* p = powerUp.Get();
        if (!p) co_return;
        p->Step(0.5f);
    }
}

}  // namespace

namespace Vesk {

// The bonus nodes begin neutral: 0 seconds added and a factor of 1. The base factor stays 0 until
// Wakeup writes the authored factor into it.
PowerUp::PowerUp()
    : bonusDuration(std::make_shared<Parameter>("DefaultBonusDuration", 0.0)),
      _bonusFactor(std::make_shared<Parameter>("DefaultFactor", 1.0)),
      baseFactor(std::make_shared<Parameter>("Base Factor", 0.0)),
      finalFactorFormular(std::make_shared<ProductEvaluator>()) {}

PowerUp::~PowerUp() { StopRoutine(); }

// Goes negative once the end has passed, and is far below zero while endTime is 0. RemainingString
// therefore clamps it to 0 before formatting.
SecuredDouble PowerUp::Remaining() const { return endTime - SecuredDouble(TimeUtils::CurrentSeconds()); }

std::string PowerUp::RemainingString() const {
    const SecuredDouble remaining = Remaining();
    return TimeUtils::FormatTimeSpan(remaining < 0.0 ? 0.0 : remaining.Value());
}

SecuredDouble PowerUp::FinalDuration() const {
    return bonusDuration ? duration + bonusDuration->Value() : duration;
}

void PowerUp::SetBonusFactor(ParameterPtr node) {
    // The old node must leave the formula before the pointer is replaced, or it would go on
    // contributing with nothing left to remove it by.
    if (_bonusFactor) finalFactorFormular->RemoveParameter(_bonusFactor);
    _bonusFactor = std::move(node);
    if (_bonusFactor) finalFactorFormular->AddParameter(_bonusFactor);
}

void PowerUp::Wakeup() {
    activated = false;
    endTime = SecuredDouble(0.0);
    baseFactor->SetValue(factor);
    finalFactorFormular->SetName(name);
    // Emptied first so that a repeated wakeup does not enter the base and bonus nodes twice.
    finalFactorFormular->RemoveAllParameters();
    finalFactorFormular->AddParameter(baseFactor);
    if (_bonusFactor) finalFactorFormular->AddParameter(_bonusFactor);
    // A valve needs a node to write into; without a selected node there is nothing to affect.
    ParameterPtr target = parameter.Parameter();
    factorValve = target ? std::make_unique<ParameterValve>(finalFactorFormular, std::move(target)) : nullptr;
}

// Acts on the target in one of two ways. An evaluator gains or loses the final factor as an input,
// and the presence test keeps repeated calls from adding it twice. Any other node is driven
// through the valve, which is released while active and blocked with defaultFactor otherwise.
void PowerUp::SetParameterAffect(bool affecting) {
    ParameterPtr target = parameter.Parameter();
    if (auto evaluator = std::dynamic_pointer_cast<AbstractEvaluator>(target)) {
        const auto& inputs = evaluator->Parameters();
        const bool present = std::find(inputs.begin(), inputs.end(), finalFactorFormular) != inputs.end();
        if (affecting && !present) evaluator->AddParameter(finalFactorFormular);
        if (!affecting && present) evaluator->RemoveParameter(finalFactorFormular);
        return;
    }
    if (!factorValve) return;
    if (affecting) {
        factorValve->Release();
    } else {
        factorValve->Block(defaultFactor);
    }
}

void PowerUp::Activate() { Activate(FinalDuration()); }

void PowerUp::Activate(SecuredDouble seconds) { Activate(seconds, factor); }

void PowerUp::Activate(SecuredDouble seconds, SecuredDouble withFactor) {
    // A second activation is refused before anything is reported or changed; callers who want more
    // time use ExtendDuration.
    if (activated) {
        Engine::Log::Error(Engine::Format("PowerUp {0} is activated", name));
        return;
    }
    // Reported before Start, so the manager is told while the power-up is still inactive.
    ReportGrant(seconds);
    Start(seconds, withFactor);
}

void PowerUp::Start(SecuredDouble seconds, SecuredDouble withFactor) {
    // The end is kept as a clock time, not a countdown, so one saved number is enough to work out
    // the remaining time later.
    endTime = SecuredDouble(TimeUtils::CurrentSeconds()) + seconds;
    activated = true;
    baseFactor->SetValue(withFactor);
    SetParameterAffect(true);
    // Any earlier check is stopped first, so two routines never step the same power-up.
    StopRoutine();
    if (Executor* host = Executor::Instance()) {
        routineHost = Engine::Ref<Engine::Behaviour>(host);
        routine = host->StartCoroutine(CheckRoutine(Engine::Ref<PowerUp>(this)));
    } else {
        Logger::Error<PowerUp>("{0}: no executor to run the check on", name);
    }
    OnChanged.Invoke(*this, "state");
}

void PowerUp::StopRoutine() {
    // The host that started the routine is remembered because it must also be the one to stop it.
    // If it is gone, only the handles are cleared.
    if (Engine::Behaviour* host = routineHost.Get()) {
        if (routine) host->StopCoroutine(routine);
    }
    routine = Engine::RoutineHandle();
    routineHost = Engine::Ref<Engine::Behaviour>();
}

void PowerUp::ReportGrant(SecuredDouble seconds) {
    if (PowerUpManager* owner = manager.Get()) owner->OnGranted(*this, seconds);
}

void PowerUp::ExtendDuration(SecuredDouble seconds) {
    // Activate reports the grant itself, so returning here avoids a second report. When already
    // active, 40 seconds left plus 60 granted makes 100.
    if (!activated) {
        Activate(seconds);
        return;
    }
    ReportGrant(seconds);
    endTime += seconds;
}

void PowerUp::EnsureRemaining(SecuredDouble remaining) {
    if (!activated) {
        Start(remaining, factor);
        return;
    }
    // Counts from now rather than from the old end, so nothing is added to the time still left.
    endTime = SecuredDouble(TimeUtils::CurrentSeconds()) + remaining;
}

void PowerUp::Deactivate() {
    if (!activated) {
        Logger::Error<PowerUp>("PowerUp {0} is NOT activated", name);
        return;
    }
    // Zero leaves no remaining time, so a later Resume does not start the power-up again.
    endTime = SecuredDouble(0.0);
    activated = false;
    SetParameterAffect(false);
    StopRoutine();
    OnChanged.Invoke(*this, "state");
}

void PowerUp::Resume() {
    const SecuredDouble remaining = Remaining();
    // With endTime 1000 and the clock at 940, it restarts for 60 seconds; at 1010 the remainder is
    // -10 and it stays off. The record holds only the end time, so the authored factor is used.
    if (remaining > 0.0 && !activated) {
        Logger::Log<PowerUp>("Resuming {0} for {1}", name, remaining.ToString());
        Start(remaining, factor);
    }
}

void PowerUp::PenaltyForTimeCheat() {
    if (!activated) return;
    Logger::Error<PowerUp>("{0} penalty for time cheat", Engine::TypeName<PowerUp>());
    // Leaves one second instead of stopping at once, so the running check ends the power-up in the
    // usual way.
    endTime = SecuredDouble(TimeUtils::CurrentSeconds()) + SecuredDouble(1.0);
}

void PowerUp::Step(float) {
    // Time is read from the clock, so the step length is ignored and late steps cause no drift. At
    // exactly 0 remaining it is still active. Deactivate raises "state" first, then "progress"
    // follows.
    if (Remaining() < 0.0) Deactivate();
    OnChanged.Invoke(*this, "progress");
}

std::unique_ptr<AbstractPersistentData> PowerUp::GetPersistentData() {
    auto record = std::make_unique<Data>();
    PowerUp::RefreshPersistentData(*record);
    return record;
}

bool PowerUp::RefreshPersistentData(AbstractPersistentData& record) {
    return RefreshRecord<Data>(record, [this](Data& data) { data.endTime = endTime; });
}

void PowerUp::BindPersistentData(const AbstractPersistentData* data) {
    // Only the end time is restored; the effect stays off until Resume is called.
    if (const auto* record = dynamic_cast<const Data*>(data)) endTime = record->endTime;
}

void PowerUp::ResetID() { id = Engine::Guid::New().ToString(); }

}  // namespace Vesk

/*
 * Update first makes the offline-income offer when it is due and then runs the status timer, so on
 * a frame with both, the offer's line is logged first. The offered flag joins the parts: Update
 * sets it, and a resume clears it so that the next Update can offer again.
 */
#include "content/scenes/HeadlessStatus.h"

#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"

ENGINE_REFLECT(HeadlessStatus) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(statusInterval);
}

std::string HeadlessStatus::StatusLine() {
    Universe* universe = Universe::Instance();
    Vesk::World* world = universe ? universe->World() : nullptr;
    if (!world) return std::string();
    const Vesk::ParameterPtr income = world->FinalIncomeParam();
    return Engine::Format("Status: {0} | gold {1} | income {2}/s | diamonds {3}", world->dataName,
                          world->Gold().ToString(), income ? income->Value().ToString() : std::string("0"),
                          universe->Diamond().ToString());
}

void HeadlessStatus::Update() {
    Universe* universe = Universe::Instance();
    Vesk::World* world = universe ? universe->World() : nullptr;
    // The flag is set before the offer is made, so an offer that finds nothing also counts and is
    // not repeated every frame.
    if (world && !offered && world->CurrentState() == Vesk::World::State::Operating) {
        offered = true;
        OfferOfflineIncome();
    }
    sinceStatus += Engine::Time::unscaledDeltaTime();
    if (sinceStatus < statusInterval) return;
    // The timer restarts from zero even when there is no line to log, so without a world the next
    // try comes a full interval later.
    sinceStatus = 0.0f;
    const std::string line = StatusLine();
    if (!line.empty()) Logger::Log<HeadlessStatus>(line);
}

void HeadlessStatus::OfferOfflineIncome() {
    Vesk::World* world = Vesk::World::Current();
    if (!world) return;
    const double away = world->TimeSinceLastActive();
    const Vesk::SecuredDouble amount = world->GetOfflineIncome(away);
    // Less than one unit counts as nothing: 0.6 logs the "no income" line.
    if (amount.Value() < 1.0) {
        Logger::Log<HeadlessStatus>("No offline income ({0:0} s away)", away);
        return;
    }
    Logger::Log<HeadlessStatus>("Offline income on offer: {0} for {1:0} s away", amount.ToString(), away);
}

void HeadlessStatus::OnApplicationPause(bool paused) {
    // Back from a pause the time away is new: offer it again.
    if (!paused) offered = false;
}

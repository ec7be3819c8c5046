/*
 * Keeps references to several power-ups, picks one as the target for the ring and text, and scales
 * the badge in or out as they start and stop. InjectPowerUp fills the list and has to run before
 * AttachToPowerup, which subscribes to the entries, chooses the target and refreshes the badge.
 * From then on the change word decides the work: "state" picks the target again and redraws,
 * "progress" moves only the ring. A coroutine tied to enabling rewrites the text in between.
 */
#include "ui/main/PowerupViewTimer.h"

#include "platform/runtime/Reflection.h"
#include "platform/time/FrameLoop.h"
#include "ui/main/PowerupViewCommon.h"

ENGINE_REFLECT(PowerupViewTimer) { reflect.Base<PowerupViewBase>(); }

namespace {

Engine::Routine WriteEverySecond(Engine::Ref<PowerupViewTimer> badge) {
    while (true) {
        PowerupViewTimer* b = badge.Get();
        if (!b) co_return;
        // While nothing is drawn the text waits for the first frame drawn again.
        if (!Engine::FrameLoop::drawn()) {
            co_await Engine::NextFrame{};
            continue;
        }
        b->UpdateTimerText();
        co_await Engine::WaitForSeconds(1.0f);
    }
}

}  // namespace

std::vector<Vesk::PowerUp*> PowerupViewTimer::PowerUps() const {
    std::vector<Vesk::PowerUp*> live;
    for (const auto& p : powerUps) {
        if (Vesk::PowerUp* up = p.Get()) live.push_back(up);
    }
    return live;
}

void PowerupViewTimer::InjectPowerUp() {
    PowerupViewBase::InjectPowerUp();
    powerUps.clear();
    if (Vesk::PowerUp* p = PowerUp()) powerUps.emplace_back(p);
    for (const auto& selector : additionPowerUpSelectors) {
        if (Vesk::PowerUp* p = selector.Value()) powerUps.emplace_back(p);
    }
}

// Walks the recorded subscriptions rather than powerUps, because InjectPowerUp may have replaced
// that list since attaching.
void PowerupViewTimer::DetachFromPowerup() {
    for (const auto& p : attached) {
        if (Vesk::PowerUp* up = p.Get()) up->OnChanged.Remove(this, "OnPowerUpChanged");
    }
    attached.clear();
}

void PowerupViewTimer::AttachToPowerup() {
    for (Vesk::PowerUp* p : PowerUps()) {
        // Removing first leaves a single handler when attaching runs twice or one power-up is
        // listed twice.
        p->OnChanged.Remove(this, "OnPowerUpChanged");
        p->OnChanged.Add(this, "OnPowerUpChanged", [this](Vesk::PowerUp&, const std::string& word) { OnPowerUpChanged(word); });
        attached.emplace_back(p);
    }
    // The target has to be set first, since UpdateAll draws from it; the empty word asks for a
    // full refresh with an instant scale.
    UpdateTarget();
    UpdateAll(std::string());
}

void PowerupViewTimer::OnPowerUpChanged(const std::string& word) {
    if (word == "state") UpdateTarget();
    UpdateAll(word);
}

void PowerupViewTimer::UpdateTarget() {
    Vesk::PowerUp* best = nullptr;
    for (Vesk::PowerUp* p : PowerUps()) {
        // The strict comparison keeps the earlier of equals: running factors 2, 3 and 3 select the
        // second.
        if (p->Activated() && (!best || p->factor.Value() > best->factor.Value())) best = p;
    }
    if (!best) {
        const auto all = PowerUps();
        if (!all.empty()) best = all.front();
    }
    target = Engine::Ref<Vesk::PowerUp>(best);
}

void PowerupViewTimer::UpdateAll(const std::string& word) {
    if (word == "state" || word.empty()) {
        bool running = false;
        for (Vesk::PowerUp* p : PowerUps()) running = running || p->Activated();
        if (PowerupViewCommon* c = Common()) c->Scale(running, word.empty());
    }
    // Visibility is settled above this check, so a badge with an empty list is still scaled away.
    if (!target) return;
    if (word == "state" || word.empty()) {
        UpdateTime();
        UpdateTimerText();
    } else if (word == "progress") {
        UpdateTime();
    }
}

void PowerupViewTimer::UpdateTime() {
    Vesk::PowerUp* p = target.Get();
    if (!p) return;
    const double full = p->FinalDuration().Value();
    // With 30 remaining of 120 the ring is 0.25; a duration of zero gives 0 instead of a division.
    SetTimeFillFactor(full > 0.0 ? static_cast<float>(p->Remaining().Value() / full) : 0.0f);
}

void PowerupViewTimer::UpdateTimerText() {
    Vesk::PowerUp* p = target.Get();
    Engine::UI::Text* text = timer.Get();
    if (p && text) text->SetText(p->RemainingString());
}

void PowerupViewTimer::OnEnable() {
    PowerupViewBase::OnEnable();
    if (textRoutine.IsRunning()) StopCoroutine(textRoutine);
    textRoutine = StartCoroutine(WriteEverySecond(Engine::Ref<PowerupViewTimer>(this)));
}

void PowerupViewTimer::OnDisable() {
    PowerupViewBase::OnDisable();
    if (textRoutine.IsRunning()) StopCoroutine(textRoutine);
}

/*
 * Turns a press into a prize in three stages: a gate, a weighted draw and an animated turn. Spin
 * goes through a rewarded video and DoFreeSpin through the manager's free flag; both end in
 * DoSpin, which fixes the winner before the wheel moves, and OnTurnEnd pays it. The clickable flag
 * is held false from the press to the end of the turn, so a path that stops early has to set it
 * again. View i and manager slot i stand for the same wheel position.
 */
#include "ui/popups/SpinPopup.h"

#include <cmath>

#include "foundation/binding/BindableObjects.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Random.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "platform/tween/TransformTweens.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "ui/popups/RewardPopup.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(SpinPopup) {
    reflect.Base<Popup>();
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(items);
    ENGINE_FIELD(spin);
    reflect.Property("manager", &SpinPopup::Manager);
    ENGINE_PROPERTY(EnableSpin);
    ENGINE_PROPERTY(DisableSpin);
    ENGINE_PROPERTY(FreeSpin);
    ENGINE_PROPERTY(SpinCountText);
    ENGINE_METHOD(Spin);
    ENGINE_METHOD(DoFreeSpin);
}

namespace {

void PlayButtonSound() {
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

RewardType RewardFor(SpinType type) {
    switch (type) {
        case SpinType::Diamond:
            return RewardType::Diamond;
        case SpinType::TimeTravel:
            return RewardType::Gold;
        case SpinType::MoneyBoost:
            return RewardType::MoneyBoost;
    }
    return RewardType::Gold;
}

}  // namespace

// Walks the running sum in wheel order. With weights {10, 0, 30}, r = 10 gives slot 0 because the
// sum meets r exactly, and r = 10.5 passes the empty slot and gives slot 2 at sum 40.
std::size_t SpinPopup::WinnerFor(const std::vector<float>& weights, float r) {
    float sum = 0.0f;
    for (std::size_t j = 0; j < weights.size(); ++j) {
        // A slot of weight 0 adds nothing to the sum and would tie with the slot before it at that
        // slot's upper boundary: it must never win.
        if (weights[j] <= 0.0f) continue;
        sum += weights[j];
        if (sum >= r) return j;
    }
    return 0;
}

// A free spin stands in for a ready video but not for the count: with no counted spin left this is
// false.
bool SpinPopup::EnableSpin() const {
    SpinDataManager* m = Manager();
    if (!m || m->SpinCount().Value() <= 0) return false;
    return Mediation::IsRewardedAvailable() || m->IsFreeSpin();
}

bool SpinPopup::FreeSpin() const {
    SpinDataManager* m = Manager();
    return m && m->IsFreeSpin();
}

std::string SpinPopup::SpinCountText() const {
    SpinDataManager* m = Manager();
    return m ? m->SpintCountString() : std::string();
}

Engine::Any SpinPopup::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& SpinPopup::BindingFilters() const {
    static const std::vector<std::string> filters{"default", "progress", "upgrade"};
    return filters;
}

void SpinPopup::TriggerChanged() { OnDataChangedEvent.Invoke(this, 1, GetData()); }

void SpinPopup::Subscribe() {
    if (SpinDataManager* m = Manager()) {
        // Removing first keeps a single registration when the popup is shown again without a
        // dismissal between.
        m->OnChanged.Remove(this, "TriggerChanged");
        m->OnChanged.Add(this, "TriggerChanged", [this] { TriggerChanged(); });
    }
}

void SpinPopup::Unsubscribe() {
    if (SpinDataManager* m = SpinDataManager::Instance()) m->OnChanged.Remove(this, "TriggerChanged");
}

void SpinPopup::OnBeginShow(const Engine::Any& data, bool animated) {
    Popup::OnBeginShow(data, animated);
    clickable = false;
    Subscribe();
    SpinDataManager* m = Manager();
    for (std::size_t i = 0; i < items.size(); ++i) {
        SpinItemView* view = items[i].Get();
        if (!view) continue;
        SpinItemData* slot = m ? m->Item(i) : nullptr;
        // The order matters: the view gets its slot, the slot sets its bonus, and the refresh
        // comes last to pick both up.
        view->SetData(slot);
        if (slot) slot->SetBonusValue();
        view->TriggerChanged(1);
    }
    TriggerChanged();
}

void SpinPopup::OnShown() {
    Popup::OnShown();
    clickable = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySpinFinishSound();
}

void SpinPopup::OnBeginDismiss(bool animated, float duration) {
    Popup::OnBeginDismiss(animated, duration);
    Unsubscribe();
}

// Covers a popup destroyed without a dismissal, which would leave its callback in the manager with
// a dead this.
void SpinPopup::OnDestroy() { Unsubscribe(); }

void SpinPopup::OnCloseButtonClicked() {
    if (clickable) Popup::OnCloseButtonClicked();
}

void SpinPopup::OnCloseByBackPhysics() {
    if (clickable) Popup::OnCloseByBackPhysics();
}

void SpinPopup::Spin() {
    SpinDataManager* m = Manager();
    if (!clickable || !m || m->SpinCount().Value() <= 0) return;
    // Locked before the video is requested: a failure callback that ran at once would otherwise
    // have its unlock overwritten.
    clickable = false;
    Analytics::OnVideoAttempt(Mediation::RewardType::Spin);
    Engine::Ref<SpinPopup> self(this);
    auto reopen = [self] {
        if (SpinPopup* popup = self.Get()) popup->clickable = true;
    };
    Mediation::ShowRewardedVideoIfAvailable(
        Mediation::RewardType::Spin,
        [self] {
            SpinPopup* popup = self.Get();
            if (!popup) return;
            if (SpinDataManager* manager = popup->Manager()) {
                // The count drops when the video completes, not on the press, so a failed attempt
                // costs no spin.
                manager->SetSpinCount(Vesk::SecuredInt(manager->SpinCount().Value() - 1));
            }
            popup->DoSpin();
        },
        reopen, reopen);
    PlayButtonSound();
}

void SpinPopup::DoFreeSpin() {
    SpinDataManager* m = Manager();
    if (!clickable || !m || !m->IsFreeSpin()) return;
    clickable = false;
    m->SetIsFreeSpin(false);
    DoSpin();
    PlayButtonSound();
}

float SpinPopup::Draw(float min, float max) const {
    return randomRange ? randomRange(min, max) : Engine::Random::Range(min, max);
}

void SpinPopup::DoSpin() {
    std::vector<float> weights;
    weights.reserve(items.size());
    float total = 0.0f;
    for (const auto& item : items) {
        SpinItemView* view = item.Get();
        SpinItemData* slot = view ? view->Data() : nullptr;
        const float w = slot ? slot->probability.AsFloat() : 0.0f;
        weights.push_back(w);
        total += w;
    }
    // The slot is drawn first and the angle second, even when all weights are zero; a scripted
    // source has to answer in that order.
    const float r = Draw(0.0f, total);
    const std::size_t winner = total > 0.0f ? WinnerFor(weights, r) : 0;

    const float centre = 60.0f * static_cast<float>(winner);
    // Slots sit 60° apart, so a spread of 25° stops at least 5° short of the border. For winner 2
    // the centre is 120 and theta lies in 95 to 145; less eight full turns, endAngle lies in -2785
    // to -2735.
    const float theta = Draw(centre - 25.0f, centre + 25.0f);
    endAngle = theta - 2880.0f;
    elapsed = 0.0f;
    tickAngle = 0.0f;
    ticks = 0;
    clickable = false;
    Engine::Transform* wheel = spin.Get();
    if (!wheel) {
        OnTurnEnd(winner);
        return;
    }
    // The turn is relative, so the wheel has to start from zero for endAngle to point at the
    // winner.
    wheel->SetLocalRotation(Engine::Quaternion::identity());
    Engine::Ref<SpinPopup> self(this);
    Engine::Tween::LocalRotateBy(*wheel, Engine::Vector3(0.0f, 0.0f, endAngle), SpinSeconds)
        .SetEase(curve)
        .SetUpdate(true)
        .OnUpdate([self] {
            if (SpinPopup* popup = self.Get()) popup->OnTurnStep();
        })
        .OnComplete([self, winner] {
            if (SpinPopup* popup = self.Get()) popup->OnTurnEnd(winner);
        });
}

// Works out the angle from its own clock; curve and duration must match the tween's, or the ticks
// drift from the picture.
void SpinPopup::OnTurnStep() {
    clickable = false;
    elapsed += Engine::Time::unscaledDeltaTime();
    const float p = curve.Evaluate(elapsed / SpinSeconds);
    const float travelled = p * endAngle;
    // Angles run negative. The mark moves to the angle reached, not to a multiple of 60: after a
    // step from 0 to -70 the next tick waits for -130, and a long frame covering 200° ticks once.
    if (travelled - tickAngle <= -60.0f) {
        tickAngle = travelled;
        ++ticks;
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySpinSound();
    }
}

void SpinPopup::OnTurnEnd(std::size_t winner) {
    SpinDataManager* m = Manager();
    SpinItemData* won = m ? m->Item(winner) : nullptr;
    // With no slot to pay, the lock is still lifted, or the close button and back key would stay
    // dead.
    if (!won) {
        clickable = true;
        return;
    }
    const RewardType kind = RewardFor(won->type);
    for (std::size_t i = 0; i < m->Length(); ++i) {
        if (SpinItemData* slot = m->Item(i)) slot->OnSpinned(*won);
    }
    for (const auto& item : items) {
        if (SpinItemView* view = item.Get()) view->TriggerChanged(1);
    }
    Vesk::SecuredDouble duration(0.0);
    if (auto* boost = dynamic_cast<SpinDataMoneyBoost*>(won)) duration = boost->Duration();
    RewardPopup::Show(kind, won->BonusValue, duration, won->icon, true);
    if (auto* jackpot = dynamic_cast<SpinItemDataJackpot*>(won)) {
        // Told after RewardPopup has been given the bonus, since a change made here any earlier
        // would alter the prize. The view was refreshed before this call, so it is refreshed
        // again.
        jackpot->OnReceivedBonus();
        for (std::size_t i = 0; i < items.size(); ++i) {
            SpinItemView* view = items[i].Get();
            if (view && view->Data() == jackpot) view->TriggerChanged(1);
        }
    }
    clickable = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySpinFinishSound();
}

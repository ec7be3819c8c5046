#pragma once
// SpinPopup: the prize wheel. Opened without data (PopupController::ShowSpinPopup).
// - While showing, while a video is pending and while the wheel turns, nothing is clickable:
//   spin, free spin, close and the back key are ignored then.
// - Spin: one counted spin for a completed video (RewardType Spin); DoFreeSpin: the one free
//   spin of the installation, no video.
// - DoSpin: a weighted draw over the slots' probabilities (WinnerFor: the first slot whose running
//   sum reaches r, r uniform in [0, total]; zero weights never win, all zero gives slot 0), then a
//   3 s turn of `spin` by (θ - 2880)° about z, θ uniform within ±25° of the winner's 60° · j,
//   eased by `curve`, on unscaled time like every popup animation, with a tick sound per 60° of
//   travel. When it stops the prize goes through RewardPopup, which grants it.
// The random source is a member so that tests can script the draw.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/AnimationCurve.h"
#include "ui/popups/Popup.h"
#include "ui/popups/SpinDataManager.h"
#include "ui/popups/SpinItemView.h"

class SpinPopup : public Popup, public IDataProvider {
public:
    static constexpr float SpinSeconds = 3.0f;

    SpinPopup() = default;
    SpinPopup(const SpinPopup& other)
        : Popup(other), items(other.items), spin(other.spin), curve(other.curve), randomRange(other.randomRange) {}

    std::vector<Engine::Ref<SpinItemView>> items;
    Engine::Ref<Engine::Transform> spin;
    Engine::AnimationCurve curve = Engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    bool clickable = false;
    // A uniform draw in [min, max], both ends possible.
    std::function<float(float, float)> randomRange;

    SpinDataManager* Manager() const { return SpinDataManager::Instance(); }
    bool EnableSpin() const;
    bool DisableSpin() const { return !EnableSpin(); }
    bool FreeSpin() const;
    // The counter's text: the spins left, or the time to the next refill.
    std::string SpinCountText() const;
    bool Clickable() const { return clickable; }
    // Ticks of the turn in progress (or the last one).
    int Ticks() const { return ticks; }

    void Spin();
    void DoFreeSpin();
    void DoSpin();
    // The close button and the back key: only while clickable.
    void OnCloseButtonClicked() override;
    void OnCloseByBackPhysics() override;
    void TriggerChanged();

    // The slot a draw r falls on, for the weights in wheel order.
    static std::size_t WinnerFor(const std::vector<float>& weights, float r);

    DataChangedEvent OnDataChangedEvent;
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(SpinPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
    void OnShown() override;
    void OnBeginDismiss(bool animated, float duration) override;
    void OnDestroy() override;

private:
    float Draw(float min, float max) const;
    void OnTurnStep();
    void OnTurnEnd(std::size_t winner);
    void Subscribe();
    void Unsubscribe();

    float elapsed = 0.0f;
    float endAngle = 0.0f;
    float tickAngle = 0.0f;
    int ticks = 0;
};

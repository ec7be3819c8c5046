#pragma once
// RewardPopup: the one popup through which the prize wheel, the shop and the purchase effects
// show (and, with autoAdd, grant) a reward.
// - Gold / Diamond: with autoAdd the current world gains `value` at once; the coins or gems that
//   fly to the header are prepared held (the header stays short by the amount until the first one
//   lands) and are played when the popup is dismissed, however that happens, once.
// - MoneyBoost: with autoAdd the world's gold power-up is extended by `duration` seconds
//   (started for exactly that long when it is off); a world without one grants nothing and logs
//   an error.
// RewardType is this popup's own kind of reward, apart from the advert layer's reason of a video.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "ui/popups/Popup.h"

enum class RewardType : std::int32_t { Gold = 0, Diamond = 1, MoneyBoost = 2 };

ENGINE_DESCRIBE_ENUM(RewardType, Gold, Diamond, MoneyBoost);

struct RewardData {
    RewardType type = RewardType::Gold;
    Vesk::SecuredDouble value;
    Vesk::SecuredDouble duration;
    Engine::MediaRef icon;
    bool autoAdd = false;
};

class RewardPopup : public Popup, public IDataProvider {
public:
    RewardPopup() = default;
    RewardPopup(const RewardPopup& other) : Popup(other), goldIcon(other.goldIcon) {}

    static RewardPopup* Show(RewardType type, Vesk::SecuredDouble value, Vesk::SecuredDouble duration,
                             Engine::MediaRef icon, bool autoAdd);

    Engine::Ref<Engine::UI::Image> goldIcon;

    const RewardData& Data() const { return data; }
    // The held flight, until the popup's dismissal plays it.
    const Engine::Tween::Sequence& Effect() const { return effect; }
    bool ShowGoldContainer() const { return data.type == RewardType::Gold; }
    bool ShowDiamondContainer() const { return data.type == RewardType::Diamond; }
    bool ShowMoneyBoostContainer() const { return data.type == RewardType::MoneyBoost; }
    // The boost's duration as a time text, for the money-boost container.
    std::string DurationString() const;
    std::string ValueString() const;

    DataChangedEvent OnDataChangedEvent;
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(RewardPopup); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnBeginShow(const Engine::Any& data, bool animated) override;
    void OnBeginDismiss(bool animated, float duration) override;

private:
    void BonusEffect();
    void PlayHeldEffect();

    RewardData data;
    Engine::Tween::Sequence effect;
};

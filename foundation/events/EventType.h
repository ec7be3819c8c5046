#pragma once
// Vesk::EventType: the keys of the process-wide event bus (EventDispatcher.h). The three purchase
// keys carry the product id (text) as payload, every other key none. Values are stored and wired
// by name in scenes, so they never change; None is never raised and marks an unresolved listener.
//
// EventTypeComparer: keys are equal when their values are; a key's hash is its value.
#include <cstddef>
#include <cstdint>

#include "platform/runtime/EnumInfo.h"

namespace Vesk {

enum class EventType : std::int32_t {
    LanguageChanged = -5,
    None = 0,
    GdprChanged = 1,
    MopubInitialized = 2,
    RewardedAvailabilityChanged = 3,
    AdsAudioStart = 4,
    AdsAudioFinish = 5,
    FirstMoveTutorialCompleted = 6,
    StoreInitialized = 7,
    PurchaseStart = 8,
    PurchaseSuccess = 9,
    PurchaseFinish = 10,
    IapRestoreStart = 11,
    IapRestoreFinish = 12,
    Bootstraped = 13,
    GoldChanged = 14,
    LevelChanged = 15,
    XpChanged = 16,
    DiamondChanged = 17,
};
ENGINE_DESCRIBE_ENUM(EventType, LanguageChanged, None, GdprChanged, MopubInitialized, RewardedAvailabilityChanged,
                     AdsAudioStart, AdsAudioFinish, FirstMoveTutorialCompleted, StoreInitialized, PurchaseStart,
                     PurchaseSuccess, PurchaseFinish, IapRestoreStart, IapRestoreFinish, Bootstraped, GoldChanged,
                     LevelChanged, XpChanged, DiamondChanged)

struct EventTypeComparer {
    bool operator()(EventType a, EventType b) const { return a == b; }
    std::size_t operator()(EventType key) const {
        return static_cast<std::size_t>(static_cast<std::int32_t>(key));
    }
};

}  // namespace Vesk

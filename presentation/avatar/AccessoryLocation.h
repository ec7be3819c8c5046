#pragma once
// AccessoryLocation: where on the avatar an accessory model is attached.
#include <cstdint>

#include "platform/runtime/EnumInfo.h"

enum class AccessoryLocation : std::int32_t {
    None = 0,
    Glasses = 1,
    EaringLeft = 2,
    EaringRight = 3,
    Necklace = 4,
    WristLeft = 5,
    WristRight = 6,
    Head = 7
};
ENGINE_DESCRIBE_ENUM(AccessoryLocation, None, Glasses, EaringLeft, EaringRight, Necklace, WristLeft, WristRight, Head)

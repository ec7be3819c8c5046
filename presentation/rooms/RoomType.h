#pragma once
// RoomType: the rooms of the visual world; the aspect rooms carry their aspect's AspectType number.
#include <cstdint>

#include "platform/runtime/EnumInfo.h"

enum class RoomType : std::int32_t { None = 0, Health = 100, Career = 200, Social = 300, Living = 999 };
ENGINE_DESCRIBE_ENUM(RoomType, None, Health, Career, Social, Living)

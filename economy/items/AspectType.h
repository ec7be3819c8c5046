#pragma once
// AspectType: the three aspects of life of a world. The values are stored in content and saves,
// so they never change.
#include <cstdint>

#include "platform/runtime/EnumInfo.h"

enum class AspectType : std::int32_t { None = 0, Health = 100, Career = 200, Social = 300 };
ENGINE_DESCRIBE_ENUM(AspectType, None, Health, Career, Social)

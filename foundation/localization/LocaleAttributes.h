#pragma once
// Markers of the localisation data, read only by editor tooling:
// - LocaleKeyAttribute on a field that holds a translation key (Upgradable.nameKey, ...): the
//   inspector's key picker, its colour (white by default), whether the key may be typed in, and
//   the label width.
// - LocaleCategoryAttribute on a field that holds a category name.
// LocaleListener is a scene component kept for the scenes that carry it; it does nothing.
#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/runtime/Attribute.h"

class LocaleKeyAttribute : public Engine::Attribute {
public:
    static constexpr Engine::Color DefaultColor = Engine::Color(1.0f, 1.0f, 1.0f, 1.0f);

    Engine::Color color = DefaultColor;
    bool editable = false;
    float labelWidth = 0.0f;
};

class LocaleCategoryAttribute : public Engine::Attribute {};

class LocaleListener : public Engine::Behaviour {};

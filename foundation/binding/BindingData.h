#pragma once
// BindingData: one typed value of a translation table (a text, a number, a vector, a colour, a
// flag or a media item), stored in text form so that translators edit every kind alike.
//
// Value() by kind:
//   Text (and any value outside the list)  `text` (std::string)
//   Asset                                  `asset` (Engine::MediaRef: a sprite, font, material...)
//   Float                                  `text` read as an invariant float; 0 when it does not read
//   Int                                    `text` read as an int32_t; 0 when it does not read
//   Bool                                   true exactly when `text` is "1"
//   Vector2, Vector3, Vector4              `text` read as Extensions::ToVector2/3/4 ("1|2|3")
//   Color                                  as Vector4, read as red, green, blue, alpha
// Bad texts never fail or log: they give 0, the zero vector or false.
//
// LocaleEntry: a full key ("Main/Whoops") and its data. The data may be absent (an entry authored
// without a value); Value() is then none and CopyFrom creates it.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/assets/MediaRef.h"
#include "platform/runtime/Any.h"
#include "platform/runtime/EnumInfo.h"

class BindingData {
public:
    enum class Kind : std::int32_t {
        Text = 0,
        Asset = 1,
        Float = 2,
        Vector2 = 3,
        Vector3 = 4,
        Vector4 = 5,
        Color = 6,
        Bool = 7,
        Int = 8,
    };

    Kind kind = Kind::Text;
    std::string text;
    Engine::MediaRef asset;

    Engine::Any Value() const;
    BindingData Clone() const { return *this; }
    void CopyFrom(const BindingData& other);
};

ENGINE_DESCRIBE_ENUM(BindingData::Kind, Text, Asset, Float, Vector2, Vector3, Vector4, Color, Bool, Int);

class LocaleEntry {
public:
    std::string key;
    std::optional<BindingData> data;

    Engine::Any Value() const { return data ? data->Value() : Engine::Any(); }
    void CopyFrom(const LocaleEntry& other);
};

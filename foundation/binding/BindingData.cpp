/*
 * Turns the stored form of a translation entry into a boxed value of the C++ type that its kind
 * names, and copies entries into one another. The text is parsed again on each read and nothing is
 * cached, so an edit to the text or kind shows at the next Value().
 */
#include "foundation/binding/BindingData.h"

#include "foundation/scene/Extensions.h"
#include "platform/assets/AssetValues.h"
#include "platform/math/Color.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(BindingData) {
    ENGINE_SERIALIZE_FIELD(kind);
    ENGINE_SERIALIZE_FIELD(text);
    ENGINE_SERIALIZE_FIELD(asset);
    reflect.Factory();
}

ENGINE_REFLECT(LocaleEntry) {
    ENGINE_SERIALIZE_FIELD(key);
    ENGINE_SERIALIZE_FIELD(data);
    reflect.Factory();
}

Engine::Any BindingData::Value() const {
    switch (kind) {
        case Kind::Asset:
            return Engine::Any(asset);
        case Kind::Float: {
            float value = 0.0f;
            // The parser's verdict picks the result, so whatever a failed read leaves in value is
            // dropped.
            return Engine::Any(Engine::TryParseFloat(text, value) ? value : 0.0f);
        }
        case Kind::Int: {
            std::int32_t value = 0;
            return Engine::Any(Engine::TryParseInt32(text, value) ? value : 0);
        }
        case Kind::Bool:
            return Engine::Any(text == "1");
        case Kind::Vector2:
            return Engine::Any(Extensions::ToVector2(text));
        case Kind::Vector3:
            return Engine::Any(Extensions::ToVector3(text));
        case Kind::Vector4:
            return Engine::Any(Extensions::ToVector4(text));
        case Kind::Color:
            return Engine::Any(Engine::Color(Extensions::ToVector4(text)));
        case Kind::Text:
        default:
            return Engine::Any(text);
    }
}

void BindingData::CopyFrom(const BindingData& other) {
    kind = other.kind;
    text = other.text;
    asset = other.asset;
}

void LocaleEntry::CopyFrom(const LocaleEntry& other) {
    // Created before the copy, so data is present after the call even when other has none: it is
    // then reset to an empty Text value. The key is left alone.
    if (!data) data.emplace();
    if (other.data) {
        data->CopyFrom(*other.data);
    } else {
        *data = BindingData();
    }
}

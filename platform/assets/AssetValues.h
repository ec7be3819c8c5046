#pragma once
// Reading the field values of data assets from their JSON content.
//
// The reflection registry knows each field's name and exact type but not how to read that type
// from JSON, so every field type has a reader here, keyed by its exact runtime type. Readers for
// the plain types are built in; the others are derived from the type when an asset or record
// class registers its fields with SerializeField (in place of reflect.Field):
//
//     ENGINE_REFLECT(Inventory) {
//         reflect.Base<Engine::Asset>();
//         ENGINE_SERIALIZE_FIELD(products);
//         ENGINE_SERIALIZE_FIELD(subscriptionHandler);
//         Engine::SerializeField(reflect, "default", &Inventory::_default);  // a name of its own
//         reflect.Factory();
//     }
//
// What the content holds for each kind of field:
// - bool: true/false. Integers (8 to 64 bits, signed and unsigned): a JSON integer within the
//   type's range. float, double: any JSON number. std::string: a text.
// - Enumerations (registered or described, platform/runtime/EnumInfo.h): the value's name
//   (exact spelling), or an integer within the underlying type's range (flag combinations).
// - Records (classes registered in the reflection registry, e.g. a plain serialised struct): an
//   object of field name to value; the fields of its base classes count too. Fields the object
//   does not name keep their current value (the record's defaults).
// - std::vector<T>: an array; each element starts from a default T. std::optional<T>: null for
//   none, else a T.
// - Ref<T> to a data asset (T an asset class or an interface that assets implement): the
//   referenced asset's resource name, resolved and loaded on load (cycles are fine); null for
//   none.
// - MediaRef (sprites, materials, clips, templates): the item's name as a text, null for none.
// - Vector2, Vector3, Vector4: {"x": .., "y": .., ...} or an array [x, y, ...]; Color: {"r", "g",
//   "b", "a"} (a defaults to 1) or [r, g, b(, a)].
// - Any other type: a reader registered with RegisterReader (for example the economy's secured
//   numbers), which also replaces a derived reader.
//
// A value that does not fit its field (wrong JSON kind, out of range, unknown enum name, unknown
// field of a record, missing referenced asset) is reported on the error channel as
// "<file>: field '<path>': <problem>" and that field keeps its current value; the rest of the
// content is still read. In lists, an element that cannot be read stays a default element, so
// the positions of the others do not shift.
//
// Registration is thread-safe and may run during static initialisation in any order.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// Declarations only: the readers' bodies that look into JSON live in the loader sources, so that
// a class that declares its asset fields does not compile the JSON library.
#include <nlohmann/json_fwd.hpp>

#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"

namespace Engine {

class Asset;

// The file being read, the path of the field being read in it, and the way to other assets.
class AssetReadContext {
public:
    // `resolve` loads an asset by resource name, as the given class when the content names none;
    // null when it cannot be loaded.
    using Resolver = std::function<Asset*(const std::string& name, std::type_index requested)>;
    AssetReadContext(std::string file, Resolver resolve);

    const std::string& File() const { return file_; }
    // "products[2].price"; empty at the top.
    std::string FieldPath() const;

    // Logs "<file>: field '<path>': <problem>" (or "<file>: <problem>" at the top).
    void Error(std::string_view problem);
    int ErrorCount() const { return errors_; }

    void PushField(std::string_view name);
    void PushIndex(std::size_t index);
    void Pop();

    // The asset of that resource name, loaded if needed; null (with an error) when missing.
    Asset* ResolveAsset(const std::string& resourceName, std::type_index requested);

private:
    std::string file_;
    Resolver resolve_;
    std::vector<std::string> path_;
    int errors_ = 0;
};

// Reads `json` into the value at `value` (an object of the reader's type). Returns false, having
// reported why, when the value was left unchanged.
using AssetValueReader = std::function<bool(const nlohmann::json& json, void* value, AssetReadContext& context)>;

namespace AssetValues {

// `custom` readers replace whatever is there; derived ones never replace an existing reader.
void SetReader(std::type_index type, AssetValueReader reader, bool custom);
std::shared_ptr<const AssetValueReader> FindReader(std::type_index type);

// Reads into a value of exactly `type`; reports and returns false when no reader exists.
bool ReadValue(const nlohmann::json& json, std::type_index type, void* value, AssetReadContext& context);

// Fills the fields of `target` (described by `info` and its bases) from a JSON object.
bool ReadFields(const nlohmann::json& json, const InstancePtr& target, const ClassInfo& info,
                AssetReadContext& context);

template <class T>
void RegisterReader(std::function<bool(const nlohmann::json&, T&, AssetReadContext&)> read) {
    SetReader(
        typeid(T),
        [read = std::move(read)](const nlohmann::json& json, void* value, AssetReadContext& context) {
            return read(json, *static_cast<T*>(value), context);
        },
        true);
}

namespace Detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Element = T;
};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Element = T;
};

bool ReadEnum(const nlohmann::json& json, std::type_index type, bool isUnsigned, int size, std::int64_t& raw,
              AssetReadContext& context);
bool ReadRecord(const nlohmann::json& json, const InstancePtr& target, std::type_index type,
                AssetReadContext& context);
// The asset named by a JSON text (or null), checked to be a T by `matches`.
bool ReadAssetName(const nlohmann::json& json, Asset*& asset, bool (*matches)(Asset*), std::type_index requested,
                   const std::string& wanted, AssetReadContext& context);
void BadKind(const nlohmann::json& json, std::string_view expected, AssetReadContext& context);
bool IsNull(const nlohmann::json& json);
// An array: `begin` gets its size, then `each` every element in order, with the element's index on
// the context's path. Anything else is reported and gives false.
bool ForEachElement(const nlohmann::json& json, AssetReadContext& context, const std::function<void(std::size_t)>& begin,
                    const std::function<void(const nlohmann::json&)>& each);
// typeid(Asset), taken where Asset is complete (a template of this header may not see it so).
std::type_index AssetType();

}  // namespace Detail

// Derives and registers the reader of T (and of the types it is made of).
template <class T>
void Register() {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_arithmetic_v<V> || std::is_same_v<V, std::string> || std::is_same_v<V, MediaRef>) {
        return;  // built in
    } else if constexpr (Detail::IsVector<V>::value) {
        using E = typename Detail::IsVector<V>::Element;
        static_assert(std::is_default_constructible_v<E>, "list elements start from a default value");
        Register<E>();
        SetReader(
            typeid(V),
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                V list;
                const bool read = Detail::ForEachElement(
                    json, context, [&](std::size_t size) { list.reserve(size); },
                    [&](const nlohmann::json& item) {
                        E element{};
                        ReadValue(item, typeid(E), &element, context);
                        list.push_back(std::move(element));
                    });
                if (!read) return false;
                *static_cast<V*>(value) = std::move(list);
                return true;
            },
            false);
    } else if constexpr (Detail::IsOptional<V>::value) {
        using E = typename Detail::IsOptional<V>::Element;
        static_assert(std::is_default_constructible_v<E>, "an optional value starts from a default value");
        Register<E>();
        SetReader(
            typeid(V),
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                auto& target = *static_cast<V*>(value);
                if (Detail::IsNull(json)) {
                    target.reset();
                    return true;
                }
                E element = target ? *target : E{};
                if (!ReadValue(json, typeid(E), &element, context)) return false;
                target = std::move(element);
                return true;
            },
            false);
    } else if constexpr (Detail::IsRef<V>::value) {
        using E = typename Detail::IsRef<V>::Element;
        SetReader(
            typeid(V),
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                Asset* asset = nullptr;
                auto matches = [](Asset* candidate) { return dynamic_cast<E*>(candidate) != nullptr; };
                // An interface cannot be made: content referenced through one must name its type.
                std::type_index requested = Detail::AssetType();
                if constexpr (std::is_base_of_v<Asset, E>) requested = typeid(E);
                if (!Detail::ReadAssetName(json, asset, matches, requested, TypeName<E>(), context)) return false;
                *static_cast<V*>(value) = asset ? Ref<E>(dynamic_cast<E*>(asset)) : Ref<E>();
                return true;
            },
            false);
    } else if constexpr (std::is_enum_v<V>) {
        Enums::Find<V>();  // a described enum registers its names now
        SetReader(
            typeid(V),
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                std::int64_t raw = 0;
                if (!Detail::ReadEnum(json, typeid(V), Enums::IsUnsigned<V>(), static_cast<int>(sizeof(V)), raw,
                                      context)) {
                    return false;
                }
                *static_cast<V*>(value) = static_cast<V>(static_cast<std::underlying_type_t<V>>(raw));
                return true;
            },
            false);
    } else {
        static_assert(std::is_class_v<V>,
                      "no reader can be derived for this field type: register one with AssetValues::RegisterReader");
        SetReader(
            typeid(V),
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                return Detail::ReadRecord(json, InstancePtr(static_cast<V*>(value)), typeid(V), context);
            },
            false);
    }
}

}  // namespace AssetValues

// reflect.Field for a field that data asset content may set: also registers its reader.
template <class C, class F, class B>
    requires(std::is_base_of_v<B, C> && !std::is_function_v<F>)
MemberBuilder<C> SerializeField(ClassBuilder<C>& reflect, std::string name, F B::*field) {
    AssetValues::Register<F>();
    return reflect.Field(std::move(name), field);
}

}  // namespace Engine

// SerializeField under the member's own name, inside a description block (as ENGINE_FIELD):
//     ENGINE_SERIALIZE_FIELD(products);
#define ENGINE_SERIALIZE_FIELD(member) \
    ::Engine::SerializeField(reflect, #member, &::Engine::ReflectionDetail::ClassOf<decltype(reflect)>::member)

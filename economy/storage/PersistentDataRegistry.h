#pragma once
// The registry of record classes that save files may hold.
//
// A save file stores a record as its class name and its named fields. Reading one builds an
// object only through this registry: a class name the registry does not know is never
// instantiated (the reader drops that entry), so a file cannot make the program build anything
// but a registered record. Each record class registers itself in a few lines next to its owner,
// in the owner's .cpp, at static initialisation:
//
//     static const bool registered = PersistentDataRegistry::Register<Upgradable::PersistentData>(
//         [](auto& record) { record.Field("currentLevel", &Upgradable::PersistentData::currentLevel); });
//
//     static const bool registeredGenerator = PersistentDataRegistry::Register<Generator::Data>(
//         [](auto& record) { record.template Base<Upgradable::PersistentData>(); });
//
// Contract:
// - The class name defaults to Engine::TypeName<R>() ("Upgradable.PersistentData"); another name
//   may be given. R must be default-constructible and derive from AbstractPersistentData.
// - Field member types: std::int32_t, bool, std::string, std::optional<std::string> (none is
//   stored as null), an enumeration (stored as a 32-bit integer), Vesk::SecuredInt, SecuredLong,
//   SecuredFloat, SecuredDouble. Anything else does not compile.
// - A class may name one registered base; its fields come first, then the class's own. Bases are
//   resolved when a record is written or read, so registrations may run in any order. A field
//   name used twice along the chain, or a base that was never registered, is a programming error
//   reported (std::logic_error) when the class is used.
// - Registering the same type or the same class name twice is a programming error
//   (std::logic_error).
// - Thread-safe; registrations live for the whole process.
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "economy/storage/AbstractPersistentData.h"
#include "economy/storage/StorageValue.h"
#include "platform/runtime/TypeName.h"

class PersistentDataRegistry {
public:
    struct FieldInfo {
        std::string name;
        // The StorageValue alternative the field holds (Int32 for enumerations).
        std::size_t kind = 0;
        // Whether null is a valid value (optional texts).
        bool nullable = false;
        std::function<StorageValue(const AbstractPersistentData&)> read;
        // Texts only: the text in place (null for none), so that writing a record copies nothing.
        std::function<const std::string*(const AbstractPersistentData&)> text;
        // Called only with a value of `kind` (or null when nullable).
        std::function<void(AbstractPersistentData&, const StorageValue&)> write;
    };

    struct RecordClass {
        std::string name;
        std::type_index type = typeid(void);
        std::optional<std::type_index> base;
        std::vector<FieldInfo> ownFields;
        std::function<std::shared_ptr<AbstractPersistentData>()> create;
    };

    template <class R>
    class Builder {
    public:
        explicit Builder(RecordClass& info) : info_(info) {}

        template <class C, class M>
            requires std::derived_from<R, C>
        Builder& Field(std::string name, M C::*member) {
            FieldInfo field;
            field.name = std::move(name);
            Describe<C, M>(field, member);
            info_.ownFields.push_back(std::move(field));
            return *this;
        }

        template <class B>
            requires(std::derived_from<R, B> && !std::same_as<R, B>)
        Builder& Base() {
            info_.base = std::type_index(typeid(B));
            return *this;
        }

    private:
        template <class C, class M>
        static void Describe(FieldInfo& field, M C::*member) {
            if constexpr (std::is_enum_v<M>) {
                static_assert(sizeof(M) <= sizeof(std::int32_t), "enumerations are stored as 32-bit integers");
                field.kind = IndexOf<std::int32_t>();
                field.read = [member](const AbstractPersistentData& r) {
                    return StorageValue(static_cast<std::int32_t>(static_cast<const C&>(r).*member));
                };
                field.write = [member](AbstractPersistentData& r, const StorageValue& v) {
                    static_cast<C&>(r).*member = static_cast<M>(std::get<std::int32_t>(v));
                };
            } else if constexpr (std::is_same_v<M, std::optional<std::string>>) {
                field.kind = IndexOf<std::string>();
                field.nullable = true;
                field.read = [member](const AbstractPersistentData& r) {
                    const auto& text = static_cast<const C&>(r).*member;
                    return text ? StorageValue(*text) : StorageValue();
                };
                field.text = [member](const AbstractPersistentData& r) -> const std::string* {
                    const auto& text = static_cast<const C&>(r).*member;
                    return text ? &*text : nullptr;
                };
                field.write = [member](AbstractPersistentData& r, const StorageValue& v) {
                    auto& text = static_cast<C&>(r).*member;
                    if (const auto* s = std::get_if<std::string>(&v)) {
                        text = *s;
                    } else {
                        text.reset();
                    }
                };
            } else {
                static_assert(std::is_same_v<M, std::int32_t> || std::is_same_v<M, bool> ||
                                  std::is_same_v<M, std::string> || std::is_same_v<M, Vesk::SecuredInt> ||
                                  std::is_same_v<M, Vesk::SecuredLong> || std::is_same_v<M, Vesk::SecuredFloat> ||
                                  std::is_same_v<M, Vesk::SecuredDouble>,
                              "record fields are 32-bit integers, booleans, texts, enumerations or secured numbers");
                field.kind = IndexOf<M>();
                field.read = [member](const AbstractPersistentData& r) {
                    return StorageValue(std::in_place_type<M>, static_cast<const C&>(r).*member);
                };
                if constexpr (std::is_same_v<M, std::string>) {
                    field.text = [member](const AbstractPersistentData& r) -> const std::string* {
                        return &(static_cast<const C&>(r).*member);
                    };
                }
                field.write = [member](AbstractPersistentData& r, const StorageValue& v) {
                    static_cast<C&>(r).*member = std::get<M>(v);
                };
            }
        }

        RecordClass& info_;
    };

    template <class R>
        requires(std::derived_from<R, AbstractPersistentData> && std::default_initializable<R>)
    static bool Register(std::string className, const std::function<void(Builder<R>&)>& describe) {
        RecordClass info;
        info.name = std::move(className);
        info.type = std::type_index(typeid(R));
        info.create = [] { return std::make_shared<R>(); };
        Builder<R> builder(info);
        if (describe) describe(builder);
        Add(std::move(info));
        return true;
    }

    template <class R, class Describe>
        requires(std::derived_from<R, AbstractPersistentData> && std::default_initializable<R>)
    static bool Register(Describe describe) {
        return Register<R>(Engine::TypeName<R>(), std::function<void(Builder<R>&)>(describe));
    }

    template <class R>
        requires(std::derived_from<R, AbstractPersistentData> && std::default_initializable<R>)
    static bool Register() {
        return Register<R>(Engine::TypeName<R>(), std::function<void(Builder<R>&)>());
    }

    // Null when the name or type is not registered.
    static const RecordClass* FindByName(std::string_view className);
    static const RecordClass* FindByType(std::type_index type);

    // Every field of the class, its bases' first; std::logic_error for a missing base, a cycle or
    // a field name used twice.
    static std::vector<const FieldInfo*> AllFields(const RecordClass& recordClass);

    template <class T>
    static constexpr std::size_t IndexOf() {
        return IndexIn<T>(std::make_index_sequence<std::variant_size_v<StorageValue>>());
    }

private:
    template <class T, std::size_t... I>
    static constexpr std::size_t IndexIn(std::index_sequence<I...>) {
        std::size_t found = std::variant_npos;
        ((std::is_same_v<T, std::variant_alternative_t<I, StorageValue>> ? (found = I, 0) : 0), ...);
        return found;
    }

    static void Add(RecordClass info);
};

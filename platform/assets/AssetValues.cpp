/*
 * Turns JSON content into typed C++ values through one process-wide table that maps a runtime type
 * to the function that reads it. ReadFields walks the keys of an object, matches each to a
 * registered field of the class or its bases, and passes the item to ReadValue, which looks up the
 * reader. Readers of lists, optionals and records come back into these functions, so nested
 * content recurses through the same table. An AssetReadContext travels with the calls: it keeps
 * the path to the current value, counts the errors and fetches referenced assets. A bad field is
 * reported and the reading goes on with the next one.
 */
#include "platform/assets/AssetValues.h"

#include <cstdint>
#include <limits>
#include <mutex>
#include <unordered_map>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/assets/Asset.h"
#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

namespace Engine {

// ---- Context ----

AssetReadContext::AssetReadContext(std::string file, Resolver resolve)
    : file_(std::move(file)), resolve_(std::move(resolve)) {}

std::string AssetReadContext::FieldPath() const {
    std::string path;
    for (const auto& part : path_) {
        // An index part such as "[2]" attaches straight to the part before it, while a field name
        // gets a dot. The parts "products", "[2]", "price" are joined in that order with a single
        // dot, before "price".
        if (!path.empty() && part.front() != '[') path += '.';
        path += part;
    }
    return path;
}

void AssetReadContext::Error(std::string_view problem) {
    // Counted even for errors deep inside a list or record. ReadFields returns true after a field
    // has failed, so the count is what tells a caller that something was left out.
    ++errors_;
    if (path_.empty()) {
        Log::Error(fmt::format("{}: {}", file_, problem));
    } else {
        Log::Error(fmt::format("{}: field '{}': {}", file_, FieldPath(), problem));
    }
}

// Each push needs its own Pop once the value has been read, on failure as well. A missed one would
// put a stale part into the path of every later error.
void AssetReadContext::PushField(std::string_view name) { path_.emplace_back(name); }
void AssetReadContext::PushIndex(std::size_t index) { path_.push_back(fmt::format("[{}]", index)); }
void AssetReadContext::Pop() {
    if (!path_.empty()) path_.pop_back();
}

// The error is logged here, under the path of the field that holds the reference, so callers just
// pass the null on. An empty resolver counts as an asset that cannot be loaded.
Asset* AssetReadContext::ResolveAsset(const std::string& resourceName, std::type_index requested) {
    Asset* asset = resolve_ ? resolve_(resourceName, requested) : nullptr;
    if (!asset) Error(fmt::format("the referenced asset \"{}\" cannot be loaded", resourceName));
    return asset;
}

namespace AssetValues {

namespace {

// The words carry their own article because they are put straight into messages: 1.5 for an int
// field gives "expected an integer, got a number". Binary and discarded values fall to the default
// case.
std::string KindOf(const nlohmann::json& json) {
    switch (json.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "a bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "an integer";
        case nlohmann::json::value_t::number_float: return "a number";
        case nlohmann::json::value_t::string: return "a text";
        case nlohmann::json::value_t::array: return "an array";
        case nlohmann::json::value_t::object: return "an object";
        default: return "an unsupported value";
    }
}

// Registers the range-checked reader of one integer type. A number written with a fraction or
// exponent, such as 5.0, is stored as a float by the JSON library and is refused, even when its
// value is whole.
template <class I>
void AddInteger(std::unordered_map<std::type_index, std::shared_ptr<const AssetValueReader>>& table) {
    table[typeid(I)] = std::make_shared<const AssetValueReader>(
        [](const nlohmann::json& json, void* value, AssetReadContext& context) {
            if (!json.is_number_integer()) {
                Detail::BadKind(json, "an integer", context);
                return false;
            }
            // The parser stores non-negative integers as unsigned and negative ones as signed, so
            // each form is compared in its own 64-bit type and nothing wraps before the check. For
            // unsigned char, 300 fails 300 <= 255.
            bool fits = false;
            if (json.is_number_unsigned()) {
                fits = json.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<I>::max());
            } else {
                const auto v = json.get<std::int64_t>();
                if constexpr (std::is_signed_v<I>) {
                    fits = v >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
                           v <= static_cast<std::int64_t>(std::numeric_limits<I>::max());
                } else {
                    // The sign is tested before the cast: -1 turned into an unsigned 64-bit number
                    // would be the largest one, and would pass for a 64-bit type.
                    fits = v >= 0 && static_cast<std::uint64_t>(v) <= std::numeric_limits<I>::max();
                }
            }
            if (!fits) {
                context.Error(fmt::format("{} is out of the range of {}", json.dump(), TypeName<I>()));
                return false;
            }
            *static_cast<I*>(value) =
                json.is_number_unsigned() ? static_cast<I>(json.get<std::uint64_t>()) : static_cast<I>(json.get<std::int64_t>());
            return true;
        });
}

template <class F>
void AddFloat(std::unordered_map<std::type_index, std::shared_ptr<const AssetValueReader>>& table) {
    table[typeid(F)] = std::make_shared<const AssetValueReader>(
        [](const nlohmann::json& json, void* value, AssetReadContext& context) {
            // Integers count as numbers here, so 3 is accepted for a float field and read as 3.0.
            if (!json.is_number()) {
                Detail::BadKind(json, "a number", context);
                return false;
            }
            *static_cast<F*>(value) = static_cast<F>(json.get<double>());
            return true;
        });
}

// Reads the float members named `names` from an object, or by position from an array; members
// the content leaves out keep their values.
bool ReadFloats(const nlohmann::json& json, std::initializer_list<std::pair<const char*, float*>> members,
                std::size_t required, AssetReadContext& context) {
    // Works on copies of the current values and writes them back only at the end, so an error
    // halfway leaves the target untouched. `required` applies to arrays alone: the object {"y": 5}
    // read over (1, 2) gives (1, 5), but the array [5] is refused for a Vector2.
    std::vector<float> values;
    for (const auto& member : members) values.push_back(*member.second);
    if (json.is_array()) {
        if (json.size() < required || json.size() > members.size()) {
            context.Error(fmt::format("expected {} to {} numbers, got {}", required, members.size(), json.size()));
            return false;
        }
        for (std::size_t i = 0; i < json.size(); ++i) {
            if (!json[i].is_number()) {
                context.Error(fmt::format("element {} is {}, not a number", i, KindOf(json[i])));
                return false;
            }
            values[i] = static_cast<float>(json[i].get<double>());
        }
    } else if (json.is_object()) {
        for (const auto& [key, item] : json.items()) {
            std::size_t index = 0;
            while (index < members.size() && key != std::data(members)[index].first) ++index;
            // The search ran past the last member, so the key is unknown. One such key refuses the
            // whole value, including members that were read before it.
            if (index == members.size()) {
                context.Error(fmt::format("unknown member \"{}\"", key));
                return false;
            }
            if (!item.is_number()) {
                context.Error(fmt::format("member \"{}\" is {}, not a number", key, KindOf(item)));
                return false;
            }
            values[index] = static_cast<float>(item.get<double>());
        }
    } else {
        Detail::BadKind(json, "an object or an array of numbers", context);
        return false;
    }
    std::size_t i = 0;
    for (const auto& member : members) *member.second = values[i++];
    return true;
}

struct Table {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::shared_ptr<const AssetValueReader>> readers;

    Table() {
        readers[typeid(bool)] = std::make_shared<const AssetValueReader>(
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                if (!json.is_boolean()) {
                    Detail::BadKind(json, "a bool", context);
                    return false;
                }
                *static_cast<bool*>(value) = json.get<bool>();
                return true;
            });
        // The table is keyed by exact C++ type, so types that may have the same width, such as
        // long and long long, each need an entry. Fixed-width aliases like std::int32_t resolve to
        // one of these.
        AddInteger<signed char>(readers);
        AddInteger<unsigned char>(readers);
        AddInteger<short>(readers);
        AddInteger<unsigned short>(readers);
        AddInteger<int>(readers);
        AddInteger<unsigned int>(readers);
        AddInteger<long>(readers);
        AddInteger<unsigned long>(readers);
        AddInteger<long long>(readers);
        AddInteger<unsigned long long>(readers);
        AddFloat<float>(readers);
        AddFloat<double>(readers);
        readers[typeid(std::string)] = std::make_shared<const AssetValueReader>(
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                if (!json.is_string()) {
                    Detail::BadKind(json, "a text", context);
                    return false;
                }
                *static_cast<std::string*>(value) = json.get<std::string>();
                return true;
            });
        readers[typeid(MediaRef)] = std::make_shared<const AssetValueReader>(
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                if (!json.is_string() && !json.is_null()) {
                    Detail::BadKind(json, "a name or null", context);
                    return false;
                }
                // Null and an empty text both end as an empty name.
                static_cast<MediaRef*>(value)->name = json.is_null() ? std::string() : json.get<std::string>();
                return true;
            });
        readers[typeid(Vector2)] = std::make_shared<const AssetValueReader>(
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                auto& v = *static_cast<Vector2*>(value);
                return ReadFloats(json, {{"x", &v.x}, {"y", &v.y}}, 2, context);
            });
        readers[typeid(Vector3)] = std::make_shared<const AssetValueReader>(
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                auto& v = *static_cast<Vector3*>(value);
                return ReadFloats(json, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}}, 3, context);
            });
        readers[typeid(Vector4)] = std::make_shared<const AssetValueReader>(
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                auto& v = *static_cast<Vector4*>(value);
                return ReadFloats(json, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}, {"w", &v.w}}, 4, context);
            });
        readers[typeid(Color)] = std::make_shared<const AssetValueReader>(
            [](const nlohmann::json& json, void* value, AssetReadContext& context) {
                auto& c = *static_cast<Color*>(value);
                // Alpha starts at 1 and not at the current alpha, while r, g and b start from the
                // current colour. Over (0.2, 0.3, 0.4, 0.5), the content {"r": 1} gives (1, 0.3,
                // 0.4, 1). The copy keeps this reset out of `c` when the reading fails.
                Color read(c.r, c.g, c.b, 1.0f);
                if (!ReadFloats(json, {{"r", &read.r}, {"g", &read.g}, {"b", &read.b}, {"a", &read.a}}, 3, context)) {
                    return false;
                }
                c = read;
                return true;
            });
    }
};

// Built on first use, because classes may register their fields during static initialisation,
// before a global table in this file would be sure to exist. The language makes this first
// construction thread-safe, so the constructor fills the table without the lock.
Table& Readers() {
    static Table table;
    return table;
}

// Goes from the class itself towards its root, so a field of a derived class hides one of the same
// name in a base. Properties and static fields are passed over, and content naming them gets the
// same error as an unknown name.
const MemberInfo* FindSerializedField(const ClassInfo& info, std::string_view name) {
    for (const ClassInfo* c = &info; c; c = c->Base()) {
        for (const MemberInfo& member : c->DeclaredMembers()) {
            if (member.IsField() && !member.IsStatic() && member.Name() == name) return &member;
        }
    }
    return nullptr;
}

}  // namespace

void SetReader(std::type_index type, AssetValueReader reader, bool custom) {
    Table& table = Readers();
    std::lock_guard lock(table.mutex);
    auto found = table.readers.find(type);
    // A derived reader gives way to whatever is there, so a custom reader wins whether it is
    // registered before or after the fields that use its type.
    if (found != table.readers.end() && !custom) return;
    table.readers[type] = std::make_shared<const AssetValueReader>(std::move(reader));
}

// Returns shared ownership so that the caller can run the reader after the lock is released.
// Readers call ReadValue for their elements, which locks again; holding this non-recursive mutex
// during a read would deadlock. The pointer also keeps a reader alive if another thread replaces
// it meanwhile.
std::shared_ptr<const AssetValueReader> FindReader(std::type_index type) {
    Table& table = Readers();
    std::lock_guard lock(table.mutex);
    auto found = table.readers.find(type);
    return found == table.readers.end() ? nullptr : found->second;
}

// `value` must point to an object of exactly `type`, since the reader casts the pointer back
// without a check.
bool ReadValue(const nlohmann::json& json, std::type_index type, void* value, AssetReadContext& context) {
    auto reader = FindReader(type);
    if (!reader) {
        context.Error(fmt::format("no reader for values of type {} (register the field with SerializeField)",
                                  TypeNameOf(type)));
        return false;
    }
    return (*reader)(json, value, context);
}

// False means only that `json` is not an object. Fields that fail are reported and skipped, and
// the result is still true, so a record with one bad field counts as read when it is a list
// element or an optional value.
bool ReadFields(const nlohmann::json& json, const InstancePtr& target, const ClassInfo& info,
                AssetReadContext& context) {
    if (!json.is_object()) {
        Detail::BadKind(json, "an object of fields", context);
        return false;
    }
    for (const auto& [key, item] : json.items()) {
        context.PushField(key);
        const MemberInfo* member = FindSerializedField(info, key);
        if (!member) {
            context.Error(fmt::format("{} has no such field", info.FullName()));
        } else if (!member->CanWrite()) {
            context.Error(fmt::format("{} cannot be written", member->QualifiedName()));
        } else {
            // Reading starts from the field's present value, so a nested record or vector keeps
            // the parts its content leaves out. The field is set only when its reader succeeds.
            Any current = member->GetValue(target);
            // The box holds a value of exactly the member's type, which the reader is keyed by.
            if (ReadValue(item, member->ValueType(), const_cast<void*>(current.RawPointer()), context)) {
                member->SetValue(target, current);
            }
        }
        context.Pop();
    }
    return true;
}

namespace Detail {

std::type_index AssetType() { return typeid(Asset); }

void BadKind(const nlohmann::json& json, std::string_view expected, AssetReadContext& context) {
    context.Error(fmt::format("expected {}, got {}", expected, KindOf(json)));
}

bool IsNull(const nlohmann::json& json) { return json.is_null(); }

bool ForEachElement(const nlohmann::json& json, AssetReadContext& context, const std::function<void(std::size_t)>& begin,
                    const std::function<void(const nlohmann::json&)>& each) {
    if (!json.is_array()) {
        BadKind(json, "an array", context);
        return false;
    }
    // Runs once before the first element, also for an empty array, and not at all when the kind is
    // wrong. `each` returns nothing, so a bad element cannot stop the loop.
    begin(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        context.PushIndex(i);
        each(json[i]);
        context.Pop();
    }
    return true;
}

// `size` is the width of the underlying type in bytes. A text must be one known name; an integer
// is checked against the width alone, so it need not match a named value. `raw` may be written
// even when the result is false, so callers use it only on true.
bool ReadEnum(const nlohmann::json& json, std::type_index type, bool isUnsigned, int size, std::int64_t& raw,
              AssetReadContext& context) {
    if (json.is_string()) {
        const EnumInfo* info = Enums::Find(type);
        const auto name = json.get<std::string>();
        std::optional<std::int64_t> value = info ? info->ValueOf(name) : std::nullopt;
        if (!value) {
            context.Error(fmt::format("\"{}\" is not a value of {}", name, TypeNameOf(type)));
            return false;
        }
        raw = *value;
        return true;
    }
    if (!json.is_number_integer()) {
        BadKind(json, "an enumeration name or an integer", context);
        return false;
    }
    // The limits come from the bit count: one signed byte gives -128 to 127, one unsigned byte 0
    // to 255. Widths of 64 are handled apart, because shifting a 64-bit value by 64 is undefined.
    const int bits = size * 8;
    bool fits = false;
    if (json.is_number_unsigned()) {
        const auto v = json.get<std::uint64_t>();
        fits = isUnsigned ? (bits >= 64 || v < (std::uint64_t{1} << bits))
                          : v <= static_cast<std::uint64_t>(bits >= 64 ? INT64_MAX : (std::int64_t{1} << (bits - 1)) - 1);
        // An unsigned value above INT64_MAX becomes negative here but keeps its bits, and the cast
        // back to the unsigned underlying type in Register restores it.
        raw = static_cast<std::int64_t>(v);
    } else {
        const auto v = json.get<std::int64_t>();
        if (isUnsigned) {
            fits = v >= 0 && (bits >= 64 || static_cast<std::uint64_t>(v) < (std::uint64_t{1} << bits));
        } else {
            fits = bits >= 64 || (v >= -(std::int64_t{1} << (bits - 1)) && v < (std::int64_t{1} << (bits - 1)));
        }
        raw = v;
    }
    if (!fits) {
        context.Error(fmt::format("{} is out of the range of {}", json.dump(), TypeNameOf(type)));
        return false;
    }
    return true;
}

bool ReadRecord(const nlohmann::json& json, const InstancePtr& target, std::type_index type,
                AssetReadContext& context) {
    // Looked up at reading time and not when the field is registered, so a record class may be
    // registered after the classes that have it as a field.
    const ClassInfo* info = Reflection::Find(type);
    if (!info) {
        context.Error(fmt::format("{} is not registered in the reflection registry", TypeNameOf(type)));
        return false;
    }
    return ReadFields(json, target, *info, context);
}

bool ReadAssetName(const nlohmann::json& json, Asset*& asset, bool (*matches)(Asset*), std::type_index requested,
                   const std::string& wanted, AssetReadContext& context) {
    if (json.is_null()) {
        asset = nullptr;
        return true;
    }
    if (!json.is_string()) {
        BadKind(json, "a resource name or null", context);
        return false;
    }
    Asset* found = context.ResolveAsset(json.get<std::string>(), requested);
    // ResolveAsset has already reported the failure, so a second error here would count it twice.
    if (!found) return false;
    // `requested` is only passed on to the resolver, so the class of what comes back is checked
    // here. `asset` is set after the check, so a mismatch leaves it as it was.
    if (!matches(found)) {
        context.Error(fmt::format("the referenced asset \"{}\" is a {}, not a {}", json.get<std::string>(),
                                  found->TypeFullName(), wanted));
        return false;
    }
    asset = found;
    return true;
}

}  // namespace Detail

}  // namespace AssetValues

}  // namespace Engine

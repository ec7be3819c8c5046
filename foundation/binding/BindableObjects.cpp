/*
 * Keeps a process-wide table from reference types, such as World*, to functions that reach the
 * object behind them. The header's Register fills it through Add, and the queries here look up the
 * exact type held by an Any; a type with no entry is treated as a plain value. One shared mutex
 * guards the table: Add locks it exclusively, while lookups share it.
 */
#include "foundation/binding/BindableObjects.h"

#include "platform/runtime/Reflection.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace {

struct Table {
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, BindableObjects::Entry> entries;
};

// Built on first call, since registration also runs during static initialisation, where the order
// between source files is not fixed.
Table& Entries() {
    static Table table;
    return table;
}

// Every engine object can be a binding target or data, whatever its most derived class.
[[maybe_unused]] const bool objectsRegistered = (BindableObjects::Register<Engine::Object>(), true);

}  // namespace

void BindableObjects::Add(std::type_index referenceType, Entry entry) {
    Table& table = Entries();
    std::unique_lock lock(table.mutex);
    table.entries.try_emplace(referenceType, entry);
}

const BindableObjects::Entry* BindableObjects::Find(std::type_index referenceType) {
    Table& table = Entries();
    std::shared_lock lock(table.mutex);
    auto found = table.entries.find(referenceType);
    // Entries are never removed or replaced, so the address stays valid after the lock.
    return found == table.entries.end() ? nullptr : &found->second;
}

std::type_index BindableObjects::ObjectType(std::type_index valueType) {
    const Entry* entry = Find(valueType);
    return entry ? entry->objectType : valueType;
}

bool BindableObjects::IsReference(std::type_index valueType) { return Find(valueType) != nullptr; }

bool BindableObjects::IsNone(const Engine::Any& value) {
    if (!value.HasValue()) return true;
    const Entry* entry = Find(value.Type());
    // A boxed int 0 has no entry, so it counts as present.
    return entry && entry->instance(value).IsNull();
}

Engine::InstancePtr BindableObjects::InstanceOf(const Engine::Any& value) {
    if (!value.HasValue()) return {};
    if (const Entry* entry = Find(value.Type())) return entry->instance(value);
    // The pointer leads into value itself and const_cast drops its constness, so writes through it
    // change the caller's Any.
    return Engine::InstancePtr(const_cast<void*>(value.RawPointer()), value.Type());
}

std::optional<std::string> BindableObjects::ReferenceText(const Engine::Any& value) {
    if (!value.HasValue()) return std::nullopt;
    const Entry* entry = Find(value.Type());
    if (!entry) return std::nullopt;
    return entry->text(value);
}

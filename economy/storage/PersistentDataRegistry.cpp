/*
 * Keeps one process-wide table of record classes, found by name or by C++ type, and flattens a
 * class's base chain into a single field list. Add fills both maps under one lock, and entries are
 * never removed or changed, so the pointers handed out stay usable after the lock is released.
 * Bases are linked by type alone and looked up when AllFields runs.
 */
#include "economy/storage/PersistentDataRegistry.h"

#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace {

struct Registry {
    std::mutex lock;
    // Node-based maps: RecordClass addresses stay valid as classes are added.
    std::map<std::string, std::unique_ptr<PersistentDataRegistry::RecordClass>, std::less<>> byName;
    // Points to the objects that byName owns.
    std::unordered_map<std::type_index, const PersistentDataRegistry::RecordClass*> byType;
};

Registry& Instance() {
    // Built on first use, because registrations run from static initialisers of several source
    // files, whose relative order is not fixed.
    static Registry registry;
    return registry;
}

}  // namespace

void PersistentDataRegistry::Add(RecordClass info) {
    Registry& registry = Instance();
    std::lock_guard guard(registry.lock);
    // Both checks precede the first insertion, so a refused class leaves the two maps unchanged.
    if (registry.byType.contains(info.type)) {
        throw std::logic_error("record type registered twice: " + Engine::TypeNameOf(info.type));
    }
    if (info.name.empty() || registry.byName.contains(info.name)) {
        throw std::logic_error("record class name empty or registered twice: \"" + info.name + "\"");
    }
    auto owned = std::make_unique<RecordClass>(std::move(info));
    // Moving the owner below leaves the object where it is, so this pointer and the name read
    // through it stay good.
    const RecordClass* raw = owned.get();
    registry.byType.emplace(raw->type, raw);
    registry.byName.emplace(raw->name, std::move(owned));
}

const PersistentDataRegistry::RecordClass* PersistentDataRegistry::FindByName(std::string_view className) {
    Registry& registry = Instance();
    std::lock_guard guard(registry.lock);
    auto it = registry.byName.find(className);
    return it == registry.byName.end() ? nullptr : it->second.get();
}

const PersistentDataRegistry::RecordClass* PersistentDataRegistry::FindByType(std::type_index type) {
    Registry& registry = Instance();
    std::lock_guard guard(registry.lock);
    auto it = registry.byType.find(type);
    return it == registry.byType.end() ? nullptr : it->second;
}

// Takes no lock itself: FindByType locks the same non-recursive mutex for each base. The returned
// pointers lead into the classes' own field lists and live only as long as those.
std::vector<const PersistentDataRegistry::FieldInfo*> PersistentDataRegistry::AllFields(
    const RecordClass& recordClass) {
    std::vector<const RecordClass*> chain{&recordClass};
    std::set<std::type_index> seen{recordClass.type};
    while (chain.back()->base) {
        const RecordClass* base = FindByType(*chain.back()->base);
        if (base == nullptr) {
            throw std::logic_error("record class \"" + chain.back()->name + "\" names an unregistered base " +
                                   Engine::TypeNameOf(*chain.back()->base));
        }
        // Without this check a chain such as A, B, A would never end; the starting class is
        // already in the set.
        if (!seen.insert(base->type).second) {
            throw std::logic_error("record class \"" + recordClass.name + "\" has a cyclic base chain");
        }
        chain.push_back(base);
    }
    std::vector<const FieldInfo*> fields;
    std::set<std::string, std::less<>> names;
    // The chain was gathered from the derived class upwards, so walking it backwards puts the
    // root's fields first.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const FieldInfo& field : (*it)->ownFields) {
            // The set spans the whole chain, so a class cannot reuse a field name of its base
            // either.
            if (!names.insert(field.name).second) {
                throw std::logic_error("record class \"" + recordClass.name + "\" has the field \"" + field.name +
                                       "\" twice");
            }
            fields.push_back(&field);
        }
    }
    return fields;
}

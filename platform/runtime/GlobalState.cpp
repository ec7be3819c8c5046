#include "platform/runtime/GlobalState.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/runtime/Log.h"

namespace Engine {

namespace {

struct Entry {
    std::uint64_t id = 0;
    std::string name;
    GlobalState::Kind kind = GlobalState::Kind::Instance;
    std::function<void()> clear;
};

struct Registry {
    std::mutex mutex;
    std::vector<Entry> entries;
    std::uint64_t nextId = 1;
};

// Never destroyed: statics of other translation units join and leave it up to the process's end.
Registry& TheRegistry() {
    static Registry* registry = new Registry();
    return *registry;
}

// A clear that makes new instances which in turn make new ones would never end: after this many
// rounds the rest stays, and says so.
constexpr int kMaxClearRounds = 16;

}  // namespace

std::uint64_t GlobalState::Join(std::string name, Kind kind, std::function<void()> clear) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    const std::uint64_t id = registry.nextId++;
    registry.entries.push_back(Entry{id, std::move(name), kind, std::move(clear)});
    return id;
}

void GlobalState::Leave(std::uint64_t id) {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto& entries = registry.entries;
    entries.erase(std::remove_if(entries.begin(), entries.end(), [id](const Entry& entry) { return entry.id == id; }),
                  entries.end());
}

namespace {

// Clears the instances joined now, and those their destructors make, in reverse order of creation.
void ClearInstances(Registry& registry, std::vector<Entry>& statics) {
    for (int round = 0; round < kMaxClearRounds; ++round) {
        std::vector<Entry> instances;
        {
            std::lock_guard<std::mutex> lock(registry.mutex);
            for (Entry& entry : registry.entries) {
                (entry.kind == GlobalState::Kind::Instance ? instances : statics).push_back(std::move(entry));
            }
            registry.entries.clear();
        }
        if (instances.empty()) return;
        for (auto it = instances.rbegin(); it != instances.rend(); ++it) it->clear();
    }
}

}  // namespace

void GlobalState::ClearAll() { Clear(true); }

void GlobalState::ClearGame() { Clear(false); }

void GlobalState::Clear(bool engineToo) {
    Registry& registry = TheRegistry();
    // The static entries stay joined. They are cleared after every instance, the game's before the
    // engine's, so that what the game clears may still reach the engine.
    std::vector<Entry> statics;
    ClearInstances(registry, statics);
    std::vector<const Entry*> order;
    for (const Entry& entry : statics) {
        if (entry.kind == Kind::EngineStatic && engineToo) order.push_back(&entry);
    }
    for (const Entry& entry : statics) {
        if (entry.kind == Kind::GameStatic) order.push_back(&entry);
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) (*it)->clear();
    // What a static clear made goes too.
    ClearInstances(registry, statics);
    std::vector<std::string> left;
    {
        std::lock_guard<std::mutex> lock(registry.mutex);
        for (const Entry& entry : registry.entries) {
            if (entry.kind == Kind::Instance) left.push_back(entry.name);
        }
        // Back in front of what is left, in their first order.
        registry.entries.insert(registry.entries.begin(), std::make_move_iterator(statics.begin()),
                                std::make_move_iterator(statics.end()));
    }
    for (const std::string& name : left) Log::Error("Global state made again while the reset ran: " + name);
}

std::vector<std::string> GlobalState::Names() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<std::string> names;
    for (const Entry& entry : registry.entries) names.push_back(entry.name);
    return names;
}

std::vector<std::string> GlobalState::Live() {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    std::vector<std::string> names;
    for (const Entry& entry : registry.entries) {
        if (entry.kind == Kind::Instance) names.push_back(entry.name);
    }
    return names;
}

namespace Detail {

std::type_index& GlobalBeingMade() {
    thread_local std::type_index making = std::type_index(typeid(void));
    return making;
}

void ReportGlobalMadeOutside(const std::string& type) {
    Log::Error("Global state made outside the registry: " + type);
}

}  // namespace Detail

StaticState::StaticState(std::string name, void (*clear)(), Owner owner) {
    GlobalState::Join(std::move(name),
                      owner == Owner::Engine ? GlobalState::Kind::EngineStatic : GlobalState::Kind::GameStatic, clear);
}

}  // namespace Engine

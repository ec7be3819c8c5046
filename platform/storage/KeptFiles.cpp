/*
 * Keeps a mutex-guarded set of path texts that a failed write joins and a later successful one
 * leaves.
 */
#include "platform/storage/KeptFiles.h"

#include <mutex>
#include <set>

namespace Engine {

namespace {

struct KeptState {
    std::mutex mutex;
    // A set lists a file once however often it fails, and yields the paths sorted.
    std::set<std::string> notWritten;
};

// Never destroyed: SDK threads may still write while the process exits.
KeptState& State() {
    static auto* state = new KeptState();
    return *state;
}

}  // namespace

void KeptFiles::Written(const std::filesystem::path& file) {
    KeptState& state = State();
    std::lock_guard lock(state.mutex);
    // Paths are compared as text, so both calls need the same spelling; erasing an unlisted path
    // does nothing.
    state.notWritten.erase(file.string());
}

void KeptFiles::NotWritten(const std::filesystem::path& file) {
    KeptState& state = State();
    std::lock_guard lock(state.mutex);
    state.notWritten.insert(file.string());
}

std::vector<std::string> KeptFiles::NotWrittenPaths() {
    KeptState& state = State();
    std::lock_guard lock(state.mutex);
    return {state.notWritten.begin(), state.notWritten.end()};
}

const Engine::StaticState KeptFiles::staticState{"KeptFiles", [] {
    KeptState& state = State();
    std::lock_guard lock(state.mutex);
    state.notWritten.clear();
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine

#include "platform/storage/DocumentFolder.h"

#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include <fmt/core.h>

#include "platform/runtime/Log.h"

namespace Engine {

namespace {

struct FolderState {
    std::mutex mutex;
    std::filesystem::path testOverride;
    std::filesystem::path commandLine;
    bool resolved = false;
    std::optional<std::filesystem::path> folder;
    bool created = false;
};

FolderState& State() {
    static FolderState state;
    return state;
}

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

std::optional<std::filesystem::path> Choose(const FolderState& state) {
    if (!state.testOverride.empty()) return state.testOverride;
    if (!state.commandLine.empty()) return state.commandLine;
    if (auto env = FromEnvironment(std::string(DocumentFolder::EnvironmentVariable).c_str()); !env.empty())
        return env;
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute())
        return xdg / DocumentFolder::AppFolderName;
    if (auto home = FromEnvironment("HOME"); !home.empty())
        return home / ".local" / "share" / DocumentFolder::AppFolderName;
    return std::nullopt;
}

void Resolve(FolderState& state) {
    if (state.resolved) return;
    state.resolved = true;
    auto chosen = Choose(state);
    if (!chosen) {
        Log::Error(fmt::format("No document folder: none of --data-dir, {}, XDG_DATA_HOME or HOME is set",
                               DocumentFolder::EnvironmentVariable));
        return;
    }
    std::error_code ec;
    auto absolute = std::filesystem::absolute(*chosen, ec);
    state.folder = (ec ? *chosen : absolute).lexically_normal();
}

}  // namespace

void DocumentFolder::SetFromCommandLine(const std::filesystem::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    if (state.resolved) {
        Log::Warning(fmt::format("Document folder already in use at '{}'; ignoring --data-dir '{}'",
                                 state.folder ? state.folder->string() : std::string(), folder.string()));
        return;
    }
    state.commandLine = folder;
}

std::optional<std::filesystem::path> DocumentFolder::Path() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    Resolve(state);
    if (!state.folder) return std::nullopt;
    if (!state.created) {
        std::error_code ec;
        std::filesystem::create_directories(*state.folder, ec);
        if (!ec && !std::filesystem::is_directory(*state.folder, ec))
            ec = std::make_error_code(std::errc::not_a_directory);
        if (ec) {
            Log::Error(fmt::format("Cannot create the document folder '{}': {}", state.folder->string(),
                                   ec.message()));
            return std::nullopt;
        }
        state.created = true;
    }
    return state.folder;
}

bool DocumentFolder::IsPlainFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    return fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> DocumentFolder::FilePath(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) {
        Log::Error(fmt::format("Refused document file name '{}': only a plain file name is allowed", fileName));
        return std::nullopt;
    }
    auto folder = Path();
    if (!folder) return std::nullopt;
    return *folder / std::filesystem::path(fileName);
}

void DocumentFolder::SetForTests(const std::filesystem::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.testOverride = folder;
    state.resolved = false;
    state.folder.reset();
    state.created = false;
}

void DocumentFolder::Reset() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.testOverride.clear();
    state.commandLine.clear();
    state.resolved = false;
    state.folder.reset();
    state.created = false;
}

}  // namespace Engine

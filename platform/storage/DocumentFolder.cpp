/*
 * Decides where the game's documents live and makes sure that folder can take files. The first
 * call that needs the folder picks it from the sources in order of priority, makes it absolute,
 * creates it and tries a file in it; later calls reuse the remembered result. All of this sits in
 * one process-wide state behind a mutex. The command-line folder therefore has to be set before
 * the first Path, Problem or accepted FilePath call.
 */
#include "platform/storage/DocumentFolder.h"

#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/core.h>

#include "platform/runtime/Log.h"

namespace Engine {

namespace {

// While resolved is true and folder is empty, no source gave a folder, and problem says why. The
// created flag means that Prepare has succeeded for the current folder.
struct FolderState {
    std::mutex mutex;
    std::filesystem::path testOverride;
    std::filesystem::path commandLine;
    bool resolved = false;
    std::optional<std::filesystem::path> folder;
    std::string problem;  // why no folder could be chosen
    bool created = false;
};

FolderState& State() {
    // Built on first use, so code that runs during static initialisation can call in too.
    static FolderState state;
    return state;
}

std::filesystem::path FromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::filesystem::path(value) : std::filesystem::path();
}

// The first source that is set wins. A variable set to empty text counts as unset, because both
// give an empty path.
std::optional<std::filesystem::path> Choose(const FolderState& state) {
    if (!state.testOverride.empty()) return state.testOverride;
    if (!state.commandLine.empty()) return state.commandLine;
    if (auto env = FromEnvironment(std::string(DocumentFolder::EnvironmentVariable).c_str()); !env.empty())
        return env;
    // A relative value is passed over: with XDG_DATA_HOME=data the choice falls through to HOME.
    if (auto xdg = FromEnvironment("XDG_DATA_HOME"); !xdg.empty() && xdg.is_absolute())
        return xdg / DocumentFolder::AppFolderName;
    if (auto home = FromEnvironment("HOME"); !home.empty())
        return home / ".local" / "share" / DocumentFolder::AppFolderName;
    return std::nullopt;
}

void Resolve(FolderState& state) {
    if (state.resolved) return;
    // Set before the choice is made, so a failure is remembered as well: variables set later have
    // no effect until SetForTests or Reset clears this.
    state.resolved = true;
    state.problem.clear();
    auto chosen = Choose(state);
    if (!chosen) {
        state.problem = fmt::format("No document folder: none of --data-dir, {}, XDG_DATA_HOME or HOME is set",
                                    DocumentFolder::EnvironmentVariable);
        return;
    }
    std::error_code ec;
    auto absolute = std::filesystem::absolute(*chosen, ec);
    // Absolute, so a later change of the working directory does not move the folder; normalised,
    // so "/a/./b/../c" becomes "/a/c". If the absolute form cannot be had, the path is kept as
    // chosen.
    state.folder = (ec ? *chosen : absolute).lexically_normal();
}

std::string SystemReason(int error) { return std::generic_category().message(error); }

// Makes the folder and its missing parents one by one, so that the reason can name the part of
// the path that is in the way. Empty when the folder exists (or was made) and takes new files.
std::string Prepare(const std::filesystem::path& folder) {
    std::filesystem::path prefix;
    // For "/a/b" the parts are "/", "a" and "b": the root is skipped, then "/a" and "/a/b" are
    // checked in turn. The empty part after a trailing slash is skipped too.
    for (const auto& part : folder) {
        prefix /= part;
        if (part == prefix.root_path() || part.empty()) continue;
        const bool last = prefix == folder;
        struct stat info {};
        // stat follows links, so a link to a folder passes as a folder.
        if (::stat(prefix.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) continue;
            const char* kind = S_ISREG(info.st_mode) ? "a file, not a folder" : "not a folder";
            if (last) return fmt::format("it is {}", kind);
            return fmt::format("'{}' is {}", prefix.string(), kind);
        }
        if (errno != ENOENT) return fmt::format("cannot reach '{}': {}", prefix.string(), SystemReason(errno));
        // EEXIST is accepted because another process may have made the folder since the stat
        // above.
        if (::mkdir(prefix.c_str(), 0777) != 0 && errno != EEXIST) {
            // The parent exists (it was just checked): a missing entry means a virtual file
            // system such as /proc that takes no new folders.
            if (errno == ENOENT)
                return fmt::format("cannot create '{}': '{}' takes no new folders", prefix.string(),
                                   prefix.parent_path().string());
            return fmt::format("cannot create '{}': {}", prefix.string(), SystemReason(errno));
        }
    }
    // A folder can exist and still refuse new files (no write permission, a read-only or virtual
    // file system): try one, as the saves will.
    for (int attempt = 0;; ++attempt) {
        // The process id keeps two running games apart, and O_EXCL keeps the probe from opening,
        // and then deleting, a file that was already there. A taken name leads to the next number,
        // 0 to 7, before giving up.
        const std::filesystem::path probe = folder / fmt::format(".write-check-{}-{}", ::getpid(), attempt);
        const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            ::unlink(probe.c_str());
            break;
        }
        if (errno == ENOENT) return "it takes no new files (a virtual file system)";
        if (errno != EEXIST || attempt == 7) return fmt::format("cannot create files in it: {}", SystemReason(errno));
    }
    return {};
}

// The folder, created if needed, or the reason it cannot be used. Called with the lock held.
std::optional<std::filesystem::path> Open(FolderState& state, std::string& problem) {
    Resolve(state);
    if (!state.folder) {
        problem = state.problem;
        return std::nullopt;
    }
    if (!state.created) {
        if (std::string why = Prepare(*state.folder); !why.empty()) {
            problem = fmt::format("Cannot use the document folder '{}': {}", state.folder->string(), why);
            return std::nullopt;
        }
        // Set only on success, so a folder that could not be used is tried again on the next call.
        // Once set, the folder is not checked again, even if it is deleted meanwhile.
        state.created = true;
    }
    return state.folder;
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
    std::string problem;
    auto folder = Open(state, problem);
    if (!folder) Log::Error(problem);
    return folder;
}

// Goes through the same Open as Path, so asking also fixes the choice and creates the folder; the
// difference is that the reason is returned, not logged.
std::optional<std::string> DocumentFolder::Problem() {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    std::string problem;
    if (Open(state, problem)) return std::nullopt;
    return problem;
}

bool DocumentFolder::IsPlainFileName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    // The explicit length 3 keeps the NUL in the set of refused characters; without it the set
    // would end after the backslash.
    return fileName.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::optional<std::filesystem::path> DocumentFolder::FilePath(std::string_view fileName) {
    if (!IsPlainFileName(fileName)) {
        Log::Error(fmt::format("Refused document file name '{}': only a plain file name is allowed", fileName));
        return std::nullopt;
    }
    // Path takes the mutex itself, and std::mutex is not recursive, so it must not be held here.
    auto folder = Path();
    if (!folder) return std::nullopt;
    return *folder / std::filesystem::path(fileName);
}

// Forgets the earlier choice so that the next call resolves again. The command-line folder is
// kept, and takes effect again when an empty path removes the override.
void DocumentFolder::SetForTests(const std::filesystem::path& folder) {
    auto& state = State();
    std::lock_guard lock(state.mutex);
    state.testOverride = folder;
    state.resolved = false;
    state.folder.reset();
    state.created = false;
}

// Drops the command-line folder too, unlike SetForTests, so the next choice rests on the
// environment alone unless a folder is set again.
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

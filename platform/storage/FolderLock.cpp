/*
 * Opens the lock file in the document folder, takes a non-blocking exclusive flock on it and keeps
 * the descriptor open in process-wide state, because closing it would give the lock up. A mutex
 * guards that descriptor, so threads calling at once take the lock one time.
 */
#include "platform/storage/FolderLock.h"

#include <cerrno>
#include <mutex>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <fmt/core.h>

#include "platform/storage/DocumentFolder.h"

namespace Engine {

namespace {

struct LockState {
    std::mutex mutex;
    int fd = -1;
};

LockState& State() {
    static LockState state;
    return state;
}

}  // namespace

std::optional<std::string> FolderLock::Acquire() {
    LockState& state = State();
    std::lock_guard guard(state.mutex);
    if (state.fd >= 0) return std::nullopt;
    const auto folder = DocumentFolder::Path();
    if (!folder) return DocumentFolder::Problem().value_or("No document folder to lock");
    const auto file = *folder / std::string(LockFileName);
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        return fmt::format("Cannot lock the document folder '{}': cannot open '{}': {}", folder->string(),
                           file.string(), std::generic_category().message(errno));
    }
    int locked;
    // A signal can interrupt flock before it answers; EINTR means try again, not failure.
    do {
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        // close may change errno, so the reason is saved first.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return fmt::format("Another game is running on the document folder '{}'", folder->string());
        }
        return fmt::format("Cannot lock the document folder '{}': {}", folder->string(),
                           std::generic_category().message(error));
    }
    // Stored after success only: a failed attempt leaves -1 here, and the next call tries again.
    state.fd = fd;
    return std::nullopt;
}

void FolderLock::ReleaseForTests() {
    LockState& state = State();
    std::lock_guard guard(state.mutex);
    if (state.fd >= 0) ::close(state.fd);
    state.fd = -1;
}

}  // namespace Engine

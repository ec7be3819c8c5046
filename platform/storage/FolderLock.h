#pragma once
// One game at a time on a document folder: two games saving into the same folder would each write
// their own progress over the other's. The game holds an advisory lock (flock) on LockFileName in
// the folder from start to exit; the kernel releases it when the process ends, also after a crash
// or a kill, so a stale lock file never blocks the next start.
//
// Acquire() takes the lock for the rest of the process (a second call while it is held is a no-op)
// and answers none, or one line naming the folder when the lock is not to be had: another game
// holds it, or the lock file cannot be opened or locked. The lock file stays (empty) in the
// folder. The descriptor is not inherited by programs the game starts.
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class FolderLock {
public:
    static constexpr std::string_view LockFileName = "game.lock";

    FolderLock() = delete;

    static std::optional<std::string> Acquire();
    // Drops the lock as an exit would.
    static void ReleaseForTests();
};

}  // namespace Engine

#pragma once
// Whole-file writes that survive a crash or a power cut, and whole-file reads.
//
// WriteAll replaces a file so that, whatever happens, the target holds either its previous
// complete content or the new complete content: the bytes go to a temporary sibling
// (TemporarySibling: the target's name with ".tmp" appended, in the same folder so the rename
// stays on one file system), which is flushed to the device, renamed over the target, and then
// the folder itself is flushed so the rename is durable. A failure before the rename is logged
// with the path and the system's error text, the temporary sibling is removed and the target is
// untouched. A failure to flush the folder after the rename is reported as a failure too (the
// new content is in place but not known to be durable). A leftover sibling from a crash is
// simply truncated by the next write. The folder must exist; WriteAll does not create it.
//
// ReadAll returns the whole content; nothing when the file is missing (not logged: a missing file
// is the normal first-launch case) or cannot be read (logged with the path and error text).
//
// Read tells the three outcomes apart, for callers that must not write over a file they could not
// read: Missing (no such file), Unreadable (it exists but cannot be read: no permission, an I/O
// error, a folder or another non-file in its place; `error` names the file and the reason) and
// Read. Nothing is logged.
//
// Tests can make one step of the next WriteAll fail (as if its system call returned EIO) or
// "crash" right before it (WriteAll stops at once and cleans nothing up, leaving the folder as a
// killed process would). An injected fault is used by the next WriteAll and then forgotten. A read
// failure injected for a path makes every Read of it Unreadable with that errno until cleared.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

enum class AtomicWriteStep { CreateTemporary, Write, SyncTemporary, Rename, SyncFolder };
enum class AtomicWriteFault { Fail, Crash };

struct FileRead {
    enum class State { Missing, Unreadable, Read };
    State state = State::Missing;
    std::string bytes;  // Read
    std::string error;  // Unreadable: "<path>: <reason>"
};

class AtomicFile {
public:
    static bool WriteAll(const std::filesystem::path& path, std::string_view bytes);
    static std::optional<std::string> ReadAll(const std::filesystem::path& path);
    static FileRead Read(const std::filesystem::path& path);
    static std::filesystem::path TemporarySibling(const std::filesystem::path& path);

    static void InjectFaultForTests(AtomicWriteStep step, AtomicWriteFault fault);
    static void InjectReadFailureForTests(const std::filesystem::path& path, int error);
    // Forgets the pending write fault and every injected read failure.
    static void ClearFaultForTests();
};

}  // namespace Engine

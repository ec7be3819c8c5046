#pragma once
// The app's document folder: the one place where save files and the preference store live.
//
// Resolved once per process, on first use, in this order: the folder given with `--data-dir`
// (the app's argument parsing calls SetFromCommandLine before anything touches storage), else the
// environment variable IDLE_LIFE_DATA_DIR, else $XDG_DATA_HOME/idle-life, else
// $HOME/.local/share/idle-life. Empty values count as not given; a relative XDG_DATA_HOME is
// ignored, as the XDG rules require. The chosen folder is made absolute and is created with its
// parents on first use, and it must take new files; when it cannot be used (it is a file, a part
// of its path is a file, permission is refused, the file system takes no files) the failure is
// logged and Path() reports no folder (the next call tries again). Problem() gives the same
// answer without logging, so that the app can refuse to start with one clear line.
//
// Files inside the folder are addressed by plain file names only: a name that is empty, "." or
// "..", or that holds a path separator or a NUL byte, is refused (logged as an error), so that no
// caller can reach outside the folder through a name.
//
// Thread-safe; the state is process-wide. Tests point the folder somewhere with SetForTests and
// drop everything (override, command-line folder, resolution) with Reset.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class DocumentFolder {
public:
    static constexpr std::string_view EnvironmentVariable = "IDLE_LIFE_DATA_DIR";
    static constexpr std::string_view AppFolderName = "idle-life";

    // The `--data-dir` value. Ignored with a warning once the folder has been resolved, since
    // files may already have been read from the earlier choice; an empty path means not given.
    static void SetFromCommandLine(const std::filesystem::path& folder);

    // The folder, created if needed; nothing when no source names one or it cannot be used.
    static std::optional<std::filesystem::path> Path();

    // Nothing when Path() gives a folder; else one line naming the folder and why it is unusable.
    static std::optional<std::string> Problem();

    // The path of a file directly inside the folder; nothing (and an error line) for a refused
    // name or when the folder is unavailable.
    static std::optional<std::filesystem::path> FilePath(std::string_view fileName);

    // Whether a name addresses a file directly inside a folder (see the header comment).
    static bool IsPlainFileName(std::string_view fileName);

    static void SetForTests(const std::filesystem::path& folder);
    static void Reset();
};

}  // namespace Engine

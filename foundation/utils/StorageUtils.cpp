/*
 * Empties the app's document folder but keeps the folder itself. Entries are first sorted into two
 * lists and removed afterwards, so nothing is deleted while the directory iterator is still
 * walking.
 */
#include "foundation/utils/StorageUtils.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/storage/DocumentFolder.h"

namespace Tolvane {

namespace fs = std::filesystem;

namespace {

void RemoveEntry(const fs::path& path) {
    Engine::Log::Info("Clear persistent: " + path.string());
    std::error_code error;
    // The error code overload reports file system failures without throwing, which lets the
    // caller's loops go on to the next entry.
    fs::remove_all(path, error);
    if (error) Engine::Log::Error("Clear persistent failed for " + path.string() + ": " + error.message());
}

}  // namespace

void StorageUtils::ClearPersistentDataPath() {
    const auto root = Engine::DocumentFolder::Path();
    if (!root) return;
    std::vector<fs::path> folders;
    std::vector<fs::path> others;
    std::error_code error;
    // If the folder cannot be opened, the iterator starts at its end, so the body is skipped and
    // the check after the loop reports the error.
    for (const fs::directory_entry& entry : fs::directory_iterator(*root, error)) {
        // An entry whose status cannot be read counts as no directory and lands in others, where
        // its removal is still attempted.
        std::error_code statusError;
        // symlink_status: a link to a folder is an entry to remove, not a folder to empty.
        if (fs::is_directory(entry.symlink_status(statusError))) {
            folders.push_back(entry.path());
        } else {
            others.push_back(entry.path());
        }
    }
    if (error) {
        Engine::Log::Error("Clear persistent: cannot list " + root->string() + ": " + error.message());
        return;
    }
    for (const fs::path& folder : folders) RemoveEntry(folder);
    for (const fs::path& file : others) RemoveEntry(file);
}

}  // namespace Tolvane

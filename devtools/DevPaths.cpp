/*
 * Picks the developer tools' temporary folder and tries to create it on every call.
 */
#include "devtools/DevPaths.h"

#include <system_error>

#include "platform/storage/DocumentFolder.h"

namespace DevPaths {

std::filesystem::path TemporaryFolder() {
    const auto documents = Engine::DocumentFolder::Path();
    std::filesystem::path folder =
        documents ? *documents / "temp" : std::filesystem::temp_directory_path() / "idle-life";
    // With an error code a failed creation does not throw, so the returned folder may not exist.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
}

}  // namespace DevPaths

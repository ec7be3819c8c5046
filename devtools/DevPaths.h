#pragma once
// The app's temporary folder, where developer tools keep their files: "temp" in the document
// folder (created on first use), or the system's temporary folder when no document folder is set.
#include <filesystem>

namespace DevPaths {

std::filesystem::path TemporaryFolder();

}  // namespace DevPaths

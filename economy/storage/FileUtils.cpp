#include "economy/storage/FileUtils.h"

#include <stdexcept>

#include "platform/storage/DocumentFolder.h"

std::string FileUtils::GetDocumentDirectory() {
    auto folder = Engine::DocumentFolder::Path();
    if (!folder) throw std::runtime_error("no document folder is available");
    return folder->string();
}

std::string FileUtils::GetDocumentPath(std::string_view name) {
    auto path = Engine::DocumentFolder::FilePath(name);
    if (!path) throw std::runtime_error("no document path for the file name \"" + std::string(name) + "\"");
    return path->string();
}

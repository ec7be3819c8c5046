#pragma once
// ImageSaver: PNG files of textures in a folder of the app's document folder.
//
// - folderPath is the document folder, joined with the constructor's path when one is given.
// - Names (and the constructor's path) must stay inside that folder: relative, without a ".."
//   part. Any other name logs an error and saves or loads nothing; so does every call when the
//   document folder is unavailable or the constructor's path was refused.
// - SaveTexture2D writes the texture as PNG at folderPath/name, logs "Wrote texture to <path>"
//   and returns the wrapper with the path and the texture. The folder must exist; a write that
//   fails throws std::runtime_error (file errors reach the caller).
// - LoadTexture2D: no file, no texture and no log line. Otherwise it logs "Loaded texture bytes
//   from <path>", decodes the image into a new texture (which takes the image's size), logs
//   "Loaded texture from bytes" and returns it. Bytes that are not an image log an error and give
//   no texture, rather than a blank one reported as loaded. A file that cannot be read throws
//   std::runtime_error.
// - WriteTextureToPNG(texture, path) encodes and writes the file (replaced atomically), throwing
//   std::runtime_error when the write fails.
#include <any>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Texture.h"

namespace Tolvane {

class ImageSaver {
public:
    struct ImageWrapper {
        std::string path;
        std::shared_ptr<Engine::Texture2D> texture;
        std::any extra;  // for the caller; nothing here sets it
    };

    explicit ImageSaver(std::string_view path = {});

    std::string folderPath;

    std::optional<ImageWrapper> SaveTexture2D(std::shared_ptr<Engine::Texture2D> texture, std::string_view name) const;
    std::unique_ptr<Engine::Texture2D> LoadTexture2D(std::string_view name) const;
    static void WriteTextureToPNG(const Engine::Texture2D& texture, const std::filesystem::path& path);

private:
    std::optional<std::filesystem::path> PathOf(std::string_view name) const;

    std::optional<std::filesystem::path> folder_;
};

}  // namespace Tolvane

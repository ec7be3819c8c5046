/*
 * Stores textures as PNG files below one folder that the constructor fixes, and reads them back.
 * Both directions resolve their name through PathOf, which turns a missing folder or a refused
 * name into an empty result, so the callers return before touching the disk. Failed reads and
 * writes throw, whereas refusals and undecodable bytes are logged and come back as empty values.
 */
#include "foundation/utils/ImageSaver.h"

#include <cstdint>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "platform/runtime/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/DocumentFolder.h"

namespace Tolvane {

namespace {

// A relative path with no ".." part cannot leave the folder it is joined to.
bool StaysInside(std::string_view text) {
    // An embedded NUL would end the name early where the system takes a C string, so the file
    // opened would differ from the name checked.
    if (text.empty() || text.find('\0') != std::string_view::npos) return false;
    const std::filesystem::path path{std::string(text)};
    // Joining paths with / drops the left side when the right side is absolute, so a rooted text
    // would replace the folder instead of extending it.
    if (path.has_root_name() || path.has_root_directory()) return false;
    // Parts are compared whole: "a/../b" is refused although it would end up inside, while "a..b"
    // passes.
    for (const auto& part : path) {
        if (part == "..") return false;
    }
    return true;
}

}  // namespace

ImageSaver::ImageSaver(std::string_view path) {
    const auto documents = Engine::DocumentFolder::Path();
    if (!documents) {
        Engine::Log::Error("ImageSaver: no document folder; images will be neither saved nor loaded");
        // Returning early leaves folder_ empty, which is what PathOf tests to refuse every later
        // name.
        return;
    }
    if (path.empty()) {
        folder_ = *documents;
    } else if (StaysInside(path)) {
        folder_ = *documents / std::string(path);
    } else {
        Engine::Log::Error("ImageSaver: refused the folder \"" + std::string(path) +
                           "\": it must stay inside the document folder");
        return;
    }
    folderPath = folder_->string();
}

std::optional<std::filesystem::path> ImageSaver::PathOf(std::string_view name) const {
    if (!folder_) {
        Engine::Log::Error("ImageSaver: no folder for \"" + std::string(name) + "\"");
        return std::nullopt;
    }
    if (!StaysInside(name)) {
        Engine::Log::Error("ImageSaver: refused the name \"" + std::string(name) + "\": it must stay inside " +
                           folderPath);
        return std::nullopt;
    }
    return *folder_ / std::string(name);
}

std::optional<ImageSaver::ImageWrapper> ImageSaver::SaveTexture2D(std::shared_ptr<Engine::Texture2D> texture,
                                                                  std::string_view name) const {
    if (!texture) throw std::invalid_argument("ImageSaver.SaveTexture2D: no texture");
    const auto path = PathOf(name);
    if (!path) return std::nullopt;
    WriteTextureToPNG(*texture, *path);
    Engine::Log::Info("Wrote texture to " + path->string());
    return ImageWrapper{path->string(), std::move(texture), {}};
}

std::unique_ptr<Engine::Texture2D> ImageSaver::LoadTexture2D(std::string_view name) const {
    const auto path = PathOf(name);
    if (!path) return nullptr;
    std::error_code error;
    // With an error code, a failed status query reads as false instead of throwing, so an
    // unreachable path or a directory also gives no texture.
    if (!std::filesystem::is_regular_file(*path, error)) return nullptr;
    const auto bytes = Engine::AtomicFile::ReadAll(*path);
    if (!bytes) throw std::runtime_error("ImageSaver: could not read " + path->string());
    Engine::Log::Info("Loaded texture bytes from " + path->string());
    auto texture = std::make_unique<Engine::Texture2D>(1, 1);
    const std::vector<std::uint8_t> data(bytes->begin(), bytes->end());
    if (!texture->LoadImage(data)) {
        Engine::Log::Error("ImageSaver: " + path->string() + " holds no image");
        return nullptr;
    }
    Engine::Log::Info("Loaded texture from bytes");
    return texture;
}

void ImageSaver::WriteTextureToPNG(const Engine::Texture2D& texture, const std::filesystem::path& path) {
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    // The view borrows the memory of png, so png has to live until the write returns.
    const std::string_view bytes(reinterpret_cast<const char*>(png.data()), png.size());
    if (!Engine::AtomicFile::WriteAll(path, bytes)) {
        throw std::runtime_error("ImageSaver: could not write " + path.string());
    }
}

}  // namespace Tolvane

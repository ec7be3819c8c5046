/*
 * Builds paths from plain file names and carries pictures and streams between memory and disk. The
 * path functions throw when they cannot give a path, while the picture functions report trouble
 * through a null texture or a false result. Both picture writers encode the whole PNG in memory
 * before WriteAll opens the target; a sprite is first copied pixel by pixel into a texture of its
 * own. The only state kept between calls is the temporary folder's name.
 */
#include "economy/storage/FileUtils.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/core/Texture.h"
#include "platform/storage/DocumentFolder.h"
#include "platform/ui/Sprite.h"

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

std::string FileUtils::GetTemporaryDirectory() {
    // Initialised by the first call, even when threads race for it; if the lookup throws, the next
    // call tries again.
    static const std::string folder = std::filesystem::temp_directory_path().string();
    return folder;
}

std::string FileUtils::GetTemporaryPath(std::string_view name) {
    // An empty name would yield the folder itself, and a NUL would end the name early in a system
    // call: "a\0b" would open "a".
    const bool plain = !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
                       name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
    if (!plain) throw std::runtime_error("no temporary path for the file name \"" + std::string(name) + "\"");
    return (std::filesystem::path(GetTemporaryDirectory()) / std::string(name)).string();
}

std::unique_ptr<Engine::Texture2D> FileUtils::FileToTexture(const std::string& path) {
    std::error_code error;
    // With the error code overload a failed query counts as no file instead of throwing; a folder
    // gives null too.
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto texture = std::make_unique<Engine::Texture2D>(2, 2);
    texture->LoadImage(bytes);
    return texture;
}

std::vector<std::uint8_t> FileUtils::GetTextureBytes(const Engine::Texture2D& texture) { return texture.EncodeToPNG(); }

namespace {

bool WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Opening empties an existing file at once. If the open fails, the write does nothing and the
    // result is false.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool FileUtils::TextureToFile(const Engine::Texture2D& texture, const std::string& path) { return WriteAll(path, GetTextureBytes(texture)); }

std::vector<std::uint8_t> FileUtils::GetSpriteBytes(const Engine::UI::Sprite& sprite) {
    const Engine::Rect r = sprite.rect();
    // Truncation can reach zero, so each side is raised to at least one pixel: 10.9 becomes 10,
    // 0.4 becomes 0 and then 1.
    const int width = std::max(1, static_cast<int>(r.width));
    const int height = std::max(1, static_cast<int>(r.height));
    Engine::Texture2D copy(width, height);
    if (const Engine::Texture2D* source = sprite.texture().get()) {
        // The rectangle's corner is truncated as well: with x 16.5 and y 8, pixel (3, 2) of the
        // copy comes from (19, 10) of the source.
        const int x0 = static_cast<int>(r.x);
        const int y0 = static_cast<int>(r.y);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) copy.SetPixel(x, y, source->GetPixel(x0 + x, y0 + y));
        }
    }
    copy.Apply();
    return copy.EncodeToPNG();
}

bool FileUtils::SpriteToFile(const Engine::UI::Sprite& sprite, const std::string& path) { return WriteAll(path, GetSpriteBytes(sprite)); }

void FileUtils::CopyStream(std::istream& input, std::ostream& output) {
    std::vector<char> buffer(32768);
    while (true) {
        input.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last, short read puts the stream in a failed state yet still delivers bytes, so the
        // count decides, not the state: 40,000 bytes arrive as 32,768, then 7,232, then 0.
        const std::streamsize read = input.gcount();
        if (read <= 0) break;
        output.write(buffer.data(), read);
    }
}

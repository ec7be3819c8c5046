#pragma once
// Paths of the save files: every save file lives directly in the app's document folder
// (Engine::DocumentFolder), addressed by a plain file name. A name that would leave the folder
// (a separator, "..") is refused by the document folder; GetDocumentPath then raises
// std::runtime_error, as it does when no document folder is available, since a save file path
// that is not in the folder would be worse than none.
//
// The developer tools' helpers beside them:
// - GetTemporaryDirectory(): the system's temporary folder, asked once and kept for the process.
//   GetTemporaryPath(name): a plain file name in it; a name that would leave it (empty, a
//   separator, "." or "..") raises std::runtime_error, as the document paths do.
// - FileToTexture(path): none when no file is there; otherwise a texture holding the file's
//   picture (a 2 x 2 one when the bytes are no picture, as the image decoder leaves it).
// - GetTextureBytes(texture) / TextureToFile(texture, path): the texture as a PNG file's bytes,
//   returned or written (false when the file cannot be written).
// - GetSpriteBytes(sprite) / SpriteToFile(sprite, path): the same for a new texture of the sprite's
//   rectangle (width and height truncated) holding the pixels of that rectangle of its texture.
// - CopyStream(input, output): copies through a 32,768-byte buffer until a read gives nothing.
// - GetFreeDiskSpace(): always 0.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class Texture2D;
namespace UI {
class Sprite;
}
}  // namespace Engine

class FileUtils {
public:
    FileUtils() = delete;
    static std::string GetDocumentDirectory();
    static std::string GetDocumentPath(std::string_view name);

    static std::string GetTemporaryDirectory();
    static std::string GetTemporaryPath(std::string_view name);

    static std::unique_ptr<Engine::Texture2D> FileToTexture(const std::string& path);
    static std::vector<std::uint8_t> GetTextureBytes(const Engine::Texture2D& texture);
    static bool TextureToFile(const Engine::Texture2D& texture, const std::string& path);
    static std::vector<std::uint8_t> GetSpriteBytes(const Engine::UI::Sprite& sprite);
    static bool SpriteToFile(const Engine::UI::Sprite& sprite, const std::string& path);
    static void CopyStream(std::istream& input, std::ostream& output);
    static long long GetFreeDiskSpace() { return 0; }
};

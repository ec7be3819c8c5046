/*
 * Keeps pictures in main memory as rows of Color32, bottom row first, and converts them to PNG and
 * from encoded image data through stb. ReadPixels copies from whichever RenderTexture is active,
 * so SetActive has to be called before it. The Texture2D constructor, SetPixel and SetPixels32
 * store colours through Stored, which keeps RGB24 pictures opaque. Image files start with the top
 * row, so EncodeToPNG and LoadImage both reverse the row order.
 */
#include "platform/core/Texture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include <stb_image.h>
#include <stb_image_write.h>

namespace Engine {

namespace {

// The slot shares ownership: the active target stays alive until another one, or null, takes its
// place.
std::shared_ptr<RenderTexture>& ActiveTarget() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}

int& TemporaryTargets() {
    static int count = 0;
    return count;
}

// Has to run before the pixel buffer is sized: cast to size_t, a negative side would become a huge
// count.
void CheckSize(int width, int height) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("texture sizes must be positive");
}

}  // namespace

// Drops the fraction towards zero (2.9 gives 2, -0.5 gives 0) and pins values outside the int
// range to its ends, because casting such a float, or NaN, to int is undefined.
int PixelEdge(float value) {
    if (std::isnan(value)) return 0;
    // As a float the largest int rounds up to 2147483648, so >= is needed to catch that value,
    // which no longer fits.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// ---- RenderTexture ----

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : width_(width), height_(height), depth_(depthBits) {
    CheckSize(width, height);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Color32(0, 0, 0, 0));
}

void RenderTexture::Clear(const Color32& color) { std::fill(pixels_.begin(), pixels_.end(), color); }

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    auto texture = std::make_shared<RenderTexture>(width, height, depthBits);
    ++TemporaryTargets();
    return texture;
}

// Only lowers the count; the pixels are freed when the last shared_ptr goes. The check against
// zero keeps a release that comes after the static reset from making the count negative.
void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
    if (texture && TemporaryTargets() > 0) --TemporaryTargets();
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() { return ActiveTarget(); }
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> texture) { ActiveTarget() = std::move(texture); }
int RenderTexture::TemporaryCount() { return TemporaryTargets(); }

const Engine::StaticState RenderTexture::staticState{"RenderTexture", [] {
    ActiveTarget().reset();
    TemporaryTargets() = 0;
}, Engine::StaticState::Owner::Engine};

// ---- Texture2D ----

Texture2D::Texture2D(int width, int height, TextureFormat format, bool mipChain)
    : width_(width), height_(height), format_(format), mipChain_(mipChain) {
    CheckSize(width, height);
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Stored(Color32(0, 0, 0, 0)));
}

// RGB24 has no alpha, so (10, 20, 30, 0) becomes (10, 20, 30, 255); other formats pass unchanged.
Color32 Texture2D::Stored(Color32 color) const {
    if (format_ == TextureFormat::RGB24) color.a = 255;
    return color;
}

// Coordinates outside the picture read the nearest edge pixel: with a width of 4, x = -1 reads
// column 0 and x = 9 reads column 3. SetPixel differs and ignores them.
Color32 Texture2D::GetPixel(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return Stored(pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]);
}

void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        Stored(color);
}

// Copies the part of the source rectangle that lies inside both the active target and this
// picture, and leaves the other pixels as they were. Without an active target nothing changes.
void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    const auto& target = RenderTexture::active();
    if (!target) return;
    // Widened to 64 bits because PixelEdge may return the ends of the int range, and the negations
    // and differences below would overflow an int.
    const std::int64_t x0 = PixelEdge(source.x);
    const std::int64_t y0 = PixelEdge(source.y);
    const std::int64_t w = PixelEdge(source.width);
    const std::int64_t h = PixelEdge(source.height);
    // Offsets into the rectangle that land inside both the target and this picture.
    const std::int64_t dxFrom = std::max({std::int64_t{0}, -x0, -std::int64_t{destX}});
    const std::int64_t dyFrom = std::max({std::int64_t{0}, -y0, -std::int64_t{destY}});
    // Example: x0 = -2, w = 10, destX = 0, a target 8 wide and a picture 16 wide give dxFrom = 2
    // and dxTo = min(10, 10, 16) = 10, so target columns 0 to 7 land in picture columns 2 to 9. A
    // negative width or no overlap gives an empty range.
    const std::int64_t dxTo = std::min({w, target->width() - x0, width_ - std::int64_t{destX}});
    const std::int64_t dyTo = std::min({h, target->height() - y0, height_ - std::int64_t{destY}});
    for (std::int64_t dy = dyFrom; dy < dyTo; ++dy) {
        for (std::int64_t dx = dxFrom; dx < dxTo; ++dx) {
            const auto index = static_cast<std::size_t>((y0 + dy) * target->width() + (x0 + dx));
            SetPixel(static_cast<int>(destX + dx), static_cast<int>(destY + dy), target->pixels()[index]);
        }
    }
}

std::vector<Color32> Texture2D::GetPixels32() const {
    std::vector<Color32> out;
    out.reserve(pixels_.size());
    for (const Color32& pixel : pixels_) out.push_back(Stored(pixel));
    return out;
}

void Texture2D::SetPixels32(std::span<const Color32> colors) {
    // Checked before the first write, so a list of the wrong length leaves the picture untouched.
    if (colors.size() != pixels_.size()) {
        throw std::invalid_argument("SetPixels32: " + std::to_string(colors.size()) + " colours for a " +
                                    std::to_string(width_) + " x " + std::to_string(height_) + " texture");
    }
    for (std::size_t i = 0; i < colors.size(); ++i) pixels_[i] = Stored(colors[i]);
}

namespace {

// Write callback for stb; context is the output vector handed to the encoder. It appends, so the
// data may arrive in several pieces.
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

// Owns the buffer stb decoded, so it is freed on every way out of LoadImage, including an
// exception while the pixel vector is allocated. Copying is deleted because two owners would free
// it twice.
struct StbImage {
    explicit StbImage(unsigned char* p) : pixels(p) {}
    ~StbImage() { stbi_image_free(pixels); }
    StbImage(const StbImage&) = delete;
    StbImage& operator=(const StbImage&) = delete;
    unsigned char* pixels;
};

}  // namespace

std::vector<std::uint8_t> Texture2D::EncodeToPNG() const {
    const int channels = format_ == TextureFormat::RGB24 ? 3 : 4;
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    const auto stride = w * static_cast<std::size_t>(channels);
    // The file's first row is the picture's top row, the buffer's first row its bottom one.
    std::vector<unsigned char> rows(stride * h);
    for (std::size_t y = 0; y < h; ++y) {
        // With h = 3, buffer row 0 goes to file row 2 and buffer row 2 to file row 0.
        unsigned char* row = rows.data() + (h - 1 - y) * stride;
        for (std::size_t x = 0; x < w; ++x) {
            const Color32& pixel = pixels_[y * w + x];
            unsigned char* out = row + x * static_cast<std::size_t>(channels);
            out[0] = pixel.r;
            out[1] = pixel.g;
            out[2] = pixel.b;
            if (channels == 4) out[3] = pixel.a;
        }
    }
    std::vector<std::uint8_t> png;
    if (stbi_write_png_to_func(&AppendBytes, &png, width_, height_, channels, rows.data(),
                               static_cast<int>(stride)) == 0) {
        throw std::runtime_error("EncodeToPNG: the encoder failed");
    }
    return png;
}

// Replaces size, format and pixels with those of the decoded image. The members are assigned only
// after decoding and copying have succeeded, so a false return leaves the old picture intact.
bool Texture2D::LoadImage(std::span<const std::uint8_t> data) {
    // stb takes the length as an int, so larger data cannot be passed on.
    if (data.empty() || data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    const auto* bytes = reinterpret_cast<const stbi_uc*>(data.data());
    const int length = static_cast<int>(data.size());
    int w = 0;
    int h = 0;
    int fileChannels = 0;
    // The header alone tells the size: a file that claims a huge picture is refused before any
    // memory is set aside for it.
    if (stbi_info_from_memory(bytes, length, &w, &h, &fileChannels) == 0) return false;
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;
    // The final 4 asks for RGBA whatever the file holds, with alpha 255 where it has none;
    // fileChannels still reports the file's own count, which picks the format below.
    StbImage image(stbi_load_from_memory(bytes, length, &w, &h, &fileChannels, 4));
    if (image.pixels == nullptr || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) return false;

    const auto uw = static_cast<std::size_t>(w);
    const auto uh = static_cast<std::size_t>(h);
    std::vector<Color32> loaded(uw * uh);
    for (std::size_t y = 0; y < uh; ++y) {
        const unsigned char* row = image.pixels + (uh - 1 - y) * uw * 4;
        for (std::size_t x = 0; x < uw; ++x) {
            const unsigned char* in = row + x * 4;
            loaded[y * uw + x] = Color32(in[0], in[1], in[2], in[3]);
        }
    }
    // Width, height and pixels have to change together, since pixel indices are computed from
    // width_.
    width_ = w;
    height_ = h;
    // One or three channels in the file: no alpha; grey with alpha and RGBA keep theirs.
    format_ = (fileChannels == 1 || fileChannels == 3) ? TextureFormat::RGB24 : TextureFormat::RGBA32;
    pixels_ = std::move(loaded);
    Apply();
    return true;
}

}  // namespace Engine

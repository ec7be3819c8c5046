/*
 * Draws UI, scene and particles through an SDL renderer and can repaint just the areas that
 * changed. Clear opens a frame, the Draw calls reduce items to fills, copies and triangles, and
 * EndFrame closes it. Those primitives meet in Submit, which runs them at once or appends them to
 * one of two records; EndFrame compares the records and reruns the calls inside the changed
 * regions. Textures, glyph pages, line layouts and scaled or turned pictures are cached across
 * frames, and Drop releases a texture that a recorded call may still name.
 */
#include "platform/desktop/Painter.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <tuple>

#include "platform/assets/Resources.h"
#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/SceneSearch.h"
#include "platform/core/Transform.h"
#include "platform/desktop/IconFont.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"

namespace Engine::Desktop {

// The rich-text style of each byte of the plain text: the same tags the toolkit leaves out when
// measuring, so that byte offsets agree with its lines.
struct PainterTextStyle {
    // Empty means no colour tag is in force and the text's own colour applies.
    std::optional<SDL_Color> color;
    bool bold = false;
    bool italic = false;
    // DrawText joins neighbouring bytes with equal styles into one run. The channels are compared
    // only when both sides have a colour; two unset colours count as equal.
    bool operator==(const PainterTextStyle& o) const {
        const bool sameColor = color.has_value() == o.color.has_value() &&
                               (!color || (color->r == o.color->r && color->g == o.color->g && color->b == o.color->b &&
                                           color->a == o.color->a));
        return sameColor && bold == o.bold && italic == o.italic;
    }
};

namespace {

// Side of a glyph page in pixels. A glyph image larger than this in either direction gets no place
// on a page.
constexpr int kPageSize = 1024;

// The clamp comes before the conversion so that values outside 0 to 1 saturate instead of wrapping
// in eight bits. 0.5 gives 127.5, which rounds to 128.
std::uint8_t Channel(float value) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Multiplies two colours as fractions of 255, with 127 added so that the division rounds. White
// leaves the other colour unchanged, since 255 * 255 still gives 255; 128 * 128 gives 64.
SDL_Color Multiply(SDL_Color a, SDL_Color b) {
    const auto m = [](std::uint8_t x, std::uint8_t y) { return static_cast<std::uint8_t>((x * y + 127) / 255); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// A hundredth of a pixel of slack absorbs float error when corners that should share a coordinate
// are compared.
bool Near(float a, float b) { return std::fabs(a - b) < 0.01f; }

constexpr double kDegreesPerRadian = 57.29577951308232;

// The clockwise screen angle (degrees) of an element whose bottom-left, top-left, top-right and
// bottom-right corners (engine screen points, y up) are given.
double ScreenAngle(const Vector2 corners[4]) {
    // The bottom edge gives the direction. atan2 counts anticlockwise with y up while SDL turns
    // clockwise, hence the minus: an edge pointing straight up is 90 degrees to atan2 and -90
    // here.
    const Vector2 right = corners[3] - corners[0];
    // An edge of no length has no direction, so the element counts as upright.
    if (right.sqrMagnitude() < 1e-8f) return 0.0;
    return -std::atan2(static_cast<double>(right.y), static_cast<double>(right.x)) * kDegreesPerRadian;
}

// The remainder folds the angle into -180 to 180, so full turns count as upright: 359.98 becomes
// -0.02 and falls under the threshold. A half turn still counts as turned.
bool Turned(double angle) { return std::fabs(std::remainder(angle, 360.0)) > 0.05; }

// A pixel-snapped rectangle from its edges: neighbouring quads that share an edge share the pixel
// column or row it rounds to, so no seam opens between them and none is painted twice.
SDL_FRect Snapped(float x0, float y0, float x1, float y1) {
    // The edges are rounded and the size is taken from them, not rounded by itself. A quad from
    // 10.4 to 20.6 covers 10 to 21, width 11, and its neighbour starting at 20.6 begins at 21.
    const float l = std::round(x0), t = std::round(y0), r = std::round(x1), b = std::round(y1);
    return SDL_FRect{l, t, r - l, b - t};
}

// The screen box (SDL pixels) around four engine screen points.
SDL_Rect BoundingBox(const Vector2 corners[4], int height) {
    // The infinities of this search are plain large numbers, and y is flipped before it is
    // compared. The box is rounded outwards and one pixel larger on the far sides: 10.2 to 20.0
    // gives x 10 and width 11.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        const float y = static_cast<float>(height) - corners[i].y;
        minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
    const int x0 = static_cast<int>(std::floor(minX)), y0 = static_cast<int>(std::floor(minY));
    return SDL_Rect{x0, y0, static_cast<int>(std::ceil(maxX)) - x0 + 1, static_cast<int>(std::ceil(maxY)) - y0 + 1};
}

std::string& PictureFolderSetting() {
    static std::string folder;
    return folder;
}

// Picture names are our own content's, yet a name never leaves the picture folder.
bool SafePictureName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos ||
        name.find('\0') != std::string_view::npos) {
        return false;
    }
    std::size_t start = 0;
    // Running up to and including the end makes a name with a trailing slash yield an empty last
    // part, which is refused.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        // Each part between slashes is checked by itself, so "a/../b" and "a//b" are refused while
        // "a/b" passes.
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Where a world point lands: through a camera (screen pixels and distance), or, for what lives
// under a screen-space canvas, as the screen pixel it already is.
struct Projector {
    // Null for things under a screen-space canvas. Calling the projector then returns the point
    // unchanged, and ProjectBounds skips its clip plane test.
    const Camera* camera = nullptr;
    Vector3 operator()(const Vector3& world) const { return camera ? camera->WorldToScreenPoint(world) : world; }
};

// The screen box of a world box, and its distance; false when it lies outside the clip planes.
bool ProjectBounds(const Projector& project, const Bounds& bounds, Rect& screen, float& distance) {
    const Vector3 c = bounds.center;
    const Vector3 e = bounds.extents;
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    float minZ = 1e30f, maxZ = -1e30f;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i choose the sign of each axis, so i = 5 is the corner at +x, -y,
        // +z and the loop visits all eight.
        const Vector3 corner(c.x + ((i & 1) ? e.x : -e.x), c.y + ((i & 2) ? e.y : -e.y), c.z + ((i & 4) ? e.z : -e.z));
        const Vector3 p = project(corner);
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    // Refused only when the whole box lies before the near plane or beyond the far one; a box that
    // straddles a plane is still drawn.
    if (project.camera && (maxZ < project.camera->nearClipPlane || minZ > project.camera->farClipPlane)) return false;
    screen = Rect(minX, minY, maxX - minX, maxY - minY);
    // The distance is that of the centre, not of the nearest corner. DrawCamera sorts by it.
    distance = project(c).z;
    return true;
}

// A cheap, stable spread of directions for the particles of a burst.
Vector2 ParticleDirection(std::size_t index) {
    const float angle = static_cast<float>(index) * 2.39996323f;  // the golden angle
    // Varies how far the dots fly, from 0.55 to just under 1: index 0 gives 0.55, and index 1
    // gives 7919 % 97 = 62, so about 0.84. It depends on the index alone, so a particle keeps its
    // direction from frame to frame.
    const float reach = 0.55f + 0.45f * static_cast<float>((index * 7919u) % 97u) / 97.0f;
    return {std::cos(angle) * reach, std::sin(angle) * reach};
}

// Null when the component has no canvas above it. The painter uses this to split the scene: what
// has a root canvas is left to the canvas pass, the rest belongs to the cameras.
UI::Canvas* RootCanvasOf(const Component& component) {
    auto* canvas = component.GetComponentInParent<UI::Canvas>(true);
    return canvas ? canvas->rootCanvas() : nullptr;
}

std::optional<SDL_Color> ParseColor(std::string_view value) {
    // A quote at either end is removed, so color="red" and color=red read the same.
    if (!value.empty() && (value.front() == '"' || value.front() == '\'')) value.remove_prefix(1);
    if (!value.empty() && (value.back() == '"' || value.back() == '\'')) value.remove_suffix(1);
    static const std::pair<std::string_view, SDL_Color> named[] = {
        {"white", {255, 255, 255, 255}}, {"black", {0, 0, 0, 255}},     {"red", {255, 0, 0, 255}},
        {"green", {0, 128, 0, 255}},     {"blue", {0, 0, 255, 255}},    {"yellow", {255, 255, 0, 255}},
        {"orange", {255, 165, 0, 255}},  {"cyan", {0, 255, 255, 255}},  {"grey", {128, 128, 128, 255}},
        {"gray", {128, 128, 128, 255}},  {"lime", {0, 255, 0, 255}},    {"magenta", {255, 0, 255, 255}},
    };
    for (const auto& [name, color] : named) {
        if (value == name) return color;
    }
    if (value.empty() || value.front() != '#') return std::nullopt;
    value.remove_prefix(1);
    // Six digits leave the alpha at 255 and eight set it: "#ff8000" gives 255, 128, 0, 255. Other
    // lengths, "#fff" among them, give no colour, and StylesOf then keeps the enclosing one.
    if (value.size() != 6 && value.size() != 8) return std::nullopt;
    unsigned parts[4] = {0, 0, 0, 255};
    for (std::size_t k = 0; k < value.size() / 2; ++k) {
        unsigned v = 0;
        for (int d = 0; d < 2; ++d) {
            const char ch = value[k * 2 + static_cast<std::size_t>(d)];
            unsigned digit = 0;
            if (ch >= '0' && ch <= '9') digit = static_cast<unsigned>(ch - '0');
            else if (ch >= 'a' && ch <= 'f') digit = static_cast<unsigned>(ch - 'a' + 10);
            else if (ch >= 'A' && ch <= 'F') digit = static_cast<unsigned>(ch - 'A' + 10);
            else return std::nullopt;
            v = v * 16 + digit;
        }
        parts[k] = v;
    }
    return SDL_Color{static_cast<std::uint8_t>(parts[0]), static_cast<std::uint8_t>(parts[1]),
                     static_cast<std::uint8_t>(parts[2]), static_cast<std::uint8_t>(parts[3])};
}

// Recognises a tag by its name, without the leading slash or the value after '='. Tags such as
// size or material are listed although StylesOf changes no style for them, because they must still
// vanish from the plain text. Anything else, such as "<3", stays in the text as written.
bool KnownTag(std::string_view body) {
    if (body.empty()) return false;
    if (body.front() == '/') body.remove_prefix(1);
    const std::string_view name = body.substr(0, body.find('='));
    static constexpr std::string_view known[] = {"b", "i", "color", "size", "u", "s", "material", "quad"};
    return std::find(std::begin(known), std::end(known), name) != std::end(known);
}

// The plain text and each byte's style into `plain` and `styles` (cleared first); `stack` is the
// caller's buffer for the open tags.
void StylesOf(const std::string& raw, std::string& plain, std::vector<PainterTextStyle>& styles, std::vector<PainterTextStyle>& stack) {
    plain.clear();
    styles.clear();
    // The bottom entry is the unstyled text. It is never popped, so back() is valid even after
    // stray closing tags.
    stack.assign(1, PainterTextStyle{});
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '<') {
            const std::size_t close = raw.find('>', i);
            if (close != std::string::npos) {
                const std::string_view body = std::string_view(raw).substr(i + 1, close - i - 1);
                if (KnownTag(body)) {
                    if (body.front() == '/') {
                        if (stack.size() > 1) stack.pop_back();
                    } else {
                        // A tag starts from the style around it, so nested tags add up: an italic
                        // tag inside a bold one gives both.
                        PainterTextStyle next = stack.back();
                        const std::string_view name = body.substr(0, body.find('='));
                        if (name == "b") next.bold = true;
                        if (name == "i") next.italic = true;
                        if (name == "color" && body.find('=') != std::string_view::npos) {
                            // A colour that cannot be read leaves the style as it was, but the tag
                            // is still pushed so that its closing tag has an entry to pop.
                            if (auto c = ParseColor(body.substr(body.find('=') + 1))) next.color = c;
                        }
                        stack.push_back(next);
                    }
                    // Moves to the '>' and lets the loop step past it, so the tag adds nothing to
                    // either output.
                    i = close;
                    continue;
                }
            }
        }
        // One style is stored per byte, so the two outputs stay equally long and a byte offset
        // indexes both. "a<b>c</b>" gives the text "ac" with a plain and a bold style.
        plain.push_back(raw[i]);
        styles.push_back(stack.back());
    }
}

// Tags add to the element's own style and cannot take it away: an italic tag in a bold text gives
// bold italic.
FontFace FaceFor(UI::FontStyle base, const PainterTextStyle& style) {
    const bool bold = style.bold || base == UI::FontStyle::Bold || base == UI::FontStyle::BoldAndItalic;
    const bool italic = style.italic || base == UI::FontStyle::Italic || base == UI::FontStyle::BoldAndItalic;
    if (bold && italic) return FontFace::BoldItalic;
    if (bold) return FontFace::Bold;
    if (italic) return FontFace::Italic;
    return FontFace::Regular;
}

}  // namespace

// The extra alpha is multiplied in before clamping and touches the fourth channel alone.
SDL_Color ToSdlColor(const Color& color, float alpha) {
    return {Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a * alpha)};
}

// Works on a renderer it does not own: the textures made here belong to that renderer, so it has
// to outlive the painter.
Painter::Painter(SDL_Renderer* renderer, int width, int height) : renderer_(renderer), width_(width), height_(height) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    // On the software renderer Run draws turned copies with TurnedCopy, and elsewhere it leaves
    // them to SDL.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The turned pixels in the order of the target's own, so that blending them in is SDL's
    // plain blit; both orders keep alpha in the top byte.
    SDL_Window* window = renderer_ ? SDL_RenderGetWindow(renderer_) : nullptr;
    // Without a window the target is taken to be RGBA32, a byte order name that is ABGR8888 on a
    // little-endian machine, which leads to the ABGR choice below.
    const Uint32 target = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
    turnedFormat_ = (target == SDL_PIXELFORMAT_ABGR8888 || target == SDL_PIXELFORMAT_XBGR8888) ? SDL_PIXELFORMAT_ABGR8888
                                                                                                : SDL_PIXELFORMAT_ARGB8888;
}

Painter::~Painter() {
    for (Page& page : pages_) SDL_DestroyTexture(page.texture);
    for (auto& [key, cached] : textures_) SDL_DestroyTexture(cached.texture);
    for (auto& [key, picture] : pictures_) {
        // Null entries are pictures or emoji that could not be loaded; they are kept in the caches
        // so that the load is not repeated.
        if (picture.texture) SDL_DestroyTexture(picture.texture);
    }
    if (shadow_) SDL_DestroyTexture(shadow_);
    if (scratch_) SDL_DestroyTexture(scratch_);
    for (ScaledCopy& kept : scaled_) SDL_DestroyTexture(kept.texture);
    if (turned_) SDL_DestroyTexture(turned_);
    // Textures released during a frame that has not been ended still wait here.
    for (SDL_Texture* texture : dropped_) SDL_DestroyTexture(texture);
    for (auto& [cp, texture] : emoji_) {
        if (texture) SDL_DestroyTexture(texture);
    }
}

namespace {

// The colour emoji font, opened once at its bitmap strike; null (with one warning) when missing.
TTF_Font* EmojiFont() {
    static TTF_Font* font = [] () -> TTF_Font* {
        try {
            const std::filesystem::path file = Fonts::FindFamily("Noto Color Emoji", "", "fonts-noto-color-emoji");
            Fonts::Instance();  // SDL_ttf started
            TTF_Font* opened = TTF_OpenFont(file.c_str(), 109);
            if (!opened) SDL_Log("emoji font %s: %s", file.c_str(), TTF_GetError());
            return opened;
        } catch (const DesktopError& error) {
            SDL_Log("%s", error.what());
            return nullptr;
        }
    }();
    return font;
}

}  // namespace

// Draws the first code point of the text, fitted into the box and centred. Returns false when
// nothing could be drawn: a box under a pixel, no emoji font, or a font without that character.
bool Painter::DrawEmoji(std::string_view utf8, const SDL_FRect& box, std::uint8_t alpha) {
    if (utf8.empty() || box.w < 1.0f || box.h < 1.0f) return false;
    std::size_t at = 0;
    const char32_t cp = NextCodePoint(utf8, at);
    auto it = emoji_.find(cp);
    if (it == emoji_.end()) {
        SDL_Texture* texture = nullptr;
        TTF_Font* font = EmojiFont();
        if (font && TTF_GlyphIsProvided32(font, cp)) {
            if (SDL_Surface* surface = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255})) {
                texture = SDL_CreateTextureFromSurface(renderer_, surface);
                if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
                SDL_FreeSurface(surface);
            }
        }
        // A null texture is stored as well, so a character the font lacks is looked up once and
        // then fails quickly.
        it = emoji_.emplace(cp, texture).first;
    }
    SDL_Texture* texture = it->second;
    if (!texture) return false;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    // The smaller of the two ratios keeps the proportions. An image of 136 x 128 in a box of 68 x
    // 32 takes 0.25, becomes 34 x 32 and is moved 17 pixels in from the left.
    const float fit = std::min(box.w / static_cast<float>(w), box.h / static_cast<float>(h));
    const float dw = static_cast<float>(w) * fit, dh = static_cast<float>(h) * fit;
    const SDL_FRect dst = Snapped(box.x + (box.w - dw) * 0.5f, box.y + (box.h - dh) * 0.5f, box.x + (box.w + dw) * 0.5f,
                                  box.y + (box.h + dh) * 0.5f);
    Copy(texture, nullptr, dst, SDL_Color{255, 255, 255, alpha});
    return true;
}

// One streaming texture is kept and reused while the size asked for stays the same. The old one
// goes through Drop, because calls recorded earlier in the frame may still name it.
SDL_Texture* Painter::ScratchTexture(int width, int height) {
    if (scratch_ && (scratchWidth_ != width || scratchHeight_ != height)) {
        Drop(scratch_);
        scratch_ = nullptr;
    }
    if (!scratch_) {
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        scratchWidth_ = width;
        scratchHeight_ = height;
        // The owner mark is cleared because a new texture does not hold what was in the old one.
        scratchOwner_ = 0;
    }
    return scratch_;
}

void SetPictureFolder(const std::string& folder) { PictureFolderSetting() = folder; }

const std::string& PictureFolder() {
    std::string& folder = PictureFolderSetting();
    // Filled in at first use and again after an empty folder was set, so an empty setting means
    // the Art folder under the resource root.
    if (folder.empty()) folder = (Resources::Root() / "Art").string();
    return folder;
}

void Painter::SetSize(int width, int height) {
    // The last record describes a target of another size, so nothing in it can be compared with
    // the next frame.
    if (width != width_ || height != height_) invalid_ = true;
    width_ = width;
    height_ = height;
}

void Painter::SetKeepsPixels(bool keeps) {
    keepsPixels_ = keeps;
    // The target's current pixels are not known to match a record, so the next frame has to be
    // drawn whole.
    invalid_ = true;
    if (keeps) {
        // Room for a busy frame's calls in both records, so that steady frames do not allocate.
        for (Record& record : records_) {
            record.ops.reserve(4096);
            record.vertices.reserve(16384);
            record.indices.reserve(16384);
        }
        redrawn_.reserve(16);
        dropped_.reserve(64);
        scaled_.reserve(64);
    }
}

namespace {

// Rectangles that merely touch do not overlap. Everything is computed before out is written, so
// out may be one of the inputs, as Submit and TurnedCopy use it; on false it is left as it was.
bool Intersect(const SDL_Rect& a, const SDL_Rect& b, SDL_Rect& out) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return false;
    out = SDL_Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

bool SameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

bool SameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Floats compared as drawn: the same bits draw the same pixels.
bool SameBits(const void* a, const void* b, std::size_t size) { return std::memcmp(a, b, size) == 0; }

// A float coordinate as a whole pixel, held far outside any target: a box far off the screen (or
// not a number) must not overflow the conversion or the sums below.
int PixelNear(float v, bool up) {
    constexpr float kFar = 1.0e6f;
    // The test is negated so that a value that is not a number also lands here and becomes
    // -1000000.
    if (!(v > -kFar)) return -static_cast<int>(kFar);
    if (!(v < kFar)) return static_cast<int>(kFar);
    return static_cast<int>(up ? std::ceil(v) : std::floor(v));
}

// The whole pixels a float box may touch, a pixel wider on each side (filtered copies bleed).
SDL_Rect Covering(float x0, float y0, float x1, float y1) {
    // 10.2 to 20.5 becomes 9 to 22: floor 10 less one, ceiling 21 plus one. Too large a box costs
    // a little drawing, whereas too small a one would leave stale pixels behind when damage is
    // worked out from it.
    const int l = PixelNear(x0, false) - 1, t = PixelNear(y0, false) - 1;
    const int r = PixelNear(x1, true) + 1, b = PixelNear(y1, true) + 1;
    return SDL_Rect{l, t, std::max(0, r - l), std::max(0, b - t)};
}

}  // namespace

// Remembers the clip for Submit to store with each call. While calls are only recorded the
// renderer's own clip is left alone, since Run sets it again for each call.
void Painter::SetClipRect(const SDL_Rect* rect) {
    if (rect) {
        clip_ = *rect;
    } else {
        clip_.reset();
    }
    if (!Recording() || immediate_) SDL_RenderSetClipRect(renderer_, rect);
}

// Lets go of a texture and of everything derived from it: its version, the pixels read from it and
// its scaled copies. Caches must release through here so that no entry survives for an address
// that a new texture may reuse.
void Painter::Drop(SDL_Texture* texture) {
    if (!texture) return;
    versions_.erase(texture);
    std::erase_if(sources_, [texture](const SourcePixels& kept) { return kept.texture == texture; });
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (it->source == texture) {
            // The entry is erased before the nested call, which walks scaled_ itself. No call here
            // records a scaled copy as its source, so that walk finds nothing to erase and the
            // iterator stays valid.
            SDL_Texture* kept = it->texture;
            it = scaled_.erase(it);
            Drop(kept);
        } else {
            ++it;
        }
    }
    // A new texture may come to live at its address: the next frame compares nothing with it.
    invalid_ = true;
    if (Recording()) {
        // Calls recorded this frame may still draw it, so EndFrame destroys it once they have run.
        dropped_.push_back(texture);
    } else {
        SDL_DestroyTexture(texture);
    }
}

// Packs a filled rectangle into a call. The blend mode travels with it, so replaying the call does
// not depend on what the renderer is set to by then.
void Painter::Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend) {
    Op op;
    op.kind = Op::Kind::Fill;
    op.destination = rect;
    op.color = color;
    op.blend = blend;
    op.bounds = Covering(rect.x, rect.y, rect.x + rect.w, rect.y + rect.h);
    Submit(op, nullptr, nullptr);
}

namespace {
// What a copy and a turned copy share: the picture, its part, where it goes and its tint.
template <typename Op>
Op CopyOf(typename Op::Kind kind, SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination,
          SDL_Color modulation) {
    Op op;
    op.kind = kind;
    op.texture = texture;
    op.hasSource = source != nullptr;
    if (source) op.source = *source;
    op.destination = destination;
    op.color = modulation;
    // The blend mode is read now and stored, so a later change to the texture's mode does not
    // alter a call already recorded.
    SDL_GetTextureBlendMode(texture, &op.blend);
    return op;
}
}  // namespace

void Painter::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination, SDL_Color modulation) {
    if (!texture) return;
    Op op = CopyOf<Op>(Op::Kind::Copy, texture, source, destination, modulation);
    op.bounds = Covering(destination.x, destination.y, destination.x + destination.w, destination.y + destination.h);
    Submit(op, nullptr, nullptr);
}

void Painter::CopyEx(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination, SDL_Color modulation,
                     double angle, const SDL_FPoint* centre, SDL_RendererFlip flip) {
    if (!texture) return;
    Op op = CopyOf<Op>(Op::Kind::CopyEx, texture, source, destination, modulation);
    op.angle = angle;
    op.hasCentre = centre != nullptr;
    if (centre) op.centre = *centre;
    op.flip = flip;
    // The box's corners turned about the centre (clockwise on the screen).
    const SDL_FPoint about{destination.x + (centre ? centre->x : destination.w * 0.5f),
                           destination.y + (centre ? centre->y : destination.h * 0.5f)};
    const double radians = angle / kDegreesPerRadian;
    const float c = static_cast<float>(std::cos(radians)), s = static_cast<float>(std::sin(radians));
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        const float x = ((i & 1) ? destination.x + destination.w : destination.x) - about.x;
        const float y = ((i & 2) ? destination.y + destination.h : destination.y) - about.y;
        // With y down this turns clockwise. At 90 degrees the corner (10, 5) from the middle of a
        // 20 x 10 box goes to (-5, 10), so the bounds become 10 wide and 20 high.
        const float tx = about.x + x * c - y * s, ty = about.y + x * s + y * c;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx);
        minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    op.bounds = Covering(minX, minY, maxX, maxY);
    Submit(op, nullptr, nullptr);
}

void Painter::Geometry(SDL_Texture* texture, SDL_BlendMode blend) { Geometry(texture, blend, 0, indices_.size()); }

// Draws part of the shape that the caller has built in vertices_ and indices_. An empty range, or
// one reaching past the end of the indices, draws nothing.
void Painter::Geometry(SDL_Texture* texture, SDL_BlendMode blend, std::size_t firstIndex, std::size_t indexCount) {
    if (vertices_.empty() || indexCount == 0 || firstIndex + indexCount > indices_.size()) return;
    Op op;
    op.kind = Op::Kind::Geometry;
    op.texture = texture;
    op.blend = blend;
    // A texture brings its own blend mode, and the argument counts for untextured shapes.
    if (texture) SDL_GetTextureBlendMode(texture, &op.blend);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // The bounds cover all vertices even when a part of the indices is drawn. They may be wider
    // than the part, but not narrower.
    for (const SDL_Vertex& v : vertices_) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    op.bounds = Covering(minX, minY, maxX, maxY);
    // The whole vertex array goes along with each part, because the indices count from its start.
    op.vertexCount = static_cast<std::uint32_t>(vertices_.size());
    op.firstIndex = static_cast<std::uint32_t>(firstIndex);
    op.indexCount = static_cast<std::uint32_t>(indexCount);
    Submit(op, vertices_.data(), indices_.data() + firstIndex);
}

void Painter::CopyOver(SDL_Texture* texture, const SDL_Rect& area) {
    if (!texture) return;
    SetClipRect(nullptr);
    // Has to come before Copy, which reads the texture's mode into the call. With blending off the
    // picture replaces what is under it, alpha included. The texture keeps this mode and the clip
    // stays removed afterwards.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    const SDL_FRect destination{static_cast<float>(area.x), static_cast<float>(area.y), static_cast<float>(area.w),
                                static_cast<float>(area.h)};
    Copy(texture, nullptr, destination, SDL_Color{255, 255, 255, 255});
}

// The one way into the record. A call made while nothing is recorded is drawn straight from the
// painter's buffers; otherwise its bounds are cut to what can be seen, its geometry is copied, and
// it is stored for EndFrame.
void Painter::Submit(Op& op, const SDL_Vertex* vertices, const int* indices) {
    if (clip_) {
        op.hasClip = true;
        op.clip = *clip_;
    }
    if (!Recording()) {
        Run(op, records_[current_], nullptr);
        // Drawn past the frame (a message over it): the next frame cannot build on this one.
        if (keepsPixels_) invalid_ = true;
        return;
    }
    SDL_Rect visible{};
    // Calls wholly outside the target or their clip are not stored, so something moving off the
    // screen causes no damage.
    if (!Intersect(op.bounds, SDL_Rect{0, 0, width_, height_}, visible)) return;
    if (op.hasClip && !Intersect(visible, op.clip, visible)) return;
    // From here on the bounds are the visible part, so the damage for a large picture behind a
    // small mask is no larger than the mask.
    op.bounds = visible;
    if (op.texture) {
        // The version changes when new pixels are uploaded, so the comparison notices a changed
        // picture even though the texture's address is the same.
        if (auto it = versions_.find(op.texture); it != versions_.end()) op.version = it->second;
    }
    Record& record = records_[current_];
    if (op.kind == Op::Kind::Geometry) {
        // The caller reuses vertices_ and indices_ for its next shape, so the data is copied.
        // firstIndex, which counted from the caller's buffer, now counts from the record; the
        // indices themselves stay relative to firstVertex.
        op.firstVertex = static_cast<std::uint32_t>(record.vertices.size());
        op.firstIndex = static_cast<std::uint32_t>(record.indices.size());
        record.vertices.insert(record.vertices.end(), vertices, vertices + op.vertexCount);
        record.indices.insert(record.indices.end(), indices, indices + op.indexCount);
    }
    record.ops.push_back(op);
    // After Flush each call is drawn as it comes and recorded as well, so the next frame still has
    // a full record to compare with.
    if (immediate_) Run(record.ops.back(), record, nullptr);
}

// Carries out one call. With a region the drawing is held to that part of the target and has to
// give the pixels a whole frame would have given there, or seams would show where old and new
// pixels meet.
void Painter::Run(const Op& op, const Record& record, const SDL_Rect* region) {
    if (region || Recording()) {
        // Recorded calls carry their clip; a region narrows it.
        SDL_Rect clip = op.hasClip ? op.clip : SDL_Rect{0, 0, width_, height_};
        // The clip and the region have nothing in common, so the call shows nothing here.
        if (region && !Intersect(clip, *region, clip)) return;
        if (region || op.hasClip) {
            SDL_RenderSetClipRect(renderer_, &clip);
        } else {
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
    }
    switch (op.kind) {
        case Op::Kind::Fill:
            SDL_SetRenderDrawBlendMode(renderer_, op.blend);
            SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
            SDL_RenderFillRectF(renderer_, &op.destination);
            // Puts back the mode the constructor set, so a fill without blending does not affect
            // what is drawn next.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        case Op::Kind::Copy:
        case Op::Kind::CopyEx:
            if (region && op.kind == Op::Kind::Copy) {
                // The software renderer's own rectangle: the destination truncated, the source
                // within the texture.
                const int x = static_cast<int>(op.destination.x), y = static_cast<int>(op.destination.y);
                const int w = static_cast<int>(op.destination.w), h = static_cast<int>(op.destination.h);
                SDL_Rect source{};
                int tw = 0, th = 0;
                SDL_QueryTexture(op.texture, nullptr, nullptr, &tw, &th);
                const SDL_Rect all{0, 0, tw, th};
                // False when the part asked for lies outside the texture. Without a part the whole
                // texture is used, and it must have a size.
                const bool inside = op.hasSource ? Intersect(op.source, all, source) : (source = all, tw > 0 && th > 0);
                // Past the edge it scales the whole source first; inside its clip a filtered
                // copy scales just the same (into a picture of its size, then blended), so the
                // kept picture keeps the copy's pixels where a region cuts through it.
                const bool past = x < 0 || y < 0 || x + w > width_ || y + h > height_;
                SDL_Rect within{};
                const SDL_Rect box{x, y, w, h};
                // True when the call's own clip leaves the destination whole. A copy that its clip
                // already cuts in a whole frame is not replaced by the scaled picture for the
                // region's sake.
                const bool uncut = !op.hasClip || (Intersect(box, op.clip, within) && SameRect(within, box));
                SDL_ScaleMode filter = SDL_ScaleModeNearest;
                SDL_GetTextureScaleMode(op.texture, &filter);
                // A copy the region does not cut draws as it would in a whole frame.
                const bool cutByRegion = !Intersect(box, *region, within) || !SameRect(within, box);
                // A scaled picture is used only if the sizes differ, and then when the destination
                // crosses the target's edge or when a filtered, unclipped copy is cut by the
                // region. An unscaled copy gives the same pixels either way.
                if (inside && w > 0 && h > 0 && (source.w != w || source.h != h) &&
                    (past || (uncut && cutByRegion && filter != SDL_ScaleModeNearest))) {
                    // Without a scaled picture the ordinary copy below draws instead.
                    if (SDL_Texture* scaled = PreScaled(op, source, w, h)) {
                        SDL_SetTextureColorMod(scaled, op.color.r, op.color.g, op.color.b);
                        SDL_SetTextureAlphaMod(scaled, op.color.a);
                        SDL_SetTextureBlendMode(scaled, op.blend);
                        const SDL_FRect at{static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
                        SDL_RenderCopyF(renderer_, scaled, nullptr, &at);
                        break;
                    }
                }
            }
            SDL_SetTextureColorMod(op.texture, op.color.r, op.color.g, op.color.b);
            SDL_SetTextureAlphaMod(op.texture, op.color.a);
            SDL_SetTextureBlendMode(op.texture, op.blend);
            if (op.kind == Op::Kind::Copy) {
                SDL_RenderCopyF(renderer_, op.texture, op.hasSource ? &op.source : nullptr, &op.destination);
            } else if (!software_ || !TurnedCopy(op)) {
                SDL_RenderCopyExF(renderer_, op.texture, op.hasSource ? &op.source : nullptr, &op.destination, op.angle,
                                  op.hasCentre ? &op.centre : nullptr, op.flip);
            }
            break;
        case Op::Kind::Geometry: {
            const bool recorded = Recording();
            // During recording both arrays come from the record. Outside it the shape is still in
            // the painter's own buffers and its vertices start at 0.
            const SDL_Vertex* vertices = recorded ? record.vertices.data() + op.firstVertex : vertices_.data();
            const int* indices = (recorded ? record.indices.data() : indices_.data()) + op.firstIndex;
            if (op.texture) {
                // The colours lie in the vertices, so a tint left on the texture by an earlier
                // copy is reset first.
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, op.blend);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, op.blend);
            }
            SDL_RenderGeometry(renderer_, op.texture, vertices, static_cast<int>(op.vertexCount), indices,
                               static_cast<int>(op.indexCount));
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        }
    }
}

// Renders part of a texture into another texture without blending or tint, scaled to width x
// height, and can read the result back. The buffer needs width * height pixels in turnedFormat_.
// The render target in use before is set again whether or not the copy succeeds.
bool Painter::CopyAsIs(SDL_Texture* texture, const SDL_Rect& source, SDL_Texture* into, int width, int height, std::uint32_t* readBack) {
    SDL_Texture* screen = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, into) != 0) return false;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Without this, transparent pixels would mix with whatever the new target holds instead of
    // arriving unchanged.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_FRect whole{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)};
    bool ok = SDL_RenderCopyF(renderer_, texture, &source, &whole) == 0;
    if (ok && readBack) ok = SDL_RenderReadPixels(renderer_, nullptr, turnedFormat_, readBack, width * 4) == 0;
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetRenderTarget(renderer_, screen);
    return ok;
}

// Returns the pixels of a texture part for TurnedCopy, from the cache when texture, version, part
// and filtering all match. The pointer leads into sources_ and holds until a later call adds or
// reuses an entry, so use it at once.
const Painter::SourcePixels* Painter::SourceOf(const Op& op, const SDL_Rect& from, bool smooth) {
    for (SourcePixels& kept : sources_) {
        if (kept.texture == op.texture && kept.version == op.version && SameRect(kept.from, from) && kept.smooth == smooth) {
            kept.usedFrame = frame_;
            return &kept;
        }
    }
    // The source's pixels as the renderer holds them: copied unblended into a picture of their
    // size and read back, once per texture version.
    SDL_Texture* copy = SDL_CreateTexture(renderer_, turnedFormat_, SDL_TEXTUREACCESS_TARGET, from.w, from.h);
    if (!copy) return nullptr;
    // Pixels nobody turned for two seconds are let go of, but their buffer serves the next read (the
    // largest such one), so that a picture turned again after a pause does not ask the heap.
    SourcePixels* read = nullptr;
    for (SourcePixels& kept : sources_) {
        // An idle entry is taken over rather than erased, since its allocation is what is worth
        // keeping; among several the one with the most room wins.
        if (frame_ - kept.usedFrame > 120 && (!read || kept.pixels.capacity() > read->pixels.capacity())) read = &kept;
    }
    if (!read && sources_.size() >= 128) {
        // At 128 entries with none idle, the one unused for longest gives way, which bounds the
        // cache.
        read = &*std::min_element(sources_.begin(), sources_.end(),
                                  [](const SourcePixels& a, const SourcePixels& b) { return a.usedFrame < b.usedFrame; });
    }
    if (!read) read = &sources_.emplace_back();
    read->texture = nullptr;  // matches nothing until it holds these pixels
    const std::size_t count = static_cast<std::size_t>(from.w) * static_cast<std::size_t>(from.h);
    // A buffer that must grow takes room for the largest picture read so far, so that the buffers
    // stop growing once each has served the largest.
    largestSource_ = std::max(largestSource_, count);
    // Reserving more than this picture needs is deliberate: after a read of 10000 pixels, a buffer
    // that grows for 400 also takes room for 10000.
    if (read->pixels.capacity() < count) read->pixels.reserve(largestSource_);
    read->pixels.resize(count);
    const bool ok = CopyAsIs(op.texture, from, copy, from.w, from.h, read->pixels.data());
    SDL_DestroyTexture(copy);
    if (!ok) return nullptr;
    if (smooth) {
        // Filtering mixes neighbouring pixels, so each colour is first multiplied by its alpha;
        // otherwise the hidden colour of transparent pixels would tint the edges. Red and blue are
        // handled together in two 16-bit lanes. A channel of 200 at alpha 128 becomes (25600 +
        // 128) >> 8 = 100.
        for (std::uint32_t& p : read->pixels) {
            const std::uint32_t a = p >> 24;
            const std::uint32_t rb = ((p & 0x00FF00FFu) * a + 0x00800080u) >> 8 & 0x00FF00FFu;
            const std::uint32_t g = ((p & 0x0000FF00u) * a + 0x00008000u) >> 8 & 0x0000FF00u;
            p = (a << 24) | rb | g;
        }
    }
    // The key fields are filled in last, after the pixels have been read successfully.
    read->texture = op.texture;
    read->version = op.version;
    read->from = from;
    read->smooth = smooth;
    read->usedFrame = frame_;
    return read;
}

// Draws a turned copy in software by walking the target pixels and looking each one up in the
// source. True means the call is dealt with, which includes having nothing to show; false means a
// texture or lock failed and the caller should let SDL draw it.
bool Painter::TurnedCopy(const Op& op) {
    int tw = 0, th = 0;
    if (SDL_QueryTexture(op.texture, nullptr, nullptr, &tw, &th) != 0) return false;
    SDL_Rect from{0, 0, tw, th};
    if (op.hasSource && !Intersect(op.source, SDL_Rect{0, 0, tw, th}, from)) return true;
    const SDL_FRect& d = op.destination;
    // Written so that a size that is not a number also counts as nothing to draw.
    if (from.w <= 0 || from.h <= 0 || !(d.w > 0.0f) || !(d.h > 0.0f)) return true;
    // The pixels it may change: the turned box within the clip.
    SDL_Rect limit{0, 0, width_, height_};
    // Relies on Run having set the renderer's clip already; the call's own clip and the region are
    // both in it.
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(renderer_, &clip);
        if (!Intersect(limit, clip, limit)) return true;
    }
    const float cx = op.hasCentre ? op.centre.x : d.w * 0.5f, cy = op.hasCentre ? op.centre.y : d.h * 0.5f;
    const double ax = d.x + cx, ay = d.y + cy;
    const double radians = op.angle / kDegreesPerRadian;
    const double c = std::cos(radians), s = std::sin(radians);
    double minX = 1e30, minY = 1e30, maxX = -1e30, maxY = -1e30;
    for (int i = 0; i < 4; ++i) {
        // Same turn as in CopyEx, repeated in doubles because the area must be cut to the clip
        // here and not just to the target.
        const double x = ((i & 1) ? d.w : 0.0f) - cx, y = ((i & 2) ? d.h : 0.0f) - cy;
        const double tx = ax + x * c - y * s, ty = ay + x * s + y * c;
        minX = std::min(minX, tx), maxX = std::max(maxX, tx), minY = std::min(minY, ty), maxY = std::max(maxY, ty);
    }
    SDL_Rect area{};
    const SDL_Rect turnedBox = Covering(static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX), static_cast<float>(maxY));
    if (!Intersect(turnedBox, limit, area)) return true;
    SDL_ScaleMode filter = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(op.texture, &filter);
    const bool smooth = filter != SDL_ScaleModeNearest;
    const SourcePixels* source = SourceOf(op, from, smooth);
    if (!source) return false;
    if (!turned_ || turnedWidth_ < area.w || turnedHeight_ < area.h) {
        // Destroyed at once rather than through Drop: no recorded call names this texture, and
        // Drop would make the next frame whole.
        if (turned_) SDL_DestroyTexture(turned_);
        // Each side grows on its own and does not shrink: after an area of 200 x 50 the texture is
        // 200 x 64, and after 100 x 80 it is 200 x 80. Areas of varying size soon stop causing new
        // textures.
        turnedWidth_ = std::max({turnedWidth_, area.w, 64});
        turnedHeight_ = std::max({turnedHeight_, area.h, 64});
        turned_ = SDL_CreateTexture(renderer_, turnedFormat_, SDL_TEXTUREACCESS_STREAMING, turnedWidth_, turnedHeight_);
        if (!turned_) {
            turnedWidth_ = turnedHeight_ = 0;
            return false;
        }
    }
    void* locked = nullptr;
    int pitch = 0;
    const SDL_Rect part{0, 0, area.w, area.h};
    if (SDL_LockTexture(turned_, &part, &locked, &pitch) != 0) return false;

    // A target pixel's centre back to the source: unturned about the centre, unflipped, scaled.
    const double kx = from.w / static_cast<double>(d.w), ky = from.h / static_cast<double>(d.h);
    const double fx = (op.flip & SDL_FLIP_HORIZONTAL) ? -1.0 : 1.0, fy = (op.flip & SDL_FLIP_VERTICAL) ? -1.0 : 1.0;
    // The turn is linear, so a step to the right in the target moves the source position by a
    // constant amount. The inner loop adds these two steps instead of turning each pixel.
    const double stepXx = c * fx * kx, stepXy = -s * fy * ky;  // per target pixel to the right
    auto sourceAt = [&](double px, double py, double& sx, double& sy) {
        const double dx = px - ax, dy = py - ay;
        // The inverse turn about the anchor, back into the upright box. Flips are undone after it,
        // because the flip applies to the picture before it is turned.
        double lx = c * dx + s * dy + cx, ly = -s * dx + c * dy + cy;
        if (op.flip & SDL_FLIP_HORIZONTAL) lx = d.w - lx;
        if (op.flip & SDL_FLIP_VERTICAL) ly = d.h - ly;
        // Pixel centres lie at halves. Taking off 0.5 makes a position on the centre of source
        // pixel 0 come out as 0 with no weight on its neighbour; nearest sampling needs just the
        // floor.
        sx = lx * kx - (smooth ? 0.5 : 0.0);
        sy = ly * ky - (smooth ? 0.5 : 0.0);
    };
    // Positions are held as whole numbers with 16 fraction bits, so one pixel is 65536.
    constexpr double kOne = 65536.0;
    const std::int64_t dxx = std::llround(stepXx * kOne), dxy = std::llround(stepXy * kOne);
    const int W = from.w, H = from.h;
    const std::uint32_t* texels = source->pixels.data();
    // The channels in the order they lie in a pixel: red highest for ARGB, lowest for ABGR.
    const bool redHigh = turnedFormat_ == SDL_PIXELFORMAT_ARGB8888;
    const std::uint32_t modR = redHigh ? op.color.r : op.color.b, modG = op.color.g, modB = redHigh ? op.color.b : op.color.r,
                        modA = op.color.a;
    for (int row = 0; row < area.h; ++row) {
        double sx0 = 0.0, sy0 = 0.0;
        // Each row starts from an exact position, so rounding of the steps builds up within one
        // row only: half a unit per step over 1000 pixels is under 0.01 of a source pixel.
        sourceAt(area.x + 0.5, area.y + row + 0.5, sx0, sy0);
        std::int64_t X = std::llround(sx0 * kOne), Y = std::llround(sy0 * kOne);
        // The pitch is in bytes and may exceed the row's width, so rows are found by bytes.
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(locked) + static_cast<std::ptrdiff_t>(row) * pitch);
        for (int col = 0; col < area.w; ++col, X += dxx, Y += dxy) {
            std::uint32_t p = 0;
            if (smooth) {
                // The shift rounds down for negative positions too, so -0.25 belongs to pixel -1
                // with most of its weight on pixel 0.
                const std::int64_t x0 = X >> 16, y0 = Y >> 16;
                // One position outside on the low side is allowed, because there the edge pixels
                // fade into nothing. That fade is what smooths the turned outline.
                if (x0 >= -1 && x0 < W && y0 >= -1 && y0 < H) {
                    // The top eight fraction bits are the weights, 0 to 255. A position of 1.5 is
                    // 0x18000, which gives pixel 1 and weight 128.
                    const std::uint32_t wx = static_cast<std::uint32_t>((X >> 8) & 0xFF), wy = static_cast<std::uint32_t>((Y >> 8) & 0xFF);
                    const bool left = x0 >= 0, right = x0 + 1 < W, top = y0 >= 0, bottom = y0 + 1 < H;
                    // A row outside the picture is pointed at row 0 so that the address stays
                    // inside the buffer; its pixels are replaced by zero just below.
                    const std::uint32_t* rowTop = texels + (top ? y0 : 0) * W;
                    const std::uint32_t* rowBottom = texels + (bottom ? y0 + 1 : 0) * W;
                    const std::uint32_t t00 = left && top ? rowTop[x0] : 0u, t10 = right && top ? rowTop[x0 + 1] : 0u;
                    const std::uint32_t t01 = left && bottom ? rowBottom[x0] : 0u, t11 = right && bottom ? rowBottom[x0 + 1] : 0u;
                    // Two channels at a time: 0x00FF00FF holds one pair, shifted by 8 the other.
                    auto lerp = [](std::uint32_t a, std::uint32_t b, std::uint32_t w) {
                        // The weights add up to 256, and 255 * 256 = 65280 fits a 16-bit lane, so
                        // the pair cannot spill into each other.
                        const std::uint32_t rb = ((a & 0x00FF00FFu) * (256 - w) + (b & 0x00FF00FFu) * w) >> 8 & 0x00FF00FFu;
                        // Shifting this pair down beforehand means the products already stand in
                        // the high bytes of their lanes, so they are masked in place instead of
                        // shifted back.
                        const std::uint32_t ag = (((a >> 8) & 0x00FF00FFu) * (256 - w) + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
                        return rb | ag;
                    };
                    const std::uint32_t q = lerp(lerp(t00, t10, wx), lerp(t01, t11, wx), wy);
                    const std::uint32_t a = q >> 24;
                    // Nothing covers this pixel. Leaving it at 0 also avoids dividing by an alpha
                    // of zero.
                    if (a != 0) {
                        // Back to straight alpha, with the call's colour and alpha applied.
                        auto channel = [a](std::uint32_t premultiplied, std::uint32_t mod) {
                            // The earlier rounding can push the quotient above 255, hence the
                            // limit. A premultiplied 100 at alpha 128 returns as (25500 + 64) /
                            // 128 = 199.
                            const std::uint32_t straight = std::min<std::uint32_t>(255u, (premultiplied * 255u + a / 2) / a);
                            return (straight * mod + 127u) / 255u;
                        };
                        const std::uint32_t r = channel((q >> 16) & 0xFF, modR), g = channel((q >> 8) & 0xFF, modG),
                                            b = channel(q & 0xFF, modB);
                        p = (((a * modA + 127u) / 255u) << 24) | (r << 16) | (g << 8) | b;
                    }
                }
            } else {
                const std::int64_t x0 = X >> 16, y0 = Y >> 16;
                // Nearest sampling takes the source pixel the position falls in, and a position
                // outside leaves the target pixel transparent.
                if (x0 >= 0 && x0 < W && y0 >= 0 && y0 < H) {
                    const std::uint32_t q = texels[y0 * W + x0];
                    const std::uint32_t r = (((q >> 16) & 0xFF) * modR + 127u) / 255u, g = (((q >> 8) & 0xFF) * modG + 127u) / 255u,
                                        b = ((q & 0xFF) * modB + 127u) / 255u, a = ((q >> 24) * modA + 127u) / 255u;
                    p = (a << 24) | (r << 16) | (g << 8) | b;
                }
            }
            // Written for uncovered pixels too, because a locked streaming texture need not hold
            // its earlier contents.
            out[col] = p;
        }
    }
    SDL_UnlockTexture(turned_);
    SDL_SetTextureBlendMode(turned_, op.blend);
    // The tint is already worked into the pixels, so the texture itself is copied without one.
    SDL_SetTextureColorMod(turned_, 255, 255, 255);
    SDL_SetTextureAlphaMod(turned_, 255);
    // Copied one to one from the used corner of the texture to the area, so no further filtering
    // takes place.
    SDL_RenderCopy(renderer_, turned_, &part, &area);
    return true;
}

// Returns the source part scaled to exactly width x height, made once per texture version and
// size. Run uses it where scaling inside a region would not reproduce the pixels of a whole copy.
// Null when no texture could be made.
SDL_Texture* Painter::PreScaled(const Op& op, const SDL_Rect& source, int width, int height) {
    for (ScaledCopy& kept : scaled_) {
        if (kept.source == op.texture && kept.version == op.version && SameRect(kept.from, source) && kept.width == width &&
            kept.height == height) {
            kept.usedFrame = frame_;
            return kept.texture;
        }
    }
    Uint32 format = 0;
    // The copy takes the source's pixel format, so it keeps the source's channels and alpha.
    if (SDL_QueryTexture(op.texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    // As the renderer scales it for a copy past the edge; the copy's colour and blending apply
    // when it is shown.
    if (!CopyAsIs(op.texture, source, texture, width, height, nullptr)) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    // Only a copy drawn again frame after frame is worth its picture (one that grows or turns
    // makes a new one each frame): the others go as soon as a frame passes without them.
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        // The size is tested again for each entry, so beyond 48 the earliest made go first: with
        // 50 recently used entries two are let go of, and the new one makes 49.
        if (frame_ - it->usedFrame > 60 || scaled_.size() > 48) {
            // Put on the list directly, because Drop would mark the next frame as whole. EndFrame
            // destroys it after the frame's calls have run.
            dropped_.push_back(it->texture);
            it = scaled_.erase(it);
        } else {
            ++it;
        }
    }
    // Added after the clean-up, so the new copy cannot be the one removed.
    scaled_.push_back({op.texture, op.version, source, width, height, texture, frame_});
    return texture;
}

// Draws what has been recorded so far, so that the target is up to date in the middle of a frame.
// From then on calls are drawn as they come, and EndFrame neither compares nor redraws this frame.
void Painter::Flush() {
    if (!Recording() || immediate_) return;
    const Record& record = records_[current_];
    for (const Op& op : record.ops) Run(op, record, nullptr);
    // Running the calls has changed the renderer's clip, so the one in force for the caller is set
    // again.
    SDL_RenderSetClipRect(renderer_, clip_ ? &*clip_ : nullptr);
    immediate_ = true;
}

// Lists the regions where two records differ. Returns false once the changed area is too large to
// be worth redrawing in parts; the list is then incomplete and must not be used.
bool Painter::Damage(const Record& before, const Record& now, std::vector<SDL_Rect>& damage) const {
    damage.clear();
    const auto same = [&](const Op& a, const Op& b) {
        if (a.kind != b.kind || a.blend != b.blend || a.flip != b.flip || a.hasSource != b.hasSource ||
            a.hasCentre != b.hasCentre || a.hasClip != b.hasClip || !SameColor(a.color, b.color) ||
            a.texture != b.texture || a.version != b.version || !SameRect(a.bounds, b.bounds) ||
            !SameBits(&a.destination, &b.destination, sizeof a.destination) || !SameBits(&a.angle, &b.angle, sizeof a.angle)) {
            return false;
        }
        if (a.hasSource && !SameRect(a.source, b.source)) return false;
        if (a.hasCentre && !SameBits(&a.centre, &b.centre, sizeof a.centre)) return false;
        if (a.hasClip && !SameRect(a.clip, b.clip)) return false;
        if (a.kind == Op::Kind::Geometry) {
            if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
            // The same shape may lie at different offsets in the two records. Its indices count
            // from its own first vertex, so the comparison still holds.
            if (!SameBits(before.vertices.data() + a.firstVertex, now.vertices.data() + b.firstVertex,
                          a.vertexCount * sizeof(SDL_Vertex)) ||
                !SameBits(before.indices.data() + a.firstIndex, now.indices.data() + b.firstIndex, a.indexCount * sizeof(int))) {
                return false;
            }
        }
        return true;
    };
    const long long whole = static_cast<long long>(width_) * height_;
    long long area = 0;
    // Changed areas are merged with those they touch, so that the calls run over few regions.
    const auto add = [&](SDL_Rect r) {
        bool merged = true;
        while (merged) {
            merged = false;
            for (std::size_t k = 0; k < damage.size(); ++k) {
                const SDL_Rect& d = damage[k];
                constexpr int kNear = 8;
                // Areas with a gap of up to 8 pixels count as touching: one that ends at 10 and
                // one that starts at 16 are joined, since 16 <= 10 + 8.
                if (r.x <= d.x + d.w + kNear && d.x <= r.x + r.w + kNear && r.y <= d.y + d.h + kNear && d.y <= r.y + r.h + kNear) {
                    SDL_UnionRect(&r, &d, &r);
                    // The union is taken first, because d refers to the entry being erased. The
                    // grown area may now reach others, so the search starts over.
                    damage.erase(damage.begin() + static_cast<std::ptrdiff_t>(k));
                    merged = true;
                    break;
                }
            }
        }
        damage.push_back(r);
        if (damage.size() > 12) {
            // Many scattered changes: one region around them all.
            SDL_Rect all = damage.front();
            for (const SDL_Rect& d : damage) SDL_UnionRect(&all, &d, &all);
            damage.assign(1, all);
        }
        area = 0;
        for (const SDL_Rect& d : damage) area += static_cast<long long>(d.w) * d.h;
        // More than six tenths of the target asks for a whole redraw. At 540 x 960 that is 311040
        // of 518400 pixels.
        return area * 10 <= whole * 6;
    };
    // The calls are matched in order; where they part, a short look ahead finds where they meet
    // again, and what lies between (in either frame) changed.
    constexpr std::size_t kLookAhead = 48;
    const std::vector<Op>& a = before.ops;
    const std::vector<Op>& b = now.ops;
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (same(a[i], b[j])) {
            ++i, ++j;
            continue;
        }
        std::size_t skipA = 0, skipB = 0;
        for (std::size_t k = 1; k <= kLookAhead; ++k) {
            // Either record may have gained calls. From A B C to A C, the second step finds C one
            // ahead in the old record, so B alone is damaged and the calls after it match again.
            if (i + k < a.size() && same(a[i + k], b[j])) {
                skipA = k;
                break;
            }
            if (j + k < b.size() && same(a[i], b[j + k])) {
                skipB = k;
                break;
            }
        }
        // Neither side meets the other nearby, so the two calls are taken as one changed into the
        // other. Both bounds are damaged: the old place has to be uncovered and the new one
        // painted.
        if (skipA == 0 && skipB == 0) skipA = skipB = 1;
        for (std::size_t k = 0; k < skipA; ++k) {
            if (!add(a[i + k].bounds)) return false;
        }
        for (std::size_t k = 0; k < skipB; ++k) {
            if (!add(b[j + k].bounds)) return false;
        }
        i += skipA, j += skipB;
    }
    // What is left in the old record has disappeared, and below, what is left in the new one was
    // added at the end.
    for (; i < a.size(); ++i) {
        if (!add(a[i].bounds)) return false;
    }
    for (; j < b.size(); ++j) {
        if (!add(b[j].bounds)) return false;
    }
    return true;
}

// Brings the frame onto the target and makes ready for the next. redrawn_ and drewWhole_ tell
// afterwards which part was touched.
void Painter::EndFrame() {
    // These pointers were looked up in Clear and hold for the frame only; scene objects may be
    // gone by the next one.
    renderers_.clear();
    particles_.clear();
    if (!Recording()) {
        // Outside recording the calls have been drawn already, so there is nothing to replay.
        if (inFrame_) redrawn_.assign(1, SDL_Rect{0, 0, width_, height_});
        drewWhole_ = true;
        inFrame_ = false;
        return;
    }
    const Record& now = records_[current_];
    const Record& before = records_[1 - current_];
    redrawn_.clear();
    drewWhole_ = true;
    // After Flush everything is on the target already, and the frame counts as drawn whole.
    if (!immediate_) {
        // Pixels are kept only under a first call that paints the whole target opaque.
        bool covered = false;
        if (!now.ops.empty()) {
            const Op& first = now.ops.front();
            const bool opaque = first.blend == SDL_BLENDMODE_NONE && (first.kind == Op::Kind::Fill || first.kind == Op::Kind::Copy);
            // The clip may be larger than the target, but it must not leave out any of it.
            const bool unclipped = !first.hasClip || (first.clip.x <= 0 && first.clip.y <= 0 && first.clip.x + first.clip.w >= width_ &&
                                                      first.clip.y + first.clip.h >= height_);
            // The bounds were cut to the target and widened by a pixel, so they alone do not prove
            // coverage; the exact destination is tested as well.
            covered = opaque && unclipped && first.bounds.x == 0 && first.bounds.y == 0 && first.bounds.w == width_ &&
                      first.bounds.h == height_ && first.destination.x <= 0.0f && first.destination.y <= 0.0f &&
                      first.destination.x + first.destination.w >= static_cast<float>(width_) &&
                      first.destination.y + first.destination.h >= static_cast<float>(height_);
        }
        // The order matters: the comparison is made only when the last frame is a valid base and
        // the background is repainted. Otherwise a region would blend new translucent pixels over
        // old ones.
        if (!wholeFrame_ && covered && Damage(before, now, redrawn_)) {
            drewWhole_ = false;
            for (const SDL_Rect& region : redrawn_) {
                // Within a region the calls run in their original order, changed or not, since
                // unchanged ones may lie under or over the change.
                for (const Op& op : now.ops) {
                    SDL_Rect inside{};
                    if (Intersect(op.bounds, region, inside)) Run(op, now, &region);
                }
            }
        } else {
            for (const Op& op : now.ops) Run(op, now, nullptr);
        }
    }
    // Also discards a partial list left by a comparison that gave up.
    if (drewWhole_) redrawn_.assign(1, SDL_Rect{0, 0, width_, height_});
    SDL_RenderSetClipRect(renderer_, nullptr);
    clip_.reset();
    // Each recorded call has run by now, so nothing needs these textures any more.
    for (SDL_Texture* texture : dropped_) SDL_DestroyTexture(texture);
    dropped_.clear();
    // The record just drawn becomes the one to compare with, and the older one is emptied for
    // reuse with its memory kept.
    current_ = 1 - current_;
    records_[current_].clear();
    inFrame_ = false;
    immediate_ = false;
}

// Opens a frame; call it before drawing and pair it with EndFrame. It swaps no records, but it
// resets the clip, gathers the scene's renderers and particle systems and clears out unused
// textures.
void Painter::Clear(const Color& color, bool wipe) {
    // The frame number serves as a clock for the caches: textures last drawn too many frames ago
    // are let go of.
    ++frame_;
    inFrame_ = true;
    immediate_ = false;
    // What makes this frame whole was known before it; what comes during it (a texture let go
    // of) holds for the next.
    wholeFrame_ = invalid_;
    invalid_ = false;
    records_[current_].clear();
    // What the frame draws of the scene, looked up once for every camera and canvas.
    FindObjectsOfTypeInto(renderers_);
    FindObjectsOfTypeInto(particles_);
    SetClipRect(nullptr);
    if (wipe) {
        const SDL_Color c = ToSdlColor(color);
        // As the first recorded call, an opaque fill of the whole target also lets EndFrame keep
        // the pixels that did not change.
        if (keepsPixels_) {
            // The same pixels as a clear, as a call that can be clipped to a region.
            FillRect(SDL_FRect{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)}, SDL_Color{c.r, c.g, c.b, 255});
        } else {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
            SDL_RenderClear(renderer_);
        }
    }
    // Pictures nobody drew for a while are let go of.
    for (auto it = textures_.begin(); it != textures_.end();) {
        // The cache is keyed by address and holds no ownership, so an expired owner means that the
        // address may soon belong to another picture.
        if (it->second.owner.expired() || frame_ - it->second.usedFrame > 600) {
            // A new picture may come to live at the same address.
            uniform_.clear();
            // While recording, the texture itself lives until EndFrame, so its address cannot be
            // taken by a new one during this frame's comparison. The next frame is drawn whole.
            Drop(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Keeps one texture per engine picture and copies pixels up when the stamp differs from the last
// one. The key is the picture's address, and the owner is what tells a reused address from the
// same picture. Returns null if SDL cannot make the texture.
template <class PixelSource>
SDL_Texture* Painter::Upload(const void* key, const std::shared_ptr<const void>& owner, int stamp, int width,
                             int height, PixelSource&& source) {
    CachedTexture& cached = textures_[key];
    // Another picture at the same address, or a new size, needs a new texture, since a streaming
    // texture cannot be resized.
    if (cached.texture && (cached.owner.expired() || cached.owner.lock() != owner || cached.width != width ||
                           cached.height != height)) {
        Drop(cached.texture);
        cached.texture = nullptr;
        // With no stamp to match, the new texture is filled further down.
        cached.stamp = -1;
    }
    if (!cached.texture) {
        cached.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (!cached.texture) return nullptr;
        SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
        cached.owner = owner;
        cached.width = width;
        cached.height = height;
    }
    cached.usedFrame = frame_;
    if (cached.stamp != stamp) {
        // The source may return a reference or a fresh vector; binding it to a const reference
        // keeps a fresh one alive until the copy is done.
        const auto& pixels = source();
        void* target = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(cached.texture, nullptr, &target, &pitch) == 0) {
            // Engine pictures are stored bottom row first; SDL's top row first.
            for (int y = 0; y < height; ++y) {
                // Copied row by row because the pitch may be larger than the row, and from the
                // last row backwards: with a height of 4, row 0 of the texture takes row 3 of the
                // picture.
                std::memcpy(static_cast<std::uint8_t*>(target) + static_cast<std::ptrdiff_t>(y) * pitch,
                            pixels.data() + static_cast<std::ptrdiff_t>(height - 1 - y) * width,
                            static_cast<std::size_t>(width) * sizeof(Color32));
            }
            SDL_UnlockTexture(cached.texture);
        }
        // Marks the contents as new, so calls that use this texture count as changed in the
        // comparison.
        Touch(cached.texture);
        cached.stamp = stamp;
    }
    return cached.texture;
}

SDL_Texture* Painter::TextureOf(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return nullptr;
    // Only Apply() uploads, as on the device.
    return Upload(texture.get(), texture, texture->applyCount(), texture->width(), texture->height(),
                  [&texture] { return texture->GetPixels32(); });
}

SDL_Texture* Painter::TextureOf(const std::shared_ptr<RenderTexture>& texture) {
    if (!texture) return nullptr;
    // A render target changes whenever a camera draws into it: it goes up once per frame.
    return Upload(texture.get(), texture, static_cast<int>(frame_), texture->width(), texture->height(),
                  [&texture]() -> const std::vector<Color32>& { return texture->pixels(); });
}

// The single opaque colour of a texture part, or nothing if it varies, is empty or is not fully
// opaque. DrawMesh then fills instead of copying, which needs no texture and no filtering.
std::optional<Color32> Painter::UniformColor(const Texture2D& texture, const SDL_Rect& region) {
    // The apply count is part of the key, so a picture with new pixels is examined again rather
    // than answered from its old ones.
    const auto key = std::make_tuple(static_cast<const void*>(&texture), texture.applyCount(), region.x, region.y, region.w, region.h);
    if (auto it = uniform_.find(key); it != uniform_.end()) return it->second;
    std::optional<Color32> result;
    const int x0 = std::max(0, region.x), x1 = std::min(texture.width(), region.x + region.w);
    // SDL rows from the top; the picture's from the bottom.
    const int y0 = std::max(0, texture.height() - (region.y + region.h)), y1 = std::min(texture.height(), texture.height() - region.y);
    if (x0 < x1 && y0 < y1) {
        const Color32 first = texture.GetPixel(x0, y0);
        bool same = first.a == 255;
        for (int y = y0; same && y < y1; ++y) {
            for (int x = x0; same && x < x1; ++x) {
                const Color32 p = texture.GetPixel(x, y);
                same = p.r == first.r && p.g == first.g && p.b == first.b && p.a == first.a;
            }
        }
        if (same) result = first;
    }
    // Emptied whole when it grows large; the answers are simply worked out again. Negative answers
    // are stored as well, since they cost the same scan.
    if (uniform_.size() > 4096) uniform_.clear();
    uniform_.emplace(key, result);
    return result;
}

// Finds or makes a glyph, which means its measures and its place on a texture page. LayoutLine
// keeps pointers to these entries, so nothing may erase or move them while layouts exist.
const Painter::Glyph& Painter::GlyphOf(FontFace face, int size, char32_t codePoint) {
    const auto key = std::make_tuple(static_cast<int>(face), size, codePoint);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    Glyph glyph;
    TTF_Font* font = Fonts::Instance().Get(face, size);
    TTF_GlyphMetrics32(font, codePoint, &glyph.minX, &glyph.maxX, &glyph.minY, &glyph.maxY, &glyph.advance);
    // A character the font lacks gets no image. Its entry is still stored, and LayoutLine moves on
    // by its advance without placing anything.
    SDL_Surface* surface = TTF_GlyphIsProvided32(font, codePoint)
                               ? TTF_RenderGlyph32_Blended(font, codePoint, SDL_Color{255, 255, 255, 255})
                               : nullptr;
    if (surface && surface->w > 0 && surface->h > 0 && surface->w <= kPageSize && surface->h <= kPageSize) {
        // Rendered in white and brought to the format of the pages, so that one page serves every
        // colour through the tint of the copy.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        // Glyphs fill a page in rows from the top. A new page is begun when this glyph fits
        // neither the current row's height nor, if the row is full, the one below: at cursorY 980
        // a glyph 60 high would end at 1040, past 1024.
        if (pages_.empty() || pages_.back().cursorY + std::max(pages_.back().rowHeight, argb->h) > kPageSize ||
            (pages_.back().cursorX + argb->w > kPageSize &&
             pages_.back().cursorY + pages_.back().rowHeight + argb->h > kPageSize)) {
            Page page;
            page.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize,
                                             kPageSize);
            SDL_SetTextureBlendMode(page.texture, SDL_BLENDMODE_BLEND);
            // A new texture's contents are undefined, so it is wiped to transparent; the gaps
            // between glyphs must not show up in filtered copies.
            std::vector<std::uint32_t> clear(static_cast<std::size_t>(kPageSize) * kPageSize, 0u);
            SDL_UpdateTexture(page.texture, nullptr, clear.data(), kPageSize * 4);
            pages_.push_back(page);
        }
        Page& page = pages_.back();
        // The row is full. The next starts below its tallest glyph, with one pixel between them.
        if (page.cursorX + argb->w > kPageSize) {
            page.cursorX = 0;
            page.cursorY += page.rowHeight + 1;
            page.rowHeight = 0;
        }
        glyph.page = static_cast<int>(pages_.size()) - 1;
        glyph.source = SDL_Rect{page.cursorX, page.cursorY, argb->w, argb->h};
        // The rest of the page is untouched, so glyphs already drawn keep their pixels and the
        // page needs no new version.
        SDL_UpdateTexture(page.texture, &glyph.source, argb->pixels, argb->pitch);
        // The spare column keeps a turned or filtered glyph from picking up its neighbour.
        page.cursorX += argb->w + 1;
        page.rowHeight = std::max(page.rowHeight, argb->h);
        // SDL_ttf puts the pen origin at the surface's left edge unless the glyph reaches left of it.
        glyph.offsetX = std::min(0, glyph.minX);
        SDL_FreeSurface(argb);
    }
    if (surface) SDL_FreeSurface(surface);
    return glyphs_.emplace(key, glyph).first->second;
}

// Places the glyphs of one line from a pen at 0 and keeps the result. The reference is good until
// a later call empties the cache, so use it before laying out another line.
const Painter::LineLayout& Painter::LayoutLine(std::string_view utf8, FontFace face, int size) {
    // One key buffer for every lookup: a line drawn again finds its layout without allocating.
    std::string& key = lineKey_;
    key.clear();
    key.push_back(static_cast<char>('0' + static_cast<int>(face)));
    char digits[16];
    const int length = std::snprintf(digits, sizeof digits, "%d", size);
    // The colon ends the size, so a text that starts with digits cannot be mistaken for part of
    // it: size 12 with "5" gives "12:5", while size 1 with "25" gives "1:25".
    key.append(digits, static_cast<std::size_t>(std::max(0, length))).push_back(':');
    key.append(utf8);
    if (auto it = lines_.find(key); it != lines_.end()) return it->second;
    // Texts change now and then (a counter every second): a bounded cache is plenty.
    if (lines_.size() > 8192) lines_.clear();
    TTF_Font* font = Fonts::Instance().Get(face, size);
    LineLayout layout;
    int pen = 0;
    char32_t previous = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t cp = NextCodePoint(utf8, i);
        // The same sum as Fonts::LineWidth, so the drawn line ends where measuring said it would.
        if (previous != 0) pen += TTF_GetFontKerningSizeGlyphs32(font, previous, cp);
        previous = cp;
        const Glyph& glyph = GlyphOf(face, size, cp);
        // Glyphs without an image are left out here but still move the pen below.
        if (glyph.page >= 0) layout.glyphs.push_back({&glyph, pen});
        pen += glyph.advance;
    }
    layout.width = pen;
    return lines_.emplace(key, std::move(layout)).first->second;
}

// Draws a line with its top left corner at x, y in SDL pixels and returns its laid-out width, by
// which the caller places the next run. Angle and pivot matter only when the text is turned.
float Painter::DrawTextLine(std::string_view utf8, FontFace face, int pixelSize, float x, float y, SDL_Color color,
                            double angle, SDL_FPoint pivot) {
    const bool turned = Turned(angle);
    const int size = std::clamp(pixelSize, 1, Fonts::kMaxFontSize);
    const LineLayout& layout = LayoutLine(utf8, face, size);
    // The start is rounded once and the pen positions are whole, so glyphs land on whole pixels at
    // their own size and stay sharp.
    const float left = std::round(x);
    const float top = std::round(y);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const Glyph& glyph = *placed.glyph;
        SDL_Texture* page = pages_[static_cast<std::size_t>(glyph.page)].texture;
        const SDL_FRect dst{left + static_cast<float>(placed.x + glyph.offsetX), top, static_cast<float>(glyph.source.w),
                            static_cast<float>(glyph.source.h)};
        if (turned) {
            // Every glyph turns about the line's common pivot, so the line stays one line.
            const SDL_FPoint centre{pivot.x - dst.x, pivot.y - dst.y};
            CopyEx(page, &glyph.source, dst, color, angle, &centre, SDL_FLIP_NONE);
        } else {
            Copy(page, &glyph.source, dst, color);
        }
    }
    return static_cast<float>(layout.width);
}

// Draws an icon as large as the box allows, centred by its ink rather than by its advance. The
// size is found by trying, since a glyph's extent is known only once it has been made at that
// size.
void Painter::DrawIcon(char32_t codePoint, const SDL_FRect& box, SDL_Color color, double angle) {
    if (codePoint == 0 || box.w <= 0.0f || box.h <= 0.0f) return;
    int size = std::max(1, static_cast<int>(std::floor(std::min(box.w, box.h))));
    // A glyph's ink is about a font size high; its width may exceed it: shrink to fit both.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Glyph& g = GlyphOf(FontFace::Icons, size, codePoint);
        const float inkW = static_cast<float>(g.maxX - g.minX);
        const float inkH = static_cast<float>(g.maxY - g.minY);
        const float fit = std::min(inkW > 0 ? box.w / inkW : 1.0f, inkH > 0 ? box.h / inkH : 1.0f);
        // Good enough when the ink fits within a thousandth. Otherwise the size is scaled down:
        // ink 24 wide in a box of 20 at size 20 gives 0.83 and then size 16.
        if (fit >= 0.999f || size <= 1) break;
        size = std::max(1, static_cast<int>(std::floor(static_cast<float>(size) * fit)));
    }
    const Glyph& g = GlyphOf(FontFace::Icons, size, codePoint);
    // The icon font has no image for this code point, or its image does not fit a page.
    if (g.page < 0) return;
    const float ascent = Fonts::Instance().Ascent(FontFace::Icons, size);
    const float inkW = static_cast<float>(g.maxX - g.minX);
    const float inkH = static_cast<float>(g.maxY - g.minY);
    // Place the ink's box in the middle of `box`: the surface's left edge is the pen origin
    // (offsetX) and its top the ascent line.
    const float inkLeft = box.x + (box.w - inkW) * 0.5f;
    const float inkTop = box.y + (box.h - inkH) * 0.5f;
    // Inside the surface the ink starts at minX - offsetX. With minX 2 and no offset the surface
    // goes 2 pixels left of the ink; with minX -1 the offset is also -1 and the two coincide.
    const float surfaceX = inkLeft - static_cast<float>(g.minX - g.offsetX);
    // The surface's top is the ascent line, so the ink begins ascent - maxY below it, and the
    // surface is raised by that much.
    const float surfaceY = inkTop - (ascent - static_cast<float>(g.maxY));
    SDL_Texture* page = pages_[static_cast<std::size_t>(g.page)].texture;
    const SDL_FRect dst{std::round(surfaceX), std::round(surfaceY), static_cast<float>(g.source.w),
                        static_cast<float>(g.source.h)};
    if (Turned(angle)) {
        // Turned about the middle of the box, expressed relative to the glyph's corner as CopyEx
        // expects. The glyph's own middle may lie elsewhere.
        const SDL_FPoint centre{box.x + box.w * 0.5f - dst.x, box.y + box.h * 0.5f - dst.y};
        CopyEx(page, &g.source, dst, color, angle, &centre, SDL_FLIP_NONE);
    } else {
        Copy(page, &g.source, dst, color);
    }
}

// Draws a picture from the picture folder, rasterised from its SVG near the size of the box.
// Returns false when it is missing or unreadable or the box is under a pixel or over 4096, so that
// a caller can draw something in its place.
bool Painter::DrawPicture(std::string_view name, const SDL_FRect& box, SDL_Color tint, double angle, SDL_RendererFlip flip) {
    if (box.w < 1.0f || box.h < 1.0f || box.w > 4096.0f || box.h > 4096.0f) return false;
    // Sizes are kept in steps of a few pixels: a picture that breathes or grows is not
    // rasterised again every frame.
    const auto step = [](float v) { return std::max(4, static_cast<int>(std::ceil(v / 4.0f)) * 4); };
    const int w = step(box.w);
    const int h = step(box.h);
    auto it = pictures_.find(std::make_tuple(name, w, h));
    if (it == pictures_.end()) {
        Picture picture;
        if (SafePictureName(name)) {
            const std::string file = PictureFolder() + "/" + std::string(name) + ".svg";
            if (SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb")) {
                SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h);
                // The loader leaves the stream open, so it is closed here whether or not the
                // picture was read.
                SDL_RWclose(rw);
                if (surface) {
                    picture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
                    if (picture.texture) {
                        SDL_SetTextureBlendMode(picture.texture, SDL_BLENDMODE_BLEND);
                        // Pictures drawn turned (limbs, the fan, a tilted sign) are filtered, so
                        // that their edges stay smooth rather than stepped.
                        SDL_SetTextureScaleMode(picture.texture, SDL_ScaleModeLinear);
                    }
                    SDL_FreeSurface(surface);
                }
            }
        }
        // Stored even without a texture, so a missing file is looked for once per name and size.
        // The lookup above works on the view, and a string is made just for a new entry.
        it = pictures_.emplace(std::make_tuple(std::string(name), w, h), picture).first;
    }
    it->second.usedFrame = frame_;
    SDL_Texture* texture = it->second.texture;
    if (!texture) return false;
    if (Turned(angle) || flip != SDL_FLIP_NONE) {
        // Without a centre the picture turns about the middle of its box.
        CopyEx(texture, nullptr, box, tint, angle, nullptr, flip);
    } else {
        Copy(texture, nullptr, box, tint);
    }
    return true;
}

// Draws a soft black frame around a box. One small blot is made the first time, then its corners
// and sides are stretched to fit, so the blur keeps its width whatever the size of the box.
void Painter::DrawSoftShadow(const SDL_FRect& box, float radius, std::uint8_t alpha) {
    constexpr int kSize = 64;
    constexpr int kEdge = 24;
    if (!shadow_) {
        // A blot whose alpha falls off smoothly over its outer band, stretched nine-patch style.
        std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSize) * kSize);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // The nearest point of the blot's solid core, which spans 24 to 40. The distance
                // from it over 24 runs from 0 at the core to 1 at the rim.
                const float cx = std::clamp(px, static_cast<float>(kEdge), static_cast<float>(kSize - kEdge));
                const float cy = std::clamp(py, static_cast<float>(kEdge), static_cast<float>(kSize - kEdge));
                const float d = std::hypot(px - cx, py - cy) / static_cast<float>(kEdge);
                const float k = std::clamp(1.0f - d, 0.0f, 1.0f);
                // A smooth step: flat at both ends, so neither the core nor the rim shows a line.
                // Halfway out k is 0.5 and the alpha 128.
                const auto a = static_cast<std::uint32_t>(std::lround(k * k * (3.0f - 2.0f * k) * 255.0f));
                pixels[static_cast<std::size_t>(y) * kSize + x] = (a << 24) | 0x00000000u;
            }
        }
        shadow_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kSize, kSize);
        if (!shadow_) return;
        SDL_UpdateTexture(shadow_, nullptr, pixels.data(), kSize * 4);
        SDL_SetTextureBlendMode(shadow_, SDL_BLENDMODE_BLEND);
    }
    const float e = std::max(2.0f, radius);
    // The fading band straddles the edge of the box, half outside and half beneath it. A box at
    // 100 that is 200 wide with radius 10 is cut at 90, 110, 290 and 310.
    const float xs[4] = {box.x - e, box.x + e, box.x + box.w - e, box.x + box.w + e};
    const float ys[4] = {box.y - e, box.y + e, box.y + box.h - e, box.y + box.h + e};
    const int us[4] = {0, kEdge, kSize - kEdge, kSize};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // The middle lies under the panel the shadow is cast by.
            if (row == 1 && col == 1) continue;
            // A box narrower than twice the radius has no room between its corners, so that strip
            // is left out.
            if (xs[col + 1] <= xs[col] || ys[row + 1] <= ys[row]) continue;
            const SDL_Rect src{us[col], us[row], us[col + 1] - us[col], us[row + 1] - us[row]};
            // Snapping makes neighbouring pieces meet on the same pixel; an overlap would show as
            // a darker line in a translucent shadow.
            const SDL_FRect dst = Snapped(xs[col], ys[row], xs[col + 1], ys[row + 1]);
            if (dst.w > 0 && dst.h > 0) Copy(shadow_, &src, dst, SDL_Color{0, 0, 0, alpha});
        }
    }
}

// Combines a clip in engine coordinates, y up, with one already in SDL pixels. With both given,
// only their common part is drawn into; with neither, the clip is removed.
void Painter::SetClip(const std::optional<Rect>& clip, const std::optional<SDL_Rect>& extra) {
    std::optional<SDL_Rect> rect;
    if (clip) {
        // Rounded outwards on each side, so a pixel partly inside the mask is still drawn.
        const int x0 = static_cast<int>(std::floor(clip->xMin()));
        const int x1 = static_cast<int>(std::ceil(clip->xMax()));
        // The flip swaps the edges: the clip's top, yMax, gives the smaller SDL row.
        const int y0 = height_ - static_cast<int>(std::ceil(clip->yMax()));
        const int y1 = height_ - static_cast<int>(std::floor(clip->yMin()));
        rect = SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    if (extra) {
        if (rect) {
            SDL_Rect both{};
            if (!SDL_IntersectRect(&*rect, &*extra, &both)) both = SDL_Rect{0, 0, 0, 0};
            rect = both;
        } else {
            rect = extra;
        }
    }
    if (rect && (rect->w <= 0 || rect->h <= 0)) {
        // An empty clip: SDL treats a zero-sized rectangle as "no clip", so keep one pixel off-screen.
        rect = SDL_Rect{-2, -2, 1, 1};
    }
    SetClipRect(rect ? &*rect : nullptr);
}

// Draws the screen-space UI in the order of the draw list. What the scene places under a canvas is
// drawn when the list leaves that canvas, so it lies over its own items and under the next canvas.
void Painter::DrawCanvases() {
    const auto& items = UI::UIDrawList::items();
    // Renderers and particle systems under a canvas, drawn after that canvas's own items.
    std::vector<Render::Renderer*>& underCanvas = renderersUnderCanvas_;
    underCanvas.clear();
    for (Render::Renderer* renderer : renderers_) {
        if (RootCanvasOf(*renderer)) underCanvas.push_back(renderer);
    }
    std::vector<Render::ParticleSystem*>& particlesUnderCanvas = particlesUnderCanvas_;
    particlesUnderCanvas.clear();
    for (Render::ParticleSystem* system : particles_) {
        if (RootCanvasOf(*system)) particlesUnderCanvas.push_back(system);
    }
    // Root canvases whose renderers and particles have been drawn.
    std::vector<UI::Canvas*> visited;
    const auto children = [&](UI::Canvas& canvas) {
        // With nothing placed under any canvas the visited list is not needed either, so it stays
        // empty.
        if (underCanvas.empty() && particlesUnderCanvas.empty()) return;
        DrawCanvasChildren(canvas, underCanvas, particlesUnderCanvas);
        if (UI::Canvas* root = canvas.rootCanvas()) visited.push_back(root);
    };
    UI::Canvas* current = nullptr;
    for (const UI::DrawItem& item : items) {
        UI::Canvas* canvas = item.canvas.Get();
        UI::Graphic* graphic = item.graphic.Get();
        // The list holds handles, and an item whose canvas or graphic no longer resolves is passed
        // over.
        if (!canvas || !graphic) continue;
        UI::Canvas* root = canvas->rootCanvas();
        // World-space canvases are drawn by DrawCamera, among the scene they belong to.
        if (root && root->renderMode() == UI::RenderMode::WorldSpace) continue;
        if (canvas != current) {
            // The list has moved on to another canvas, so the one before is complete.
            if (current) children(*current);
            current = canvas;
        }
        DrawItem(item, nullptr);
    }
    // The last canvas has no successor to trigger this.
    if (current) children(*current);
    // A canvas that draws nothing of its own this frame (fireworks with no coin in the air) still
    // shows the particles and renderers placed under it.
    for (Render::ParticleSystem* system : particlesUnderCanvas) {
        UI::Canvas* root = RootCanvasOf(*system);
        if (!root || root->renderMode() == UI::RenderMode::WorldSpace || std::find(visited.begin(), visited.end(), root) != visited.end()) continue;
        // Marks the root as visited, so a second particle system under the same canvas does not
        // draw them all again.
        children(*root);
    }
    SetClipRect(nullptr);
}

// Draws one UI element by its kind: text, image, raw image or plain shape. Without a camera its
// corners are already screen pixels; with one they are world points to be projected first.
void Painter::DrawItem(const UI::DrawItem& item, const Camera* throughCamera) {
    UI::Graphic* graphic = item.graphic.Get();
    UI::RectTransform* rt = graphic ? graphic->rectTransform() : nullptr;
    if (!graphic || !rt) return;
    Vector2 corners[4];
    for (int i = 0; i < 4; ++i) {
        if (throughCamera) {
            const Vector3 p = throughCamera->WorldToScreenPoint(item.corners[i]);
            corners[i] = {p.x, p.y};
        } else {
            corners[i] = {item.corners[i].x, item.corners[i].y};
        }
    }
    SetClip(throughCamera ? std::nullopt : item.clip, std::nullopt);
    // The element's tint with the item's alpha worked in. The element's own colour is multiplied
    // in later, since each kind handles it differently.
    const SDL_Color tint = ToSdlColor(graphic->tintColor(), item.alpha);
    if (auto* text = dynamic_cast<UI::Text*>(graphic)) {
        DrawText(item, *text, corners, tint);
        return;
    }
    if (auto* image = dynamic_cast<UI::Image*>(graphic)) {
        const std::shared_ptr<UI::Sprite> sprite = image->spriteAsset();
        char32_t icon = 0;
        // An icon may be named by a glyph sprite or by the image's sprite string; either leads to
        // the same drawing below. An unknown name gives 0 and falls through to the later cases.
        if (sprite && sprite->glyph()) icon = IconCodePoint(*sprite->glyph());
        if (!sprite && image->sprite().starts_with(kIconPrefix)) icon = IconCodePoint(image->sprite());
        // The image's box upright about its centre, on the screen; the turn is drawn apart.
        const auto uprightBox = [&] {
            const Rect local = image->drawRect();
            const Rect r = rt->rect();
            // The screen vectors for one unit along the element's own axes. A zero size gives a
            // zero vector instead of a division by zero.
            const Vector2 ex = r.width != 0 ? (corners[3] - corners[0]) / r.width : Vector2{};
            const Vector2 ey = r.height != 0 ? (corners[1] - corners[0]) / r.height : Vector2{};
            // Starts from the element's bottom left corner and walks to the centre of the drawn
            // part, which may be smaller than the element. Lengths come from the vectors, so a
            // turned element keeps its true size.
            const Vector2 centre = corners[0] + ex * (local.center().x - r.x) + ey * (local.center().y - r.y);
            const float w = local.width * ex.magnitude(), h = local.height * ey.magnitude();
            return SDL_FRect{centre.x - w * 0.5f, static_cast<float>(height_) - centre.y - h * 0.5f, w, h};
        };
        if (icon != 0) {
            DrawIcon(icon, uprightBox(), Multiply(ToSdlColor(image->color()), tint), ScreenAngle(corners));
            return;
        }
        if (!sprite && image->sprite().starts_with(kEmojiPrefix)) {
            // Emoji keep their own colours: only the alpha of the tint applies.
            DrawEmoji(std::string_view(image->sprite()).substr(kEmojiPrefix.size()), uprightBox(),
                      Multiply(ToSdlColor(image->color()), tint).a);
            return;
        }
        if (!sprite && image->sprite().starts_with(kPicturePrefix)) {
            DrawPicture(std::string_view(image->sprite()).substr(kPicturePrefix.size()), uprightBox(),
                        Multiply(ToSdlColor(image->color()), tint), ScreenAngle(corners));
            return;
        }
        if (sprite && sprite->texture() && sprite->hasBorder() && image->type() == UI::Image::Type::Sliced) {
            // Shadow and edge go first, since the panel drawn afterwards must cover them.
            DrawPanelShadow(*image, corners, tint);
            DrawButtonEdge(*image, corners, tint);
        }
        if (sprite && sprite->texture()) {
            DrawMesh(sprite->texture().get(), *graphic, corners, TextureOf(sprite->texture()), sprite->rect(),
                     sprite->texture()->height(), tint);
        } else {
            DrawMesh(nullptr, *graphic, corners, nullptr, {}, 0, tint);
        }
        return;
    }
    if (auto* raw = dynamic_cast<UI::RawImage*>(graphic)) {
        if (raw->renderTexture()) {
            const auto& t = raw->renderTexture();
            // No source picture is given, so the search for a uniform colour is skipped; a render
            // target changes too often for it to pay.
            DrawMesh(nullptr, *graphic, corners, TextureOf(t), Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())),
                     t->height(), tint);
        } else if (raw->texture()) {
            const auto& t = raw->texture();
            DrawMesh(t.get(), *graphic, corners, TextureOf(t), Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())),
                     t->height(), tint);
        } else {
            DrawMesh(nullptr, *graphic, corners, nullptr, {}, 0, tint);
        }
        return;
    }
    DrawMesh(nullptr, *graphic, corners, nullptr, {}, 0, tint);
}

// Draws the shadow of a panel, judged by its size on the screen. The caller has checked that the
// image is sliced and has a sprite with a texture.
void Painter::DrawPanelShadow(UI::Image& image, const Vector2 corners[4], SDL_Color tint) {
    // Cards and popup panels cast a shadow; buttons and small chips stay flat. Only opaque,
    // upright panels: a fading panel would show the shadow through itself.
    const SDL_Color c = Multiply(ToSdlColor(image.color()), tint);
    if (c.a < 250 || Turned(ScreenAngle(corners))) return;
    const SDL_Rect box = BoundingBox(corners, height_);
    // On a target of 540 x 960 this takes panels at least 80 high and 135 wide. One that is as
    // wide as the screen plus two pixels or more is a backdrop whose shadow would fall outside.
    if (box.h < height_ / 12 || box.w < width_ / 4 || box.w >= width_ + 2) return;
    // 960 high gives a shift of 6 pixels down and a blur of 12; small targets keep at least 2.
    const float lift = std::max(2.0f, static_cast<float>(height_) / 160.0f);
    DrawSoftShadow(SDL_FRect{static_cast<float>(box.x), static_cast<float>(box.y) + lift, static_cast<float>(box.w),
                             static_cast<float>(box.h)},
                   lift * 2.0f, 70);
}

void Painter::DrawButtonEdge(UI::Image& image, const Vector2 corners[4], SDL_Color tint) {
    // A button stands on a darker edge of itself: the same shape a few pixels lower.
    const SDL_Color c = Multiply(ToSdlColor(image.color()), tint);
    if (c.a < 250 || Turned(ScreenAngle(corners))) return;
    const SDL_Rect box = BoundingBox(corners, height_);
    // At 540 x 960 this takes heights from 16 to 79 and widths under 270. Shadows begin where
    // these heights end, so no image gets both.
    if (box.h >= height_ / 12 || box.h < height_ / 60 || box.w >= width_ / 2) return;
    // An eighth or so would look heavy on a low chip, so the drop follows the height: 60 pixels
    // give 4.8, rounded to 5, and never less than 2.
    const float drop = std::max(2.0f, std::round(static_cast<float>(box.h) * 0.08f));
    // Engine corners have y up, so lowering them on the screen means subtracting.
    const Vector2 lowered[4] = {corners[0] - Vector2{0.0f, drop}, corners[1] - Vector2{0.0f, drop},
                                corners[2] - Vector2{0.0f, drop}, corners[3] - Vector2{0.0f, drop}};
    // Seven tenths of each channel, 255 becoming 178, with the alpha unchanged. The darker tint
    // keeps the edge in the button's own hue.
    const SDL_Color edge{static_cast<std::uint8_t>(tint.r * 7 / 10), static_cast<std::uint8_t>(tint.g * 7 / 10),
                         static_cast<std::uint8_t>(tint.b * 7 / 10), tint.a};
    // The sprite and its texture exist here, because DrawItem calls this after testing for both.
    const std::shared_ptr<UI::Sprite> sprite = image.spriteAsset();
    DrawMesh(sprite->texture().get(), image, lowered, TextureOf(sprite->texture()), sprite->rect(), sprite->texture()->height(), edge);
}

// Adds a one pixel ring that fades to nothing around the shape held in the indices from `from` on,
// which smooths its outline. Area is what the shape covers on the screen. Returns false, with
// vertices and indices unchanged, when there is no proper convex outline to follow.
bool Painter::AddFeather(std::size_t from, float area) {
    // The hull of the corners (monotone chain), positively oriented in SDL's coordinates.
    if (from + 3 > indices_.size()) return false;
    // A copy is sorted, since the indices themselves still draw the shape. Corners shared by
    // triangles appear several times here and fall away in the hull.
    hullOrder_.assign(indices_.begin() + static_cast<std::ptrdiff_t>(from), indices_.end());
    const auto at = [&](int i) -> const SDL_FPoint& { return vertices_[static_cast<std::size_t>(i)].position; };
    // (A corner projected to no point would leave the sort without an order.)
    for (int i : hullOrder_) {
        if (!std::isfinite(at(i).x) || !std::isfinite(at(i).y)) return false;
    }
    // By x and then by y, as the chain needs: each pass then moves steadily from one side to the
    // other.
    std::sort(hullOrder_.begin(), hullOrder_.end(), [&](int a, int b) {
        return at(a).x < at(b).x || (at(a).x == at(b).x && at(a).y < at(b).y);
    });
    const auto cross = [&](int o, int a, int b) {
        return (at(a).x - at(o).x) * (at(b).y - at(o).y) - (at(a).y - at(o).y) * (at(b).x - at(o).x);
    };
    hull_.clear();
    // The first pass builds one side of the hull from left to right, the second the other side
    // back again. floor keeps the second from removing corners of the first.
    for (int pass = 0; pass < 2; ++pass) {
        const std::size_t floor = hull_.size();
        for (std::size_t k = 0; k < hullOrder_.size(); ++k) {
            const int i = pass == 0 ? hullOrder_[k] : hullOrder_[hullOrder_.size() - 1 - k];
            while (hull_.size() >= floor + 2 && cross(hull_[hull_.size() - 2], hull_.back(), i) <= 0.0f) hull_.pop_back();
            hull_.push_back(i);
        }
        hull_.pop_back();  // the last of one chain is the first of the other
    }
    const std::size_t m = hull_.size();
    if (m < 3) return false;
    // The shoelace sum over the outline. It equals the covered area only if the shape fills its
    // hull: for a hull of 5000 a difference up to 102 is put down to rounding.
    float hullArea = 0.0f;
    for (std::size_t k = 0; k < m; ++k) {
        const SDL_FPoint& a = at(hull_[k]);
        const SDL_FPoint& b = at(hull_[(k + 1) % m]);
        hullArea += a.x * b.y - b.x * a.y;
    }
    hullArea *= 0.5f;
    // A shape with a notch or a hole (a pie past its half) would be feathered across its gap.
    if (hullArea < 4.0f || std::fabs(hullArea - area) > hullArea * 0.02f + 2.0f) return false;

    const auto normal = [&](std::size_t k) {
        const SDL_FPoint& a = at(hull_[k]);
        const SDL_FPoint& b = at(hull_[(k + 1) % m]);
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::hypot(dx, dy);
        // The outward side of an edge for this orientation: along the top, going right, (1, 0)
        // gives (0, -1), which is up on the screen. Two corners at one point give no direction.
        return length > 0.0f ? SDL_FPoint{dy / length, -dx / length} : SDL_FPoint{0.0f, 0.0f};
    };
    // Each corner's outer point lies one pixel out from both of its edges (mitred, a sharp corner
    // held to three pixels).
    const auto outer = [&](std::size_t k) {
        const SDL_FPoint a = normal((k + m - 1) % m), b = normal(k);
        // On a straight run the normals agree and the scale is 1/2, so the point moves out by 1.
        // At a right angle it is 1 and the point moves one pixel out from each edge. The lower
        // limit keeps a sharp corner from shooting far out.
        const float scale = 1.0f / std::max(1.0f + a.x * b.x + a.y * b.y, 1.0f / 3.0f);
        const SDL_FPoint& p = at(hull_[k]);
        return SDL_FPoint{p.x + (a.x + b.x) * scale, p.y + (a.y + b.y) * scale};
    };
    const auto mix = [](const SDL_Color& a, const SDL_Color& b, float t) {
        const auto channel = [t](Uint8 x, Uint8 y) {
            return static_cast<Uint8>(std::lround(static_cast<float>(x) + (static_cast<float>(y) - static_cast<float>(x)) * t));
        };
        return SDL_Color{channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
    };
    // A long edge's ring is cut into short pieces: a software rasteriser walks the box around
    // each triangle, which for one long slanted sliver would be most of the shape's.
    constexpr float kPiece = 24.0f;
    SDL_FPoint firstOuter = outer(0);
    SDL_FPoint nextOuter = firstOuter;
    for (std::size_t k = 0; k < m; ++k) {
        // Copied, not referenced: the push_back calls below may move the vertex array.
        const SDL_Vertex a = vertices_[static_cast<std::size_t>(hull_[k])];
        const SDL_Vertex b = vertices_[static_cast<std::size_t>(hull_[(k + 1) % m])];
        const SDL_FPoint oa = nextOuter;
        // Each outer point is shared by the two edges that meet there, and the last edge ends at
        // the first point, so the ring closes without a gap.
        const SDL_FPoint ob = k + 1 < m ? outer(k + 1) : firstOuter;
        nextOuter = ob;
        const float length = std::hypot(b.position.x - a.position.x, b.position.y - a.position.y);
        // An edge of 50 pixels gives 50 / 24 rounded up, so 3 pieces. An edge shorter than a piece
        // still gives one.
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / kPiece)));
        const int base = static_cast<int>(vertices_.size());
        for (int piece = 0; piece <= pieces; ++piece) {
            const float t = static_cast<float>(piece) / static_cast<float>(pieces);
            SDL_Color color = mix(a.color, b.color, t);
            vertices_.push_back(SDL_Vertex{{a.position.x + (b.position.x - a.position.x) * t, a.position.y + (b.position.y - a.position.y) * t},
                                           color, {0.0f, 0.0f}});
            // Same colour with no alpha, so the ring fades out without drifting towards another
            // shade.
            color.a = 0;
            vertices_.push_back(SDL_Vertex{{oa.x + (ob.x - oa.x) * t, oa.y + (ob.y - oa.y) * t}, color, {0.0f, 0.0f}});
        }
        for (int piece = 0; piece < pieces; ++piece) {
            // Vertices come in pairs, inner then outer, so piece k starts at base + 2k and its two
            // triangles use that pair and the next.
            const int inner = base + 2 * piece;
            indices_.insert(indices_.end(), {inner, inner + 2, inner + 3, inner, inner + 3, inner + 1});
        }
    }
    return true;
}

// Draws a UI mesh: upright quads of one colour become fills or copies, and the remaining triangles
// are collected and sent together afterwards. Source is the picture to search for a uniform colour
// and may be null; without a texture the shape is drawn plain.
void Painter::DrawMesh(const Texture2D* source, UI::Graphic& graphic, const Vector2 corners[4], SDL_Texture* texture,
                       const Rect& textureRect, int textureHeight, SDL_Color tint) {
    const UI::VertexHelper& mesh = graphic.mesh();
    const auto& verts = mesh.vertices();
    const auto& idx = mesh.indices();
    if (verts.empty() || idx.empty()) return;
    const Rect r = graphic.rectTransform()->rect();
    // Screen movement per unit of the element's own axes, so a point of the mesh is placed by its
    // offset from the rectangle's corner, turns included.
    const Vector2 ax = r.width != 0 ? (corners[3] - corners[0]) / r.width : Vector2{};
    const Vector2 ay = r.height != 0 ? (corners[1] - corners[0]) / r.height : Vector2{};
    const auto toScreen = [&](const Vector3& p) {
        const Vector2 s = corners[0] + ax * (p.x - r.x) + ay * (p.y - r.y);
        return ToSdl(s);
    };
    int texW = 0;
    int texH = 0;
    if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &texW, &texH);
    // A uv of the sprite's rectangle as a pixel of the texture (SDL rows from the top).
    const auto texel = [&](const Vector2& uv) {
        // With a texture 256 high and a sprite rectangle at y 0 that is 64 high, uv.y 0 is row 256
        // and uv.y 1 is row 192.
        return SDL_FPoint{textureRect.x + uv.x * textureRect.width,
                          static_cast<float>(textureHeight) - (textureRect.y + uv.y * textureRect.height)};
    };
    vertices_.clear();
    indices_.clear();
    // Indices left over after the last full triangle are not read.
    const std::size_t count = idx.size() - idx.size() % 3;
    for (std::size_t i = 0; i < count;) {
        // The toolkit's quads (bottom-left, top-left, top-right, bottom-right) that stay upright on
        // screen are copied as rectangles: much cheaper than triangles in the software renderer.
        if (i + 6 <= count) {
            const int s = idx[i];
            // The order s, s+1, s+2, s+2, s+3, s is how the toolkit writes a quad. Another pattern
            // is still drawn, through the triangles below.
            if (idx[i + 1] == s + 1 && idx[i + 2] == s + 2 && idx[i + 3] == s + 2 && idx[i + 4] == s + 3 &&
                idx[i + 5] == s && s + 3 < static_cast<int>(verts.size())) {
                const UI::UIVertex* q = &verts[static_cast<std::size_t>(s)];
                const SDL_FPoint p0 = toScreen(q[0].position), p1 = toScreen(q[1].position), p2 = toScreen(q[2].position),
                                 p3 = toScreen(q[3].position);
                // Left and right edges vertical, top and bottom level, and not mirrored or empty;
                // a rectangle copy could not express anything else.
                const bool upright = Near(p0.x, p1.x) && Near(p2.x, p3.x) && Near(p1.y, p2.y) && Near(p0.y, p3.y) &&
                                     p2.x > p0.x && p0.y > p1.y;
                const bool sameColor = q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color;
                // A quad whose picture runs backwards would need a negative source size, so it is
                // left to the triangles.
                const bool uvUpright = q[2].uv.x >= q[0].uv.x && q[2].uv.y >= q[0].uv.y;
                if (upright && sameColor && uvUpright) {
                    const SDL_Color c = Multiply(ToSdlColor(q[0].color), tint);
                    const SDL_FRect dst = Snapped(p0.x, p1.y, p2.x, p0.y);
                    if (texture) {
                        const SDL_FPoint t0 = texel(q[0].uv);
                        const SDL_FPoint t2 = texel(q[2].uv);
                        // SDL's rows run from the top, so the quad's upper corner gives the first
                        // row and the height is the lower minus the upper.
                        SDL_Rect src{static_cast<int>(std::lround(t0.x)), static_cast<int>(std::lround(t2.y)),
                                     static_cast<int>(std::lround(t2.x - t0.x)), static_cast<int>(std::lround(t0.y - t2.y))};
                        const std::optional<Color32> flat = source ? UniformColor(*source, src) : std::nullopt;
                        if (flat && src.w > 0 && src.h > 0) {
                            // The middle and edges of a sliced panel are one colour: a fill.
                            FillRect(dst, Multiply(SDL_Color{flat->r, flat->g, flat->b, flat->a}, c));
                        } else if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0) {
                            Copy(texture, &src, dst, c);
                        }
                    } else {
                        FillRect(dst, c);
                    }
                    i += 6;
                    continue;
                }
            }
        }
        for (int k = 0; k < 3; ++k) {
            const int vi = idx[i + static_cast<std::size_t>(k)];
            if (vi < 0 || vi >= static_cast<int>(verts.size())) continue;
            const UI::UIVertex& v = verts[static_cast<std::size_t>(vi)];
            SDL_Vertex out;
            out.position = toScreen(v.position);
            out.color = Multiply(ToSdlColor(v.color), tint);
            if (texture && texW > 0 && texH > 0) {
                const SDL_FPoint t = texel(v.uv);
                out.tex_coord = {t.x / static_cast<float>(texW), t.y / static_cast<float>(texH)};
            } else {
                out.tex_coord = {0.0f, 0.0f};
            }
            // Each triangle gets vertices of its own, so the indices simply count up and refer to
            // this buffer instead of the mesh's.
            indices_.push_back(static_cast<int>(vertices_.size()));
            vertices_.push_back(out);
        }
        i += 3;
    }
    if (!vertices_.empty()) {
        if (!texture) {
            // A plain shape (a turned square, a wedge) gets a soft edge; a picture's own pixels
            // carry its edges.
            float area = 0.0f;
            for (std::size_t t = 0; t + 2 < indices_.size(); t += 3) {
                const SDL_FPoint& a = vertices_[static_cast<std::size_t>(indices_[t])].position;
                const SDL_FPoint& b = vertices_[static_cast<std::size_t>(indices_[t + 1])].position;
                const SDL_FPoint& d = vertices_[static_cast<std::size_t>(indices_[t + 2])].position;
                // The triangles' areas are added without regard to their sense of rotation.
                // AddFeather compares the sum with the hull to tell whether the shape has gaps.
                area += std::fabs((b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x)) * 0.5f;
            }
            // Whether or not a ring was added, one Geometry call draws what is in the buffers.
            AddFeather(0, area);
        }
        Geometry(texture, SDL_BLENDMODE_BLEND);
    }
}

// Draws a text line by line inside its rectangle. The toolkit's line breaks and font size are used
// as they are; scale, alignment and colour runs are worked out here. Corners are on the screen
// with y up.
void Painter::DrawText(const UI::DrawItem& item, UI::Text& text, const Vector2 turnedCorners[4], SDL_Color tint) {
    const UI::RectTransform* rt = text.rectTransform();
    const Rect r = rt->rect();
    if (r.width <= 0.0f || r.height <= 0.0f || text.text().empty()) return;
    // A turned text is laid out upright about its centre and its glyphs turned back about it.
    const double angle = ScreenAngle(turnedCorners);
    const Vector2 middle = (turnedCorners[0] + turnedCorners[2]) * 0.5f;
    const SDL_FPoint pivot = ToSdl(middle);
    Vector2 corners[4] = {turnedCorners[0], turnedCorners[1], turnedCorners[2], turnedCorners[3]};
    if (Turned(angle)) {
        // Half the true width and height, measured along the turned edges, so the upright box set
        // up below has the same size.
        const float hw = (turnedCorners[3] - turnedCorners[0]).magnitude() * 0.5f;
        const float hh = (turnedCorners[1] - turnedCorners[0]).magnitude() * 0.5f;
        corners[0] = middle + Vector2{-hw, -hh};
        corners[1] = middle + Vector2{-hw, hh};
        corners[2] = middle + Vector2{hw, hh};
        corners[3] = middle + Vector2{hw, -hh};
    }
    // Screen pixels per canvas unit along each axis.
    const float kx = (corners[3] - corners[0]).magnitude() / r.width;
    const float ky = (corners[1] - corners[0]).magnitude() / r.height;
    const int size = text.fontSizeUsed();
    // The font is opened at its size on the screen rather than scaled as a picture: size 32 at 1.5
    // pixels per unit asks for 48.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * ky)));
    const UI::FontRequest request{text.font(), size, text.fontStyle()};
    // In canvas units, and from the toolkit's provider, so the lines lie as far apart as layout
    // assumed.
    const float lineHeight = UI::FontMetrics::Provider().LineHeight(request) * text.lineSpacing();
    const std::vector<std::string>& lines = text.lines();
    const float total = lineHeight * static_cast<float>(lines.size());
    // The alignment is the share of the free height left above the text: with 100 high, 40 used
    // and 0.5, the first line starts 30 below the top. Text taller than its rectangle gives a
    // negative share and sticks out.
    float top = r.yMax() - (r.height - total) * UI::VerticalAlignment(text.alignment());

    // Texts never draw outside their rectangle (nor outside their masks).
    SetClip(item.clip, BoundingBox(turnedCorners, height_));

    // The painter's buffers: a text drawn every frame allocates nothing.
    std::string& plain = textPlain_;
    std::vector<PainterTextStyle>& styles = textStyles_;
    // Without a '<' there are no tags to take out, so the parse is skipped and an empty style list
    // marks a text of one style.
    if (text.supportRichText() && text.text().find('<') != std::string::npos) {
        StylesOf(text.text(), plain, styles, styleStack_);
    } else {
        plain.assign(text.text());
        styles.clear();
    }
    const SDL_Color base = Multiply(ToSdlColor(text.color()), tint);
    Fonts& fonts = Fonts::Instance();
    const FontFace face = FaceOf(text.fontStyle());
    std::size_t cursor = 0;
    for (const std::string& line : lines) {
        const float bottom = top - lineHeight;
        // A line that does not fit is left out with all that follow, but the first is drawn even
        // if too tall. Half a unit of slack forgives rounding.
        if (text.verticalOverflow() == UI::VerticalWrapMode::Truncate && bottom < r.yMin() - 0.5f && &line != &lines.front()) break;
        // The broken lines may lack spaces or line ends of the plain text, so each is searched for
        // from the end of the one before. The offset is what ties its bytes to their styles.
        std::size_t offset = plain.find(line, cursor);
        if (offset == std::string::npos) offset = cursor;
        cursor = offset + line.size();
        // The width is taken at the real pixel size, because glyph advances do not scale evenly
        // with the font size. Alignment from this width puts centred text truly in the middle.
        const float drawnWidth = static_cast<float>(LayoutLine(line, face, std::clamp(pixelSize, 1, Fonts::kMaxFontSize)).width);
        const float leftLocal = r.xMin() + (r.width - drawnWidth / kx) * UI::HorizontalAlignment(text.alignment());
        const Vector2 origin = corners[0] + (corners[3] - corners[0]) * ((leftLocal - r.x) / r.width) +
                               (corners[1] - corners[0]) * ((top - r.y) / r.height);
        const SDL_FPoint at = ToSdl(origin);
        // Centre the font's own height in the line box (line spacing may make it taller).
        const float y = at.y + (lineHeight * ky - fonts.LineHeight(face, pixelSize)) * 0.5f;
        if (styles.empty()) {
            DrawTextLine(line, face, pixelSize, at.x, y, base, angle, pivot);
        } else {
            float x = at.x;
            std::size_t start = 0;
            while (start < line.size()) {
                // Held to the last style, so a line that could not be found in the plain text
                // cannot read past the end.
                const std::size_t at0 = std::min(offset + start, styles.size() - 1);
                std::size_t end = start + 1;
                while (end < line.size() && offset + end < styles.size() && styles[offset + end] == styles[at0]) ++end;
                const PainterTextStyle& style = styles[at0];
                // A colour tag replaces the text's colour but not its fading. The base alpha
                // already contains the tint's, so the tint goes in with an alpha of 255, or it
                // would count twice.
                const SDL_Color c = style.color ? Multiply(SDL_Color{style.color->r, style.color->g, style.color->b,
                                                                     static_cast<std::uint8_t>(style.color->a * base.a / 255)},
                                                           SDL_Color{tint.r, tint.g, tint.b, 255})
                                                : base;
                // The runs follow one another by their laid-out widths. Each run turns about the
                // same pivot, so a turned line with several colours stays straight.
                x += DrawTextLine(std::string_view(line).substr(start, end - start), FaceFor(text.fontStyle(), style),
                                  pixelSize, x, y, c, angle, pivot);
                start = end;
            }
        }
        top = bottom;
    }
}

// pixelRect counts from the bottom, so the top row is the target's height less the rectangle's
// upper edge: 100 + 300 on a target of 960 starts at row 560.
SDL_Rect Painter::ViewportOf(const Camera& camera) const {
    const Rect px = camera.pixelRect();
    return SDL_Rect{static_cast<int>(px.x), height_ - static_cast<int>(px.y + px.height), static_cast<int>(px.width),
                    static_cast<int>(px.height)};
}

// Draws what one camera sees into its viewport: background, scene from back to front, particles,
// then world-space canvases. firstOnTarget means that nothing has been drawn there before.
void Painter::DrawCamera(Camera& camera, bool firstOnTarget) {
    const Rect px = camera.pixelRect();
    const SDL_Rect viewport = ViewportOf(camera);
    SetClipRect(&viewport);
    const SDL_Color bg = ToSdlColor(camera.backgroundColor);
    // The first camera paints its background opaque, so no old pixels remain. A later one paints
    // only if its background has some alpha, and so can lie over the earlier picture.
    if (firstOnTarget || bg.a > 0) {
        const SDL_FRect area{static_cast<float>(viewport.x), static_cast<float>(viewport.y), static_cast<float>(viewport.w),
                             static_cast<float>(viewport.h)};
        FillRect(area, SDL_Color{bg.r, bg.g, bg.b, firstOnTarget ? std::uint8_t{255} : bg.a});
    }
    const Projector project{&camera};
    std::vector<SceneEntry>& entries = sceneEntries_;
    entries.clear();
    for (Render::Renderer* renderer : renderers_) {
        SceneObject* object = renderer->sceneObject();
        if (!renderer->enabled() || !object || !object->activeInHierarchy() || !camera.ShowsLayer(object->layer())) continue;
        // Renderers under a canvas are drawn with that canvas, and drawing them here too would
        // show them twice.
        if (RootCanvasOf(*renderer)) continue;
        Rect screen;
        float distance = 0.0f;
        if (!ProjectBounds(project, renderer->bounds(), screen, distance)) continue;
        // Outside the viewport altogether, so the entry is spared the sort and the projection of
        // its mesh.
        if (screen.xMax() < px.xMin() || screen.xMin() > px.xMax() || screen.yMax() < px.yMin() || screen.yMin() > px.yMax()) continue;
        const SDL_FRect box{screen.x, static_cast<float>(height_) - screen.yMax(), screen.width, screen.height};
        entries.push_back({renderer, box, distance, renderer->sortingOrder(), entries.size()});
    }
    // Ties keep the scene's order: the sequence decides last, so a plain sort is stable here
    // (and needs no buffer).
    std::sort(entries.begin(), entries.end(), [](const SceneEntry& a, const SceneEntry& b) {
        // Far things first, since nearer ones are meant to cover them. Layers and orders decide
        // only between equal distances.
        if (a.distance != b.distance) return a.distance > b.distance;
        const bool aDefault = a.renderer->sortingLayerName() == "Default";
        const bool bDefault = b.renderer->sortingLayerName() == "Default";
        // The default layer lies beneath the named ones, and those go by name.
        if (aDefault != bDefault) return aDefault;
        if (a.renderer->sortingLayerName() != b.renderer->sortingLayerName())
            return a.renderer->sortingLayerName() < b.renderer->sortingLayerName();
        if (a.order != b.order) return a.order < b.order;
        return a.sequence < b.sequence;
    });
    for (const SceneEntry& entry : entries) DrawSceneRenderer(camera, *entry.renderer, entry.box);
    DrawParticles(camera, {});
    // World-space canvases seen by this camera: a canvas that names its camera is drawn by that
    // one only; any other by every camera that shows its layer, as the scene's renderers are
    // (bubbles and wall screens live in rooms whose cameras are not the main one).
    for (const UI::DrawItem& item : UI::UIDrawList::items()) {
        UI::Canvas* canvas = item.canvas.Get();
        UI::Canvas* root = canvas ? canvas->rootCanvas() : nullptr;
        if (!root || root->renderMode() != UI::RenderMode::WorldSpace) continue;
        if (Camera* named = root->worldCamera()) {
            if (named != &camera) continue;
        } else if (!root->sceneObject() || !camera.ShowsLayer(root->sceneObject()->layer())) {
            continue;
        }
        DrawItem(item, &camera);
        // DrawItem has set a clip of its own, so the viewport is put back before the next item.
        SetClipRect(&viewport);
    }
    SetClipRect(nullptr);
}

// Draws a picture over an object's local bounds, turned and mirrored as the object is. The centre
// and the ends of its half axes are projected, and the frame is built from them. Passes on
// DrawPicture's answer, so false asks the caller for a substitute.
bool Painter::DrawTurnedPicture(Camera& camera, Render::Renderer& renderer, const Bounds& local, std::string_view name,
                                SDL_Color tint, int flip) {
    // The picture's own frame, turned about the view axis as the object is. A picture is flat and
    // faces the camera: an object turned about its upright axis (a walker turning round) keeps its
    // picture's width, mirrored once it faces the other way.
    const Matrix4x4 toWorld = renderer.sceneObject()->transform()->localToWorldMatrix();
    const Vector3 centre = toWorld.MultiplyPoint3x4(local.center);
    // Half the width and half the height as world vectors, with the object's scale and turn in
    // them.
    const Vector3 worldX = toWorld.MultiplyVector(Vector3(local.extents.x, 0, 0));
    const Vector3 worldY = toWorld.MultiplyVector(Vector3(0, local.extents.y, 0));
    const Vector3 mid = camera.WorldToScreenPoint(centre);
    const Vector3 rx = camera.WorldToScreenPoint(centre + worldX);
    const Vector3 ry = camera.WorldToScreenPoint(centre + worldY);
    const float ux = ry.x - mid.x, uy = ry.y - mid.y;
    const float up = std::hypot(ux, uy);
    // The projected vector reaches from the middle to the top edge, so the full height is twice
    // its length.
    const float h = 2.0f * up;
    const float worldUp = worldY.magnitude();
    // The width follows from the proportions in the world, not from the projected x axis, which
    // shrinks as the object turns away. Half extents of 1 and 2 with 40 pixels up give a height of
    // 80 and a width of 40. Without a height there is no width either, and DrawPicture refuses the
    // box.
    const float w = worldUp > 1e-6f ? h * worldX.magnitude() / worldUp : 0.0f;
    // The angle of the up vector from straight up, clockwise: leaning equally up and right gives
    // 45.
    const double angle = -std::atan2(static_cast<double>(-ux), static_cast<double>(uy)) * kDegreesPerRadian;
    // The screen's right of the picture's up; the object's x axis against it.
    const float across = (rx.x - mid.x) * uy - (rx.y - mid.y) * ux;
    // Exclusive or, so a sprite already flipped that also faces the other way comes out unflipped.
    const int mirrored = across < 0.0f ? (flip ^ SDL_FLIP_HORIZONTAL) : flip;
    const SDL_FRect frame{mid.x - w * 0.5f, static_cast<float>(height_) - mid.y - h * 0.5f, w, h};
    return DrawPicture(name.substr(kPicturePrefix.size()), frame, tint, angle, static_cast<SDL_RendererFlip>(mirrored));
}

// Draws one scene object by its kind. The box is its projected bounds, which place texts and
// textured sprites and serve as a plain fill when nothing better can be drawn.
void Painter::DrawSceneRenderer(Camera& camera, Render::Renderer& renderer, const SDL_FRect& box) {
    // A colour in the property block overrides the material. A slot beyond the list uses the last
    // material, and light grey stands in when there is none.
    const auto colorOf = [&](std::size_t slot) {
        if (renderer.HasPropertyBlock()) {
            const Render::MaterialPropertyBlock& block = renderer.propertyBlock();
            if (block.values().colors.count("_Color")) return block.GetColor("_Color");
        }
        const auto& materials = renderer.sharedMaterials();
        if (materials.empty()) return Color(0.8f, 0.8f, 0.8f, 1.0f);
        const auto& material = materials[std::min(slot, materials.size() - 1)];
        return material ? material->color() : Color(0.8f, 0.8f, 0.8f, 1.0f);
    };
    if (auto* text = dynamic_cast<Render::TextMesh*>(&renderer)) {
        DrawSceneText(*text, box);
        return;
    }
    if (auto* sprite = dynamic_cast<Render::SpriteRenderer*>(&renderer)) {
        const SDL_Color c = ToSdlColor(sprite->color());
        SDL_Texture* texture = sprite->sprite() ? TextureOf(sprite->sprite()->texture) : nullptr;
        const int flip = (sprite->flipX() ? SDL_FLIP_HORIZONTAL : 0) | (sprite->flipY() ? SDL_FLIP_VERTICAL : 0);
        if (!texture && sprite->sprite() && std::string_view(sprite->sprite()->name).starts_with(kPicturePrefix)) {
            // Without the picture the sprite still shows, as a box in its colour.
            if (!DrawTurnedPicture(camera, renderer, sprite->localBounds(), sprite->sprite()->name, c, flip)) FillRect(box, c);
            return;
        }
        if (texture) {
            const Rect& sr = sprite->sprite()->rect;
            const int texH = sprite->sprite()->texture->height();
            // The sprite's rectangle counts from the bottom of its texture, so its upper edge
            // gives the first SDL row.
            const SDL_Rect src{static_cast<int>(sr.x), texH - static_cast<int>(sr.y + sr.height), static_cast<int>(sr.width),
                               static_cast<int>(sr.height)};
            CopyEx(texture, &src, box, c, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        } else {
            FillRect(box, c);
        }
        return;
    }
    Render::MeshPtr mesh;
    if (auto* skinned = dynamic_cast<Render::SkinnedMeshRenderer*>(&renderer)) {
        mesh = skinned->sharedMesh();
    } else if (dynamic_cast<Render::MeshRenderer*>(&renderer)) {
        if (auto* filter = renderer.GetComponent<Render::MeshFilter>()) mesh = filter->sharedMesh();
    }
    const SDL_Color first = ToSdlColor(colorOf(0));
    // A mesh named after a picture is a part of an illustrated figure: the picture over the
    // mesh's bounds, tinted by the material the model gives it (skin, hair, clothes).
    if (mesh && std::string_view(mesh->name()).starts_with(kPicturePrefix)) {
        if (!DrawTurnedPicture(camera, renderer, mesh->bounds(), mesh->name(), first, SDL_FLIP_NONE)) FillRect(box, first);
        return;
    }
    if (mesh && mesh->vertexCount() > 0) {
        // Each vertex is projected once here, and the sub-meshes below share the result.
        const Matrix4x4 toWorld = renderer.sceneObject()->transform()->localToWorldMatrix();
        std::vector<SDL_FPoint>& projected = projected_;
        projected.clear();
        for (const Vector3& v : mesh->vertices()) {
            const Vector3 s = camera.WorldToScreenPoint(toWorld.MultiplyPoint3x4(v));
            projected.push_back({s.x, static_cast<float>(height_) - s.y});
        }
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            const auto& tris = mesh->GetTriangles(sub);
            if (tris.empty()) continue;
            const SDL_Color c = ToSdlColor(colorOf(static_cast<std::size_t>(sub)));
            vertices_.clear();
            // All vertices are loaded for each sub-mesh in that sub-mesh's colour, so the mesh's
            // own indices can be used unchanged.
            for (const SDL_FPoint& p : projected) vertices_.push_back(SDL_Vertex{p, c, {0.0f, 0.0f}});
            // One flat colour per sub-mesh: the triangles seen edge-on (a box's sides in a side
            // view) or from behind add nothing to the shape, so they are left out.
            indices_.clear();
            float facing[2] = {0.0f, 0.0f};
            float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
                const SDL_FPoint& a = projected[static_cast<std::size_t>(tris[t])];
                const SDL_FPoint& b = projected[static_cast<std::size_t>(tris[t + 1])];
                const SDL_FPoint& d = projected[static_cast<std::size_t>(tris[t + 2])];
                // Twice the signed area on the screen. Its sign tells which way the triangle
                // faces, and under 0.5 it is practically edge-on.
                const float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
                if (std::fabs(area) < 0.5f) continue;
                // The areas of the two facings are added up apart. In a closed shape each of them
                // covers the silhouette once.
                facing[area > 0 ? 0 : 1] += std::fabs(area) * 0.5f;
                for (const SDL_FPoint* p : {&a, &b, &d}) {
                    minX = std::min(minX, p->x), maxX = std::max(maxX, p->x);
                    minY = std::min(minY, p->y), maxY = std::max(maxY, p->y);
                }
                indices_.insert(indices_.end(), {tris[t], tris[t + 1], tris[t + 2]});
            }
            if (indices_.empty()) continue;
            // A closed box seen from the side: its faces towards the camera tile exactly its
            // bounding rectangle, and so do those away from it. That shape is a plain fill.
            const float boxArea = (maxX - minX) * (maxY - minY);
            // Both facings must match the bounding rectangle within a thousandth: for 100 x 50,
            // each sum must lie within 5 of 5000. A slanted box covers less than its bounding
            // rectangle and goes on to the triangles.
            if (std::fabs(facing[0] - boxArea) <= boxArea * 0.001f && std::fabs(facing[1] - boxArea) <= boxArea * 0.001f) {
                FillRect(SDL_FRect{minX, minY, maxX - minX, maxY - minY}, c);
                continue;
            }
            // A turned or non-box shape: its triangles, then the soft ring round its silhouette
            // (the faces towards the camera cover it once).
            const std::size_t solid = indices_.size();
            // The larger facing is the silhouette's area, since adding both would count a closed
            // shape twice and no ring would fit.
            const bool feathered = AddFeather(0, std::max(facing[0], facing[1]));
            // The solid part and the ring are drawn apart because an opaque solid needs no
            // blending, while the ring fades and does.
            Geometry(nullptr, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, 0, solid);
            if (feathered) Geometry(nullptr, SDL_BLENDMODE_BLEND, solid, indices_.size() - solid);
        }
    } else {
        // No mesh to project, so the bounds are filled in the first material's colour.
        FillRect(box, first);
    }
}

// Draws a text placed in the scene, at a font size worked out from its box on the screen. The text
// is drawn upright, whatever the turn of its object.
void Painter::DrawSceneText(Render::TextMesh& text, const SDL_FRect& box) {
    if (text.text().empty()) return;
    const Bounds local = text.localBounds();
    // Screen pixels per font pixel: the box on screen over the text's laid-out height.
    const float layoutHeight = local.size().y > 0 ? local.size().y : 1.0f;
    const int fontSize = text.fontSize() > 0 ? text.fontSize() : Render::TextMesh::kDefaultFontSize;
    const float worldPerFontPixel = text.characterSize() / 10.0f;
    const float pixelsPerWorld = box.h / layoutHeight;
    // Font size times world units per font pixel times pixels per world unit: 50 * 0.1 * 10 = 50.
    // At least 1, so a distant text still has a valid font size.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * worldPerFontPixel * pixelsPerWorld)));
    const SDL_Color c = ToSdlColor(text.color());
    Fonts& fonts = Fonts::Instance();
    const float lineHeight = fonts.LineHeight(FontFace::Regular, pixelSize) * text.lineSpacing();
    float y = box.y;
    std::size_t start = 0;
    const std::string& all = text.text();
    // Running up to the end itself gives a text without line breaks its one line, and leaves an
    // empty line after a final break.
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view line = std::string_view(all).substr(start, end - start);
        const float w = fonts.LineWidth(line, FontFace::Regular, pixelSize);
        float x = box.x;
        // Lines are aligned within the box by their own widths; left is the start value.
        if (text.alignment() == Render::TextAlignment::Center) x = box.x + (box.w - w) * 0.5f;
        if (text.alignment() == Render::TextAlignment::Right) x = box.x + box.w - w;
        DrawTextLine(line, FontFace::Regular, pixelSize, x, y, c);
        y += lineHeight;
        start = end + 1;
    }
}

void Painter::DrawParticles(Camera& camera, const Vector3&) {
    // An orthographic camera shows twice its size over its height: 960 pixels at size 5 give 96
    // per world unit. The lower limit avoids dividing by zero. Otherwise a fixed 40 is used,
    // whatever the distance.
    const float pixelsPerWorld =
        camera.orthographic ? static_cast<float>(camera.pixelHeight()) / (2.0f * std::max(0.001f, camera.orthographicSize)) : 40.0f;
    for (Render::ParticleSystem* system : particles_) {
        SceneObject* object = system->sceneObject();
        if (!object || !object->activeInHierarchy() || !camera.ShowsLayer(object->layer()) || !system->IsAlive(false)) continue;
        // Systems under a canvas are drawn by DrawCanvasChildren.
        if (RootCanvasOf(*system)) continue;
        const auto& particles = system->GetParticles();
        for (std::size_t i = 0; i < particles.size(); ++i) {
            const auto& p = particles[i];
            const Vector3 s = camera.WorldToScreenPoint(p.origin);
            if (s.z < camera.nearClipPlane) continue;
            // 0 at birth and 1 at the end. A particle without a lifetime counts as finished and so
            // comes out fully transparent.
            const float age = p.startLifetime > 0 ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
            const Vector2 dir = ParticleDirection(i);
            // A short burst: the dots fly out about half a world unit and fade as they age.
            const float reach = std::min(1.0f, age * 3.0f) * 0.9f * pixelsPerWorld;
            const float x = s.x + dir.x * reach;
            const float y = static_cast<float>(height_) - (s.y + dir.y * reach);
            const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(1.0f - age, 0.0f, 1.0f)));
            // A square of 4 pixels centred on the point.
            Fill(SDL_FRect{x - 2.0f, y - 2.0f, 4.0f, 4.0f}, SDL_Color{255, 214, 64, alpha}, SDL_BLENDMODE_BLEND);
        }
    }
}

// Draws the renderers and particle systems whose root canvas is that of the given canvas. Both
// lists hold those of every canvas, so each entry is checked against the root.
void Painter::DrawCanvasChildren(UI::Canvas& canvas, const std::vector<Render::Renderer*>& renderers,
                                 const std::vector<Render::ParticleSystem*>& systems) {
    // Renderers and particle systems placed under a screen-space canvas live in its pixels.
    SetClipRect(nullptr);
    const Projector identity{};
    UI::Canvas* root = canvas.rootCanvas();
    for (Render::Renderer* renderer : renderers) {
        SceneObject* object = renderer->sceneObject();
        if (!renderer->enabled() || !object || !object->activeInHierarchy() || RootCanvasOf(*renderer) != root) continue;
        Rect screen;
        float distance = 0.0f;
        // Without a camera no clip planes apply, so the box is just the bounds with the depth left
        // out.
        if (!ProjectBounds(identity, renderer->bounds(), screen, distance)) continue;
        const SDL_FRect box{screen.x, static_cast<float>(height_) - screen.yMax(), screen.width, screen.height};
        if (auto* text = dynamic_cast<Render::TextMesh*>(renderer)) {
            DrawSceneText(*text, box);
            continue;
        }
        // Light grey unless a sprite's own colour or the first material gives another.
        Color color(0.8f, 0.8f, 0.8f, 1.0f);
        if (auto* sprite = dynamic_cast<Render::SpriteRenderer*>(renderer)) color = sprite->color();
        else if (!renderer->sharedMaterials().empty() && renderer->sharedMaterials().front()) color = renderer->sharedMaterials().front()->color();
        FillRect(box, ToSdlColor(color));
    }
    // On a camera canvas the particles leave from world points that its camera puts on the screen.
    const Camera* camera = root && root->renderMode() == UI::RenderMode::ScreenSpaceCamera ? root->worldCamera() : nullptr;
    for (Render::ParticleSystem* system : systems) {
        if (!system->sceneObject()->activeInHierarchy() || !system->IsAlive(false) || RootCanvasOf(*system) != root) continue;
        const auto& particles = system->GetParticles();
        for (std::size_t i = 0; i < particles.size(); ++i) {
            // A copy, because its origin is rewritten below and the system's own particle has to
            // stay as it is.
            auto p = particles[i];
            if (camera) p.origin = camera->WorldToScreenPoint(p.origin);
            const float age = p.startLifetime > 0 ? 1.0f - p.remainingLifetime / p.startLifetime : 1.0f;
            const Vector2 dir = ParticleDirection(i);
            // The canvas scale turns 40 canvas units into pixels, so the burst grows with the rest
            // of the interface; at a scale of 1.5 the factor is 60.
            const float reach = std::min(1.0f, age * 3.0f) * 40.0f * canvas.scaleFactor();
            const auto alpha = static_cast<std::uint8_t>(std::lround(255.0f * std::clamp(1.0f - age, 0.0f, 1.0f)));
            const SDL_FRect dot{p.origin.x + dir.x * reach - 2.0f, static_cast<float>(height_) - (p.origin.y + dir.y * reach) - 2.0f,
                                4.0f, 4.0f};
            Fill(dot, SDL_Color{255, 214, 64, alpha}, SDL_BLENDMODE_BLEND);
        }
    }
}

}  // namespace Engine::Desktop

#pragma once
// Painter: draws the engine's plain-data state with one SDL_Renderer (a window's, or a software
// renderer on a surface): the scene through a camera, and the UI draw list.
//
// Screen points of the engine have their origin at the bottom-left; SDL's at the top-left: the
// painter flips y with the target height it is given.
//
// Scene (DrawCamera): a 2D side view. Every enabled renderer on an active object whose layer the
// camera shows is drawn at its projected bounds, far to near (distance along the camera's forward
// axis), then by sorting order: mesh and skinned mesh renderers as their sub-meshes' projected
// triangles in the material's "_Color" (a property block's first), without outlines (a convex
// silhouette with a one-pixel soft edge), or, when the
// mesh is named after a picture ("art:Avatar/Man/Torso"), as that picture over the mesh's bounds
// tinted by that colour (the parts of illustrated figures); sprite
// renderers as their sprite, or as the SVG picture their sprite names ("art:Rooms/HealthWall",
// facing the camera, turned about the view axis and mirrored as their object is), a filled
// rectangle of their colour without either; scene texts as text, other renderers as a filled box. Particle systems that are alive show their particles as
// dots flying out of each burst origin. Renderers and particle systems under a canvas are drawn
// with that canvas; world-space canvases are drawn through their camera after the renderers.
// The first camera on a target clears its viewport with its background colour; later ones clear
// only when that colour has some alpha.
//
// UI (DrawCanvases): the draw list's items of screen-space canvases in order: each graphic's
// triangles (images: the sprite's texture, sliced and filled as the toolkit meshed them; raw
// images: their texture or render texture), icon glyphs for images whose sprite names one
// (IconFont.h), texts with SDL_ttf glyphs from an atlas per font and size (alignment, wrapping and
// best fit as the toolkit laid them out, colour, bold and italic tags), SVG pictures ("art:")
// and colour emoji ("emoji:"). Turned elements are drawn at their angle: meshes as triangles,
// icons, pictures and each glyph of a text turned about the element's centre; plain (untextured)
// convex shapes get a one-pixel soft edge. Each item is
// clipped to its masks; a text also to the box around its four corners. Quads that stay upright
// are snapped to whole pixels, so the slices of a sliced sprite meet without seams. Large opaque
// rounded panels (cards, popups) cast a soft shadow; button-sized ones stand on a darker copy of
// themselves a few pixels lower (their bottom edge). Colours are the vertex colour times the
// selectable tint, alpha times the canvas groups'.
//
// Partial redraw: on a target that keeps its pixels from one frame to the next (a software
// window; SetKeepsPixels), a frame's drawing calls are recorded rather than run, and EndFrame
// compares them with the previous frame's: only the screen areas where some call differs (was
// added, left out, or drew something else: another place, colour, clip, or a texture whose pixels
// were uploaded again) are drawn again, every call clipped to them. A pixel outside those areas
// is covered by the same calls in the same order as in the frame before, so it already holds what
// a whole redraw would give it. The frame is drawn whole when the first call does not paint the
// whole target opaque, when most of it changed, after Invalidate (something else drew on the
// target, it was resized, a texture went) and once the frame read the target back (Flush).
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/desktop/Fonts.h"
#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine {
class Camera;
namespace UI {
class Canvas;
class Graphic;
class Text;
class Image;
struct DrawItem;
}  // namespace UI
namespace Render {
class ParticleSystem;
class Renderer;
class TextMesh;
}  // namespace Render
}  // namespace Engine

namespace Engine::Desktop {

struct PainterTextStyle;

// A UI image or scene sprite named "art:<name>" shows the picture <name> (DrawPicture).
inline constexpr std::string_view kPicturePrefix = "art:";
// A UI image named "emoji:<character>" shows that colour emoji (Noto Color Emoji).
inline constexpr std::string_view kEmojiPrefix = "emoji:";

class Painter {
public:
    Painter(SDL_Renderer* renderer, int width, int height);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The target was resized (a window).
    void SetSize(int width, int height);

    // Whether the target keeps its pixels between frames, so that a frame may draw only what
    // changed (off by default: every frame is drawn whole as its calls come).
    void SetKeepsPixels(bool keeps);
    bool keepsPixels() const { return keepsPixels_; }
    // Something else drew on the target: the next frame is drawn whole.
    void Invalidate() { invalid_ = true; }
    // Puts what the frame has drawn so far on the target (before it is read back); the rest of
    // the frame then draws as its calls come.
    void Flush();
    // The areas the last frame drew (SDL pixels), and whether it drew the whole target.
    const std::vector<SDL_Rect>& lastRedrawn() const { return redrawn_; }
    bool lastDrewWhole() const { return drewWhole_; }
    // Copies a texture of this painter's over `area` unblended (a kept or hooked picture that
    // replaces what is below it).
    void CopyOver(SDL_Texture* texture, const SDL_Rect& area);
    // The texture's pixels were written anew: what shows it is drawn again.
    void Touch(SDL_Texture* texture) { ++versions_[texture]; }

    // Starts a frame: clears the whole target and looks up the scene's renderers and particle
    // systems, which the frame's drawing calls then use (none of them may be destroyed at once
    // before the frame is drawn). Without `wipe` the target keeps its pixels (the caller knows
    // that the frame paints every one of them).
    void Clear(const Color& color, bool wipe = true);
    // Ends the frame: draws what it recorded (what changed, on a target that keeps its pixels)
    // and forgets the scene objects Clear looked up.
    void EndFrame();
    // Draws the scene as `camera` sees it into this painter's target; `firstOnTarget` clears.
    void DrawCamera(Camera& camera, bool firstOnTarget);
    // The viewport DrawCamera draws `camera` into (SDL pixels).
    SDL_Rect ViewportOf(const Camera& camera) const;
    // Draws the screen-space canvases of the draw list.
    void DrawCanvases();

    // The texture of an engine picture, uploaded again when its pixels were applied since.
    SDL_Texture* TextureOf(const std::shared_ptr<Texture2D>& texture);
    SDL_Texture* TextureOf(const std::shared_ptr<RenderTexture>& texture);

    // Draws one line of text with its top-left corner at (x, y) in SDL pixels; returns its width.
    // With an angle (degrees, clockwise on the screen) the line turns about `pivot` (SDL pixels).
    float DrawTextLine(std::string_view utf8, FontFace face, int pixelSize, float x, float y, SDL_Color color,
                       double angle = 0.0, SDL_FPoint pivot = {});
    // Draws one icon glyph centred in an SDL rectangle, as large as fits, turned by `angle`
    // (degrees, clockwise on the screen) about the rectangle's centre.
    void DrawIcon(char32_t codePoint, const SDL_FRect& box, SDL_Color color, double angle = 0.0);
    // Draws a picture of content/resources/Art ("art:Man/Sofa" is Art/Man/Sofa.svg) filling `box`,
    // turned by `angle` about its centre. The file is rasterised once per size and kept; false
    // when there is no such picture.
    bool DrawPicture(std::string_view name, const SDL_FRect& box, SDL_Color tint, double angle = 0.0,
                     SDL_RendererFlip flip = SDL_FLIP_NONE);
    // Draws the first character of `utf8` as a colour emoji centred in `box`, as large as fits;
    // false when the emoji font or the character is missing.
    bool DrawEmoji(std::string_view utf8, const SDL_FRect& box, std::uint8_t alpha);
    // A soft shadow under a rounded panel: a few darker rounded layers, widest and faintest first.
    void DrawSoftShadow(const SDL_FRect& box, float radius, std::uint8_t alpha);

    // A streaming RGBA texture of this renderer kept for pictures written every frame (the blurred
    // backdrop); made again only when the size changes.
    SDL_Texture* ScratchTexture(int width, int height);
    // Whose picture the scratch texture holds (an engine object's instance id), and that texture
    // when it holds `owner`'s at that size (else null).
    void SetScratchOwner(long long owner) { scratchOwner_ = owner; }
    SDL_Texture* ScratchOf(long long owner, int width, int height) const {
        return scratch_ && scratchOwner_ == owner && scratchWidth_ == width && scratchHeight_ == height ? scratch_ : nullptr;
    }

    // Glyph pages held (for tests of the atlas).
    int glyphPageCount() const { return static_cast<int>(pages_.size()); }

private:
    // One drawing call of a frame, as SDL is given it.
    struct Op {
        enum class Kind : std::uint8_t { Fill, Copy, CopyEx, Geometry };
        Kind kind = Kind::Fill;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        bool hasSource = false;
        bool hasCentre = false;
        bool hasClip = false;
        SDL_Color color{};
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        SDL_Rect source{};
        SDL_FRect destination{};
        double angle = 0.0;
        SDL_FPoint centre{};
        SDL_Rect clip{};
        // The pixels it may change (clipped to its clip and the target).
        SDL_Rect bounds{};
        std::uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    };
    // A frame's calls, with the vertices and indices of its geometry.
    struct Record {
        std::vector<Op> ops;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
        void clear() {
            ops.clear();
            vertices.clear();
            indices.clear();
        }
    };
    // The drawing calls: run at once, or recorded for EndFrame.
    void Fill(const SDL_FRect& rect, SDL_Color color, SDL_BlendMode blend);
    // An opaque colour replaces what is below (no per-pixel blending, a fill at memory speed).
    void FillRect(const SDL_FRect& rect, SDL_Color color) {
        Fill(rect, color, color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    }
    void Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination, SDL_Color modulation);
    void CopyEx(SDL_Texture* texture, const SDL_Rect* source, const SDL_FRect& destination, SDL_Color modulation,
                double angle, const SDL_FPoint* centre, SDL_RendererFlip flip);
    // Triangles of vertices_ / indices_ (untextured: blended by `blend`).
    void Geometry(SDL_Texture* texture, SDL_BlendMode blend);
    // The triangles of indices_ from `firstIndex`, `indexCount` indices.
    void Geometry(SDL_Texture* texture, SDL_BlendMode blend, std::size_t firstIndex, std::size_t indexCount);
    void SetClipRect(const SDL_Rect* rect);
    void Submit(Op& op, const SDL_Vertex* vertices, const int* indices);
    void Run(const Op& op, const Record& record, const SDL_Rect* region);
    // A texture made by this painter goes (after the frame's recorded calls have run).
    void Drop(SDL_Texture* texture);
    // A scaled copy that reaches past the target's edge: the software renderer scales the whole
    // source into a picture of the destination's size and copies that, clipped. Kept, the scaled
    // picture serves every region of every frame that draws the same copy.
    SDL_Texture* PreScaled(const Op& op, const SDL_Rect& source, int width, int height);
    bool Recording() const { return keepsPixels_ && inFrame_; }
    // The areas where the calls of `before` and `now` differ, into `damage`; false when that is
    // most of the target (draw it whole).
    bool Damage(const Record& before, const Record& now, std::vector<SDL_Rect>& damage) const;

    struct Glyph {
        int page = -1;
        SDL_Rect source{};
        int offsetX = 0;
        int advance = 0;
        int minX = 0, maxX = 0, minY = 0, maxY = 0;
    };
    struct Page {
        SDL_Texture* texture = nullptr;
        int cursorX = 0;
        int cursorY = 0;
        int rowHeight = 0;
    };
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        std::weak_ptr<const void> owner;
        int stamp = -1;
        int width = 0;
        int height = 0;
        long long usedFrame = 0;
    };

    struct PlacedGlyph {
        const Glyph* glyph;
        int x;
    };
    struct LineLayout {
        std::vector<PlacedGlyph> glyphs;
        int width = 0;
    };
    const Glyph& GlyphOf(FontFace face, int size, char32_t codePoint);
    // A line's glyphs placed with kerning, kept by font, size and text.
    const LineLayout& LayoutLine(std::string_view utf8, FontFace face, int size);
    std::optional<Color32> UniformColor(const Texture2D& texture, const SDL_Rect& region);
    // The cached texture of `key`, its pixels (bottom row first) copied in by `pixels()` only when
    // the stamp changed since the last upload.
    template <class PixelSource>
    SDL_Texture* Upload(const void* key, const std::shared_ptr<const void>& owner, int stamp, int width, int height,
                        PixelSource&& pixels);

    void DrawItem(const UI::DrawItem& item, const Camera* throughCamera);
    // `source` is the engine picture behind `texture` when there is one (it lets uniform parts of
    // it be filled rather than copied).
    void DrawMesh(const Texture2D* source, UI::Graphic& graphic, const Vector2 screenCorners[4], SDL_Texture* texture,
                  const Rect& textureRect, int textureHeight, SDL_Color tint);
    void DrawPanelShadow(UI::Image& image, const Vector2 corners[4], SDL_Color tint);
    void DrawButtonEdge(UI::Image& image, const Vector2 corners[4], SDL_Color tint);
    void DrawText(const UI::DrawItem& item, UI::Text& text, const Vector2 screenCorners[4], SDL_Color tint);
    void DrawSceneRenderer(Camera& camera, Render::Renderer& renderer, const SDL_FRect& box);
    // A picture ("art:<name>") over `local` bounds of the renderer's object, facing the camera,
    // turned about the view axis and mirrored as the object is; false when there is no picture.
    bool DrawTurnedPicture(Camera& camera, Render::Renderer& renderer, const Bounds& local, std::string_view name,
                           SDL_Color tint, int flip);
    void DrawSceneText(Render::TextMesh& text, const SDL_FRect& box);
    void DrawParticles(Camera& camera, const Vector3& offsetOrigin);
    void DrawCanvasChildren(UI::Canvas& canvas, const std::vector<Render::Renderer*>& renderers,
                            const std::vector<Render::ParticleSystem*>& particles);
    void SetClip(const std::optional<Rect>& clip, const std::optional<SDL_Rect>& extra);
    // Solid triangles have hard edges: around the shape that the triangles of indices_ from
    // `from` make of vertices_, when it is convex (`area`, what the triangles cover, fills the
    // hull of their corners), adds a ring one pixel wide that fades from the shape's edge colour
    // to clear, as more vertices_ and indices_. False when no ring was added.
    bool AddFeather(std::size_t from, float area);

    SDL_FPoint ToSdl(const Vector2& screen) const { return {screen.x, static_cast<float>(height_) - screen.y}; }

    // A renderer of the scene where a camera draws it, by distance and sorting order.
    struct SceneEntry {
        Render::Renderer* renderer;
        SDL_FRect box;
        float distance;
        int order;
        std::size_t sequence;
    };

    SDL_Renderer* renderer_;
    int width_;
    int height_;
    long long frame_ = 0;
    std::map<std::tuple<int, int, char32_t>, Glyph> glyphs_;
    std::vector<Page> pages_;
    std::unordered_map<std::string, LineLayout> lines_;
    std::unordered_map<const void*, CachedTexture> textures_;
    // Whether a region of a picture is one opaque colour, by picture, upload count and region.
    std::map<std::tuple<const void*, int, int, int, int, int>, std::optional<Color32>> uniform_;
    std::vector<Render::Renderer*> renderers_;
    std::vector<Render::ParticleSystem*> particles_;
    // Buffers kept from frame to frame, so that a steady frame draws without allocating.
    std::vector<Render::Renderer*> renderersUnderCanvas_;
    std::vector<Render::ParticleSystem*> particlesUnderCanvas_;
    std::vector<SceneEntry> sceneEntries_;
    std::vector<SDL_FPoint> projected_;
    std::string lineKey_;
    std::string textPlain_;
    std::vector<PainterTextStyle> textStyles_;
    std::vector<PainterTextStyle> styleStack_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> hullOrder_;
    std::vector<int> hull_;
    struct Picture {
        SDL_Texture* texture = nullptr;
        long long usedFrame = 0;
    };
    // Rasterised pictures by name and pixel size (a missing file keeps a null texture).
    std::map<std::tuple<std::string, int, int>, Picture, std::less<>> pictures_;
    // A rounded soft blot (white, alpha falling off) that shadows are stretched from.
    SDL_Texture* shadow_ = nullptr;
    SDL_Texture* scratch_ = nullptr;
    // Emoji glyphs rendered once each at the font's own bitmap size (null: not in the font).
    std::map<char32_t, SDL_Texture*> emoji_;
    int scratchWidth_ = 0;
    int scratchHeight_ = 0;
    long long scratchOwner_ = 0;

    bool keepsPixels_ = false;
    bool inFrame_ = false;
    // The next frame is drawn whole; this frame already runs its calls as they come.
    bool invalid_ = true;
    bool immediate_ = false;
    bool wholeFrame_ = true;
    bool drewWhole_ = true;
    std::optional<SDL_Rect> clip_;
    Record records_[2];
    int current_ = 0;
    std::vector<SDL_Rect> redrawn_;
    std::vector<SDL_Texture*> dropped_;
    struct ScaledCopy {
        SDL_Texture* source = nullptr;
        std::uint32_t version = 0;
        SDL_Rect from{};
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        long long usedFrame = 0;
    };
    std::vector<ScaledCopy> scaled_;
    // Turned copies on the software renderer. Its own turn scales and turns the whole source into
    // new surfaces at every call (a turning fan cost a third of a millisecond a frame); this one
    // samples the kept source pixels only for the pixels the call may change, into a kept texture.
    bool software_ = false;
    Uint32 turnedFormat_ = SDL_PIXELFORMAT_ARGB8888;
    struct SourcePixels {
        SDL_Texture* texture = nullptr;
        std::uint32_t version = 0;
        SDL_Rect from{};
        bool smooth = true;
        // Premultiplied when smooth (so that filtering does not darken edges), as read otherwise.
        std::vector<std::uint32_t> pixels;
        long long usedFrame = 0;
    };
    std::vector<SourcePixels> sources_;
    std::size_t largestSource_ = 0;  // pixels of the largest source read
    const SourcePixels* SourceOf(const Op& op, const SDL_Rect& from, bool smooth);
    // Copies the `source` part of `texture` into the target texture `into` (width x height) as it
    // is: unblended, unmodulated, at the texture's own filtering; with `readBack`, reads the
    // result (in the turned pixels' order) there. The render target is restored.
    bool CopyAsIs(SDL_Texture* texture, const SDL_Rect& source, SDL_Texture* into, int width, int height, std::uint32_t* readBack);
    // False when it could not (SDL then turns the copy itself).
    bool TurnedCopy(const Op& op);
    SDL_Texture* turned_ = nullptr;
    int turnedWidth_ = 0, turnedHeight_ = 0;
    // How often each texture whose pixels change (uploads, the scratch) was written.
    std::unordered_map<SDL_Texture*, std::uint32_t> versions_;
};

// The folder of the pictures DrawPicture names (content/resources/Art by default).
void SetPictureFolder(const std::string& folder);
const std::string& PictureFolder();

// Colours of the engine as SDL's, with an extra alpha factor.
SDL_Color ToSdlColor(const Color& color, float alpha = 1.0f);

}  // namespace Engine::Desktop

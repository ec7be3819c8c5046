/*
 * Draws what a test has set up into an offscreen image, saves it as a PNG and checks that a player
 * could read and tap what it shows. Shoot drives the whole path: it runs a frame, paints and saves
 * the picture, rebuilds the HTML index and reports each problem as a test failure. The readability
 * checks combine the draw list of that frame with the pixels of its picture, so the two must
 * belong together. Layout positions count y from the bottom and picture rows from the top, and the
 * rectangle helpers convert between them.
 */
#include "tests/gallery/Gallery.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <optional>
#include <set>

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIDrawList.h"
#include "tests/gallery/GalleryCaptions.h"

namespace Gallery {

// The base fixture comes first, then the screen size and the drawing back end. A test that wants
// another size sets it after this, as the size here is fixed.
void GalleryFixture::SetUp() {
    UIFixture::SetUp();
    Engine::Screen::SetResolution(kWidth, kHeight);
    Engine::Desktop::Backend::Install();
}

// Undoes SetUp in reverse. The last shot is released before the back end that painted it is
// uninstalled.
void GalleryFixture::TearDown() {
    shot_.reset();
    Engine::Desktop::Backend::Uninstall();
    UIFixture::TearDown();
}

// A width match of 0 ties the scale to the screen's width alone: 1080 canvas units span the
// picture at any aspect ratio, while the visible height varies.
Engine::UI::Canvas* GalleryFixture::MakeReferenceCanvas(const std::string& name, int sortingOrder) {
    auto* canvas = MakeCanvas(name, sortingOrder, {1080.0f, 1920.0f});
    canvas->SetMatchWidthOrHeight(0.0f);
    return canvas;
}

// The returned picture belongs to the fixture and lives until the next Shoot or TearDown, so
// finish reading one shot before taking another. Problems are added as non-fatal failures, so the
// picture is saved and all its problems are listed in one run.
Engine::Desktop::OffscreenTarget& GalleryFixture::Shoot(const std::string& name) {
    Frame();
    // Sized by the current screen, not by the gallery's constants, so a test that changed the
    // resolution gets a picture of that size.
    shot_ = std::make_unique<Engine::Desktop::OffscreenTarget>(Engine::Screen::width(), Engine::Screen::height());
    Engine::Desktop::Backend::DrawFrame(shot_->painter());
    std::filesystem::create_directories(Folder());
    shot_->SavePng(Folder() / (name + ".png"));
    // Has to follow the save, because the index lists the pictures it finds in the folder.
    WriteIndex();
    if (!FindPicture(name)) ADD_FAILURE() << name << ": no row in the gallery's captions (GalleryCaptions.cpp) says what it shows";
    for (const std::string& problem : ReadabilityProblems(*shot_)) ADD_FAILURE() << name << ": " << problem;
    return *shot_;
}

namespace {

// Turns an sRGB channel into linear light from 0 to 1. Channels up to 10 take the straight segment
// and the rest the power curve: 128 is 0.502 of the range but gives only about 0.216.
double Linear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The weights add up to 1, so black gives 0 and white 1. Alpha is ignored, so a translucent colour
// must be blended with its background first.
double Luminance(SDL_Color c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// Walks from the component up to its root and puts each parent's name in front, giving a path such
// as "Canvas/Header/Income" for the messages.
std::string PathOf(const Engine::Component& component) {
    std::string path;
    for (const Engine::Transform* t = component.transform(); t; t = t->parent()) {
        path = t->sceneObject()->name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

// The colour most pixels of a rectangle have: what a text stands on.
SDL_Color Backdrop(const Engine::Desktop::OffscreenTarget& shot, const SDL_Rect& r) {
    // The loops clamp the rectangle to the picture, since a text may hang over its edge. If
    // nothing is left the result is the near-black (4, 4, 4).
    std::map<std::uint32_t, int> counts;
    for (int y = std::max(0, r.y); y < std::min(shot.height(), r.y + r.h); ++y) {
        for (int x = std::max(0, r.x); x < std::min(shot.width(), r.x + r.w); ++x) {
            const SDL_Color c = shot.PixelAt(x, y);
            // Near colours count as one (soft gradients, shadows).
            ++counts[(static_cast<std::uint32_t>(c.r / 8) << 16) | (static_cast<std::uint32_t>(c.g / 8) << 8) | (c.b / 8)];
        }
    }
    std::uint32_t best = 0;
    int most = -1;
    // Keys come in ascending order and only a larger count replaces the best, so a tie goes to the
    // lower key and the result is the same on each run.
    for (const auto& [key, n] : counts) {
        if (n > most) most = n, best = key;
    }
    // Returns the middle of the winning group of eight values: a channel of 250 was stored as 31
    // and comes back as 31 * 8 + 4 = 252.
    return SDL_Color{static_cast<std::uint8_t>(((best >> 16) & 0xFF) * 8 + 4), static_cast<std::uint8_t>(((best >> 8) & 0xFF) * 8 + 4),
                     static_cast<std::uint8_t>((best & 0xFF) * 8 + 4), 255};
}

// Takes the bounds of all four corners, so their order does not matter and a rotated element gets
// its enclosing box. The y axis is flipped: in a picture 960 high, corners from y 900 to 940
// become top row 20 and height 40.
SDL_Rect Box(const Engine::Vector3 corners[4], int height) {
    float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
    for (int i = 0; i < 4; ++i) {
        x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
        y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
    }
    return SDL_Rect{static_cast<int>(std::lround(x0)), height - static_cast<int>(std::lround(y1)),
                    static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
}

}  // namespace

// The order of the colours does not matter. The ratio runs from 1 for equal luminance to 1.05 /
// 0.05 = 21 for black on white, and the added 0.05 keeps the divisor above zero.
double ContrastRatio(SDL_Color a, SDL_Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Works in two passes: size, fit and contrast of the texts in the draw list, then overlaps between
// the controls a tap can reach. The shot must come from the frame that filled the list. An empty
// result means nothing was found.
std::vector<std::string> ReadabilityProblems(const Engine::Desktop::OffscreenTarget& shot) {
    std::vector<std::string> problems;
    const int height = shot.height();
    // Pixels of the reference screen (1080 across) per pixel of the shot.
    const float toReference = 1080.0f / static_cast<float>(shot.width());
    // The list is in drawing order, so an item with a higher index is painted over the ones before
    // it. The covering check below depends on that.
    const auto& items = Engine::UI::UIDrawList::items();
    for (std::size_t index = 0; index < items.size(); ++index) {
        const Engine::UI::DrawItem& item = items[index];
        auto* text = dynamic_cast<Engine::UI::Text*>(item.graphic.Get());
        Engine::UI::Canvas* canvas = item.canvas.Get();
        // Item and text opacity multiply: 0.6 and 0.7 give 0.42, which is below one half and
        // treated as faded out.
        if (!text || !canvas || text->text().empty() || item.alpha * text->color().a < 0.5f) continue;
        Engine::UI::Canvas* root = canvas->rootCanvas();
        // World-space texts are part of the scene, so the screen's reading sizes are not applied
        // to them.
        if (!root || root->renderMode() == Engine::UI::RenderMode::WorldSpace) continue;
        const Engine::Rect r = text->rectTransform()->rect();
        if (r.width <= 0.0f || r.height <= 0.0f) continue;
        // Masks (scroll lists) may hide part of a text on purpose; what they hide entirely is not shown.
        if (item.clip && (item.clip->width <= 0.0f || item.clip->height <= 0.0f)) continue;
        SDL_Rect box = Box(item.corners, height);
        if (item.clip) {
            // Only the part inside the mask is drawn (a list's row scrolled out is not shown).
            const SDL_Rect mask{static_cast<int>(std::floor(item.clip->xMin())), height - static_cast<int>(std::ceil(item.clip->yMax())),
                                static_cast<int>(std::ceil(item.clip->width)), static_cast<int>(std::ceil(item.clip->height))};
            // The mask was rounded outwards, so a remaining sliver under two pixels is treated as
            // scrolled out. Otherwise the box shrinks to the visible part, which keeps the
            // backdrop from being sampled outside the mask.
            SDL_Rect inside{};
            if (!SDL_IntersectRect(&box, &mask, &inside) || inside.w < 2 || inside.h < 2) continue;
            box = inside;
        }
        if (box.x + box.w <= 0 || box.y + box.h <= 0 || box.x >= shot.width() || box.y >= height) continue;
        // Scaled to nothing (a badge between its pops): not shown.
        if (box.w < 2 || box.h < 2) continue;
        // A text under a later panel or dim (a popup over it) is not what the player reads now.
        const SDL_Point middle{box.x + box.w / 2, box.y + box.h / 2};
        // Only the middle of the text is tested. A panel that crosses just an edge of it does not
        // excuse the text from the checks.
        bool covered = false;
        for (std::size_t later = index + 1; later < items.size() && !covered; ++later) {
            const Engine::UI::DrawItem& over = items[later];
            Engine::UI::Graphic* graphic = over.graphic.Get();
            // Another text never counts as a cover, nor does a graphic whose combined opacity is
            // under 0.3, because the text below still shows through.
            if (!graphic || dynamic_cast<Engine::UI::Text*>(graphic) || over.alpha * over.color.a * graphic->color().a < 0.3f) continue;
            if (auto* image = dynamic_cast<Engine::UI::Image*>(graphic)) {
                // Icons and pictures beside a text do not hide it.
                if (image->sprite().starts_with("icon:") || image->sprite().starts_with("art:") ||
                    (image->spriteAsset() && image->spriteAsset()->glyph())) {
                    continue;
                }
            }
            Engine::UI::Canvas* overRoot = over.canvas.Get() ? over.canvas->rootCanvas() : nullptr;
            if (!overRoot || overRoot->renderMode() == Engine::UI::RenderMode::WorldSpace) continue;
            const SDL_Rect cover = Box(over.corners, height);
            covered = SDL_PointInRect(&middle, &cover) == SDL_TRUE;
        }
        if (covered) continue;
        const std::string where = PathOf(*text) + " \"" + text->text() + "\"";
        // The edge between the first two corners is the rectangle's height on screen, and its
        // length stays right under rotation. With a height of 60 units drawn 30 pixels long the
        // scale is 0.5, so a size of 40 gives 20 pixels, or 40 at the reference if the shot is 540
        // wide.
        const float scale = (Engine::Vector3(item.corners[1]) - Engine::Vector3(item.corners[0])).magnitude() / r.height;
        const float referencePixels = static_cast<float>(text->fontSizeUsed()) * scale * toReference;
        // The limit is 33.5 because the message rounds: anything that would print as 34 passes.
        if (referencePixels < 33.5f) {
            std::ostringstream out;
            out << where << " is " << std::lround(referencePixels) << " px at the reference (at least 34)";
            problems.push_back(out.str());
        }
        // Clipped: a line wider than the rectangle, or more lines than it holds.
        const Engine::UI::FontRequest font{text->font(), text->fontSizeUsed(), text->fontStyle()};
        const auto& metrics = Engine::UI::FontMetrics::Provider();
        std::string plain = text->text();
        const std::vector<std::string> lines = text->lines();
        float widest = 0.0f;
        for (const std::string& line : lines) {
            // Lines with markup are left out, as their tags would be measured as if they were
            // printed.
            if (line.find('<') == std::string::npos) widest = std::max(widest, metrics.LineWidth(line, font));
        }
        const float tall = metrics.LineHeight(font) * text->lineSpacing() * static_cast<float>(lines.size());
        // Only wrapping texts are held to their width, and there a line that is still too wide
        // could not be broken. The widths are in canvas units, with one unit of slack for
        // rounding.
        if (text->horizontalOverflow() == Engine::UI::HorizontalWrapMode::Wrap && widest > r.width + 1.0f) {
            problems.push_back(where + " is wider than its rectangle");
        }
        // Truncation drops the lines that do not fit. A single line is exempt, and the slack
        // absorbs line spacing: a rectangle 100 high accepts lines up to 116 in total.
        if (text->verticalOverflow() == Engine::UI::VerticalWrapMode::Truncate && lines.size() > 1 && tall > r.height * 1.15f + 1.0f) {
            problems.push_back(where + " has more lines than its rectangle holds");
        }
        // Contrast of the text's colour over what it is drawn on; a disabled control's label may
        // fade (its look says it cannot be used).
        const Engine::UI::Selectable* control = text->GetComponentInParent<Engine::UI::Selectable>();
        if (control && !control->IsInteractable()) continue;
        const SDL_Color under = Backdrop(shot, box);
        const Engine::Color c = text->color() * text->tintColor();
        const float a = std::clamp(c.a * item.alpha, 0.0f, 1.0f);
        // Blends the text colour over the backdrop as drawing would, since faded text has less
        // contrast than its own colour suggests. White at half opacity over a channel of 100 gives
        // 127.5 + 50, rounded to 178.
        const auto mix = [a](float fore, std::uint8_t back) {
            return static_cast<std::uint8_t>(std::lround(std::clamp(fore, 0.0f, 1.0f) * 255.0f * a + back * (1.0f - a)));
        };
        const SDL_Color ink{mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255};
        const bool bold = text->fontStyle() == Engine::UI::FontStyle::Bold || text->fontStyle() == Engine::UI::FontStyle::BoldAndItalic;
        // Large letters may have a lower contrast, and bold ones count as large sooner. At 48
        // reference pixels a bold text needs 3:1 and a regular one 4.5:1.
        const bool large = referencePixels >= 56.0f || (bold && referencePixels >= 44.0f);
        const double needed = large ? 3.0 : 4.5;
        const double ratio = ContrastRatio(ink, under);
        // The small margin keeps a ratio that equals the limit from failing through floating-point
        // rounding.
        if (ratio + 1e-6 < needed) {
            std::ostringstream out;
            out.precision(2);
            out << std::fixed << where << " has contrast " << ratio << ":1 over " << Describe(under) << " (needs " << needed << ":1)";
            problems.push_back(out.str());
        }
    }
    // Interactive elements a tap reaches (the topmost hit at their centre is theirs) must not overlap.
    struct Reachable {
        Engine::UI::Selectable* selectable;
        SDL_Rect box;
    };
    std::vector<Reachable> reachable;
    for (Engine::UI::Selectable* selectable : Engine::Object::FindObjectsOfType<Engine::UI::Selectable>()) {
        if (!selectable->isActiveAndEnabled() || !selectable->IsInteractable()) continue;
        auto* rt = dynamic_cast<Engine::UI::RectTransform*>(selectable->transform());
        if (!rt) continue;
        Engine::Vector3 corners[4];
        rt->GetWorldCorners(corners);
        const SDL_Rect box = Box(corners, height);
        if (box.w <= 0 || box.h <= 0) continue;
        // Converts the box back to input coordinates with y from the bottom. In a picture 960
        // high, top row 20 and height 40 give 940 - 20 = 920.
        const Engine::Vector2 centre{static_cast<float>(box.x) + box.w * 0.5f, static_cast<float>(height - box.y) - box.h * 0.5f};
        const Engine::UI::RaycastResult hit = Engine::UI::EventSystem::Raycast(centre);
        // The hit may be a label or icon inside the control, so descendants count as the control
        // itself. A control under a popup drops out here, so it is not reported as overlapping the
        // popup's buttons.
        if (!hit.isValid() || !hit.gameObject->transform()->IsChildOf(selectable->transform())) continue;
        reachable.push_back({selectable, box});
    }
    for (std::size_t i = 0; i < reachable.size(); ++i) {
        for (std::size_t j = i + 1; j < reachable.size(); ++j) {
            const Reachable& a = reachable[i];
            const Reachable& b = reachable[j];
            // A control nested in another overlaps it by design.
            if (a.selectable->transform()->IsChildOf(b.selectable->transform()) ||
                b.selectable->transform()->IsChildOf(a.selectable->transform())) {
                continue;
            }
            SDL_Rect both{};
            // Neighbours whose edges touch can share a pixel or two after rounding, so an overlap
            // counts only above two pixels in both directions.
            if (SDL_IntersectRect(&a.box, &b.box, &both) && both.w > 2 && both.h > 2) {
                problems.push_back(PathOf(*a.selectable) + " overlaps " + PathOf(*b.selectable));
            }
        }
    }
    return problems;
}

// The element must have a RectTransform. Two opposite corners are enough for an unrotated element,
// and taking minimum and maximum copes with a mirrored one. The screen height is the current one,
// so the result fits the shot only while the resolution is unchanged.
SDL_Rect GalleryFixture::ShotRect(const Engine::Component* element) {
    auto* rt = dynamic_cast<Engine::UI::RectTransform*>(element->transform());
    Engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    const float x0 = std::min(corners[0].x, corners[2].x), x1 = std::max(corners[0].x, corners[2].x);
    const float y0 = std::min(corners[0].y, corners[2].y), y1 = std::max(corners[0].y, corners[2].y);
    const int height = Engine::Screen::height();
    return SDL_Rect{static_cast<int>(std::lround(x0)), height - static_cast<int>(std::lround(y1)),
                    static_cast<int>(std::lround(x1 - x0)), static_cast<int>(std::lround(y1 - y0))};
}

// Counts the pixels of the last shot that differ from the background by more than 24 in some
// channel, so soft shading is not taken for ink. Call Shoot first, and keep the rectangle inside
// the picture, as it is not clamped here.
int GalleryFixture::InkPixels(const SDL_Rect& rect, SDL_Color background) const {
    int count = 0;
    for (int y = rect.y; y < rect.y + rect.h; ++y) {
        for (int x = rect.x; x < rect.x + rect.w; ++x) {
            if (!SameColor(shot_->PixelAt(x, y), background, 24)) ++count;
        }
    }
    return count;
}

// Builds a white square with rounded corners whose shape lies in the alpha channel alone. The
// radius may be at most half the size; beyond that the clamps below would get a lower bound above
// their upper one.
void RegisterRoundedPanel(const std::string& name, int size, int radius) {
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance outside the rounded corner's circle, for a one-pixel soft edge.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
            const float cy = std::clamp(static_cast<float>(y) + 0.5f, static_cast<float>(radius), static_cast<float>(size - radius));
            const float dx = static_cast<float>(x) + 0.5f - cx;
            const float dy = static_cast<float>(y) + 0.5f - cy;
            // Negative inside the shape, positive outside. With radius 8 the corner pixel lies
            // 10.6 from the circle's centre, so 2.6 outside, and gets coverage 0; a pixel in the
            // middle of the top edge is at -0.5 and gets 1.
            const float outside = std::sqrt(dx * dx + dy * dy) - static_cast<float>(radius);
            const float coverage = std::clamp(0.5f - outside, 0.0f, 1.0f);
            texture->SetPixel(x, y, Engine::Color32(255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255.0f))));
        }
    }
    texture->Apply();
    // The sprite's border equals the radius, so a sliced image stretches only the straight parts
    // and keeps its corners round.
    const auto border = static_cast<float>(radius);
    Engine::UI::Sprite::Register(
        name, Engine::UI::Sprite::Create(texture, Engine::Rect(0, 0, static_cast<float>(size), static_cast<float>(size)),
                                         {0.5f, 0.5f}, 100.0f, Engine::Vector4(border, border, border, border)));
}

// Compares channel by channel with the tolerance included, and ignores alpha.
bool SameColor(SDL_Color a, SDL_Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

SDL_Color Sdl(const Engine::Color& color) { return Engine::Desktop::ToSdlColor(color); }

std::string Describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " + std::to_string(c.a) + ")";
}

// Lies in the build directory and is shared by all gallery tests, which is why the index can show
// pictures from several of them.
std::filesystem::path Folder() { return std::filesystem::path(IDLE_BINARY_DIR) / "gallery"; }

namespace {

// Goes through the text once, so the ampersands it adds are not escaped again. Quotes are covered
// because the result is also used inside double-quoted attributes.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

}  // namespace

// Adds a section for each play script that left a step list, and writes nothing at all if there is
// none.
void WriteStoryboards(std::ostream& out) {
    const std::filesystem::path play = Folder() / "play";
    std::error_code error;
    // With the error code a missing folder simply reads as false instead of throwing, so the index
    // also works before any play run.
    if (!std::filesystem::is_directory(play, error)) return;
    // Sorted, because a directory is listed in no particular order.
    std::set<std::string> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(play, error)) {
        if (entry.is_directory() && std::filesystem::exists(entry.path() / "steps.tsv")) scripts.insert(entry.path().filename().string());
    }
    if (scripts.empty()) return;
    out << "<h1>Play storyboards</h1>\n<p><a href=\"play/index.html\">play/index.html</a> is written after every play run.</p>\n";
    for (const std::string& script : scripts) {
        out << "<h2>" << Escaped(script) << "</h2>\n<div>";
        std::ifstream steps(play / script / "steps.tsv");
        // One line a picture, in play order: the file, a tab, the steps that led to it ("a | b").
        for (std::string line; std::getline(steps, line);) {
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            const std::string picture = "play/" + script + "/" + line.substr(0, tab);
            std::string caption = Escaped(line.substr(tab + 1));
            // The caption is escaped before this loop, or the inserted breaks would be escaped as
            // well. The search goes on four characters later, past the "<br>" just put in: "a | b"
            // becomes "a<br>b".
            for (std::size_t at = caption.find(" | "); at != std::string::npos; at = caption.find(" | ", at + 4)) {
                caption.replace(at, 3, "<br>");
            }
            out << "<figure><a href=\"" << Escaped(picture) << "\"><img src=\"" << Escaped(picture) << "\" alt=\""
                << Escaped(line.substr(0, tab)) << "\"></a><figcaption><b>" << Escaped(line.substr(0, tab)) << "</b><br>" << caption
                << "</figcaption></figure>\n";
        }
        out << "</div>\n";
    }
}

// Needs the folder to exist, which Shoot sees to. The files on disk decide what is shown and the
// caption table decides the order, so pictures left by earlier runs are listed too.
void WriteIndex() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Folder())) {
        if (entry.path().extension() == ".png") names.insert(entry.path().stem().string());
    }
    const std::filesystem::path index = Folder() / "index.html";
    // The process id keeps tests running in parallel from writing into the same temporary file.
    const std::filesystem::path temp = Folder() / ("index.html." + std::to_string(::getpid()));
    {
        // The enclosing block closes the stream, so the page is fully written before the rename
        // below.
        std::ofstream out(temp);
        out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Idle Life screens</title>\n"
               "<style>body{font-family:sans-serif;background:#222;color:#eee}"
               "figure{display:inline-block;margin:12px;vertical-align:top}"
               "img{width:270px;border:1px solid #555}figcaption{font-size:13px;max-width:270px}"
               ".mark{display:inline-block;background:#b60;color:#fff;border-radius:3px;padding:0 4px;margin-right:4px}</style></head>\n"
               "<body><h1>Idle Life screens</h1>\n"
               "<p>In the order the player meets them. <span class=\"mark\">test view</span> marks a view built only for the test, "
               "<span class=\"mark\">stand-in</span> our stand-in for what the phone's services draw.</p>\n";
        const auto figure = [&out](const std::string& name, std::string_view caption, Kind kind) {
            out << "<figure><a href=\"" << Escaped(name) << ".png\"><img src=\"" << Escaped(name) << ".png\" alt=\"" << Escaped(name)
                << "\"></a><figcaption>";
            if (kind == Kind::TestView) out << "<span class=\"mark\">test view</span>";
            if (kind == Kind::StandIn) out << "<span class=\"mark\">stand-in</span>";
            out << "<b>" << Escaped(name) << "</b><br>" << Escaped(std::string(caption)) << "</figcaption></figure>\n";
        };
        std::optional<Section> open;
        for (const Picture& picture : Pictures()) {
            const std::string name(picture.name);
            // A described picture may not have been taken yet, for instance when only some of the
            // tests have run.
            if (!names.contains(name)) continue;
            // A heading is written whenever the section changes, so the table has to keep the
            // pictures of a section together or its heading would appear twice.
            if (open != picture.section) {
                if (open) out << "</div>\n";
                out << "<h2>" << SectionHeading(picture.section) << "</h2>\n<div>";
                open = picture.section;
            }
            figure(name, picture.caption, picture.kind);
            // What is still in the set after the loop has no row in the table and goes to the last
            // section.
            names.erase(name);
        }
        if (open) out << "</div>\n";
        // Pictures of a test this table does not know yet (their Shoot reported it).
        if (!names.empty()) {
            out << "<h2>Not yet described</h2>\n<div>";
            for (const std::string& name : names) figure(name, "", Kind::Game);
            out << "</div>\n";
        }
    WriteStoryboards(out);
        out << "</body></html>\n";
    }
    // Tests run in parallel: each writes a whole page and renames it into place.
    std::filesystem::rename(temp, index);
}

}  // namespace Gallery

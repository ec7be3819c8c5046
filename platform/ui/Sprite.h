#pragma once
// Engine::UI::Sprite: a named image asset that UI images show: a region of a texture (with a
// border for sliced drawing), or a glyph of the icon font by name.
//
// Sprites are registered by name ("Icons/Gold") and images refer to them by that name, so a
// binding writes a text. Create makes a sprite from a texture made at run time (a room snapshot,
// a downloaded picture); the sprite shares the texture, so either can be let go of first.
// Registering a name again replaces the sprite; an image whose name is not registered shows none.
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Texture.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector4.h"
#include "platform/runtime/GlobalState.h"

namespace Engine::UI {

class Sprite {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                          float pixelsPerUnit = 100.0f, const Vector4& border = {});
    // A glyph of the icon font ("fa-coins"), drawn at the image's size.
    static std::shared_ptr<Sprite> Glyph(std::string glyphName, float size = 100.0f);

    static void Register(const std::string& name, std::shared_ptr<Sprite> sprite);
    static void Unregister(const std::string& name);
    static std::shared_ptr<Sprite> Find(const std::string& name);
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

    const std::string& name() const { return name_; }
    const std::shared_ptr<Texture2D>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    const Vector2& pivot() const { return pivot_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Left, bottom, right, top in pixels: the edges that sliced drawing keeps unscaled.
    const Vector4& border() const { return border_; }
    bool hasBorder() const { return border_.x > 0 || border_.y > 0 || border_.z > 0 || border_.w > 0; }
    const std::optional<std::string>& glyph() const { return glyph_; }

private:
    std::string name_;
    std::shared_ptr<Texture2D> texture_;
    Rect rect_;
    Vector2 pivot_{0.5f, 0.5f};
    float pixelsPerUnit_ = 100.0f;
    Vector4 border_;
    std::optional<std::string> glyph_;
};

}  // namespace Engine::UI

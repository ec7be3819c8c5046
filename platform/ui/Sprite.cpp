/*
 * Builds sprites from texture regions or icon glyphs and keeps a process-wide table of them by
 * name. The table shares ownership, so a sprite that is replaced, unregistered or cleared lives on
 * while someone still holds it.
 */
#include "platform/ui/Sprite.h"

#include <map>
#include <stdexcept>

namespace Engine::UI {

namespace {
std::map<std::string, std::shared_ptr<Sprite>>& Registry() {
    // Built on first use, so it does not depend on the order in which statics of different source
    // files are initialised.
    static std::map<std::string, std::shared_ptr<Sprite>> sprites;
    return sprites;
}
}  // namespace

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit, const Vector4& border) {
    // Written as a negated comparison so that NaN is refused along with zero and negatives.
    if (!(pixelsPerUnit > 0.0f)) throw std::invalid_argument("Sprite::Create: pixelsPerUnit must be positive");
    // Edges may touch the texture's: x 32 with width 32 fits a texture 64 wide. Without a texture
    // there is nothing to check against.
    if (texture && (rect.x < 0 || rect.y < 0 || rect.xMax() > static_cast<float>(texture->width()) ||
                    rect.yMax() > static_cast<float>(texture->height()))) {
        throw std::invalid_argument("Sprite::Create: the rectangle lies outside the texture");
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->texture_ = std::move(texture);
    sprite->rect_ = rect;
    sprite->pivot_ = pivot;
    sprite->pixelsPerUnit_ = pixelsPerUnit;
    sprite->border_ = border;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Glyph(std::string glyphName, float size) {
    auto sprite = std::make_shared<Sprite>();
    sprite->glyph_ = std::move(glyphName);
    sprite->rect_ = Rect(0.0f, 0.0f, size, size);
    return sprite;
}

void Sprite::Register(const std::string& name, std::shared_ptr<Sprite> sprite) {
    if (!sprite) {
        Unregister(name);
        return;
    }
    // The name is written into the shared sprite itself, so one registered under two names reports
    // the later.
    sprite->name_ = name;
    Registry()[name] = std::move(sprite);
}

void Sprite::Unregister(const std::string& name) { Registry().erase(name); }

std::shared_ptr<Sprite> Sprite::Find(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

const Engine::StaticState Sprite::staticState{"Sprite", [] { Registry().clear(); }, Engine::StaticState::Owner::Engine};

}  // namespace Engine::UI

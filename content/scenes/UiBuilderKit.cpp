/*
 * Builds the basic pieces of a screen in code: stretched elements, coloured panels, centred labels
 * and the rounded sprites behind them. Panel and Label both start from Element, which creates the
 * object and fits it to its parent, then add their own graphic. The overloads taking a transform
 * hand over to those taking a scene object. The sprites sit in the engine's registry under fixed
 * names, so screens share them.
 */
#include "content/scenes/UiBuilderKit.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

#include "content/scenes/Palette.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/localization/Localizable.h"
#include "platform/core/Texture.h"
#include "platform/math/Rect.h"
#include "platform/ui/Sprite.h"

namespace UiKit {
namespace {

// A white rounded square of `size` pixels with corners of `radius`, sliced at the radius, with a
// one-pixel soft edge so that scaled corners do not look jagged.
std::shared_ptr<Engine::UI::Sprite> Rounded(int size, int radius) {
    // The radius must not exceed half the size, since std::clamp needs its lower bound no greater
    // than its upper one. At exactly half, as with 64 and 32, the square becomes a disc.
    auto texture = std::make_shared<Engine::Texture2D>(size, size);
    const float r = static_cast<float>(radius);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Distance is measured from the nearest point of the square inset by the radius. With
            // size 96 and radius 40, pixel (11, 11) has its middle at 11.5, which clamps to 40; it
            // lies about 40.3 away, so coverage is about 0.19 and alpha 50. Pixel (0, 48) lies
            // 39.5 away and is opaque.
            const float cx = std::clamp(px, r, static_cast<float>(size) - r);
            const float cy = std::clamp(py, r, static_cast<float>(size) - r);
            const float distance = std::hypot(px - cx, py - cy);
            const float coverage = std::clamp(r - distance + 0.5f, 0.0f, 1.0f);
            texture->SetPixel(x, y, Engine::Color32{255, 255, 255, static_cast<std::uint8_t>(std::lround(coverage * 255.0f))});
        }
    }
    texture->Apply();
    const float border = static_cast<float>(radius);
    return Engine::UI::Sprite::Create(texture, Engine::Rect(0.0f, 0.0f, static_cast<float>(size), static_cast<float>(size)),
                                      {0.5f, 0.5f}, 100.0f, {border, border, border, border});
}

}  // namespace

void EnsureSprites() {
    if (!Engine::UI::Sprite::Find(PanelSprite)) Engine::UI::Sprite::Register(PanelSprite, Rounded(96, 40));
    if (!Engine::UI::Sprite::Find(ButtonSprite)) Engine::UI::Sprite::Register(ButtonSprite, Rounded(64, 24));
    if (!Engine::UI::Sprite::Find(CircleSprite)) Engine::UI::Sprite::Register(CircleSprite, Rounded(64, 32));
}

Engine::UI::RectTransform* RectOf(Engine::SceneObject* object) {
    // The cast is unchecked: pass only objects created with a RectTransform, as Element does.
    return static_cast<Engine::UI::RectTransform*>(object->transform());
}

Engine::SceneObject* Element(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                             Engine::Vector2 anchorMax) {
    Engine::SceneObject* object = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(
        name, parent ? parent->transform() : nullptr);
    Engine::UI::RectTransform* rect = RectOf(object);
    rect->SetAnchorMin(anchorMin);
    rect->SetAnchorMax(anchorMax);
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    return object;
}

Engine::UI::Image* Panel(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                         Engine::Vector2 anchorMax, Engine::Color color, const std::string& sprite) {
    auto* image = Element(name, parent, anchorMin, anchorMax)->AddComponent<Engine::UI::Image>();
    image->SetColor(color);
    if (!sprite.empty()) {
        // The rounded names must be registered before the image is given one of them; an empty
        // name skips all this and leaves a plain coloured image.
        EnsureSprites();
        image->SetSprite(sprite);
        image->SetType(Engine::UI::Image::Type::Sliced);
    }
    return image;
}

Engine::UI::Text* Label(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                        Engine::Vector2 anchorMax, int size, Engine::Color color, const std::string& text) {
    auto* label = Element(name, parent, anchorMin, anchorMax)->AddComponent<Engine::UI::Text>();
    label->SetFontSize(std::max(size, Palette::MinTextSize));
    // A white label on a light fill takes ink.
    const Engine::UI::Image* fill = parent ? parent->GetComponent<Engine::UI::Image>() : nullptr;
    // Only the direct parent's Image counts, and its colour is read once: recolouring the panel
    // later does not update the label.
    label->SetColor(fill ? Palette::LabelOn(fill->color(), color) : color);
    label->SetAlignment(Engine::UI::TextAnchor::MiddleCenter);
    label->SetRaycastTarget(false);
    label->SetText(text);
    return label;
}

Engine::SceneObject* Element(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                             Engine::Vector2 anchorMax) {
    return Element(name, parent ? parent->sceneObject() : nullptr, anchorMin, anchorMax);
}

Engine::UI::Image* Panel(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                         Engine::Vector2 anchorMax, Engine::Color color, const std::string& sprite) {
    return Panel(name, parent ? parent->sceneObject() : nullptr, anchorMin, anchorMax, color, sprite);
}

Engine::UI::Text* Label(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                        Engine::Vector2 anchorMax, int size, Engine::Color color, const std::string& text) {
    return Label(name, parent ? parent->sceneObject() : nullptr, anchorMin, anchorMax, size, color, text);
}

void Localise(Engine::UI::Text* label, const std::string& key) {
    Engine::SceneObject* object = label->sceneObject();
    const bool active = object->activeSelf();
    // Adding the component to an active object would enable it before it has any targets, so its
    // first write would miss the label. Switching the object off first delays that until the
    // targets are set; a label that was inactive stays so and gets its text when enabled.
    object->SetActive(false);
    auto* localizable = object->AddComponent<Localizable>();
    Localizable::Target target;
    target.key = key;
    target.target = DataBinder::Member(Engine::Ref<Engine::Object>(label), "text");
    localizable->targets = {target};
    object->SetActive(active);
}

}  // namespace UiKit

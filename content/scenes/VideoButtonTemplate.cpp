/*
 * Assembles the rewarded-video button on one root object, with the icon as its only child. Two
 * chains are wired by method name: the handler's completion calls the reward line's Write, and the
 * listener calls the look's Switch, which recolours background and glyph.
 */
#include "content/scenes/VideoButtonTemplate.h"

#include <string>

#include "content/scenes/Palette.h"

#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "services/ads/VideoButton.h"
#include "services/ads/VideoHandler.h"
#include "services/ads/VideoListener.h"

ENGINE_REFLECT(RewardLine) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(line);
    // Build binds this method by the text "Write", so the reflected name and that text must change
    // together.
    ENGINE_METHOD(Write);
}

void RewardLine::Write() { Engine::Log::Info(line); }

namespace VideoButtonTemplate {

namespace {
const Engine::Color kGreen = Palette::Health;
const Engine::Color kGrey = Palette::Locked;
const Engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Engine::Color kDarkGrey{0.35f, 0.35f, 0.35f, 1.0f};
}  // namespace

Engine::SceneObject* Build(Engine::Transform* parent, Mediation::RewardType type) {
    using Engine::UI::RectTransform;
    // Registered once under the shared name, before the glyph image asks for it below.
    if (!Engine::UI::Sprite::Find(IconSprite)) Engine::UI::Sprite::Register(IconSprite, Engine::UI::Sprite::Glyph("play"));

    Engine::SceneObject* root = Engine::SceneObject::CreateWithTransform<RectTransform>("VideoButton", parent);
    auto* rect = static_cast<RectTransform*>(root->transform());
    rect->SetAnchorMin({1.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 0.0f});
    // Pivot and anchors share the bottom-right corner, so the position is the gap between the two
    // corners. In a parent 1080 wide the button spans x 840 to 1040 and y 40 to 240.
    rect->SetPivot({1.0f, 0.0f});
    rect->SetSizeDelta({200.0f, 200.0f});
    rect->SetAnchoredPosition({-40.0f, 40.0f});
    auto* background = root->AddComponent<Engine::UI::Image>();
    background->SetColor(kGreen);

    Engine::SceneObject* icon = Engine::SceneObject::CreateWithTransform<RectTransform>("Icon", root->transform());
    auto* iconRect = static_cast<RectTransform*>(icon->transform());
    iconRect->SetAnchorMin({0.2f, 0.2f});
    iconRect->SetAnchorMax({0.8f, 0.8f});
    iconRect->SetOffsetMin({0.0f, 0.0f});
    iconRect->SetOffsetMax({0.0f, 0.0f});
    auto* glyph = icon->AddComponent<Engine::UI::Image>();
    glyph->SetSprite(IconSprite);
    // The glyph lets touches through to the root's background image.
    glyph->SetRaycastTarget(false);

    auto* reward = root->AddComponent<RewardLine>();
    reward->line = "Rewarded: " + Engine::Enums::Text(type);
    auto* handler = root->AddComponent<VideoHandler>();
    handler->adType = type;
    handler->onComplete.Bind(reward, "Write");

    auto* look = root->AddComponent<VideoButton>();
    // Both lists must name the same graphics: one missing from the off list would keep its on
    // colour after switching.
    look->onStates = {Switcher::Binder::Colour(background, kGreen), Switcher::Binder::Colour(glyph, kWhite)};
    look->offStates = {Switcher::Binder::Colour(background, kGrey), Switcher::Binder::Colour(glyph, kDarkGrey)};

    auto* listener = root->AddComponent<VideoListener>();
    listener->listener.Bind(look, "Switch");
    return root;
}

}  // namespace VideoButtonTemplate

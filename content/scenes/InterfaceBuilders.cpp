/*
 * Builds overlay canvases, effect templates and sounds object by object and wires them into the
 * components that drive them. The canvases made here come from ScreenCanvas, whose sorting order
 * decides the layering, and the small pictures come from Glyph. Several components are added while
 * their object is inactive, and the object is switched on once the last field is set; keep that
 * order when adding fields. Each call builds a new set of objects, so a builder is meant to run
 * once per scene.
 */
#include "content/scenes/InterfaceBuilders.h"

#include <string>

#include "content/scenes/Palette.h"
#include "content/scenes/PopupBuilders.h"
#include "platform/audio/Audio.h"
#include "platform/core/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Sprite.h"
#include "ui/main/UIBlocker.h"
#include "ui/widgets/ParticlesWrapper.h"
#include "ui/widgets/SoundManager.h"
#include "ui/widgets/TextSetter.h"

namespace InterfaceBuilders {
namespace {

using PopupBuilders::Element;
using PopupBuilders::Panel;
using PopupBuilders::RectOf;

// The root gets a RectTransform from the start, since the elements below are laid out by anchors
// relative to it. Sizes in this file are in units of the 1080 by 1920 reference.
Engine::SceneObject* ScreenCanvas(const std::string& name, int sortingOrder) {
    Engine::SceneObject* root = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name);
    auto* canvas = root->AddComponent<Engine::UI::Canvas>();
    canvas->SetReferenceResolution({1080.0f, 1920.0f});
    canvas->SetSortingOrder(sortingOrder);
    return root;
}

// A glyph image of `size` reference units, not catching the pointer.
Engine::UI::Image* Glyph(const std::string& name, Engine::SceneObject* parent, const std::string& glyph,
                         Engine::Color color, float size) {
    const std::string sprite = "icon:" + glyph;
    // The sprite is registered under its glyph's name on first use and found again later, so the
    // two "star" glyphs, sparkle and banner star, share one entry.
    if (!Engine::UI::Sprite::Find(sprite)) Engine::UI::Sprite::Register(sprite, Engine::UI::Sprite::Glyph(glyph));
    Engine::UI::Image* image = Panel(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, color);
    RectOf(image->sceneObject())->SetSizeDelta({size, size});
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

SoundManager::Clip Load(const char* name) { return Engine::Audio::AudioClip::Load(std::string("Sounds/") + name); }

}  // namespace

void BuildSounds() {
    Engine::SceneObject* object = Engine::SceneObject::Create("Sounds");
    // Inactive while the clips are assigned, so that the manager becomes active with all of them
    // in place.
    object->SetActive(false);
    auto* sounds = object->AddComponent<SoundManager>();
    sounds->background = Load("background");
    sounds->button = Load("button");
    sounds->collect_coin = Load("collect_coin");
    sounds->collect_gem = Load("collect_gem");
    sounds->upgrade_button = Load("upgrade_button");
    sounds->powerup_success = Load("powerup_success");
    sounds->popup = Load("popup");
    sounds->congratulation = Load("congratulation");
    sounds->spin = Load("spin");
    sounds->spinFinish = Load("spinFinish");
    sounds->iapPurchased = Load("iapPurchased");
    object->SetActive(true);
}

CommonUI* BuildEffects() {
    Engine::SceneObject* below = ScreenCanvas("Effects Below", 90);
    Engine::SceneObject* above = ScreenCanvas("Effects Above", 120);
    // Anchors from 0,0 to 1,1 stretch each parent over its whole canvas, so a position inside it
    // covers the full screen.
    Engine::SceneObject* cashBelow = Element("Cash", below, {0, 0}, {1, 1});
    Engine::SceneObject* gemBelow = Element("Gems", below, {0, 0}, {1, 1});
    Engine::SceneObject* cashAbove = Element("Cash", above, {0, 0}, {1, 1});
    Engine::SceneObject* gemAbove = Element("Gems", above, {0, 0}, {1, 1});

    Engine::SceneObject* templates = Element("Templates", above, {0, 0}, {1, 1});
    // The templates stay active themselves and are hidden by this parent alone, so a copy placed
    // under an active parent shows without being switched on.
    templates->SetActive(false);
    Engine::SceneObject* coin = Glyph("Coin", templates, "money", Palette::Gold, 90.0f)->sceneObject();
    Engine::SceneObject* gem = Glyph("Gem", templates, "diamond", Palette::Diamond, 90.0f)->sceneObject();
    Engine::SceneObject* sparkle = Glyph("Sparkle", templates, "star", {1.0f, 1.0f, 0.85f, 0.9f}, 140.0f)->sceneObject();

    // The effects' own point, where coins go while no counter marker exists: the top centre.
    Engine::SceneObject* object = Element("Common UI", above, {0.5f, 0.96f}, {0.5f, 0.96f});
    // Switched on again only after the parents, prefabs and fireworks are all assigned.
    object->SetActive(false);
    auto* common = object->AddComponent<CommonUI>();
    common->flyingCashParent = cashBelow->transform();
    common->flyingCashParentPopup = cashAbove->transform();
    common->flyingCashPrefab = coin;
    // Coins and gems share one sparkle template, so a change to it shows in both flights.
    common->flyingCashFX = sparkle;
    common->flyingGemParent = gemBelow->transform();
    common->flyingGemParentPopup = gemAbove->transform();
    common->flyingGemPrefab = gem;
    common->flyingGemFX = sparkle;
    Engine::SceneObject* fireworks = Element("Fireworks", above, {0.5f, 0.6f}, {0.5f, 0.6f});
    auto* particles = fireworks->AddComponent<Engine::Render::ParticleSystem>();
    // A single run of 1.5 s at 60 a second gives 90 particles, and with a life of 1.2 s about 72
    // are alive at once, so the limit of 200 is not reached.
    particles->duration = 1.5f;
    particles->loop = false;
    particles->startLifetime = 1.2f;
    particles->rateOverTime = 60.0f;
    particles->maxParticles = 200;
    common->congratzFirework = fireworks;
    object->SetActive(true);
    return common;
}

SimpleTooltip* BuildTooltip() {
    Engine::SceneObject* canvas = ScreenCanvas("Tooltip", 95);
    Engine::SceneObject* area = Element("Area", canvas, {0, 0}, {1, 1});
    // The area holds the tooltip component and is inactive until its four references are set. The
    // root inside it is the point that carries bubble and arrow together.
    area->SetActive(false);
    Engine::SceneObject* root = Element("Root", area, {0.5f, 0.5f}, {0.5f, 0.5f});
    const Engine::Color ink{0.12f, 0.13f, 0.18f, 0.94f};
    Engine::UI::Image* bubble = Panel("Bubble", root, {0.5f, 0.5f}, {0.5f, 0.5f}, ink, PopupBuilders::ButtonSprite);
    bubble->SetRaycastTarget(false);
    Engine::UI::RectTransform* bubbleRect = RectOf(bubble->sceneObject());
    // The bubble is 110 high and centred 95 above the root, so it spans 40 to 150. The arrow is
    // centred on its lower edge at 40, and its turned corner reaches about 25 lower, which leaves
    // the tip roughly 15 above the root. Change the three numbers together.
    bubbleRect->SetSizeDelta({400.0f, 110.0f});
    bubbleRect->SetAnchoredPosition({0.0f, 95.0f});
    Engine::UI::Text* text = PopupBuilders::Label("Text", bubble->sceneObject(), {0, 0}, {1, 1}, 44, {1, 1, 1, 1}, "");
    auto* setter = text->sceneObject()->AddComponent<TextSetter>();
    // The template is the bare placeholder, with no fixed words around the text.
    setter->replaceTemplate = "{0}";
    // The arrow: a small square turned by 45 degrees, half hidden under the bubble.
    Engine::UI::Image* arrow = Panel("Arrow", root, {0.5f, 0.5f}, {0.5f, 0.5f}, ink);
    arrow->SetRaycastTarget(false);
    Engine::UI::RectTransform* arrowRect = RectOf(arrow->sceneObject());
    arrowRect->SetSizeDelta({36.0f, 36.0f});
    arrowRect->SetAnchoredPosition({0.0f, 40.0f});
    arrowRect->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 0.0f, 45.0f));
    // First among the siblings means drawn first, so the bubble covers the arrow's upper half.
    arrow->transform()->SetAsFirstSibling();

    auto* tooltip = area->AddComponent<SimpleTooltip>();
    tooltip->positionRoot = root->transform();
    tooltip->pointer = arrowRect;
    tooltip->textContainer = bubbleRect;
    tooltip->textSet = setter;
    area->SetActive(true);
    return tooltip;
}

TapEffectGroup* BuildTapEffects() {
    Engine::SceneObject* cameraObject = Engine::SceneObject::Create("Tap Camera");
    // The camera stands 500 units below the origin, and the canvas hangs 5 units in front of it,
    // away from the origin.
    cameraObject->transform()->SetPosition({0.0f, -500.0f, -10.0f});
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    // Only the canvas is seen through it: it clears nothing and draws no renderer, and it comes
    // after the rooms' cameras.
    camera->cullingMask = 0;
    camera->backgroundColor = {0.0f, 0.0f, 0.0f, 0.0f};
    camera->depth = 50.0f;
    Engine::SceneObject* root = ScreenCanvas("Tap Effects", 80);
    auto* canvas = root->GetComponent<Engine::UI::Canvas>();
    canvas->SetRenderMode(Engine::UI::RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(camera);
    canvas->SetPlaneDistance(5.0f);

    Engine::SceneObject* templates = Element("Templates", root, {0, 0}, {1, 1});
    templates->SetActive(false);
    Engine::SceneObject* effect = Element("Tap Sparks", templates, {0.5f, 0.5f}, {0.5f, 0.5f});
    auto* sparks = effect->AddComponent<Engine::Render::ParticleSystem>();
    // At 120 a second for 0.1 s one tap gives about 12 sparks, below the limit of 16.
    sparks->duration = 0.1f;
    sparks->loop = false;
    sparks->startLifetime = 0.35f;
    sparks->rateOverTime = 120.0f;
    sparks->maxParticles = 16;
    auto* wrapper = effect->AddComponent<ParticlesWrapper>();
    wrapper->ps = sparks;

    Engine::SceneObject* groupObject = Element("Taps", root, {0, 0}, {1, 1});
    auto* group = groupObject->AddComponent<TapEffectGroup>();
    // The group's pool is the effect under the inactive templates, while the group itself sits on
    // an active object of the same canvas.
    group->pool = effect;
    return group;
}

CrossPromoUI* BuildCrossPromo(Engine::SceneObject* canvas) {
    Engine::SceneObject* holder = Element("Cross Promo", canvas, {0, 0}, {1, 1});
    // The component goes on the full-screen holder and the banner is only its target, so hiding
    // the banner would leave the component running.
    holder->SetActive(false);
    // Right of the power-up column, so that the column's offers stay in reach while it shows.
    Engine::UI::Image* banner = Panel("Banner", holder, {0.20f, 0.755f}, {0.53f, 0.825f}, Palette::Social, PopupBuilders::ButtonSprite);
    PopupBuilders::BelowTheHeaderOnSquatScreens(banner->sceneObject());
    banner->SetRaycastTarget(false);
    Engine::UI::Image* pad = Glyph("Game", banner->sceneObject(), "rocket", {1, 1, 1, 1}, 96.0f);
    // Glyph centres its image. Moving both anchors to the same point shifts it within the banner
    // and keeps its size, because the size counts from the anchors' spread, here zero. Setting
    // only one of them would stretch it.
    RectOf(pad->sceneObject())->SetAnchorMin({0.3f, 0.5f});
    RectOf(pad->sceneObject())->SetAnchorMax({0.3f, 0.5f});
    Engine::UI::Image* star = Glyph("Star", banner->sceneObject(), "star", Palette::Gold, 72.0f);
    RectOf(star->sceneObject())->SetAnchorMin({0.72f, 0.5f});
    RectOf(star->sceneObject())->SetAnchorMax({0.72f, 0.5f});
    auto* promo = holder->AddComponent<CrossPromoUI>();
    promo->xpromo = banner->sceneObject();
    holder->SetActive(true);
    return promo;
}

void BuildBlocker() {
    Engine::SceneObject* canvas = ScreenCanvas("Blocker", 1000);
    Engine::UI::Image* shield = Panel("Shield", canvas, {0, 0}, {1, 1}, {0, 0, 0, 0});
    // The shield starts inactive, so input passes until it is switched on. The UIBlocker sits on
    // the canvas, which stays active, and not on the shield, so it is not disabled along with it.
    shield->sceneObject()->SetActive(false);
    auto* blocker = canvas->AddComponent<UIBlocker>();
    blocker->blocker = shield->sceneObject();
}

}  // namespace InterfaceBuilders

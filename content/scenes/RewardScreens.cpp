#include "content/scenes/RewardScreens.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/scenes/Palette.h"
#include "content/scenes/PopupBuilders.h"
#include "content/scenes/UiBuilderKit.h"
#include "economy/items/Aspect.h"
#include "economy/items/PowerUpSelector.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/localization/Localizable.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Gradient.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "presentation/world/WorldSetListener.h"
#include "ui/main/MainScreenActivators.h"
#include "ui/main/PowerupViewActivator.h"
#include "ui/main/PowerupViewCommon.h"
#include "ui/main/PowerupViewTimer.h"
#include "ui/popups/EzMoneyFairy.h"
#include "ui/popups/EzMoneyPopup.h"
#include "ui/popups/OfflineCashPopup.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/SpinItemView.h"
#include "ui/popups/SpinOpenerButton.h"
#include "ui/popups/SpinPopup.h"
#include "ui/popups/UpgradeCongratzPopup.h"
#include "ui/tutorial/TutorialUI.h"
#include "ui/widgets/RippleBase.h"

namespace RewardScreens {
namespace {

using Engine::UI::RectTransform;
using UiKit::Element;
using UiKit::Label;
using UiKit::Localise;
using UiKit::Panel;
using UiKit::RectOf;

const Engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Engine::Color kInk{0.15f, 0.15f, 0.18f, 1.0f};
const Engine::Color kVideo = Palette::Health;
const Engine::Color kClose{0.80f, 0.25f, 0.25f, 1.0f};

// A fixed-size element at a point of its parent (anchor and pivot at that point).
Engine::SceneObject* Fixed(const std::string& name, Engine::Transform* parent, Engine::Vector2 at, Engine::Vector2 size) {
    Engine::SceneObject* object = Engine::SceneObject::CreateWithTransform<RectTransform>(name, parent);
    RectTransform* rect = RectOf(object);
    rect->SetAnchorMin(at);
    rect->SetAnchorMax(at);
    rect->SetPivot({0.5f, 0.5f});
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition({0.0f, 0.0f});
    return object;
}

std::string Glyph(const std::string& name) {
    const std::string sprite = "icon:" + name;
    if (!Engine::UI::Sprite::Find(sprite)) Engine::UI::Sprite::Register(sprite, Engine::UI::Sprite::Glyph(name));
    return sprite;
}

Engine::UI::Image* Icon(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                        const std::string& glyph, Engine::Color color) {
    Engine::UI::Image* image = Panel(name, parent, anchorMin, anchorMax, color);
    image->SetSprite(Glyph(glyph));
    image->SetRaycastTarget(false);
    return image;
}

// The dark pill behind a text drawn over the room, so that it reads on any scene.
void Pill(Engine::Transform* parent, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax) {
    PopupBuilders::EnsureSprites();
    Engine::UI::Image* pill = Panel("Pill", parent, anchorMin, anchorMax, Palette::Dim);
    pill->SetSprite(PopupBuilders::ButtonSprite);
    pill->SetType(Engine::UI::Image::Type::Sliced);
    pill->SetRaycastTarget(false);
}

// An illustration of content/resources/Art, drawn at the element's size.
Engine::UI::Image* Picture(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin,
                           Engine::Vector2 anchorMax, const std::string& art) {
    Engine::UI::Image* image = Panel(name, parent, anchorMin, anchorMax, kWhite);
    image->SetSprite("art:" + art);
    image->SetRaycastTarget(false);
    return image;
}

// A binder on `host` that copies the provider's member into the target's member.
void Bind(Engine::SceneObject* host, Engine::Object* provider, std::int32_t flag, std::vector<std::string> path,
          Engine::Object* target, const std::string& member, const std::string& format = {}, bool bindOnEnable = true) {
    auto* binder = host->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(provider);
    binder->flag = flag;
    DataBinder::BindingTarget t;
    t.paths = std::move(path);
    t.target = DataBinder::Member(Engine::Ref<Engine::Object>(target), member);
    if (!format.empty()) {
        t.converter.type = DataConverter::Type::String;
        t.converter.format = format;
    }
    binder->targets = {t};
    binder->bindOnEnable = bindOnEnable;
    binder->Init();
}

Engine::UI::Button* ButtonOn(Engine::UI::Image* face) {
    auto* button = face->sceneObject()->AddComponent<Engine::UI::Button>();
    button->SetTargetGraphic(face);
    return button;
}

// A wide button with a glyph and a localised label.
Engine::UI::Button* WideButton(const std::string& name, Engine::Transform* parent, Engine::Vector2 anchorMin, Engine::Vector2 anchorMax,
                               Engine::Color color, const std::string& glyph, const std::string& key) {
    Engine::UI::Image* face = Panel(name, parent, anchorMin, anchorMax, color);
    Engine::UI::Button* button = ButtonOn(face);
    if (!glyph.empty()) Icon("Icon", face->transform(), {0.06f, 0.2f}, {0.22f, 0.8f}, glyph, kWhite);
    Engine::UI::Text* text = Label("Text", face->transform(), {glyph.empty() ? 0.05f : 0.22f, 0.0f}, {0.95f, 1.0f}, 48, kWhite, key);
    if (!key.empty()) Localise(text, key);
    return button;
}

// A popup of this group in the layer's frame; its widgets go into the frame's body.
template <class T>
T* FramedPopup(AbstractPopupController& layer, const std::string& name, const std::string& titleKey, Engine::Vector2 size,
               bool byBackKey, PopupBuilders::Frame& frame) {
    auto* popup = PopupBuilders::PopupObject(layer.sceneObject(), name)->AddComponent<T>();
    popup->dismissByBackey = byBackKey;
    frame = PopupBuilders::BuildFrame(*popup, titleKey, size);
    layer.popups.emplace_back(popup);
    return popup;
}

// One round button of the HUD; T is its view.
template <class T>
T* HudButton(Engine::Transform* column, const std::string& name, const std::string& selector, ::RoomType room,
             const std::string& glyph, Engine::Color color, bool offer) {
    Engine::SceneObject* root = Engine::SceneObject::CreateWithTransform<RectTransform>(name, column);
    RectOf(root)->SetSizeDelta({150.0f, 150.0f});
    auto* group = root->AddComponent<Engine::UI::CanvasGroup>();
    auto* element = root->AddComponent<Engine::UI::LayoutElement>();
    element->SetPreferredWidth(150.0f);
    element->SetPreferredHeight(150.0f);
    // The ring: a radial fill behind the face.
    Engine::UI::Image* ring = Panel("Ring", root->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, kWhite);
    ring->SetSprite(Glyph("circle"));
    ring->SetType(Engine::UI::Image::Type::Filled);
    ring->SetFillMethod(Engine::UI::Image::FillMethod::Radial360);
    ring->SetRaycastTarget(false);
    Engine::UI::Image* face = Icon("Face", root->transform(), {0.08f, 0.08f}, {0.92f, 0.92f}, "circle", color);
    face->SetRaycastTarget(true);
    Icon("Glyph", face->transform(), {0.25f, 0.3f}, {0.75f, 0.8f}, glyph, kWhite);

    T* view = root->AddComponent<T>();
    view->powerUpSelector = Vesk::PowerUpSelector(selector);
    view->specificRoomType = room;
    auto* common = root->AddComponent<PowerupViewCommon>();
    common->canvasGroup = Engine::Ref<Engine::UI::CanvasGroup>(group);
    common->layoutElement = Engine::Ref<Engine::UI::LayoutElement>(element);
    common->timeFillImg = Engine::Ref<Engine::UI::Image>(ring);
    common->timeFillGradient.SetKeys({{kWhite, 0.0f}, {Palette::Gold, 0.5f}, {Engine::Color(0.95f, 0.3f, 0.2f, 1.0f), 1.0f}},
                                     {{1.0f, 0.0f}});
    // Faster pulses as the ring empties.
    common->timeFillBlinkSpeed = Engine::AnimationCurve::Linear(0.0f, 6.0f, 1.0f, 1.0f);
    if (offer) {
        root->AddComponent<RippleBase>();
        ButtonOn(face)->onClick.Bind(common, "OnPressed");
        Pill(root->transform(), {0.1f, -0.25f}, {0.9f, 0.05f});
        Label("Label", root->transform(), {0.0f, -0.25f}, {1.0f, 0.05f}, 30, kWhite, "x2")->SetRaycastTarget(false);
    }
    auto* listener = root->AddComponent<WorldSetListener>();
    listener->listener.Bind(Engine::Ref<Engine::Object>(common), "OnWorldSet");
    return view;
}

}  // namespace

Engine::SceneObject* BuildPowerupHud(Engine::Transform* parent) {
    Engine::SceneObject* column = Element("PowerupHud", parent, {0.02f, 0.42f}, {0.16f, 0.84f});
    PopupBuilders::BelowTheHeaderOnSquatScreens(column);
    auto* layout = column->AddComponent<Engine::UI::VerticalLayoutGroup>();
    // Room under each button for the text it shows below itself (a factor, a time).
    layout->SetSpacing(60.0f);
    layout->SetChildAlignment(Engine::UI::TextAnchor::UpperCenter);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);

    auto* offer = HudButton<PowerupViewActivator>(column->transform(), "GoldOffer", "VideoGold", ::RoomType::None, "money", Palette::Gold, true);
    offer->idleTime = Tolvane::RangeFloat(20.0f, 40.0f);
    offer->WaitDuration = 6.0f;
    auto* badge = HudButton<PowerupViewTimer>(column->transform(), "GoldTimer", "VideoGold", ::RoomType::None, "rocket", Palette::Gold, false);
    badge->additionPowerUpSelectors = {Vesk::PowerUpSelector("VideoGoldX4"), Vesk::PowerUpSelector("VideoGoldX10"),
                                       Vesk::PowerUpSelector("VideoGoldX50")};
    Pill(badge->transform(), {-0.1f, -0.3f}, {1.1f, 0.02f});
    badge->timer = Engine::Ref<Engine::UI::Text>(Label("Time", badge->transform(), {-0.1f, -0.3f}, {1.1f, 0.02f}, 34, kWhite));

    struct RoomPowerUp {
        const char* name;
        const char* selector;
        ::RoomType room;
        const char* glyph;
        Engine::Color color;
    };
    for (const RoomPowerUp& p : {RoomPowerUp{"Workout", "WorkoutPowerUp", ::RoomType::Health, "heartbeat", Palette::Health},
                                 RoomPowerUp{"Career", "CareerPowerUp", ::RoomType::Career, "briefcase", Palette::Career},
                                 RoomPowerUp{"Social", "SocialPowerUp", ::RoomType::Social, "users", Palette::Social}}) {
        auto* roomOffer = HudButton<PowerupViewActivator>(column->transform(), std::string(p.name) + "Offer", p.selector, p.room, p.glyph, p.color, true);
        roomOffer->idleTime = Tolvane::RangeFloat(45.0f, 90.0f);
        roomOffer->WaitDuration = 6.0f;
        auto* roomBadge = HudButton<PowerupViewTimer>(column->transform(), std::string(p.name) + "Timer", p.selector, p.room, p.glyph, p.color, false);
        Pill(roomBadge->transform(), {-0.1f, -0.3f}, {1.1f, 0.02f});
        roomBadge->timer = Engine::Ref<Engine::UI::Text>(Label("Time", roomBadge->transform(), {-0.1f, -0.3f}, {1.1f, 0.02f}, 34, kWhite));
    }
    return column;
}

void BuildTutorialHints(TutorialUI& tutorial, Engine::Transform* templates, Engine::Transform* screen) {
    // The caption's rectangle, in units of the hand's 160-unit square centred on its anchor.
    struct Caption {
        Engine::Vector2 min;
        Engine::Vector2 max;
        Engine::UI::TextAnchor alignment;
    };
    auto hand = [templates](const std::string& name, const std::string& hintKey, Caption caption) {
        Engine::SceneObject* root = Fixed(name, templates, {0.5f, 0.5f}, {160.0f, 160.0f});
        // Its own place in the drawing order: the rows after its anchor must not cover it.
        auto* layer = root->AddComponent<Engine::UI::Canvas>();
        layer->SetOverrideSorting(true);
        layer->SetSortingOrder(5);
        // Dark ink, so that the hand reads over the light rows and buttons it points at.
        Engine::UI::Image* glyph = Icon("Hand", root->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, "hand-pointer", kInk);
        // The hand points up at its anchor from below the anchor's lower edge (where a button
        // shows its price) and bobs towards it; the caption stands where it covers no control.
        RectOf(glyph->sceneObject())->SetAnchoredPosition({30.0f, -150.0f});
        Engine::UI::Text* hint = Label("Hint", root->transform(), caption.min, caption.max, 40, kInk, hintKey);
        hint->SetAlignment(caption.alignment);
        Localise(hint, hintKey);
        Engine::Tween::LocalMove(*glyph->transform(), Engine::Vector3(30.0f, -137.0f, 0.0f), 0.5f)
            .SetLoops(-1, Engine::Tween::LoopType::Yoyo)
            .SetEase(Engine::Tween::Ease::OutSine);
        return Engine::Ref<Engine::SceneObject>(root);
    };
    // Above a row's upgrade button the repeats button stands at the right: the caption ends left
    // of it. Above a tab it has the room to itself (the last tab's ends at the tab, inside the
    // screen). Beside the repeats button it runs over the description bar, ending at the button's
    // left edge.
    const Caption aboveEndingLeft{{-2.2f, 1.02f}, {0.55f, 1.5f}, Engine::UI::TextAnchor::MiddleRight};
    const Caption above{{-1.0f, 1.02f}, {2.0f, 1.5f}, Engine::UI::TextAnchor::MiddleCenter};
    const Caption aboveTheLastTab{{-2.2f, 1.02f}, {0.9f, 1.5f}, Engine::UI::TextAnchor::MiddleRight};
    const Caption toTheLeft{{-3.2f, 0.28f}, {-0.15f, 0.76f}, Engine::UI::TextAnchor::MiddleRight};
    tutorial.unlockSquatHand = hand("UnlockSquatHand", "Tutorial/Tap to unlock", aboveEndingLeft);
    tutorial.visitLivingHand = hand("VisitLivingHand", "Tutorial/Visit Living Room", above);
    tutorial.upgradeBoosters = hand("UpgradeBoostersHand", "Tutorial/Upgrade Boosters", aboveTheLastTab);
    tutorial.upgradeQuicker = hand("UpgradeQuickerHand", "Tutorial/Upgrade quicker", toTheLeft);

    // The tap hint over the room: a hand tapping and its text; the sub-part names the room's
    // workout when both the Health room and the Health tab show.
    Engine::SceneObject* tap = Element("TapFasterHint", screen, {0.2f, 0.55f}, {0.8f, 0.7f});
    Engine::UI::Image* tapHand = Icon("Hand", tap->transform(), {0.4f, 0.35f}, {0.6f, 0.95f}, "hand-pointer", kWhite);
    Engine::Tween::LocalScale(*tapHand->transform(), 0.85f, 0.3f).SetLoops(-1, Engine::Tween::LoopType::Yoyo);
    Engine::SceneObject* sub = Element("Sub", tap->transform(), {0.0f, 0.0f}, {1.0f, 0.35f});
    Engine::UI::Image* pill = sub->AddComponent<Engine::UI::Image>();
    PopupBuilders::EnsureSprites();
    pill->SetSprite(PopupBuilders::ButtonSprite);
    pill->SetType(Engine::UI::Image::Type::Sliced);
    pill->SetColor(Palette::Dim);
    pill->SetRaycastTarget(false);
    Localise(Label("Text", sub->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, 46, kWhite, "Tutorial/Tap to workout faster"),
             "Tutorial/Tap to workout faster");
    // The hint's own activators tell the tutorial whether the Health room and the Health tab are
    // on screen; they follow the rooms and the tabs only while the hint shows, which is after the
    // world and its panel exist.
    auto* inHealthRoom = tap->AddComponent<RoomBasedActivator>();
    inHealthRoom->roomType = ::RoomType::Health;
    inHealthRoom->onChanged.Bind(Engine::Ref<Engine::Object>(&tutorial), "TapFasterRoomBased");
    auto* onHealthTab = tap->AddComponent<TabBasedActivator>();
    onHealthTab->tabType = MainGameTabs::TabType::Health;
    onHealthTab->onChanged.Bind(Engine::Ref<Engine::Object>(&tutorial), "TapFasterTabBased");
    tap->SetActive(false);
    tutorial.tapFaster = Engine::Ref<Engine::SceneObject>(tap);
    tutorial.tapFasterSub = Engine::Ref<Engine::SceneObject>(sub);

    // The Living hint waits for each world's second Health generator: by then the player has seen
    // the room grow and has gold to spend on furniture.
    tutorial.visitLivingConditionGenerator.clear();
    if (Universe* universe = Engine::Resources::Load<Universe>("Universe")) {
        for (const auto& world : universe->allWorlds) {
            ::Aspect* health = world ? world->AspectHealth() : nullptr;
            if (health && health->generators.size() > 1) tutorial.visitLivingConditionGenerator.push_back(health->generators[1]);
        }
    }
}

EzMoneyFairy* BuildEzMoneyFairy(Engine::Transform* screen) {
    // The flight starts with the character's centre at the area's top: the area ends below the
    // openers, so that the character never slides under the header, and keeps clear of the
    // power-up column at the sides.
    Engine::SceneObject* area = Element("EzMoneyArea", screen, {0.18f, 0.35f}, {0.82f, 0.79f});
    PopupBuilders::BelowTheHeaderOnSquatScreens(area);
    auto* fairy = area->AddComponent<EzMoneyFairy>();
    Engine::SceneObject* character = Fixed("Character", area->transform(), {0.5f, 0.5f}, {170.0f, 170.0f});
    Engine::UI::Image* halo = Icon("Halo", character->transform(), {-0.25f, -0.25f}, {1.25f, 1.25f}, "star", Palette::Gold);
    Engine::UI::Image* face = Icon("Face", character->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, "circle", Palette::Diamond);
    face->SetRaycastTarget(true);
    Icon("Glyph", face->transform(), {0.2f, 0.2f}, {0.8f, 0.8f}, "gift", kWhite);
    ButtonOn(face)->onClick.Bind(fairy, "OnPressed");
    fairy->halo = Engine::Ref<Engine::Transform>(halo->transform());
    fairy->haloRotateSpeed = 60.0f;
    fairy->speed = 60.0f;
    fairy->percentWidth = 0.3f;
    fairy->parameter.name = "IncomeFinal";
    fairy->spawnInterval = Tolvane::RangeFloat(90.0f, 180.0f);
    fairy->floatArea = Engine::Ref<RectTransform>(RectOf(area));
    fairy->fairy = Engine::Ref<Engine::Transform>(character->transform());
    return fairy;
}

Engine::SceneObject* BuildSpinOpener(Engine::Transform* screen) {
    Engine::SceneObject* root = Fixed("SpinOpener", screen, {0.91f, 0.74f}, {150.0f, 150.0f});
    // It moves down with the openers beside it on squat screens.
    PopupBuilders::BelowTheHeaderOnSquatScreens(root);
    Engine::UI::Image* face = Icon("Face", root->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, "circle", Palette::Social);
    face->SetRaycastTarget(true);
    // The wheel itself tells what the button opens.
    Engine::UI::Image* wheel = Panel("Glyph", face->transform(), {0.1f, 0.1f}, {0.9f, 0.9f}, kWhite);
    wheel->SetSprite("art:Icons/Wheel");
    wheel->SetRaycastTarget(false);
    auto* opener = root->AddComponent<SpinOpenerButton>();
    ButtonOn(face)->onClick.Bind(opener, "OnPressed");
    Engine::UI::Image* free = Panel("Free", root->transform(), {-0.1f, -0.2f}, {1.1f, 0.15f}, kVideo);
    Localise(Label("Text", free->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, 32, kWhite, "Common/Free"), "Common/Free");
    Engine::UI::Image* dot = Icon("Dot", root->transform(), {0.72f, 0.72f}, {1.0f, 1.0f}, "circle", kClose);
    Bind(root, opener, 3, {"ShowFreeLabel"}, free->sceneObject(), "SetActive");
    Bind(root, opener, 3, {"ShowNoti"}, dot->sceneObject(), "SetActive");
    return root;
}

void BuildRewardPopups(AbstractPopupController& layer) {
    PopupBuilders::Frame frame;

    // Offline earnings: the amount, collect (also the frame's cross), twice as much for a video.
    // The back key does not close it: the earnings are collected on purpose.
    {
        auto* popup = FramedPopup<OfflineCashPopup>(layer, "Offline Cash Popup", "Main/Welcome Back", {900.0f, 700.0f}, false, frame);
        Engine::Transform* body = frame.body->transform();
        Localise(Label("Desc", body, {0.0f, 0.72f}, {1.0f, 0.95f}, 42, kInk, "Main/While you were away you earned"),
                 "Main/While you were away you earned");
        Icon("Coin", body, {0.08f, 0.42f}, {0.24f, 0.68f}, "money", Palette::Gold);
        Engine::UI::Text* amount = Label("Amount", body, {0.26f, 0.42f}, {0.95f, 0.68f}, 84, kInk);
        Bind(frame.root, popup, 1, {"BonusString"}, amount, "text");
        WideButton("Collect", body, {0.0f, 0.02f}, {0.47f, 0.32f}, Palette::Career, "check", "Main/Collect")->onClick.Bind(popup, "Close");
        WideButton("Video", body, {0.53f, 0.02f}, {1.0f, 0.32f}, kVideo, "play", "Main/Collect x2")
            ->onClick.Bind(popup, "OnVideoButtonPressed");
    }
    // Congratulations: the room's snapshot, the aspect's name and text, the bonus, x3 for a video.
    {
        auto* popup = FramedPopup<UpgradeCongratzPopup>(layer, "Upgrade Congratz Popup", "Main/Congratulations", {940.0f, 1200.0f}, true, frame);
        Engine::Transform* body = frame.body->transform();
        Engine::UI::Image* snapshot = Panel("Snapshot", body, {0.04f, 0.5f}, {0.96f, 1.0f}, kWhite);
        Bind(frame.root, popup, 1, {"CaptureSpriteName"}, snapshot, "sprite");
        Engine::UI::Text* name = Label("Aspect", body, {0.0f, 0.4f}, {1.0f, 0.49f}, 56, kInk);
        Bind(frame.root, popup, 1, {"AspectName"}, name, "text");
        Engine::UI::Text* desc = Label("Desc", body, {0.0f, 0.31f}, {1.0f, 0.4f}, 38, kInk);
        Bind(frame.root, popup, 1, {"Desc"}, desc, "text");
        Icon("Coin", body, {0.2f, 0.2f}, {0.32f, 0.3f}, "money", Palette::Gold);
        Engine::UI::Text* bonus = Label("Bonus", body, {0.33f, 0.2f}, {0.85f, 0.3f}, 60, kInk);
        Bind(frame.root, popup, 1, {"BonusString"}, bonus, "text");
        WideButton("Video", body, {0.15f, 0.0f}, {0.85f, 0.16f}, kVideo, "play", "Main/Claim x3")->onClick.Bind(popup, "OnVideoButtonPressed");
    }
    // Easy money: the bonus for a video; the cross pays nothing.
    {
        auto* popup = FramedPopup<EzMoneyPopup>(layer, "Ez Money Popup", "Main/Easy Money", {900.0f, 640.0f}, true, frame);
        Engine::Transform* body = frame.body->transform();
        Icon("Gift", body, {0.06f, 0.42f}, {0.26f, 0.95f}, "gift", Palette::Diamond);
        Engine::UI::Text* bonus = Label("Bonus", body, {0.28f, 0.42f}, {0.98f, 0.95f}, 80, kInk);
        Bind(frame.root, popup, 1, {"BonusString"}, bonus, "text");
        WideButton("Video", body, {0.12f, 0.02f}, {0.88f, 0.34f}, kVideo, "play", "Main/Watch to get it")
            ->onClick.Bind(popup, "OnVideoButtonPressed");
    }
    // The reward: one of three containers by its kind.
    {
        auto* popup = FramedPopup<RewardPopup>(layer, "Reward Popup", "Main/Reward", {860.0f, 640.0f}, true, frame);
        Engine::Transform* body = frame.body->transform();
        Engine::SceneObject* root = frame.root;
        auto container = [&](const std::string& name, const std::string& glyph, Engine::Color color, const std::string& shown) {
            Engine::SceneObject* box = Element(name, body, {0.0f, 0.36f}, {1.0f, 1.0f});
            Engine::UI::Image* icon = Icon("Icon", box->transform(), {0.04f, 0.1f}, {0.3f, 0.9f}, glyph, color);
            Engine::UI::Text* value = Label("Value", box->transform(), {0.32f, 0.1f}, {0.98f, 0.9f}, 84, kInk);
            Bind(root, popup, 1, {shown}, box, "SetActive");
            return std::pair<Engine::UI::Image*, Engine::UI::Text*>{icon, value};
        };
        auto gold = container("Gold", "money", Palette::Gold, "ShowGoldContainer");
        popup->goldIcon = Engine::Ref<Engine::UI::Image>(gold.first);
        Bind(root, popup, 1, {"ValueString"}, gold.second, "text");
        auto gems = container("Diamond", "diamond", Palette::Diamond, "ShowDiamondContainer");
        Bind(root, popup, 1, {"ValueString"}, gems.second, "text");
        auto boost = container("MoneyBoost", "rocket", Palette::Social, "ShowMoneyBoostContainer");
        // The boost's factor above its duration.
        RectOf(boost.second->sceneObject())->SetAnchorMax({0.98f, 0.5f});
        Engine::UI::Text* factor = Label("Factor", boost.second->transform()->parent(), {0.32f, 0.5f}, {0.98f, 0.9f}, 84, Palette::Social);
        Bind(root, popup, 1, {"ValueString"}, factor, "text", "x{0}");
        Bind(root, popup, 1, {"DurationString"}, boost.second, "text");
        WideButton("Ok", body, {0.25f, 0.02f}, {0.75f, 0.3f}, Palette::Career, "", "Common/OK")->onClick.Bind(popup, "OnCloseButtonClicked");
    }
    // The prize wheel: six slots at 60° steps, spin for a video, the free spin, the counter.
    {
        auto* popup = FramedPopup<SpinPopup>(layer, "Spin Popup", "Spin/Lucky Wheel", {1000.0f, 1500.0f}, true, frame);
        Engine::Transform* body = frame.body->transform();
        Engine::SceneObject* root = frame.root;
        Engine::SceneObject* wheel = Fixed("Wheel", body, {0.5f, 0.58f}, {820.0f, 820.0f});
        // The disc's six slices and their dividers are drawn centred on the slots below.
        Picture("Disc", wheel->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, "Spin/Wheel");
        popup->spin = Engine::Ref<Engine::Transform>(wheel->transform());
        for (int i = 0; i < 6; ++i) {
            // The wheel comes to rest turned by 60° · j (counter-clockwise) for slot j, so slot j
            // sits 60° · j clockwise from the top: the turn brings it under the pointer.
            Engine::SceneObject* arm = Fixed("Slot" + std::to_string(i), wheel->transform(), {0.5f, 0.5f}, {10.0f, 10.0f});
            arm->transform()->SetLocalEulerAngles(Engine::Vector3(0.0f, 0.0f, -60.0f * static_cast<float>(i)));
            // The value towards the rim, where the slice is widest; the icon nearer the hub.
            Engine::SceneObject* slot = Fixed("Content", arm->transform(), {0.5f, 0.5f}, {260.0f, 300.0f});
            RectOf(slot)->SetAnchoredPosition({0.0f, 250.0f});
            Engine::UI::Image* icon = Icon("Icon", slot->transform(), {0.3f, 0.08f}, {0.7f, 0.5f}, "diamond", kWhite);
            Engine::UI::Text* value = Label("Value", slot->transform(), {0.0f, 0.54f}, {1.0f, 0.86f}, 56, kWhite);
            value->SetFontStyle(Engine::UI::FontStyle::Bold);
            auto* view = slot->AddComponent<SpinItemView>();
            // A slot has no data until the popup gives it its prize as it opens (and then binds it):
            // bound on enabling, it would write nothing into the icon and the value.
            Bind(slot, view, 1, {"IconName"}, icon, "sprite", {}, false);
            Bind(slot, view, 1, {"DisplayValue"}, value, "text", {}, false);
            popup->items.emplace_back(view);
        }
        Engine::SceneObject* hub = Fixed("Hub", body, {0.5f, 0.58f}, {170.0f, 170.0f});
        Picture("Face", hub->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, "Spin/Hub");
        // The pointer stands over the rim at the top, its tip on the slot that wins.
        Engine::SceneObject* pointer = Fixed("Pointer", body, {0.5f, 0.58f}, {110.0f, 132.0f});
        RectOf(pointer)->SetAnchoredPosition({0.0f, 410.0f});
        Picture("Arrow", pointer->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, "Spin/Pointer");
        Engine::UI::Button* spin = WideButton("Spin", body, {0.02f, 0.0f}, {0.48f, 0.1f}, kVideo, "play", "Spin/Spin");
        spin->onClick.Bind(popup, "Spin");
        Engine::UI::Button* free = WideButton("FreeSpin", body, {0.52f, 0.0f}, {0.98f, 0.1f}, Palette::Gold, "gift", "Spin/Spin Free");
        free->onClick.Bind(popup, "DoFreeSpin");
        Engine::UI::Text* counter = Label("Counter", body, {0.0f, 0.11f}, {1.0f, 0.17f}, 42, kInk);
        Bind(root, popup, 1, {"SpinCountText"}, counter, "text");
        Bind(root, popup, 1, {"EnableSpin"}, spin, "interactable");
        Bind(root, popup, 1, {"FreeSpin"}, free->sceneObject(), "SetActive");
    }
}

}  // namespace RewardScreens

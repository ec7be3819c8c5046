#include "content/scenes/ShopScreens.h"

#include <string>
#include <vector>

#include "content/scenes/Palette.h"
#include "content/scenes/PopupBuilders.h"
#include "economy/world/Universe.h"
#include "foundation/events/EventListener.h"
#include "platform/assets/Resources.h"
#include "foundation/binding/DataBinder.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "services/store/ProductButton.h"
#include "services/vip/SubscriptionView.h"
#include "ui/popups/GameInfoPopup.h"
#include "ui/popups/IAPItem.h"
#include "presentation/world/WorldSetListener.h"
#include "ui/popups/PurchaseEffects.h"
#include "ui/popups/RewardPopup.h"
#include "ui/popups/SettingsButton.h"
#include "ui/popups/SettingsPopup.h"
#include "ui/popups/ShopIAPView.h"
#include "ui/popups/ShopPopup.h"
#include "ui/popups/ShopPopupBoostEntry.h"
#include "ui/popups/ShopPopupContentBoost.h"
#include "ui/popups/ShopPopupContentCustomize.h"
#include "ui/popups/ShopPopupContentIAP.h"
#include "ui/popups/ShopPopupTab.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/popups/SkinColorPopupButton.h"
#include "ui/popups/StarterPackPopup.h"
#include "ui/popups/SwitchWorldButton.h"
#include "ui/popups/SwitchWorldReqPopup.h"
#include "ui/popups/VipPopup.h"
#include "ui/popups/VipRewardPopup.h"
#include "ui/popups/VipRewardTrigger.h"
#include "ui/popups/WorldButtons.h"
#include "ui/widgets/Switcher.h"

namespace ShopScreens {
namespace {

using PopupBuilders::Element;
using PopupBuilders::Label;
using PopupBuilders::Localise;
using PopupBuilders::Panel;
using PopupBuilders::TextButton;

const Engine::Color kInk{0.15f, 0.15f, 0.18f, 1.0f};
const Engine::Color kRow{0.93f, 0.93f, 0.95f, 1.0f};
const Engine::Color kStarOff{0.80f, 0.80f, 0.82f, 1.0f};

Engine::UI::Text* Text(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 min, Engine::Vector2 max,
                       int size, const std::string& key) {
    Engine::UI::Text* label = Label(name, parent, min, max, size, kInk, key);
    Localise(label, key);
    return label;
}

void SmallText(Engine::UI::Text* label, const std::string& key) {
    label->SetFontSize(40);
    Localise(label, key);
}

// A button whose label fits a narrow bar.
Engine::UI::Button* SmallButton(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 min, Engine::Vector2 max,
                                Engine::Color color, const std::string& key) {
    Engine::UI::Button* button = TextButton(name, parent, min, max, color, key);
    if (auto* label = button->sceneObject()->GetComponentInChildren<Engine::UI::Text>(true)) label->SetFontSize(36);
    return button;
}

// A listener of PurchaseSuccess on the bus, calling `react` while `owner` lives.
template <class T, class F>
void OnPurchase(Engine::SceneObject* holder, T* owner, int priority, F react) {
    auto* listener = holder->AddComponent<Vesk::EventListener>();
    listener->eventName = "PurchaseSuccess";
    listener->priority = priority;
    Engine::Ref<T> target(owner);
    listener->handler.Add(holder, "OnPurchase", [target, react](Vesk::EventType type, const Engine::Any& data) {
        if (T* live = target.Get()) react(*live, type, data);
    });
}

// One row of the products tab: a coloured card with its label and a buy button.
Engine::SceneObject* Card(Engine::SceneObject* list, int index, const std::string& label, Engine::Color color) {
    const float top = 1.0f - 0.09f * static_cast<float>(index);
    Engine::UI::Image* card = Panel("Card " + label, list, {0.02f, top - 0.082f}, {0.98f, top}, kRow, PopupBuilders::PanelSprite);
    Engine::UI::Image* badge = Panel("Badge", card->sceneObject(), {0.02f, 0.1f}, {0.2f, 0.9f}, color, PopupBuilders::CircleSprite);
    badge->SetType(Engine::UI::Image::Type::Simple);
    badge->SetRaycastTarget(false);
    Label("Label", card->sceneObject(), {0.24f, 0.0f}, {0.66f, 1.0f}, 44, kInk, label);
    return card->sceneObject();
}

void BuildProductsTab(ShopPopupContentIAP& products) {
    Engine::SceneObject* root = products.sceneObject();
    Engine::SceneObject* view = Element("Scroll", root, {0.0f, 0.0f}, {1.0f, 1.0f});
    view->AddComponent<Engine::UI::RectMask2D>();
    auto* scroll = view->AddComponent<Engine::UI::ScrollRect>();
    scroll->SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    Engine::SceneObject* content = Element("Content", view, {0.0f, 0.0f}, {1.0f, 1.0f});
    scroll->SetContent(PopupBuilders::RectOf(content));
    int row = 0;
    for (const char* id : {"starter_pack", "gem_pack_1", "gem_pack_2", "gem_pack_3", "gem_pack_4"}) {
        Engine::SceneObject* card = Card(content, row++, id, Palette::Diamond);
        auto* item = card->AddComponent<ShopIAPProductView>();
        item->productID = id;
        Engine::UI::Button* buy = TextButton("Buy", card, {0.68f, 0.15f}, {0.98f, 0.85f}, Palette::Health, "Shop/Buy");
        auto* product = buy->sceneObject()->AddComponent<ProductButton>();
        product->productId = id;
        if (std::string(id) == "starter_pack") {
            auto* data = card->AddComponent<ProductDataProvider>();
            data->productId = id;
            products.starterPackDataProvider = data;
        }
    }
    Engine::SceneObject* anchor = Element("Boosters", content, {0.0f, 0.0f}, {1.0f, 1.0f - 0.09f * static_cast<float>(row)});
    products.boosterAnchor = PopupBuilders::RectOf(anchor);
    struct Offer {
        const char* asset;
        bool free;
    };
    for (const Offer& offer : {Offer{"Shop/TimeTravel1h", false}, Offer{"Shop/TimeTravel8h", false}, Offer{"Shop/Boost30m", false},
                               Offer{"Shop/Boost2h", false}, Offer{"Shop/FreeDiamonds", true}, Offer{"Shop/FreeGold", true}}) {
        IAPItem* asset = Engine::Resources::Load<IAPItem>(offer.asset);
        Engine::SceneObject* card = Card(content, row++, std::string(offer.asset).substr(5), offer.free ? Palette::Career : Palette::Gold);
        Engine::UI::Button* buy =
            TextButton("Buy", card, {0.68f, 0.15f}, {0.98f, 0.85f}, offer.free ? Palette::Career : Palette::Diamond,
                       offer.free ? "Shop/Watch" : "Shop/Buy");
        if (offer.free) {
            auto* item = card->AddComponent<ShopIAPFreeView>();
            item->iapItem = asset;
            buy->onClick.Bind(item, "OnVideoPressed");
        } else {
            auto* item = card->AddComponent<ShopIAPBoosterView>();
            item->iapItem = asset;
            buy->onClick.Bind(item, "OnBuyPressed");
        }
    }
}

void BuildBoostTab(ShopPopupContentBoost& boost) {
    Engine::SceneObject* list = Element("Entries", boost.sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* column = list->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->SetSpacing(20.0f);
    column->SetChildControlWidth(true);
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    boost.entryParent = list->transform();
    Engine::SceneObject* holder = Engine::SceneObject::Create("Boost Entry Template");
    holder->SetActive(false);
    Engine::SceneObject* entry = Element("Entry", holder, {0.0f, 1.0f}, {1.0f, 1.0f});
    PopupBuilders::RectOf(entry)->SetSizeDelta({0.0f, 150.0f});
    entry->AddComponent<Engine::UI::Image>()->SetColor(kRow);
    auto* view = entry->AddComponent<ShopPopupBoostEntry>();
    Engine::UI::Text* name = Label("Name", entry, {0.04f, 0.0f}, {0.66f, 1.0f}, 44, kInk, "");
    auto* binder = entry->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(view);
    DataBinder::BindingTarget target;
    target.paths = {"EntryData", "debugName"};
    target.target = DataBinder::Member(Engine::Ref<Engine::Object>(name), "text");
    binder->targets = {target};
    TextButton("Buy", entry, {0.68f, 0.15f}, {0.98f, 0.85f}, Palette::Diamond, "Shop/Buy")->onClick.Bind(view, "OnBuyPressed");
    boost.entryPrefab = view;
}

ShopPopup* BuildShop(PopupController& main) {
    Engine::SceneObject* object = PopupBuilders::PopupObject(main.sceneObject(), "Shop Popup");
    auto* shop = object->AddComponent<ShopPopup>();
    shop->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*shop, "Shop/Shop", {1000.0f, 1600.0f});
    Engine::SceneObject* row = Element("Tabs", frame.body, {0.0f, 0.90f}, {1.0f, 1.0f});
    auto* tabs = row->AddComponent<ShopPopupTab>();
    Engine::SceneObject* pages = Element("Pages", frame.body, {0.0f, 0.0f}, {1.0f, 0.88f});
    const std::vector<std::string> keys{"Shop/Products", "Shop/Boost", "Shop/Customize"};
    std::vector<ShopPopupTabContent*> contents;
    auto* products = Element("Products", pages, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<ShopPopupContentIAP>();
    auto* boost = Element("Boost", pages, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<ShopPopupContentBoost>();
    auto* customize = Element("Customize", pages, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<ShopPopupContentCustomize>();
    contents = {products, boost, customize};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const float left = static_cast<float>(i) / 3.0f;
        Engine::UI::Button* button =
            TextButton(keys[i].substr(5), row, {left + 0.01f, 0.0f}, {left + 0.32f, 1.0f}, Palette::Career, keys[i]);
        auto* pointer = button->sceneObject()->AddComponent<ShopPopupTabPointer>();
        pointer->content = contents[i];
        button->onClick.Bind(pointer, "RequestSelect");
    }
    BuildProductsTab(*products);
    BuildBoostTab(*boost);
    Text("Empty", customize->sceneObject(), {0.0f, 0.4f}, {1.0f, 0.6f}, 48, "Shop/Dress your character");
    customize->sceneObject()->AddComponent<WorldSetListener>()->listener.Bind(Engine::Ref<Engine::Object>(customize), "OnWorldChanged");
    OnPurchase(object, products, 0,
               [](ShopPopupContentIAP& tab, Vesk::EventType type, const Engine::Any& data) { tab.OnPurchaseSuccess(type, data); });
    (void)tabs;
    main.popups.emplace_back(shop);
    return shop;
}

void BuildSettings(PopupController& main) {
    auto* settings = PopupBuilders::PopupObject(main.sceneObject(), "Settings Popup")->AddComponent<SettingsPopup>();
    settings->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*settings, "Settings/Settings", {860.0f, 1000.0f});
    struct Toggle {
        const char* key;
        const char* method;
    };
    int row = 0;
    for (const Toggle& t : {Toggle{"Settings/Sound", "ToggleSfx"}, Toggle{"Settings/Music", "ToggleMusic"},
                            Toggle{"Settings/Vibration", "ToggleVibrate"}}) {
        const float top = 1.0f - 0.2f * static_cast<float>(row++);
        Text(std::string(t.key).substr(9), frame.body, {0.0f, top - 0.17f}, {0.6f, top}, 52, t.key);
        TextButton("Switch", frame.body, {0.62f, top - 0.16f}, {1.0f, top - 0.01f}, Palette::Health, "Settings/On-Off")
            ->onClick.Bind(settings, t.method);
    }
    Label("Version", frame.body, {0.0f, 0.22f}, {1.0f, 0.36f}, 40, kInk, settings->Version());
    TextButton("Info", frame.body, {0.15f, 0.0f}, {0.85f, 0.18f}, Palette::Career, "Settings/Game info")
        ->onClick.Bind(settings, "ShowGameInfoPopup");
    main.popups.emplace_back(settings);

    auto* info = PopupBuilders::PopupObject(main.sceneObject(), "Game Info Popup")->AddComponent<GameInfoPopup>();
    info->dismissByBackey = true;
    const PopupBuilders::Frame infoFrame = PopupBuilders::BuildFrame(*info, "Settings/Game info", {860.0f, 1100.0f});
    Text("Mode", infoFrame.body, {0.0f, 0.8f}, {1.0f, 1.0f}, 44, "Settings/Live build");
    TextButton("Purchases", infoFrame.body, {0.05f, 0.55f}, {0.48f, 0.72f}, Palette::Career, "Settings/Purchases")
        ->onClick.Bind(info, "TogglePurchases");
    TextButton("Adverts", infoFrame.body, {0.52f, 0.55f}, {0.95f, 0.72f}, Palette::Social, "Settings/Adverts")
        ->onClick.Bind(info, "ShowMediationPopup");
    Engine::SceneObject* purchases = Element("Purchases", infoFrame.body, {0.0f, 0.0f}, {1.0f, 0.5f});
    Label("Text", purchases, {0.0f, 0.0f}, {1.0f, 1.0f}, 36, kInk, "Purchased:");
    info->purchases = purchases;
    main.popups.emplace_back(info);
}

void BuildStarterPack(PopupController& main) {
    Engine::SceneObject* object = PopupBuilders::PopupObject(main.sceneObject(), "Starter Pack Popup");
    auto* starter = object->AddComponent<StarterPackPopup>();
    starter->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*starter, "Offer/Starter pack", {900.0f, 900.0f});
    Text("Contents", frame.body, {0.0f, 0.45f}, {1.0f, 1.0f}, 52, "Offer/150 diamonds and an hour of x10 income");
    Engine::UI::Button* buy = TextButton("Buy", frame.body, {0.2f, 0.0f}, {0.8f, 0.3f}, Palette::Health, "Shop/Buy");
    buy->sceneObject()->AddComponent<ProductButton>()->productId = "starter_pack";
    // The default priority runs before the purchase effects' 100: the popup is gone before the
    // pack's rewards are pushed, so closing them never brings it back.
    OnPurchase(object, starter, 0,
               [](StarterPackPopup& popup, Vesk::EventType type, const Engine::Any& data) { popup.OnPurchaseSuccess(type, data); });
    main.popups.emplace_back(starter);
}

}  // namespace

void BuildRating(RatingPopup& rating, Engine::SceneObject* body) {
    Engine::SceneObject* views = Element("Views", body, {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* viewSwitch = views->AddComponent<Switcher>();
    Engine::SceneObject* rate = Element("Rate", views, {0.0f, 0.0f}, {1.0f, 1.0f});
    Engine::SceneObject* thanks = Element("Thanks", views, {0.0f, 0.0f}, {1.0f, 1.0f});
    viewSwitch->onStates = {Switcher::Binder::Active(rate, true), Switcher::Binder::Active(thanks, false)};
    viewSwitch->offStates = {Switcher::Binder::Active(rate, false), Switcher::Binder::Active(thanks, true)};
    rating.tySwitcher = viewSwitch;
    Text("Question", rate, {0.0f, 0.62f}, {1.0f, 1.0f}, 48, "Rating/How do you like the game?");
    for (int i = 0; i < 5; ++i) {
        const float left = 0.02f + 0.196f * static_cast<float>(i);
        Engine::UI::Image* star = Panel("Star" + std::to_string(i), rate, {left, 0.3f}, {left + 0.17f, 0.58f}, kStarOff,
                                        PopupBuilders::CircleSprite);
        star->SetType(Engine::UI::Image::Type::Simple);
        auto* button = star->sceneObject()->AddComponent<Engine::UI::Button>();
        button->SetTargetGraphic(star);
        auto* look = star->sceneObject()->AddComponent<Switcher>();
        look->bindOnEnable = false;
        look->onStates = {Switcher::Binder::Colour(star, Palette::Gold)};
        look->offStates = {Switcher::Binder::Colour(star, kStarOff)};
        button->onClick.Bind(&rating, "OnStarButtonClicked", Engine::Any(star->sceneObject()));
        rating.stars.emplace_back(look);
    }
    TextButton("Rate", rate, {0.2f, 0.0f}, {0.8f, 0.25f}, Palette::Health, "Rating/Rate")->onClick.Bind(&rating, "OnRateButtonPressed");
    Text("Thanks", thanks, {0.0f, 0.3f}, {1.0f, 0.8f}, 52, "Rating/Thank you for your feedback!");
}

void BuildSkinColor(SkinColorPopup& popup, Engine::SceneObject* body) {
    struct Choice {
        SkinColor color;
        const char* key;
        Engine::Color look;
        float left;
    };
    for (const Choice& c : {Choice{SkinColor::White, "Main/Light", {0.96f, 0.84f, 0.72f, 1.0f}, 0.05f},
                            Choice{SkinColor::Black, "Main/Dark", {0.45f, 0.30f, 0.20f, 1.0f}, 0.55f}}) {
        Engine::UI::Image* swatch = Panel(c.key, body, {c.left, 0.35f}, {c.left + 0.4f, 1.0f}, c.look, PopupBuilders::PanelSprite);
        auto* button = swatch->sceneObject()->AddComponent<Engine::UI::Button>();
        button->SetTargetGraphic(swatch);
        auto* choice = swatch->sceneObject()->AddComponent<SkinColorPopupButton>();
        choice->skinColor = c.color;
        Engine::UI::Image* tick = Panel("Tick", swatch->sceneObject(), {0.7f, 0.7f}, {0.95f, 0.95f}, Palette::Health, PopupBuilders::CircleSprite);
        tick->SetType(Engine::UI::Image::Type::Simple);
        tick->SetRaycastTarget(false);
        choice->tick = tick->sceneObject();
        button->onClick.Bind(choice, "OnPressed");
        SmallText(Label("Name", swatch->sceneObject(), {0.0f, 0.0f}, {1.0f, 0.3f}, 40, kInk, c.key), c.key);
    }
    TextButton("Select", body, {0.25f, 0.0f}, {0.75f, 0.28f}, Palette::Health, "Main/Select")->onClick.Bind(&popup, "OnSelectPressed");
}

void BuildMainPopups(PopupController& main) {
    BuildShop(main);
    BuildSettings(main);
    BuildStarterPack(main);
    auto* requirement = PopupBuilders::PopupObject(main.sceneObject(), "Switch World Req Popup")->AddComponent<SwitchWorldReqPopup>();
    requirement->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*requirement, "World/A new life", {860.0f, 620.0f});
    Text("Text", frame.body, {0.0f, 0.0f}, {1.0f, 1.0f}, 48, "World/Unlock the Career aspect to start a new life");
    main.popups.emplace_back(requirement);
}

void BuildTopPopups(TopPopupController& top) {
    Engine::SceneObject* vipObject = PopupBuilders::PopupObject(top.sceneObject(), "Vip Popup");
    auto* vip = vipObject->AddComponent<VipPopup>();
    vip->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*vip, "VIP/VIP", {900.0f, 1100.0f});
    Text("Offer", frame.body, {0.0f, 0.4f}, {1.0f, 1.0f}, 48, "VIP/Daily diamonds and gold, a new style every week");
    TextButton("Subscribe", frame.body, {0.2f, 0.0f}, {0.8f, 0.25f}, Palette::Gold, "VIP/Subscribe")
        ->sceneObject()
        ->AddComponent<ProductButton>()
        ->productId = "vip";
    OnPurchase(vipObject, vip, 0, [](VipPopup& popup, Vesk::EventType type, const Engine::Any& data) { popup.OnPurchased(type, data); });
    top.popups.emplace_back(vip);

    Engine::SceneObject* rewardObject = PopupBuilders::PopupObject(top.sceneObject(), "Vip Reward Popup");
    auto* reward = rewardObject->AddComponent<VipRewardPopup>();
    reward->dismissByBackey = true;
    const PopupBuilders::Frame rewardFrame = PopupBuilders::BuildFrame(*reward, "VIP/Your rewards", {900.0f, 1000.0f});
    reward->subscriptionView = rewardObject->AddComponent<Vesk::SubscriptionView>();
    reward->claimLocator = rewardFrame.body->transform();
    TextButton("Daily", rewardFrame.body, {0.05f, 0.1f}, {0.48f, 0.35f}, Palette::Diamond, "VIP/Claim daily")
        ->onClick.Bind(reward, "ClaimDaily");
    TextButton("Weekly", rewardFrame.body, {0.52f, 0.1f}, {0.95f, 0.35f}, Palette::Gold, "VIP/Claim weekly")
        ->onClick.Bind(reward, "ClaimWeekly");
    top.popups.emplace_back(reward);
}

void BuildOpeners(Engine::SceneObject* canvas) {
    Engine::SceneObject* bar = Element("Openers", canvas, {0.02f, 0.86f}, {0.98f, 0.93f});
    SmallButton("Settings", bar, {0.0f, 0.0f}, {0.18f, 1.0f}, Palette::Locked, "Main/Settings")
        ->sceneObject()
        ->AddComponent<SettingsButton>();
    struct Opener {
        const char* name;
        const char* key;
        ShopPopup::Location location;
        float left;
    };
    for (const Opener& o : {Opener{"Shop", "Main/Shop", {0, 0}, 0.2f}, Opener{"Boosters", "Main/Boosters", {0, 1}, 0.4f}}) {
        Engine::UI::Button* button = SmallButton(o.name, bar, {o.left, 0.0f}, {o.left + 0.18f, 1.0f}, Palette::Diamond, o.key);
        auto* opener = button->sceneObject()->AddComponent<ShopOpenerButton>();
        opener->location = o.location;
        button->onClick.Bind(opener, "OnPressed");
    }
    Engine::UI::Button* starter = SmallButton("StarterPack", bar, {0.6f, 0.0f}, {0.78f, 1.0f}, Palette::Social, "Main/Offer");
    starter->onClick.Bind(starter->sceneObject()->AddComponent<StarterPackOpenerButton>(), "Open");

    Engine::SceneObject* worlds = Element("World Buttons", bar, {0.8f, 0.0f}, {1.0f, 1.0f});
    auto* buttons = worlds->AddComponent<WorldButtons>();
    const Universe* universe = Engine::Resources::Load<Universe>("Universe");
    if (!universe) return;
    for (std::size_t i = 0; i < universe->allWorlds.size(); ++i) {
        Engine::UI::Button* button =
            SmallButton("To World" + std::to_string(i + 1), worlds, {0.0f, 0.0f}, {1.0f, 1.0f}, Palette::Career, i == 0 ? "World/Him" : "World/Her");
        auto* to = button->sceneObject()->AddComponent<SwitchWorldButton>();
        to->targetWorld = universe->allWorlds[i];
        button->onClick.Bind(to, "OnPressed");
    }
    auto* follow = worlds->AddComponent<WorldSetListener>();
    follow->listener.Bind(Engine::Ref<Engine::Object>(buttons), "OnWorldSet");
}

void BuildServices() {
    Engine::SceneObject* effects = Engine::SceneObject::Create("Purchase Effects");
    effects->AddComponent<PurchaseEffects>();
    Engine::SceneObject* triggerObject = Engine::SceneObject::Create("Vip Reward Trigger");
    auto* trigger = triggerObject->AddComponent<VipRewardTrigger>();
    trigger->subscriptionView = triggerObject->AddComponent<Vesk::SubscriptionView>();
    OnPurchase(triggerObject, trigger, 0,
               [](VipRewardTrigger& t, Vesk::EventType type, const Engine::Any& data) { t.OnPurchased(type, data); });
}

}  // namespace ShopScreens

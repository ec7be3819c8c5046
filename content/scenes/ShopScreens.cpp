/*
 * Builds the interface trees of the shop, settings, offer, VIP, rating and skin-colour popups, the
 * row of buttons that opens them, and two service objects that live outside any popup. A builder
 * makes the widgets, adds the component that owns the logic, binds presses to that component's
 * methods, and ties its values to the widgets through BindTable. Finished popups are appended to
 * their controller's list. Purchases come back as PurchaseSuccess events, which OnPurchase hands
 * to the component concerned. Templates for repeated entries are built under inactive holders, so
 * they take no part in the interface themselves.
 */
#include "content/scenes/ShopScreens.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenes/Palette.h"
#include "content/scenes/PopupBuilders.h"
#include "economy/items/Aspect.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "foundation/events/EventListener.h"
#include "platform/assets/Resources.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/localization/T.h"
#include "services/offers/OfferButton.h"
#include "services/offers/OfferView.h"
#include "ui/popups/SpecialOfferPopup.h"
#include "ui/widgets/SmallWidgets.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/ScrollSnap.h"
#include "platform/ui/Toggle.h"
#include "presentation/custom/CustomizationView.h"
#include "ui/popups/ShopPopupCustomizeSection.h"
#include "platform/ui/Mask.h"
#include "platform/ui/ScrollRect.h"
#include "services/store/ProductButton.h"
#include "services/vip/SubscriptionView.h"
#include "ui/popups/GameInfoPopup.h"
#include "ui/popups/IAPItem.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/Sprite.h"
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
#include "ui/popups/InstantSkinColorButton.h"
#include "ui/popups/SkinColorPopup.h"
#include "ui/popups/SkinColorPopupOpener.h"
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

// For captions with a fixed key. Labels whose text a binder supplies are made with Label and no
// key instead, so that localisation and binder do not both write the same text.
Engine::UI::Text* Text(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 min, Engine::Vector2 max,
                       int size, const std::string& key) {
    Engine::UI::Text* label = Label(name, parent, min, max, size, kInk, key);
    Localise(label, key);
    return label;
}

void SmallText(Engine::UI::Text* label, const std::string& key) {
    // Replaces whatever size the label was created with.
    label->SetFontSize(40);
    Localise(label, key);
}

// A button whose label fits a narrow bar.
Engine::UI::Button* SmallButton(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 min, Engine::Vector2 max,
                                Engine::Color color, const std::string& key) {
    Engine::UI::Button* button = TextButton(name, parent, min, max, color, key);
    // Guarded, because a button without a text child has no label to resize.
    if (auto* label = button->sceneObject()->GetComponentInChildren<Engine::UI::Text>(true)) label->SetFontSize(36);
    return button;
}

// A listener of PurchaseSuccess on the bus, calling `react` while `owner` lives.
template <class T, class F>
void OnPurchase(Engine::SceneObject* holder, T* owner, int priority, F react) {
    auto* listener = holder->AddComponent<Vesk::EventListener>();
    listener->eventName = "PurchaseSuccess";
    // Lower numbers are served earlier. The callers here pass 0, which puts them ahead of the
    // purchase effects at 100.
    listener->priority = priority;
    // The handler keeps a reference, not the raw pointer: the listener sits on `holder`, which may
    // outlive `owner`. Once the owner is gone Get() gives null and the event is ignored.
    Engine::Ref<T> target(owner);
    listener->handler.Add(holder, "OnPurchase", [target, react](Vesk::EventType type, const Engine::Any& data) {
        if (T* live = target.Get()) react(*live, type, data);
    });
}

using Convert = DataConverter::Type;

// The localised text of a key, the key itself when it has none (formats filled at build time).
std::string Say(const std::string& key) { return T::_(key).value_or(key); }

// One line of a binder table: what the provider shows at `path` goes into `member` of `target`.
struct Line {
    // A plain pointer, turned into a reference by BindTable, so the target only has to be alive
    // until the table is bound.
    Engine::Object* target;
    std::string member;
    // The steps from the provider to the value: {"EntryData", "costGem"} reads EntryData first and
    // then costGem from the result.
    std::vector<std::string> path;
    Convert type = Convert::None;
    // "{0}" marks where the value goes, so "+{0}" would show 5 as "+5".
    std::string format = "{0}";
};

// A binder on `host` answering the filters in `flag`, written in table form, one line per widget.
DataBinder* BindTable(Engine::SceneObject* host, Engine::Object* provider, const std::vector<Line>& lines,
                      std::int32_t flag = DataBinder::FlagAll) {
    // Adds a new binder on every call, so one host can carry several tables with different flags.
    // The boost entry and the special offer use this to refresh some rows on a narrower set of
    // changes than others.
    auto* binder = host->AddComponent<DataBinder>();
    binder->provider = Engine::Ref<Engine::Object>(provider);
    binder->flag = flag;
    binder->bindOnEnable = true;
    for (const Line& line : lines) {
        DataBinder::BindingTarget row;
        row.paths = line.path;
        row.target = DataBinder::Member(Engine::Ref<Engine::Object>(line.target), line.member);
        row.converter.type = line.type;
        row.converter.format = line.format;
        binder->targets.push_back(row);
    }
    // Comes last, when the provider and the complete list of rows are in place.
    binder->Init();
    return binder;
}

// For a value read directly from the provider. Values that lie behind a pointer need a Line with a
// path of several steps.
Line TextLine(Engine::UI::Text* text, const std::string& path, const std::string& format = "{0}") {
    return {text, "text", {path}, Convert::String, format};
}
// Drives the object's active state from a bool, or from its opposite with `invert`. The binder
// should sit on an object other than the one it hides, or a parent of it: a binder on the hidden
// object would be switched off together with it.
Line ShownLine(Engine::SceneObject* object, const std::string& path, bool invert = false) {
    return {object, "SetActive", {path}, invert ? Convert::NotBool : Convert::Bool};
}

// Gives the first text found under the button. Some buttons get a second text later (Watch, Off,
// Price), and callers count on the label made with the button being found before those.
Engine::UI::Text* LabelOf(Engine::UI::Button* button) {
    return button->sceneObject()->GetComponentInChildren<Engine::UI::Text>(true);
}

// One row of the products tab: a coloured card with its title (filled by its binder) and a buy
// button on the right.
struct CardParts {
    Engine::SceneObject* card;
    Engine::UI::Text* title;
    Engine::UI::Button* buy;
};
// `art` names the product's illustration (a diamond pile, a gold stack, a clock, a rocket).
CardParts Card(Engine::SceneObject* list, int index, const std::string& name, const std::string& art, Engine::Color buyColor,
               const std::string& buyKey) {
    // Rows are fractions of the list's height, 0.09 apart and 0.082 tall. Row 0 covers 0.918 to
    // 1.0, and row 10, the last of the eleven in use, covers 0.018 to 0.1; one more row would run
    // past the bottom edge of the content.
    const float top = 1.0f - 0.09f * static_cast<float>(index);
    Engine::UI::Image* card = Panel("Card " + name, list, {0.02f, top - 0.082f}, {0.98f, top}, kRow, PopupBuilders::PanelSprite);
    Engine::UI::Image* badge = Panel("Badge", card->sceneObject(), {0.02f, 0.05f}, {0.14f, 0.95f}, {1.0f, 1.0f, 1.0f, 1.0f});
    badge->SetSprite("art:Icons/" + art);
    // The picture does not catch touches, so they reach the card behind it.
    badge->SetRaycastTarget(false);
    Engine::UI::Text* title = Label("Title", card->sceneObject(), {0.16f, 0.0f}, {0.66f, 1.0f}, 34, kInk, "");
    Engine::UI::Button* buy = SmallButton("Buy", card->sceneObject(), {0.68f, 0.15f}, {0.98f, 0.85f}, buyColor, buyKey);
    LabelOf(buy)->SetFontSize(36);
    return {card->sceneObject(), title, buy};
}

// Fills the tab with two runs of cards in one list: first the products sold by the store, which
// show the store's own texts, then the boosters and free gifts described by IAPItem assets. `row`
// runs on across both loops, so the products take rows 0 to 4 and the offers rows 5 to 10.
void BuildProductsTab(ShopPopupContentIAP& products) {
    Engine::SceneObject* root = products.sceneObject();
    Engine::SceneObject* view = Element("Scroll", root, {0.0f, 0.0f}, {1.0f, 1.0f});
    // Cuts the cards off at the edges of the scroll area.
    view->AddComponent<Engine::UI::RectMask2D>();
    auto* scroll = view->AddComponent<Engine::UI::ScrollRect>();
    scroll->SetMovementType(Engine::UI::ScrollRect::MovementType::Clamped);
    Engine::SceneObject* content = Element("Content", view, {0.0f, 0.0f}, {1.0f, 1.0f});
    scroll->SetContent(PopupBuilders::RectOf(content));
    int row = 0;
    for (const char* id : {"starter_pack", "gem_pack_1", "gem_pack_2", "gem_pack_3", "gem_pack_4"}) {
        // The store's own texts: the product's title and its price in the player's currency.
        const CardParts parts = Card(content, row++, id, std::string(id) == "starter_pack" ? "Gift" : "DiamondPile", Palette::Health, "");
        // Three components share one product id: the view of the card, the provider of the store's
        // texts, and the button that buys. The view is given the other two below, so a new product
        // only needs its id in the list above.
        auto* item = parts.card->AddComponent<ShopIAPProductView>();
        item->productID = id;
        auto* data = parts.card->AddComponent<ProductDataProvider>();
        data->productId = id;
        auto* product = parts.buy->sceneObject()->AddComponent<ProductButton>();
        product->productId = id;
        item->productData = data;
        item->productButton = product;
        // The provider is the product's data, not the view, so title and price come straight from
        // the store.
        BindTable(parts.card, data, {TextLine(parts.title, "LocalizedDescription"), TextLine(LabelOf(parts.buy), "LocalizedPriceString")});
        // The binder for this card's visibility goes on the tab's root and not on the card: on the
        // card it would be switched off with the card, and could not bring it back.
        if (std::string(id) == "starter_pack") {
            products.starterPackDataProvider = data;
            // Sold once: the card leaves the list as soon as it is bought.
            BindTable(root, &products, {ShownLine(parts.card, "HasStarterPack")});
        }
    }
    // Its top edge is at 1 - 0.09 * 5 = 0.55, exactly where the first booster card begins. Adding
    // a product moves both together, as both use `row`.
    Engine::SceneObject* anchor = Element("Boosters", content, {0.0f, 0.0f}, {1.0f, 1.0f - 0.09f * static_cast<float>(row)});
    products.boosterAnchor = PopupBuilders::RectOf(anchor);
    // `gems` matters only for a free offer, where it chooses between diamonds and gold; paid
    // offers leave it false.
    struct Offer {
        const char* asset;
        bool free;
        bool gems;
    };
    for (const Offer& offer : {Offer{"Shop/TimeTravel1h", false, false}, Offer{"Shop/TimeTravel8h", false, false},
                               Offer{"Shop/Boost30m", false, false}, Offer{"Shop/Boost2h", false, false},
                               Offer{"Shop/FreeDiamonds", true, true}, Offer{"Shop/FreeGold", true, false}}) {
        IAPItem* asset = Engine::Resources::Load<IAPItem>(offer.asset);
        // Drops the "Shop/" in front: "Shop/Boost2h" becomes "Boost2h", which names the card and,
        // by its beginning, picks the rocket; "TimeTravel8h" falls through to the clock.
        const std::string kind = std::string(offer.asset).substr(5);
        const std::string badge = offer.free ? (offer.gems ? "Diamond" : "GoldStack") : kind.starts_with("Boost") ? "Rocket" : "Clock";
        const CardParts parts = Card(content, row++, kind, badge,
                                     offer.free ? Palette::Career : Palette::Diamond, offer.free ? "Shop/Watch" : "");
        if (offer.free) {
            auto* item = parts.card->AddComponent<ShopIAPFreeView>();
            item->iapItem = asset;
            parts.buy->onClick.Bind(item, "OnVideoPressed");
            // The sentence is translated once, here, and serves as the binder's format; only the
            // amount put into it comes from the provider later.
            const std::string format = Say(offer.gems ? "Shop/X diamonds for a video" : "Shop/X gold for a video");
            BindTable(parts.card, item, {TextLine(parts.title, "Desc", format)});
        } else {
            // Paid with diamonds, so unlike the free cards this one also binds its button's
            // interactable state, to Affordable.
            auto* item = parts.card->AddComponent<ShopIAPBoosterView>();
            item->iapItem = asset;
            parts.buy->onClick.Bind(item, "OnBuyPressed");
            // A money boost has the word for boost put in front of its description; other items,
            // or a null asset, show the description alone.
            BindTable(parts.card, item,
                      {TextLine(parts.title, "Desc", asset && asset->type == IAPItem::Type::MoneyBoost ? Say("Shop/Boost") + ": {0}" : "{0}"),
                       TextLine(LabelOf(parts.buy), "Cost", Say("Shop/X diamonds")),
                       {parts.buy, "interactable", {"Affordable"}, Convert::Bool}});
        }
    }
}

// Prepares the list and a single entry template; no entries are created here. The tab component
// gets the parent to put entries under and the template to make them from.
void BuildBoostTab(ShopPopupContentBoost& boost) {
    Engine::SceneObject* list = Element("Entries", boost.sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* column = list->AddComponent<Engine::UI::VerticalLayoutGroup>();
    column->SetSpacing(20.0f);
    column->SetChildControlWidth(true);
    // The column sets the width of its entries but leaves their height alone, so each keeps the
    // 150 units given to the template below.
    column->SetChildControlHeight(false);
    column->SetChildForceExpandHeight(false);
    boost.entryParent = list->transform();
    Engine::SceneObject* holder = Engine::SceneObject::Create("Boost Entry Template");
    // Switched off before the entry is added, so the template's binders are never enabled while it
    // is built. The entry itself stays active: a copy put under the visible list shows without
    // further steps.
    holder->SetActive(false);
    Engine::SceneObject* entry = Element("Entry", holder, {0.0f, 1.0f}, {1.0f, 1.0f});
    PopupBuilders::RectOf(entry)->SetSizeDelta({0.0f, 150.0f});
    entry->AddComponent<Engine::UI::Image>()->SetColor(kRow);
    auto* view = entry->AddComponent<ShopPopupBoostEntry>();
    Engine::UI::Text* name = Label("Name", entry, {0.04f, 0.5f}, {0.66f, 0.95f}, 40, kInk, "");
    // The diamond and the gold text occupy the same place. RewardInGem shows one of them and its
    // opposite the other.
    Engine::UI::Text* gems = Label("Gems", entry, {0.04f, 0.05f}, {0.66f, 0.5f}, 34, Palette::DiamondInk, "");
    Engine::UI::Text* gold = Label("Gold", entry, {0.04f, 0.05f}, {0.66f, 0.5f}, 34, kInk, "");
    Engine::UI::Button* buy = SmallButton("Buy", entry, {0.68f, 0.15f}, {0.98f, 0.85f}, Palette::Diamond, "");
    buy->onClick.Bind(view, "OnBuyPressed");
    // Fetched before the Watch text is added to the same button, so it is certain to be the
    // button's own label.
    Engine::UI::Text* price = LabelOf(buy);
    Engine::UI::Text* watch = Label("Watch", buy->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 36, {1, 1, 1, 1}, "");
    Localise(watch, "Shop/Watch");
    // The offer's texts come with "default"; the price's state follows every diamond change.
    BindTable(entry, view,
              {{name, "text", {"EntryData", "debugName"}, Convert::String},
               {gems, "text", {"EntryData", "rewardGem"}, Convert::String, "+" + Say("Shop/X diamonds")},
               {gold, "text", {"EntryData", "TimeTravelGold"}, Convert::String, "+" + Say("Shop/X gold")},
               ShownLine(gems->sceneObject(), "RewardInGem"), ShownLine(gold->sceneObject(), "RewardInGem", true),
               {price, "text", {"EntryData", "costGem"}, Convert::String, Say("Shop/X diamonds")},
               ShownLine(price->sceneObject(), "BuyWithGem"), ShownLine(watch->sceneObject(), "BuyWithGem", true)},
              1);
    BindTable(entry, view, {{buy, "interactable", {"CanBuy"}, Convert::Bool}});
    // What is handed over is the component on the entry, not the holder above it.
    boost.entryPrefab = view;
}

// The cell of one customisation item: its icon, a VIP mark, a tick while worn, and a buy button
// with the diamond price or a video while it is not owned.
CustomizationView* CustomizeCell(Engine::SceneObject* holder) {
    // The cell's binders read through the view's item pointer.
    BindableObjects::Register<Customization>();
    // The anchors give the cell no size of its own; the grid of the page it is placed in decides
    // that.
    Engine::UI::Image* face = Panel("Cell", holder, {0.0f, 1.0f}, {0.0f, 1.0f}, kRow, PopupBuilders::PanelSprite);
    Engine::SceneObject* cell = face->sceneObject();
    auto* view = cell->AddComponent<CustomizationView>();
    // The whole cell is a button for wearing the item, with the smaller buy button on top of it.
    // The two call different methods, OnPressed and OnBuyPressed.
    auto* wear = cell->AddComponent<Engine::UI::Button>();
    wear->SetTargetGraphic(face);
    wear->onClick.Bind(view, "OnPressed");
    // The item's picture (a hair style on a head, an outfit, an accessory) in its own colours.
    Engine::UI::Image* icon = Panel("Icon", cell, {0.1f, 0.25f}, {0.9f, 0.95f}, {1.0f, 1.0f, 1.0f, 1.0f});
    // The icon, like the VIP mark and the tick further down, lets touches through: otherwise
    // pressing the middle of the cell would not reach the button on the cell itself.
    icon->SetRaycastTarget(false);
    Engine::UI::Image* vip = Panel("Vip", cell, {0.0f, 0.78f}, {0.4f, 1.0f}, Palette::Gold, PopupBuilders::PanelSprite);
    vip->SetRaycastTarget(false);
    Label("Text", vip->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 24, kInk, "VIP");
    Engine::UI::Image* tick = Panel("Tick", cell, {0.7f, 0.75f}, {0.98f, 0.98f}, Palette::Health, PopupBuilders::CircleSprite);
    tick->SetType(Engine::UI::Image::Type::Simple);
    tick->SetRaycastTarget(false);
    Engine::UI::Button* buy = SmallButton("Buy", cell, {0.04f, 0.02f}, {0.96f, 0.26f}, Palette::Diamond, "");
    LabelOf(buy)->SetFontSize(Palette::MinTextSize);
    buy->onClick.Bind(view, "OnBuyPressed");
    // Lies exactly over the price label. BuyWithDiamond shows the price and hides this text, or
    // the other way round.
    Engine::UI::Text* watch = Label("Watch", buy->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 26, {1, 1, 1, 1}, "");
    Localise(watch, "Shop/Watch");
    // Two-step paths read from the item through the view's Customization pointer; HasBuyButton and
    // Affordable are asked of the view itself. The buy button is hidden as a whole, so what its
    // two texts are set to does not matter while it is away.
    BindTable(cell, view,
              {{icon, "sprite", {"Customization", "Icon"}, Convert::String},
               {vip->sceneObject(), "SetActive", {"Customization", "isVip"}, Convert::Bool},
               {tick->sceneObject(), "SetActive", {"Customization", "IsSelected"}, Convert::Bool},
               ShownLine(buy->sceneObject(), "HasBuyButton"),
               {LabelOf(buy), "text", {"Customization", "diamondCost"}, Convert::String, "{0}"},
               {LabelOf(buy)->sceneObject(), "SetActive", {"Customization", "BuyWithDiamond"}, Convert::Bool},
               {watch->sceneObject(), "SetActive", {"Customization", "BuyWithDiamond"}, Convert::NotBool},
               {buy, "interactable", {"Affordable"}, Convert::Bool}});
    return view;
}

// One paged section of the customisation tab: its title above a pager whose pages are grids of
// `columns` cells (the clothes' grids keep a column for the VIP items, taken back on pages
// without any).
ShopPopupCustomizeSection* CustomizeSection(Engine::SceneObject* tab, const std::string& titleKey, float bottom, float top,
                                            int columns, float cell) {
    // "Shop/Clothes" becomes "Clothes". This object name is more than a label: BuildCustomizeTab
    // finds the sections by it, so the key and those lookups have to change together.
    Engine::SceneObject* area = Element(titleKey.substr(5), tab, {0.0f, bottom}, {1.0f, top});
    Text("Title", area, {0.0f, 0.84f}, {1.0f, 1.0f}, 36, titleKey);
    Engine::SceneObject* view = Element("Pager", area, {0.0f, 0.0f}, {1.0f, 0.84f});
    view->AddComponent<Engine::UI::RectMask2D>();
    auto* scroll = view->AddComponent<Engine::UI::ScrollRect>();
    // Pages lie side by side, so only sideways dragging is allowed.
    scroll->SetVertical(false);
    Engine::SceneObject* content = Element("Content", view, {0.0f, 0.0f}, {1.0f, 1.0f});
    scroll->SetContent(PopupBuilders::RectOf(content));
    auto* snap = view->AddComponent<Engine::UI::ScrollSnap>();
    auto* section = area->AddComponent<ShopPopupCustomizeSection>();
    section->scrollSnap = snap;

    // Each section has its own inactive holder for its page, cell and dot templates, because the
    // column count and the cell size differ between sections.
    Engine::SceneObject* holder = Engine::SceneObject::Create("Customize Templates " + titleKey.substr(5));
    holder->SetActive(false);
    Engine::SceneObject* page = Element("Page", holder, {0.0f, 0.0f}, {1.0f, 1.0f});
    auto* grid = page->AddComponent<Engine::UI::GridLayoutGroup>();
    grid->SetCellSize({cell, cell});
    grid->SetSpacing({12.0f, 12.0f});
    // The columns are fixed and the rows follow from the number of cells. Six columns of 140 with
    // gaps of 12 need 6 * 140 + 5 * 12 = 900 units of width; four columns of 150 need 636.
    grid->SetConstraint(Engine::UI::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(columns);
    grid->SetChildAlignment(Engine::UI::TextAnchor::MiddleCenter);
    section->pagePrefab = page;
    section->itemPrefab = CustomizeCell(holder);

    // One dot per page beside the title, the current page's lit.
    Engine::SceneObject* dots = Element("Pagination", area, {0.55f, 0.86f}, {0.98f, 0.98f});
    auto* row = dots->AddComponent<Engine::UI::HorizontalLayoutGroup>();
    row->SetSpacing(10.0f);
    row->SetChildAlignment(Engine::UI::TextAnchor::MiddleRight);
    // Width, height and stretching are all left to the dots, so they keep their own 26 by 26 size
    // and gather at the right end of the row.
    row->SetChildControlWidth(false);
    row->SetChildControlHeight(false);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);
    snap->SetPagination(PopupBuilders::RectOf(dots));
    // Both anchors are in one corner, so the size set on the next line is the dot's real size and
    // not an addition to a stretched one.
    Engine::UI::Image* dot = Panel("Dot", holder, {0.0f, 0.0f}, {0.0f, 0.0f}, {0.80f, 0.80f, 0.82f, 1.0f}, PopupBuilders::CircleSprite);
    PopupBuilders::RectOf(dot->sceneObject())->SetSizeDelta({26.0f, 26.0f});
    dot->SetRaycastTarget(false);
    Engine::UI::Image* lit = Panel("Lit", dot->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, Palette::Career, PopupBuilders::CircleSprite);
    lit->SetRaycastTarget(false);
    // A toggle used as a display: its graphic is the lit disc laid over the grey one. It is not
    // interactable, so pressing a dot cannot put it out of step with the page shown.
    auto* toggle = dot->sceneObject()->AddComponent<Engine::UI::Toggle>();
    toggle->SetGraphic(lit);
    toggle->SetInteractable(false);
    section->paginatorPrefab = dot->sceneObject();
    return section;
}

// Stacks the three sections from top to bottom with gaps of 0.01: clothes take the upper half or
// so, hairs and accessories about a quarter each. They must be built before the lookups by name
// further down.
void BuildCustomizeTab(ShopPopupContentCustomize& customize) {
    Engine::SceneObject* tab = customize.sceneObject();
    customize.clothesSection = CustomizeSection(tab, "Shop/Clothes", 0.48f, 1.0f, 6, 140.0f);
    customize.hairsSection = CustomizeSection(tab, "Shop/Hairs", 0.24f, 0.47f, 4, 150.0f);
    customize.accessoriesSection = CustomizeSection(tab, "Shop/Accessories", 0.0f, 0.23f, 4, 150.0f);
    // Non-subscribers are offered the VIP styles from the tab itself.
    Engine::UI::Button* subscribe =
        SmallButton("Subscribe", tab->transform()->Find("Clothes")->sceneObject(), {0.74f, 0.85f}, {1.0f, 1.0f}, Palette::Gold, "VIP/VIP");
    subscribe->onClick.Bind(&customize, "OnSubscribePressed");
    // The binder sits on the tab, above the sections it hides, so it stays enabled and can show
    // them again. The clothes have no row here and are not hidden by this table; the subscribe
    // button, which lives in that section, goes once VIPSubscribed is true.
    BindTable(tab, &customize,
              {ShownLine(tab->transform()->Find("Hairs")->sceneObject(), "HasHairs"),
               ShownLine(tab->transform()->Find("Accessories")->sceneObject(), "HasAccessories"),
               ShownLine(subscribe->sceneObject(), "VIPSubscribed", true)});
}

// Builds from the outside in: the frame, the three empty pages, the tab buttons that point to
// them, and only then the contents of each page. The popup joins the controller's list at the end,
// when it is complete.
ShopPopup* BuildShop(PopupController& main) {
    Engine::SceneObject* object = PopupBuilders::PopupObject(main.sceneObject(), "Shop Popup");
    auto* shop = object->AddComponent<ShopPopup>();
    shop->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*shop, "Shop/Shop", {1000.0f, 1600.0f});
    Engine::SceneObject* row = Element("Tabs", frame.body, {0.0f, 0.90f}, {1.0f, 1.0f});
    auto* tabs = row->AddComponent<ShopPopupTab>();
    Engine::SceneObject* pages = Element("Pages", frame.body, {0.0f, 0.0f}, {1.0f, 0.88f});
    // Runs parallel to `contents` below: the same index gives a tab's caption and its page, so
    // both must be extended in the same order.
    const std::vector<std::string> keys{"Shop/Products", "Shop/Boost", "Shop/Customize"};
    std::vector<ShopPopupTabContent*> contents;
    auto* products = Element("Products", pages, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<ShopPopupContentIAP>();
    auto* boost = Element("Boost", pages, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<ShopPopupContentBoost>();
    auto* customize = Element("Customize", pages, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<ShopPopupContentCustomize>();
    // BuildOpeners counts on this order too: its locations name a tab by its index here, 0 for
    // products and 1 for boost.
    contents = {products, boost, customize};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // The division is for three tabs, giving left edges at 0, 0.33 and 0.67, each button 0.31
        // wide. A fourth tab would need a new divisor and width.
        const float left = static_cast<float>(i) / 3.0f;
        // Labels sized so that the longest one keeps clear of its button's edges.
        Engine::UI::Button* button =
            TextButton(keys[i].substr(5), row, {left + 0.01f, 0.05f}, {left + 0.32f, 0.95f}, Palette::Locked, keys[i]);
        LabelOf(button)->SetFontSize(38);
        // The pointer links the button to its page: it receives the press and also provides
        // isSelected for the button's colour.
        auto* pointer = button->sceneObject()->AddComponent<ShopPopupTabPointer>();
        pointer->content = contents[i];
        button->onClick.Bind(pointer, "RequestSelect");
        auto* look = button->sceneObject()->AddComponent<Switcher>();
        // The switcher does not set its state by itself here; the binder below calls Switch with
        // isSelected.
        look->bindOnEnable = false;
        auto* face = button->sceneObject()->GetComponent<Engine::UI::Image>();
        look->onStates = {Switcher::Binder::Colour(face, Palette::Career)};
        look->offStates = {Switcher::Binder::Colour(face, Palette::Locked)};
        BindTable(button->sceneObject(), pointer, {{look, "Switch", {"isSelected"}, Convert::Bool}});
    }
    BuildProductsTab(*products);
    BuildBoostTab(*boost);
    BuildCustomizeTab(*customize);
    // The tab's component is told when the world is set, so it can follow a change of world made
    // after the shop was built.
    customize->sceneObject()->AddComponent<WorldSetListener>()->listener.Bind(Engine::Ref<Engine::Object>(customize), "OnWorldChanged");
    // The listener sits on the popup's object and not on the products page, so it does not depend
    // on whether that page is active.
    OnPurchase(object, products, 0,
               [](ShopPopupContentIAP& tab, Vesk::EventType type, const Engine::Any& data) { tab.OnPurchaseSuccess(type, data); });
    (void)tabs;
    main.popups.emplace_back(shop);
    return shop;
}

// The skin row of the settings: the current world's two colours in one press each, and per world
// the button to its skin-colour popup (shown once the player has been there).
void BuildSkinRow(Engine::SceneObject* body) {
    // Adds the row between 0.30 and 0.50 of the settings' body, below the three switches. The
    // swatches are always built; the world buttons depend on the Universe asset.
    Engine::SceneObject* row = Element("Skin", body, {0.0f, 0.30f}, {1.0f, 0.50f});
    Text("Label", row, {0.0f, 0.55f}, {1.0f, 1.0f}, 44, "Main/Skin Color");
    struct Instant {
        SkinColor color;
        Engine::Color look;
        float left;
    };
    // The two swatches end at 0.14 and 0.30, which leaves the row from 0.36 on for the world
    // buttons.
    for (const Instant& c : {Instant{SkinColor::White, {0.96f, 0.84f, 0.72f, 1.0f}, 0.0f}, Instant{SkinColor::Black, {0.45f, 0.30f, 0.20f, 1.0f}, 0.16f}}) {
        Engine::UI::Image* swatch =
            Panel(c.color == SkinColor::White ? "Light" : "Dark", row, {c.left, 0.0f}, {c.left + 0.14f, 0.5f}, c.look, PopupBuilders::PanelSprite);
        auto* button = swatch->sceneObject()->AddComponent<Engine::UI::Button>();
        button->SetTargetGraphic(swatch);
        auto* instant = swatch->sceneObject()->AddComponent<InstantSkinColorButton>();
        instant->skinColor = c.color;
        Engine::UI::Image* tick = Panel("Tick", swatch->sceneObject(), {0.6f, 0.6f}, {1.0f, 1.0f}, Palette::Health, PopupBuilders::CircleSprite);
        tick->SetRaycastTarget(false);
        // The tick is handed to the button's component, which gets no binder here, unlike the
        // world buttons below.
        instant->selectedIndicator = Engine::Ref<Engine::SceneObject>(tick->sceneObject());
        button->onClick.Bind(instant, "OnPressed");
    }
    const Universe* universe = Engine::Resources::Load<Universe>("Universe");
    // Without the asset the row keeps its swatches and simply has no world buttons.
    if (!universe) return;
    // Stops at two worlds because the row has room for two: 0.36 to 0.66 and 0.68 to 0.98. Further
    // worlds in the asset get no button here.
    for (std::size_t i = 0; i < universe->allWorlds.size() && i < 2; ++i) {
        Engine::UI::Button* open = SmallButton(i == 0 ? "Him" : "Her", row, {0.36f + 0.32f * static_cast<float>(i), 0.0f},
                                               {0.66f + 0.32f * static_cast<float>(i), 0.5f}, Palette::Career, i == 0 ? "World/Him" : "World/Her");
        auto* opener = open->sceneObject()->AddComponent<SkinColorPopupOpener>();
        opener->world = universe->allWorlds[i];
        open->onClick.Bind(opener, "OnPressed");
        // IsAvailable drives the button's interactable state, not its visibility: until then it
        // stays in the row but cannot be pressed.
        BindTable(open->sceneObject(), opener, {{open, "interactable", {"IsAvailable"}, Convert::Bool}});
    }
}

// The information for support: the build, the player's statistics, the configuration's choices
// (shown, not changeable) and, on request, the purchases.
void BuildGameInfo(GameInfoPopup& info, Engine::SceneObject* body) {
    // Builds from top to bottom: the mode line, the statistics, three rows of choices, two
    // buttons, and the purchase list in the lower 0.37.
    Text("Mode", body, {0.0f, 0.93f}, {1.0f, 1.0f}, 40, "Settings/Live build");
    Engine::UI::Text* version = Label("Version", body, {0.0f, 0.86f}, {0.6f, 0.93f}, 36, kInk, "");
    Engine::UI::Text* year = Label("Year", body, {0.6f, 0.86f}, {1.0f, 0.93f}, 36, kInk, "");
    Engine::UI::Text* played = Label("Time Played", body, {0.0f, 0.79f}, {0.5f, 0.86f}, 36, kInk, "");
    Engine::UI::Text* videos = Label("Videos", body, {0.5f, 0.79f}, {1.0f, 0.86f}, 36, kInk, "");
    // Gathers the rows of the whole popup. The `choices` lambda appends to it by reference, and a
    // single binder takes the lot at the end, so a row added after that call would never be bound.
    std::vector<Line> lines = {TextLine(version, "Version", Say("Settings/Version X")), TextLine(year, "Year", Say("Settings/Year X")),
                               TextLine(played, "TimePlayed", Say("Settings/Play time X")),
                               TextLine(videos, "Videos", Say("Settings/Videos watched X"))};
    struct Choice {
        const char* key;
        const char* binding;
    };
    // One row per choice: its name and its options, the configured one ticked.
    const auto choices = [&](const char* name, const char* key, float top, std::initializer_list<Choice> options) {
        // Each row is 0.08 tall, and the callers step `top` down by 0.09, which leaves a gap of
        // 0.01.
        Engine::SceneObject* row = Element(name, body, {0.0f, top - 0.08f}, {1.0f, top});
        Text("Label", row, {0.0f, 0.0f}, {0.3f, 1.0f}, 34, key);
        float left = 0.31f;
        // The label takes the left 0.3 and the options share 0.69. Three options get 0.23 each and
        // start at 0.31, 0.54 and 0.77; four get 0.1725 each.
        const float width = 0.69f / static_cast<float>(options.size());
        for (const Choice& option : options) {
            Engine::UI::Image* chip = Panel(option.binding, row, {left, 0.08f}, {left + width - 0.01f, 0.92f}, kRow, PopupBuilders::ButtonSprite);
            chip->SetRaycastTarget(false);
            // Covers the whole chip when its option is the configured one. It is added before the
            // text, so the text is drawn on top of it.
            Engine::UI::Image* on = Panel("On", chip->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, Palette::Gold, PopupBuilders::ButtonSprite);
            on->SetRaycastTarget(false);
            // The key doubles as the visible text: "150 s" has no slash and stays as written,
            // while "Settings/None" is replaced by its translation.
            Engine::UI::Text* label = Label("Text", chip->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 32, kInk, option.key);
            // Seconds read the same in every language.
            if (std::string_view(option.key).find('/') != std::string_view::npos) SmallText(label, option.key);
            // Nothing here makes the options exclude one another; each has its own bool, and the
            // provider is what decides that one is lit.
            lines.push_back(ShownLine(on->sceneObject(), option.binding));
            left += width;
        }
    };
    choices("Game Mode", "Settings/Game mode", 0.77f,
            {{"Settings/Man only", "IsMode0"}, {"Settings/Both", "IsMode1"}, {"Settings/Chosen", "IsMode2"}});
    choices("Character", "Settings/Character", 0.68f,
            {{"Settings/None", "IsNoneSelected"}, {"Main/Man", "IsManSelected"}, {"Main/Woman", "IsWomenSelected"}});
    // The binding names are strings matched against the provider, so their spelling has to be kept
    // exactly as it is there.
    choices("Interstitial", "Settings/Adverts between", 0.59f,
            {{"Settings/None", "InterNoneSeleccted"}, {"Settings/Never", "InterNoSeleccted"}, {"150 s", "Inter150Seleccted"},
             {"300 s", "Inter300Seleccted"}});
    TextButton("Purchases", body, {0.05f, 0.39f}, {0.48f, 0.49f}, Palette::Career, "Settings/Purchases")->onClick.Bind(&info, "TogglePurchases");
    TextButton("Adverts", body, {0.52f, 0.39f}, {0.95f, 0.49f}, Palette::Social, "Settings/Adverts")->onClick.Bind(&info, "ShowMediationPopup");
    Engine::SceneObject* purchases = Element("Purchase List", body, {0.0f, 0.0f}, {1.0f, 0.37f});
    Engine::UI::Text* text = Label("Text", purchases, {0.0f, 0.0f}, {1.0f, 1.0f}, 30, kInk, "");
    // Starts at the top left, so a growing list of purchases extends downwards instead of
    // spreading from the middle.
    text->SetAlignment(Engine::UI::TextAnchor::UpperLeft);
    lines.push_back(TextLine(text, "Purchases"));
    // The popup needs the list's object itself, besides the text bound into it, as the purchases
    // are shown on request.
    info.purchases = purchases;
    BindTable(body, &info, lines);
}

// Builds two popups for the same controller: the settings and the game information that the button
// at their foot opens. Each is pushed once its own tree is finished.
void BuildSettings(PopupController& main) {
    auto* settings = PopupBuilders::PopupObject(main.sceneObject(), "Settings Popup")->AddComponent<SettingsPopup>();
    settings->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*settings, "Settings/Settings", {860.0f, 1240.0f});
    // A row of the table: the caption's key, the method a press calls, and the bool that shows the
    // setting. The last two are names resolved by string on SettingsPopup.
    struct Toggle {
        const char* key;
        const char* method;
        const char* binding;
    };
    int row = 0;
    for (const Toggle& t : {Toggle{"Settings/Sound", "ToggleSfx", "SfxEnabled"}, Toggle{"Settings/Music", "ToggleMusic", "MusicEnabled"},
                            Toggle{"Settings/Vibration", "ToggleVibrate", "VibrateEnabled"}}) {
        // Tops at 1.0, 0.84 and 0.68. The last row ends at 0.54, just above the skin row, which
        // begins at 0.50; a fourth switch would run into it.
        const float top = 1.0f - 0.16f * static_cast<float>(row++);
        // Takes "Settings/" off the key, so "Settings/Sound" names its object "Sound".
        Text(std::string(t.key).substr(9), frame.body, {0.0f, top - 0.14f}, {0.6f, top}, 52, t.key);
        Engine::UI::Button* toggle = TextButton("Switch", frame.body, {0.62f, top - 0.13f}, {1.0f, top - 0.01f}, Palette::Health, "Settings/On");
        toggle->onClick.Bind(settings, t.method);
        // The switch only shows the setting: pressing is the one way to change it.
        Engine::UI::Text* on = LabelOf(toggle);
        // Fills the same place as the button's own label, which was fetched as `on` before this
        // second text was added.
        Engine::UI::Text* off = Label("Off", toggle->sceneObject(), {0.0f, 0.0f}, {1.0f, 1.0f}, 48, {1, 1, 1, 1}, "");
        Localise(off, "Settings/Off");
        auto* face = toggle->sceneObject()->GetComponent<Engine::UI::Image>();
        auto* look = toggle->sceneObject()->AddComponent<Switcher>();
        look->bindOnEnable = false;
        // Both lists name the same three things with opposite values. Switching applies one list,
        // so anything named in only one of them would keep its look from the state before.
        look->onStates = {Switcher::Binder::Active(on->sceneObject(), true), Switcher::Binder::Colour(face, Palette::Health),
                          Switcher::Binder::Active(off->sceneObject(), false)};
        look->offStates = {Switcher::Binder::Active(on->sceneObject(), false), Switcher::Binder::Colour(face, Palette::Locked),
                           Switcher::Binder::Active(off->sceneObject(), true)};
        BindTable(toggle->sceneObject(), settings, {{look, "Switch", {t.binding}, Convert::Bool}});
    }
    BuildSkinRow(frame.body);
    Engine::UI::Text* version = Label("Version", frame.body, {0.0f, 0.18f}, {1.0f, 0.28f}, 40, kInk, "");
    BindTable(version->sceneObject(), settings, {TextLine(version, "Version")});
    TextButton("Info", frame.body, {0.15f, 0.0f}, {0.85f, 0.15f}, Palette::Career, "Settings/Game info")
        ->onClick.Bind(settings, "ShowGameInfoPopup");
    main.popups.emplace_back(settings);

    auto* info = PopupBuilders::PopupObject(main.sceneObject(), "Game Info Popup")->AddComponent<GameInfoPopup>();
    info->dismissByBackey = true;
    const PopupBuilders::Frame infoFrame = PopupBuilders::BuildFrame(*info, "Settings/Game info", {900.0f, 1500.0f});
    BuildGameInfo(*info, infoFrame.body);
    main.popups.emplace_back(info);
}

// The close control of an offer: hidden when the offer shows, back after `delay` seconds, so
// that the player reads the offer first.
DelayActivator* DelayedClose(const PopupBuilders::Frame& frame, float delay) {
    // Both components go on the frame's root and not on the close control: hiding that control
    // must not switch off the very component that brings it back.
    Engine::SceneObject* close = frame.close->sceneObject();
    auto* look = frame.root->AddComponent<Switcher>();
    look->bindOnEnable = false;
    look->onStates = {Switcher::Binder::Active(close, true)};
    look->offStates = {Switcher::Binder::Active(close, false)};
    auto* activator = frame.root->AddComponent<DelayActivator>();
    // The activator works through the switcher, whose on state shows the control. The caller
    // stores the returned activator as its popup's dismissActivator.
    activator->switcher = look;
    activator->delay = delay;
    return activator;
}

// Shows whichever product the current offer carries: texts, timer and purchase all go through
// OfferView, so no product id is fixed here, unlike in the starter pack.
void BuildSpecialOffer(PopupController& main) {
    Engine::SceneObject* object = PopupBuilders::PopupObject(main.sceneObject(), "Special Offer Popup");
    auto* popup = object->AddComponent<SpecialOfferPopup>();
    popup->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*popup, "Offer/Special offer", {900.0f, 1000.0f});
    auto* view = object->AddComponent<OfferView>();
    popup->view = view;
    // The popup's binders read through the offer's product pointer.
    BindableObjects::Register<Inventory::Product>();
    popup->dismissActivator = DelayedClose(frame, 2.0f);
    Engine::UI::Text* title = Label("Product", frame.body, {0.0f, 0.6f}, {1.0f, 1.0f}, 48, kInk, "");
    // The timer and the "Last chance" caption share one place. LastChance hides the first and
    // shows the second.
    Engine::UI::Text* timer = Label("Timer", frame.body, {0.0f, 0.42f}, {1.0f, 0.58f}, 40, Palette::Social, "");
    Engine::UI::Text* last = Text("Last chance", frame.body, {0.0f, 0.42f}, {1.0f, 0.58f}, 44, "Offer/Last chance!");
    Engine::UI::Button* buy = TextButton("Buy", frame.body, {0.2f, 0.05f}, {0.8f, 0.35f}, Palette::Health, "");
    buy->onClick.Bind(view, "Purchase");
    // Product texts and the last-chance state are bound with flag 1. The remaining time has its
    // own table below with all flags, so it can be refreshed without these rows.
    BindTable(object, view,
              {{title, "text", {"Product", "LocalizedDescription"}, Convert::String},
               {LabelOf(buy), "text", {"Product", "LocalizedPriceString"}, Convert::String},
               ShownLine(last->sceneObject(), "LastChance"), ShownLine(timer->sceneObject(), "LastChance", true)},
              1);
    BindTable(object, view, {TextLine(timer, "RemainingString", Say("Offer/Ends in X"))});
    main.popups.emplace_back(popup);
}

void BuildStarterPack(PopupController& main) {
    Engine::SceneObject* object = PopupBuilders::PopupObject(main.sceneObject(), "Starter Pack Popup");
    auto* starter = object->AddComponent<StarterPackPopup>();
    starter->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*starter, "Offer/Starter pack", {900.0f, 900.0f});
    starter->dismissActivator = DelayedClose(frame, 2.0f);
    Text("Contents", frame.body, {0.0f, 0.45f}, {1.0f, 1.0f}, 52, "Offer/150 diamonds and an hour of x10 income");
    Engine::UI::Button* buy = TextButton("Buy", frame.body, {0.2f, 0.0f}, {0.8f, 0.3f}, Palette::Health, "");
    // Serves two purposes: it ties the button to the product's id and provides the localised price
    // shown on it. The id is the same one the shop's first card uses.
    auto* product = buy->sceneObject()->AddComponent<ProductButton>();
    product->productId = "starter_pack";
    BindTable(buy->sceneObject(), product, {TextLine(LabelOf(buy), "LocalizedPriceString")});
    // The default priority runs before the purchase effects' 100: the popup is gone before the
    // pack's rewards are pushed, so closing them never brings it back.
    OnPurchase(object, starter, 0,
               [](StarterPackPopup& popup, Vesk::EventType type, const Engine::Any& data) { popup.OnPurchaseSuccess(type, data); });
    main.popups.emplace_back(starter);
}

}  // namespace

// Fills the body of a popup that already exists; the caller owns and registers it. The question
// and the thanks lie on top of each other, and one switcher shows either: on for the question, off
// for the thanks.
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
        // Five stars at steps of 0.196, each 0.17 wide: the first starts at 0.02 and the last ends
        // at 0.974.
        const float left = 0.02f + 0.196f * static_cast<float>(i);
        Engine::UI::Image* star = Panel("Star" + std::to_string(i), rate, {left, 0.3f}, {left + 0.17f, 0.58f}, kStarOff,
                                        "art:Icons/Star");
        star->SetType(Engine::UI::Image::Type::Simple);
        auto* button = star->sceneObject()->AddComponent<Engine::UI::Button>();
        button->SetTargetGraphic(star);
        auto* look = star->sceneObject()->AddComponent<Switcher>();
        // Star colours change only when the popup calls these switchers. Until then a star shows
        // kStarOff, the colour it was created with and also its off colour.
        look->bindOnEnable = false;
        look->onStates = {Switcher::Binder::Colour(star, Palette::Gold)};
        look->offStates = {Switcher::Binder::Colour(star, kStarOff)};
        // The five stars share one handler, and the star's own object goes along as the argument
        // to tell them apart.
        button->onClick.Bind(&rating, "OnStarButtonClicked", Engine::Any(star->sceneObject()));
        // Pushed from left to right, so index i in the list is the star at position i + 1.
        rating.stars.emplace_back(look);
    }
    TextButton("Rate", rate, {0.2f, 0.0f}, {0.8f, 0.25f}, Palette::Health, "Rating/Rate")->onClick.Bind(&rating, "OnRateButtonPressed");
    Text("Thanks", thanks, {0.0f, 0.3f}, {1.0f, 0.8f}, 52, "Rating/Thank you for your feedback!");
}

// Only picks and confirms: each swatch calls OnPressed on its own component, and the Select button
// calls the popup. As with the rating, the popup itself is made and registered by the caller.
void BuildSkinColor(SkinColorPopup& popup, Engine::SceneObject* body) {
    struct Choice {
        SkinColor color;
        const char* key;
        Engine::Color look;
        float left;
    };
    // The swatches run from 0.05 to 0.45 and from 0.55 to 0.95, mirrored about the middle of the
    // body.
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
        // The component gets the tick's object itself, so it can show and hide it as the choice
        // moves between the swatches.
        choice->tick = tick->sceneObject();
        button->onClick.Bind(choice, "OnPressed");
        // Ink on the light swatch, white on the dark one.
        const Engine::Color nameColor =
            Palette::Contrast(c.look, Engine::Color(1.0f, 1.0f, 1.0f, 1.0f)) >= 4.5f ? Engine::Color(1.0f, 1.0f, 1.0f, 1.0f) : kInk;
        SmallText(Label("Name", swatch->sceneObject(), {0.0f, 0.0f}, {1.0f, 0.3f}, 40, nameColor, c.key), c.key);
    }
    TextButton("Select", body, {0.25f, 0.0f}, {0.75f, 0.28f}, Palette::Health, "Main/Select")->onClick.Bind(&popup, "OnSelectPressed");
}

// Fills the main controller's list in this order: shop, settings, game information, starter pack,
// special offer, and the requirement for switching worlds. The last is short enough to be built on
// the spot: it only explains, and has no button beyond those of its frame.
void BuildMainPopups(PopupController& main) {
    BuildShop(main);
    BuildSettings(main);
    BuildStarterPack(main);
    BuildSpecialOffer(main);
    auto* requirement = PopupBuilders::PopupObject(main.sceneObject(), "Switch World Req Popup")->AddComponent<SwitchWorldReqPopup>();
    requirement->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*requirement, "World/A new life", {860.0f, 620.0f});
    Text("Text", frame.body, {0.0f, 0.0f}, {1.0f, 1.0f}, 48, "World/Unlock the Career aspect to start a new life");
    main.popups.emplace_back(requirement);
}

// The VIP popups go to the separate top controller, not to the main list. The first sells the
// subscription, the second hands out what it brings.
void BuildTopPopups(TopPopupController& top) {
    Engine::SceneObject* vipObject = PopupBuilders::PopupObject(top.sceneObject(), "Vip Popup");
    auto* vip = vipObject->AddComponent<VipPopup>();
    vip->dismissByBackey = true;
    const PopupBuilders::Frame frame = PopupBuilders::BuildFrame(*vip, "VIP/VIP", {900.0f, 1100.0f});
    Text("Offer", frame.body, {0.0f, 0.4f}, {1.0f, 1.0f}, 48, "VIP/Double income in every world, daily diamonds and gold, a new style every week");
    Engine::UI::Button* subscribe = TextButton("Subscribe", frame.body, {0.2f, 0.0f}, {0.8f, 0.25f}, Palette::Gold, "VIP/Subscribe");
    auto* product = subscribe->sceneObject()->AddComponent<ProductButton>();
    product->productId = "vip";
    // What the subscription costs and how often, under the button's word.
    Engine::UI::Text* word = LabelOf(subscribe);
    // Lifts the lower edge of the button's own word to 0.45, so that the price line added next has
    // the lower part of the button to itself.
    PopupBuilders::RectOf(word->sceneObject())->SetAnchorMin({0.0f, 0.45f});
    Engine::UI::Text* price = Label("Price", subscribe->sceneObject(), {0.0f, 0.05f}, {1.0f, 0.5f}, 34, {1, 1, 1, 1}, "");
    BindTable(subscribe->sceneObject(), product, {TextLine(price, "LocalizedPriceString", Say("VIP/X a week after a free trial"))});
    OnPurchase(vipObject, vip, 0, [](VipPopup& popup, Vesk::EventType type, const Engine::Any& data) { popup.OnPurchased(type, data); });
    top.popups.emplace_back(vip);

    Engine::SceneObject* rewardObject = PopupBuilders::PopupObject(top.sceneObject(), "Vip Reward Popup");
    auto* reward = rewardObject->AddComponent<VipRewardPopup>();
    reward->dismissByBackey = true;
    const PopupBuilders::Frame rewardFrame = PopupBuilders::BuildFrame(*reward, "VIP/Your rewards", {900.0f, 1000.0f});
    // The subscription view is placed on the popup's own object and handed over at once, so the
    // popup need not search for it.
    reward->subscriptionView = rewardObject->AddComponent<Vesk::SubscriptionView>();
    // One claim at a time: the weekly style first, then the daily diamonds and gold.
    Engine::SceneObject* weekly = Element("Weekly", rewardFrame.body, {0.0f, 0.0f}, {1.0f, 1.0f});
    Text("Style", weekly, {0.0f, 0.82f}, {1.0f, 1.0f}, 44, "VIP/This week's style");
    // The style's icon is a white glyph: a dark disc behind it keeps it apart from the white panel.
    Engine::SceneObject* disc = Panel("Backdrop", weekly, {0.3f, 0.34f}, {0.7f, 0.8f}, Palette::Ink, PopupBuilders::CircleSprite)->sceneObject();
    disc->GetComponent<Engine::UI::Image>()->SetType(Engine::UI::Image::Type::Simple);
    // The area given is not square in general; keeping the aspect makes the disc a circle instead
    // of an oval.
    disc->GetComponent<Engine::UI::Image>()->SetPreserveAspect(true);
    auto* icon = Panel("Icon", weekly, {0.36f, 0.39f}, {0.64f, 0.75f}, {1, 1, 1, 1})->sceneObject()->GetComponent<Engine::UI::Image>();
    icon->SetType(Engine::UI::Image::Type::Simple);
    TextButton("Claim", weekly, {0.2f, 0.05f}, {0.8f, 0.3f}, Palette::Gold, "VIP/Claim weekly")->onClick.Bind(reward, "ClaimWeekly");
    // Takes the same area as the weekly view, and the closing message lies across both. The three
    // bools in the table below decide which of them is seen.
    Engine::SceneObject* daily = Element("Daily", rewardFrame.body, {0.0f, 0.0f}, {1.0f, 1.0f});
    Engine::UI::Text* gems = Label("Gems", daily, {0.0f, 0.66f}, {1.0f, 0.9f}, 56, Palette::DiamondInk, "");
    Engine::UI::Text* gold = Label("Gold", daily, {0.0f, 0.42f}, {1.0f, 0.66f}, 56, kInk, "");
    TextButton("Claim", daily, {0.2f, 0.05f}, {0.8f, 0.3f}, Palette::Diamond, "VIP/Claim daily")->onClick.Bind(reward, "ClaimDaily");
    Engine::UI::Text* done = Text("Done", rewardFrame.body, {0.0f, 0.3f}, {1.0f, 0.7f}, 48, "VIP/All rewards claimed");
    reward->claimLocator = daily->transform();
    // Bound on the popup's object, above the views it switches, so hiding a view never stops the
    // binder. The icon is bound as a string naming the sprite.
    BindTable(rewardObject, reward,
              {ShownLine(weekly, "EnableWeekly"), ShownLine(daily, "EnableDaily"), ShownLine(done->sceneObject(), "NoMoreReward"),
               {icon, "sprite", {"WeeklyStyleIcon"}, Convert::String}, TextLine(gems, "DailyGems", Say("VIP/X diamonds")),
               TextLine(gold, "DailyGold", Say("VIP/X gold"))});
    top.popups.emplace_back(reward);
}

// Lays out the row as fifths with small gaps: settings from 0, shop from 0.2, boosters from 0.4,
// starter pack from 0.6, and the world buttons from 0.8 to the end. The timed offer has a holder
// of its own below the row.
void BuildOpeners(Engine::SceneObject* canvas) {
    Engine::SceneObject* bar = Element("Openers", canvas, {0.02f, 0.85f}, {0.98f, 0.92f});
    PopupBuilders::BelowTheHeaderOnSquatScreens(bar);
    Engine::UI::Button* settings = SmallButton("Settings", bar, {0.0f, 0.0f}, {0.18f, 1.0f}, Palette::Locked, "Main/Settings");
    // Bound through a member pointer, so the compiler notices a rename; the handlers bound by name
    // elsewhere in these builders have no such check.
    settings->onClick.AddListener<&SettingsButton::OnPressed>(settings->sceneObject()->AddComponent<SettingsButton>());
    struct Opener {
        const char* name;
        const char* key;
        ShopPopup::Location location;
        float left;
    };
    // The products tab shows its booster section without scrolling, so "Boosters" opens the shop's
    // boost tab: opening on the products would look the same as "Shop".
    for (const Opener& o : {Opener{"Shop", "Main/Shop", {0, 0}, 0.2f}, Opener{"Boosters", "Main/Boosters", {1, 0}, 0.4f}}) {
        Engine::UI::Button* button = SmallButton(o.name, bar, {o.left, 0.0f}, {o.left + 0.18f, 1.0f}, Palette::Diamond, o.key);
        auto* opener = button->sceneObject()->AddComponent<ShopOpenerButton>();
        // The first number is the tab's index in the order BuildShop lists its pages.
        opener->location = o.location;
        button->onClick.Bind(opener, "OnPressed");
    }
    Engine::UI::Button* starter = SmallButton("StarterPack", bar, {0.6f, 0.0f}, {0.78f, 1.0f}, Palette::Social, "Main/Offer");
    auto* starterOpener = starter->sceneObject()->AddComponent<StarterPackOpenerButton>();
    starter->onClick.Bind(starterOpener, "Open");
    // The timed offer's button stands just below the row while its offer runs.
    Engine::SceneObject* offerHolder = Element("Special Offer", canvas, {0.62f, 0.79f}, {0.80f, 0.845f});
    PopupBuilders::BelowTheHeaderOnSquatScreens(offerHolder);
    auto* offerButton = offerHolder->AddComponent<OfferButton>();
    Engine::UI::Button* sale = SmallButton("Sale", offerHolder, {0.0f, 0.0f}, {1.0f, 1.0f}, Palette::Social, "Main/Sale");
    sale->onClick.AddListener<&OfferButton::OpenOffer>(offerButton);
    // Its anchors run from -0.6 to 0, so the time hangs below the button's lower edge.
    Engine::UI::Text* remaining = Label("Timer", sale->sceneObject(), {0.0f, -0.6f}, {1.0f, 0.0f}, 30, {1, 1, 1, 1}, "");
    BindTable(offerHolder, offerButton, {TextLine(remaining, "RemainingString")}, 2);
    // Only the button is the content to be shown or hidden. The holder with the component, the
    // binder and the world listener stays active, so it can bring the button back when an offer
    // starts.
    offerButton->content = sale->sceneObject();
    // The lambda holds a reference, so a world change that arrives after the button is destroyed
    // finds null and does nothing.
    const Engine::Ref<OfferButton> follows(offerButton);
    offerHolder->AddComponent<WorldSetListener>()->listener.AddListener(offerHolder, "OnWorldChanged", [follows](Vesk::World*) {
        if (OfferButton* live = follows.Get()) live->OnWorldChanged();
    });

    Engine::SceneObject* worlds = Element("World Buttons", bar, {0.8f, 0.0f}, {1.0f, 1.0f});
    auto* buttons = worlds->AddComponent<WorldButtons>();
    const Universe* universe = Engine::Resources::Load<Universe>("Universe");
    // Leaves the world area empty, and without a listener, when there is nothing to switch
    // between. It also guarantees at least one world for the clamp and the indexing below.
    if (!universe || universe->allWorlds.empty()) return;
    // The world the universe starts a new player in (the chosen one in the selective mode).
    std::size_t home = 0;
    if (Configuration::GameMode() == GameMode::Selective) {
        // Forces the configured gender into the valid indices: with two worlds, -1 becomes 0 and 5
        // becomes 1. The list is known not to be empty, so the upper bound is at least 0.
        home = static_cast<std::size_t>(std::clamp<std::int32_t>(Configuration::SelectedGender(), 0,
                                                                 static_cast<std::int32_t>(universe->allWorlds.size()) - 1));
    }
    // One button per world, all filling the same area. They are told apart by target world, not by
    // position, and WorldButtons on their parent is informed of each world set.
    for (std::size_t i = 0; i < universe->allWorlds.size(); ++i) {
        Engine::UI::Button* button =
            SmallButton("To World" + std::to_string(i + 1), worlds, {0.0f, 0.0f}, {1.0f, 1.0f}, Palette::Career, i == 0 ? "World/Him" : "World/Her");
        auto* to = button->sceneObject()->AddComponent<SwitchWorldButton>();
        to->targetWorld = universe->allWorlds[i];
        // The other life opens with the Career aspect of the world the player began in, as the
        // requirements popup says. Both buttons ask for that one aspect, so a player who has
        // crossed over can always go back.
        if (const Vesk::World* start = universe->allWorlds[home].Get()) to->requireAspect = Engine::Ref<::Aspect>(start->AspectCareer());
        // A star calls for the first visit once the way is open.
        if (!Engine::UI::Sprite::Find("icon:star")) Engine::UI::Sprite::Register("icon:star", Engine::UI::Sprite::Glyph("star"));
        // The anchors reach past 1, so the star sticks out over the button's upper right corner.
        Engine::UI::Image* star = Panel("New", button->sceneObject(), {0.7f, 0.6f}, {1.05f, 1.2f}, Palette::Gold);
        star->SetSprite("icon:star");
        // Shrinks to 0.8 in half a second and grows back, over and over: -1 means no end, and Yoyo
        // reverses every other run.
        Engine::Tween::LocalScale(*star->transform(), 0.8f, 0.5f).SetLoops(-1, Engine::Tween::LoopType::Yoyo);
        star->SetRaycastTarget(false);
        to->animationObj = Engine::Ref<Engine::SceneObject>(star->sceneObject());
        // Hidden at first; the button's component holds it as animationObj and can show it when
        // the visit is due.
        star->sceneObject()->SetActive(false);
        button->onClick.Bind(to, "OnPressed");
    }
    auto* follow = worlds->AddComponent<WorldSetListener>();
    follow->listener.Bind(Engine::Ref<Engine::Object>(buttons), "OnWorldSet");
}

// Creates two objects without a parent, so their work does not hang on any popup being open. The
// trigger gets its subscription view before it starts listening for purchases, so the view is
// there when the first event arrives.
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

/*
 * Feeds the binders of one shop cell from a customisation item and turns its two buttons into
 * wearing or buying that item. The getters work out their answers from the item at each call and
 * store nothing, so a change shows up once Raise sends the data-changed signal. AddListeners ties
 * that signal to the item's bought state, its manager's selection and the diamond balance, and
 * RemoveListeners undoes it; both follow the view's enabled state. The videoing flag is shared by
 * all cells.
 */
#include "presentation/custom/CustomizationView.h"

#include "economy/items/Aspect.h"
#include "economy/items/LivingLife.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/events/EventDispatcher.h"
#include "platform/runtime/Reflection.h"
#include "presentation/custom/Customization.h"
#include "services/ads/Mediation.h"
#include "services/analytics/Analytics.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(CustomizationView) {
    using R = CustomizationView;
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    reflect.Property("Customization", &R::GetCustomization);
    ENGINE_PROPERTY(HasGroupIcon);
    ENGINE_PROPERTY(GroupIcon);
    ENGINE_PROPERTY(HasBuyButton);
    ENGINE_PROPERTY(Affordable);
    ENGINE_PROPERTY(VisibleIcon);
    ENGINE_METHOD(OnPressed);
    ENGINE_METHOD(OnBuyPressed);
    ENGINE_METHOD(BindInit);
    ENGINE_METHOD(BindDynamic);
    ENGINE_METHOD(BindAll);
}

namespace {
const std::vector<std::string> kFilters = {"init", "dynamic"};

// Adding and removing each build a new handler here, so both name the same method and view and the
// removal matches what was added.
Vesk::EventDispatcher::Handler DiamondHandler(CustomizationView* view) {
    return Vesk::EventDispatcher::Handler::Bind<&CustomizationView::OnDiamondChanged>(view);
}

void PlayButtonSound() {
    if (SoundManager* sounds = SoundManager::Instance()) sounds->PlayButtonSound();
}

// Wears the item when it has a manager.
void Wear(Customization& item) {
    if (CustomizationManager* manager = item.Manager()) manager->SetSelected(&item);
}
}  // namespace

CustomizationView::~CustomizationView() = default;

std::optional<std::type_index> CustomizationView::GetDataType() { return std::type_index(typeid(CustomizationView)); }

Engine::Any CustomizationView::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& CustomizationView::BindingFilters() const { return kFilters; }

bool CustomizationView::HasGroupIcon() const {
    const Customization* item = customization.Get();
    return item && item->targetRoomType != RoomType::None;
}

Engine::MediaRef CustomizationView::GroupIcon() const {
    const Customization* item = customization.Get();
    Vesk::World* world = Vesk::World::Current();
    if (!item || !world) return {};
    if (item->targetRoomType == RoomType::Living) {
        LivingLife* living = world->LivingLife();
        return living ? living->iconOff : Engine::MediaRef();
    }
    // The other room types are cast straight to AspectType, so the two enums must keep matching
    // numbers, or a cell would show another room's icon.
    Aspect* aspect = world->GetAspect(static_cast<AspectType>(item->targetRoomType));
    return aspect ? aspect->iconOff : Engine::MediaRef();
}

// A locked VIP item gets no buy button, and VisibleIcon is false for it too; a plain item not yet
// bought has both.
bool CustomizationView::HasBuyButton() const {
    const Customization* item = customization.Get();
    return item && !item->isVip && !item->isDefault && !item->IsBought();
}

bool CustomizationView::Affordable() const {
    const Customization* item = customization.Get();
    // No item, or a price of zero or less, counts as affordable, which lets OnBuyPressed reach its
    // video branch. With a price of 50, a balance of 50 is enough and 49 is not.
    if (!item || !(item->diamondCost > 0.0)) return true;
    Universe* universe = Universe::Instance();
    return universe && universe->Diamond() >= item->diamondCost;
}

bool CustomizationView::VisibleIcon() const {
    const Customization* item = customization.Get();
    return item && (!item->isVip || item->isDefault || item->IsBought());
}

void CustomizationView::SetCustomizatation(Customization* item) {
    if (isActiveAndEnabled()) RemoveListeners();
    customization = Engine::Ref<Customization>(item);
    Raise(1);
    // The signal runs outside handlers, so the enabled state is read again. If one of them set
    // another item, the second removal clears those listeners before the current item gets its
    // own.
    if (isActiveAndEnabled()) {
        RemoveListeners();
        AddListeners();
    }
}

void CustomizationView::OnPressed() {
    Customization* item = customization.Get();
    if (item && item->IsBought() && item->Manager()) Wear(*item);
    PlayButtonSound();
}

void CustomizationView::OnBuyPressed() {
    Customization* item = customization.Get();
    if (item && !item->IsBought() && Affordable()) {
        if (item->diamondCost > 0.0) {
            Universe* universe = Universe::Instance();
            if (universe && universe->Diamond() >= item->diamondCost) {
                universe->SetDiamond(universe->Diamond() - item->diamondCost);
                item->SetIsBought(true);
                Wear(*item);
            }
        } else if (!videoing) {
            // Set before the advert is requested: if a callback came at once, setting the flag
            // afterwards would leave it on and block the video in all cells.
            videoing = true;
            Analytics::OnVideoAttempt(Mediation::RewardType::Customization);
            // The callbacks hold the item and not the view, so the reward goes to the item that
            // was pressed even if the cell shows another one by then.
            Engine::Ref<Customization> bought(item);
            Mediation::ShowRewardedVideoIfAvailable(
                Mediation::RewardType::Customization,
                [bought] {
                    videoing = false;
                    if (Customization* rewarded = bought.Get()) {
                        rewarded->SetIsBought(true);
                        Wear(*rewarded);
                    }
                },
                [] { videoing = false; }, [] { videoing = false; });
        }
    }
    PlayButtonSound();
}

void CustomizationView::BindInit() { Raise(1); }
void CustomizationView::BindDynamic() { Raise(1); }
// 0xFFFF sets the low 16 bits, which include the single bit the other two send.
void CustomizationView::BindAll() { Raise(0xFFFF); }

void CustomizationView::Raise(std::int32_t mask) { OnDataChangedEvent.Invoke(this, mask, GetData()); }

void CustomizationView::OnEnable() {
    RemoveListeners();
    AddListeners();
}

void CustomizationView::OnDisable() { RemoveListeners(); }

void CustomizationView::AddListeners() {
    if (Customization* item = customization.Get()) {
        listenedItem = customization;
        item->OnBoughtChanged.Add<&CustomizationView::BindDynamic>(this);
        if (CustomizationManager* manager = item->Manager()) {
            listenedManager = Engine::Ref<CustomizationManager>(manager);
            manager->OnSelectedChanged.Add<&CustomizationView::BindDynamic>(this);
        }
    }
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::DiamondChanged, DiamondHandler(this), 0);
    busListening = true;
}

// May run with nothing added, as on the first OnEnable: empty references and a false busListening
// skip the removals. Resetting all three makes a second call do nothing.
void CustomizationView::RemoveListeners() {
    if (Customization* item = listenedItem.Get()) item->OnBoughtChanged.Remove<&CustomizationView::BindDynamic>(this);
    if (CustomizationManager* manager = listenedManager.Get()) {
        manager->OnSelectedChanged.Remove<&CustomizationView::BindDynamic>(this);
    }
    listenedItem = {};
    listenedManager = {};
    if (busListening) Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::DiamondChanged, DiamondHandler(this));
    busListening = false;
}

void CustomizationView::OnDiamondChanged(Vesk::EventType, const Engine::Any&) { Raise(1); }

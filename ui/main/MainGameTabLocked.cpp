/*
 * Presents one locked aspect to the UI bindings and carries out its purchase. The bound values are
 * computed from _aspect on demand, so a change of aspect, unlock flag or gold needs only a Raise
 * for the bindings to read them again. SetAspect moves the unlock subscription from the old aspect
 * to the new one, while Init starts the gold subscription that OnDestroy ends. A purchase spends
 * the gold, sets the unlock flag and then asks for the aspect's room.
 */
#include "ui/main/MainGameTabLocked.h"

#include "economy/items/Aspect.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/localization/T.h"
#include "foundation/binding/DataConverter.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "presentation/rooms/RoomType.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "services/analytics/Analytics.h"
#include "ui/main/MainScreenSounds.h"

ENGINE_REFLECT(MainGameTabLocked) {
    reflect.Base<UIViewBase>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(Visible);
    ENGINE_PROPERTY(HideOtherCanvasFloat);
    ENGINE_PROPERTY(RibbonLabel);
    ENGINE_PROPERTY(BottomText);
    ENGINE_PROPERTY(UnlockCost);
    ENGINE_PROPERTY(Unlockable);
    ENGINE_PROPERTY(Icon);
    ENGINE_PROPERTY(Aspect);
    ENGINE_METHOD(OnUnlockPressed);
    ENGINE_METHOD(BindAll);
    ENGINE_METHOD(BindDynamic);
    ENGINE_METHOD(OnAspectChanged);
}

MainGameTabLocked::~MainGameTabLocked() = default;

void MainGameTabLocked::Init() {
    auto& bus = Vesk::EventDispatcher::Instance();
    const auto handler = Vesk::EventDispatcher::Handler::Bind<&MainGameTabLocked::OnGoldChanged>(this);
    // Removing before adding keeps a single listener even if Init runs again.
    bus.RemoveListener(Vesk::EventType::GoldChanged, handler);
    bus.AddListener(Vesk::EventType::GoldChanged, handler, 0);
    listensToGold = true;
}

void MainGameTabLocked::OnDestroy() {
    if (listensToGold) {
        Vesk::EventDispatcher::Instance().RemoveListener(
            Vesk::EventType::GoldChanged, Vesk::EventDispatcher::Handler::Bind<&MainGameTabLocked::OnGoldChanged>(this));
        listensToGold = false;
    }
    if (::Aspect* old = _aspect.Get()) old->IsUnlocked().OnValueChanged.Remove<&MainGameTabLocked::OnAspectUnlockChanged>(this);
    _aspect = {};
}

void MainGameTabLocked::SetAspect(::Aspect* aspect) {
    // The old aspect must be left before _aspect is overwritten, since that reference is the way
    // back to its event.
    if (::Aspect* old = _aspect.Get()) old->IsUnlocked().OnValueChanged.Remove<&MainGameTabLocked::OnAspectUnlockChanged>(this);
    _aspect = Engine::Ref<::Aspect>(aspect);
    if (aspect) {
        aspect->IsUnlocked().OnValueChanged.Remove<&MainGameTabLocked::OnAspectUnlockChanged>(this);
        aspect->IsUnlocked().OnValueChanged.Add<&MainGameTabLocked::OnAspectUnlockChanged>(this);
    }
    // Raised for a null aspect too, so that bindings see Visible turn false.
    Raise(0xFFFF);
}

bool MainGameTabLocked::Visible() const {
    const ::Aspect* aspect = _aspect.Get();
    return aspect && !aspect->IsUnlocked().value();
}

std::string MainGameTabLocked::RibbonLabel() const {
    const ::Aspect* aspect = _aspect.Get();
    return aspect ? DataConverter::ToUpper(aspect->DisplayName()) : std::string();
}

std::string MainGameTabLocked::BottomText() const {
    const ::Aspect* aspect = _aspect.Get();
    const std::string name = aspect ? DataConverter::ToUpper(aspect->DisplayName()) : std::string();
    return Engine::Format("{0} {1}", T::_("Common/Unlock").value_or(""), name);
}

Vesk::SecuredDouble MainGameTabLocked::UnlockCost() const {
    const ::Aspect* aspect = _aspect.Get();
    return aspect ? aspect->unlockCost : Vesk::SecuredDouble(0.0);
}

// Gold equal to the cost is enough: a cost of 100 is met by 100 but not by 99. An aspect that is
// already unlocked is not ruled out here; OnUnlockPressed tests that itself.
bool MainGameTabLocked::Unlockable() const {
    ::Aspect* aspect = _aspect.Get();
    if (!aspect) return false;
    Vesk::World* world = aspect->World().Get();
    return world && world->Gold() >= aspect->unlockCost;
}

std::string MainGameTabLocked::Icon() const {
    const ::Aspect* aspect = _aspect.Get();
    return aspect ? aspect->iconLocked.name : std::string();
}

void MainGameTabLocked::OnUnlockPressed() {
    ::Aspect* aspect = _aspect.Get();
    // Unlockable() also proves that the aspect's world exists, which the SpendGold line relies on.
    if (!aspect || aspect->IsUnlocked().value() || !Unlockable()) return;
    // The steps below can lead to another selection, which replaces _aspect through SetAspect; the
    // local reference still names the bought aspect for analytics.
    Engine::Ref<::Aspect> keep(aspect);
    aspect->World().Get()->SpendGold(aspect->unlockCost);
    aspect->IsUnlocked().SetValue(true);
    if (UniverseController* controller = UniverseController::Current()) {
        if (::VisualWorld* visual = controller->visualWorld()) {
            // The cast requires RoomType and AspectType to give the same number to matching
            // entries.
            if (RoomController* rooms = visual->rooms()) rooms->SelectRoom(static_cast<RoomType>(aspect->AspectType()), true);
        }
    }
    if (keep) Analytics::OnAspectUnlocked(*keep);
    MainScreenSounds::Button();
}

Engine::Any MainGameTabLocked::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& MainGameTabLocked::BindingFilters() const {
    // The order sets the flag bits: "default" is 1 and "dynamic" is 2, the value BindDynamic
    // raises.
    static const std::vector<std::string> filters{"default", "dynamic"};
    return filters;
}

void MainGameTabLocked::Raise(std::int32_t flags) { OnDataChangedEvent.Invoke(this, flags, BindableObjects::Box(this)); }

/*
 * Presents one availability condition to data binding and answers a press by guiding the player to
 * the generator it names. SetRequirement stores the entry with its owner and the conditions it
 * came from, notifies the binding and subscribes to the met flag, whose changes come back through
 * BindDefault. The getters and OnPressed reach the entry through Requirement, which returns it
 * only while it is still listed, so once it is gone they give empty or false results or do
 * nothing.
 */
#include "ui/main/RequirementView.h"

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/localization/T.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/MainScreenSounds.h"
#include "ui/main/SimpleTooltip.h"

ENGINE_REFLECT(RequirementView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(Desc);
    ENGINE_PROPERTY(IsMet);
    reflect.Property("DifferentTab", &RequirementView::IsDifferentTab);
    ENGINE_PROPERTY(DifferentTabIcon);
    ENGINE_METHOD(OnPressed);
    ENGINE_METHOD(BindDefault);
    ENGINE_METHOD(BindAll);
}

// Leave clears the entry, so when OnDestroy has already run it, this second call finds nothing to
// unsubscribe.
RequirementView::~RequirementView() { Leave(); }

void RequirementView::OnDestroy() { Leave(); }

RequirementView::Entry* RequirementView::Requirement() const {
    // The owner is tested before conditions is followed, because a raw pointer cannot tell whether
    // its target still exists.
    if (!entry || !owner || !conditions || !conditions->Entries()) return nullptr;
    for (const auto& listed : *conditions->Entries()) {
        // Only addresses are compared, so a stale entry is not dereferenced here.
        if (listed.get() == entry) return entry;
    }
    return nullptr;
}

void RequirementView::Leave() {
    // The entry belongs to its owner's conditions, which may be gone or rebuilt by now.
    if (Entry* live = Requirement()) live->IsMet().OnValueChanged.Remove<&RequirementView::BindDefault>(this);
    entry = nullptr;
    owner = {};
    conditions = nullptr;
}

void RequirementView::SetRequirement(Entry* requirement, Engine::Object* newOwner, const AvailableConditions* newConditions) {
    // The old entry must be left while its owner and conditions are still stored, since
    // Requirement needs them to find it.
    Leave();
    entry = requirement;
    owner = Engine::Ref<Engine::Object>(newOwner);
    conditions = newConditions;
    // Raised even for a null requirement, so listeners learn that the chip has become empty.
    Raise(1);
    if (Entry* live = Requirement()) {
        live->IsMet().OnValueChanged.Remove<&RequirementView::BindDefault>(this);
        live->IsMet().OnValueChanged.Add<&RequirementView::BindDefault>(this);
    }
}

std::string RequirementView::Desc() const {
    const Entry* live = Requirement();
    return live ? live->desc() : std::string();
}

bool RequirementView::IsMet() const {
    const Entry* live = Requirement();
    return live && live->IsMet().value();
}

std::string RequirementView::DifferentTabIcon() const {
    const Entry* live = Requirement();
    Generator* generator = live ? live->GeneratorRef().Get() : nullptr;
    ::Aspect* aspect = generator ? generator->Aspect() : nullptr;
    return aspect ? aspect->iconOff.name : std::string();
}

void RequirementView::OnPressed() {
    const Entry* live = Requirement();
    Generator* generator = live ? live->GeneratorRef().Get() : nullptr;
    if (!generator) return;
    if (DifferentTab) {
        ::Aspect* aspect = generator->Aspect();
        // When the lookup yields no text, the fallback pattern joins the names, so generator A in
        // tab B reads "A / B".
        const std::string text = Engine::Format(T::_("Main/Level up {0} in {1} tab").value_or("{0} / {1}"),
                                                generator->DisplayName(), aspect ? aspect->DisplayName() : std::string());
        if (SimpleTooltip* tooltip = SimpleTooltip::Current()) tooltip->Show(text, transform()->position());
    } else {
        MainGameTabAspect* page = GetComponentInParent<MainGameTabAspect>(true);
        if (!page) return;
        page->ScrollTo(generator);
    }
    MainScreenSounds::Button();
}

Engine::Any RequirementView::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& RequirementView::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void RequirementView::Raise(std::int32_t flags) { OnDataChangedEvent.Invoke(this, flags, BindableObjects::Box(this)); }

#include "ui/main/RequirementView.h"

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/localization/T.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/MainScreenSounds.h"

ENGINE_REFLECT(RequirementView) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    reflect.Property("Desc", &RequirementView::Desc);
    reflect.Property("IsMet", &RequirementView::IsMet);
    reflect.Property("DifferentTab", &RequirementView::IsDifferentTab);
    reflect.Property("DifferentTabIcon", &RequirementView::DifferentTabIcon);
    reflect.Method("OnPressed", &RequirementView::OnPressed);
    reflect.Method("BindDefault", &RequirementView::BindDefault);
    reflect.Method("BindAll", &RequirementView::BindAll);
}

RequirementView::~RequirementView() { Leave(); }

void RequirementView::OnDestroy() { Leave(); }

void RequirementView::Leave() {
    if (entry) entry->IsMet().OnValueChanged.Remove<&RequirementView::BindDefault>(this);
}

void RequirementView::SetRequirement(Entry* requirement) {
    Leave();
    entry = requirement;
    Raise(1);
    if (entry) {
        entry->IsMet().OnValueChanged.Remove<&RequirementView::BindDefault>(this);
        entry->IsMet().OnValueChanged.Add<&RequirementView::BindDefault>(this);
    }
}

std::string RequirementView::DifferentTabIcon() const {
    Generator* generator = entry ? entry->GeneratorRef().Get() : nullptr;
    ::Aspect* aspect = generator ? generator->Aspect() : nullptr;
    return aspect ? aspect->iconOff.name : std::string();
}

void RequirementView::OnPressed() {
    Generator* generator = entry ? entry->GeneratorRef().Get() : nullptr;
    if (!generator) return;
    if (DifferentTab) {
        ::Aspect* aspect = generator->Aspect();
        const std::string text = Engine::Format(T::_("Main/Level up {0} in {1} tab").value_or("{0} / {1}"),
                                                generator->DisplayName(), aspect ? aspect->DisplayName() : std::string());
        if (showTooltip) showTooltip(text, transform()->position());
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

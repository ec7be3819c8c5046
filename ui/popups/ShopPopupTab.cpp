/*
 * Connects the shop's tabs to the shared tab group and to data binding. The group sets up its tabs
 * once in Start and falls back to the first one in OnEnable when the world's appearance resource
 * has customisations switched off. Each pointer tells its binders whenever its selection is set.
 */
#include "ui/popups/ShopPopupTab.h"

#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "ui/widgets/SoundManager.h"

ENGINE_REFLECT(ShopPopupTab) { reflect.Base<TabGroup>(); }

ENGINE_REFLECT(ShopPopupTabPointer) {
    reflect.Base<TabPointer>();
    reflect.Implements<IDataProvider>();
    reflect.Property("isSelected", &ShopPopupTabPointer::isSelectedValue);
    ENGINE_METHOD(BindDefault);
    ENGINE_METHOD(BindAll);
}

void ShopPopupTab::Start() {
    started = true;
    InitTabs();
    SelectFirst();
}

void ShopPopupTab::OnEnable() {
    const Vesk::World* world = Vesk::World::Current();
    const PlayerAppearanceResource* appearance = world ? world->PlayerAppearanceResource() : nullptr;
    // Without a world or an appearance resource the current tab is kept.
    if (appearance && !appearance->customizationsEnabled) SelectFirst();
}

void ShopPopupTab::SelectFirst() {
    std::vector<TabPointer*> pointers = TabPointers();
    // An empty row selects nothing.
    if (!pointers.empty()) SelectTab(pointers.front());
}

const std::vector<std::string>& ShopPopupTabPointer::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any ShopPopupTabPointer::GetData() { return BindableObjects::Box(this); }

void ShopPopupTabPointer::SetSelected(bool selected) {
    TabPointer::SetSelected(selected);
    // Comes after the base call, so binders that read isSelected are told once the base has
    // handled the new state.
    BindDefault();
}

void ShopPopupTabPointer::RequestSelect() {
    TabPointer::RequestSelect();
    if (SoundManager* sound = SoundManager::Instance()) sound->PlayButtonSound();
}

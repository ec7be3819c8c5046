#pragma once
// ShopPopupCustomizeSection: one paged section of the shop's customisation tab. LoadData replaces
// every page (and page indicator) with new ones, one cell per item, and goes back to the first
// page.
#include <vector>

#include "economy/world/World.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollSnap.h"
#include "presentation/custom/Customization.h"
#include "presentation/custom/CustomizationView.h"


class ShopPopupCustomizeSection : public Engine::Behaviour {
public:
    using Page = std::vector<Customization*>;

    Engine::Ref<Engine::SceneObject> pagePrefab;
    Engine::Ref<Engine::SceneObject> paginatorPrefab;
    Engine::Ref<CustomizationView> itemPrefab;
    Engine::Ref<Engine::UI::ScrollSnap> scrollSnap;

    Engine::UI::RectTransform* ContentParent() const;

    // The page objects made by the last LoadData, in order.
    const std::vector<Engine::Ref<Engine::SceneObject>>& Pages() const { return pages; }

    void LoadData(const std::vector<Page>& data);

private:
    std::vector<Engine::Ref<Engine::SceneObject>> pages;
};

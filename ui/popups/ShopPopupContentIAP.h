#pragma once
// ShopPopupContentIAP: the shop's products tab (filter "default"): real-money products, items for
// diamonds and for videos, and lower down the boosters' section. HasStarterPack turns false as
// soon as the starter pack's purchase is heard (OnPurchaseSuccess, bound to the bus).
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "foundation/events/EventType.h"
#include "platform/core/Ref.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "services/store/ProductButton.h"
#include "ui/popups/ShopPopupTabContent.h"

class ShopPopupContentIAP : public ShopPopupTabContent, public IDataProvider {
public:
    ShopPopupContentIAP() = default;
    ShopPopupContentIAP(const ShopPopupContentIAP& other)
        : ShopPopupTabContent(other),
          IDataProvider(other),
          starterPackDataProvider(other.starterPackDataProvider),
          boosterAnchor(other.boosterAnchor) {}

    Engine::Ref<ProductDataProvider> starterPackDataProvider;
    Engine::Ref<Engine::UI::RectTransform> boosterAnchor;
    DataChangedEvent OnDataChangedEvent;

    Engine::UI::ScrollRect* ScrollRect();
    bool HasRealIAP() const { return true; }
    bool BoostersChina() const { return false; }
    bool HasStarterPack() const;

    // The content's vertical offset of a section (1: the boosters, else the top).
    float SectionOffset(std::int32_t section) const;
    void GotoSection(std::int32_t section);
    void OnPurchaseSuccess(Vesk::EventType type, const Engine::Any& data);
    void Log();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(ShopPopupContentIAP); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

private:
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
};

/*
 * Scrolls the products tab to a section and refreshes its bindings once the starter pack is
 * bought. GotoSection moves the scroll content to the height that SectionOffset derives from
 * boosterAnchor; the purchase handler compares product ids and raises the data change.
 */
#include "ui/popups/ShopPopupContentIAP.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"
#include "services/store/Store.h"

ENGINE_REFLECT(ShopPopupContentIAP) {
    reflect.Base<ShopPopupTabContent>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(HasRealIAP);
    ENGINE_PROPERTY(BoostersChina);
    ENGINE_PROPERTY(HasStarterPack);
    ENGINE_METHOD(GotoSection);
    ENGINE_METHOD(Log);
}

const std::vector<std::string>& ShopPopupContentIAP::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

Engine::Any ShopPopupContentIAP::GetData() { return BindableObjects::Box(this); }

Engine::UI::ScrollRect* ShopPopupContentIAP::ScrollRect() {
    // Looked up on first use and searched for again while none has been found.
    if (!_scrollRect) _scrollRect = Engine::Ref<Engine::UI::ScrollRect>(GetComponentInChildren<Engine::UI::ScrollRect>(true));
    return _scrollRect.Get();
}

// Asks the store on each read and keeps no copy, so raising the binding is enough to show the new
// state.
bool ShopPopupContentIAP::HasStarterPack() const { return !Store::HasBoughtStarterPack(); }

float ShopPopupContentIAP::SectionOffset(std::int32_t section) const {
    const Engine::UI::RectTransform* anchor = boosterAnchor.Get();
    if (section != 1 || !anchor) return 0.0f;
    // An anchor at y -900 with height 100 and pivot 0.5 gives 900 - 50 = 850.
    return -anchor->GetAnchoredPosition().y - anchor->rect().height * anchor->pivot().y;
}

void ShopPopupContentIAP::GotoSection(std::int32_t section) {
    Engine::UI::ScrollRect* scroll = ScrollRect();
    Engine::UI::RectTransform* content = scroll ? scroll->content() : nullptr;
    if (!content) return;
    // The current position is read first so that only y changes and x is kept.
    Engine::Vector2 position = content->GetAnchoredPosition();
    position.y = SectionOffset(section);
    content->SetAnchoredPosition(position);
}

void ShopPopupContentIAP::OnPurchaseSuccess(Vesk::EventType, const Engine::Any& data) {
    const auto* id = data.TryGet<std::string>();
    const ProductDataProvider* starter = starterPackDataProvider.Get();
    // Without a data provider the fixed id stands in, so the purchase is still recognised.
    const std::string starterId = starter ? starter->productId : std::string("starter_pack");
    if (id && *id == starterId) OnDataChangedEvent.Invoke(this, 255, GetData());
}

void ShopPopupContentIAP::Log() {
    const Engine::UI::RectTransform* anchor = boosterAnchor.Get();
    if (!anchor) return;
    Logger::Log<ShopPopupContentIAP>("{0} - {1} - {2} - {3}", anchor->GetAnchoredPosition().ToString(),
                                     anchor->rect().size().ToString(), anchor->pivot().ToString(), SectionOffset(1));
}

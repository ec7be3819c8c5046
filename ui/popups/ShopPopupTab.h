#pragma once
// ShopPopupTab: the shop's row of tabs. Before its first frame it initialises every page and
// selects the first tab; each time it comes back while the current world sells no customisations
// it selects the first tab again, so the shop never opens on a tab with nothing in it.
// ShopPopupTabPointer: one tab button (filter "default": isSelected), the button sound on a press.
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "ui/main/TabGroup.h"
#include "ui/popups/ShopPopupTabContent.h"

class ShopPopupTab : public TabGroup {
public:
    ShopPopupTab() = default;
    ShopPopupTab(const ShopPopupTab& other) : TabGroup(other) {}

    bool Started() const { return started; }

protected:
    void Start() override;
    void OnEnable() override;

private:
    void SelectFirst();
    bool started = false;
};

class ShopPopupTabPointer : public TabPointer, public IDataProvider {
public:
    ShopPopupTabPointer() = default;
    ShopPopupTabPointer(const ShopPopupTabPointer& other) : TabPointer(other), IDataProvider(other), content(other.content) {}

    Engine::Ref<ShopPopupTabContent> content;
    DataChangedEvent OnDataChangedEvent;

    bool isSelectedValue() const { return IsSelected(); }
    TabContent* TargetContent() const override { return content.Get(); }
    void SetSelected(bool selected) override;
    void RequestSelect() override;
    void BindDefault() { OnDataChangedEvent.Invoke(this, 1, GetData()); }
    void BindAll() { OnDataChangedEvent.Invoke(this, -1, GetData()); }

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(ShopPopupTabPointer); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;
};

#pragma once
// MainGameTabBoosters: the Upgrade tab's page, the boosters of the current world in a recycling
// table (the TableView on its scroll view, whose data source it is).
// - PrepareData: Boosters and AspectBoosters from the booster manager's display lists; a section
//   with the header cell for the aspect boosters when there are any, then a section for the
//   boosters (a header-sized gap above them after an aspect section); all filters raised.
// - OnShown: prepare, reload the table (keeping its pool), follow the listed boosters' upgrades
//   (a booster reaching its maximum reloads the table: its row gets the max-level height);
//   OnHidden leaves them; a world change does all three again; a container show reloads.
// As a data provider: filter "default"; Finished when both lists are empty.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/items/AbstractBooster.h"
#include "economy/items/AspectBooster.h"
#include "economy/items/Booster.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Ref.h"
#include "ui/main/MainGameTabContent.h"
#include "ui/main/TableView.h"

namespace Vesk {
class Upgradable;
}
class AbstractBooster;
class AspectBooster;
class Booster;
class BoosterHeader;
class BoosterItemView;

class MainGameTabBoosters : public MainGameTabContent, public ITableViewDataSource, public IDataProvider {
public:
    struct SectionData {
        TableViewCell* header = nullptr;
        float headerHeight = 0.0f;
        TableViewCell* cell = nullptr;
        int count = 0;
        std::function<AbstractBooster*(int)> getter;
    };

    MainGameTabBoosters() { sectionsData.reserve(2); }
    MainGameTabBoosters(const MainGameTabBoosters& other);
    ~MainGameTabBoosters() override;

    float paddingTop = 0.0f;
    float paddingBottom = 0.0f;
    float rowHeight = 0.0f;
    float rowHeightMaxUpraded = 0.0f;
    float rowSpacing = 0.0f;
    Engine::Ref<BoosterItemView> itemPrefab;
    Engine::Ref<BoosterItemView> aspectItemPrefab;
    Engine::Ref<BoosterHeader> header;

    std::vector<Engine::Ref<::Booster>> Boosters;
    std::vector<Engine::Ref<::AspectBooster>> AspectBoosters;
    std::vector<SectionData> sectionsData;
    DataChangedEvent OnDataChangedEvent;

    TableView* tableView() const;
    bool Finished() const { return Boosters.empty() && AspectBoosters.empty(); }
    void PrepareData();
    void ReloadTableView();

    // MainGameTabContent.
    void Init() override { MainGameTabContent::Init(); }
    void OnShown() override;
    void OnHidden() override;
    void OnWorldChanged(Vesk::World* world) override;
    std::string GetTabDesc() override;
    void OnContainerActiveChanged() override { ReloadTableView(); }

    // ITableViewDataSource.
    int GetNumberOfSections() override { return static_cast<int>(sectionsData.size()); }
    int GetNumberOfRows(int section) override { return sectionsData.at(static_cast<std::size_t>(section)).count; }
    float GetHeaderHeight(Direction, int section) override { return sectionsData.at(static_cast<std::size_t>(section)).headerHeight; }
    float GetRowHeight(Direction, int section, int row) override;
    float GetRowSpacing(int) override { return rowSpacing; }
    float GetSectionSpacing() override { return 0.0f; }
    float GetPaddingTop() override { return paddingTop; }
    float GetPaddingBottom() override { return paddingBottom; }
    TableViewCell* GetSectionHeaderPrefab(int section) override { return sectionsData.at(static_cast<std::size_t>(section)).header; }
    TableViewCell* GetCellPrefab(int section, int) override { return sectionsData.at(static_cast<std::size_t>(section)).cell; }
    void HandleCellDisplayed(TableViewCell* cell, int section, int row) override;
    void HandleCellHidden(TableViewCell*) override {}
    void HandleHeaderDisplayed(TableViewCell*, int) override {}
    void HandleHeaderHidden(TableViewCell*) override {}

    // IDataProvider.
    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(MainGameTabBoosters)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

protected:
    void OnDestroy() override;

private:
    void Follow();
    void Leave();
    void OnBoosterUpgraded(Vesk::Upgradable& upgradable);
    AbstractBooster* BoosterAt(int section, int row) const;

    std::vector<Engine::Ref<AbstractBooster>> followed;
};

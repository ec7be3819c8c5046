/*
 * Shows the current world's boosters as a table of up to two sections, aspect boosters first and
 * plain ones after. PrepareData copies the lists and describes the sections, the table then asks
 * back for row heights and cells by section and row, and BoosterAt resolves these to a booster.
 * While followed, a booster reaching its maximum reloads the table. Data must be prepared before
 * the table reloads or Follow runs.
 */
#include "ui/main/MainGameTabBoosters.h"

#include "economy/items/AspectBooster.h"
#include "economy/items/Booster.h"
#include "economy/items/BoosterManager.h"
#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "foundation/localization/T.h"
#include "platform/runtime/Reflection.h"
#include "ui/main/BoosterItemView.h"

ENGINE_REFLECT(MainGameTabBoosters) {
    reflect.Base<MainGameTabContent>();
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(paddingTop);
    ENGINE_FIELD(paddingBottom);
    ENGINE_FIELD(rowHeight);
    ENGINE_FIELD(rowHeightMaxUpraded);
    ENGINE_FIELD(rowSpacing);
    ENGINE_PROPERTY(Finished);
    ENGINE_METHOD(ReloadTableView);
}

// Copies layout settings and prefabs but not the booster lists, sections or subscriptions; a copy
// has no rows until PrepareData runs.
MainGameTabBoosters::MainGameTabBoosters(const MainGameTabBoosters& other)
    : MainGameTabContent(other),
      paddingTop(other.paddingTop),
      paddingBottom(other.paddingBottom),
      rowHeight(other.rowHeight),
      rowHeightMaxUpraded(other.rowHeightMaxUpraded),
      rowSpacing(other.rowSpacing),
      itemPrefab(other.itemPrefab),
      aspectItemPrefab(other.aspectItemPrefab),
      header(other.header) {
    sectionsData.reserve(2);
}

MainGameTabBoosters::~MainGameTabBoosters() { Leave(); }

void MainGameTabBoosters::OnDestroy() { Leave(); }

TableView* MainGameTabBoosters::tableView() const {
    const Engine::UI::ScrollRect* scroll = scrollRect.Get();
    return scroll ? scroll->GetComponent<TableView>() : nullptr;
}

// Empty lists get no section, so indices shift: with no aspect boosters, the plain ones are
// section 0, otherwise section 1. The getters capture this and read the member lists when called,
// so lists and sections have to be replaced together.
void MainGameTabBoosters::PrepareData() {
    Vesk::World* world = Vesk::World::Current();
    ::BoosterManager* manager = world ? world->BoosterManager() : nullptr;
    Boosters = manager ? manager->DisplayBoosters() : std::vector<Engine::Ref<::Booster>>{};
    AspectBoosters = manager ? manager->DisplayAspectBoosters() : std::vector<Engine::Ref<::AspectBooster>>{};
    sectionsData.clear();
    const float headerHeight = header ? header->rectTransform()->rect().height : 0.0f;
    if (!AspectBoosters.empty()) {
        sectionsData.push_back(SectionData{header.Get(), headerHeight, aspectItemPrefab.Get(), static_cast<int>(AspectBoosters.size()),
                                           [this](int row) -> AbstractBooster* {
                                               return AspectBoosters.at(static_cast<std::size_t>(row)).Get();
                                           }});
    }
    if (!Boosters.empty()) {
        // This section has no header view, yet keeps the header's height when it follows the
        // aspect section; alone it uses 0.
        sectionsData.push_back(SectionData{nullptr, AspectBoosters.empty() ? 0.0f : headerHeight, itemPrefab.Get(),
                                           static_cast<int>(Boosters.size()), [this](int row) -> AbstractBooster* {
                                               return Boosters.at(static_cast<std::size_t>(row)).Get();
                                           }});
    }
    OnDataChangedEvent.Invoke(this, 0xFFFF, BindableObjects::Box(this));
}

void MainGameTabBoosters::ReloadTableView() {
    if (TableView* table = tableView()) table->ReloadNoPurgeCache();
}

void MainGameTabBoosters::Follow() {
    Leave();
    for (const auto& ref : Boosters) {
        if (::Booster* b = ref.Get()) {
            b->OnUpgraded.Add<&MainGameTabBoosters::OnBoosterUpgraded>(this);
            // Records what was subscribed to, since PrepareData replaces the lists and Leave could
            // not find the old boosters through them.
            followed.emplace_back(b);
        }
    }
    for (const auto& ref : AspectBoosters) {
        if (::AspectBooster* b = ref.Get()) {
            b->OnUpgraded.Add<&MainGameTabBoosters::OnBoosterUpgraded>(this);
            followed.emplace_back(b);
        }
    }
}

void MainGameTabBoosters::Leave() {
    for (const auto& ref : followed) {
        if (AbstractBooster* b = ref.Get()) b->OnUpgraded.Remove<&MainGameTabBoosters::OnBoosterUpgraded>(this);
    }
    followed.clear();
}

void MainGameTabBoosters::OnBoosterUpgraded(Vesk::Upgradable& upgradable) {
    // Ordinary upgrades leave the row height alone; reaching the maximum switches it to
    // rowHeightMaxUpraded, which the table picks up by reloading.
    if (upgradable.MaxUpgraded()) ReloadTableView();
}

void MainGameTabBoosters::OnShown() {
    // The reload reads the sections made here, and Follow subscribes to the lists filled here, so
    // this comes first.
    PrepareData();
    ReloadTableView();
    Follow();
    MainGameTabContent::OnShown();
}

void MainGameTabBoosters::OnHidden() {
    Leave();
    MainGameTabContent::OnHidden();
}

void MainGameTabBoosters::OnWorldChanged(Vesk::World*) {
    Leave();
    PrepareData();
    ReloadTableView();
    Follow();
}

std::string MainGameTabBoosters::GetTabDesc() { return T::_("Main/Boosters").value_or(""); }

AbstractBooster* MainGameTabBoosters::BoosterAt(int section, int row) const {
    // An invalid section throws from at(), while a row outside the section gives null: with a
    // count of 3, rows 0 to 2 resolve and row 3 does not.
    const SectionData& data = sectionsData.at(static_cast<std::size_t>(section));
    return data.getter && row >= 0 && row < data.count ? data.getter(row) : nullptr;
}

float MainGameTabBoosters::GetRowHeight(Direction, int section, int row) {
    const AbstractBooster* b = BoosterAt(section, row);
    // A row without a booster falls back to the normal height.
    return b && b->MaxUpgraded() ? rowHeightMaxUpraded : rowHeight;
}

void MainGameTabBoosters::HandleCellDisplayed(TableViewCell* cell, int section, int row) {
    // Cells of another type are left untouched, and Show may receive null when the row has no
    // booster.
    if (auto* view = dynamic_cast<BoosterItemView*>(cell)) view->Show(BoosterAt(section, row));
}

Engine::Any MainGameTabBoosters::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& MainGameTabBoosters::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

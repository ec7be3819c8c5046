#pragma once
// SampleTableViewDataSource: a table view's data source for demonstration scenes, answered from
// its authored sections. Each SectionData gives a header template (none: no header, height 0),
// the rows' template, the header's and the rows' heights, the row count and the spacing between
// the header and the rows. A displayed row is named "Content {0}:{1}" (section, row), a displayed
// header "Header {0}", and the cell's first text widget shows that name.
// Main thread only.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "ui/main/TableView.h"

class SampleTableViewDataSource : public Engine::Behaviour, public ITableViewDataSource {
public:
    struct SectionData {
        Engine::Ref<TableViewCell> header;
        Engine::Ref<TableViewCell> cell;
        float headerHeight = 0.0f;
        float cellHeight = 0.0f;
        int numberOfRows = 0;
        float spacing = 0.0f;
    };

    SampleTableViewDataSource() = default;
    SampleTableViewDataSource(const SampleTableViewDataSource& other)
        : Behaviour(other),
          sectionSpacing(other.sectionSpacing),
          topPadding(other.topPadding),
          bottomPadding(other.bottomPadding),
          data(other.data) {}

    float sectionSpacing = 0.0f;
    float topPadding = 0.0f;
    float bottomPadding = 0.0f;
    std::vector<SectionData> data;

    int GetNumberOfSections() override { return static_cast<int>(data.size()); }
    int GetNumberOfRows(int section) override;
    float GetHeaderHeight(Direction direction, int section) override;
    float GetRowHeight(Direction direction, int section, int row) override;
    float GetRowSpacing(int section) override;
    float GetSectionSpacing() override { return sectionSpacing; }
    float GetPaddingTop() override { return topPadding; }
    float GetPaddingBottom() override { return bottomPadding; }
    TableViewCell* GetSectionHeaderPrefab(int section) override;
    TableViewCell* GetCellPrefab(int section, int row) override;
    void HandleCellDisplayed(TableViewCell* cell, int section, int row) override;
    void HandleCellHidden(TableViewCell*) override {}
    void HandleHeaderDisplayed(TableViewCell* cell, int section) override;
    void HandleHeaderHidden(TableViewCell*) override {}

private:
    const SectionData* Section(int section) const;
};

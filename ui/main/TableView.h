#pragma once
// TableView: a scrolling list of sections and rows that keeps scene objects only for the rows in
// view. Rows leaving the view are parked in a pool keyed by their cell's reuse identifier and
// handed out again for rows coming into view; a cell without identifier is destroyed instead.
//
// The layout comes from a data source (ITableViewDataSource): `dataSource` names any object that
// implements it (a component, or a scene object carrying one), resolved on first use and cached.
// Offsets run along the scroll axis from the content's top (vertical) or left (horizontal) edge;
// "height" is the extent along that axis.
//
// - SectionSize: rows[0] is where the header starts (plus the top margin in section 0), rows[r+1]
//   where row r starts; the header and each row but the last are followed by the row spacing;
//   Bottom adds the last row's height (the header's without rows) and then the bottom margin
//   (last section) or the section spacing.
// - Cells are placed at rows[row + 1] of their section (row -1 is the header) and keep their own
//   size along the axis: the data source's height only centres them.
// - ReloadData(purge): parks (or, purging, destroys) every visible cell, rebuilds the layout,
//   sizes the content to TotalHeight and places the cells of the visible window.
// - OnScrolled: parks the cells that left the window at either end and fills the gaps; when
//   nothing visible is left (a fast fling) the whole window is generated again.
// - Life: the first reload waits for the end of the first frame; later enables reload again.
// Main thread only.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"
#include "platform/time/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

class TableViewCell;

class TableViewCell : public Engine::Behaviour {
public:
    TableViewCell() = default;
    TableViewCell(const TableViewCell& other) : Behaviour(other), reuseIdentifier(other.reuseIdentifier) {}

    std::string reuseIdentifier;

    int Section() const { return section; }
    int Row() const { return row; }
    void SetIndex(int newSection, int newRow) {
        section = newSection;
        row = newRow;
    }
    Engine::UI::RectTransform* rectTransform();

    virtual void OnShown() {}
    virtual void OnHidden() {}

private:
    Engine::Ref<Engine::UI::RectTransform> rect;
    int section = 0;
    int row = 0;
};

class ITableViewDataSource;

class TableView : public Engine::Behaviour {
public:
    enum class Direction : std::int32_t { Vertical = 0, Horizontal = 1 };

    // (section, row); row -1 is the section's header.
    struct Index {
        int section = 0;
        int row = -1;
        friend bool operator==(const Index&, const Index&) = default;
    };

    class SectionSize {
    public:
        SectionSize() = default;
        SectionSize(ITableViewDataSource& source, Direction direction, int section, float top, bool last);

        std::vector<float> rows;
        float Top() const { return top; }
        float Bottom() const { return bottom; }
        bool HasHeader() const { return hasHeader; }
        int RowCount() const { return static_cast<int>(rows.size()) - 1; }
        bool Empty() const { return RowCount() == 0 && bottom <= top; }
        // -2 outside [Top, Bottom] or before rows[0]; else the last r in -1 .. count-1 with
        // rows[r + 1] <= offset.
        int RowAt(float offset) const;

    private:
        float top = 0.0f;
        float bottom = 0.0f;
        bool hasHeader = false;
    };

    class TableSize {
    public:
        TableSize() = default;
        TableSize(ITableViewDataSource& source, Direction direction);

        std::vector<SectionSize> sections;
        bool Empty() const;
        float TotalHeight() const { return sections.empty() ? 0.0f : sections.back().Bottom(); }
        int SectionCount() const { return static_cast<int>(sections.size()); }
        const SectionSize& FirstSection() const { return sections.front(); }
        const SectionSize& LastSection() const { return sections.back(); }

        static int IndexCompare(const Index& a, const Index& b) {
            return a.section != b.section ? a.section - b.section : a.row - b.row;
        }
        int SectionAt(float offset) const;
        bool RowAt(float offset, int& section, int& row) const;
        bool FindCellRange(float start, float end, Index& from, Index& to) const;
        bool Next(Index& index, const Index& stop) const;
        bool Prev(Index& index, const Index& stop) const;
        float Offset(int section, int index) const { return sections.at(section).rows.at(index); }
    };

    TableView() = default;
    TableView(const TableView& other) : Behaviour(other), direction(other.direction), dataSource(other.dataSource) {}

    Direction direction = Direction::Vertical;
    Engine::Ref<Engine::Object> dataSource;

    ITableViewDataSource* DataSource();
    Engine::UI::ScrollRect* scrollRect();
    const TableSize& tableSize() const { return _tableSize; }
    const std::deque<TableViewCell*>& VisibleCells() const { return visibleCells; }
    std::size_t PooledCount() const;

    void ReloadData(bool purge);
    void ReloadNoPurgeCache() { ReloadData(false); }
    void ReloadAndPurgeCache() { ReloadData(true); }
    int NumberOfSections();
    int NumberOfRows(int section);
    float TopOffset();
    float BottomOffset();
    void OnScrolled(Engine::Vector2 delta);

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static Engine::Routine FirstReload(Engine::Ref<TableView> self);
    void GenerateCells(Index start, const Index& end, bool backward);
    TableViewCell* InstantiateCell(TableViewCell& prefab);
    void AddCell(TableViewCell& prefab, const Index& index, bool backward, bool header);
    void Cache(TableViewCell* cell);
    Index IndexOf(const TableViewCell* cell) const { return Index{cell->Section(), cell->Row()}; }

    Engine::Ref<Engine::Object> resolvedFrom;
    ITableViewDataSource* resolved = nullptr;
    std::deque<TableViewCell*> visibleCells;
    std::map<std::string, std::vector<Engine::Ref<TableViewCell>>> reusableCells;
    Engine::Ref<Engine::UI::ScrollRect> _scrollRect;
    TableSize _tableSize;
    bool hasLayout = false;
    bool started = false;
};

class ITableViewDataSource {
public:
    using Direction = TableView::Direction;
    virtual ~ITableViewDataSource() = default;

    virtual int GetNumberOfSections() = 0;
    virtual int GetNumberOfRows(int section) = 0;
    virtual float GetHeaderHeight(Direction direction, int section) = 0;
    virtual float GetRowHeight(Direction direction, int section, int row) = 0;
    virtual float GetRowSpacing(int section) = 0;
    virtual float GetSectionSpacing() = 0;
    virtual float GetPaddingTop() = 0;
    virtual float GetPaddingBottom() = 0;
    virtual TableViewCell* GetSectionHeaderPrefab(int section) = 0;
    virtual TableViewCell* GetCellPrefab(int section, int row) = 0;
    virtual void HandleCellDisplayed(TableViewCell* cell, int section, int row) = 0;
    virtual void HandleCellHidden(TableViewCell* cell) = 0;
    virtual void HandleHeaderDisplayed(TableViewCell* cell, int section) = 0;
    virtual void HandleHeaderHidden(TableViewCell* cell) = 0;
};

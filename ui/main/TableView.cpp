/*
 * Lays out sections and rows along one axis and keeps cells just for the stretch that the scroll
 * view's window covers. ReloadData builds the table of offsets from the data source, resizes the
 * content and fills the window; scrolling then compares the window's two edges with that table,
 * parks cells that fell outside and generates the missing ones. Both paths meet in GenerateCells,
 * which walks from index to index and takes cells from the pool before instantiating new ones. The
 * visible cells stay sorted by index, and the trimming at both ends relies on it. Changes in the
 * data show up after another reload, because the offsets are not recomputed while scrolling.
 */
#include "ui/main/TableView.h"

#include <algorithm>

#include "platform/assets/AssetValues.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Routine.h"

ENGINE_REFLECT(TableViewCell) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_SERIALIZE_FIELD(reuseIdentifier);
}

ENGINE_REFLECT(TableView) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(dataSource);
    ENGINE_METHOD(ReloadNoPurgeCache);
    ENGINE_METHOD(ReloadAndPurgeCache);
    ENGINE_METHOD(OnScrolled);
}

// Yields null when the cell's transform is not a RectTransform, so callers check the result before
// positioning.
Engine::UI::RectTransform* TableViewCell::rectTransform() {
    if (!rect) rect = Engine::Ref<Engine::UI::RectTransform>(dynamic_cast<Engine::UI::RectTransform*>(transform()));
    return rect.Get();
}

// ---- layout ----

TableView::SectionSize::SectionSize(ITableViewDataSource& source, Direction direction, int section, float startAt,
                                    bool last) {
    const int count = std::max(0, source.GetNumberOfRows(section));
    const float headerHeight = source.GetHeaderHeight(direction, section);
    hasHeader = headerHeight > 0.0f;
    // One entry more than there are rows, because entry 0 belongs to the header; a negative row
    // count from the source is treated as 0.
    rows.assign(static_cast<std::size_t>(count) + 1, 0.0f);
    rows[0] = startAt + (section == 0 ? source.GetPaddingTop() : 0.0f);
    const float spacing = source.GetRowSpacing(section);
    if (count >= 1) {
        // Without a header, row 0 starts where the header would, so RowAt passes over -1 and
        // answers row 0 there.
        rows[1] = hasHeader ? rows[0] + headerHeight + spacing : rows[0];
        for (int r = 2; r <= count; ++r) {
            // Entry r is the start of row r - 1, hence the height of row r - 2 before it. With top
            // margin 10, header 30, spacing 5 and two rows of 50, the entries are 10, 45 and 100.
            rows[r] = rows[r - 1] + source.GetRowHeight(direction, section, r - 2) + spacing;
        }
    }
    top = startAt;
    // The last row's height was left out of the loop, so it is added here without row spacing. In
    // the example above this gives 100 + 50 = 150, before the bottom margin or section spacing.
    bottom = rows.back() + (count >= 1 ? source.GetRowHeight(direction, section, count - 1) : headerHeight);
    bottom += last ? source.GetPaddingBottom() : source.GetSectionSpacing();
}

int TableView::SectionSize::RowAt(float offset) const {
    if (offset < top || offset > bottom) return -2;
    if (offset < rows[0]) return -2;
    int found = -1;
    for (int r = 0; r < RowCount(); ++r) {
        // An offset in the gap after a row still counts as that row: with entries 10, 45 and 100,
        // offset 97 gives row 0, offset 20 the header (-1) and offset 5 gives -2.
        if (rows[static_cast<std::size_t>(r) + 1] <= offset) found = r;
        else break;
    }
    return found;
}

TableView::TableSize::TableSize(ITableViewDataSource& source, Direction direction) {
    const int count = std::max(0, source.GetNumberOfSections());
    float startAt = 0.0f;
    for (int s = 0; s < count; ++s) {
        sections.emplace_back(source, direction, s, startAt, s == count - 1);
        // Each section starts exactly where the one before it ends, so the sections leave no gaps
        // between them.
        startAt = sections.back().Bottom();
    }
}

// Also true for a table without sections, which is why callers test this before they use
// LastSection.
bool TableView::TableSize::Empty() const {
    return std::all_of(sections.begin(), sections.end(), [](const SectionSize& s) { return s.Empty(); });
}

int TableView::TableSize::SectionAt(float offset) const {
    if (offset < 0.0f || offset > TotalHeight()) return -1;
    int found = -1;
    for (int s = 0; s < SectionCount(); ++s) {
        // There is no early exit, so at an offset shared by two sections the later one wins.
        if (sections[static_cast<std::size_t>(s)].Top() <= offset) found = s;
    }
    return found;
}

// Can return false with section already set, for instance inside the top margin of section 0, so
// callers must go by the result and not by the indices.
bool TableView::TableSize::RowAt(float offset, int& section, int& row) const {
    section = SectionAt(offset);
    if (section < 0) return false;
    row = sections[static_cast<std::size_t>(section)].RowAt(offset);
    return row > -2;
}

bool TableView::TableSize::FindCellRange(float start, float end, Index& from, Index& to) const {
    if (end < 0.0f || Empty() || start > TotalHeight()) return false;
    // A start that hits no cell, such as a negative offset when the content is pulled past its
    // top, falls back to the first header; an end below the content falls back to the last row.
    if (!RowAt(start, from.section, from.row)) from = Index{0, -1};
    if (!RowAt(end, to.section, to.row)) to = Index{SectionCount() - 1, LastSection().RowCount() - 1};
    return true;
}

// Steps forward in display order: with two rows in section 0 the walk is (0,-1), (0,0), (0,1),
// (1,-1). At the end of the table index stays as it was; past stop it has already moved although
// the result is false.
bool TableView::TableSize::Next(Index& index, const Index& stop) const {
    Index next = index;
    if (next.row + 1 < sections.at(static_cast<std::size_t>(next.section)).RowCount()) {
        ++next.row;
    } else {
        if (next.section + 1 >= SectionCount()) return false;
        next = Index{next.section + 1, -1};
    }
    index = next;
    return IndexCompare(next, stop) <= 0;
}

// The mirror of Next: going back from a header leads to the last row of the section before, or to
// that section's header if it has no rows.
bool TableView::TableSize::Prev(Index& index, const Index& stop) const {
    Index prev = index;
    if (prev.row > -1) {
        --prev.row;
    } else {
        if (prev.section <= 0) return false;
        prev.section -= 1;
        prev.row = sections.at(static_cast<std::size_t>(prev.section)).RowCount() - 1;
    }
    index = prev;
    return IndexCompare(prev, stop) >= 0;
}

// ---- the view ----

ITableViewDataSource* TableView::DataSource() {
    Engine::Object* object = dataSource.Get();
    if (!object) return nullptr;
    // The cached interface counts only while dataSource still names the same object, so assigning
    // another source triggers a new lookup. A failed lookup is repeated on the next call.
    if (resolvedFrom.Get() == object && resolved) return resolved;
    resolved = dynamic_cast<ITableViewDataSource*>(object);
    if (!resolved) {
        // A scene object does not implement the interface itself, so its components are searched.
        if (auto* sceneObj = dynamic_cast<Engine::SceneObject*>(object)) resolved = sceneObj->GetComponent<ITableViewDataSource>();
    }
    resolvedFrom = dataSource;
    return resolved;
}

Engine::UI::ScrollRect* TableView::scrollRect() {
    if (!_scrollRect) _scrollRect = Engine::Ref<Engine::UI::ScrollRect>(GetComponent<Engine::UI::ScrollRect>());
    return _scrollRect.Get();
}

std::size_t TableView::PooledCount() const {
    std::size_t count = 0;
    for (const auto& [id, cells] : reusableCells) count += cells.size();
    return count;
}

void TableView::Awake() { scrollRect(); }

void TableView::Start() { StartCoroutine(FirstReload(Engine::Ref<TableView>(this))); }

// Static and given a Ref, so that after the wait it can tell whether the view has been destroyed
// meanwhile.
Engine::Routine TableView::FirstReload(Engine::Ref<TableView> self) {
    co_await Engine::WaitForEndOfFrame{};
    if (!self) co_return;
    self->ReloadData(false);
    self->started = true;
}

void TableView::OnEnable() {
    if (Engine::UI::ScrollRect* scroll = scrollRect()) {
        // Removing first keeps a single subscription, so one scroll change does not run OnScrolled
        // twice.
        scroll->onValueChanged.RemoveListener(Engine::Delegate<void(Engine::Vector2)>::Bind<&TableView::OnScrolled>(this));
        scroll->onValueChanged.AddListener(Engine::Delegate<void(Engine::Vector2)>::Bind<&TableView::OnScrolled>(this));
    }
    // On the first enable started is still false, which leaves the first load to FirstReload.
    if (started) ReloadData(false);
}

void TableView::OnDisable() {
    if (Engine::UI::ScrollRect* scroll = scrollRect())
        scroll->onValueChanged.RemoveListener(Engine::Delegate<void(Engine::Vector2)>::Bind<&TableView::OnScrolled>(this));
}

int TableView::NumberOfSections() {
    ITableViewDataSource* source = DataSource();
    return source ? source->GetNumberOfSections() : 0;
}

int TableView::NumberOfRows(int section) {
    ITableViewDataSource* source = DataSource();
    return source ? source->GetNumberOfRows(section) : 0;
}

namespace {
// The viewport's corners in the content's local space, and the content's own rectangle.
struct Window {
    Engine::Vector3 bottomLeft;
    Engine::Vector3 topRight;
    Engine::Rect content;
};

bool ReadWindow(Engine::UI::ScrollRect* scroll, Window& window) {
    if (!scroll || !scroll->content()) return false;
    Engine::UI::RectTransform* content = scroll->content();
    Engine::UI::RectTransform* viewport = scroll->viewport();
    // A scroll view without its own viewport uses its own rectangle as the window.
    if (!viewport) viewport = dynamic_cast<Engine::UI::RectTransform*>(scroll->transform());
    if (!viewport) return false;
    const auto corners = viewport->GetWorldCorners();
    window.bottomLeft = content->InverseTransformPoint(corners[0]);
    window.topRight = content->InverseTransformPoint(corners[2]);
    window.content = content->rect();
    return true;
}
}  // namespace

// Distance from the content's leading edge to the window's leading edge. Local y grows upwards, so
// with the content's top at 0 and the window's top at -120 the result is 120; pulling the content
// past its start makes it negative.
float TableView::TopOffset() {
    Window window;
    if (!ReadWindow(scrollRect(), window)) return 0.0f;
    if (direction == Direction::Vertical) return window.content.yMax() - window.topRight.y;
    return window.bottomLeft.x - window.content.xMin();
}

float TableView::BottomOffset() {
    Window window;
    if (!ReadWindow(scrollRect(), window)) return 0.0f;
    if (direction == Direction::Vertical) return window.content.yMax() - window.bottomLeft.y;
    return window.topRight.x - window.content.xMin();
}

void TableView::ReloadData(bool purge) {
    ITableViewDataSource* source = DataSource();
    if (!source) return;
    if (purge) {
        for (auto& [id, cells] : reusableCells) {
            for (auto& cell : cells) {
                // Pooled cells are held by Ref and may have been destroyed elsewhere, hence the
                // check.
                if (cell) Engine::Object::Destroy(cell->sceneObject());
            }
        }
        reusableCells.clear();
        for (TableViewCell* cell : visibleCells) Engine::Object::Destroy(cell->sceneObject());
    } else {
        for (TableViewCell* cell : visibleCells) {
            if (cell->reuseIdentifier.empty()) Engine::Object::Destroy(cell->sceneObject());
            else Cache(cell);
        }
    }
    // Must be emptied before generating, because AddCell appends to this list.
    visibleCells.clear();
    _tableSize = TableSize(*source, direction);
    hasLayout = true;

    Engine::UI::ScrollRect* scroll = scrollRect();
    if (scroll && scroll->content()) {
        Engine::UI::RectTransform* content = scroll->content();
        Engine::Vector2 size = content->GetSizeDelta();
        if (direction == Direction::Vertical) size.y = _tableSize.TotalHeight();
        else size.x = _tableSize.TotalHeight();
        // The content is resized before the offsets are read below, as both are measured from the
        // edges of its rectangle.
        content->SetSizeDelta(size);
    }
    Index from;
    Index to;
    if (_tableSize.FindCellRange(TopOffset(), BottomOffset(), from, to)) GenerateCells(from, to, false);
}

// The argument is ignored; the window is measured afresh from the rectangles.
void TableView::OnScrolled(Engine::Vector2) {
    ITableViewDataSource* source = DataSource();
    if (!hasLayout || !source || _tableSize.Empty()) return;
    const float topOffset = TopOffset();
    const float bottomOffset = BottomOffset();
    Index topIndex;
    const bool hasTop = _tableSize.RowAt(topOffset, topIndex.section, topIndex.row);
    Index bottomIndex;
    const bool hasBottom = _tableSize.RowAt(bottomOffset, bottomIndex.section, bottomIndex.row);
    if (hasTop) {
        // With rows 0 to 5 visible and the window's top now in row 3, rows 0, 1 and 2 are parked
        // from the front.
        while (!visibleCells.empty() && TableSize::IndexCompare(IndexOf(visibleCells.front()), topIndex) < 0) {
            TableViewCell* cell = visibleCells.front();
            // Taken off the list before parking, so a parked cell is no longer counted as visible
            // when the source is notified.
            visibleCells.pop_front();
            Cache(cell);
        }
    }
    if (hasBottom) {
        while (!visibleCells.empty() && TableSize::IndexCompare(IndexOf(visibleCells.back()), bottomIndex) > 0) {
            TableViewCell* cell = visibleCells.back();
            visibleCells.pop_back();
            Cache(cell);
        }
    }
    if (visibleCells.empty()) {
        Index from;
        Index to;
        if (_tableSize.FindCellRange(topOffset, bottomOffset, from, to)) GenerateCells(from, to, false);
        return;
    }
    const Index wantedTop = hasTop ? topIndex : Index{0, -1};
    Index first = IndexOf(visibleCells.front());
    // Prev moves first to the missing neighbour. With rows 4 to 9 visible and row 2 wanted, it
    // yields 3, and going backward rows 3 and 2 are pushed to the front in that order, which keeps
    // the list sorted.
    if (TableSize::IndexCompare(wantedTop, first) < 0 && _tableSize.Prev(first, wantedTop)) {
        GenerateCells(first, wantedTop, true);
    }
    const Index wantedBottom =
        hasBottom ? bottomIndex : Index{_tableSize.SectionCount() - 1, _tableSize.LastSection().RowCount() - 1};
    Index last = IndexOf(visibleCells.back());
    if (TableSize::IndexCompare(last, wantedBottom) < 0 && _tableSize.Next(last, wantedBottom)) {
        GenerateCells(last, wantedBottom, false);
    }
}

// Both ends are included. Going backward, index must not lie before end, and going forward not
// after it; otherwise nothing is generated.
void TableView::GenerateCells(Index index, const Index& end, bool backward) {
    ITableViewDataSource* source = DataSource();
    if (!source) return;
    const int order = TableSize::IndexCompare(index, end);
    if (backward ? order < 0 : order > 0) return;
    while (true) {
        if (index.row == -1) {
            // A null prefab leaves this position without a cell, and the walk goes on to the next
            // index.
            if (TableViewCell* prefab = source->GetSectionHeaderPrefab(index.section)) {
                AddCell(*prefab, index, backward, true);
            }
        } else if (TableViewCell* prefab = source->GetCellPrefab(index.section, index.row)) {
            AddCell(*prefab, index, backward, false);
        }
        const bool more = backward ? _tableSize.Prev(index, end) : _tableSize.Next(index, end);
        if (!more) break;
    }
}

TableViewCell* TableView::InstantiateCell(TableViewCell& prefab) {
    if (!prefab.reuseIdentifier.empty()) {
        auto found = reusableCells.find(prefab.reuseIdentifier);
        if (found != reusableCells.end()) {
            auto& pool = found->second;
            // Takes the most recently parked cell first and discards references whose cell has
            // been destroyed.
            while (!pool.empty()) {
                TableViewCell* cell = pool.back().Get();
                pool.pop_back();
                if (cell) return cell;
            }
        }
    }
    Engine::UI::ScrollRect* scroll = scrollRect();
    // New cells go under the content so that they move with it; without one they are placed under
    // this view.
    Engine::Transform* parent = scroll && scroll->content() ? static_cast<Engine::Transform*>(scroll->content()) : transform();
    return Engine::Object::Instantiate(prefab, parent);
}

void TableView::AddCell(TableViewCell& prefab, const Index& index, bool backward, bool header) {
    ITableViewDataSource* source = DataSource();
    TableViewCell* cell = InstantiateCell(prefab);
    if (!cell) return;
    // Set before the cell joins the list, since IndexOf and Cache later read the position from the
    // cell itself.
    cell->SetIndex(index.section, index.row);
    const float height = header ? source->GetHeaderHeight(direction, index.section)
                                : source->GetRowHeight(direction, index.section, index.row);
    // The shift by one turns header -1 into entry 0 and row 0 into entry 1.
    const float offset = _tableSize.Offset(index.section, index.row + 1);
    if (Engine::UI::RectTransform* rect = cell->rectTransform()) {
        // A reused cell may come back with a changed scale, so it is reset on every placement.
        rect->SetLocalScale({1.0f, 1.0f, 1.0f});
        const Engine::Vector2 size = rect->GetSizeDelta();
        if (direction == Direction::Vertical) {
            rect->SetAnchorMin({0.0f, 1.0f});
            rect->SetAnchorMax({1.0f, 1.0f});
            rect->SetSizeDelta({0.0f, size.y});
            // Measured downwards from the content's top edge to the middle of the slot: offset 100
            // and height 50 give -125. The anchors span the width and the width delta is 0, so the
            // cell fills the content across.
            rect->SetAnchoredPosition({0.0f, -(offset + height * 0.5f)});
        } else {
            rect->SetAnchorMin({0.0f, 0.0f});
            rect->SetAnchorMax({0.0f, 1.0f});
            rect->SetSizeDelta({size.x, 0.0f});
            rect->SetAnchoredPosition({offset + height * 0.5f, 0.0f});
        }
    }
    if (backward) visibleCells.push_front(cell);
    else visibleCells.push_back(cell);
    // The source is told last, when the cell already has its index, position and place in the
    // list.
    if (header) source->HandleHeaderDisplayed(cell, index.section);
    else source->HandleCellDisplayed(cell, index.section, index.row);
}

// Callers take the cell out of visibleCells themselves, before or after this call.
void TableView::Cache(TableViewCell* cell) {
    if (ITableViewDataSource* source = DataSource()) {
        // The source hears of it while the cell still carries its old index and before it is
        // destroyed or pooled.
        if (cell->Row() == -1) source->HandleHeaderHidden(cell);
        else source->HandleCellHidden(cell);
    }
    if (cell->reuseIdentifier.empty()) {
        Engine::Object::Destroy(cell->sceneObject());
        return;
    }
    reusableCells[cell->reuseIdentifier].emplace_back(cell);
    // The cell is not deactivated, just moved far from the content's visible area until AddCell
    // positions it again.
    if (Engine::UI::RectTransform* rect = cell->rectTransform()) rect->SetAnchoredPosition({-5000.0f, 5000.0f});
}

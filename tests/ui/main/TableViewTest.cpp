// The recycling table: layout sums from the data source, the visible window, recycling through
// the pool while scrolling, and reloads with and without purging.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"
#include "tests/support/UIFixture.h"
#include "ui/main/SampleTableViewDataSource.h"
#include "ui/main/TableView.h"
#include "tests/support/ReflectAtLoad.h"

namespace {

// A cell that counts how often it was copied out of its template.
class CountingCell : public TableViewCell {
public:
    // Building a template does not count; only the copy constructor does, so the counter equals
    // the number of cells instantiated from templates.
    CountingCell() = default;
    CountingCell(const CountingCell& other) : TableViewCell(other) { ++copies; }
    static inline int copies = 0;
};

// The demonstration data source, noting the cells it is told are parked.
class RecordingSource : public SampleTableViewDataSource {
public:
    // Headers and rows share one list, in the order they were parked. Names are copied at that
    // moment because a recycled cell is renamed for its next place.
    std::vector<std::string> hidden;
    void HandleCellHidden(TableViewCell* cell) override { hidden.push_back(cell->sceneObject()->name()); }
    void HandleHeaderHidden(TableViewCell* cell) override { hidden.push_back(cell->sceneObject()->name()); }
};

// A data source whose header height is set without a header template.
class GapDataSource : public RecordingSource {
public:
    // Starts at zero, so the first frame lays out no header. A test that sets it later must reload
    // the table to see the gap.
    float gap = 0.0f;
    float GetHeaderHeight(Direction, int) override { return gap; }
};

}  // namespace

TEST_REFLECT(CountingCell) { reflect.Base<TableViewCell>(); }
TEST_REFLECT(RecordingSource) { reflect.Base<SampleTableViewDataSource>(); }
TEST_REFLECT(GapDataSource) { reflect.Base<RecordingSource>(); }

namespace {

class TableViewTest : public TestSupport::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        // The counter is static and would otherwise carry over from the test before.
        CountingCell::copies = 0;
        canvas = MakeCanvas("Main");
        templates = MakeTemplate("Templates");
    }

    // The height given here is the template's own size. The space a row takes comes from the data
    // source and may differ. An empty reuse identifier keeps copies of this cell out of the pool.
    CountingCell* MakeCell(const std::string& name, float height, const std::string& reuse) {
        auto* rect = MakeRect(name, templates->transform(), {300.0f, height});
        auto* cell = rect->sceneObject()->AddComponent<CountingCell>();
        cell->reuseIdentifier = reuse;
        MakeElement<Engine::UI::Text>("Label", rect, {300.0f, height});
        return cell;
    }

    // A 400-unit viewport over a table; the reload of the first frame runs.
    template <class Source = RecordingSource>
    Source* MakeTable(const std::vector<SampleTableViewDataSource::SectionData>& sections) {
        scroll = MakeScrollView("Table", canvas, {300.0f, 400.0f}, 0.0f);
        // Unrestricted movement without inertia keeps the content exactly where ScrollTo puts it,
        // with no clamping, spring back or drift during the frame.
        scroll->SetMovementType(Engine::UI::ScrollRect::MovementType::Unrestricted);
        scroll->SetInertia(false);
        auto* source = scroll->sceneObject()->AddComponent<Source>();
        // Data and source are in place before the frame runs, because that frame does the first
        // reload.
        source->data = sections;
        table = scroll->sceneObject()->AddComponent<TableView>();
        table->dataSource = Engine::Ref<Engine::Object>(source);
        Frame();
        return source;
    }

    // Keeps the table's own order, header first and then rows downward, so the tests check order
    // as well as content.
    std::vector<std::string> VisibleNames() const {
        std::vector<std::string> names;
        for (TableViewCell* cell : table->VisibleCells()) names.push_back(cell->sceneObject()->name());
        return names;
    }

    // A positive y moves the content up, so the value is the distance scrolled from the top. The
    // table follows only once the frame has run.
    void ScrollTo(float y) {
        scroll->content()->SetAnchoredPosition({0.0f, y});
        Frame();
    }

    Engine::UI::Canvas* canvas = nullptr;
    Engine::SceneObject* templates = nullptr;
    Engine::UI::ScrollRect* scroll = nullptr;
    TableView* table = nullptr;
};

TEST_F(TableViewTest, LayoutSumsFollowTheDataSource) {
    auto* header = MakeCell("Header", 50.0f, "h");
    auto* row = MakeCell("Row", 100.0f, "r");
    // In each list of rows the first number is the header's offset, present even where a section
    // has no header, and the others are where its rows start. The bottoms are where each section
    // ends, including spacing or padding after it.
    struct Case {
        const char* what;
        std::vector<SampleTableViewDataSource::SectionData> sections;
        float top, bottom, sectionSpacing;
        std::vector<std::vector<float>> rows;
        std::vector<float> bottoms;
    };
    // Section data reads: header, row, header height, row height, row count, row spacing. In the
    // first case the header starts at the top padding, 10, and ends at 50; 5 of spacing puts the
    // first row at 55, the next at 160 and 265. The last ends at 365, and 20 of bottom padding
    // gives 385. In the last case, section spacing of 8 takes the first bottom from 155 to 163,
    // while the final section gets the bottom padding of 4 instead. A null header ignores its
    // height.
    const std::vector<Case> cases = {
        {"one section with header", {{header, row, 40, 100, 3, 5}}, 10, 20, 0,
         {{10, 55, 160, 265}}, {385}},
        {"one section without header", {{nullptr, row, 40, 100, 2, 5}}, 0, 0, 0, {{0, 0, 105}}, {205}},
        {"header only", {{header, row, 40, 100, 0, 5}}, 0, 0, 7, {{0}}, {40}},
        {"no rows, no header: spacing only", {{nullptr, row, 0, 100, 0, 5}, {nullptr, row, 0, 30, 1, 0}}, 0, 0, 7,
         {{0}, {7, 7}}, {7, 37}},
        {"two sections with margins", {{header, row, 40, 100, 1, 5}, {header, row, 20, 60, 2, 2}}, 10, 4, 8,
         {{10, 55}, {163, 185, 247}}, {163, 311}},
    };
    for (const Case& c : cases) {
        SampleTableViewDataSource source;
        source.data = c.sections;
        source.topPadding = c.top;
        source.bottomPadding = c.bottom;
        source.sectionSpacing = c.sectionSpacing;
        TableView::TableSize size(source, TableView::Direction::Vertical);
        ASSERT_EQ(size.SectionCount(), static_cast<int>(c.rows.size())) << c.what;
        float previousBottom = 0.0f;
        for (int s = 0; s < size.SectionCount(); ++s) {
            EXPECT_EQ(size.sections[s].rows, c.rows[s]) << c.what << " section " << s;
            // Sections join without gaps: each one starts where the one before it ended, and the
            // first starts at 0, with the top padding inside it.
            EXPECT_FLOAT_EQ(size.sections[s].Top(), previousBottom) << c.what;
            EXPECT_FLOAT_EQ(size.sections[s].Bottom(), c.bottoms[s]) << c.what << " section " << s;
            previousBottom = size.sections[s].Bottom();
        }
        EXPECT_FLOAT_EQ(size.TotalHeight(), c.bottoms.back()) << c.what;
    }
}

TEST_F(TableViewTest, OffsetsLocateHeadersRowsAndTheSteppingStopsAtTheEnds) {
    auto* header = MakeCell("Header", 50.0f, "h");
    auto* row = MakeCell("Row", 100.0f, "r");
    SampleTableViewDataSource source;
    source.data = {{header, row, 40, 100, 2, 0}, {nullptr, row, 0, 100, 1, 0}};
    TableView::TableSize size(source, TableView::Direction::Vertical);
    // Section 0: header 0..40, rows at 40 and 140; section 1 starts at 240, its row at 240.
    struct Probe { float offset; int section; int row; bool found; };
    for (const Probe& p : std::vector<Probe>{{0, 0, -1, true}, {39, 0, -1, true}, {40, 0, 0, true}, {239, 0, 1, true},
                                              {260, 1, 0, true}, {-1, -1, 0, false}, {341, -1, 0, false}}) {
        // A value no probe expects, so an output left unwritten on a hit fails the test.
        int section = -9;
        int rowAt = -9;
        // A start offset belongs to the item that begins there: 39 is still the header, written as
        // row -1, and 40 is already row 0. Before the start or past the end at 340 nothing is
        // found, and the outputs are not checked.
        EXPECT_EQ(size.RowAt(p.offset, section, rowAt), p.found) << p.offset;
        if (p.found) {
            EXPECT_EQ(section, p.section) << p.offset;
            EXPECT_EQ(rowAt, p.row) << p.offset;
        }
    }
    // The second argument is the last index the step may reach. Stepping on from the last row of
    // section 0 goes to the header place of section 1, even though that section has no header,
    // then to its row, and then fails at the limit.
    TableView::Index index{0, 1};
    EXPECT_TRUE(size.Next(index, {1, 0}));
    EXPECT_EQ(index, (TableView::Index{1, -1}));
    EXPECT_TRUE(size.Next(index, {1, 0}));
    EXPECT_FALSE(size.Next(index, {1, 0}));
    // Backward, the header place of section 1 is followed by the last row of section 0, and the
    // step fails once the index stands on the limit.
    index = {1, -1};
    EXPECT_TRUE(size.Prev(index, {0, -1}));
    EXPECT_EQ(index, (TableView::Index{0, 1}));
    index = {0, -1};
    EXPECT_FALSE(size.Prev(index, {0, -1}));
}

TEST_F(TableViewTest, EmptyTablesShowNothingAndIgnoreScrolling) {
    auto* row = MakeCell("Row", 100.0f, "r");
    auto* source = MakeTable({});
    EXPECT_TRUE(table->VisibleCells().empty());
    // Sections without rows or headers add no height, so the table counts as empty even with two
    // sections. Scrolling it must not copy a cell.
    source->data = {{nullptr, row, 0, 100, 0, 0}, {nullptr, row, 0, 100, 0, 0}};
    table->ReloadNoPurgeCache();
    EXPECT_TRUE(table->tableSize().Empty());
    ScrollTo(150.0f);
    EXPECT_TRUE(table->VisibleCells().empty());
    EXPECT_EQ(CountingCell::copies, 0);
}

TEST_F(TableViewTest, TheFirstFramePlacesTheVisibleCellsAtTheirOffsets) {
    auto* header = MakeCell("Header", 50.0f, "h");
    // The template is 90 high while the data source gives each row 100, so the checks can tell
    // which of the two sets the cell's size and which its place.
    auto* row = MakeCell("Row", 90.0f, "r");
    MakeTable({{header, row, 50, 100, 20, 0}});
    // 400 units show the header (0..50) and rows starting at 50, 150, 250, 350.
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Header 0", "Content 0:0", "Content 0:1", "Content 0:2",
                                                         "Content 0:3"}));
    // Header 50 plus 20 rows of 100.
    EXPECT_FLOAT_EQ(scroll->content()->GetSizeDelta().y, 2050.0f);
    TableViewCell* second = table->VisibleCells()[2];
    // The position is that of the cell's center: its slot starts at 150 and is 100 high, so the
    // center lies 200 below the top. The cell keeps its template's height of 90.
    EXPECT_FLOAT_EQ(second->rectTransform()->GetAnchoredPosition().y, -(150.0f + 50.0f));
    // A zero size delta across the scroll axis means the cell stretches to the content's width.
    EXPECT_FLOAT_EQ(second->rectTransform()->GetSizeDelta().x, 0.0f);
    EXPECT_FLOAT_EQ(second->rectTransform()->GetSizeDelta().y, 90.0f);
    auto* label = second->GetComponentInChildren<Engine::UI::Text>(true);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "Content 0:1") << "the cell's text says where it stands";
}

TEST_F(TableViewTest, HeaderSpaceWithoutATemplateLeavesAGapAndPlacesNoCell) {
    auto* row = MakeCell("Row", 100.0f, "r");
    auto* source = MakeTable<GapDataSource>({{nullptr, row, 0, 100, 5, 0}});
    // Set after the first frame, so the reload below is what brings the gap in. The rows then
    // start at 120, 220 and 320; the fourth would start at 420, outside the 400-unit viewport. The
    // first row's center is at 120 + 50 = 170.
    source->gap = 120.0f;
    table->ReloadNoPurgeCache();
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Content 0:0", "Content 0:1", "Content 0:2"}));
    EXPECT_FLOAT_EQ(table->VisibleCells().front()->rectTransform()->GetAnchoredPosition().y, -170.0f);
}

TEST_F(TableViewTest, ScrollingRecyclesCellsThroughThePool) {
    auto* row = MakeCell("Row", 100.0f, "r");
    auto* source = MakeTable({{nullptr, row, 0, 100, 50, 0}});
    const int placed = CountingCell::copies;
    EXPECT_EQ(placed, 5);  // rows 0..4: row 4 starts at the viewport's bottom edge
    // The window is now 250 to 650: rows 2 to 6. Rows 0 and 1 are parked, and the same two cells
    // come back as rows 5 and 6, so no copy is made.
    ScrollTo(250.0f);
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Content 0:2", "Content 0:3", "Content 0:4", "Content 0:5",
                                                         "Content 0:6"}));
    EXPECT_EQ(source->hidden, (std::vector<std::string>{"Content 0:0", "Content 0:1"}));
    EXPECT_EQ(CountingCell::copies, placed) << "the rows that came in were the parked ones";
    // Going back up, the window is 50 to 450, so rows 5 and 6 leave and their cells become rows 0
    // and 1.
    ScrollTo(50.0f);
    EXPECT_EQ(VisibleNames().front(), "Content 0:0");
    EXPECT_EQ(VisibleNames().back(), "Content 0:4");
    EXPECT_EQ(CountingCell::copies, placed);
}

TEST_F(TableViewTest, AFlingPastEveryVisibleCellRegeneratesTheWindow) {
    auto* row = MakeCell("Row", 100.0f, "r");
    MakeTable({{nullptr, row, 0, 100, 200, 0}});
    // Row 100 starts at exactly 10000, and no row of the old window remains in view, so there is
    // no neighbor to step from and the window has to be found by offset.
    ScrollTo(10000.0f);
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Content 0:100", "Content 0:101", "Content 0:102",
                                                         "Content 0:103", "Content 0:104"}));
    const std::vector<std::string> names = VisibleNames();
    // A cell placed twice, or two cells for one row, would make the set smaller than the list.
    const std::set<std::string> unique(names.begin(), names.end());
    EXPECT_EQ(unique.size(), 5u);
    EXPECT_EQ(CountingCell::copies, 5) << "all five came back from the pool";
}

TEST_F(TableViewTest, CellsWithoutReuseIdentifierAreDestroyedAndMadeAgain) {
    auto* row = MakeCell("Row", 100.0f, "");
    MakeTable({{nullptr, row, 0, 100, 20, 0}});
    EXPECT_EQ(CountingCell::copies, 5);
    // The window of 300 to 700 holds rows 3 to 7. Rows 3 and 4 stay, rows 5 to 7 are new, which
    // takes the count from 5 to 8; the way back adds rows 0 to 2 and makes 11.
    ScrollTo(300.0f);
    EXPECT_EQ(CountingCell::copies, 8) << "three rows came in, made anew";
    EXPECT_EQ(table->PooledCount(), 0u);
    ScrollTo(0.0f);
    EXPECT_EQ(CountingCell::copies, 11);
    EXPECT_EQ(VisibleNames().front(), "Content 0:0");
}

TEST_F(TableViewTest, AReloadReusesParkedCellsUnlessItPurges) {
    auto* row = MakeCell("Row", 100.0f, "r");
    MakeTable({{nullptr, row, 0, 100, 20, 0}});
    EXPECT_EQ(CountingCell::copies, 5);
    // The five cells on screen are parked and placed again, so the counter stands still. The
    // purging reload below cannot reuse them and copies five more.
    table->ReloadNoPurgeCache();
    EXPECT_EQ(CountingCell::copies, 5);
    EXPECT_EQ(VisibleNames().size(), 5u);
    table->ReloadAndPurgeCache();
    EXPECT_EQ(CountingCell::copies, 10);
    EXPECT_EQ(table->PooledCount(), 0u);
    // Destruction is deferred, so the old cells stay under the content until this frame ends. The
    // count includes inactive cells, so a parked leftover would show up too.
    Frame();
    EXPECT_EQ(scroll->content()->GetComponentsInChildren<CountingCell>(true).size(), 5u)
        << "the purged cells are gone at the end of the frame";
}

TEST_F(TableViewTest, HorizontalTablesRunFromTheLeftEdge) {
    auto* row = MakeCell("Row", 100.0f, "r");
    // Built by hand, not through MakeTable, because the direction has to be set before the first
    // frame and the viewport is 400 wide.
    scroll = MakeScrollView("Table", canvas, {400.0f, 300.0f}, 0.0f);
    // Anchors and pivot hold the content to the left edge and stretch it vertically, so its width
    // can grow to the right with the rows.
    scroll->content()->SetAnchorMin({0.0f, 0.0f});
    scroll->content()->SetAnchorMax({0.0f, 1.0f});
    scroll->content()->SetPivot({0.0f, 0.5f});
    scroll->content()->SetAnchoredPosition({0.0f, 0.0f});
    auto* source = scroll->sceneObject()->AddComponent<SampleTableViewDataSource>();
    source->data = {{nullptr, row, 0, 150, 10, 0}};
    table = scroll->sceneObject()->AddComponent<TableView>();
    table->direction = TableView::Direction::Horizontal;
    table->dataSource = Engine::Ref<Engine::Object>(source);
    Frame();
    EXPECT_FLOAT_EQ(scroll->content()->GetSizeDelta().x, 1500.0f);
    EXPECT_EQ(VisibleNames(), (std::vector<std::string>{"Content 0:0", "Content 0:1", "Content 0:2"}));
    // Along this axis positions are positive: the second cell's slot starts at 150 and is 150
    // wide, so its center is at 150 + 75 = 225. The third starts at 300 and is partly in view.
    EXPECT_FLOAT_EQ(table->VisibleCells()[1]->rectTransform()->GetAnchoredPosition().x, 225.0f);
}

}  // namespace

// The main screen's hot paths: a gold change reaching thirty generator rows and their binders,
// one frame of the game scene with the main screen on the Health page, and scrolling a
// 200-cell recycling table by one screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "platform/core/SceneManager.h"
#include "platform/core/SceneObject.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/main/GeneratorView.h"
#include "ui/main/MainGameTabAspect.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/TableView.h"
#include "ui/main/UIViewsController.h"
#include "tests/support/ReflectAtLoad.h"

namespace {

// Times three paths of the main screen. The first two run in the real game scene through a guard
// object: its constructor loads the scene and steps ten frames, its destructor ends the scene, and
// selecting the Health tab gives the page to work on. The third resets the engine and builds its
// own canvas, scroll view and table by hand, fed by a data source of fixed answers. Setup and the
// counters stay outside the timed loops.
struct GameSceneRun {
    std::filesystem::path folder;
    GameSceneRun() {
        folder = BenchSupport::TempFolderPath("main-screen-bench");
        BenchSupport::FreshEngine(folder);
        BenchSupport::LoadGameScene();
        for (int frame = 0; frame < 10; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    }
    ~GameSceneRun() {
        BenchSupport::EndGameScene(folder);
    }
    // Looked up afresh on each call, so nothing here holds a pointer into the scene.
    MainGameTabs* Panel() const { return UniverseController::Current()->uiViewsController()->mainGameTabs(); }
    // Finds the Health pointer among the tabs, requests its selection and returns its content. The
    // result is null when there is no such pointer or its content is of another type. No frame is
    // stepped here; a caller that wants the page settled steps them itself.
    MainGameTabAspect* ShowHealth() const {
        for (TabPointer* pointer : Panel()->TabPointers()) {
            auto* tab = dynamic_cast<MainGameTabPointer*>(pointer);
            if (tab && tab->TabType == MainGameTabs::TabType::Health) {
                tab->RequestSelect();
                return dynamic_cast<MainGameTabAspect*>(tab->TargetContent());
            }
        }
        return nullptr;
    }
};

// No frame is stepped in the timed loop, so the time covers SetGold and whatever it triggers
// before it returns.
void BM_GoldChangeReachesThirtyGeneratorRows(benchmark::State& state) {
    GameSceneRun run;
    MainGameTabAspect* page = run.ShowHealth();
    // Thirty rows: the Health page's own, then copies of its first row on further generators.
    std::vector<Engine::SceneObject*> extra;
    Vesk::World& world = *Universe::Instance()->World();
    const auto& generators = world.AspectHealth()->SortedGenerators();
    // The page's own rows count towards the thirty: with 12 of them, 18 copies are made. A page
    // that already has thirty or more gets none.
    while (page->generatorViews().size() + extra.size() < 30) {
        GeneratorView* copy = Engine::Object::Instantiate(*page->generatorViews().front(), page->scrollContent());
        // The number of copies so far picks the generator and wraps round: with 10 generators,
        // copies 0 to 9 take each once and copy 10 takes the first again.
        copy->SetGenerator(generators.at(extra.size() % generators.size()).Get());
        extra.push_back(copy->sceneObject());
    }
    double gold = 1e6;
    for (auto _ : state) {
        // A new amount on every pass, so that no call sets the value already held.
        gold += 1.0;
        world.SetGold(Vesk::SecuredDouble(gold));
    }
    state.counters["rows"] = static_cast<double>(page->generatorViews().size() + extra.size());
}
BENCHMARK(BM_GoldChangeReachesThirtyGeneratorRows)->Unit(benchmark::kMicrosecond);

// Selecting the tab happens before ten untimed frames, which keeps the work of the page switch out
// of the measurement.
void BM_OneFrameOfTheMainScreen(benchmark::State& state) {
    GameSceneRun run;
    run.ShowHealth();
    for (int frame = 0; frame < 10; ++frame) Engine::FrameLoop::Step(1.0 / 60.0);
    for (auto _ : state) Engine::FrameLoop::Step(1.0 / 60.0);
}
BENCHMARK(BM_OneFrameOfTheMainScreen)->Unit(benchmark::kMicrosecond);

// A 200-row table of 100-unit cells in a 1000-unit viewport.
class BenchSource : public Engine::Behaviour, public ITableViewDataSource {
public:
    // The one template behind every row. It has to be set before the table asks for its first
    // cell.
    TableViewCell* cell = nullptr;
    int GetNumberOfSections() override { return 1; }
    // With 100-unit rows and no headers, spacing or padding, the content is 200 * 100 = 20000
    // units high, twenty screens of ten rows.
    int GetNumberOfRows(int) override { return 200; }
    float GetHeaderHeight(Direction, int) override { return 0.0f; }
    float GetRowHeight(Direction, int, int) override { return 100.0f; }
    float GetRowSpacing(int) override { return 0.0f; }
    float GetSectionSpacing() override { return 0.0f; }
    float GetPaddingTop() override { return 0.0f; }
    float GetPaddingBottom() override { return 0.0f; }
    TableViewCell* GetSectionHeaderPrefab(int) override { return nullptr; }
    TableViewCell* GetCellPrefab(int, int) override { return cell; }
    // The display callbacks are empty, so the time is the table's own and not that of filling
    // cells.
    void HandleCellDisplayed(TableViewCell*, int, int) override {}
    void HandleCellHidden(TableViewCell*) override {}
    void HandleHeaderDisplayed(TableViewCell*, int) override {}
    void HandleHeaderHidden(TableViewCell*) override {}
};

// Makes a child whose edges lie on its anchors, as both offsets are zero. Anchors {0, 0} to {1, 1}
// fill the parent; equal anchors leave a rect of no size until SetSizeDelta gives it one.
Engine::UI::RectTransform* Rect(const std::string& name, Engine::Transform* parent, Engine::Vector2 min, Engine::Vector2 max) {
    Engine::SceneObject* object = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name, parent);
    auto* rect = static_cast<Engine::UI::RectTransform*>(object->transform());
    rect->SetAnchorMin(min);
    rect->SetAnchorMax(max);
    rect->SetOffsetMin({0, 0});
    rect->SetOffsetMax({0, 0});
    return rect;
}

void BM_ScrollATwoHundredCellTableByOneScreen(benchmark::State& state) {
    Engine::ResetForTests();
    Engine::SceneManager::CreateScene("Bench");
    Engine::SceneObject* canvas = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Canvas");
    canvas->AddComponent<Engine::UI::Canvas>();
    Engine::UI::RectTransform* view = Rect("Table", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f});
    // Both anchors are the same point, so the size delta is the size itself: 600 by 1000.
    view->SetSizeDelta({600, 1000});
    auto* scroll = view->sceneObject()->AddComponent<Engine::UI::ScrollRect>();
    Engine::UI::RectTransform* viewport = Rect("Viewport", view, {0, 0}, {1, 1});
    // Anchored along the viewport's top edge and pivoted at its own top, so a growing y moves the
    // content up and brings later rows into view.
    Engine::UI::RectTransform* content = Rect("Content", viewport, {0, 1}, {1, 1});
    content->SetPivot({0.5f, 1.0f});
    scroll->SetViewport(viewport);
    scroll->SetContent(content);
    Engine::SceneObject* holder = Engine::SceneObject::Create("Templates");
    // The template's parent is inactive, which keeps the template itself from being active in the
    // scene.
    holder->SetActive(false);
    Engine::UI::RectTransform* cellRect = Rect("Cell", holder->transform(), {0, 1}, {1, 1});
    // The anchors already span the parent's width, so the zero adds nothing to it; only the height
    // of 100 is set.
    cellRect->SetSizeDelta({0, 100});
    auto* cell = cellRect->sceneObject()->AddComponent<TableViewCell>();
    cell->reuseIdentifier = "cell";
    auto* source = view->sceneObject()->AddComponent<BenchSource>();
    source->cell = cell;
    auto* table = view->sceneObject()->AddComponent<TableView>();
    table->dataSource = Engine::Ref<Engine::Object>(source);
    // One untimed frame after the wiring is complete, so the components can start before the first
    // scroll.
    Engine::FrameLoop::Step(1.0 / 60.0);
    float y = 0.0f;
    for (auto _ : state) {
        // Goes 0, 1000, 2000 up to 18000 and then back to 0. Each move is at least one viewport
        // high, so the rows in view are replaced as a whole: at 3000 they are rows 30 to 39, at
        // 4000 rows 40 to 49. The jump back, one pass in nineteen, crosses eighteen screens.
        y = y >= 18000.0f ? 0.0f : y + 1000.0f;
        content->SetAnchoredPosition({0.0f, y});
        // Called directly, as the loop steps no frame that could report the new position.
        table->OnScrolled({0.0f, 0.0f});
    }
    state.counters["visible"] = static_cast<double>(table->VisibleCells().size());
    Engine::ResetForTests();
}
BENCHMARK(BM_ScrollATwoHundredCellTableByOneScreen)->Unit(benchmark::kMicrosecond);

}  // namespace

TEST_REFLECT(BenchSource) { reflect.Base<Engine::Behaviour>(); }

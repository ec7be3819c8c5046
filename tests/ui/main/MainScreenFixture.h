#pragma once
// The main screen's tests: two small worlds (a man world and a woman world: Health free with two
// generators, Career and Social at 1,000 gold, Career with one generator), a visual world with one
// test room per type, and the tab panel on a 540 x 960 canvas as the game scene lays it out
// (bottom-stretched container, locators at the screen's edges and at the panel's top). The pages
// are recording pages; the pages' own tests build theirs. StartGame() runs the universe
// controller's start-up: the panel's buttons and pages are made, the worlds boot, the living room
// is selected.
#include <string>
#include <vector>

#include "economy/world/UniverseController.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "presentation/world/WorldSetListener.h"
#include "tests/presentation/PresentationFixture.h"
#include "ui/main/MainGameTabContent.h"
#include "ui/main/MainGameTabLocked.h"
#include "ui/main/MainGameTabPointer.h"
#include "ui/main/MainGameTabs.h"
#include "ui/main/UIViewsController.h"

namespace MainScreenTests {

// A page that keeps count of what the panel tells it.
class RecordingPage : public MainGameTabContent {
public:
    RecordingPage() = default;
    RecordingPage(const RecordingPage& other) : MainGameTabContent(other), desc(other.desc) {}
    std::string desc = "page";
    int inits = 0;
    int shown = 0;
    int hidden = 0;
    int activeChanges = 0;
    std::vector<Vesk::World*> worlds;

    void Init() override { ++inits; }
    void OnShown() override { ++shown; }
    void OnHidden() override { ++hidden; }
    void OnWorldChanged(Vesk::World* world) override { worlds.push_back(world); }
    std::string GetTabDesc() override { return desc + " " + std::to_string(static_cast<int>(TabType)); }
    void OnContainerActiveChanged() override { ++activeChanges; }
};

inline Engine::UI::RectTransform* RectOf(Engine::SceneObject* object) {
    return static_cast<Engine::UI::RectTransform*>(object->transform());
}

class MainScreenFixture : public PresentationTests::PresentationFixture {
protected:
    void SetUp() override {
        PresentationFixture::SetUp();
        AddWorld("man.dat", 1.0);
        AddWorld("woman.dat", 1.0);
        secondHealth = &builders[0]->AddGenerator(AspectType::Health, "00000000-0000-4000-8000-000000000501", {100, 10, 0, 5});
        careerGenerator = &builders[0]->AddGenerator(AspectType::Career, "00000000-0000-4000-8000-000000000502", {1000, 10, 0, 50});
        MakeUniverse();
        MakeObjectWith<Engine::UI::EventSystem>("EventSystem");
        MakeVisualWorld();
        for (RoomType type : {RoomType::Health, RoomType::Career, RoomType::Social, RoomType::Living}) {
            auto* room = MakeObjectWith<PresentationTests::TestRoom>(std::to_string(static_cast<int>(type)), rooms->sceneObject());
            room->type = type;
        }
    }

    Engine::SceneObject* UIObject(const std::string& name, Engine::SceneObject* parent, Engine::Vector2 anchorMin,
                                  Engine::Vector2 anchorMax, Engine::Vector2 pivot = {0.5f, 0.5f}) {
        Engine::SceneObject* object =
            Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name, parent ? parent->transform() : nullptr);
        Engine::UI::RectTransform* rect = RectOf(object);
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetPivot(pivot);
        rect->SetOffsetMin({0.0f, 0.0f});
        rect->SetOffsetMax({0.0f, 0.0f});
        return object;
    }

    // A page template of type Page under the templates holder: the page fills its parent and holds
    // a vertical scroll view (viewport, top-anchored content).
    template <class Page>
    Page* MakePageTemplate(const std::string& name) {
        if (!pageTemplates) pageTemplates = MakeTemplate("Page Templates");
        Engine::SceneObject* pageObject = UIObject(name, pageTemplates, {0, 0}, {1, 1});
        RectOf(pageObject)->SetSizeDelta({540.0f, 560.0f});
        auto* page = pageObject->AddComponent<Page>();
        Engine::SceneObject* scrollObject = UIObject("Scroll", pageObject, {0, 0}, {1, 1});
        auto* scroll = scrollObject->AddComponent<Engine::UI::ScrollRect>();
        Engine::SceneObject* viewport = UIObject("Viewport", scrollObject, {0, 0}, {1, 1});
        Engine::SceneObject* content = UIObject("Content", viewport, {0, 1}, {1, 1}, {0.5f, 1.0f});
        scroll->SetViewport(RectOf(viewport));
        scroll->SetContent(RectOf(content));
        scroll->SetHorizontal(false);
        page->scrollRect = scroll;
        return page;
    }

    // The canvas, the views controller and the panel with recording pages; not started yet.
    template <class Page = RecordingPage>
    MainGameTabs* BuildPanel() {
        canvasObject = Engine::SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Canvas");
        canvasObject->AddComponent<Engine::UI::Canvas>();
        views = canvasObject->AddComponent<UIViewsController>();
        Engine::SceneObject* panelObject = UIObject("Tabs", canvasObject, {0, 0}, {1, 1});
        panel = panelObject->AddComponent<MainGameTabs>();
        panel->tabTypes = {MainGameTabs::TabType::Health, MainGameTabs::TabType::Career, MainGameTabs::TabType::Social,
                           MainGameTabs::TabType::Living, MainGameTabs::TabType::Upgrade};
        panel->screenBottomLocator = UIObject("ScreenBottom", panelObject, {0, 0}, {1, 0})->transform();
        panel->screenTopLocator = UIObject("ScreenTop", panelObject, {0, 1}, {1, 1})->transform();
        Engine::SceneObject* container = UIObject("Container", panelObject, {0, 0}, {1, 0}, {0.5f, 0.0f});
        RectOf(container)->SetSizeWithCurrentAnchors(Engine::UI::RectAxis::Vertical, 300.0f);
        panel->container = RectOf(container);
        panel->topLocator = UIObject("Top", container, {0, 1}, {1, 1})->transform();
        panel->tabPointersParent = UIObject("TabRow", container, {0, 1}, {1, 1})->transform();
        panel->tabContentsParent = UIObject("Pages", container, {0, 0}, {1, 1})->transform();
        panel->collapseBtnIcon = UIObject("Arrow", container, {0.5f, 1}, {0.5f, 1})->transform();
        Engine::SceneObject* lockedObject = UIObject("Locked", container, {0, 0}, {1, 1});
        locked = lockedObject->AddComponent<MainGameTabLocked>();
        panel->lockedPanel = locked;

        Engine::SceneObject* templates = MakeTemplate("Templates");
        Engine::SceneObject* button = UIObject("Tab", templates, {0, 0}, {0, 0});
        auto* pointer = button->AddComponent<MainGameTabPointer>();
        pointer->offState = UIObject("Off", button, {0, 0}, {1, 1});
        pointer->onState = UIObject("On", button, {0, 0}, {1, 1});
        pointer->lockedState = UIObject("LockedLook", button, {0, 0}, {1, 1});
        pointer->noti = UIObject("Dot", button, {1, 1}, {1, 1});
        auto* buttonListener = button->AddComponent<WorldSetListener>();
        buttonListener->listener.Bind(Engine::Ref<Engine::Object>(pointer), "OnWorldChanged");
        panel->tabPointerPrefab = pointer;
        Engine::SceneObject* pageObject = UIObject("Page", templates, {0, 0}, {1, 1});
        auto* page = pageObject->AddComponent<Page>();
        panel->tabAspectPrefab = page;
        panel->tabLivingPrefab = page;
        panel->tabBoostersPrefab = page;
        return panel;
    }

    UniverseController* StartGame() {
        Engine::SceneObject* object = MakeObject("Universe");
        object->SetActive(false);
        controller = object->AddComponent<UniverseController>();
        controller->universe = universe.get();
        object->SetActive(true);
        // As in the game scene: the panel's listener comes after the controller, so it adopts the
        // start world when it is enabled (the universe's start drops earlier listeners).
        Engine::SceneObject* listenerObject = MakeObject("World Listener");
        listenerObject->SetActive(false);
        auto* listener = listenerObject->AddComponent<WorldSetListener>();
        listener->listener.Bind(Engine::Ref<Engine::Object>(panel), "OnWorldChanged");
        listenerObject->SetActive(true);
        // The views controller expands the panel once more a frame after its start.
        Step();
        return controller;
    }

    MainGameTabPointer* Tab(MainGameTabs::TabType type) const {
        for (TabPointer* pointer : panel->TabPointers()) {
            auto* tab = dynamic_cast<MainGameTabPointer*>(pointer);
            if (tab && tab->TabType == type) return tab;
        }
        return nullptr;
    }
    template <class Page = RecordingPage>
    Page* PageOf(MainGameTabs::TabType type) const {
        MainGameTabPointer* tab = Tab(type);
        return tab ? dynamic_cast<Page*>(tab->TargetContent()) : nullptr;
    }
    RoomType CurrentRoom() const { return rooms->CurrentRoom() ? rooms->CurrentRoom()->roomType() : RoomType::None; }
    std::size_t Interstitials() { return Logs().Count(Engine::LogLevel::Info, "TriggerInterstitialEvent"); }

    Engine::SceneObject* pageTemplates = nullptr;
    Generator* secondHealth = nullptr;
    Generator* careerGenerator = nullptr;
    Engine::SceneObject* canvasObject = nullptr;
    UIViewsController* views = nullptr;
    MainGameTabs* panel = nullptr;
    MainGameTabLocked* locked = nullptr;
    UniverseController* controller = nullptr;
};

}  // namespace MainScreenTests

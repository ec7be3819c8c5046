/*
 * Builds a tab's generator rows from the current world's aspect and derives the tab's description
 * from those generators' levels. A world change drives the work: old rows and the old subscription
 * go, then the new aspect is stored, its rows are created and its unlock event is followed. The
 * description and scrolling read that stored state later.
 */
#include "ui/main/MainGameTabAspect.h"

#include "economy/items/Aspect.h"
#include "economy/items/AspectType.h"
#include "economy/items/Generator.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/runtime/Reflection.h"
#include "platform/tween/TransformTweens.h"
#include "platform/ui/LayoutRebuilder.h"
#include "ui/main/GeneratorView.h"

ENGINE_REFLECT(MainGameTabAspect) {
    reflect.Base<MainGameTabContent>();
    ENGINE_FIELD(generatorViewPrefab);
}

namespace {
void ClearChildren(Engine::Transform* parent) {
    if (!parent) return;
    // Runs from the last child down because immediate destruction shifts later indices: three
    // children go as 2, 1, 0.
    for (int i = parent->childCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(parent->GetChild(i)->sceneObject());
}
}  // namespace

MainGameTabAspect::~MainGameTabAspect() { Leave(); }

void MainGameTabAspect::OnDestroy() { Leave(); }

// Unsubscribes from the stored aspect but leaves it stored, so OnWorldChanged has to call this
// before it assigns the new one.
void MainGameTabAspect::Leave() {
    if (::Aspect* old = aspect.Get()) old->OnNewGeneratorUnlocked.Remove<&MainGameTabAspect::OnNewGeneratorUnlocked>(this);
}

std::vector<GeneratorView*> MainGameTabAspect::generatorViews() const {
    std::vector<GeneratorView*> live;
    for (const auto& ref : views) {
        // Rows that no longer resolve are skipped, so callers may use the returned pointers
        // without a null check.
        if (GeneratorView* view = ref.Get()) live.push_back(view);
    }
    return live;
}

void MainGameTabAspect::Init() {
    MainGameTabContent::Init();
    ClearChildren(scrollContent());
}

void MainGameTabAspect::OnEnable() {
    if (!aspect) return;
    for (GeneratorView* view : generatorViews()) view->BindAll();
}

void MainGameTabAspect::OnWorldChanged(Vesk::World* world) {
    views.clear();
    ClearChildren(scrollContent());
    Leave();
    aspect = Engine::Ref<::Aspect>(world ? world->GetAspect(static_cast<AspectType>(TabType)) : nullptr);
    ::Aspect* current = aspect.Get();
    if (!current) return;
    if (generatorViewPrefab) {
        for (const auto& ref : current->SortedGenerators()) {
            GeneratorView* view = Engine::Object::Instantiate(*generatorViewPrefab.Get(), scrollContent());
            view->SetGenerator(ref.Get());
            views.emplace_back(view);
        }
    }
    current->OnNewGeneratorUnlocked.Add<&MainGameTabAspect::OnNewGeneratorUnlocked>(this);
}

std::string MainGameTabAspect::GetTabDesc() {
    ::Aspect* shown = aspect.Get();
    // Before a world change has stored an aspect, the description is looked up through the
    // Universe's world instead; the result is not kept.
    if (!shown) {
        Universe* universe = Universe::Instance();
        Vesk::World* world = universe ? universe->World() : nullptr;
        shown = world ? world->GetAspect(static_cast<AspectType>(TabType)) : nullptr;
    }
    if (!shown) return {};
    const auto& sorted = shown->SortedGenerators();
    // Searches from the end of the sorted list: with visual generators at levels 5, 2 and 0, the
    // second one supplies the text.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        const Generator* g = it->Get();
        if (g && g->evolveVisual && g->CurrentLevel() > 0) return g->statusString();
    }
    if (!sorted.empty() && sorted.front()) return sorted.front()->statusString();
    return shown->DefaultStatusString();
}

void MainGameTabAspect::ScrollTo(::Generator* generator) {
    if (!generator) return;
    GeneratorView* row = nullptr;
    for (GeneratorView* view : generatorViews()) {
        if (view->Generator() == generator) {
            row = view;
            break;
        }
    }
    Engine::UI::ScrollRect* scroll = scrollRect.Get();
    if (!row || !scroll || !scroll->content()) return;
    Engine::UI::RectTransform* content = scroll->content();
    // Freshly created rows may not be laid out yet, and the offset below needs final positions.
    Engine::UI::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    Engine::Transform* viewport = scroll->viewport() ? static_cast<Engine::Transform*>(scroll->viewport()) : scroll->transform();
    // Moving the content carries the row along: with the viewport at y 500 and the row at y 200,
    // content moves by 300 and the row lands on the viewport's position.
    const Engine::Vector3 offset = viewport->position() - row->transform()->position();
    Engine::Tween::MoveBy(*content, offset, 0.45f).SetEase(Engine::Tween::Ease::OutBack);
}

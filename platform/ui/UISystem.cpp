#include "platform/ui/UISystem.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/time/FrameLoop.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ContentSizeFitter.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UIDrawList.h"

namespace Engine::UI {

namespace {

std::vector<Ref<Behaviour>>& Watched() {
    static std::vector<Ref<Behaviour>> watched;
    return watched;
}

template <class F>
void ForEachWatched(F&& f) {
    auto& watched = Watched();
    std::erase_if(watched, [](const Ref<Behaviour>& r) { return !r; });
    const std::vector<Ref<Behaviour>> snapshot = watched;
    for (const Ref<Behaviour>& ref : snapshot) {
        Behaviour* b = ref.Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* group = dynamic_cast<LayoutGroup*>(b)) f(group);
        if (auto* fitter = dynamic_cast<ContentSizeFitter*>(b)) f(fitter);
    }
}

void AfterLateUpdate() {
    for (Canvas* canvas : Canvas::DrawOrder()) canvas->UpdateRootRect();
    ForEachWatched([](auto* c) {
        if (c->LayoutInputsChanged()) LayoutRebuilder::MarkLayoutForRebuild(dynamic_cast<RectTransform*>(c->transform()));
    });
    LayoutRebuilder::RebuildPending();
    ForEachWatched([](auto* c) { c->RememberLayoutInputs(); });
    UIDrawList::Build();
}

}  // namespace

namespace Detail {

void EnsureUISteps() {
    static const bool registered = [] {
        LinkEngineMembers();
        FrameLoop::AddModuleStep(ModulePhase::BeforeUpdate, &EventSystem::ProcessFrame);
        FrameLoop::AddModuleStep(ModulePhase::AfterLateUpdate, &AfterLateUpdate);
        return true;
    }();
    (void)registered;
}

void WatchLayout(Behaviour* component) {
    const Ref<Behaviour> ref(component);
    auto& watched = Watched();
    if (std::find(watched.begin(), watched.end(), ref) == watched.end()) watched.push_back(ref);
}

}  // namespace Detail

void ResetForTests() {
    EventSystem::ResetForTests();
    LayoutRebuilder::ResetForTests();
    Sprite::ResetForTests();
    FontMetrics::SetProvider(nullptr);
    UIDrawList::Clear();
    Watched().clear();
}

}  // namespace Engine::UI

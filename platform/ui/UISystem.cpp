#include "platform/ui/UISystem.h"

#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/GlobalState.h"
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

// The watched list as a pass starts: components watched meanwhile join the next pass.
std::vector<Ref<Behaviour>>& Snapshot() {
    static std::vector<Ref<Behaviour>> snapshot;
    return snapshot;
}

template <class F>
void ForEachWatched(F&& f) {
    auto& watched = Watched();
    std::erase_if(watched, [](const Ref<Behaviour>& r) { return !r; });
    // Copied into a list kept from pass to pass (a pass runs inside no other).
    auto& snapshot = Snapshot();
    snapshot.assign(watched.begin(), watched.end());
    for (const Ref<Behaviour>& ref : snapshot) {
        Behaviour* b = ref.Get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* group = Engine::Detail::CastComponent<LayoutGroup>(b)) f(group);
        if (auto* fitter = Engine::Detail::CastComponent<ContentSizeFitter>(b)) f(fitter);
    }
    snapshot.clear();
}

void AfterLateUpdate() {
    // By index: the list is the canvas registry's and is rebuilt by a nested call.
    const auto& canvases = Canvas::DrawOrder();
    for (std::size_t i = 0; i < canvases.size(); ++i) canvases[i]->UpdateRootRect();
    ForEachWatched([](auto* c) {
        if (c->LayoutInputsChanged()) LayoutRebuilder::MarkLayoutForRebuild(Engine::Detail::CastComponent<RectTransform>(c->transform()));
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
        FrameLoop::AddPhaseHook(FramePhase::Input, "UI event system", &EventSystem::ProcessFrame);
        FrameLoop::AddPhaseHook(FramePhase::Layout, "UI layout", &AfterLateUpdate);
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

// The toolkit's own process-wide state (the pointer state, registered sprites and pending layout
// rebuilds join on their own): the font metrics provider, the draw list and the watched canvases.
const StaticState uiState{"UI", [] {
    FontMetrics::SetProvider(nullptr);
    UIDrawList::Clear();
    Watched().clear();
    Snapshot().clear();
}, StaticState::Owner::Engine};

}  // namespace Engine::UI

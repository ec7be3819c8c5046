/*
 * Keeps a queue of layout roots and rebuilds them, and answers size queries about elements.
 * MarkLayoutForRebuild climbs to a root and queues it; RebuildPending empties the queue through
 * ForceRebuildLayoutImmediate, which runs CalculateInputs and Control for one axis and then for
 * the other. While a rebuild runs, g_rebuild is its number and component lookups go through the
 * lists that Cached keeps on each element; outside one it is 0 and components are looked up
 * afresh. LayoutSizes works in both modes, so LayoutUtility can be asked at either time.
 */
#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <type_traits>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutInterfaces.h"

namespace Engine::UI {

namespace {

// Holds Refs, not raw pointers, so that an element destroyed while it waits can be noticed and
// skipped by RebuildPending.
std::vector<Ref<RectTransform>>& Pending() {
    static std::vector<Ref<RectTransform>> pending;
    return pending;
}

// A component that is not a Behaviour has no enabled state to ask about and counts as live.
bool IsLive(const Component* c) {
    const auto* b = dynamic_cast<const Behaviour*>(c);
    return b ? b->isActiveAndEnabled() : true;
}

// While a rebuild runs, each element's layout components are looked up once and kept on it: the
// passes visit every element several times and the lookups are casts across interfaces.
std::uint64_t g_rebuild = 0;
// The last number handed out. It only grows, so a stamp left on an element by an earlier rebuild
// cannot match the current one.
std::uint64_t g_lastRebuild = 0;

template <class T, class F>
void ForEachLiveUncached(const RectTransform& rt, F&& f) {
    const SceneObject* object = rt.sceneObject();
    if (!object) return;
    const int count = object->componentCount();
    for (int i = 1; i < count; ++i) {  // 0 is the transform
        Component* c = Engine::Detail::ComponentAt(*object, i);
        if (!c || Engine::Detail::ComponentAccess::IsHidden(*c)) continue;
        T* t = dynamic_cast<T*>(c);
        if (t && IsLive(c)) f(t);
    }
}

// Works on two levels. A matching stamp returns the lists as they are, so a component enabled or
// disabled in mid-rebuild shows up only in the next one. Otherwise the lists are refilled, from
// casts that may be kept over many rebuilds.
const Detail::LayoutComponents& Cached(const RectTransform& rt) {
    Detail::LayoutComponents& cache = rt.layoutComponents();
    if (cache.rebuild == g_rebuild) return cache;
    cache.rebuild = g_rebuild;
    const SceneObject* object = rt.sceneObject();
    // Without an object the count is 0 and the size is compared with -1, which fails, so the
    // entries are emptied.
    const int count = object ? object->componentCount() : 0;
    // The casts are the expensive part: redo them only when the component list changed.
    bool same = static_cast<int>(cache.entries.size()) == count - 1;
    // Component i belongs to entry i - 1. Comparing IDs also catches one component replaced by
    // another, which leaves the count the same.
    for (int i = 1; same && i < count; ++i) {
        Component* c = Engine::Detail::ComponentAt(*object, i);
        same = c && cache.entries[static_cast<std::size_t>(i - 1)].id == c->GetInstanceID();
    }
    if (!same) {
        cache.entries.clear();
        for (int i = 1; i < count; ++i) {
            Component* c = Engine::Detail::ComponentAt(*object, i);
            Detail::LayoutComponents::Entry entry;
            entry.id = c->GetInstanceID();
            entry.component = c;
            entry.behaviour = dynamic_cast<Behaviour*>(c);
            entry.element = dynamic_cast<ILayoutElement*>(c);
            entry.selfController = dynamic_cast<ILayoutSelfController*>(c);
            entry.group = dynamic_cast<ILayoutGroup*>(c);
            entry.ignorer = dynamic_cast<ILayoutIgnorer*>(c);
            cache.entries.push_back(entry);
        }
    }
    // Refilled even when the casts are kept: hidden, enabled and ignoreLayout can change while the
    // component list does not.
    cache.elements.clear();
    cache.selfControllers.clear();
    cache.groups.clear();
    cache.ignored = false;
    for (const auto& entry : cache.entries) {
        if (Engine::Detail::ComponentAccess::IsHidden(*entry.component)) continue;
        if (entry.behaviour && !entry.behaviour->isActiveAndEnabled()) continue;
        // One ignoring component marks the whole object as ignored, but drops only itself from the
        // elements.
        const bool ignores = entry.ignorer && entry.ignorer->ignoreLayout();
        cache.ignored = cache.ignored || ignores;
        // An element that asks to be left out has no say in the sizes either.
        if (entry.element && !ignores) cache.elements.push_back(entry.element);
        if (entry.selfController) cache.selfControllers.push_back(entry.selfController);
        if (entry.group) cache.groups.push_back(entry.group);
    }
    return cache;
}

// Gives null for a kind that has no list, such as the ILayoutController that MarkLayoutForRebuild
// asks for; ForEachLive then falls back to the uncached walk.
template <class T>
const std::vector<T*>* CachedList(const Detail::LayoutComponents& cache) {
    if constexpr (std::is_same_v<T, ILayoutElement>) {
        return &cache.elements;
    } else if constexpr (std::is_same_v<T, ILayoutSelfController>) {
        return &cache.selfControllers;
    } else if constexpr (std::is_same_v<T, ILayoutGroup>) {
        return &cache.groups;
    } else {
        return nullptr;
    }
}

// Visits the live components of kind T on the object, in order, without allocating.
template <class T, class F>
void ForEachLive(const RectTransform& rt, F&& f) {
    // The list is walked while f runs. A nested rebuild keeps the same number, so Cached does not
    // refill the list under this loop.
    if (g_rebuild != 0) {
        if (const std::vector<T*>* list = CachedList<T>(Cached(rt))) {
            for (T* t : *list) f(t);
            return;
        }
    }
    ForEachLiveUncached<T>(rt, std::forward<F>(f));
}

template <class T>
std::vector<T*> LiveComponents(const RectTransform& rt) {
    std::vector<T*> result;
    ForEachLive<T>(rt, [&](T* t) { result.push_back(t); });
    return result;
}

bool HasLiveGroup(const RectTransform& rt) {
    bool found = false;
    ForEachLive<ILayoutGroup>(rt, [&](ILayoutGroup*) { found = true; });
    return found;
}

// Children come before the element itself, because a group adds up sizes that its children must
// have computed by then. Inactive objects are skipped with their subtree.
void CalculateInputs(RectTransform& rt, int axis) {
    if (!rt.sceneObject()->activeInHierarchy()) return;
    // Only layout groups depend on their children's sizes; other subtrees have nothing to compute.
    if (HasLiveGroup(rt)) {
        const int count = rt.childCount();
        for (int i = 0; i < count; ++i) {
            if (auto* child = dynamic_cast<RectTransform*>(rt.GetChild(i))) CalculateInputs(*child, axis);
        }
    }
    ForEachLive<ILayoutElement>(rt, [axis](ILayoutElement* e) {
        if (axis == 0) {
            e->CalculateLayoutInputHorizontal();
        } else {
            e->CalculateLayoutInputVertical();
        }
    });
}

// Parents come before children, since a child's own layout divides the room its parent has just
// given it. The walk ends at an element without a live controller; MarkLayoutForRebuild does not
// climb through such an element either.
void Control(RectTransform& rt, int axis) {
    if (!rt.sceneObject()->activeInHierarchy()) return;
    bool any = false;
    // Own size first, then the children's places inside it.
    ForEachLive<ILayoutSelfController>(rt, [&](ILayoutSelfController* c) {
        any = true;
        axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    });
    ForEachLive<ILayoutGroup>(rt, [&](ILayoutGroup* c) {
        any = true;
        axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    });
    if (!any) return;
    const int count = rt.childCount();
    for (int i = 0; i < count; ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rt.GetChild(i))) Control(*child, axis);
    }
}

// The zeros are the answer for an element on which no component has a say.
struct AxisSizes {
    float min = 0.0f;
    float preferred = 0.0f;
    float flexible = 0.0f;
};

// The winning min, preferred and flexible sizes of an element on one axis, in one pass.
AxisSizes LayoutSizes(const RectTransform& rt, int axis) {
    // Each of the three sizes is decided separately. If priority 0 reports min 50 and preferred
    // 80, and priority 1 reports min 20 and preferred -1, the result is min 20 and preferred 80.
    AxisSizes sizes;
    int priority[3] = {INT_MIN, INT_MIN, INT_MIN};
    ForEachLive<ILayoutElement>(rt, [&](ILayoutElement* e) {
        // During a rebuild Cached has already left these elements out; the uncached walk has not.
        if (g_rebuild == 0) {
            if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(e); ignorer && ignorer->ignoreLayout()) return;
        }
        const int p = e->layoutPriority();
        const float values[3] = {axis == 0 ? e->minWidth() : e->minHeight(),
                                 axis == 0 ? e->preferredWidth() : e->preferredHeight(),
                                 axis == 0 ? e->flexibleWidth() : e->flexibleHeight()};
        float* out[3] = {&sizes.min, &sizes.preferred, &sizes.flexible};
        for (int k = 0; k < 3; ++k) {
            if (values[k] < 0.0f) continue;
            if (p > priority[k]) {
                priority[k] = p;
                *out[k] = values[k];
            } else if (p == priority[k] && values[k] > *out[k]) {
                *out[k] = values[k];
            }
        }
    });
    // Preferred is never below min: min 50 with preferred 30 gives 50.
    sizes.preferred = std::max(sizes.min, sizes.preferred);
    return sizes;
}

}  // namespace

namespace Detail {
// Computed in double because scaling by 1e4 in float would lose digits: 33.333332 becomes
// 333333.32, then 333333, then 33.3333.
float RoundLayout(float value) { return static_cast<float>(std::round(static_cast<double>(value) * 1e4) / 1e4); }
}  // namespace Detail

// For a text in a row in a column, under a panel without a group, the climb passes the row and
// stops at the column, which is queued once however many of its descendants are marked.
void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rt) {
    if (!rt || !rt->IsAlive()) return;
    RectTransform* root = rt;
    for (;;) {
        auto* parent = dynamic_cast<RectTransform*>(root->parent());
        if (!parent || !HasLiveGroup(*parent)) break;
        root = parent;
    }
    // A root with no live controller has nothing to place and is not queued.
    if (LiveComponents<ILayoutController>(*root).empty()) return;
    auto& pending = Pending();
    const Ref<RectTransform> ref(root);
    if (std::find(pending.begin(), pending.end(), ref) == pending.end()) pending.push_back(ref);
}

// Starts at rt itself without climbing to the root, and leaves the queue alone, so a queued rt is
// rebuilt again later.
void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt || !rt->IsAlive()) return;
    // Nested calls (a controller forcing a child's layout) share the outer rebuild's lookups.
    const bool outer = g_rebuild == 0;
    // The guard below sets the number back to 0 on every way out, exceptions included. If it
    // stayed set, later lookups would keep returning this rebuild's lists.
    if (outer) g_rebuild = ++g_lastRebuild;
    struct End {
        bool outer;
        ~End() {
            if (outer) g_rebuild = 0;
        }
    } end{outer};
    CalculateInputs(*rt, 0);
    Control(*rt, 0);
    CalculateInputs(*rt, 1);
    Control(*rt, 1);
}

// Roots still queued after the fourth round wait for the next call.
void LayoutRebuilder::RebuildPending() {
    // A rebuild may queue more (a text resized by its row); a few rounds settle any real tree.
    for (int round = 0; round < 4 && !Pending().empty(); ++round) {
        std::vector<Ref<RectTransform>> roots;
        // Swapped out first, because a rebuild may call MarkLayoutForRebuild, and appending to the
        // vector being walked would invalidate the loop. It also lets a root from this round be
        // queued again.
        roots.swap(Pending());
        for (const Ref<RectTransform>& root : roots) {
            if (RectTransform* rt = root.Get()) ForceRebuildLayoutImmediate(rt);
        }
    }
}

int LayoutRebuilder::pendingCount() { return static_cast<int>(Pending().size()); }

// Only the queue is cleared. The rebuild numbers run on, so stamps already on elements stay out of
// date.
const Engine::StaticState LayoutRebuilder::staticState{"LayoutRebuilder", [] {
    Pending().clear();
}, Engine::StaticState::Owner::Engine};

// Each of these runs the full LayoutSizes pass and keeps one result; GetSizes gets all three for
// the same work.
float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) { return LayoutSizes(rt, axis).min; }
float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) { return LayoutSizes(rt, axis).preferred; }
float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) { return LayoutSizes(rt, axis).flexible; }

void LayoutUtility::GetSizes(const RectTransform& rt, int axis, float& min, float& preferred, float& flexible) {
    const AxisSizes sizes = LayoutSizes(rt, axis);
    min = sizes.min;
    preferred = sizes.preferred;
    flexible = sizes.flexible;
}

}  // namespace Engine::UI

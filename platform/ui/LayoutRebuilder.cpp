#include "platform/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/LayoutInterfaces.h"

namespace Engine::UI {

namespace {

std::vector<Ref<RectTransform>>& Pending() {
    static std::vector<Ref<RectTransform>> pending;
    return pending;
}

bool IsLive(const Component* c) {
    const auto* b = dynamic_cast<const Behaviour*>(c);
    return b ? b->isActiveAndEnabled() : true;
}

template <class T>
std::vector<T*> LiveComponents(const RectTransform& rt) {
    std::vector<T*> result;
    for (T* c : rt.sceneObject()->GetComponents<T>()) {
        if (IsLive(dynamic_cast<const Component*>(c))) result.push_back(c);
    }
    return result;
}

bool HasLiveGroup(const RectTransform& rt) { return !LiveComponents<ILayoutGroup>(rt).empty(); }

void CalculateInputs(RectTransform& rt, int axis) {
    if (!rt.sceneObject()->activeInHierarchy()) return;
    const auto elements = LiveComponents<ILayoutElement>(rt);
    // Only layout groups depend on their children's sizes; other subtrees have nothing to compute.
    if (HasLiveGroup(rt)) {
        const int count = rt.childCount();
        for (int i = 0; i < count; ++i) {
            if (auto* child = dynamic_cast<RectTransform*>(rt.GetChild(i))) CalculateInputs(*child, axis);
        }
    }
    for (ILayoutElement* e : elements) {
        if (axis == 0) {
            e->CalculateLayoutInputHorizontal();
        } else {
            e->CalculateLayoutInputVertical();
        }
    }
}

void Control(RectTransform& rt, int axis) {
    if (!rt.sceneObject()->activeInHierarchy()) return;
    const auto controllers = LiveComponents<ILayoutController>(rt);
    if (controllers.empty()) return;
    // Own size first, then the children's places inside it.
    for (ILayoutController* c : controllers) {
        if (dynamic_cast<ILayoutSelfController*>(c)) axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    }
    for (ILayoutController* c : controllers) {
        if (!dynamic_cast<ILayoutSelfController*>(c)) axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    }
    const int count = rt.childCount();
    for (int i = 0; i < count; ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rt.GetChild(i))) Control(*child, axis);
    }
}

using Getter = float (ILayoutElement::*)() const;

float LayoutProperty(const RectTransform& rt, Getter getter, float fallback) {
    if (!rt.sceneObject()) return fallback;
    float best = fallback;
    int bestPriority = -2147483647;
    for (ILayoutElement* e : LiveComponents<ILayoutElement>(rt)) {
        if (auto* ignorer = dynamic_cast<ILayoutIgnorer*>(e); ignorer && ignorer->ignoreLayout()) continue;
        const float value = (e->*getter)();
        if (value < 0.0f) continue;
        const int priority = e->layoutPriority();
        if (priority > bestPriority) {
            bestPriority = priority;
            best = value;
        } else if (priority == bestPriority && value > best) {
            best = value;
        }
    }
    return best;
}

}  // namespace

namespace Detail {
float RoundLayout(float value) { return static_cast<float>(std::round(static_cast<double>(value) * 1e4) / 1e4); }
}  // namespace Detail

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform* rt) {
    if (!rt || !rt->IsAlive()) return;
    RectTransform* root = rt;
    for (;;) {
        auto* parent = dynamic_cast<RectTransform*>(root->parent());
        if (!parent || !HasLiveGroup(*parent)) break;
        root = parent;
    }
    if (LiveComponents<ILayoutController>(*root).empty()) return;
    auto& pending = Pending();
    const Ref<RectTransform> ref(root);
    if (std::find(pending.begin(), pending.end(), ref) == pending.end()) pending.push_back(ref);
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* rt) {
    if (!rt || !rt->IsAlive()) return;
    CalculateInputs(*rt, 0);
    Control(*rt, 0);
    CalculateInputs(*rt, 1);
    Control(*rt, 1);
}

void LayoutRebuilder::RebuildPending() {
    // A rebuild may queue more (a text resized by its row); a few rounds settle any real tree.
    for (int round = 0; round < 4 && !Pending().empty(); ++round) {
        std::vector<Ref<RectTransform>> roots;
        roots.swap(Pending());
        for (const Ref<RectTransform>& root : roots) {
            if (RectTransform* rt = root.Get()) ForceRebuildLayoutImmediate(rt);
        }
    }
}

int LayoutRebuilder::pendingCount() { return static_cast<int>(Pending().size()); }

void LayoutRebuilder::ResetForTests() { Pending().clear(); }

float LayoutUtility::GetMinSize(const RectTransform& rt, int axis) {
    return LayoutProperty(rt, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rt, int axis) {
    const float preferred =
        LayoutProperty(rt, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0.0f);
    return std::max(GetMinSize(rt, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rt, int axis) {
    return LayoutProperty(rt, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0.0f);
}

}  // namespace Engine::UI

/*
 * Asks for a layout rebuild whenever an element's size overrides change or begin or cease to
 * apply. The setters store the value and then call MarkDirty, which passes the element's own
 * RectTransform to LayoutRebuilder and does nothing if the transform is of another kind.
 */
#include "platform/ui/LayoutElement.h"

#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/LayoutRebuilder.h"
#include "platform/ui/UISystem.h"

namespace Engine::UI {

LayoutElement::LayoutElement() = default;
LayoutElement::LayoutElement(const LayoutElement& other) = default;
LayoutElement::~LayoutElement() = default;

void LayoutElement::MarkDirty() {
    if (auto* rt = dynamic_cast<RectTransform*>(transform())) LayoutRebuilder::MarkLayoutForRebuild(rt);
}

void LayoutElement::Change(float& field, float value) {
    // Setting the same value again costs no rebuild.
    if (field == value) return;
    field = value;
    MarkDirty();
}

void LayoutElement::SetIgnoreLayout(bool value) {
    if (ignoreLayout_ == value) return;
    ignoreLayout_ = value;
    MarkDirty();
}

void LayoutElement::SetLayoutPriority(int value) {
    if (layoutPriority_ == value) return;
    layoutPriority_ = value;
    MarkDirty();
}

void LayoutElement::OnEnable() {
    Detail::EnsureUISteps();
    MarkDirty();
}

// Disabling also marks the layout, since sizes computed with these overrides are then out of date.
void LayoutElement::OnDisable() { MarkDirty(); }

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::LayoutElement) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_PROPERTY(ignoreLayout, SetIgnoreLayout);
    ENGINE_PROPERTY(preferredWidth, SetPreferredWidth);
    ENGINE_PROPERTY(preferredHeight, SetPreferredHeight);
}

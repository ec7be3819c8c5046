/*
 * Keeps a list of option texts and a chosen index, and mirrors the chosen text into an optional
 * caption. SetValue, SetValueWithoutNotify and clicks all go through Set, which clamps, stores,
 * refreshes the caption and only then notifies.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/runtime/Reflection.h"
#include "platform/ui/Text.h"

namespace Engine::UI {

Dropdown::Dropdown() = default;
Dropdown::Dropdown(const Dropdown& other)
    : IEventSystemHandler(other),
      Selectable(other),
      onValueChanged(other.onValueChanged),
      options_(other.options_),
      value_(other.value_),
      captionText_(other.captionText_) {}
Dropdown::~Dropdown() = default;

void Dropdown::ClearOptions() {
    options_.clear();
    // The index is reset directly, so emptying the list does not raise onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& options) {
    options_.insert(options_.end(), options.begin(), options.end());
    RefreshShownValue();
}

void Dropdown::SetValue(int value) { Set(value, true); }
void Dropdown::SetValueWithoutNotify(int value) { Set(value, false); }

void Dropdown::Set(int value, bool notify) {
    // With no options the upper bound becomes 0 instead of -1, which keeps the range valid for
    // std::clamp.
    const int last = std::max(0, static_cast<int>(options_.size()) - 1);
    const int clamped = std::clamp(value, 0, last);
    // Compares the clamped value: with three options and index 2 chosen, SetValue(9) clamps to 2
    // and raises nothing.
    const bool changed = clamped != value_;
    value_ = clamped;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetCaptionText(Text* text) {
    captionText_ = text;
    RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
    Text* caption = captionText_.Get();
    if (!caption) return;
    // Indexing relies on value_ being within the options, which Set and ClearOptions maintain.
    caption->SetText(options_.empty() ? std::string() : options_[static_cast<std::size_t>(value_)]);
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    // Also keeps the modulo below from dividing by zero. With three options, clicks go from 0 to
    // 1, 2 and back to 0.
    if (options_.empty()) return;
    SetValue((value_ + 1) % static_cast<int>(options_.size()));
}

}  // namespace Engine::UI

ENGINE_REFLECT(Engine::UI::Dropdown) {
    reflect.Base<Engine::UI::Selectable>();
    ENGINE_PROPERTY(value, SetValue);
}

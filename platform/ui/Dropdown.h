#pragma once
// Engine::UI::Dropdown: a choice among text options, shown in its caption text.
//
// - options(): the option texts in order; ClearOptions empties them (value 0), AddOptions appends.
// - value(): the chosen position, kept within the options (0 with none). SetValue raises
//   onValueChanged(value) when the position changes; SetValueWithoutNotify changes it silently.
//   Either refreshes the caption with the chosen option's text (empty with no options).
// - A click (when active and interactable) chooses the next option, after the last the first:
//   the desktop window has no list to drop down, so clicks walk the options.
//
// Reflection: "value" (int) is a read-write property.
#include <string>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace Engine::UI {


class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Dropdown();
    Dropdown(const Dropdown& other);
    ~Dropdown() override;

    SceneEvent<int> onValueChanged;

    const std::vector<std::string>& options() const { return options_; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);

    int value() const { return value_; }
    void SetValue(int value);
    void SetValueWithoutNotify(int value);

    Text* captionText() const { return captionText_.Get(); }
    void SetCaptionText(Text* text);
    void RefreshShownValue();

    void OnPointerClick(PointerEventData& eventData) override;

private:
    void Set(int value, bool notify);

    std::vector<std::string> options_;
    int value_ = 0;
    Ref<Text> captionText_;
};

}  // namespace Engine::UI

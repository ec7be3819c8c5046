#pragma once
// Engine::UI::Toggle and ToggleGroup.
//
// Toggle: isOn flips on each click (when active and interactable). SetIsOn raises
// onValueChanged(isOn) when the value changes; SetIsOnWithoutNotify changes it silently (what a
// binder writes). The `graphic` (a checkmark) is shown only while on. In a group, turning one on
// turns the others off (they notify), and turning the last one off is refused unless the group
// allows switching off.
//
// Reflection: "isOn" (bool) is a read-write property.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneEvent.h"
#include "platform/ui/Selectable.h"

namespace Engine::UI {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle();
    Toggle(const Toggle& other);
    ~Toggle() override;

    SceneEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* group);
    Graphic* graphic() const { return graphic_.Get(); }
    void SetGraphic(Graphic* graphic);

    void OnPointerClick(PointerEventData& eventData) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    Ref<ToggleGroup> group_;
    Ref<Graphic> graphic_;
};

class ToggleGroup : public Behaviour {
public:
    ToggleGroup();
    ToggleGroup(const ToggleGroup& other);
    ~ToggleGroup() override;

    bool allowSwitchOff() const { return allowSwitchOff_; }
    void SetAllowSwitchOff(bool value) { allowSwitchOff_ = value; }

    void RegisterToggle(Toggle* toggle);
    void UnregisterToggle(Toggle* toggle);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

private:
    std::vector<Ref<Toggle>> toggles_;
    bool allowSwitchOff_ = false;
};

}  // namespace Engine::UI

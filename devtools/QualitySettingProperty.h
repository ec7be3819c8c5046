#pragma once
// QualitySettingProperty: one row of the quality panel, editing the quality setting named
// propertyName with the control its type needs.
// When enabled and whenever the panel shows the level (Rebuild): an unknown name logs the error
// "No property named '{0}'" and hides the row. Otherwise the three controls are hidden and one is
// shown: an enum -> the dropdown with the enum's names at the current value; an integer with
// `options` -> the dropdown with optionValues as text at the current value's position; a boolean
// -> the toggle; an integer or float -> the input field with the current value. A missing control
// logs "No dropdown {0} ({1})", "No input field {0} ({1})" or "No toogle {0} ({1})" (the row's
// object name and the property). The control is interactable only when the setting is writable.
// The handlers write the value and log "QualitySettings set {0} to {1}"; a read-only setting logs
// the error "No set accessor for property {0}" instead. Text that does not parse sets nothing.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/QualitySettings.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"

class QualitySettingProperty : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Dropdown> dropdown;
    Engine::Ref<Engine::UI::InputField> inputfield;
    Engine::Ref<Engine::UI::Toggle> toggle;
    std::string propertyName;
    bool options = false;
    std::vector<int> optionValues;

    const Engine::Render::QualitySettings::PropertyInfo* Property() const { return property; }
    Engine::UI::Selectable* Control() const { return control.Get(); }

    void Rebuild();
    void OnDropdownChanged(int index);
    void OnInputFieldEndEdit(const std::string& text);
    void OnToggleChanged(bool value);

protected:
    void OnEnable() override;

private:
    void Write(double value, const std::string& shown);

    const Engine::Render::QualitySettings::PropertyInfo* property = nullptr;
    Engine::Ref<Engine::UI::Selectable> control;
};

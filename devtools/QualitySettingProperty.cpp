/*
 * Ties a row's three child controls to one engine setting, in both directions. Rebuild looks the
 * setting up by name, keeps its descriptor and picks the control. The change handlers turn what
 * the user entered into a number and hand it to Write, which stores it. Values of every kind
 * travel as double, so enums and booleans are converted at the edges. The handlers rely on the
 * descriptor kept by the last Rebuild and do nothing while it is null.
 */
#include "devtools/QualitySettingProperty.h"

#include <algorithm>
#include <cstdint>

#include "devtools/QualityControl.h"
#include "foundation/logging/Logger.h"
#include "platform/assets/AssetValues.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Parse.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(QualitySettingProperty) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(dropdown);
    ENGINE_FIELD(inputfield);
    ENGINE_FIELD(toggle);
    ENGINE_SERIALIZE_FIELD(propertyName);
    ENGINE_SERIALIZE_FIELD(options);
    ENGINE_METHOD(OnDropdownChanged);
    ENGINE_METHOD(OnInputFieldEndEdit);
    ENGINE_METHOD(OnToggleChanged);
}

using Engine::Render::QualitySettings;
using Kind = QualitySettings::PropertyKind;

void QualitySettingProperty::OnEnable() { Rebuild(); }

void QualitySettingProperty::Rebuild() {
    property = QualitySettings::FindProperty(propertyName);
    // Cleared before anything can fail, so that Control() gives null after an early return and not
    // the control of an earlier pass.
    control = Engine::Ref<Engine::UI::Selectable>();
    if (!property) {
        Logger::Error<QualitySettingProperty>("No property named '{0}'", propertyName);
        sceneObject()->SetActive(false);
        return;
    }
    Engine::UI::Dropdown* list = dropdown.Get();
    Engine::UI::InputField* field = inputfield.Get();
    Engine::UI::Toggle* check = toggle.Get();
    if (list) list->sceneObject()->SetActive(false);
    if (field) field->sceneObject()->SetActive(false);
    if (check) check->sceneObject()->SetActive(false);

    // A setting that yields no value counts as 0, which selects the first enum name or switches
    // the toggle off. The input field does not use this number but takes its text from ValueText.
    const double value = QualitySettings::GetProperty(property->name).value_or(0.0);
    const std::string& rowName = sceneObject()->name();
    if (property->kind == Kind::Enum || (property->kind == Kind::Int && options)) {
        if (!list) {
            Logger::Error<QualitySettingProperty>("No dropdown {0} ({1})", rowName, property->name);
            return;
        }
        list->ClearOptions();
        if (property->kind == Kind::Enum) {
            list->AddOptions(property->enumNames);
            // The enum's value serves directly as a position in enumNames, and OnDropdownChanged
            // makes the same assumption in reverse, so the names must stand in value order from 0.
            list->SetValueWithoutNotify(static_cast<int>(value));
        } else {
            std::vector<std::string> texts;
            for (int option : optionValues) texts.push_back(Engine::Format("{0}", option));
            list->AddOptions(texts);
            // The dropdown works with positions, not values: with optionValues 0, 2, 4 and a
            // current value of 4, the position is 2. A value outside the list displays the first
            // entry while the setting itself keeps its value.
            const auto at = std::find(optionValues.begin(), optionValues.end(), static_cast<int>(value));
            list->SetValueWithoutNotify(at == optionValues.end() ? 0 : static_cast<int>(at - optionValues.begin()));
        }
        control = list;
    } else if (property->kind == Kind::Bool) {
        if (!check) {
            Logger::Error<QualitySettingProperty>("No toogle {0} ({1})", rowName, property->name);
            return;
        }
        check->SetIsOnWithoutNotify(value != 0.0);
        control = check;
    } else {
        if (!field) {
            Logger::Error<QualitySettingProperty>("No input field {0} ({1})", rowName, property->name);
            return;
        }
        field->SetTextWithoutNotify(QualityControl::ValueText(*property));
        control = field;
    }
    // Not null here, since each branch above returns when its control is missing.
    Engine::UI::Selectable* shown = control.Get();
    shown->sceneObject()->SetActive(true);
    shown->SetInteractable(property->writable);
}

// `value` is what gets stored; `shown` only words the log line, so that an enum can be logged by
// name.
void QualitySettingProperty::Write(double value, const std::string& shown) {
    if (!property) return;
    if (!property->writable) {
        Logger::Error<QualitySettingProperty>("No set accessor for property {0}", property->name);
        return;
    }
    QualitySettings::SetProperty(property->name, value);
    Logger::Log<QualitySettingProperty>("QualitySettings set {0} to {1}", property->name, shown);
}

void QualitySettingProperty::OnDropdownChanged(int index) {
    if (!property || index < 0) return;
    if (property->kind == Kind::Enum) {
        if (static_cast<std::size_t>(index) >= property->enumNames.size()) return;
        Write(index, property->enumNames[static_cast<std::size_t>(index)]);
    } else {
        // Turns the position back into a value: with optionValues 0, 2, 4, index 1 writes 2.
        if (static_cast<std::size_t>(index) >= optionValues.size()) return;
        const int chosen = optionValues[static_cast<std::size_t>(index)];
        Write(chosen, Engine::Format("{0}", chosen));
    }
}

void QualitySettingProperty::OnInputFieldEndEdit(const std::string& text) {
    if (!property) return;
    if (property->kind == Kind::Float) {
        float value = 0.0f;
        if (!Engine::TryParseFloat(text, value)) return;
        Write(value, Engine::Format("{0}", value));
    } else {
        std::int32_t value = 0;
        if (!Engine::TryParseInt32(text, value)) return;
        Write(value, Engine::Format("{0}", value));
    }
}

void QualitySettingProperty::OnToggleChanged(bool value) { Write(value ? 1.0 : 0.0, value ? "True" : "False"); }

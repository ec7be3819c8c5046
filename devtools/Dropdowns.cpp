/*
 * Fills a dropdown with the names of an enum, given directly or taken from a property's type. The
 * SetUp calls run from the most derived class to the base, which then asks the virtual Options for
 * the names.
 */
#include "devtools/Dropdowns.h"

#include <stdexcept>

#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AbstractDropdown) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(dropdown);
}
ENGINE_REFLECT(EnumDropdown) { reflect.Base<AbstractDropdown>(); }
ENGINE_REFLECT(EnumPropertyDropdown) {
    reflect.Base<EnumDropdown>();
    ENGINE_METHOD(OnValueChanged);
}

void AbstractDropdown::SetUp() {
    Engine::UI::Dropdown* control = dropdown.Get();
    // Without a control the names are not built either; a later SetUp or Options call does that.
    if (!control) return;
    control->ClearOptions();
    control->AddOptions(Options());
}

std::vector<std::string> EnumDropdown::Options() {
    if (!optionsBuilt && enumInfo) {
        options = enumInfo->Names();
        optionsBuilt = true;
    }
    return options;
}

void EnumDropdown::SetUp(const Engine::EnumInfo& info) {
    // The kept names belong to one enum, so another enum drops them and the same one reuses them.
    if (enumInfo != &info) {
        optionsBuilt = false;
        options.clear();
    }
    enumInfo = &info;
    AbstractDropdown::SetUp();
}

void EnumPropertyDropdown::SetUp(Engine::InstancePtr newTarget, const Engine::MemberInfo& property) {
    const Engine::EnumInfo* info = Engine::Enums::Find(property.ValueType());
    // Thrown before any member is assigned, so a failed call keeps the previous target, field and
    // options.
    if (!info) throw std::invalid_argument(Engine::Format("{0} is not an enum field", property.Name()));
    target = newTarget;
    field = &property;
    EnumDropdown::SetUp(*info);
}

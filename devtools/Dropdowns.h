#pragma once
// Enum dropdowns of the developer canvas.
// - AbstractDropdown: SetUp() clears its dropdown and adds Options() (none by default).
// - EnumDropdown: Options() are the names of its enum (registered with Engine::Enums), built on
//   first use and kept; SetUp(enum) sets the enum and fills the dropdown.
// - EnumPropertyDropdown: SetUp(target, property) fails with std::invalid_argument
//   "{0} is not an enum field" (the property's name) when the property's type is not a registered
//   enum; otherwise it keeps target and property, takes the property's type as its enum and fills
//   the dropdown. OnValueChanged(index) does nothing.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/EnumInfo.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Dropdown.h"

class AbstractDropdown : public Engine::Behaviour {
public:
    Engine::Ref<Engine::UI::Dropdown> dropdown;

    virtual std::vector<std::string> Options() { return {}; }
    void SetUp();
};

class EnumDropdown : public AbstractDropdown {
public:
    const Engine::EnumInfo* Enum() const { return enumInfo; }
    std::vector<std::string> Options() override;
    void SetUp(const Engine::EnumInfo& info);

protected:
    const Engine::EnumInfo* enumInfo = nullptr;
    std::vector<std::string> options;
    bool optionsBuilt = false;
};

class EnumPropertyDropdown : public EnumDropdown {
public:
    void SetUp(Engine::InstancePtr target, const Engine::MemberInfo& property);
    void OnValueChanged(int) {}

    const Engine::MemberInfo* Field() const { return field; }
    const Engine::InstancePtr& Target() const { return target; }

private:
    const Engine::MemberInfo* field = nullptr;
    Engine::InstancePtr target;
};

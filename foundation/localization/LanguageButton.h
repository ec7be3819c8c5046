#pragma once
// LanguageButton: one language entry of the developer language menu, a data provider for the
// button's bindings (its label, whether it is the current language).
//
// - SetLanguage(language) stores it, then raises the change event with (this, the mask of the
//   filter "default" (bit 0, 1), this button boxed as data).
// - Activated(): whether its language is the current one, read fresh at each binding; a language
//   switch does not raise the button's event.
// - Activate(): makes its language the current one (Localizer::SetLanguage).
// - GetData() is the button itself, GetDataType() its own type.
// Reflection: "Language" and "Activated" (read-only properties), "Activate" (method).
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/runtime/SystemLanguage.h"

class LanguageButton : public Engine::Behaviour, public IDataProvider {
public:
    Engine::SystemLanguage language = Engine::SystemLanguage::English;
    DataChangedEvent OnDataChangedEvent;

    Engine::SystemLanguage Language() const { return language; }
    void SetLanguage(Engine::SystemLanguage value);
    bool Activated() const;
    void Activate();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override {
        OnDataChangedEvent.Remove(handler);
    }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(LanguageButton)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;
};

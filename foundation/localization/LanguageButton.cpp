/*
 * Ties a button to the Localizer: storing a language notifies bindings, while the active state is
 * compared on request and activation switches the language.
 */
#include "foundation/localization/LanguageButton.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/localization/Localizer.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(LanguageButton) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(language);
    ENGINE_PROPERTY(Language);
    ENGINE_PROPERTY(Activated);
    ENGINE_METHOD(Activate);
}

namespace {
// Bit n matches entry n of BindingFilters(): "default" is at index 0, so 1 << 0 = 1. Reordering
// that list means changing this mask.
constexpr std::int32_t kDefaultFilter = 1;  // bit 0: "default"
}

void LanguageButton::SetLanguage(Engine::SystemLanguage value) {
    language = value;
    // Raised after the store, so handlers reading the button see the new language.
    OnDataChangedEvent.Invoke(this, kDefaultFilter, GetData());
}

bool LanguageButton::Activated() const {
    const Localizer* localizer = Localizer::Instance();
    return localizer && localizer->Language() == language;
}

void LanguageButton::Activate() {
    if (Localizer* localizer = Localizer::Instance()) localizer->SetLanguage(language);
}

Engine::Any LanguageButton::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& LanguageButton::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

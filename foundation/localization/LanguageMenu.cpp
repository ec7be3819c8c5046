/*
 * Fills the menu once, at wake-up, from the languages the shared Localizer lists; later changes to
 * the tables do not reach the buttons.
 */
#include "foundation/localization/LanguageMenu.h"

#include "foundation/localization/Localizer.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(LanguageMenu) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IToolable>();
    ENGINE_FIELD(tmpl);
    ToolMethodAttribute entry;
    entry.gui = true;
    ENGINE_METHOD(ShowInspectorMenu).Mark(entry);
}

void LanguageMenu::Awake() {
    LanguageButton* templateButton = tmpl.Get();
    if (!templateButton) return;
    // Hidden before the tables are checked, so the template stays out of sight even when no clone
    // can be made.
    templateButton->sceneObject()->SetActive(false);
    Localizer* localizer = Localizer::Instance();
    if (!localizer) return;
    for (Engine::SystemLanguage language : localizer->SupportedLanguages()) {
        LanguageButton* clone = Instantiate(*templateButton, transform());
        if (!clone) continue;
        clone->sceneObject()->SetActive(true);
        clone->SetLanguage(language);
    }
}

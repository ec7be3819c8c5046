#pragma once
// LanguageMenu: the developer tool "Language" (order -1): one LanguageButton per supported
// language, cloned from a template.
//
// Awake: hides the template's object, then for each supported language in order clones the
// template as the last child of the menu's own object, shows the clone and sets its language
// (which raises the clone's change event for its bindings). Without a template, or when the
// localisation tables cannot be loaded, it makes nothing.
//
// ShowInspectorMenu is the tool's entry in the developer panel (marked as drawing its own
// interface). The panel has no immediate-mode drawing in this build, so the entry draws nothing;
// the buttons above are the menu.
#include <string>

#include "foundation/localization/LanguageButton.h"
#include "foundation/reflection/ToolMarkers.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class LanguageMenu : public Engine::Behaviour, public IToolable {
public:
    Engine::Ref<LanguageButton> tmpl;

    int Order() const override { return -1; }
    std::string Label() const override { return "Language"; }

    void ShowInspectorMenu() {}

protected:
    void Awake() override;
};

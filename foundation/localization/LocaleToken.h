#pragma once
// LocaleToken: a translated format for a bound value ("Level {0}"): Set(data) writes the current
// language's text of `key`, filled with data, into a widget member.
//
// - Token(): when dirty, the key is looked up (current language, then English) and `format`
//   ("{0}" by default) is filled with the entry's typed value; the result is kept and dirty
//   cleared. A text that itself holds "{0}" keeps it (the fill inserts text unchanged), so a
//   translation can place the bound value. A key in neither language gives the empty text and
//   logs, tag "LocaleToken", linked to the scene object, "No translation (key=<key>,
//   gameObject=<name>)" (once per language change).
// - Set(data): resolves `target` on first use (CheckInit); when it is valid, writes Token() filled
//   with data (its placeholder {0}) as a text; otherwise logs "Target is not valid
//   (gameObject=<name>)". A member that refuses the text (not a text member, a throwing setter) is
//   logged as "Cannot write (key=<key>, gameObject=<name>): <reason>".
// - Enabled: registers for EventType::LanguageChanged with `priority`; the event only marks the
//   token dirty (the widget keeps its text until the next Set). Disabled: unregisters and marks
//   it dirty.
#include <string>

#include "foundation/binding/DataBinder.h"
#include "foundation/events/EventType.h"
#include "platform/core/Behaviour.h"
#include "platform/runtime/Any.h"

class LocaleToken : public Engine::Behaviour {
public:
    std::string key;
    int priority = 0;
    std::string format = "{0}";
    DataBinder::Member target;
    bool dirty = true;
    std::string _token = "{0}";
    bool didInit = false;

    const std::string& Token();
    void Set(const Engine::Any& data);
    void CheckInit();
    void OnLanguageChanged(Vesk::EventType key, const Engine::Any& data);

protected:
    void OnEnable() override;
    void OnDisable() override;
};

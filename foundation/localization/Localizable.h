#pragma once
// Localizable: writes translations into members of scene widgets (a text's "text", an image's
// "sprite", a layout's spacing...) and writes them again whenever the language changes.
//
// - Awake: every target resolves its member (DataBinder::Member::Init) and records the
//   component's scene object for its log lines. RebindTarget() resolves them again.
// - OnEnable: registers for EventType::LanguageChanged on the global bus with `priority`, then
//   localises at once. OnDisable unregisters. The event localises.
// - Localize(): each target in list order: when its member is valid, the key is looked up
//   (Localizer::Get: current language, then English); an entry's typed value is converted with
//   the target's converter (its own type) and written into the member. Errors, tag "Localizable",
//   linked to the scene object, the key written as it stands (a brace in it is text):
//     no entry           "No translation (key=<key>, gameObject=<name>)", the widget unchanged
//     member not valid   "Target is not valid (key=<key>, gameObject=<name>)", nothing written
//     write refused      "Cannot write (key=<key>, gameObject=<name>): <reason>" (a value of the
//                        wrong type, a throwing setter); the remaining targets are still written,
//                        so one mis-wired widget never breaks the language switch for the others.
#include <string>
#include <vector>

#include "foundation/binding/DataBinder.h"
#include "foundation/binding/DataConverter.h"
#include "foundation/events/EventType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/runtime/Any.h"

class Localizable : public Engine::Behaviour {
public:
    class Target {
    public:
        std::string key;
        DataBinder::Member target;
        DataConverter converter;
        // The owning component's scene object, for log lines.
        Engine::Ref<Engine::SceneObject> gameObject;

        void Init(Engine::SceneObject* owner);
        void Localize() const;
    };

    int priority = 0;
    std::vector<Target> targets;

    void Localize();
    void RebindTarget();
    void OnLanguageChanged(Vesk::EventType key, const Engine::Any& data);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

/*
 * Pushes translations into widget members: waking resolves the members, and enabling or a language
 * change sends every target through lookup, conversion and write. Targets hold no translated text,
 * so each pass reads the Localizer afresh.
 */
#include "foundation/localization/Localizable.h"

#include <exception>

#include "foundation/events/EventDispatcher.h"
#include "foundation/localization/Localizer.h"
#include "foundation/logging/Logger.h"

namespace {

std::string NameOf(const Engine::Ref<Engine::SceneObject>& object) { return object ? object->name() : "null"; }

Vesk::EventDispatcher::Handler HandlerOf(Localizable* localizable) {
    return Vesk::EventDispatcher::Handler::Bind<&Localizable::OnLanguageChanged>(localizable);
}

}  // namespace

void Localizable::Target::Init(Engine::SceneObject* owner) {
    target.Init();
    gameObject = owner;
}

void Localizable::Target::Localize() const {
    // Built up front because all three error messages below end with or contain it.
    const std::string where = "(key=" + key + ", gameObject=" + NameOf(gameObject) + ")";
    if (!target.IsValid()) {
        Logger::Error(gameObject.Get(), "Localizable", "Target is not valid " + where);
        return;
    }
    Localizer* localizer = Localizer::Instance();
    const LocaleEntry* entry = localizer ? localizer->Get(key) : nullptr;
    if (!entry) {
        Logger::Error(gameObject.Get(), "Localizable", "No translation " + where);
        return;
    }
    try {
        // Conversion sits inside the try as well, so a failing converter is logged like a refused
        // write and the loop over targets goes on.
        target.SetValue(converter.Convert(entry->Value()));
    } catch (const std::exception& error) {
        Logger::Error(gameObject.Get(), "Localizable", "Cannot write " + where + ": " + error.what());
    }
}

void Localizable::Localize() {
    for (const Target& target : targets) target.Localize();
}

void Localizable::RebindTarget() {
    // This resolves members without writing to them; widgets change at the next Localize().
    for (Target& target : targets) target.Init(sceneObject());
}

void Localizable::OnLanguageChanged(Vesk::EventType, const Engine::Any&) { Localize(); }

// Members have to be resolved before OnEnable localises, since Localize() writes nothing to an
// invalid target.
void Localizable::Awake() { RebindTarget(); }

void Localizable::OnEnable() {
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::LanguageChanged, HandlerOf(this), priority);
    // Catches up with any language change missed while the component was not registered.
    Localize();
}

void Localizable::OnDisable() {
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::LanguageChanged, HandlerOf(this));
}

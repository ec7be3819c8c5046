/*
 * Produces the text in two stages: Token() caches the translated pattern behind the dirty flag,
 * and Set() fills that pattern with the caller's data and writes it to the target. A language
 * change or a disable just raises the flag, so the lookup waits until the next use.
 */
#include "foundation/localization/LocaleToken.h"

#include <exception>

#include "foundation/binding/DataConverter.h"
#include "foundation/events/EventDispatcher.h"
#include "foundation/localization/Localizer.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(LocaleToken) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(key);
    ENGINE_FIELD(format);
    ENGINE_PROPERTY(Token);
    ENGINE_METHOD(Set);
}

namespace {

// Adding and removing both build their handler here, from the same method and object, so the two
// describe the same listener.
Vesk::EventDispatcher::Handler HandlerOf(LocaleToken* token) {
    return Vesk::EventDispatcher::Handler::Bind<&LocaleToken::OnLanguageChanged>(token);
}

}  // namespace

const std::string& LocaleToken::Token() {
    if (dirty) {
        Localizer* localizer = Localizer::Instance();
        const LocaleEntry* entry = localizer ? localizer->Get(key) : nullptr;
        if (entry) {
            // With format "{0}" and the entry "Level {0}", the cached token is "Level {0}"; Set(5)
            // then writes "Level 5".
            _token = DataConverter::Fill(format, entry->Value());
        } else {
            _token.clear();
            Logger::Error(sceneObject(), "LocaleToken",
                          "No translation (key=" + key + ", gameObject=" + name() + ")");
        }
        // Cleared after a failed lookup too, so the empty text is kept and later calls do not
        // search again.
        dirty = false;
    }
    return _token;
}

void LocaleToken::CheckInit() {
    if (didInit) return;
    target.Init();
    // Set whatever Init() achieved, so the target is resolved once and not retried on later calls.
    didInit = true;
}

void LocaleToken::Set(const Engine::Any& data) {
    CheckInit();
    if (!target.IsValid()) {
        Logger::Error(sceneObject(), "LocaleToken", "Target is not valid (gameObject={0})", name());
        return;
    }
    const std::string text = DataConverter::Fill(Token(), data);
    try {
        target.SetValue(Engine::Any(text));
    } catch (const std::exception& error) {
        Logger::Error(sceneObject(), "LocaleToken",
                      "Cannot write (key=" + key + ", gameObject=" + name() + "): " + error.what());
    }
}

void LocaleToken::OnLanguageChanged(Vesk::EventType, const Engine::Any&) { dirty = true; }

void LocaleToken::OnEnable() {
    Vesk::EventDispatcher::Instance().AddListener(Vesk::EventType::LanguageChanged, HandlerOf(this), priority);
}

void LocaleToken::OnDisable() {
    Vesk::EventDispatcher::Instance().RemoveListener(Vesk::EventType::LanguageChanged, HandlerOf(this));
    dirty = true;
}

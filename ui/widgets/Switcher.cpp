/*
 * Writes a chosen list of values into members of scene objects. For each binder the value goes
 * from its data through the converter into the target member, which must have been resolved by
 * Init first. Switch makes sure of that, picks a list and hands it to Activate, which keeps the
 * failure of one binder from stopping the rest.
 */
#include "ui/widgets/Switcher.h"

#include <exception>

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(Switcher) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(bindOnEnable);
    ENGINE_METHOD(Switch);
    ENGINE_METHOD(InitIfNeeded);
}

void Switcher::Binder::Apply() const {
    // A missing object or an unresolved member ends here without a log line; only conversion and
    // the write itself can throw to Activate.
    if (!target.target || !target.wrapper.IsValid()) return;
    target.SetValue(converter.Convert(data.Value()));
}

Switcher::Binder Switcher::Binder::Of(Engine::Object* object, std::string member, BindingData value) {
    Binder binder;
    binder.data = std::move(value);
    binder.target = DataBinder::Member(Engine::Ref<Engine::Object>(object), std::move(member));
    return binder;
}

Switcher::Binder Switcher::Binder::Active(Engine::SceneObject* object, bool on) {
    // The value travels as text, with the kind stating how it is to be read.
    return Of(object, "SetActive", BindingData{BindingData::Kind::Bool, on ? "1" : "0", {}});
}

Switcher::Binder Switcher::Binder::Colour(Engine::UI::Graphic* graphic, const Engine::Color& colour) {
    const std::string text = Engine::Format("{0}|{1}|{2}|{3}", colour.r, colour.g, colour.b, colour.a);
    return Of(graphic, "color", BindingData{BindingData::Kind::Color, text, {}});
}

void Switcher::InitIfNeeded() {
    if (didInit) return;
    // Set before the loops, so that a nested call made while members resolve returns at once
    // instead of starting over.
    didInit = true;
    for (Binder& binder : onStates) binder.Init();
    for (Binder& binder : offStates) binder.Init();
}

void Switcher::Activate(const std::vector<Binder>& binders) {
    // Each binder is a copy because Init changes it and the list is const. A member resolved here
    // is thus not stored back, and is resolved again on the next run.
    for (Binder binder : binders) {
        try {
            // Binders handed in from outside, or added after the first initialisation, resolve here.
            if (!binder.target.wrapper.IsValid()) binder.Init();
            binder.Apply();
        } catch (const std::exception& e) {
            // One mis-wired member must not leave the rest of the look unapplied.
            Engine::Log::Error(Engine::Format("{0}: {1} / {2}", sceneObject()->name(), binder.target.member, e.what()), this);
        }
    }
}

void Switcher::Switch(bool state) {
    InitIfNeeded();
    // A copy: a write may reach back into this switcher's lists.
    const std::vector<Binder> binders = state ? onStates : offStates;
    Activate(binders);
}

void Switcher::OnEnable() {
    // Needed for the case where bindOnEnable is false; otherwise Switch calls it again and it
    // returns at once.
    InitIfNeeded();
    if (bindOnEnable) Switch(State());
}

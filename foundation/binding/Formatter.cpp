/*
 * Fills a text template with two parameters and pushes the result into a target member. Each
 * setter stores its value, writes the target through Format and only then raises the change event,
 * so handlers run after the write. The target is resolved lazily, on the first Format.
 */
#include "foundation/binding/Formatter.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/BindingAttributes.h"
#include "foundation/logging/Logger.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Reflection.h"

Formatter::Formatter() = default;
// The copy resolves its own target: the clone's target is another object.
Formatter::Formatter(const Formatter& other)
    : Behaviour(other),
      IDataProvider(other),
      target(other.target.Clone()),
      _template(other._template),
      _defaultParam1(other._defaultParam1),
      _defaultParam2(other._defaultParam2) {}
Formatter::~Formatter() = default;

// Built afresh at each call: the template "{0} / {1}" with the parameters "3" and "10" gives "3 /
// 10".
std::string Formatter::Text() const { return Engine::Format(_template, _defaultParam1, _defaultParam2); }

void Formatter::SetTemplate(std::string value) {
    _template = std::move(value);
    Format();
    RaiseChanged();
}

void Formatter::SetParam1(std::string value) {
    _defaultParam1 = std::move(value);
    Format();
    RaiseChanged();
}

void Formatter::SetParam2(std::string value) {
    _defaultParam2 = std::move(value);
    Format();
    RaiseChanged();
}

void Formatter::TriggerChanged() {
    Format();
    RaiseChanged();
}

// The copy constructor leaves didInit out of its list, so a clone starts at false and resolves its
// own target here.
void Formatter::CheckInit() {
    if (didInit) return;
    didInit = true;
    target.Init();
}

void Formatter::Format() {
    CheckInit();
    if (target.IsValid()) {
        target.SetValue(Engine::Any(Text()));
    } else {
        // Logging does not stop the caller: a setter still raises the change event, so binders can
        // follow the text even without a valid target.
        Logger::Error(this, "Formatter", "Target is not valid (gameObject={0})", name());
    }
}

void Formatter::_Format(const Engine::Any&) { Format(); }

Engine::Any Formatter::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& Formatter::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

void Formatter::RaiseChanged() {
    // The test avoids boxing this component when nobody listens.
    if (OnDataChangedEvent) OnDataChangedEvent.Invoke(this, DataBinder::FlagAll, BindableObjects::Box(this));
}

ENGINE_REFLECT(Formatter) {
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(_template).Private();
    ENGINE_FIELD(target).Mark(MemberSelectorAttribute{});
    ENGINE_FIELD(_defaultParam1).Private();
    ENGINE_FIELD(_defaultParam2).Private();
    ENGINE_FIELD(didInit).Private();
    ENGINE_PROPERTY(Text);
    ENGINE_PROPERTY(Template, SetTemplate);
    ENGINE_PROPERTY(Param1, SetParam1);
    ENGINE_PROPERTY(Param2, SetParam2);
    ENGINE_METHOD(TriggerChanged);
    ENGINE_METHOD(CheckInit);
    ENGINE_METHOD(Format);
    ENGINE_METHOD(_Format);
    BindableObjects::Register<Formatter>();
}

#pragma once
// Formatter: a scene component that fills a composite format template ("{0} / {1}") with two text
// parameters and writes the result into one target member (usually a text widget's "text"). It is
// also a data provider of itself (filter "default"), so that binders can follow its text.
//
// - Text(): the template filled with Param1 and Param2 (Engine::Format rules; a bad template gives
//   the template as it stands).
// - SetTemplate, SetParam1, SetParam2: store, Format(), then raise (this, 0xFFFF, this) when there
//   are handlers. TriggerChanged() does Format() and the same raise.
// - Format(): resolves the target once, on the first call (CheckInit); when it is valid the text is
//   written into it, otherwise the error "[Formatter] Target is not valid (gameObject={name})" is
//   logged with this component as context (at every call: the target is never resolved again).
//   Errors thrown by the target member itself reach the caller.
// - _Format(ignored) is Format() for binders and widget events that pass a value.
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/binding/DataBinder.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/runtime/Reflection.h"

class Formatter : public Engine::Behaviour, public IDataProvider {
    ENGINE_REFLECTION_FRIEND;

public:
    Formatter();
    Formatter(const Formatter& other);
    ~Formatter() override;

    DataBinder::Member target;

    std::string Text() const;
    const std::string& Template() const { return _template; }
    void SetTemplate(std::string value);
    const std::string& Param1() const { return _defaultParam1; }
    void SetParam1(std::string value);
    const std::string& Param2() const { return _defaultParam2; }
    void SetParam2(std::string value);

    void TriggerChanged();
    void CheckInit();
    void Format();
    void _Format(const Engine::Any& ignored);

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(Formatter)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    DataChangedEvent OnDataChangedEvent;

private:
    void RaiseChanged();

    std::string _template = "{0}";
    std::string _defaultParam1;
    std::string _defaultParam2;
    bool didInit = false;
};

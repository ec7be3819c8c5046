/*
 * Runs a list of copy rules when a data source reports a change. Enabling subscribes and may run
 * the rules once; later change masks pass a channel filter before each rule reads, converts and
 * writes one value. The registrations at the end also cover the test giver and the injectors,
 * whose code is in headers.
 */
#include "components/data/DataSetter.h"

#include "components/data/ReflectionInjectors.h"
#include "components/data/ScriptableEvent.h"
#include "platform/runtime/Reflection.h"

namespace Tolvane::DataArchitecture {

void SetRule::Set(Engine::Object* obj) {
    // The path is compared by content, so editing getPath at run time rebuilds the reader on the
    // next Set.
    const bool reusable = _cachedSetTarget && _cachedSetTarget->target.Get() == obj && _cachedSetTarget->path == getPath;
    if (!reusable) _cachedSetTarget = ReflectionTarget(obj, getPath);
    setTarget.SetValue(converter.Convert(_cachedSetTarget->Value()));
}

// Null when dataSource is empty or is no IDataGiver; subscribing is then skipped, though Set still
// reads from the object.
IDataGiver* DataSetter::Giver() const { return dynamic_cast<IDataGiver*>(dataSource.Get()); }

void DataSetter::AddListeners() {
    if (IDataGiver* giver = Giver()) giver->OnDataChanged().Add<&DataSetter::OnGiverDataChanged>(this);
}

// Works on the current dataSource, so call it before assigning another source and AddListeners
// afterwards.
void DataSetter::RemoveListeners() {
    if (IDataGiver* giver = Giver()) giver->OnDataChanged().Remove<&DataSetter::OnGiverDataChanged>(this);
}

void DataSetter::OnEnable() {
    RemoveListeners();
    AddListeners();
    if (setOnEnable) Set();
}

void DataSetter::OnDisable() { RemoveListeners(); }
void DataSetter::OnDestroy() { RemoveListeners(); }

void DataSetter::OnGiverDataChanged(int channel) {
    // With listenChannels 5, a mask of 4 gives 4 and runs the rules; a mask of 2 gives 0 and is
    // ignored.
    if ((channel & listenChannels) != 0) Set();
}

void DataSetter::Set() {
    for (SetRule& rule : setRules) rule.Set(dataSource.Get());
}

}  // namespace Tolvane::DataArchitecture

using namespace Tolvane::DataArchitecture;

ENGINE_REFLECT(Tolvane::DataArchitecture::DataSetter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(setOnEnable);
    ENGINE_FIELD(dataSource);
    ENGINE_FIELD(listenChannels);
    ENGINE_METHOD(Set);
}

ENGINE_REFLECT(Tolvane::DataArchitecture::TestDataGiver) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataGiver>();
}

ENGINE_REFLECT(Tolvane::DataArchitecture::ReflectionInjectorMono) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IReflectionInjector>();
    ENGINE_METHOD(Inject);
}

ENGINE_REFLECT(Tolvane::DataArchitecture::ReflectionInjectorScriptable) {
    reflect.Base<Engine::Asset>();
    reflect.Implements<IReflectionInjector>();
    ENGINE_METHOD(Inject);
    reflect.Factory();
}

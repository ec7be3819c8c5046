#include "foundation/binding/PrimitiveDataProvider.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataBinder.h"
#include "platform/runtime/Reflection.h"

PrimitiveDataProvider::PrimitiveDataProvider() = default;
PrimitiveDataProvider::PrimitiveDataProvider(const PrimitiveDataProvider& other) = default;
PrimitiveDataProvider::~PrimitiveDataProvider() = default;

void PrimitiveDataProvider::TriggerChanged() { OnDataChangedEvent.Invoke(this, DataBinder::FlagAll, GetData()); }

Engine::Any PrimitiveDataProvider::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& PrimitiveDataProvider::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

ENGINE_REFLECT(PrimitiveDataProvider) {
    using P = PrimitiveDataProvider;
    reflect.Implements<IDataProvider>();
    reflect.Field("anInt", &P::anInt);
    reflect.Field("aFloat", &P::aFloat);
    reflect.Field("aDouble", &P::aDouble);
    reflect.Field("aBool", &P::aBool);
    reflect.Field("vector2", &P::vector2);
    reflect.Field("vector3", &P::vector3);
    reflect.Field("vector4", &P::vector4);
    reflect.Field("securedInt", &P::securedInt);
    reflect.Field("securedLong", &P::securedLong);
    reflect.Field("securedDouble", &P::securedDouble);
    reflect.Field("aString", &P::aString);
    reflect.Field("aChar", &P::aChar);
    reflect.Method("TriggerChanged", &P::TriggerChanged);
    BindableObjects::Register<P>();
}

/*
 * Offers its own fields as binding data by handing out a pointer to itself, so readers see the
 * current values. Writing a field raises nothing; handlers hear of it only through TriggerChanged.
 */
#include "foundation/binding/PrimitiveDataProvider.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataBinder.h"
#include "platform/runtime/Reflection.h"

PrimitiveDataProvider::PrimitiveDataProvider() = default;
// Field values are copied, but the event's own copy constructor leaves the handlers behind.
PrimitiveDataProvider::PrimitiveDataProvider(const PrimitiveDataProvider& other) = default;
PrimitiveDataProvider::~PrimitiveDataProvider() = default;

// There is no filter per field, so one raise with all flags covers whichever fields were edited.
void PrimitiveDataProvider::TriggerChanged() { OnDataChangedEvent.Invoke(this, DataBinder::FlagAll, GetData()); }

Engine::Any PrimitiveDataProvider::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& PrimitiveDataProvider::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

ENGINE_REFLECT(PrimitiveDataProvider) {
    using P = PrimitiveDataProvider;
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(anInt);
    ENGINE_FIELD(aFloat);
    ENGINE_FIELD(aDouble);
    ENGINE_FIELD(aBool);
    ENGINE_FIELD(vector2);
    ENGINE_FIELD(vector3);
    ENGINE_FIELD(vector4);
    ENGINE_FIELD(securedInt);
    ENGINE_FIELD(securedLong);
    ENGINE_FIELD(securedDouble);
    ENGINE_FIELD(aString);
    ENGINE_FIELD(aChar);
    ENGINE_METHOD(TriggerChanged);
    BindableObjects::Register<P>();
}

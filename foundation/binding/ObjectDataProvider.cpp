/*
 * Publishes one referenced engine object as binding data. Type and data are both taken from the
 * reference at the moment of the call, so they follow a replaced object.
 */
#include "foundation/binding/ObjectDataProvider.h"

#include "foundation/binding/BindableObjects.h"
#include "foundation/binding/DataBinder.h"
#include "platform/runtime/Reflection.h"

ObjectDataProvider::ObjectDataProvider() = default;
ObjectDataProvider::ObjectDataProvider(const ObjectDataProvider& other) = default;
ObjectDataProvider::~ObjectDataProvider() = default;

// The value is stored before the raise, so that GetData here and in the handlers gives the new
// object. Setting the same object again raises too.
void ObjectDataProvider::SetData(Engine::Ref<Engine::Object> value) {
    data = std::move(value);
    OnDataChangedEvent.Invoke(this, DataBinder::FlagAll, GetData());
}

std::optional<std::type_index> ObjectDataProvider::GetDataType() {
    Engine::Object* object = data.Get();
    if (!object) return std::nullopt;
    // Dereferencing gives the object's run-time class; on a null pointer typeid would throw
    // std::bad_typeid, hence the test above.
    return std::type_index(typeid(*object));
}

Engine::Any ObjectDataProvider::GetData() {
    Engine::Object* object = data.Get();
    return object ? BindableObjects::Box(object) : Engine::Any();
}

const std::vector<std::string>& ObjectDataProvider::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

ENGINE_REFLECT(ObjectDataProvider) {
    reflect.Implements<IDataProvider>();
    ENGINE_FIELD(data);
    ENGINE_PROPERTY(Data, SetData);
    BindableObjects::Register<ObjectDataProvider>();
}

#pragma once
// PrimitiveDataProvider: a test provider whose data is itself, with one field of each value kind
// that bindings commonly read. TriggerChanged() raises (this, 0xFFFF, this); code that edits the
// fields calls it, as the editor does after each edit. Filter list: "default".
#include <cstdint>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/secured/SecuredDouble.h"
#include "economy/secured/SecuredInt.h"
#include "economy/secured/SecuredLong.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"

class PrimitiveDataProvider : public Engine::Behaviour, public IDataProvider {
public:
    PrimitiveDataProvider();
    PrimitiveDataProvider(const PrimitiveDataProvider& other);
    ~PrimitiveDataProvider() override;

    std::int32_t anInt = 0;
    float aFloat = 0.0f;
    double aDouble = 0.0;
    bool aBool = false;
    Engine::Vector2 vector2;
    Engine::Vector3 vector3;
    Engine::Vector4 vector4;
    Vesk::SecuredInt securedInt;
    Vesk::SecuredLong securedLong;
    Vesk::SecuredDouble securedDouble;
    std::string aString;
    char aChar = '\0';

    void TriggerChanged();

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return std::type_index(typeid(PrimitiveDataProvider)); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    DataChangedEvent OnDataChangedEvent;
};

#pragma once
// AccessorySetObject: an accessory set template, the accessory model for each location it covers.
// FindObject(l): the model of the first entry tagged l, else none. AccessoryObject marks a model.
#include <vector>

#include "foundation/containers/TaggedObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "presentation/avatar/AccessoryLocation.h"

class AccessoryObject : public Engine::Behaviour {};

class AccessorySetObject : public Engine::Behaviour {
public:
    class Entry : public Tolvane::EnumTaggedObject<AccessoryLocation, Engine::Ref<AccessoryObject>> {
    public:
        Entry() = default;
        Entry(AccessoryLocation t, Engine::Ref<AccessoryObject> o) : EnumTaggedObject(t, std::move(o)) {}
    };

    std::vector<Entry> entries;

    AccessoryObject* FindObject(AccessoryLocation location) const;
};

#pragma once
// AbstractRoomObject: the base of everything that lives in a room and needs its room.
// - Room(): the AbstractRoom on the object or one of its parents, switched-off objects included,
//   found at first use and kept while it lives; ResetRoom() forgets it (pooled objects that move
//   between rooms).
// - OnRoomActivated / OnRoomDeactivated: do nothing here.
// AbstractRoomObject<T> (T an AspectRoom or a LivingRoom): Room() is the parent T, found the
// same way. AbstractRoomObject<> is the plain form.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "presentation/world/IRoomObject.h"

class AbstractRoom;

template <class T = void>
class AbstractRoomObject;

template <>
class AbstractRoomObject<void> : public Engine::Behaviour, public IRoomObject {
public:
    AbstractRoom* Room();
    void ResetRoom() { ResetRoomCaches(); }

    void OnRoomActivated() override {}
    void OnRoomDeactivated() override {}

protected:
    AbstractRoomObject() = default;
    AbstractRoomObject(const AbstractRoomObject& other) : Behaviour(other) {}
    virtual void ResetRoomCaches() { _room = nullptr; }

private:
    Engine::Ref<AbstractRoom> _room;
};

template <class T>
class AbstractRoomObject : public AbstractRoomObject<void> {
public:
    T* Room() {
        if (!_room && sceneObject()) _room = Engine::Ref<T>(sceneObject()->template GetComponentInParent<T>(true));
        return _room.Get();
    }
    // The room as the plain room kind.
    AbstractRoom* AnyRoom() { return AbstractRoomObject<void>::Room(); }

protected:
    AbstractRoomObject() = default;
    AbstractRoomObject(const AbstractRoomObject& other) : AbstractRoomObject<void>(other) {}
    void ResetRoomCaches() override {
        AbstractRoomObject<void>::ResetRoomCaches();
        _room = nullptr;
    }

private:
    Engine::Ref<T> _room;
};

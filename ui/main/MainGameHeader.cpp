#include "ui/main/MainGameHeader.h"

#include "economy/world/World.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(MainGameHeader) {
    reflect.Base<UIViewBase>();
    reflect.Implements<IDataProvider>();
    reflect.Property("World", &MainGameHeader::World);
    reflect.Method("BindInitData", &MainGameHeader::BindInitData);
    reflect.Method("BindScarceData", &MainGameHeader::BindScarceData);
    reflect.Method("BindFrequentData", &MainGameHeader::BindFrequentData);
    reflect.Method("OnWorldSet", &MainGameHeader::OnWorldSet);
}

Vesk::World* MainGameHeader::World() const { return Vesk::World::Current(); }

Engine::Any MainGameHeader::GetData() { return BindableObjects::Box(this); }

const std::vector<std::string>& MainGameHeader::BindingFilters() const {
    static const std::vector<std::string> filters{"init", "scarce", "frequent"};
    return filters;
}

void MainGameHeader::Raise(std::int32_t flags) { OnDataChangedEvent.Invoke(this, flags, BindableObjects::Box(this)); }

#include "ui/popups/UpgradeCongratzPopup.h"

#include "economy/items/Aspect.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(UpgradeCongratzPopup) { reflect.Base<Popup>(); }

namespace {

template <class T>
const T* Item(const Engine::Any& data, std::size_t index) {
    const auto* list = data.TryGet<std::vector<Engine::Any>>();
    if (!list || list->size() <= index) return nullptr;
    return (*list)[index].TryGet<T>();
}

}  // namespace

std::vector<Engine::Any> UpgradeCongratzPopup::MakeData(Aspect* aspect, Vesk::SecuredDouble reward,
                                                        std::shared_ptr<Engine::Texture2D> texture) {
    return {Engine::Any(aspect), Engine::Any(reward), Engine::Any(std::move(texture))};
}

Aspect* UpgradeCongratzPopup::DataAspect() const {
    const auto* aspect = Item<Aspect*>(Data(), 0);
    return aspect ? *aspect : nullptr;
}

Vesk::SecuredDouble UpgradeCongratzPopup::Reward() const {
    const auto* reward = Item<Vesk::SecuredDouble>(Data(), 1);
    return reward ? *reward : Vesk::SecuredDouble(0.0);
}

std::shared_ptr<Engine::Texture2D> UpgradeCongratzPopup::Texture() const {
    const auto* texture = Item<std::shared_ptr<Engine::Texture2D>>(Data(), 2);
    return texture ? *texture : nullptr;
}

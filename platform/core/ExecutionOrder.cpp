#include "platform/core/ExecutionOrder.h"

#include <unordered_map>

#include "platform/core/Behaviour.h"
#include "platform/core/Lifecycle.h"

namespace Engine {

namespace {
std::unordered_map<std::type_index, int>& Orders() {
    static std::unordered_map<std::type_index, int> orders;
    return orders;
}
}  // namespace

void ExecutionOrder::Set(std::type_index type, int order) {
    Orders()[type] = order;
    Detail::MarkOrderDirty();
}

int ExecutionOrder::Get(std::type_index type) {
    const auto& orders = Orders();
    if (orders.empty()) return 0;
    auto it = orders.find(type);
    return it == orders.end() ? 0 : it->second;
}

int ExecutionOrder::Of(const Behaviour& behaviour) { return Get(std::type_index(typeid(behaviour))); }

}  // namespace Engine

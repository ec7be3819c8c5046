#include "platform/core/ExecutionOrder.h"

#include <climits>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Lifecycle.h"

namespace Engine {

namespace {
std::unordered_map<std::type_index, int>& Orders() {
    static std::unordered_map<std::type_index, int> orders;
    return orders;
}

// The order of each component class met so far, by class id (kUnknown: not looked up yet), so
// that ordering the behaviours does not hash a type name per behaviour. Forgotten at every Set.
constexpr int kUnknown = INT_MIN;
std::vector<int>& OrdersByClass() {
    static std::vector<int> orders;
    return orders;
}
}  // namespace

void ExecutionOrder::Set(std::type_index type, int order) {
    Orders()[type] = order;
    OrdersByClass().clear();
    Detail::MarkOrderDirty();
}

int ExecutionOrder::Get(std::type_index type) {
    const auto& orders = Orders();
    if (orders.empty()) return 0;
    auto it = orders.find(type);
    return it == orders.end() ? 0 : it->second;
}

int ExecutionOrder::Of(const Behaviour& behaviour) {
    if (Orders().empty()) return 0;
    const std::uint32_t id = Detail::ComponentAccess::ClassIdOf(behaviour);
    if (id == 0) return Get(std::type_index(typeid(behaviour)));
    std::vector<int>& byClass = OrdersByClass();
    if (byClass.size() <= id) byClass.resize(id + 1, kUnknown);
    int& order = byClass[id];
    if (order == kUnknown) order = Get(std::type_index(typeid(behaviour)));
    return order;
}

}  // namespace Engine

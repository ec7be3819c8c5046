/*
 * Copies a polyline into the list of positions to walk and registers its fields for reflection.
 */
#include "components/paths/LinearPath.h"

#include "platform/runtime/Reflection.h"

namespace Tolvane::Pathing {

std::vector<Engine::Vector3> LinearPath::CompletePoints() const {
    std::vector<Engine::Vector3> result = points;
    // Closed A, B, C gives A, B, C, A; the stored points stay three.
    if (isClosed && !points.empty()) result.push_back(points.front());
    return result;
}

}  // namespace Tolvane::Pathing

ENGINE_REFLECT(Tolvane::Pathing::LinearPath) {
    ENGINE_FIELD(points);
    ENGINE_FIELD(isClosed);
    reflect.Factory();
}

/*
 * Resolves the stored identifiers from the top down, each method calling the one above it and
 * passing a null on, so callers need to check only the final result.
 */
#include "presentation/world/GeneratorSelector.h"

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/world/Universe.h"
#include "economy/world/World.h"
#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(GeneratorSelector) {
    ENGINE_SERIALIZE_FIELD(world);
    ENGINE_SERIALIZE_FIELD(aspect);
    ENGINE_SERIALIZE_FIELD(generator);
}

Vesk::World* GeneratorSelector::World() const {
    const Universe* universe = Universe::Instance();
    return universe ? universe->Select(world) : nullptr;
}

Aspect* GeneratorSelector::Aspect() const {
    const Vesk::World* found = World();
    return found ? found->Select(aspect) : nullptr;
}

Generator* GeneratorSelector::Generator() const {
    // The leading :: is needed because plain Aspect names the member function inside this class.
    const ::Aspect* found = Aspect();
    return found ? found->Select(generator) : nullptr;
}

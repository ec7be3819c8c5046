#pragma once
// GeneratorSelector: a serialised choice of one generator by identifiers, resolved in the
// universe at every read: `world` ("World1", "World2": Universe::GetIdentifiers), `aspect`
// ("AspectHealth", "AspectCareer", "AspectSocial": World::GetIdentifiers) and `generator`
// ("Generator1", ...: the aspect's sorted generators). An unknown identifier, or no universe,
// yields none at that level and below.
#include <string>

namespace Vesk {
class World;
}
class Aspect;
class Generator;

class GeneratorSelector {
public:
    std::string world;
    std::string aspect;
    std::string generator;

    Vesk::World* World() const;
    ::Aspect* Aspect() const;
    ::Generator* Generator() const;
};

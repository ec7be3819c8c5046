#pragma once
// RoomResources: the per-world asset of the rooms' templates, by their RoomTemplates names.
// - aspectRoomEnvs: per aspect, its environment templates indexed by visual level;
//   GetAspectRoomEnvironment(type, index) takes the first entry of the type and the template at
//   the index clamped into its list (levels past the last template reuse the last one).
// - livingRoomEnvs: one template per living environment; GetLivingRoomEnvironment(env) is the
//   first whose LivingRoomEnvironment shows env.
// - generatorVisuals: per aspect, one visual template per generator; GetGeneratorVisuals(type).
// Each getter answers null (or an empty list) when the entry or its template is missing. The
// world only hands the asset out (World::RoomResources); the rooms read it.
#include <string>
#include <vector>

#include "economy/items/AspectType.h"
#include "platform/assets/Asset.h"
#include "platform/assets/MediaRef.h"

class AspectRoomEnvironment;
class GeneratorVisual;
class LivingEnv;
class LivingRoomEnvironment;

class RoomResources : public Engine::Asset {
public:
    struct AspectRoomEnvs {
        ::AspectType type = ::AspectType::Health;
        std::vector<Engine::MediaRef> envs;

        AspectRoomEnvironment* GetEnv(int index) const;
    };

    struct GeneratorVisuals {
        ::AspectType type = ::AspectType::Health;
        std::vector<Engine::MediaRef> vizs;

        // The templates that exist, in order.
        std::vector<GeneratorVisual*> Templates() const;
    };

    RoomResources();
    ~RoomResources() override;

    std::vector<Engine::MediaRef> livingRoomEnvs;
    std::vector<AspectRoomEnvs> aspectRoomEnvs;
    std::vector<GeneratorVisuals> generatorVisuals;

    AspectRoomEnvironment* GetAspectRoomEnvironment(::AspectType type, int index) const;
    LivingRoomEnvironment* GetLivingRoomEnvironment(const LivingEnv* env) const;
    const GeneratorVisuals* GetGeneratorVisuals(::AspectType type) const;
};

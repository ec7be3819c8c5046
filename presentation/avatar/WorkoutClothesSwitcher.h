#pragma once
// WorkoutClothesSwitcher: clothes that follow the workout progress. The first entry whose factor
// range (ends in either order, both included) holds the world's PlayerWorkoutClothesFactor is worn:
// its material goes to materialIndex of the renderer, and each entry's uniqueActiveObj shows only
// while that entry is worn. Nothing without a world, a renderer, entries or with a negative index.
#include <vector>

#include "foundation/math/RangeFloat.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"

namespace Vesk {
class World;
}

class WorkoutClothesSwitcher : public Engine::Behaviour {
public:
    struct Clothes {
        Tolvane::RangeFloat factorRange{0.0f, 1.0f};
        Engine::Render::MaterialPtr material;
        Engine::Ref<Engine::SceneObject> uniqueActiveObj;
    };

    WorkoutClothesSwitcher() = default;
    WorkoutClothesSwitcher(const WorkoutClothesSwitcher& other)
        : Behaviour(other), smr(other.smr), materialIndex(other.materialIndex), clothes(other.clothes) {}

    Engine::Ref<Engine::Render::SkinnedMeshRenderer> smr;
    std::int32_t materialIndex = 0;
    std::vector<Clothes> clothes;

    // The worn entry; none before the first switch.
    const Clothes* CurrentClothes() const;
    Vesk::World* World() const;
    void UpdateClothes();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddListeners();
    void RemoveListeners();

    int current = -1;
    Engine::Ref<Vesk::World> listened;
};

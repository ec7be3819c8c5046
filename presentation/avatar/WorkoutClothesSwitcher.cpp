/*
 * Turns the world's workout clothes factor into an index in clothes and shows that entry on the
 * renderer. Enabling subscribes to the factor and then updates once, since the event reports only
 * later changes. The index of the worn entry is kept in current, so a factor that moves within one
 * range causes no work.
 */
#include "presentation/avatar/WorkoutClothesSwitcher.h"

#include "economy/world/World.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(WorkoutClothesSwitcher) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(materialIndex);
}

const WorkoutClothesSwitcher::Clothes* WorkoutClothesSwitcher::CurrentClothes() const {
    // The bounds check covers both the initial -1 and a list that has become shorter since the
    // last switch.
    return current >= 0 && static_cast<std::size_t>(current) < clothes.size() ? &clothes[static_cast<std::size_t>(current)]
                                                                               : nullptr;
}

Vesk::World* WorkoutClothesSwitcher::World() const { return Vesk::World::Current(); }

void WorkoutClothesSwitcher::OnEnable() {
    RemoveListeners();
    AddListeners();
    UpdateClothes();
}

void WorkoutClothesSwitcher::OnDisable() { RemoveListeners(); }

void WorkoutClothesSwitcher::AddListeners() {
    Vesk::World* world = World();
    if (!world || !world->DynamicData()) return;
    // Remembered only once the subscription is certain to follow, so that removal uses the same
    // world.
    listened = Engine::Ref<Vesk::World>(world);
    world->DynamicData()->PlayerWorkoutClothesFactor().OnValueChanged.Add<&WorkoutClothesSwitcher::UpdateClothes>(this);
}

void WorkoutClothesSwitcher::RemoveListeners() {
    Vesk::World* world = listened.Get();
    listened = {};
    if (!world || !world->DynamicData()) return;
    world->DynamicData()->PlayerWorkoutClothesFactor().OnValueChanged.Remove<&WorkoutClothesSwitcher::UpdateClothes>(this);
}

void WorkoutClothesSwitcher::UpdateClothes() {
    Vesk::World* world = World();
    Engine::Render::SkinnedMeshRenderer* renderer = smr.Get();
    if (!world || !world->DynamicData() || !renderer || clothes.empty() || materialIndex < 0) return;
    const float x = world->DynamicData()->PlayerWorkoutClothesFactor().value();
    int found = -1;
    for (std::size_t i = 0; i < clothes.size(); ++i) {
        const auto& range = clothes[i].factorRange;
        // With ranges 0 to 0.5 and 0.5 to 1, a factor of 0.5 picks index 0, because the search
        // stops at the first match.
        if (range.Min() <= x && x <= range.Max()) {
            found = static_cast<int>(i);
            break;
        }
    }
    // A factor that falls in a gap between ranges keeps the clothes already worn.
    if (found < 0 || found == current) return;
    // The whole list is read, one slot replaced and the list written back, so the other slots keep
    // their materials.
    std::vector<Engine::Render::MaterialPtr> shared = renderer->sharedMaterials();
    if (static_cast<std::size_t>(materialIndex) < shared.size()) {
        shared[static_cast<std::size_t>(materialIndex)] = clothes[static_cast<std::size_t>(found)].material;
        renderer->SetSharedMaterials(std::move(shared));
    }
    // Visits every entry, not just the previous one, so the first switch also hides objects that
    // were authored as active.
    for (std::size_t i = 0; i < clothes.size(); ++i) {
        if (Engine::SceneObject* only = clothes[i].uniqueActiveObj.Get()) only->SetActive(static_cast<int>(i) == found);
    }
    current = found;
}

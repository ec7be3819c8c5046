#pragma once
// PlayerHairObject: a hair template. Two hairs with equal ids count as the same hair.
// UpdateFromSkin(k, skin): the renderers of mrWithSkinMaterial take the skin material; then, when
// customMaterials has a material tagged exactly k, the renderers of mrWithCustomMaterial take it
// (None is not read as any colour here).
#include <string>
#include <vector>

#include "economy/world/WorldPersistentData.h"
#include "foundation/containers/TaggedObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

class PlayerHairObject : public Engine::Behaviour {
public:
    class SkinBasedMat : public Tolvane::EnumTaggedObject<SkinColor, Engine::Render::MaterialPtr> {
    public:
        SkinBasedMat() = default;
        SkinBasedMat(SkinColor t, Engine::Render::MaterialPtr m) : EnumTaggedObject(t, std::move(m)) {}
    };

    std::string id;
    std::vector<Engine::Ref<Engine::Render::MeshRenderer>> mrWithSkinMaterial;
    std::vector<Engine::Ref<Engine::Render::MeshRenderer>> mrWithCustomMaterial;
    std::vector<SkinBasedMat> customMaterials;

    bool IsTheSame(const PlayerHairObject* other) const { return other && other->id == id; }
    void UpdateFromSkin(SkinColor color, const Engine::Render::MaterialPtr& skin);

    // The accessor of the hair's identifier that the editor tooling lists.
    static void RegisterGUIDImplementation();
};

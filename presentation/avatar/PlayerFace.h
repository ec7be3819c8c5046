#pragma once
// The avatar's face. PlayerFaceObject is a face template with a mood (State) and one material per
// skin colour; UpdateSkin(k) gives its renderer its own instance of the material tagged k (None
// read as White), and keeps the material when there is none for k.
// PlayerFace wears a random face of a state from the world's appearance resource: a state without
// a face keeps the worn face, an equal one (by id) is kept. Enabled, it listens to its avatar's
// OnSkinChanged, puts on a face of defaultState when it wears none, and recolours it.
#include <string>
#include <vector>

#include "economy/world/WorldPersistentData.h"
#include "foundation/containers/TaggedObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/EnumInfo.h"
#include "presentation/avatar/PlayerAvatar.h"

class PlayerFaceObject : public Engine::Behaviour {
public:
    enum class State : std::int32_t { Neutral = 0, Happy = 1, Sad = 2, WorkingOut = 3 };

    class SkinMat : public Tolvane::EnumTaggedObject<SkinColor, Engine::Render::MaterialPtr> {
    public:
        SkinMat() = default;
        SkinMat(SkinColor t, Engine::Render::MaterialPtr m) : EnumTaggedObject(t, std::move(m)) {}
    };

    std::string id;
    State state = State::Neutral;
    Engine::Ref<Engine::Render::Renderer> rend;
    std::vector<SkinMat> skinMats;

    bool IsTheSame(const PlayerFaceObject* other) const { return other && other->id == id; }
    void UpdateSkin(SkinColor color);
};

ENGINE_DESCRIBE_ENUM(PlayerFaceObject::State, Neutral, Happy, Sad, WorkingOut);

class PlayerFace : public PlayerAvatarSub {
public:
    PlayerFace() = default;
    PlayerFace(const PlayerFace& other) : PlayerAvatarSub(other), defaultState(other.defaultState) {}

    PlayerFaceObject::State defaultState = PlayerFaceObject::State::Neutral;

    PlayerFaceObject* CurrentFace() const { return currentFace.Get(); }
    Vesk::World* World();

    void UpdateFace(PlayerFaceObject::State state);
    void UpdateSkin();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddListeners();
    void RemoveListeners();

    Engine::Ref<PlayerFaceObject> currentFace;
    Engine::Ref<PlayerAvatar> listenedAvatar;
};

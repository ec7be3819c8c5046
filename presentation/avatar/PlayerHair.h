#pragma once
// PlayerHair: the avatar's hair. The worn hair is, in order: the bought hair style (the hair
// manager's selected usage id when it is not blank; the default item's "" means none), the fixed
// hair of this avatar, the progress hair of the world's hair index. A different hair (by id) is
// instantiated under this object in place of the worn one; an equal one is kept. Its colours
// follow the avatar's skin (OnSkinChanged). Listeners on the world current when enabled, off when
// disabled or when that world is deactivated. Main thread only.
#include "platform/core/Ref.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/avatar/PlayerHairObject.h"

class PlayerHair : public PlayerAvatarSub {
public:
    PlayerHair() = default;
    PlayerHair(const PlayerHair& other) : PlayerAvatarSub(other), fixedHairPrefab(other.fixedHairPrefab) {}

    Engine::Ref<PlayerHairObject> fixedHairPrefab;

    PlayerHairObject* CurrentHair() const { return currentHair.Get(); }
    Vesk::World* World() const;

    void UpdateHair();
    void UpdateSkin();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddListeners();
    void RemoveListeners();
    void OnWorldDeactivated();

    Engine::Ref<PlayerHairObject> currentHair;
    Engine::Ref<Vesk::World> listened;
    Engine::Ref<PlayerAvatar> listenedAvatar;
};

#pragma once
// The contents of an aspect room's environment (one template per visual level).
// - AspectRoomEnvironment: the root of an environment. Its sub-room objects are every
//   AbstractRoomObject<AspectRoom> on it or below it (switched-off ones included, itself among
//   them); its pivot is the first RoomCameraPivot on it or below. ToggleNews(b) switches every
//   AspectRoomNews among them; hiding the room switches them off (news show only until the
//   player first leaves the room). OnCreated(isNewUnlock) = ToggleNews.
// - AspectRoomNews: marks what is shown only right after the environment was unlocked.
// - AspectDynamicSubEnvironment: variants inside an environment, one shown per visual level of
//   its room's aspect (clamped into the list). At creation, with needInstantiate, its children
//   are replaced by copies of envPrefabs; otherwise envPrefabs are the variants themselves.
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "presentation/rooms/AbstractRoomObject.h"

class AspectRoom;
class RoomCameraPivot;

class AspectRoomEnvironment : public AbstractRoomObject<AspectRoom> {
public:
    AspectRoomEnvironment() = default;
    AspectRoomEnvironment(const AspectRoomEnvironment& other) : AbstractRoomObject<AspectRoom>(other) {}

    std::vector<AbstractRoomObject<AspectRoom>*> SubRoomObjects() const;
    RoomCameraPivot* SelfCamPivot() const;
    void ToggleNews(bool b);
    void OnCreated(bool isNewUnlock) { ToggleNews(isNewUnlock); }

    void OnRoomDeactivated() override { ToggleNews(false); }
};

class AspectRoomNews : public AbstractRoomObject<AspectRoom> {
public:
    AspectRoomNews() = default;
    AspectRoomNews(const AspectRoomNews& other) : AbstractRoomObject<AspectRoom>(other) {}
};

class AspectDynamicSubEnvironment : public AbstractRoomObject<AspectRoom> {
public:
    AspectDynamicSubEnvironment() = default;
    AspectDynamicSubEnvironment(const AspectDynamicSubEnvironment& other)
        : AbstractRoomObject<AspectRoom>(other), envPrefabs(other.envPrefabs), needInstantiate(other.needInstantiate) {}

    std::vector<Engine::Ref<Engine::SceneObject>> envPrefabs;
    bool needInstantiate = true;
    std::vector<Engine::Ref<Engine::SceneObject>> envs;

    bool IsInvalidStaticObj() const { return false; }
    void InitEnvironments();
    void UpdateEnvironment();

protected:
    void Awake() override { InitEnvironments(); }
    void OnEnable() override { UpdateEnvironment(); }
};

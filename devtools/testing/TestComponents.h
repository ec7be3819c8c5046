#pragma once
// Developer test components, placed in a scene when a developer wants them.
// - FakeSpeedupTest: each frame, when the tap processor of its own object reports another tap
//   speed than last seen, forces every room speed-up listener of the scenes to it.
// - HairCapture: Pose() samples `clip` at time 0 on the avatar's animator object, posing it for a
//   capture (the capture itself is editor code).
// - Test: a data provider (filter "default") whose testFloat is the game clock.
// - JsonStorageTest: Save() writes random values of every kind (int, long, float, double, bool
//   and the four secured numbers; "_pp" a text) into "data.txt" (binary encoding) and
//   "json.json" (JSON encoding) in the temporary folder, saves, loads both again and compares
//   every value (logged "Asserting ..." first; a difference is an error line naming the key);
//   Load() opens the same storages. Save returns whether everything matched.
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "economy/storage/BinarySerializer.h"
#include "foundation/binding/IDataProvider.h"
#include "platform/animation/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

class TapProcessor;

class FakeSpeedupTest : public Engine::Behaviour {
public:
    Engine::Ref<TapProcessor> tap;
    float lastTimeSpeed = 1.0f;

protected:
    void Awake() override;
    void Update() override;
};

class HairCapture : public Engine::Behaviour {
public:
    std::string defaultHair;
    Engine::Ref<Engine::SceneObject> avatar;
    Engine::Ref<Engine::Animation::AnimationClip> clip;
    Engine::Ref<Engine::SceneObject> head;
    Engine::Ref<Engine::SceneObject> world;
    std::string prefix = "man";
    std::vector<std::string> manualHairs;

    void Pose();
};

class Test : public Engine::Behaviour, public IDataProvider {
public:
    DataChangedEvent OnDataChangedEvent;

    void AddOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Add(handler); }
    void RemoveOnDataChangedEvent(const DataChangedHandler& handler) override { OnDataChangedEvent.Remove(handler); }
    std::optional<std::type_index> GetDataType() override { return typeid(Test); }
    Engine::Any GetData() override;
    const std::vector<std::string>& BindingFilters() const override;

    float testFloat() const;
};

// The JSON encoding of a save dictionary of plain and secured numbers, booleans and texts:
// {"key": {"kind": <KindName>, "value": ...}}; secured numbers travel as their plain value.
class JsonStorageSerializer : public ISerializer<StorageDictionary> {
public:
    std::string Serialize(const StorageDictionary& data) const override;
    StorageDictionary Deserialize(std::string_view bytes) const override;
};

class JsonStorageTest : public Engine::Behaviour {
public:
    bool Save();
    void Load();

    const StorageDictionary& Binary() const { return binary; }
    const StorageDictionary& Json() const { return json; }

private:
    StorageDictionary binary;
    StorageDictionary json;
};

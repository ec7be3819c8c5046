/*
 * Holds small scene components for trying out tap speed, posing, data binding and storage,
 * together with the JSON serializer that the storage test needs. The serializer writes each value
 * next to the name of its kind, and reading uses that name to rebuild the same variant
 * alternative. JsonStorageTest saves one random dictionary through both the binary and the JSON
 * encoding, reads both files back through Load and compares them with what it wrote. The other
 * components work independently of each other and of the storage code.
 */
#include "devtools/testing/TestComponents.h"

#include <nlohmann/json.hpp>

#include <random>

#include "devtools/DevPaths.h"
#include "economy/storage/DataStorage.h"
#include "foundation/binding/BindableObjects.h"
#include "platform/animation/Animator.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/time/Time.h"
#include "presentation/input/TapProcessor.h"
#include "presentation/speedup/RoomSpeedUpListener.h"

ENGINE_REFLECT(FakeSpeedupTest) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(HairCapture) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Pose);
}
ENGINE_REFLECT(Test) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IDataProvider>();
    ENGINE_PROPERTY(testFloat);
}
ENGINE_REFLECT(JsonStorageTest) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Save);
    ENGINE_METHOD(Load);
}

// --- FakeSpeedupTest ----------------------------------------------------------------------------

void FakeSpeedupTest::Awake() { tap = GetComponent<TapProcessor>(); }

// Pushes a speed only when it changes. Since lastTimeSpeed begins at 1, an initial multiplier of 1
// forces nothing, while a change to 2 reaches the listeners once. A listener that appears later
// receives nothing until the next change.
void FakeSpeedupTest::Update() {
    TapProcessor* processor = tap.Get();
    if (!processor) return;
    const auto speed = static_cast<float>(processor->TapSpeedMultiplier().Value());
    // Exact comparison is enough, because an unchanged multiplier converts to the same float each
    // time.
    if (speed == lastTimeSpeed) return;
    lastTimeSpeed = speed;
    for (RoomSpeedUpListener* listener : FindObjectsOfType<RoomSpeedUpListener>()) listener->ForceSpeed(speed);
}

// --- HairCapture --------------------------------------------------------------------------------

void HairCapture::Pose() {
    Engine::SceneObject* body = avatar.Get();
    Engine::Animation::AnimationClip* sampled = clip.Get();
    if (!body || !sampled) return;
    auto* animator = body->GetComponentInChildren<Engine::Animation::Animator>(true);
    // A clip addresses its targets by paths relative to the animator's object, so that object is
    // sampled when there is one; otherwise the avatar itself is used.
    Engine::SceneObject* posed = animator ? animator->sceneObject() : body;
    sampled->SampleAnimation(*posed, 0.0f);
}

// --- Test ---------------------------------------------------------------------------------------

Engine::Any Test::GetData() { return BindableObjects::Box(this); }

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid.
const std::vector<std::string>& Test::BindingFilters() const {
    static const std::vector<std::string> filters{"default"};
    return filters;
}

// Computed at each read; no value is stored.
float Test::testFloat() const { return Engine::Time::time(); }

// --- JSON encoding ------------------------------------------------------------------------------

std::string JsonStorageSerializer::Serialize(const StorageDictionary& data) const {
    // Starting from an explicit object makes an empty dictionary come out as {}; a default json
    // value would be written as null.
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : data) {
        nlohmann::json entry;
        // JSON does not record a number's width or type, so an Int32 7 and an Int64 7 would look
        // alike without this. Under the key "a" the latter becomes
        // {"a":{"kind":"Int64","value":7}}.
        entry["kind"] = StorageValues::KindName(value);
        std::visit(
            [&entry](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The choice is made at compile time for each alternative of the variant, so
                // Value() is compiled only for the types that have it.
                if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::int32_t> ||
                              std::is_same_v<V, std::int64_t> || std::is_same_v<V, float> ||
                              std::is_same_v<V, double> || std::is_same_v<V, bool>) {
                    entry["value"] = v;
                } else if constexpr (std::is_same_v<V, Vesk::SecuredInt> || std::is_same_v<V, Vesk::SecuredLong> ||
                                     std::is_same_v<V, Vesk::SecuredFloat> || std::is_same_v<V, Vesk::SecuredDouble>) {
                    entry["value"] = v.Value();
                } else if constexpr (std::is_same_v<V, std::monostate>) {
                    // The null is written out because Deserialize requires a "value" member for
                    // every kind.
                    entry["value"] = nullptr;
                } else {
                    // An unsupported alternative stops the whole save instead of being left out
                    // silently; the exception passes through std::visit to the caller.
                    throw std::logic_error("JsonStorageSerializer: cannot write a " + std::string(typeid(V).name()));
                }
            },
            value);
        out[key] = std::move(entry);
    }
    return out.dump();
}

StorageDictionary JsonStorageSerializer::Deserialize(std::string_view bytes) const {
    // Malformed text throws here, and a missing "kind" or "value" throws at the lookups below. The
    // dictionary is returned only after the loop, so a caller never receives a partly filled one.
    const nlohmann::json in = nlohmann::json::parse(bytes);
    StorageDictionary data;
    for (const auto& [key, entry] : in.items()) {
        const std::string kind = entry.at("kind").get<std::string>();
        const nlohmann::json& v = entry.at("value");
        // These names must match what StorageValues::KindName gives for the same alternative, as
        // Serialize writes that. The type requested from get also selects the alternative:
        // "Single" with 1.5 is stored as a float, not a double.
        if (kind == "String") data[key] = v.get<std::string>();
        else if (kind == "Int32") data[key] = v.get<std::int32_t>();
        else if (kind == "Int64") data[key] = v.get<std::int64_t>();
        else if (kind == "Single") data[key] = v.get<float>();
        else if (kind == "Double") data[key] = v.get<double>();
        else if (kind == "Boolean") data[key] = v.get<bool>();
        else if (kind == "Vesk.SecuredInt") data[key] = Vesk::SecuredInt(v.get<std::int32_t>());
        else if (kind == "Vesk.SecuredLong") data[key] = Vesk::SecuredLong(v.get<std::int64_t>());
        else if (kind == "Vesk.SecuredFloat") data[key] = Vesk::SecuredFloat(v.get<float>());
        else if (kind == "Vesk.SecuredDouble") data[key] = Vesk::SecuredDouble(v.get<double>());
        else if (kind == "Null") data[key] = std::monostate{};
        else throw StorageFormatError("JsonStorageSerializer: unknown kind " + kind);
    }
    return data;
}

// --- JsonStorageTest ----------------------------------------------------------------------------

namespace {

std::string PathOf(const char* name) { return (DevPaths::TemporaryFolder() / name).string(); }

// The plain value of any kind this test writes, for comparing across encodings.
std::string Plain(const StorageValue& value) { return StorageValues::KindName(value) + ":" + StorageValues::Text(value); }

}  // namespace

// The storages are local, so their contents are copied into the members, where Binary() and Json()
// can still reach them afterwards.
void JsonStorageTest::Load() {
    DataStorage<StorageDictionary> binaryStorage(PathOf("data.txt"), std::make_shared<BinarySerializer>());
    DataStorage<StorageDictionary> jsonStorage(PathOf("json.json"), std::make_shared<JsonStorageSerializer>());
    binary = binaryStorage.Data();
    json = jsonStorage.Data();
}

bool JsonStorageTest::Save() {
    std::random_device seed;
    // Seeded afresh on each call, so two runs write different values.
    std::mt19937_64 random(seed());
    std::uniform_int_distribution<std::int32_t> ints(-1000000, 1000000);
    // The LL suffix is needed because shifting a plain int by 50 is undefined. Values up to 2^50
    // also stay in the range that a double holds exactly.
    std::uniform_int_distribution<std::int64_t> longs(-(1LL << 50), 1LL << 50);
    std::uniform_real_distribution<double> reals(-1.0e6, 1.0e6);
    StorageDictionary written;
    written["a-int"] = ints(random);
    written["a-long"] = longs(random);
    written["a-float"] = static_cast<float>(reals(random));
    written["a-double"] = reals(random);
    // Odd negative numbers give -1 as remainder, so the test is against 0, which works for both
    // signs.
    written["a-bool"] = (ints(random) % 2) == 0;
    written["a-s-int"] = Vesk::SecuredInt(ints(random));
    written["a-s-long"] = Vesk::SecuredLong(longs(random));
    written["a-s-float"] = Vesk::SecuredFloat(static_cast<float>(reals(random)));
    written["a-s-double"] = Vesk::SecuredDouble(reals(random));
    written["_pp"] = std::to_string(ints(random));
    {
        // The inner scope destroys both writing storages before Load opens the same paths, so the
        // comparison uses newly created ones.
        DataStorage<StorageDictionary> binaryStorage(PathOf("data.txt"), std::make_shared<BinarySerializer>());
        DataStorage<StorageDictionary> jsonStorage(PathOf("json.json"), std::make_shared<JsonStorageSerializer>());
        binaryStorage.Save(written);
        jsonStorage.Save(written);
    }
    Load();
    Engine::Log::Info("Asserting ...");
    bool same = true;
    // Walks the written keys, so an additional key found in a file does not affect the result.
    for (const auto& [key, value] : written) {
        for (const StorageDictionary* read : {&binary, &json}) {
            auto found = read->find(key);
            // The test for end comes first, since a missing key must not be dereferenced. The
            // compared text includes the kind, so an Int32 5 that came back as an Int64 5 counts
            // as different.
            if (found == read->end() || Plain(found->second) != Plain(value)) {
                Engine::Log::Error("JsonStorageTest: " + key + " differs");
                // The loop continues after a difference, so one run reports them all; a key that
                // differs in both encodings is logged twice.
                same = false;
            }
        }
    }
    return same;
}

#pragma once
// Worlds dressed for the customisation and avatar tests: the world fixture's worlds (each with its
// save file) get an appearance resource built in code with fixed identifiers, so that a Restart
// over the same document folder finds the same records:
// - skins White and Black (materials "<tag>skin-white", "<tag>skin-black"); faces Neutral (two),
//   Happy and Sad (none WorkingOut); three progress hairs;
// - hair manager: a default and styles for 40, 80 and 150 diamonds and one for a video;
//   accessory manager: a default without set and glasses; one clothes manager per room
//   (Health, Career, Social, Living): a default, two for 120 diamonds and a VIP one.
// The templates sit under an inactive holder, registered in AvatarMedia by name. The advert
// network is scripted (AdsTest helpers), button sounds are counted by a sound device stand-in, and
// the random numbers are seeded.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/math/Random.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/AccessoryConfig.h"
#include "presentation/avatar/AccessorySetObject.h"
#include "presentation/avatar/AvatarMedia.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/avatar/PlayerFace.h"
#include "presentation/avatar/PlayerHairObject.h"
#include "presentation/custom/Customization.h"
#include "presentation/custom/CustomizationView.h"
#include "services/executors/Executor.h"
#include "services/executors/MainThreadExecutor.h"
#include "tests/economy/world/WorldFixture.h"
#include "tests/services/ads/AdsFixture.h"
#include "ui/widgets/SoundManager.h"

namespace AppearanceTests {

using Engine::Render::Material;
using Engine::Render::MaterialPtr;

class CountingOutput : public Engine::Audio::IAudioOutput {
public:
    int shots = 0;
    void OnPlay(Engine::Audio::AudioSource&, const Engine::Audio::AudioClip&, bool oneShot, float) override {
        if (oneShot) ++shots;
    }
    void OnStop(Engine::Audio::AudioSource&) override {}
};

inline MaterialPtr Coloured(const std::string& name, const Engine::Color& color) {
    auto material = std::make_shared<Material>(Engine::Render::Shader::Find("Standard"));
    material->SetName(name);
    material->SetColor(color);
    return material;
}

// One world's appearance: the resource, its managers and items.
struct Dressing {
    std::string tag;
    std::unique_ptr<PlayerAppearanceResource> resource;
    std::vector<std::unique_ptr<Customization>> items;
    std::vector<std::unique_ptr<CustomizationManager>> managers;
    CustomizationManager* hairs = nullptr;
    CustomizationManager* accessories = nullptr;
    std::map<RoomType, CustomizationManager*> clothes;
    std::vector<CustomHair*> hairItems;         // default, 40, 80, 150, video
    std::vector<CustomAccessory*> accessoryItems;  // default, glasses
    std::map<RoomType, std::vector<CustomClothes*>> clothesItems;  // default, 120, 120, VIP
    MaterialPtr skinWhite;
    MaterialPtr skinBlack;

    std::string Guid(const std::string& what) const { return tag + "-" + what; }
};

class AppearanceFixture : public WorldTests::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        AdsTest::CleanAdvertState();
        AccessoryConfig::SetInstance(nullptr);
        CustomizationView::videoing = false;
        Engine::Random::InitState(7);
        output = std::make_shared<CountingOutput>();
        Engine::Audio::AudioSource::SetOutput(output);
        MakeScene();
        auto* services = MakeObject("Services");
        services->AddComponent<Executor>();
        services->AddComponent<MainThreadExecutor>();
        auto* sounds = services->AddComponent<SoundManager>();
        sounds->button = std::make_shared<Engine::Audio::AudioClip>("click", 0.1f, 44100, 1);
        while (MainThreadExecutor::Pending() > 0) Step();
        Engine::Sdk::AdNetwork::StartScripted();
        Mediation::Initialize();
        holder = MakeObject("Templates");
        holder->SetActive(false);
    }

    void TearDown() override {
        Engine::Audio::AudioSource::SetOutput(nullptr);
        AdsTest::CleanAdvertState();
        CustomizationView::videoing = false;
        AccessoryConfig::SetInstance(nullptr);
        WorldFixture::TearDown();
        dressings.clear();
    }

    // Runs the frames the queued advert notices need.
    void Drain() {
        for (int i = 0; i < 100 && MainThreadExecutor::Pending() > 0; ++i) Step();
    }
    void Push(const Engine::Sdk::AdNoticeData& data) {
        Engine::Sdk::AdNetwork::Push(data);
        Drain();
    }
    int VideosShown() const {
        int shown = 0;
        for (const auto& call : Engine::Sdk::AdNetwork::Calls()) shown += call.operation == "ShowRewardedVideo" ? 1 : 0;
        return shown;
    }
    int AnalyticsCount(const std::string& name) {
        int count = 0;
        const std::string line = "Analytics.LogEvent: (" + name + ",";
        for (const auto& message : Logs().Messages(Engine::LogLevel::Info)) count += message.rfind(line, 0) == 0 ? 1 : 0;
        return count;
    }

    // A template object (active, under the inactive holder) registered by name.
    Engine::SceneObject* Template(const std::string& name) {
        Engine::SceneObject* object = MakeObject(name, holder);
        AvatarMedia::AddTemplate(name, object);
        return object;
    }

    // A hair whose "Scalp" takes the skin and whose own renderer takes a colour per skin.
    PlayerHairObject* HairTemplate(const std::string& name, const std::string& id) {
        Engine::SceneObject* object = Template(name);
        auto* renderer = object->AddComponent<Engine::Render::MeshRenderer>();
        renderer->SetSharedMaterial(Coloured(name + "-mat", Engine::Color(0.3f, 0.2f, 0.1f, 1.0f)));
        auto* scalp = MakeObject("Scalp", object)->AddComponent<Engine::Render::MeshRenderer>();
        auto* hair = object->AddComponent<PlayerHairObject>();
        hair->id = id;
        hair->mrWithSkinMaterial = {Engine::Ref<Engine::Render::MeshRenderer>(scalp)};
        hair->mrWithCustomMaterial = {Engine::Ref<Engine::Render::MeshRenderer>(renderer)};
        hair->customMaterials = {{SkinColor::Black, blackHair}};
        return hair;
    }

    PlayerFaceObject* FaceTemplate(const std::string& name, PlayerFaceObject::State state, const Dressing& d) {
        Engine::SceneObject* object = Template(name);
        auto* renderer = object->AddComponent<Engine::Render::MeshRenderer>();
        auto* face = object->AddComponent<PlayerFaceObject>();
        face->id = name;
        face->state = state;
        face->rend = Engine::Ref<Engine::Render::Renderer>(renderer);
        face->skinMats = {{SkinColor::White, d.skinWhite}, {SkinColor::Black, d.skinBlack}};
        return face;
    }

    template <class T>
    T* Item(Dressing& d, const std::string& what, bool isDefault, double cost, RoomType room = RoomType::None) {
        auto item = std::make_unique<T>();
        item->guid = d.Guid(what);
        item->isDefault = isDefault;
        item->diamondCost = Vesk::SecuredDouble(cost);
        item->targetRoomType = room;
        T* raw = item.get();
        d.items.push_back(std::move(item));
        return raw;
    }

    CustomizationManager* Manager(Dressing& d, const std::string& what, const std::vector<Customization*>& list) {
        auto manager = std::make_unique<CustomizationManager>();
        manager->guid = d.Guid(what);
        for (Customization* item : list) manager->customizations.emplace_back(item);
        CustomizationManager* raw = manager.get();
        d.managers.push_back(std::move(manager));
        return raw;
    }

    // Dresses the world with the resource described at the head of this file.
    Dressing& Dress(Vesk::World& world, const std::string& tag) {
        auto owned = std::make_unique<Dressing>();
        Dressing& d = *owned;
        d.tag = tag;
        d.resource = std::make_unique<PlayerAppearanceResource>();
        d.skinWhite = Coloured(tag + "skin-white", Engine::Color(0.96f, 0.8f, 0.69f, 1.0f));
        d.skinBlack = Coloured(tag + "skin-black", Engine::Color(0.36f, 0.23f, 0.15f, 1.0f));
        AvatarMedia::AddMaterial(d.skinWhite->name(), d.skinWhite);
        AvatarMedia::AddMaterial(d.skinBlack->name(), d.skinBlack);
        d.resource->skins = {{SkinColor::White, {d.skinWhite->name()}, {"desc-white"}},
                             {SkinColor::Black, {d.skinBlack->name()}, {"desc-black"}}};
        const std::vector<std::pair<std::string, PlayerFaceObject::State>> faces = {
            {"neutral-a", PlayerFaceObject::State::Neutral},
            {"neutral-b", PlayerFaceObject::State::Neutral},
            {"happy", PlayerFaceObject::State::Happy},
            {"sad", PlayerFaceObject::State::Sad}};
        for (const auto& [name, state] : faces) {
            FaceTemplate(tag + "face-" + name, state, d);
            d.resource->faceObjects.push_back({tag + "face-" + name});
        }
        for (int i = 0; i < 3; ++i) {
            HairTemplate(tag + "hair-progress-" + std::to_string(i), "progress-" + std::to_string(i));
            d.resource->hairObjects.push_back({tag + "hair-progress-" + std::to_string(i)});
        }

        d.hairItems = {Item<CustomHair>(d, "hair-default", true, 0), Item<CustomHair>(d, "hair-40", false, 40),
                       Item<CustomHair>(d, "hair-80", false, 80), Item<CustomHair>(d, "hair-150", false, 150),
                       Item<CustomHair>(d, "hair-video", false, 0)};
        for (std::size_t i = 1; i < d.hairItems.size(); ++i) {
            const std::string name = tag + "hair-style-" + std::to_string(i);
            HairTemplate(name, "style-" + std::to_string(i));
            d.hairItems[i]->prefab = {name};
        }
        d.hairs = Manager(d, "hairs", {d.hairItems.begin(), d.hairItems.end()});

        d.accessoryItems = {Item<CustomAccessory>(d, "accessory-default", true, 0),
                            Item<CustomAccessory>(d, "accessory-glasses", false, 60)};
        d.accessories = Manager(d, "accessories", {d.accessoryItems.begin(), d.accessoryItems.end()});

        for (RoomType room : {RoomType::Health, RoomType::Career, RoomType::Social, RoomType::Living}) {
            const std::string r = std::to_string(static_cast<int>(room));
            auto& list = d.clothesItems[room];
            list = {Item<CustomClothes>(d, "clothes-" + r + "-default", true, 0, room),
                    Item<CustomClothes>(d, "clothes-" + r + "-a", false, 120, room),
                    Item<CustomClothes>(d, "clothes-" + r + "-b", false, 120, room),
                    Item<CustomClothes>(d, "clothes-" + r + "-vip", false, 0, room)};
            list.back()->isVip = true;
            d.clothes[room] = Manager(d, "clothes-" + r, {list.begin(), list.end()});
            d.resource->customClothes.emplace_back(d.clothes[room]);
        }
        d.resource->customHairs = d.hairs;
        d.resource->customAccessories = d.accessories;
        world.playerAppearanceResource = d.resource.get();
        dressings.push_back(std::move(owned));
        return d;
    }

    // The world of the fixture's single world, dressed and booted.
    Dressing& BootOneWorld() {
        AddWorld("man.dat");
        Dressing& d = Dress(W(0), "m");
        MakeUniverse();
        Boot();
        return d;
    }

    // A new launch of that world over the same files.
    Dressing& RelaunchOneWorld() {
        Restart({{"man.dat", 1.0}});
        dressings.clear();
        Dressing& d = Dress(W(0), "m");
        Boot();
        return d;
    }

    Engine::SceneObject* holder = nullptr;
    MaterialPtr blackHair = Coloured("black-hair", Engine::Color(0.05f, 0.05f, 0.05f, 1.0f));
    std::shared_ptr<CountingOutput> output;
    std::vector<std::unique_ptr<Dressing>> dressings;
};

}  // namespace AppearanceTests

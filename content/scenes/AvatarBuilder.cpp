#include "content/scenes/AvatarBuilder.h"

#include <memory>
#include <vector>

#include "content/scenes/Palette.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/AccessorySetObject.h"
#include "presentation/avatar/AvatarMedia.h"
#include "presentation/avatar/GlitchingHologramControl.h"
#include "presentation/avatar/PlayerAccessories.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/avatar/PlayerFace.h"
#include "presentation/avatar/PlayerHair.h"
#include "presentation/avatar/WorkoutClothesSwitcher.h"
#include "presentation/speedup/RoomSpeedUpListener.h"

namespace AvatarBuilder {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using namespace Engine::Render;

MaterialPtr Paint(const std::string& name, const Color& color) {
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetName(name);
    material->SetColor(color);
    return material;
}

SceneObject* Child(const std::string& name, Transform* parent, Vector3 at = Vector3::zero()) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

std::shared_ptr<Mesh> UnitQuad() {
    static const std::shared_ptr<Mesh> quad = [] {
        auto mesh = std::make_shared<Mesh>("Quad");
        mesh->SetVertices({{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}});
        mesh->SetTriangles({0, 2, 3, 0, 3, 1});
        mesh->RecalculateBounds();
        return mesh;
    }();
    return quad;
}

// A flat coloured piece facing the camera.
MeshRenderer* Piece(const std::string& name, Transform* parent, Vector3 at, Vector3 size, MaterialPtr material) {
    SceneObject* object = Child(name, parent, at);
    object->transform()->SetLocalScale(size);
    object->AddComponent<MeshFilter>()->SetSharedMesh(UnitQuad());
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// Rectangles (x0, y0, x1, y1) of each sub-mesh, in the avatar's own units (feet at 0).
struct Rect4 {
    float x0, y0, x1, y1;
};

std::shared_ptr<Mesh> BodyMesh(AvatarBuilder::Figure figure) {
    const bool woman = figure == Figure::Woman;
    const std::vector<Rect4> skin = {{-0.15f, 3.25f, 0.15f, 3.6f},    // neck
                                     {-0.88f, 1.85f, -0.64f, 2.2f},  // hands
                                     {0.64f, 1.85f, 0.88f, 2.2f},
                                     {-0.4f, 0.0f, -0.1f, 0.25f},    // ankles
                                     {0.1f, 0.0f, 0.4f, 0.25f}};
    std::vector<Rect4> clothes = {{-0.6f, 1.7f, 0.6f, 3.3f},         // torso
                                  {-0.88f, 2.2f, -0.6f, 3.25f},      // sleeves
                                  {0.6f, 2.2f, 0.88f, 3.25f}};
    if (woman) {
        clothes.push_back({-0.75f, 0.9f, 0.75f, 1.75f});  // skirt
        clothes.push_back({-0.4f, 0.25f, -0.1f, 0.95f});
        clothes.push_back({0.1f, 0.25f, 0.4f, 0.95f});
    } else {
        clothes.push_back({-0.45f, 0.25f, -0.05f, 1.75f});  // trousers
        clothes.push_back({0.05f, 0.25f, 0.45f, 1.75f});
    }
    auto mesh = std::make_shared<Mesh>(woman ? "Woman Body" : "Man Body");
    std::vector<Vector3> vertices;
    std::vector<std::vector<int>> subs(2);
    const auto add = [&](const Rect4& r, int sub) {
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{r.x0, r.y0, 0.0f}, {r.x1, r.y0, 0.0f}, {r.x0, r.y1, 0.0f}, {r.x1, r.y1, 0.0f}});
        auto& tris = subs[static_cast<std::size_t>(sub)];
        tris.insert(tris.end(), {base, base + 2, base + 3, base, base + 3, base + 1});
    };
    for (const Rect4& r : skin) add(r, 0);
    for (const Rect4& r : clothes) add(r, 1);
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(subs[0], 0);
    mesh->SetTriangles(subs[1], 1);
    mesh->AddBlendShape("thin");
    mesh->RecalculateBounds();
    return mesh;
}

const Color kSkinWhite{0.96f, 0.80f, 0.69f, 1.0f};
const Color kSkinBlack{0.42f, 0.27f, 0.17f, 1.0f};

void BuildFace(Transform* templates, const std::string& world, PlayerFaceObject::State state, const MaterialPtr& white,
               const MaterialPtr& black) {
    const char* names[] = {"Neutral", "Happy", "Sad", "WorkingOut"};
    const std::string name = world + "/Face/" + names[static_cast<int>(state)];
    SceneObject* root = Child(name, templates);
    MeshRenderer* skin = Piece("Skin", root->transform(), {0.0f, 0.5f, 0.0f}, {0.9f, 1.0f, 1.0f}, white);
    const MaterialPtr dark = Paint("Face Features", Color(0.12f, 0.1f, 0.1f, 1.0f));
    Piece("Eye.L", root->transform(), {-0.2f, 0.62f, -0.02f}, {0.12f, 0.12f, 1.0f}, dark);
    Piece("Eye.R", root->transform(), {0.2f, 0.62f, -0.02f}, {0.12f, 0.12f, 1.0f}, dark);
    // The mouth tells the mood: wide for happy, narrow for sad, open while working out.
    const Vector3 mouth = state == PlayerFaceObject::State::Happy        ? Vector3(0.45f, 0.1f, 1.0f)
                          : state == PlayerFaceObject::State::Sad        ? Vector3(0.2f, 0.06f, 1.0f)
                          : state == PlayerFaceObject::State::WorkingOut ? Vector3(0.2f, 0.18f, 1.0f)
                                                                         : Vector3(0.3f, 0.07f, 1.0f);
    Piece("Mouth", root->transform(), {0.0f, 0.25f, -0.02f}, mouth, dark);
    auto* face = root->AddComponent<PlayerFaceObject>();
    face->id = name;
    face->state = state;
    face->rend = Engine::Ref<Renderer>(skin);
    face->skinMats = {{SkinColor::White, white}, {SkinColor::Black, black}};
    AvatarMedia::AddTemplate(name, root);
}

struct HairShape {
    std::string key;
    Vector3 size;    // the hair piece over the head
    float rise;      // how far it stands above the head's top
    Color white;     // colour on a white skin
    Color black;     // colour on a black skin
};

void BuildHair(Transform* templates, const std::string& world, const HairShape& shape, const MaterialPtr& white) {
    const std::string name = world + "/Hair/" + shape.key;
    SceneObject* root = Child(name, templates);
    // Behind the face, so only what stands out of the head shows.
    MeshRenderer* piece = Piece("Hair Piece", root->transform(), {0.0f, 1.0f + shape.rise - shape.size.y * 0.5f, 0.05f},
                                shape.size, Paint(name + " White", shape.white));
    MeshRenderer* earL = Piece("Ear.L", root->transform(), {-0.5f, 0.5f, 0.02f}, {0.14f, 0.25f, 1.0f}, white);
    MeshRenderer* earR = Piece("Ear.R", root->transform(), {0.5f, 0.5f, 0.02f}, {0.14f, 0.25f, 1.0f}, white);
    auto* hair = root->AddComponent<PlayerHairObject>();
    hair->id = name;
    hair->mrWithSkinMaterial = {Engine::Ref<MeshRenderer>(earL), Engine::Ref<MeshRenderer>(earR)};
    hair->mrWithCustomMaterial = {Engine::Ref<MeshRenderer>(piece)};
    hair->customMaterials = {{SkinColor::White, Paint(name + " White", shape.white)},
                             {SkinColor::Black, Paint(name + " Black", shape.black)}};
    AvatarMedia::AddTemplate(name, root);
}

void BuildAccessory(Transform* templates, const std::string& key, AccessoryLocation location, Vector3 size,
                    const Color& color) {
    const std::string name = "Avatar/Accessory/" + key;
    SceneObject* root = Child(name, templates);
    auto* set = root->AddComponent<AccessorySetObject>();
    SceneObject* model = Child(key + " Model", root->transform());
    Piece(key, model->transform(), Vector3::zero(), size, Paint(name, color));
    set->entries = {{location, Engine::Ref<AccessoryObject>(model->AddComponent<AccessoryObject>())}};
    AvatarMedia::AddTemplate(name, root);
}

}  // namespace

std::string WorldName(Figure figure) { return figure == Figure::Woman ? "Woman" : "Man"; }

Engine::Color ClothesColour(RoomType room, std::size_t index) {
    const Color base = room == RoomType::Health   ? Palette::Health
                       : room == RoomType::Career ? Palette::Career
                       : room == RoomType::Social ? Palette::Social
                                                  : Palette::WarmGrey;
    switch (index) {
        case 0: return Palette::Darker(base, 0.3f);
        case 1: return Color(0.80f, 0.18f, 0.22f, 1.0f);
        case 2: return Color(0.45f, 0.25f, 0.70f, 1.0f);
        case 3: return Color(0.10f, 0.62f, 0.58f, 1.0f);
        case 4: return Palette::Gold;
        default: return Color(0.78f, 0.80f, 0.84f, 1.0f);
    }
}

void BuildMedia(Transform* templates) {
    for (Figure figure : {Figure::Man, Figure::Woman}) {
        const std::string world = WorldName(figure);
        const MaterialPtr white = Paint(world + "/Skin/White", kSkinWhite);
        const MaterialPtr black = Paint(world + "/Skin/Black", kSkinBlack);
        AvatarMedia::AddMaterial(white->name(), white);
        AvatarMedia::AddMaterial(black->name(), black);
        for (auto state : {PlayerFaceObject::State::Neutral, PlayerFaceObject::State::Happy, PlayerFaceObject::State::Sad,
                           PlayerFaceObject::State::WorkingOut}) {
            BuildFace(templates, world, state, white, black);
        }
        const Color brown(0.45f, 0.28f, 0.14f, 1.0f), blond(0.93f, 0.79f, 0.42f, 1.0f), jet(0.08f, 0.06f, 0.05f, 1.0f);
        const bool woman = figure == Figure::Woman;
        const float len = woman ? 1.0f : 0.0f;  // the woman's hair falls to the shoulders
        const std::vector<HairShape> shapes = {
            {"Progress1", {0.95f, 0.25f + len, 1.0f}, 0.1f, brown, jet},
            {"Progress2", {1.0f, 0.35f + len, 1.0f}, 0.2f, brown, jet},
            {"Progress3", {1.05f, 0.45f + len, 1.0f}, 0.3f, brown, jet},
            {"Default", {1.0f, 0.3f + len, 1.0f}, 0.15f, brown, jet},
            {"Style40", {1.05f, 0.4f + len, 1.0f}, 0.25f, blond, brown},
            {"Style80", {0.8f, 0.6f + len, 1.0f}, 0.45f, Color(0.7f, 0.2f, 0.15f, 1.0f), Color(0.35f, 0.1f, 0.08f, 1.0f)},
            {"Style150", {0.5f, 0.7f + len, 1.0f}, 0.6f, blond, jet},
            {"StyleVideo", {0.95f, 0.15f + len, 1.0f}, 0.05f, brown, jet},
            {"Vip1", {1.1f, 0.55f + len, 1.0f}, 0.4f, Palette::Gold, Palette::Darker(Palette::Gold, 0.3f)},
            {"Vip2", {1.05f, 0.45f + len, 1.0f}, 0.3f, Color(0.8f, 0.82f, 0.86f, 1.0f), Color(0.6f, 0.62f, 0.66f, 1.0f)}};
        for (const HairShape& shape : shapes) BuildHair(templates, world, shape, white);
    }
    BuildAccessory(templates, "Glasses", AccessoryLocation::Glasses, {0.8f, 0.18f, 1.0f}, Color(0.1f, 0.1f, 0.12f, 1.0f));
    BuildAccessory(templates, "Necklace", AccessoryLocation::Necklace, {0.5f, 0.12f, 1.0f}, Palette::Gold);
    BuildAccessory(templates, "Watch", AccessoryLocation::WristLeft, {0.3f, 0.16f, 1.0f}, Color(0.75f, 0.75f, 0.8f, 1.0f));
}

PlayerAvatar* Build(Transform* parent, RoomType room, Figure figure, const Vector3& at) {
    const std::string world = WorldName(figure);
    SceneObject* root = Child("Avatar", parent, at);
    auto* avatar = root->AddComponent<PlayerAvatar>();
    avatar->skinMatIndex = 0;

    const MaterialPtr skin = AvatarMedia::Material({world + "/Skin/White"});
    auto* body = Child("Body", root->transform())->AddComponent<SkinnedMeshRenderer>();
    body->SetSharedMesh(BodyMesh(figure));

    auto* pack = root->AddComponent<PlayerClothesPack>();
    const MaterialPtr fallback = Paint(world + " Clothes Default", ClothesColour(room, 0));
    pack->materials.push_back({std::string(), fallback});
    auto* appearance = Engine::Resources::Load<PlayerAppearanceResource>(world + "/Appearance");
    if (CustomizationManager* manager = appearance ? appearance->GetClothesCustomization(room) : nullptr) {
        for (std::size_t i = 0; i < manager->customizations.size(); ++i) {
            const Customization* item = manager->customizations[i].Get();
            if (!item || item->isDefault) continue;
            const std::size_t tone = item->isVip ? (item->resourceName().find("Style1") != std::string::npos ? 4 : 5) : i;
            pack->materials.push_back({item->guid, Paint(world + " Clothes " + item->guid, ClothesColour(room, tone))});
        }
    }
    body->SetSharedMaterials({skin, fallback});

    SceneObject* armature = Child("Armature", root->transform());
    Child("Neck", armature->transform(), {0.0f, 3.35f, -0.05f});
    SceneObject* head = Child("Head", armature->transform(), {0.0f, 3.5f, -0.05f});
    Child("Ear.L", head->transform(), {-0.5f, 0.45f, 0.0f});
    Child("Ear.R", head->transform(), {0.5f, 0.45f, 0.0f});
    Child("Wrist.L", armature->transform(), {-0.76f, 2.2f, -0.05f});
    Child("Wrist.R", armature->transform(), {0.76f, 2.2f, -0.05f});
    Child("Hair", head->transform(), {0.0f, 0.0f, 0.0f})->AddComponent<PlayerHair>();
    Child("Face", head->transform(), {0.0f, 0.0f, -0.05f})->AddComponent<PlayerFace>();
    root->AddComponent<PlayerAccessories>();
    return avatar;
}

PlayerAvatar* PlaceInEnvironment(Transform* environment, RoomType room, Figure figure, bool hologram) {
    // The rooms' floor top is at -5; the avatar stands at the left, in front of the stage and the
    // furniture, a little taller than the stage's walkers.
    PlayerAvatar* avatar = Build(environment, room, figure, {-4.3f, -5.0f, -2.6f});
    avatar->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    if (room == RoomType::Health) AddWorkoutClothes(avatar);
    if (hologram) AddHologram(avatar);
    return avatar;
}

WorkoutClothesSwitcher* AddWorkoutClothes(PlayerAvatar* avatar) {
    Transform* root = avatar->transform();
    auto mesh = std::make_shared<Mesh>("Workout Gear");
    mesh->SetVertices({{-0.5f, 4.2f, 0.0f}, {0.5f, 4.2f, 0.0f}, {-0.5f, 4.35f, 0.0f}, {0.5f, 4.35f, 0.0f},      // headband
                       {-0.9f, 2.2f, 0.0f}, {-0.62f, 2.2f, 0.0f}, {-0.9f, 2.32f, 0.0f}, {-0.62f, 2.32f, 0.0f},  // wristbands
                       {0.62f, 2.2f, 0.0f}, {0.9f, 2.2f, 0.0f}, {0.62f, 2.32f, 0.0f}, {0.9f, 2.32f, 0.0f}});
    mesh->SetTriangles({0, 2, 3, 0, 3, 1, 4, 6, 7, 4, 7, 5, 8, 10, 11, 8, 11, 9});
    mesh->RecalculateBounds();
    SceneObject* gear = Child("Workout Gear", root, {0.0f, 0.0f, -0.12f});
    auto* renderer = gear->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->SetSharedMaterials({Paint("Workout Light", Color(0.85f, 0.85f, 0.85f, 1.0f))});
    SceneObject* dumbbell = Child("Dumbbell", root, {0.95f, 2.0f, -0.15f});
    Piece("Bar", dumbbell->transform(), Vector3::zero(), {0.7f, 0.1f, 1.0f}, Paint("Dumbbell Bar", Color(0.5f, 0.5f, 0.55f, 1.0f)));
    Piece("Weight.L", dumbbell->transform(), {-0.35f, 0.0f, -0.01f}, {0.16f, 0.4f, 1.0f}, Paint("Dumbbell", Color(0.15f, 0.15f, 0.18f, 1.0f)));
    Piece("Weight.R", dumbbell->transform(), {0.35f, 0.0f, -0.01f}, {0.16f, 0.4f, 1.0f}, Paint("Dumbbell", Color(0.15f, 0.15f, 0.18f, 1.0f)));
    dumbbell->SetActive(false);
    auto* switcher = gear->AddComponent<WorkoutClothesSwitcher>();
    switcher->smr = Engine::Ref<SkinnedMeshRenderer>(renderer);
    switcher->materialIndex = 0;
    switcher->clothes = {{{0.0f, 0.33f}, Paint("Workout Light", Color(0.85f, 0.85f, 0.85f, 1.0f)), {}},
                         {{0.34f, 0.66f}, Paint("Workout Medium", Color(0.2f, 0.55f, 0.95f, 1.0f)), {}},
                         {{0.67f, 1.0f}, Paint("Workout Heavy", Color(0.9f, 0.15f, 0.2f, 1.0f)),
                          Engine::Ref<SceneObject>(dumbbell)}};
    return switcher;
}

GlitchingHologramControl* AddHologram(PlayerAvatar* avatar) {
    // Beside the avatar, at its scale.
    const Vector3 scale = avatar->transform()->localScale();
    SceneObject* hologram = Child("Hologram", avatar->transform()->parent(),
                                  avatar->transform()->localPosition() + Vector3(1.9f * scale.x, 0.3f * scale.y, 0.0f));
    hologram->transform()->SetLocalScale(scale);
    hologram->SetActive(false);
    auto* control = hologram->AddComponent<GlitchingHologramControl>();
    const Color tones[] = {Color(0.55f, 0.9f, 1.0f, 0.85f), Color(1.0f, 0.6f, 0.95f, 0.85f)};
    for (int i = 0; i < 2; ++i) {
        SceneObject* dress = Child("Dress " + std::to_string(i + 1), hologram->transform());
        Piece("Bodice", dress->transform(), {0.0f, 2.5f, 0.0f}, {0.9f, 1.4f, 1.0f}, Paint("Hologram Dress", tones[i]));
        Piece("Skirt", dress->transform(), {0.0f, 1.3f, 0.0f}, {i == 0 ? 1.4f : 1.1f, 1.2f, 1.0f}, Paint("Hologram Dress", tones[i]));
        dress->SetActive(false);
        control->dresses.emplace_back(dress);
    }
    control->glitchTime = {0.3f, 0.6f};
    control->glitchProperties = {0.8f, 0.35f, {0.02f, 0.06f}, {8.0f, 14.0f}};
    // A sped-up room glitches faster.
    hologram->AddComponent<RoomSpeedUpListener>()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(control), "SetTimeScale");
    hologram->SetActive(true);
    return control;
}

}  // namespace AvatarBuilder

#include "content/scenes/StageBuilderKit.h"

#include <map>
#include <memory>
#include <string_view>
#include <utility>

#include "content/scenes/Palette.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/input/InteractiveTapTarget.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

namespace StageKit {

using namespace Engine::Render;
using Engine::Animation::Animator;
using Engine::Animation::RuntimeAnimatorController;

MaterialPtr Paint(const Color& color) {
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetColor(color);
    return material;
}

SceneObject* Child(const std::string& name, Transform* parent, Vector3 at) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

namespace {

// The picture in Art/Stages of a prop the stages name: white where the prop's colour tints it,
// shaded, so that one picture serves every stage's colour of it. A box much flatter than its
// picture (a desk's top alone, a shelf's board) stays a box. Numbered copies ("Stool 2") are their
// prop.
const char* PictureOf(const std::string& fullName, const Engine::Vector3& size) {
    struct Pictured {
        const char* name;
        const char* picture;
        float minHeightPerWidth;
    };
    static constexpr Pictured kPictured[] = {
        {"Apron", "Apron", 0.5f},    {"Awning", "Awning", 0.1f},   {"Banner", "Banner", 0.2f},
        {"Belt", "Belt", 0.0f},      {"Kiosk", "Kiosk", 1.0f},     {"Sea", "Sea", 0.1f},
        {"Book", "Book", 0.5f},      {"Chair", "Chair", 0.4f},     {"Counter", "Counter", 0.15f},
        {"Crown", "Crown", 0.6f},    {"Trunk", "Trunk", 3.0f},
        {"Desk", "Desk", 0.3f},      {"Door", "Door", 1.0f},       {"Food", "Sushi", 0.3f},
        {"Kitchen Counter", "Counter", 0.15f}, {"Lamp", "Lamp", 2.0f}, {"Monitor", "Monitor", 0.4f},
        {"Noren", "Noren", 0.2f},    {"Plant", "Plant", 1.0f},     {"Plate", "Plate", 0.0f},
        {"Shelf", "Shelf", 1.0f},    {"Stove", "Stove", 0.4f},     {"Suitcase", "Suitcase", 0.5f},
        {"Sushi", "Sushi", 0.3f},    {"Table", "Table", 0.3f},     {"Tablet", "Tablet", 0.4f},
        {"Window", "Window", 0.5f},
        // Boats: the yacht and the sailing boat.
        {"Deck", "YachtDeck", 0.02f}, {"Keel", "Keel", 0.02f},     {"Cabin", "Cabin", 0.3f},
        {"Hull", "Hull", 0.1f},      {"Sail", "Sail", 1.0f},       {"Calm Flag", "Flag", 0.3f},
        {"Deck House", "DeckHouse", 0.3f}, {"Funnel", "Funnel", 1.5f},
        {"Spray", "Spray", 0.2f},
        // The shoe factory's line.
        {"Belt Stand", "BeltStand", 0.05f}, {"Housing", "Machine", 0.8f}, {"Closed Box", "ShoeBox", 0.3f},
        // Offices and shops.
        {"Boss Desk", "Desk", 0.3f}, {"Big Desk", "Desk", 0.3f},   {"Computer Desk", "Desk", 0.3f},
        {"Checkout Desk", "Counter", 0.15f}, {"Bar Counter", "Counter", 0.15f}, {"Table Base", "Counter", 0.15f},
        {"Corner Table", "Table", 0.3f}, {"Cutting Table", "Table", 0.3f}, {"Stool", "Chair", 0.4f},
        {"Shelf Left", "Shelf", 1.0f}, {"Shelf Right", "Shelf", 1.0f},
        {"Exit Door", "Door", 1.0f}, {"Shop Door", "Door", 1.0f}, {"Back Door", "Door", 1.0f},
        {"Terrace Door", "Door", 1.0f}, {"Suitcase Down", "Suitcase", 0.5f}, {"Clipboard", "Clipboard", 0.8f},
        {"Screen", "Monitor", 0.4f}, {"Desk Screen", "Monitor", 0.4f}, {"Screen Frame", "BigScreen", 0.3f},
        {"Mood Board", "PinBoard", 0.3f}, {"Swatch", "Swatch", 0.8f}, {"Register", "Register", 0.5f},
        {"Cart", "Cart", 0.4f},      {"Basket", "Basket", 0.25f},  {"Basket Box", "Basket", 0.25f},
        {"Goods", "Goods", 0.8f},    {"Paper", "Bag", 0.8f},       {"Tote", "Bag", 0.8f},
        {"Glass", "Vitrine", 1.0f},  {"Gem", "Gem", 0.8f},         {"Sign Face", "Sign", 0.3f},
        {"Podium", "Podium", 0.08f}, {"Vanity", "Vanity", 0.3f},   {"Mirror", "Mirror", 0.8f},
        {"Press Wall", "PressWall", 0.3f}, {"Press Logo", "PressLogo", 0.3f}, {"Front", "ShopFront", 0.8f},
        {"Stage Platform", "Podium", 0.05f}, {"Lounger", "Lounger", 0.1f}, {"Rope Post", "Post", 3.0f},
        {"Cover", "Book", 0.5f},     {"Case Box", "ShoeBox", 0.3f},
        // Lights: twinkles over a finished box or a found shell, the halo behind a sign.
        {"Twinkle", "Sparkle", 0.8f}, {"Glint", "Sparkle", 0.8f},  {"Glow", "Glow", 0.3f},
        // Clothes on rails, stands and models.
        {"Garment", "Garment", 1.0f}, {"Sample", "Garment", 1.5f}, {"Cloth", "Shirt", 0.8f},
        {"Folded", "Shirt", 0.8f},   {"Bodice", "Bodice", 0.6f},   {"Skirt", "Skirt", 0.5f},
        // Things in hands and on tables.
        {"Bowl", "Bowl", 0.3f},      {"Candles", "Candles", 0.8f}, {"Bottle", "Bottle", 1.5f},
        {"Drink", "Drink", 1.2f},    {"Bouquet", "Bouquet", 1.0f}, {"Wrapped", "Gift", 0.6f},
        {"Guitar", "Guitar", 0.3f},  {"Violin", "Violin", 0.3f},   {"Coffee", "Mug", 1.0f},
        {"Phone", "Phone", 2.0f},    {"Case", "Piano", 0.7f},      {"Canvas", "Canvas", 0.6f},
        {"Picture", "Painting", 0.6f}, {"Disc", "Vacuum", 0.2f},
        // Pets: the cat in its basket, the dog on its walk.
        {"Body", "PetBody", 0.3f},   {"Head", "PetHead", 0.7f},    {"Tail", "Tail", 2.0f},
        // Beaches.
        {"Shade", "Parasol", 0.08f}, {"Umbrella", "Parasol", 0.08f}, {"Parasol", "Parasol", 0.08f},
        {"Leaves", "PalmLeaves", 0.1f}, {"Stone", "Rock", 0.4f},   {"Shell", "Shell", 0.3f}};
    // "Stool 2" is a stool.
    std::string_view name = fullName;
    const std::size_t space = name.find_last_of(' ');
    if (space != std::string_view::npos && space + 1 < name.size() &&
        name.find_first_not_of("0123456789", space + 1) == std::string_view::npos) {
        name = name.substr(0, space);
    }
    for (const Pictured& p : kPictured) {
        if (name == p.name) {
            // Seen from its side, a box much deeper than wide is as wide as it is deep (Box).
            const float width = size.z > 2.0f * size.x ? size.z : size.x;
            return width > 0.0f && size.y >= width * p.minHeightPerWidth ? p.picture : nullptr;
        }
    }
    return nullptr;
}

// A flat quad over the box's front face named after the picture; it shares the box's material,
// so a stage that recolours the box recolours its picture.
std::shared_ptr<Engine::Render::Mesh> FrontPicture(const std::string& name) {
    static std::map<std::string, std::shared_ptr<Engine::Render::Mesh>, std::less<>> meshes;
    std::shared_ptr<Engine::Render::Mesh>& mesh = meshes[name];
    if (!mesh) {
        mesh = std::make_shared<Engine::Render::Mesh>("art:Stages/" + name);
        mesh->SetVertices({{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}});
        mesh->SetTriangles({0, 2, 3, 0, 3, 1});
        mesh->RecalculateBounds();
    }
    return mesh;
}

}  // namespace

MeshRenderer* Box(const std::string& name, Transform* parent, Vector3 at, Vector3 size, const Color& color) {
    SceneObject* object = Child(name, parent, at);
    object->transform()->SetLocalScale(size);
    object->AddComponent<MeshFilter>()->SetSharedMesh(EnvironmentBuilders::UnitCube());
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(Paint(color));
    if (const char* picture = PictureOf(name, size)) {
        // The box keeps its place and extent; what is seen is its picture on its front.
        renderer->SetEnabled(false);
        // A box much deeper than wide is built along its way (a ship along its lane, a case carried
        // by a walker) and seen from its side: the picture lies on that side, as long as the box.
        const bool alongItsWay = size.z > 2.0f * size.x;
        SceneObject* front = Child("Front Art", object->transform(), alongItsWay ? Vector3(-0.5f, 0.0f, 0.0f) : Vector3(0.0f, 0.0f, -0.5f));
        if (alongItsWay) front->transform()->SetLocalRotation(Engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
        front->AddComponent<MeshFilter>()->SetSharedMesh(FrontPicture(picture));
        front->AddComponent<MeshRenderer>()->SetSharedMaterial(renderer->sharedMaterial());
    }
    return renderer;
}

Transform* Locator(const std::string& name, Transform* parent, Vector3 at) { return Child(name, parent, at)->transform(); }

SimplePath* Path(const std::string& name, Transform* parent, std::vector<Vector3> points) {
    auto* path = Child(name, parent)->AddComponent<SimplePath>();
    path->label = name;
    path->path.points = std::move(points);
    return path;
}

EmojiSpawner* Bubble(Transform* parent, Vector3 at, const std::string& category, float lifespan) {
    auto* anchor = Child("Bubble", parent, at)->AddComponent<EmojiSpawner>();
    anchor->category.name = category;
    anchor->lifespan = lifespan;
    return anchor;
}

EmojiSpawner* Bubble(SceneObject* actor, const std::string& category, float height, float lifespan) {
    // Just in front of the figure, so that the bubble draws over it.
    return Bubble(actor->transform(), {0.0f, height, -0.6f}, category, lifespan);
}

Animator* Animate(SceneObject* actor, const std::string& controller, RoomSpeedUpListener* speed) {
    auto* animator = actor->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(Engine::Resources::Load<RuntimeAnimatorController>("Stages/" + controller));
    if (speed) speed->targetAnimators.emplace_back(animator);
    return animator;
}

SimplePathMover* Mover(SceneObject* actor, RoomSpeedUpListener* speed, float moveSpeed) {
    auto* mover = actor->AddComponent<SimplePathMover>();
    mover->moveSpeed = moveSpeed;
    auto* hurry = actor->AddComponent<TweenSpeedup>();
    hurry->tweenID = Ref<Engine::Object>(mover);
    if (speed) speed->targetTweenSpeedups.emplace_back(hurry);
    return mover;
}

SceneObject* Actor(Transform* parent, const std::string& name, Vector3 at, const Color& color, EnvironmentBuilders::ActorRole role) {
    return EnvironmentBuilders::PlaceActor(parent, name, at, color, role);
}

SceneObject* Walker(Transform* parent, const std::string& name, Vector3 at, const Color& color, RoomSpeedUpListener* speed,
                    float moveSpeed, EnvironmentBuilders::ActorRole role) {
    SceneObject* actor = Actor(parent, name, at, color, role);
    Mover(actor, speed, moveSpeed);
    return actor;
}

SceneObject* Player(Transform* env, RoomType room, AvatarBuilder::Figure figure, Vector3 at) {
    PlayerAvatar* avatar = AvatarBuilder::PlaceInEnvironment(env, room, figure);
    SceneObject* object = avatar->sceneObject();
    object->transform()->SetLocalPosition(at);
    return object;
}

ParticleSystem* Effect(const std::string& name, Transform* parent, Vector3 at) {
    auto* system = Child(name, parent, at)->AddComponent<ParticleSystem>();
    system->loop = false;
    system->playOnAwake = false;
    system->duration = 0.4f;
    system->startLifetime = 0.6f;
    system->rateOverTime = 20.0f;
    return system;
}

InteractiveTapTarget* TapTarget(SceneObject* object, Vector3 center, Vector3 size) {
    auto* collider = object->AddComponent<Engine::Physics::BoxCollider>();
    collider->center = center;
    collider->size = size;
    return object->AddComponent<InteractiveTapTarget>();
}

void BindScale(RoomSpeedUpListener* speed, Engine::Object* target, const char* property) {
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(target), property);
}

Env Environment(Transform* holder, const std::string& name, const Color& ground, const Color& backdrop) {
    Env env;
    env.root = Child(name, holder);
    env.root->AddComponent<AspectRoomEnvironment>();
    Box("Floor", env.root->transform(), {0.0f, kFloor - 0.25f, 0.0f}, {13.5f, 0.5f, 6.0f}, ground);
    Box("Wall", env.root->transform(), {0.0f, 2.0f, 3.2f}, {13.5f, 14.5f, 0.3f}, backdrop);
    // The banner of a new stage, shown by the room's celebration.
    SceneObject* news = Child("News", env.root->transform(), {4.6f, 2.2f, 1.0f});
    news->AddComponent<AspectRoomNews>();
    Box("Banner", news->transform(), Vector3::zero(), {2.4f, 1.0f, 0.2f}, Palette::Gold);
    env.speed = Child("Speed", env.root->transform())->AddComponent<RoomSpeedUpListener>();
    auto* pivot = Child("Pivot", env.root->transform(), {0.0f, kFloor + 2.0f, 0.0f})->AddComponent<RoomCameraPivot>();
    pivot->leftDollyIn = 1.0f;
    pivot->rightDollyIn = 1.0f;
    return env;
}

Env Environment(Transform* holder, const std::string& name, const Color& wall) {
    return Environment(holder, name, Palette::Darker(wall, 0.35f), wall);
}

}  // namespace StageKit

#include "content/scenes/VillaSeasideStageBuilders.h"

#include <memory>
#include <string>
#include <vector>

#include "components/animation/AnimationStateListeners.h"
#include "components/animation/AnimationStateTellers.h"
#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "economy/items/LivingItem.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/man/SeasideStage.h"
#include "stages/man/VillaStage.h"

namespace VillaSeasideStageBuilders {
namespace {

using Engine::Color;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using Engine::Animation::Animator;
using Engine::Animation::RuntimeAnimatorController;
using State = LivingVillaCharacter::State;

constexpr float kFloor = -5.0f;

// --- Small scene pieces -------------------------------------------------------------------------

std::shared_ptr<Engine::Render::Mesh> UnitCube() {
    static const std::shared_ptr<Engine::Render::Mesh> mesh = [] {
        auto cube = std::make_shared<Engine::Render::Mesh>("Villa Seaside Cube");
        std::vector<Vector3> corners;
        corners.reserve(8);
        for (int i = 0; i < 8; ++i) {
            corners.emplace_back(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        }
        cube->SetVertices(corners);
        cube->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                            2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
        cube->RecalculateBounds();
        return cube;
    }();
    return mesh;
}

SceneObject* Node(Transform* parent, const std::string& name, Vector3 at = Vector3::zero()) {
    SceneObject* node = SceneObject::Create(name, parent);
    node->transform()->SetLocalPosition(at);
    return node;
}

// A coloured block centred at `at`.
SceneObject* Block(Transform* parent, const std::string& name, Vector3 at, Vector3 size, const Color& color) {
    SceneObject* block = Node(parent, name, at);
    block->transform()->SetLocalScale(size);
    block->AddComponent<Engine::Render::MeshFilter>()->SetSharedMesh(UnitCube());
    auto paint = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Standard"));
    paint->SetColor(color);
    block->AddComponent<Engine::Render::MeshRenderer>()->SetSharedMaterial(paint);
    return block;
}

SimplePath* PathOf(Transform* parent, const std::string& name, std::vector<Vector3> points) {
    auto* path = Node(parent, name)->AddComponent<SimplePath>();
    path->label = name;
    path->path.points = std::move(points);
    return path;
}

EmojiSpawner* BubbleAt(Transform* parent, const std::string& category, Vector3 at) {
    auto* spawner = Node(parent, "Bubble", at)->AddComponent<EmojiSpawner>();
    spawner->category.name = category;
    spawner->lifespan = 1.8f;
    return spawner;
}

Animator* AnimatorOf(SceneObject* object, const std::string& controller, RoomSpeedUpListener* speed) {
    auto* animator = object->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(Engine::Resources::Load<RuntimeAnimatorController>("Stages/Man/" + controller));
    if (speed) speed->targetAnimators.emplace_back(animator);
    return animator;
}

// A mover whose moves the room's speed hurries.
SimplePathMover* HurriedMover(SceneObject* object, float moveSpeed, RoomSpeedUpListener* speed) {
    auto* mover = object->AddComponent<SimplePathMover>();
    mover->moveSpeed = moveSpeed;
    auto* speedup = object->AddComponent<TweenSpeedup>();
    speedup->tweenID = Ref<Engine::Object>(mover);
    if (speed) speed->targetTweenSpeedups.emplace_back(speedup);
    return mover;
}

// --- Villa --------------------------------------------------------------------------------------

const Color kWoodLight{0.72f, 0.55f, 0.36f, 1.0f};
const Color kStone{0.83f, 0.8f, 0.74f, 1.0f};
const Color kSea{0.22f, 0.52f, 0.8f, 1.0f};

LivingRoomObject* FurnitureOf(SceneObject* env, const LivingItem* item) {
    for (LivingRoomObject* object : env->GetComponentsInChildren<LivingRoomObject>(true)) {
        if (item && object->item.Get() == item) return object;
    }
    return nullptr;
}

// The generic furniture knows no look for these groups: its shape and its pop move to the
// piece's place, and the grey stand-in of the group (nothing of it is bought) goes.
Transform* Reshape(SceneObject* env, const LivingItem* item, Vector3 at, Vector3 size) {
    LivingRoomObject* object = FurnitureOf(env, item);
    if (!object) return nullptr;
    Transform* root = object->transform();
    if (Transform* shape = root->Find("Shape")) {
        shape->SetLocalPosition(at);
        shape->SetLocalScale(size);
    }
    if (Transform* pop = root->Find("Appear")) pop->SetLocalPosition(at + Vector3(0.0f, size.y * 0.5f + 0.6f, -0.6f));
    for (LivingRoomObject* standIn : env->GetComponentsInChildren<LivingRoomObject>(true)) {
        if (!standIn->item && standIn->defaultItemGroup == item->itemGroup) Engine::Object::DestroyImmediate(standIn->sceneObject());
    }
    return root;
}

struct VillaPlan {
    Vector3 chill{-1.0f, kFloor, -1.2f};
    Vector3 book{-3.4f, kFloor, -0.8f};
    Vector3 art{-4.3f, kFloor, -1.5f};
    Vector3 sea{3.8f, kFloor, 0.9f};
};

void VillaStage(SceneObject* env) {
    Transform* root = env->transform();
    const VillaPlan plan;
    auto* bookcase = Engine::Resources::Load<LivingItem>("Man/Living/Villa/Bookcase");
    auto* easel = Engine::Resources::Load<LivingItem>("Man/Living/Villa/Easel");
    auto* terrace = Engine::Resources::Load<LivingItem>("Man/Living/Villa/TerracePath");
    auto* vacuum = Engine::Resources::Load<LivingItem>("Man/Living/Villa/RobotVacuum");

    // The sea through the terrace door, between the TV and the room's chimney.
    Block(root, "Terrace Door", {3.8f, kFloor + 1.6f, 2.5f}, {1.8f, 3.2f, 0.15f}, Color(0.92f, 0.92f, 0.9f, 1.0f));
    Block(root, "Sea View", {3.8f, kFloor + 1.2f, 2.4f}, {1.5f, 2.0f, 0.1f}, kSea);
    Block(root, "Sky View", {3.8f, kFloor + 2.6f, 2.4f}, {1.5f, 0.8f, 0.1f}, Color(0.7f, 0.86f, 0.97f, 1.0f));
    if (Transform* easelRoot = Reshape(env, easel, {-5.3f, kFloor + 1.2f, -0.8f}, {0.15f, 2.4f, 0.15f})) {
        Block(easelRoot, "Canvas", {-5.3f, kFloor + 2.1f, -0.9f}, {1.4f, 1.2f, 0.1f}, Color(0.96f, 0.96f, 0.94f, 1.0f));
        Block(easelRoot, "Picture", {-5.3f, kFloor + 2.1f, -0.96f}, {1.0f, 0.8f, 0.04f}, Color(0.9f, 0.55f, 0.3f, 1.0f));
    }
    Reshape(env, terrace, {0.0f, kFloor + 0.03f, -2.75f}, {12.6f, 0.06f, 0.7f});
    if (LivingRoomObject* shape = FurnitureOf(env, bookcase)) {
        Block(shape->transform(), "Books", {-3.6f, kFloor + 3.0f, 1.05f}, {1.3f, 0.5f, 0.1f}, Color(0.75f, 0.25f, 0.25f, 1.0f));
    }
    if (auto* terraceObject = FurnitureOf(env, terrace)) {
        Block(terraceObject->transform(), "Stones", {0.0f, kFloor + 0.04f, -2.75f}, {12.0f, 0.07f, 0.4f}, kStone);
    }

    auto* speed = Node(root, "Speed")->AddComponent<RoomSpeedUpListener>();

    // The character: mover and animator on "Man"; the clips move "Pose", the avatar's holder.
    PlayerAvatar* avatar = env->GetComponentInChildren<PlayerAvatar>(true);
    SceneObject* man = Node(root, "Man", plan.chill);
    SceneObject* pose = Node(man->transform(), "Pose");
    if (avatar) {
        avatar->transform()->SetParent(pose->transform(), false);
        avatar->transform()->SetLocalPosition(Vector3::zero());
    }
    SimplePathMover* manMover = HurriedMover(man, 2.2f, speed);
    // A flat figure facing the camera: walks slide it rather than turn it edge-on.
    manMover->SetSelfRotate(false);
    auto* character = man->AddComponent<LivingVillaCharacter>();
    character->mover = manMover;
    character->animator = AnimatorOf(man, "VillaCharacter", speed);
    SceneObject* book = Block(pose->transform(), "Book", {0.7f, 2.6f, -0.5f}, {0.5f, 0.6f, 0.1f}, Color(0.3f, 0.35f, 0.7f, 1.0f));
    book->SetActive(false);
    character->book = book;

    auto* stage = Node(root, "Stage")->AddComponent<LivingVillaStageController>();
    stage->character = character;
    stage->emojiInterval = {3.0f, 6.0f};
    stage->slackTime = {6.0f, 11.0f};
    stage->seaTime = {6.0f, 10.0f};
    const Vector3 head{0.0f, 4.6f, -0.6f};
    auto entry = [&](State state, const std::string& name, std::vector<Vector3> points, Vector3 faces, LivingItem* item) {
        CharacterProperties p;
        p.state = state;
        p.path = PathOf(root, name, std::move(points));
        p.emoji = BubbleAt(man->transform(), "Living", head);
        p.locator = Node(root, "Faces", faces)->transform();
        p.item = Ref<LivingItem>(item);
        stage->properties.push_back(p);
    };
    entry(State::Chill, "Chill Spot", {plan.chill, plan.chill}, plan.chill + Vector3(0.0f, 0.0f, -3.0f), nullptr);
    entry(State::Book, "To Bookcase", {plan.chill, {-2.4f, kFloor, -1.0f}, plan.book}, {-3.6f, kFloor, 1.5f}, bookcase);
    entry(State::Art, "To Easel", {plan.chill, {-2.8f, kFloor, -1.9f}, plan.art}, {-5.3f, kFloor, -0.8f}, easel);
    entry(State::Sea, "To Terrace Door", {plan.chill, {3.4f, kFloor, -2.0f}, plan.sea}, {3.8f, kFloor, 2.5f}, nullptr);
    // The terrace round ends where he chills: the return to chilling does not move him.
    entry(State::Circling, "Terrace Round",
          {plan.chill, {2.6f, kFloor, -2.75f}, {6.0f, kFloor, -2.75f}, {-6.0f, kFloor, -2.75f}, {-2.8f, kFloor, -2.75f}, plan.chill},
          plan.chill + Vector3(0.0f, 0.0f, -3.0f), terrace);
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(stage), "timeScale");
    // The animator's "done" state tells the stage that a read, a painting or a look at the sea is over.
    auto* done = man->AddComponent<Tolvane::AnimationStateEnterListener>();
    done->onEvent.Bind(Ref<Engine::Object>(stage), "ChillAction");

    // The robot vacuum drives between two points in front of the sofa, shown once bought.
    LivingRoomObject* vacuumObject = FurnitureOf(env, vacuum);
    Transform* vacuumParent = vacuumObject ? vacuumObject->transform() : root;
    if (vacuumObject) Reshape(env, vacuum, {-5.6f, kFloor + 0.1f, -1.7f}, {0.8f, 0.2f, 0.5f});
    SceneObject* cleaner = Node(vacuumParent, "Robot Vacuum", {-4.6f, kFloor, -1.7f});
    Block(cleaner->transform(), "Disc", {0.0f, 0.15f, 0.0f}, {0.9f, 0.25f, 0.9f}, Color(0.25f, 0.25f, 0.3f, 1.0f));
    Block(cleaner->transform(), "Light", {0.0f, 0.3f, -0.3f}, {0.15f, 0.06f, 0.15f}, Palette::Gold);
    SimplePathMover* cleanerMover = HurriedMover(cleaner, 1.0f, speed);
    cleanerMover->turnSpeed = 180.0f;
    auto* roomba = cleaner->AddComponent<RoombaPathMover>();
    roomba->mover = cleanerMover;
    // Stored points are world points: the living environment sits at its room's origin.
    roomba->path = PathOf(vacuumParent, "Vacuum Route", {{-4.6f, kFloor, -1.7f}, {1.8f, kFloor, -1.7f}});
    // The cleaner faces where it drives; the seat turns the dog side-on to the camera again.
    Transform* seat = Node(cleaner->transform(), "Seat", {0.0f, 0.28f, 0.0f})->transform();
    seat->SetLocalRotation(Engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));

    // The dog: the walker carries mover and animator, since it rides away on the seat.
    SceneObject* dogRoot = Node(root, "Dog");
    SceneObject* walker = Node(dogRoot->transform(), "Walker", {-1.8f, kFloor, -2.3f});
    Block(walker->transform(), "Shape", {0.0f, 0.35f, 0.0f}, {1.0f, 0.5f, 0.4f}, Color(0.78f, 0.58f, 0.32f, 1.0f));
    Block(walker->transform(), "Head", {0.55f, 0.75f, -0.05f}, {0.4f, 0.4f, 0.35f}, Color(0.7f, 0.5f, 0.28f, 1.0f));
    SimplePathMover* dogMover = HurriedMover(walker, 2.4f, speed);
    dogMover->SetSelfRotate(false);
    auto* dog = dogRoot->AddComponent<LivingVillaDoge>();
    dog->mover = dogMover;
    dog->animator = AnimatorOf(walker, "VillaDog", speed);
    dog->roomba = roomba;
    dog->roombaItem = Ref<LivingItem>(vacuum);
    dog->normalPath = PathOf(root, "Dog Lap", {{-1.8f, kFloor, -2.3f}, {3.2f, kFloor, -2.3f}, {3.2f, kFloor, -2.9f},
                                               {-1.8f, kFloor, -2.9f}, {-1.8f, kFloor, -2.3f}});
    dog->sitPath = PathOf(root, "Dog To Vacuum", {{-1.8f, kFloor, -2.3f}, {-1.8f, kFloor, -1.9f}, {-4.8f, kFloor, -1.9f},
                                                  {1.6f, kFloor, -1.9f}});
    dog->sitDistance = 0.8f;
    dog->sitPosition = seat;
    dog->sitTime = {5.0f, 8.0f};
    dog->sitInterval = {8.0f, 14.0f};
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(dog), "timeScale");
}

// --- Seaside ------------------------------------------------------------------------------------

SimplePathMover* PasserBy(Transform* pool, const std::string& name, const Color& shirt) {
    SceneObject* actor = EnvironmentBuilders::PlaceActor(pool, name, Vector3::zero(), shirt, EnvironmentBuilders::ActorRole::Partner);
    // Spawned under the stage, a passer-by takes the room's speed through a listener of his own.
    auto* own = actor->AddComponent<RoomSpeedUpListener>();
    SimplePathMover* mover = HurriedMover(actor, 1.0f, own);
    mover->SetSelfRotate(false);
    AnimatorOf(actor, "SeasidePasserBy", own);
    return mover;
}

SimplePathMover* Ship(Transform* pool, const std::string& name, const Color& hull, bool sail) {
    // Built along its forward (z): a copy faces along its lane, so the camera sees it side-on.
    SceneObject* ship = Node(pool, name);
    Block(ship->transform(), "Hull", {0.0f, 0.25f, 0.0f}, {0.3f, 0.5f, sail ? 1.6f : 2.8f}, hull);
    if (sail) {
        Block(ship->transform(), "Sail", {0.0f, 1.1f, 0.1f}, {0.05f, 1.2f, 0.9f}, Color(0.97f, 0.97f, 0.95f, 1.0f));
    } else {
        Block(ship->transform(), "Deck House", {0.0f, 0.75f, -0.6f}, {0.25f, 0.5f, 0.9f}, Color(0.92f, 0.92f, 0.9f, 1.0f));
        Block(ship->transform(), "Funnel", {0.0f, 0.85f, 0.6f}, {0.2f, 0.7f, 0.3f}, Color(0.8f, 0.25f, 0.2f, 1.0f));
    }
    auto* own = ship->AddComponent<RoomSpeedUpListener>();
    SimplePathMover* mover = HurriedMover(ship, 1.0f, own);
    mover->SetSelfRotate(false);
    return mover;
}

SceneObject* Seaside(Transform* holder, Transform* pool) {
    SceneObject* env = Node(holder, "Man/Social/Env1");
    env->AddComponent<AspectRoomEnvironment>();
    Transform* root = env->transform();
    Block(root, "Promenade", {0.0f, kFloor - 0.25f, 0.0f}, {13.5f, 0.5f, 6.0f}, Color(0.86f, 0.8f, 0.68f, 1.0f));
    // The room's own back wall stands in front of z 2: the sea and the ships stay before it.
    Block(root, "Sea", {0.0f, kFloor + 1.0f, 1.7f}, {13.5f, 2.0f, 0.2f}, kSea);
    Block(root, "Railing", {0.0f, kFloor + 0.6f, 1.2f}, {13.5f, 0.12f, 0.1f}, Color(0.95f, 0.95f, 0.95f, 1.0f));
    SceneObject* news = Node(root, "News", {4.6f, 4.6f, 1.0f});
    news->AddComponent<AspectRoomNews>();
    Block(news->transform(), "Banner", Vector3::zero(), {2.4f, 1.0f, 0.2f}, Palette::Gold);
    auto* speed = Node(root, "Speed")->AddComponent<RoomSpeedUpListener>();
    auto* pivot = Node(root, "Pivot", {0.0f, kFloor + 2.0f, 0.0f})->AddComponent<RoomCameraPivot>();
    pivot->leftDollyIn = 1.0f;
    pivot->rightDollyIn = 1.0f;

    // The kiosk on the left, two tables with a dish each on the right.
    Block(root, "Kiosk", {-5.7f, kFloor + 1.5f, 0.4f}, {1.8f, 3.0f, 1.2f}, Color(0.96f, 0.94f, 0.88f, 1.0f));
    Block(root, "Awning", {-5.7f, kFloor + 3.1f, 0.0f}, {2.2f, 0.3f, 1.6f}, Palette::Social);
    auto* tracker = Node(root, "Tables")->AddComponent<SeasideFoodTracker>();
    const Color dishes[] = {Color(0.95f, 0.55f, 0.2f, 1.0f), Color(0.45f, 0.75f, 0.35f, 1.0f)};
    const float tableX[] = {0.4f, 3.4f};
    for (int i = 0; i < 2; ++i) {
        const float x = tableX[i];
        Transform* table = Node(tracker->transform(), "Table " + std::to_string(i + 1), {x, kFloor, -0.2f})->transform();
        Block(table, "Leg", {0.0f, 0.6f, 0.0f}, {0.15f, 1.2f, 0.15f}, Color(0.4f, 0.4f, 0.42f, 1.0f));
        Block(table, "Top", {0.0f, 1.2f, 0.0f}, {1.6f, 0.1f, 1.0f}, Color(0.98f, 0.98f, 0.98f, 1.0f));
        SceneObject* spot = Node(table, "Spot", {0.0f, 1.3f, -0.2f});
        auto* locator = spot->AddComponent<SeasideFoodLocator>();
        SceneObject* dish = Node(spot->transform(), "Dish");
        Block(dish->transform(), "Plate", {0.0f, 0.0f, 0.0f}, {0.6f, 0.06f, 0.4f}, Color(0.99f, 0.99f, 0.99f, 1.0f));
        Block(dish->transform(), "Food", {0.0f, 0.12f, -0.02f}, {0.4f, 0.18f, 0.25f}, dishes[i]);
        locator->food = dish;
        tracker->locators.emplace_back(locator);
    }

    // The waitress after the tables, so that they are laid before she takes her dish again.
    SceneObject* waitressObject = EnvironmentBuilders::PlaceActor(root, "Waitress", {-4.6f, kFloor, -0.9f},
                                                                  Color(0.2f, 0.2f, 0.25f, 1.0f), EnvironmentBuilders::ActorRole::Partner);
    SimplePathMover* waitressMover = HurriedMover(waitressObject, 2.0f, speed);
    waitressMover->SetSelfRotate(false);
    auto* waitress = Node(root, "Waitress Controller")->AddComponent<SeasideWaitressController>();
    waitress->speed = 2.0f;
    waitress->mover = waitressMover;
    waitress->hand = Node(waitressObject->transform(), "Hand", {0.55f, 1.25f, -0.4f})->transform();
    waitress->path = PathOf(root, "Waitress Walk", {{-4.6f, kFloor, -0.9f}, {-1.2f, kFloor, -0.9f}, {1.9f, kFloor, -0.9f}});
    waitress->food = tracker;
    waitress->animator = AnimatorOf(waitressObject, "SeasideWaitress", speed);
    waitress->servingIntervals = {2.5f, 5.0f};
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(waitress), "timeScale");

    // The player's character at the far table, talking about the view.
    PlayerAvatar* avatar = AvatarBuilder::PlaceInEnvironment(root, RoomType::Social, AvatarBuilder::Figure::Man);
    SceneObject* guest = avatar->sceneObject();
    guest->transform()->SetLocalPosition({5.0f, kFloor, -0.6f});
    AnimatorOf(guest, "SeasideGuest", speed);
    guest->AddComponent<SeasideStageAnimationEvent>()->emoji = BubbleAt(guest->transform(), "Seaside", {0.0f, 4.9f, -0.6f});

    // Passers-by along the promenade, one at a time; the cone looks from the promenade to the café.
    auto* customers = Node(root, "Promenade Walkers")->AddComponent<SeasideCustomerController>();
    customers->speed = 1.4f;
    customers->waitress = waitress;
    customers->customerPrefabs.emplace_back(PasserBy(pool, "Stroller", Color(0.3f, 0.55f, 0.85f, 1.0f)));
    customers->customerPrefabs.emplace_back(PasserBy(pool, "Tourist", Color(0.9f, 0.45f, 0.55f, 1.0f)));
    customers->paths.emplace_back(PathOf(root, "Promenade East", {{-7.4f, kFloor, -2.5f}, {7.4f, kFloor, -2.5f}}));
    customers->paths.emplace_back(PathOf(root, "Promenade West", {{7.4f, kFloor, -2.1f}, {-7.4f, kFloor, -2.1f}}));
    customers->movementIntervals = {1.5f, 4.0f};
    customers->stopDistance = 3.0f;
    customers->stopAngle = 0.9f;
    customers->runDistance = 1.0f;
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(customers), "timeScale");

    // Ships on the horizon, each on its own crossing.
    auto* ships = Node(root, "Ships")->AddComponent<SeasideShipsController>();
    ships->spawnInterval = {2.0f, 7.0f};
    SeasideShips sailing;
    sailing.speed = 1.1f;
    sailing.mover = Ship(pool, "Sailing Boat", Color(0.9f, 0.9f, 0.92f, 1.0f), true);
    sailing.path = PathOf(root, "Sea Lane East", {{-8.0f, kFloor + 2.0f, 1.45f}, {8.0f, kFloor + 2.0f, 1.45f}});
    ships->ships.push_back(sailing);
    SeasideShips freighter;
    freighter.speed = 0.7f;
    freighter.mover = Ship(pool, "Freighter", Color(0.25f, 0.3f, 0.45f, 1.0f), false);
    freighter.path = PathOf(root, "Sea Lane West", {{8.5f, kFloor + 2.2f, 1.55f}, {-8.5f, kFloor + 2.2f, 1.55f}});
    ships->ships.push_back(freighter);
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(ships), "timeScale");
    return env;
}

}  // namespace

void BuildVillaAndSeaside(Transform* holder) {
    // The villa's controller names the state teller by class; making one here links its registration.
    [[maybe_unused]] const Tolvane::AnimationStateEnterTeller enterTeller;
    if (SceneObject* villa = RoomTemplates::Find("Man/Living/Villa/Environment")) VillaStage(villa);
    SceneObject* pool = Node(holder, "Villa Seaside Pool Templates");
    RoomTemplates::Register("Man/Social/Env1", Seaside(holder, pool->transform()));
}

}  // namespace VillaSeasideStageBuilders

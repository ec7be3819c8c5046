#include "content/scenes/VillaSeasideStageBuilders.h"

#include <string>
#include <vector>

#include "components/animation/AnimationStateListeners.h"
#include "components/animation/AnimationStateTellers.h"
#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "economy/items/LivingItem.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/man/SeasideStage.h"
#include "stages/man/VillaStage.h"

namespace VillaSeasideStageBuilders {
namespace {

using namespace StageKit;
using State = LivingVillaCharacter::State;

// --- Villa --------------------------------------------------------------------------------------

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
    Box("Terrace Door", root, {3.8f, kFloor + 1.6f, 2.5f}, {1.8f, 3.2f, 0.15f}, Color(0.92f, 0.92f, 0.9f, 1.0f));
    Box("Sea View", root, {3.8f, kFloor + 1.2f, 2.4f}, {1.5f, 2.0f, 0.1f}, kSea);
    Box("Sky View", root, {3.8f, kFloor + 2.6f, 2.4f}, {1.5f, 0.8f, 0.1f}, Color(0.7f, 0.86f, 0.97f, 1.0f));
    if (Transform* easelRoot = Reshape(env, easel, {-5.3f, kFloor + 1.2f, -0.8f}, {0.15f, 2.4f, 0.15f})) {
        Box("Canvas", easelRoot, {-5.3f, kFloor + 2.1f, -0.9f}, {1.4f, 1.2f, 0.1f}, Color(0.96f, 0.96f, 0.94f, 1.0f));
        Box("Picture", easelRoot, {-5.3f, kFloor + 2.1f, -0.96f}, {1.0f, 0.8f, 0.04f}, Color(0.9f, 0.55f, 0.3f, 1.0f));
    }
    Reshape(env, terrace, {0.0f, kFloor + 0.03f, -2.75f}, {12.6f, 0.06f, 0.7f});
    if (LivingRoomObject* shape = FurnitureOf(env, bookcase)) {
        Box("Books", shape->transform(), {-3.6f, kFloor + 3.0f, 1.05f}, {1.3f, 0.5f, 0.1f}, Color(0.75f, 0.25f, 0.25f, 1.0f));
    }
    if (auto* terraceObject = FurnitureOf(env, terrace)) {
        Box("Stones", terraceObject->transform(), {0.0f, kFloor + 0.04f, -2.75f}, {12.0f, 0.07f, 0.4f}, kStone);
    }

    auto* speed = Child("Speed", root)->AddComponent<RoomSpeedUpListener>();

    // The character: mover and animator on "Man"; the clips move "Pose", the avatar's holder.
    PlayerAvatar* avatar = env->GetComponentInChildren<PlayerAvatar>(true);
    SceneObject* man = Child("Man", root, plan.chill);
    SceneObject* pose = Child("Pose", man->transform());
    if (avatar) {
        avatar->transform()->SetParent(pose->transform(), false);
        avatar->transform()->SetLocalPosition(Vector3::zero());
    }
    SimplePathMover* manMover = Mover(man, speed, 2.2f);
    // A flat figure facing the camera: walks slide it rather than turn it edge-on.
    manMover->SetSelfRotate(false);
    auto* character = man->AddComponent<LivingVillaCharacter>();
    character->mover = manMover;
    character->animator = Animate(man, "Man/VillaCharacter", speed);
    SceneObject* book = Box("Book", pose->transform(), {0.7f, 2.6f, -0.5f}, {0.5f, 0.6f, 0.1f}, Color(0.3f, 0.35f, 0.7f, 1.0f))->sceneObject();
    book->SetActive(false);
    character->book = book;

    auto* stage = Child("Stage", root)->AddComponent<LivingVillaStageController>();
    stage->character = character;
    stage->emojiInterval = {3.0f, 6.0f};
    stage->slackTime = {6.0f, 11.0f};
    stage->seaTime = {6.0f, 10.0f};
    const Vector3 head{0.0f, 4.6f, -0.6f};
    auto entry = [&](State state, const std::string& name, std::vector<Vector3> points, Vector3 faces, LivingItem* item) {
        CharacterProperties p;
        p.state = state;
        p.path = Path(name, root, std::move(points));
        p.emoji = Bubble(man->transform(), head, "Living", 1.8f);
        p.locator = Child("Faces", root, faces)->transform();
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
    BindScale(speed, stage);
    // The animator's "done" state tells the stage that a read, a painting or a look at the sea is over.
    auto* done = man->AddComponent<Tolvane::AnimationStateEnterListener>();
    done->onEvent.Bind(Ref<Engine::Object>(stage), "ChillAction");

    // The robot vacuum drives between two points in front of the sofa, shown once bought.
    LivingRoomObject* vacuumObject = FurnitureOf(env, vacuum);
    Transform* vacuumParent = vacuumObject ? vacuumObject->transform() : root;
    if (vacuumObject) Reshape(env, vacuum, {-5.6f, kFloor + 0.1f, -1.7f}, {0.8f, 0.2f, 0.5f});
    SceneObject* cleaner = Child("Robot Vacuum", vacuumParent, {-4.6f, kFloor, -1.7f});
    Box("Disc", cleaner->transform(), {0.0f, 0.15f, 0.0f}, {0.9f, 0.25f, 0.9f}, Color(0.25f, 0.25f, 0.3f, 1.0f));
    Box("Light", cleaner->transform(), {0.0f, 0.3f, -0.3f}, {0.15f, 0.06f, 0.15f}, Palette::Gold);
    SimplePathMover* cleanerMover = Mover(cleaner, speed, 1.0f);
    cleanerMover->turnSpeed = 180.0f;
    auto* roomba = cleaner->AddComponent<RoombaPathMover>();
    roomba->mover = cleanerMover;
    // Stored points are world points: the living environment sits at its room's origin.
    roomba->path = Path("Vacuum Route", vacuumParent, {{-4.6f, kFloor, -1.7f}, {1.8f, kFloor, -1.7f}});
    // The cleaner faces where it drives; the seat turns the dog side-on to the camera again.
    Transform* seat = Child("Seat", cleaner->transform(), {0.0f, 0.28f, 0.0f})->transform();
    seat->SetLocalRotation(Engine::Quaternion::Euler(0.0f, -90.0f, 0.0f));

    // The dog: the walker carries mover and animator, since it rides away on the seat.
    SceneObject* dogRoot = Child("Dog", root);
    SceneObject* walker = Child("Walker", dogRoot->transform(), {-1.8f, kFloor, -2.3f});
    Box("Shape", walker->transform(), {0.0f, 0.35f, 0.0f}, {1.0f, 0.5f, 0.4f}, Color(0.78f, 0.58f, 0.32f, 1.0f));
    Box("Head", walker->transform(), {0.55f, 0.75f, -0.05f}, {0.4f, 0.4f, 0.35f}, Color(0.7f, 0.5f, 0.28f, 1.0f));
    SimplePathMover* dogMover = Mover(walker, speed, 2.4f);
    dogMover->SetSelfRotate(false);
    auto* dog = dogRoot->AddComponent<LivingVillaDoge>();
    dog->mover = dogMover;
    dog->animator = Animate(walker, "Man/VillaDog", speed);
    dog->roomba = roomba;
    dog->roombaItem = Ref<LivingItem>(vacuum);
    dog->normalPath = Path("Dog Lap", root, {{-1.8f, kFloor, -2.3f}, {3.2f, kFloor, -2.3f}, {3.2f, kFloor, -2.9f},
                                               {-1.8f, kFloor, -2.9f}, {-1.8f, kFloor, -2.3f}});
    dog->sitPath = Path("Dog To Vacuum", root, {{-1.8f, kFloor, -2.3f}, {-1.8f, kFloor, -1.9f}, {-4.8f, kFloor, -1.9f},
                                                  {1.6f, kFloor, -1.9f}});
    dog->sitDistance = 0.8f;
    dog->sitPosition = seat;
    dog->sitTime = {5.0f, 8.0f};
    dog->sitInterval = {8.0f, 14.0f};
    BindScale(speed, dog);
}

// --- Seaside ------------------------------------------------------------------------------------

SimplePathMover* PasserBy(Transform* pool, const std::string& name, const Color& shirt) {
    SceneObject* actor = Actor(pool, name, Vector3::zero(), shirt, EnvironmentBuilders::ActorRole::Partner);
    // Spawned under the stage, a passer-by takes the room's speed through a listener of his own.
    auto* own = actor->AddComponent<RoomSpeedUpListener>();
    SimplePathMover* mover = Mover(actor, own, 1.0f);
    mover->SetSelfRotate(false);
    Animate(actor, "Man/SeasidePasserBy", own);
    return mover;
}

SimplePathMover* Ship(Transform* pool, const std::string& name, const Color& hull, bool sail) {
    // Built along its forward (z): a copy faces along its lane, so the camera sees it side-on.
    SceneObject* ship = Child(name, pool);
    Box("Hull", ship->transform(), {0.0f, 0.25f, 0.0f}, {0.3f, 0.5f, sail ? 1.6f : 2.8f}, hull);
    if (sail) {
        Box("Sail", ship->transform(), {0.0f, 1.1f, 0.1f}, {0.05f, 1.2f, 0.9f}, Color(0.97f, 0.97f, 0.95f, 1.0f));
    } else {
        Box("Deck House", ship->transform(), {0.0f, 0.75f, -0.6f}, {0.25f, 0.5f, 0.9f}, Color(0.92f, 0.92f, 0.9f, 1.0f));
        Box("Funnel", ship->transform(), {0.0f, 0.85f, 0.6f}, {0.2f, 0.7f, 0.3f}, Color(0.8f, 0.25f, 0.2f, 1.0f));
    }
    auto* own = ship->AddComponent<RoomSpeedUpListener>();
    SimplePathMover* mover = Mover(ship, own, 1.0f);
    mover->SetSelfRotate(false);
    return mover;
}

SceneObject* Seaside(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Man/Social/Env1", Color(0.86f, 0.8f, 0.68f, 1.0f), Color(0.66f, 0.84f, 0.96f, 1.0f));
    Transform* root = env.root->transform();
    RoomSpeedUpListener* speed = env.speed;
    // The room's own back wall stands in front of z 2: the sea and the ships stay before it.
    Box("Sea", root, {0.0f, kFloor + 1.0f, 1.7f}, {13.5f, 2.0f, 0.2f}, kSea);
    Box("Railing", root, {0.0f, kFloor + 0.6f, 1.2f}, {13.5f, 0.12f, 0.1f}, Color(0.95f, 0.95f, 0.95f, 1.0f));

    // The kiosk on the left, two tables with a dish each on the right.
    Box("Kiosk", root, {-5.7f, kFloor + 1.5f, 0.4f}, {1.8f, 3.0f, 1.2f}, Color(0.96f, 0.94f, 0.88f, 1.0f));
    Box("Awning", root, {-5.7f, kFloor + 3.1f, 0.0f}, {2.2f, 0.3f, 1.6f}, Palette::Social);
    auto* tracker = Child("Tables", root)->AddComponent<SeasideFoodTracker>();
    const Color dishes[] = {Color(0.95f, 0.55f, 0.2f, 1.0f), Color(0.45f, 0.75f, 0.35f, 1.0f)};
    const float tableX[] = {0.4f, 3.4f};
    for (int i = 0; i < 2; ++i) {
        const float x = tableX[i];
        Transform* table = Child("Table " + std::to_string(i + 1), tracker->transform(), {x, kFloor, -0.2f})->transform();
        Box("Leg", table, {0.0f, 0.6f, 0.0f}, {0.15f, 1.2f, 0.15f}, Color(0.4f, 0.4f, 0.42f, 1.0f));
        Box("Top", table, {0.0f, 1.2f, 0.0f}, {1.6f, 0.1f, 1.0f}, Color(0.98f, 0.98f, 0.98f, 1.0f));
        SceneObject* spot = Child("Spot", table, {0.0f, 1.3f, -0.2f});
        auto* locator = spot->AddComponent<SeasideFoodLocator>();
        SceneObject* dish = Child("Dish", spot->transform());
        Box("Plate", dish->transform(), {0.0f, 0.0f, 0.0f}, {0.6f, 0.06f, 0.4f}, Color(0.99f, 0.99f, 0.99f, 1.0f));
        Box("Food", dish->transform(), {0.0f, 0.12f, -0.02f}, {0.4f, 0.18f, 0.25f}, dishes[i]);
        locator->food = dish;
        tracker->locators.emplace_back(locator);
    }

    // The waitress after the tables, so that they are laid before she takes her dish again.
    SceneObject* waitressObject = Actor(root, "Waitress", {-4.6f, kFloor, -0.9f},
                                                                  Color(0.2f, 0.2f, 0.25f, 1.0f), EnvironmentBuilders::ActorRole::Partner);
    SimplePathMover* waitressMover = Mover(waitressObject, speed, 2.0f);
    waitressMover->SetSelfRotate(false);
    auto* waitress = Child("Waitress Controller", root)->AddComponent<SeasideWaitressController>();
    waitress->speed = 2.0f;
    waitress->mover = waitressMover;
    waitress->hand = Child("Hand", waitressObject->transform(), {0.55f, 1.25f, -0.4f})->transform();
    waitress->path = Path("Waitress Walk", root, {{-4.6f, kFloor, -0.9f}, {-1.2f, kFloor, -0.9f}, {1.9f, kFloor, -0.9f}});
    waitress->food = tracker;
    waitress->animator = Animate(waitressObject, "Man/SeasideWaitress", speed);
    waitress->servingIntervals = {2.5f, 5.0f};
    BindScale(speed, waitress);

    // The player's character at the far table, talking about the view.
    SceneObject* guest = Player(root, RoomType::Social, AvatarBuilder::Figure::Man, {5.0f, kFloor, -0.6f});
    Animate(guest, "Man/SeasideGuest", speed);
    guest->AddComponent<SeasideStageAnimationEvent>()->emoji = Bubble(guest->transform(), {0.0f, 4.9f, -0.6f}, "Seaside", 1.8f);

    // Passers-by along the promenade, one at a time; the cone looks from the promenade to the café.
    auto* customers = Child("Promenade Walkers", root)->AddComponent<SeasideCustomerController>();
    customers->speed = 1.4f;
    customers->waitress = waitress;
    customers->customerPrefabs.emplace_back(PasserBy(pool, "Stroller", Color(0.3f, 0.55f, 0.85f, 1.0f)));
    customers->customerPrefabs.emplace_back(PasserBy(pool, "Tourist", Color(0.9f, 0.45f, 0.55f, 1.0f)));
    customers->paths.emplace_back(Path("Promenade East", root, {{-7.4f, kFloor, -2.5f}, {7.4f, kFloor, -2.5f}}));
    customers->paths.emplace_back(Path("Promenade West", root, {{7.4f, kFloor, -2.1f}, {-7.4f, kFloor, -2.1f}}));
    customers->movementIntervals = {1.5f, 4.0f};
    customers->stopDistance = 3.0f;
    customers->stopAngle = 0.9f;
    customers->runDistance = 1.0f;
    BindScale(speed, customers);

    // Ships on the horizon, each on its own crossing.
    auto* ships = Child("Ships", root)->AddComponent<SeasideShipsController>();
    ships->spawnInterval = {2.0f, 7.0f};
    SeasideShips sailing;
    sailing.speed = 1.1f;
    sailing.mover = Ship(pool, "Sailing Boat", Color(0.9f, 0.9f, 0.92f, 1.0f), true);
    sailing.path = Path("Sea Lane East", root, {{-8.0f, kFloor + 2.0f, 1.45f}, {8.0f, kFloor + 2.0f, 1.45f}});
    ships->ships.push_back(sailing);
    SeasideShips freighter;
    freighter.speed = 0.7f;
    freighter.mover = Ship(pool, "Freighter", Color(0.25f, 0.3f, 0.45f, 1.0f), false);
    freighter.path = Path("Sea Lane West", root, {{8.5f, kFloor + 2.2f, 1.55f}, {-8.5f, kFloor + 2.2f, 1.55f}});
    ships->ships.push_back(freighter);
    BindScale(speed, ships);
    return env.root;
}

}  // namespace

void BuildVillaAndSeaside(Transform* holder) {
    // The villa's controller names the state teller by class: the call keeps its registration linked.
    Tolvane::LinkAnimationStateTellers();
    if (SceneObject* villa = RoomTemplates::Find("Man/Living/Villa/Environment")) VillaStage(villa);
    SceneObject* pool = Child("Villa Seaside Pool Templates", holder);
    RoomTemplates::Register("Man/Social/Env1", Seaside(holder, pool->transform()));
}

}  // namespace VillaSeasideStageBuilders

/*
 * Turns two already registered living environments, the living room and the penthouse, into
 * playable stages by editing their templates in place. Each builder first moves some furniture,
 * then finds the avatar the environment already contains and gives it a mover, an animator and
 * handheld props. A stage object then receives the pastimes, each tied to the furniture item it
 * needs, and the paths that join their places. One speed listener per room drives everything
 * added. The environments must be registered before this runs; one that is not found is skipped.
 */
#include "content/scenes/WomanLivingStageBuilders.h"

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "stages/woman/PenthouseStage.h"
#include "stages/woman/WomanLiving1Stage.h"

namespace WomanLivingStageBuilders {
namespace {

using namespace Engine::Render;
using Engine::Animation::Animator;
using namespace StageKit;

// The actors walk at z = kWalkZ.
constexpr float kWalkZ = -0.3f;

// A feet-level point on the walking line.
Vector3 Spot(float x) { return {x, kFloor, kWalkZ}; }

// The furniture piece of the environment that shows the item, moved to `at` with `size`: the
// room builders give groups without a place of their own the middle of the floor.
void Refit(SceneObject* env, const LivingItem* item, Vector3 at, Vector3 size) {
    // The search includes inactive pieces, as furniture may be switched off in the template. Items
    // are compared by pointer, and an item that no piece shows changes nothing.
    for (LivingRoomObject* object : env->GetComponentsInChildren<LivingRoomObject>(true)) {
        if (object->item.Get() != item) continue;
        Transform* t = object->transform();
        // Only direct children are looked at, and they are recognised by name. Renaming "Shape" or
        // "Appear" in the room builders would leave the furniture where it was, without an error.
        for (int i = 0; i < t->childCount(); ++i) {
            Transform* part = t->GetChild(i);
            if (part->sceneObject()->name() == "Shape") {
                part->SetLocalPosition(at);
                part->SetLocalScale(size);
            } else if (part->sceneObject()->name() == "Appear") {
                // The appearing effect goes 0.6 above the piece's top and 0.6 in front of its
                // centre. For the bookshelf, centred at 2.0 with height 4.0, that is 2.0 + 2.0 +
                // 0.6 = 4.6 above the floor.
                part->SetLocalPosition(at + Vector3(0.0f, size.y * 0.5f + 0.6f, -0.6f));
            }
        }
    }
}

// --- Living room -------------------------------------------------------------------------------

ActivityData Pastime(ActivityType type, Transform* root, float x, LivingItem* item, EmojiSpawner* bubble) {
    // Describes one pastime: where on the walking line it happens, for how long and with which
    // bubbles. A null item means that it needs no furniture.
    ActivityData data;
    data.type = type;
    data.locator = Child("Pastime " + std::string(ActivityTypeName(type)), root, Spot(x))->transform();
    data.requireItem = item;
    data.timeRange = {3.0f, 7.0f};
    data.emojiSpawner = bubble;
    return data;
}

// Adds the woman's pastimes and the cat to the living room. The furniture is moved before the
// avatar is looked up, so without an avatar the room keeps the new layout but gets neither stage
// nor cat.
void LivingRoom(SceneObject* env) {
    Transform* root = env->transform();
    auto* shelf = Engine::Resources::Load<LivingItem>("Woman/Living/LivingRoom/Bookshelf");
    auto* stand = Engine::Resources::Load<LivingItem>("Woman/Living/LivingRoom/MusicStand");
    Refit(env, shelf, {5.8f, kFloor + 2.0f, 1.5f}, {1.2f, 4.0f, 0.8f});
    Refit(env, stand, {-3.7f, kFloor + 0.8f, -1.0f}, {0.5f, 1.6f, 0.3f});

    PlayerAvatar* avatar = env->GetComponentInChildren<PlayerAvatar>(true);
    if (!avatar) return;
    SceneObject* body = avatar->sceneObject();
    body->transform()->SetLocalPosition(Spot(2.2f));
    // One listener serves the woman, the stage and the cat, so they change speed together.
    auto* speed = Child("Speed", root)->AddComponent<RoomSpeedUpListener>();
    SimplePathMover* mover = Mover(body, speed, 2.2f);
    Animator* animator = Animate(body, "Woman/LivingWoman", speed);

    auto* woman = body->AddComponent<WomanLiving1>();
    woman->mover = mover;
    woman->animator = animator;
    woman->book = Box("Book", body->transform(), {0.35f, 1.7f, -0.45f}, {0.5f, 0.35f, 0.1f}, Palette::Gold)->sceneObject();
    woman->coffee = Box("Coffee", body->transform(), {0.45f, 1.9f, -0.45f}, {0.2f, 0.28f, 0.1f}, kWhite)->sceneObject();
    woman->violin.emplace_back(Box("Violin", body->transform(), {-0.3f, 2.4f, -0.45f}, {0.7f, 0.25f, 0.1f}, kWood)->sceneObject());
    woman->violin.emplace_back(Box("Bow", body->transform(), {0.1f, 2.6f, -0.5f}, {0.06f, 0.9f, 0.06f}, kDark)->sceneObject());
    // Has to come after the props are assigned, since it sets which of them she holds; she starts
    // with empty hands.
    woman->HoldItem(WomanLiving1::HandheldType::None);
    EmojiSpawner* bubble = Bubble(body, "Default", 4.9f);

    SceneObject* stageObject = Child("Stage", root);
    // The stage object stays off while its pastimes, paths and speed binding are filled in, and is
    // switched on only when they are complete.
    stageObject->SetActive(false);
    auto* stage = stageObject->AddComponent<WomanLiving1Stage>();
    stage->woman = woman;
    // The coffee needs no furniture, so that one pastime is open whatever is selected.
    stage->activities.push_back(Pastime(ActivityType::Reading, root, 5.0f, shelf, bubble));
    stage->activities.push_back(Pastime(ActivityType::Drinking, root, 2.2f, nullptr, bubble));
    stage->activities.push_back(Pastime(ActivityType::Violining, root, -3.0f, stand, bubble));
    // Adds a path of three points between two pastimes, its middle pulled 0.4 towards the viewer.
    // Reading to Drinking runs through x 5.0, 3.6 and 2.2. The x values repeat those given to
    // Pastime above and must stay equal to them, or a walk would end beside its place.
    auto connect = [&](ActivityType from, float fromX, ActivityType to, float toX) {
        ConnectedPath path;
        path.from = from;
        path.to = to;
        path.path = Path(std::string(ActivityTypeName(from)) + " To " + std::string(ActivityTypeName(to)), root,
                         {Spot(fromX), Spot((fromX + toX) * 0.5f) + Vector3(0.0f, 0.0f, -0.4f), Spot(toX)});
        stage->paths.push_back(path);
    };
    connect(ActivityType::Reading, 5.0f, ActivityType::Drinking, 2.2f);
    connect(ActivityType::Drinking, 2.2f, ActivityType::Violining, -3.0f);
    // With this the three pairs of pastimes are covered, each entered once and in one direction.
    connect(ActivityType::Reading, 5.0f, ActivityType::Violining, -3.0f);
    BindScale(speed, stage);
    stageObject->SetActive(true);

    // The cat's basket in front of the sofa, its walk along the front of the room.
    Box("Basket", root, {-1.6f, kFloor + 0.2f, -1.9f}, {1.3f, 0.4f, 0.9f}, Palette::Darker(kWood, 0.2f));
    Transform* bed = Child("Cat Bed", root, {-1.6f, kFloor + 0.3f, -2.0f})->transform();
    SceneObject* catObject = Child("Cat", root, {-1.6f, kFloor + 0.3f, -2.0f});
    // Off during the set-up for the same reason as the stage above.
    catObject->SetActive(false);
    const Color fur{0.85f, 0.55f, 0.25f, 1.0f};
    Box("Body", catObject->transform(), {0.0f, 0.25f, 0.0f}, {0.9f, 0.45f, 0.4f}, fur);
    Box("Head", catObject->transform(), {0.5f, 0.55f, 0.0f}, {0.4f, 0.4f, 0.35f}, fur);
    Box("Tail", catObject->transform(), {-0.55f, 0.5f, 0.0f}, {0.1f, 0.5f, 0.1f}, Palette::Darker(fur, 0.2f));
    auto* cat = catObject->AddComponent<WomanLiving1Cat2>();
    cat->mover = Mover(catObject, speed, 1.5f);
    cat->animator = Animate(catObject, "Woman/LivingCat", speed);
    // The walk keeps the bed's height of 0.3 above the floor, so the cat does not rise or sink
    // between basket and path.
    cat->walkPath = Path("Cat Walk", root,
                         {{-0.6f, kFloor + 0.3f, -2.2f}, {2.5f, kFloor + 0.3f, -2.4f}, {5.6f, kFloor + 0.3f, -2.2f}});
    cat->sleepLoc = bed;
    BindScale(speed, cat);
    catObject->SetActive(true);
}

// --- Penthouse ---------------------------------------------------------------------------------

using PenthouseState = PenthouseMainCharacterController::State;

// The place of a pastime (feet on the walking line) and the path from a seat to it, both under
// the place, in its space.
SimplePath* PathToPlace(Transform* place, Transform* seat, float dip) {
    // The plain difference is correct only while seat and place share a parent and the place is
    // neither turned nor scaled. For the TV seat at -2.2 and the easel place at -4.5 it gives 2.3,
    // so the path runs from x 2.3 through 1.15, shifted by dip in z, to the place's own origin.
    const Vector3 from = seat->localPosition() - place->localPosition();
    return Path("From " + seat->sceneObject()->name(), place,
                {from, Vector3(from.x * 0.5f, 0.0f, dip), Vector3::zero()});
}

// Adds the penthouse's five pastimes. Sofa and screen are loaded only as requirements and keep
// their positions; easel, piano and telescope are moved beside their places on the walking line.
void Penthouse(SceneObject* env) {
    Transform* root = env->transform();
    auto* sofa = Engine::Resources::Load<LivingItem>("Woman/Living/Penthouse/CornerSofa");
    auto* screen = Engine::Resources::Load<LivingItem>("Woman/Living/Penthouse/WallScreen");
    auto* easel = Engine::Resources::Load<LivingItem>("Woman/Living/Penthouse/Easel");
    auto* piano = Engine::Resources::Load<LivingItem>("Woman/Living/Penthouse/GrandPiano");
    auto* telescope = Engine::Resources::Load<LivingItem>("Woman/Living/Penthouse/Telescope");
    Refit(env, easel, {-5.4f, kFloor + 1.1f, 0.4f}, {0.9f, 2.2f, 0.2f});
    Refit(env, piano, {3.9f, kFloor + 0.6f, 0.8f}, {1.6f, 1.2f, 1.2f});
    Refit(env, telescope, {5.6f, kFloor + 1.0f, 0.6f}, {0.35f, 2.0f, 0.35f});

    PlayerAvatar* avatar = env->GetComponentInChildren<PlayerAvatar>(true);
    if (!avatar) return;
    SceneObject* body = avatar->sceneObject();
    // The same x as the Book Seat below, so she starts on one of the seats.
    body->transform()->SetLocalPosition(Spot(0.2f));
    auto* speed = Child("Speed", root)->AddComponent<RoomSpeedUpListener>();
    SimplePathMover* mover = Mover(body, speed, 2.2f);
    Animator* animator = Animate(body, "Woman/Penthouse", speed);
    auto* character = body->AddComponent<PenthouseMainCharacter>();
    character->animator = animator;
    character->remote = Box("Remote", body->transform(), {0.4f, 1.8f, -0.45f}, {0.12f, 0.4f, 0.1f}, kDark)->sceneObject();
    character->brush = Box("Brush", body->transform(), {-0.45f, 2.3f, -0.45f}, {0.08f, 0.7f, 0.08f}, Palette::Gold)->sceneObject();
    character->book = Box("Book", body->transform(), {0.35f, 1.7f, -0.45f}, {0.5f, 0.35f, 0.1f}, Palette::Gold)->sceneObject();
    // Called once the props are assigned, so that the character starts out in her walking state
    // with all of them known.
    character->Walk();

    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<PenthouseMainCharacterController>();
    stage->mainCharacter = character;
    stage->mover = mover;
    stage->activityInterval = {5.0f, 10.0f};
    // Ties a state to the item it requires. The data field is a list, though each state gets a
    // single item here.
    auto needs = [&](PenthouseState state, LivingItem* item) {
        PenthouseMainCharacterController::StateProperties entry;
        entry.state = state;
        entry.data.emplace_back(item);
        stage->stateProperties.push_back(entry);
    };
    needs(PenthouseState::TV, screen);
    needs(PenthouseState::Book, sofa);
    needs(PenthouseState::Draw, easel);
    needs(PenthouseState::Piano, piano);
    needs(PenthouseState::Telescope, telescope);

    Transform* tvSeat = Child("TV Seat", root, Spot(-2.2f))->transform();
    Transform* bookSeat = Child("Book Seat", root, Spot(0.2f))->transform();
    Transform* drawPlace = Child("Easel Place", root, Spot(-4.5f))->transform();
    Transform* pianoPlace = Child("Piano Place", root, Spot(3.6f))->transform();
    Transform* telescopePlace = Child("Telescope Place", root, Spot(4.8f))->transform();
    // The pairs hold pointers to the stage's own groups, so the loop fills those and not copies.
    // Two seats and three places give six paths; each lies under its destination, and the seats
    // and places must exist first.
    for (auto [group, seat] : {std::pair{&stage->tvGroup, tvSeat}, std::pair{&stage->bookGroup, bookSeat}}) {
        group->point = seat;
        group->drawPath = PathToPlace(drawPlace, seat, -0.5f);
        group->pianoPath = PathToPlace(pianoPlace, seat, -0.5f);
        group->telescopePath = PathToPlace(telescopePlace, seat, -0.5f);
    }
    // Makes a bubble spawner for one pastime. It does not start by itself, otherwise all five
    // would send bubbles from the same body at once; the stage holds each one to start it when its
    // pastime begins.
    auto loop = [&](const char* name) {
        auto* spawner = Child(std::string(name) + " Bubbles", root)->AddComponent<EmojiAutoSpawner>();
        spawner->playOnEnable = false;
        spawner->spawnInterval = {1.5f, 3.0f};
        spawner->emoji = Bubble(body, "Default", 4.9f);
        BindScale(speed, spawner);
        return spawner;
    };
    stage->tvEmoji = loop("TV");
    stage->bookEmoji = loop("Book");
    stage->drawEmoji = loop("Draw");
    stage->pianoEmoji = loop("Piano");
    stage->telescopeEmoji = loop("Telescope");
    BindScale(speed, stage);
}

}  // namespace

// Looks up the two environments by their registered names and edits what it finds. The transform
// argument is unused, because everything new is added below the environments themselves.
void BuildWomanStages(Transform*) {
    if (SceneObject* living = RoomTemplates::Find("Woman/Living/LivingRoom/Environment")) LivingRoom(living);
    if (SceneObject* penthouse = RoomTemplates::Find("Woman/Living/Penthouse/Environment")) Penthouse(penthouse);
}

}  // namespace WomanLivingStageBuilders

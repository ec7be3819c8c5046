/*
 * Assembles three rooms out of code, a bar, a beach walk and a red carpet, and registers each
 * under its room name. Each builder creates an environment, adds the stage component to its root,
 * then puts scenery and actors below it and hands their components to the stage. The environment's
 * speed listener drives what stands in the room, while the pooled figures carry a listener of
 * their own. The bar and the red carpet share one pool object outside their rooms; the beach keeps
 * its scenery templates inside its own root. Many positions depend on one another, so moving a
 * prop often means moving a path or locator too.
 */
#include "content/scenes/WomanLeisureStageBuilders.h"

#include <string>
#include <utility>
#include <vector>

#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "economy/world/World.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/math/Quaternion.h"
#include "platform/render/ParticleSystem.h"
#include "platform/runtime/Any.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/stage/AttachingObject.h"
#include "presentation/stage/SimplePath.h"
#include "stages/woman/BarStage.h"
#include "stages/woman/BeachWalkStage.h"
#include "stages/woman/RedCarpetStage.h"

namespace WomanLeisureStageBuilders {
namespace {

using Engine::Color;
using Engine::Quaternion;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;

namespace Kit = StageKit;

using Kit::kFloor;

// Facing the camera (the view looks along +z).
const Quaternion kTowardsView = Quaternion::Euler({0.0f, 180.0f, 0.0f});

// --- Bar ---------------------------------------------------------------------------------------

const Color kCounter{0.42f, 0.25f, 0.16f, 1.0f};
const Color kStool{0.25f, 0.25f, 0.3f, 1.0f};
const Color kGlass{0.75f, 0.9f, 0.95f, 1.0f};

// A guest's body: the figure, its own speed-up listener (a pool template finds its room only once
// spawned), its mover and animator, the hand that holds a glass and the arms that carry a gift.
BarPersonAvatar* GuestTemplate(Transform* pool, const std::string& name, const Color& color, bool female) {
    SceneObject* body = Kit::Actor(pool, name, Vector3::zero(), color);
    auto* speed = body->AddComponent<RoomSpeedUpListener>();
    auto* avatar = body->AddComponent<BarPersonAvatar>();
    avatar->isFemale = female;
    // The mover and the animator take the body's own listener, not a room's, because the template
    // stands under the pool and belongs to no room yet.
    Kit::Mover(body, speed, 2.6f);
    Kit::Animate(body, female ? "Woman/BarGuestFemale" : "Woman/BarGuest", speed);
    // The hand and the arms are empty points marked by a component. Their negative z puts what
    // they hold in front of the figure.
    Kit::Child("Hand", body->transform(), {0.45f, 1.2f, -0.35f})->AddComponent<BarDrinkLocator>();
    Kit::Child("Arms", body->transform(), {0.0f, 1.1f, -0.5f})->AddComponent<BarGiftLocator>();
    return avatar;
}

// A seat: its stool, the place and facing of the seated guest, the glass, and the walk from the
// door (walked back to leave).
BarGuySitting* Seat(Transform* root, const std::string& name, float x, float z, std::vector<Vector3> approach) {
    SceneObject* object = Kit::Child(name, root);
    Kit::Box(name + " Stool", root, {x, kFloor + 0.35f, z + 0.1f}, {0.6f, 0.7f, 0.5f}, kStool);
    auto* seat = object->AddComponent<BarGuySitting>();
    seat->animController = Engine::Resources::Load<Engine::Animation::RuntimeAnimatorController>("Stages/Woman/BarGuest");
    seat->animControllerFemale =
        Engine::Resources::Load<Engine::Animation::RuntimeAnimatorController>("Stages/Woman/BarGuestFemale");
    // The seat itself becomes the last waypoint. The counter seat at x -4.2 gets (-7.5, -1.6),
    // (-4.2, -1.6) and (-4.2, -0.1) in x and z: along the front row first, then straight in to the
    // stool.
    approach.push_back({x, kFloor, z});
    // The list is moved into the path, so it must not be read after this line.
    seat->inPath = Kit::Path(name + " Walk", root, std::move(approach));
    // Both directions share one path object; a change to its points changes the arrival and the
    // departure alike.
    seat->outPath = seat->inPath;
    // The same point as the path's last waypoint, so that the guest sits down where the walk ends.
    // Keep the two equal when moving a seat.
    seat->sitLoc = Kit::Locator(name + " Place", root, {x, kFloor, z});
    // The drink's box hangs below an object of its own, which gives the seat a single handle for
    // the whole glass.
    SceneObject* glass = Kit::Child(name + " Glass", object->transform());
    Kit::Box("Drink", glass->transform(), Vector3::zero(), {0.16f, 0.3f, 0.16f}, kGlass);
    seat->drink = glass;
    return seat;
}

// Builds the bar in dependency order: scenery, the stage on the root, the guest templates and
// seats, then the bartender, the woman with her friend, the gift giver and the guitar player.
// Templates go below the pool, everything else below the returned root.
SceneObject* Bar(Transform* holder, Transform* pool) {
    Kit::Env env = Kit::Environment(holder, "Woman/Social/Env3", Color(0.24f, 0.16f, 0.14f, 1.0f), Color(0.42f, 0.2f, 0.3f, 1.0f));
    Transform* root = env.root->transform();
    // The shelves of bottles behind the counter, the counter, the corner table, the door.
    Kit::Box("Shelf", root, {-1.8f, kFloor + 3.0f, 2.3f}, {7.0f, 0.15f, 0.5f}, kCounter);
    // The colours repeat every three bottles. The nine centres run from x -5.0 to 1.4 in steps of
    // 0.8, inside the shelf's -5.3 to 1.7, and the bottles' lower edge at 3.075 above the floor is
    // exactly the top of the shelf.
    const Color bottles[] = {Color(0.2f, 0.55f, 0.3f, 1.0f), Color(0.75f, 0.5f, 0.15f, 1.0f), Color(0.55f, 0.15f, 0.2f, 1.0f)};
    for (int i = 0; i < 9; ++i)
        Kit::Box("Bottle " + std::to_string(i), root, {-5.0f + 0.8f * static_cast<float>(i), kFloor + 3.45f, 2.2f},
                 {0.25f, 0.75f, 0.25f}, bottles[i % 3]);
    Kit::Box("Counter", root, {-1.8f, kFloor + 0.65f, 0.9f}, {7.4f, 1.3f, 0.8f}, kCounter);
    // Overlaps the counter by 0.01 (its lower edge is at 1.29, the counter's top at 1.3), so no
    // gap shows between them.
    Kit::Box("Counter Top", root, {-1.8f, kFloor + 1.35f, 0.9f}, {7.6f, 0.12f, 1.0f}, Palette::Darker(kCounter, 0.3f));
    // Centred between the two table seats at x 4.7 and 6.0 further down.
    Kit::Box("Corner Table", root, {5.35f, kFloor + 0.55f, -1.4f}, {1.0f, 1.1f, 0.8f}, kCounter);
    Kit::Box("Door", root, {-6.2f, kFloor + 1.8f, 2.4f}, {1.0f, 3.6f, 0.1f}, Color(0.16f, 0.1f, 0.08f, 1.0f));
    // A low platform under the spot where the guitar player's walk ends, x -4.9 and z -2.0.
    Kit::Box("Music Corner", root, {-4.9f, kFloor + 0.05f, -2.0f}, {1.6f, 0.1f, 1.0f}, Palette::Social);

    // On the root: every actor below finds it as the nearest stage above.
    auto* stage = env.root->AddComponent<BarStage>();
    // The scaled property is passed by name, so this string has to follow any renaming in the
    // stage.
    Kit::BindScale(env.speed, stage, "TimeScale");
    // Placed over the woman, who stands at x 2.5.
    stage->heartFX = Kit::Effect("Hearts", root, {2.4f, kFloor + 2.5f, -0.8f});
    stage->heartFX->startLifetime = 1.2f;
    // The effect is handed to the room's listener as well as to the stage, so that the room's
    // speed reaches its particles too.
    env.speed->targetParticles.emplace_back(stage->heartFX);

    const Color men[] = {Color(0.25f, 0.4f, 0.7f, 1.0f), Color(0.3f, 0.55f, 0.35f, 1.0f), Color(0.45f, 0.35f, 0.6f, 1.0f)};
    const Color women[] = {Color(0.85f, 0.35f, 0.55f, 1.0f), Color(0.95f, 0.6f, 0.2f, 1.0f)};
    // The loop bounds repeat the array sizes by hand; adding a colour adds no guest until the
    // bound is raised with it.
    for (int i = 0; i < 3; ++i) stage->maleAvatars.emplace_back(GuestTemplate(pool, "Bar Guest Man " + std::to_string(i), men[i], false));
    for (int i = 0; i < 2; ++i)
        stage->femaleAvatars.emplace_back(GuestTemplate(pool, "Bar Guest Woman " + std::to_string(i), women[i], true));

    // Counter seats from the door along the front row; the corner table's seats from the right.
    int n = 0;
    // The counter n runs on through both loops, so the names are Counter Seat 0 to 2 and Table
    // Seat 3 and 4, without a repeated number.
    for (float x : {-4.2f, -2.6f, -1.0f}) {
        // The seats at z -0.1 lie in front of the counter, whose front edge is at z 0.5. The
        // approach row at z -1.6 keeps arriving guests clear of those already seated.
        stage->sittersAtBar.emplace_back(Seat(root, "Counter Seat " + std::to_string(n++), x, -0.1f,
                                              {{-7.5f, kFloor, -1.6f}, {x, kFloor, -1.6f}}));
    }
    for (float x : {4.7f, 6.0f}) {
        // The same pattern mirrored: in at x 7.6, along z -2.4, then back to the seat at z -1.5.
        stage->sittersOffBar.emplace_back(Seat(root, "Table Seat " + std::to_string(n++), x, -1.5f,
                                               {{7.6f, kFloor, -2.4f}, {x, kFloor, -2.4f}}));
    }

    // The bartender behind the counter.
    SceneObject* tenderObject = Kit::Actor(root, "Bartender", {-2.0f, kFloor, 1.7f}, Color(0.15f, 0.15f, 0.18f, 1.0f));
    auto* tender = tenderObject->AddComponent<BarTender>();
    auto* tenderBody = tenderObject->AddComponent<BarPersonAvatar>();
    Kit::Mover(tenderObject, env.speed, 2.2f);
    Kit::Animate(tenderObject, "Woman/BarTender", env.speed);
    tender->avatar = tenderBody;
    // The path's range from -5.2 to 1.4 covers the three cleaning spots below, which share its z.
    // A spot outside this range would lie off the walk.
    tender->walkPath = Kit::Path("Behind The Counter", root, {{-5.2f, kFloor, 1.7f}, {1.4f, kFloor, 1.7f}});
    SceneObject* cloth = Kit::Child("Cloth", tenderObject->transform(), {0.5f, 1.3f, -0.5f});
    Kit::Box("Rag", cloth->transform(), Vector3::zero(), {0.4f, 0.08f, 0.3f}, Palette::Career);
    tender->cloth = cloth;
    for (float x : {-4.6f, -0.2f, 1.0f}) {
        // The three locators share one name; the bartender tells them apart by their places in its
        // list.
        Transform* spot = Kit::Locator("Clean Spot", root, {x, kFloor, 1.7f});
        spot->SetRotation(kTowardsView);
        tender->cleanLocs.emplace_back(spot);
    }
    stage->bartender = tender;

    // The woman and her friend at the counter's end; the woman's bubbles alternate with her friend's.
    SceneObject* womanObject = Kit::Player(root, RoomType::Social, AvatarBuilder::Figure::Woman, {2.5f, kFloor, 0.3f});
    auto* woman = womanObject->AddComponent<BarWoman>();
    woman->animator = Kit::Animate(womanObject, "Woman/BarWoman", env.speed);
    // Her bubble starts with the same category as emojiCategoryTalk; emojiCategoryShy names the
    // other one she holds.
    woman->emoji = Kit::Bubble(womanObject, "SocialTalk", 4.9f, 1.4f);
    woman->emojiCategoryTalk.name = "SocialTalk";
    woman->emojiCategoryShy.name = "BarLovely";
    stage->woman = woman;
    SceneObject* friendObject = Kit::Actor(root, "Friend", {3.7f, kFloor, 0.4f}, Color(0.6f, 0.3f, 0.7f, 1.0f));
    stage->womanFriend = friendObject->AddComponent<BarWomanFriend>();
    Kit::Animate(friendObject, "Woman/BarFriend", env.speed);
    auto* talk = friendObject->AddComponent<EmojiAutoSpawner>();
    // In this mode the spawner is given two bubbles, the woman's as the first and the friend's as
    // the second. The woman's must therefore exist before this block runs.
    talk->spawnType = EmojiAutoSpawner::SpawnType::Conversation;
    talk->spawnInterval = {0.6f, 1.4f};
    talk->emoji = woman->emoji;
    // Set lower than the woman's bubble, 3.1 against 4.9, as the friend is an ordinary actor
    // figure and not the player's avatar.
    talk->secondaryEmoji = Kit::Bubble(friendObject, "SocialTalk", 3.1f, 1.4f);
    Kit::BindScale(env.speed, talk);

    // The gift giver: a man from the guests' templates, walking up to her and back to the door.
    SceneObject* giverObject = Kit::Child("Gift Giver", root);
    // The giver object gets no figure, mover or animator here, only the controller and the paths
    // for the man who plays the part.
    auto* giver = giverObject->AddComponent<BarGuyGift>();
    giver->animController = Engine::Resources::Load<Engine::Animation::RuntimeAnimatorController>("Stages/Woman/BarGiftGiver");
    // The walk ends at x 1.2, which leaves 1.3 between the man and the woman at 2.5.
    giver->inPath = Kit::Path("Gift Walk", root, {{-7.5f, kFloor, -2.0f}, {0.2f, kFloor, -1.3f}, {1.2f, kFloor, -0.8f}});
    giver->outPath = giver->inPath;
    giver->emojiSpawner = Kit::Bubble(giverObject, "TalkWithLove", 3.2f, 1.4f);
    // The bubble hangs on the giver object, which is created without a position, and not on a
    // walking body. Its place is therefore given in room terms, above the end of the walk, and has
    // to move with that last waypoint.
    giver->emojiSpawner->transform()->SetLocalPosition({1.2f, kFloor + 3.2f, -1.2f});
    SceneObject* giftObject = Kit::Child("Gift", giverObject->transform());
    auto* gift = giftObject->AddComponent<BarGift>();
    SceneObject* roses = Kit::Child("Roses", giftObject->transform());
    Kit::Box("Bouquet", roses->transform(), Vector3::zero(), {0.35f, 0.55f, 0.2f}, Color(0.9f, 0.15f, 0.25f, 1.0f));
    SceneObject* box = Kit::Child("Present", giftObject->transform());
    Kit::Box("Wrapped", box->transform(), Vector3::zero(), {0.45f, 0.4f, 0.3f}, Palette::Gold);
    // Roses and present are both built at the gift's origin, so they overlap if shown together.
    // Each has its own object and can be switched separately.
    gift->subObjects = {Ref<SceneObject>(roses), Ref<SceneObject>(box)};
    giver->giftObject = gift;
    // A range for the wait before the next man, from 1 to 4.
    giver->startNewGuyDelayRange = {1.0f, 4.0f};
    stage->giftGuy = giver;

    // The guitar player waits past the door until the room runs faster.
    SceneObject* guitarObject = Kit::Actor(root, "Guitar Player", {-8.5f, kFloor, -2.0f}, Color(0.2f, 0.2f, 0.2f, 1.0f));
    auto* guitar = guitarObject->AddComponent<BarGuyGuitar>();
    auto* guitarBody = guitarObject->AddComponent<BarPersonAvatar>();
    Kit::Mover(guitarObject, env.speed, 2.6f);
    Kit::Animate(guitarObject, "Woman/BarGuitar", env.speed);
    Kit::Box("Guitar", guitarObject->transform(), {0.0f, 1.0f, -0.4f}, {0.9f, 0.35f, 0.12f}, Color(0.75f, 0.45f, 0.2f, 1.0f));
    guitar->avatar = guitarBody;
    // Starts exactly where the player was placed and ends at the Guitar Place locator, so neither
    // end of the walk makes him jump.
    guitar->inPath = Kit::Path("Guitar Walk", root, {{-8.5f, kFloor, -2.0f}, {-4.9f, kFloor, -2.0f}});
    guitar->guitarLoc = Kit::Locator("Guitar Place", root, {-4.9f, kFloor, -2.0f});
    guitar->guitarLoc->SetRotation(kTowardsView);
    // Hearts for the guitar get a point of their own above him, apart from the stage's heart
    // effect over the woman.
    guitar->heartLoc = Kit::Locator("Guitar Hearts", root, {-4.9f, kFloor + 3.0f, -2.2f});
    guitar->emojiSpawner = Kit::Bubble(guitarObject, "Like", 3.2f, 1.4f);
    stage->guitarGuy = guitar;
    return env.root;
}


// --- Beach walk --------------------------------------------------------------------------------

const Color kSand{0.93f, 0.84f, 0.6f, 1.0f};
const Color kSea{0.2f, 0.55f, 0.8f, 1.0f};

// A piece of scenery: its ground slab of `width` and what stands on it, a template below `holder`.
BeachWalkModule* Module(Transform* holder, const std::string& name, BeachWalkStage::ModuleType type, float width,
                        float weight, const Color& ground, float depth = 0.5f) {
    SceneObject* object = Kit::Child(name, holder);
    // The module's width and the ground slab's width come from the same argument. With a spacing
    // of zero this is what makes neighbouring pieces meet without gap or overlap.
    auto* module = object->AddComponent<BeachWalkModule>();
    module->moduleType = type;
    module->width = width;
    module->weight = weight;
    // The same margin for every piece, whether or not it holds a trigger.
    module->triggerExtraWidth = 1.0f;
    Kit::Box("Ground", object->transform(), Vector3::zero(), {width, depth, 2.0f}, ground);
    return module;
}

// Builds the beach: the woman on a fixed line, a set of inactive scenery templates, and two groups
// that tell the stage where sea and sand pieces go and which type each takes.
SceneObject* BeachWalk(Transform* holder) {
    Kit::Env env = Kit::Environment(holder, "Woman/Social/Env2", kSand, Color(0.62f, 0.84f, 0.97f, 1.0f));
    Transform* root = env.root->transform();
    auto* stage = env.root->AddComponent<BeachWalkStage>();
    Kit::BindScale(env.speed, stage, "TimeScale");

    // The woman crosses the room on a line in front of the scenery, from its right edge to its left,
    // and is put back to the right with the scenery still in view; the room's camera stays.
    stage->moveRange = {-6.5f, 6.5f};
    SceneObject* womanObject = Kit::Player(root, RoomType::Social, AvatarBuilder::Figure::Woman, {6.5f, kFloor, -1.2f});
    auto* woman = womanObject->AddComponent<BeachWalkWoman>();
    woman->animator = Kit::Animate(womanObject, "Woman/BeachWalker", env.speed);
    stage->woman = woman;
    // Carries the y and z of her starting place; only x differs, as the line runs the whole width.
    stage->womanLineLocator = Kit::Locator("Walk Line", root, {0.0f, kFloor, -1.2f});
    auto* talk = womanObject->AddComponent<EmojiAutoSpawner>();
    talk->emoji = Kit::Bubble(womanObject, "SocialTalk", 4.9f, 1.4f);
    talk->spawnInterval = {1.5f, 3.0f};
    Kit::BindScale(env.speed, talk);

    // The templates: sand with nothing, towels and an umbrella, a palm, shells that gleam as she
    // passes them; open sea, a sailing boat, a rock.
    SceneObject* templates = Kit::Child("Module Templates", root);
    // Switched off before the templates are added below it, so that the originals never show in
    // the room.
    templates->SetActive(false);
    stage->modulePrefabParent = templates->transform();
    using Type = BeachWalkStage::ModuleType;
    // Plain sand has weight 3 against 1 for each of the three decorated pieces, half of the sand's
    // total of 6. The sea below has 3 of 5 for plain water.
    Module(templates->transform(), "Sand", Type::Sand, 4.0f, 3.0f, kSand);
    BeachWalkModule* umbrella = Module(templates->transform(), "Sand Umbrella", Type::Sand, 6.0f, 1.0f, kSand);
    // Parts are placed from the slab's centre, and sand reaches 0.25 above it. The pole spans 0.1
    // to 2.9, so its foot is sunk in the sand and its top is inside the shade.
    Kit::Box("Pole", umbrella->transform(), {0.0f, 1.5f, 0.2f}, {0.1f, 2.8f, 0.1f}, Kit::kWhite);
    Kit::Box("Shade", umbrella->transform(), {0.0f, 2.9f, 0.2f}, {2.6f, 0.3f, 1.2f}, Color(0.9f, 0.25f, 0.3f, 1.0f));
    // The towel's lower edge at 0.255 lies just above the sand at 0.25, which keeps the two
    // surfaces from coinciding.
    Kit::Box("Towel", umbrella->transform(), {1.4f, 0.28f, -0.2f}, {1.6f, 0.05f, 0.7f}, Palette::Social);
    BeachWalkModule* palm = Module(templates->transform(), "Sand Palm", Type::Sand, 5.0f, 1.0f, kSand);
    Kit::Box("Trunk", palm->transform(), {0.0f, 2.2f, 0.6f}, {0.35f, 4.2f, 0.35f}, Color(0.5f, 0.35f, 0.2f, 1.0f));
    Kit::Box("Leaves", palm->transform(), {0.0f, 4.4f, 0.6f}, {2.8f, 0.5f, 1.0f}, Palette::Health);
    BeachWalkModule* shells = Module(templates->transform(), "Sand Shells", Type::Sand, 3.0f, 1.0f, kSand);
    Kit::Box("Shell", shells->transform(), {0.0f, 0.35f, -0.5f}, {0.4f, 0.2f, 0.3f}, Color(0.98f, 0.8f, 0.85f, 1.0f));
    SceneObject* gleam = Kit::Child("Gleam", shells->transform(), {0.0f, 0.8f, -0.6f});
    Kit::Box("Glint", gleam->transform(), Vector3::zero(), {0.5f, 0.5f, 0.05f}, Palette::Gold);
    // The gleam starts hidden; the trigger's bindings below show and hide it.
    gleam->SetActive(false);
    auto* trigger = Kit::Child("Shell Trigger", shells->transform())->AddComponent<BeachWalkTrigger>();
    // The bindings call members by name with a boxed argument, so the strings must match the
    // targets. Firing shows the gleam and marks the trigger as triggered; the reset hides the
    // gleam again.
    trigger->onTrigger.Bind(Ref<Engine::Object>(gleam), "SetActive", Engine::Any(true));
    trigger->onTrigger.Bind(Ref<Engine::Object>(trigger), "IsTriggered", Engine::Any(true));
    trigger->onTriggerReset.Bind(Ref<Engine::Object>(gleam), "SetActive", Engine::Any(false));
    // The water slab is 1.4 deep and so reaches 0.7 above its centre. The hull starts at 0.65 and
    // the stone at 0.45, so both sit a little below the surface and do not float above it.
    Module(templates->transform(), "Sea", Type::Water, 6.0f, 3.0f, kSea, 1.4f);
    BeachWalkModule* boat = Module(templates->transform(), "Sea Boat", Type::Water, 6.0f, 1.0f, kSea, 1.4f);
    Kit::Box("Hull", boat->transform(), {0.0f, 0.9f, 0.0f}, {2.2f, 0.5f, 0.6f}, Kit::kWhite);
    Kit::Box("Sail", boat->transform(), {0.2f, 2.0f, 0.0f}, {0.9f, 1.8f, 0.1f}, Color(0.98f, 0.95f, 0.85f, 1.0f));
    BeachWalkModule* rock = Module(templates->transform(), "Sea Rock", Type::Water, 4.0f, 1.0f, kSea, 1.4f);
    Kit::Box("Stone", rock->transform(), {0.5f, 0.9f, 0.0f}, {1.4f, 0.9f, 0.8f}, Color(0.45f, 0.45f, 0.48f, 1.0f));

    // The sea behind, the sand in front: each group's live modules lie at its parent's y and z.
    BeachWalkModuleGroup sea;
    // The slabs are 2.0 deep in z: the sea covers 0.6 to 2.6 and the sand -1.4 to 0.6, so they
    // meet at 0.6. Moving one parent opens a gap or makes them overlap.
    sea.parent = Kit::Locator("Sea Modules", root, {0.0f, kFloor - 0.2f, 1.6f});
    sea.moduleType = Type::Water;
    sea.spacingRange = {0.0f, 0.0f};
    BeachWalkModuleGroup sand;
    // Lowered by 0.25, half the sand's thickness, so that its surface comes out exactly at kFloor,
    // where the woman's feet are.
    sand.parent = Kit::Locator("Sand Modules", root, {0.0f, kFloor - 0.25f, -0.4f});
    sand.moduleType = Type::Sand;
    sand.spacingRange = {0.0f, 0.0f};
    // The groups are local values and go into the list as copies, so they must be complete before
    // this line.
    stage->moduleGroups = {sea, sand};
    return env.root;
}

// --- Red carpet --------------------------------------------------------------------------------

const Color kCarpet{0.75f, 0.08f, 0.12f, 1.0f};

// A fan: the figure with its own speed-up listener (found once spawned), mover, animator and the
// hand the sign props go to.
RedCarpetFan* FanTemplate(Transform* pool, const std::string& name, const Color& color, bool female) {
    SceneObject* body = Kit::Actor(pool, name, Vector3::zero(), color);
    auto* speed = body->AddComponent<RoomSpeedUpListener>();
    auto* fan = body->AddComponent<RedCarpetFan>();
    fan->isFemale = female;
    // The fan keeps its mover and animator as fields, which the bar's guests are not given here.
    fan->mover = Kit::Mover(body, speed, 2.4f);
    fan->animator = Kit::Animate(body, female ? "Woman/RedCarpetFanFemale" : "Woman/RedCarpetFan", speed);
    // The name is a key: the book and the pen look for their parent by it. The star has a hand of
    // the same name.
    Kit::Locator("Sign Hand", body->transform(), {-0.5f, 1.2f, -0.45f});
    return fan;
}

// Builds the carpet and press wall, the star, the fan templates with their two paths, the signing
// props and the fireworks, and returns the root with the stage on it.
SceneObject* RedCarpet(Transform* holder, Transform* pool) {
    Kit::Env env = Kit::Environment(holder, "Woman/Social/Env5", Color(0.2f, 0.18f, 0.22f, 1.0f), Color(0.12f, 0.1f, 0.16f, 1.0f));
    Transform* root = env.root->transform();
    Kit::Box("Carpet", root, {0.0f, kFloor + 0.02f, -0.6f}, {13.5f, 0.05f, 2.4f}, kCarpet);
    Kit::Box("Press Wall", root, {-0.5f, kFloor + 2.2f, 2.2f}, {9.0f, 4.4f, 0.1f}, Color(0.95f, 0.93f, 0.88f, 1.0f));
    // Even logos hang low and odd ones high: logo 0 is at x -4.2 and 1.6 above the floor, logo 1
    // at x -3.15 and 3.0, in gold.
    for (int i = 0; i < 8; ++i)
        Kit::Box("Press Logo " + std::to_string(i), root, {-4.2f + 1.05f * static_cast<float>(i), kFloor + 2.2f + (i % 2 ? 0.8f : -0.6f), 2.1f},
                 {0.6f, 0.35f, 0.05f}, i % 2 ? Palette::Gold : Palette::Social);
    for (float x : {-5.8f, 4.6f}) {
        Kit::Box("Rope Post", root, {x, kFloor + 0.5f, -2.1f}, {0.15f, 1.0f, 0.15f}, Palette::Gold);
    }
    // Length and centre follow from the two posts: 4.6 - (-5.8) = 10.4, with the middle at -0.6.
    // Moving a post means working both out again.
    Kit::Box("Rope", root, {-0.6f, kFloor + 0.85f, -2.1f}, {10.4f, 0.06f, 0.06f}, Color(0.55f, 0.05f, 0.1f, 1.0f));

    auto* stage = env.root->AddComponent<RedCarpetStage>();
    Kit::BindScale(env.speed, stage, "TimeScale");

    // The star: the player's figure, her bubbles looping while she does not sign.
    SceneObject* starObject = Kit::Player(root, RoomType::Social, AvatarBuilder::Figure::Woman, {-1.0f, kFloor, -0.4f});
    auto* star = starObject->AddComponent<RedCarpetMain>();
    star->animator = Kit::Animate(starObject, "Woman/RedCarpetStar", env.speed);
    auto* bubbles = starObject->AddComponent<EmojiAutoSpawner>();
    bubbles->emoji = Kit::Bubble(starObject, "Like", 4.9f, 1.4f);
    bubbles->spawnInterval = {1.0f, 2.5f};
    Kit::BindScale(env.speed, bubbles);
    // The star holds the spawner itself, which is how she can stop her bubbles while she signs.
    star->autoSpawner = bubbles;
    Kit::Locator("Sign Hand", starObject->transform(), {0.6f, 1.6f, -0.5f});
    stage->main = star;

    const Color fans[] = {Color(0.2f, 0.45f, 0.75f, 1.0f), Color(0.3f, 0.6f, 0.35f, 1.0f), Color(0.9f, 0.45f, 0.65f, 1.0f),
                          Color(0.95f, 0.7f, 0.2f, 1.0f)};
    // The index decides the sex: fans 0 and 1 are men, 2 and 3 women.
    for (int i = 0; i < 4; ++i) stage->fanPrefabs.emplace_back(FanTemplate(pool, "Fan " + std::to_string(i), fans[i], i >= 2));
    stage->fanAnimMale = Engine::Resources::Load<Engine::Animation::RuntimeAnimatorController>("Stages/Woman/RedCarpetFan");
    stage->fanAnimFemale = Engine::Resources::Load<Engine::Animation::RuntimeAnimatorController>("Stages/Woman/RedCarpetFanFemale");
    // From the crowd on the right to the star and back behind the rope.
    stage->fanInPath = Kit::Path("Fan In", root, {{7.6f, kFloor, -1.6f}, {2.5f, kFloor, -1.4f}, {0.6f, kFloor, -1.0f}});
    // Begins at the last point of the way in, so a fan turns round on the spot. The way back runs
    // at z -2.6, on the other side of the rope at -2.1, and keeps leaving fans apart from arriving
    // ones.
    stage->fanOutPath = Kit::Path("Fan Out", root, {{0.6f, kFloor, -1.0f}, {2.5f, kFloor, -2.6f}, {7.6f, kFloor, -2.6f}});

    // The autograph book and the pen, handed between the hands named "Sign Hand".
    SceneObject* book = Kit::Child("Autograph Book", root);
    Kit::Box("Cover", book->transform(), Vector3::zero(), {0.45f, 0.55f, 0.08f}, Palette::Career);
    SceneObject* pen = Kit::Child("Pen", root);
    Kit::Box("Pen Body", pen->transform(), Vector3::zero(), {0.06f, 0.4f, 0.06f}, Palette::Gold);
    // Both props go to the same hand, so the pen gets an offset to the side, up and forward;
    // without it the pen would sit inside the book.
    for (auto [object, at] : {std::pair{book, Vector3(0.0f, 0.0f, 0.0f)}, std::pair{pen, Vector3(0.25f, 0.2f, -0.08f)}}) {
        auto* attaching = object->AddComponent<AttachingObject>();
        attaching->parentName = "Sign Hand";
        attaching->localPos = at;
        stage->signObjects.emplace_back(attaching);
    }

    for (float x : {-4.0f, 3.5f}) {
        Engine::Render::ParticleSystem* firework = Kit::Effect("Firework", root, {x, kFloor + 6.0f, 1.0f});
        firework->startLifetime = 1.4f;
        // Each firework goes to the listener for its speed and to the stage, which holds it for
        // playing.
        env.speed->targetParticles.emplace_back(firework);
        stage->fireworkFXs.emplace_back(firework);
    }
    return env.root;
}

}  // namespace

// Builds and registers the three rooms. The pool is created first because two of the builders put
// their templates below it; it stays under the holder, outside any registered room, and must live
// as long as the stages that point into it.
void BuildLeisureStages(Transform* holder) {
    SceneObject* pool = Kit::Child("Woman Leisure Pool Templates", holder);
    RoomTemplates::Register("Woman/Social/Env2", BeachWalk(holder));
    RoomTemplates::Register("Woman/Social/Env3", Bar(holder, pool->transform()));
    RoomTemplates::Register("Woman/Social/Env5", RedCarpet(holder, pool->transform()));
}

}  // namespace WomanLeisureStageBuilders

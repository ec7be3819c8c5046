/*
 * Builds two outing stages of the woman world, a pool and a shopping street, and registers each as
 * a room template. Both start from a frame holding the environment, its floor and the room's
 * speed-up listener; the builder then places blocks, adds actors, and writes the finished spots,
 * paths and components into the stage's fields. Scenery carries the root and listener through the
 * helpers, so what is built with it lands under the same root and is tied to the same speed.
 * Things to be copied later, the companions and the glitter, go under a separate pool node that
 * must exist before the street is built.
 */
#include "content/scenes/WomanOutingStageBuilders.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "components/animation/AnimationStateListeners.h"
#include "components/scene/NavSource.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "stages/woman/ShoppingStage.h"
#include "stages/woman/ShoppingTrip.h"
#include "stages/woman/WomanPoolStage.h"

namespace WomanOutingStageBuilders {
namespace {

using Engine::Color;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using Engine::Animation::Animator;

// Heights in both scenes are offsets from this level, and figures are placed with their origin on
// it.
constexpr float kGround = StageKit::kFloor;

Color Rgb(float r, float g, float b) { return Color(r, g, b, 1.0f); }

// The scene under construction: the environment's root and the room's speed-up listener that
// hurries what moves in it, over the shared stage kit.
struct Scenery {
    // Parent for whatever is built without an explicit one. CompanionTemplate and the glitter
    // effect point it at the pool node instead of an environment.
    Transform* root = nullptr;
    // Null in the sceneries made for pool templates, which have no room yet; Chatter checks for
    // that before binding, while Play and Walks pass it on as it is.
    RoomSpeedUpListener* speed = nullptr;

    // Decides which space a position is in: with a parent given, `at` is local to that parent,
    // otherwise local to the root.
    Transform* Under(Transform* under) const { return under ? under : root; }
    SceneObject* Node(const std::string& name, Vector3 at, Transform* under = nullptr) const {
        return StageKit::Child(name, Under(under), at);
    }
    Transform* Spot(const std::string& name, Vector3 at, Transform* under = nullptr) const {
        return StageKit::Locator(name, Under(under), at);
    }
    Engine::Render::MeshRenderer* Block(const std::string& name, Vector3 at, Vector3 size, const Color& color,
                                        Transform* under = nullptr) const {
        return StageKit::Box(name, Under(under), at, size, color);
    }
    // Paths always hang from the root, so their points are in the environment's space and not
    // relative to the actor that walks them.
    SimplePath* Route(const std::string& name, std::vector<Vector3> points) const {
        return StageKit::Path(name, root, std::move(points));
    }
    // Takes the controller's name without its folder: "PoolWoman" becomes "Woman/PoolWoman".
    Animator* Play(SceneObject* actor, const std::string& controller) const {
        return StageKit::Animate(actor, "Woman/" + controller, speed);
    }
    SimplePathMover* Walks(SceneObject* actor, float moveSpeed) const { return StageKit::Mover(actor, speed, moveSpeed); }
    EmojiSpawner* Anchor(SceneObject* actor, const std::string& category, float height) const {
        return StageKit::Bubble(actor, category, height, 1.5f);
    }
    // A repeating bubble loop on the anchor, started by the stage, at the room's speed.
    EmojiAutoSpawner* Chatter(EmojiSpawner* anchor, float from, float to) const {
        // The loop goes on the anchor's own object, not on the actor, so it stays with the bubble
        // when the anchor is moved to another parent, as the pool friend's is.
        auto* loop = anchor->sceneObject()->AddComponent<EmojiAutoSpawner>();
        loop->emoji = Ref<EmojiSpawner>(anchor);
        loop->spawnInterval = {from, to};
        loop->playOnEnable = false;
        if (speed) StageKit::BindScale(speed, loop);
        return loop;
    }
    // A burst the stage plays when its moment comes, or a steady stream while `looping`.
    Engine::Render::ParticleSystem* Sparkle(const std::string& name, Vector3 at, bool looping, Transform* under = nullptr) const {
        auto* system = StageKit::Effect(name, Under(under), at);
        system->loop = looping;
        system->duration = looping ? 1.0f : 0.5f;
        system->startLifetime = 0.7f;
        // A stream of 8 per second living 0.7 seconds keeps five or six particles in view. At rate
        // 0 a one-shot effect emits nothing over time during its half second.
        system->rateOverTime = looping ? 8.0f : 0.0f;
        return system;
    }
    SceneObject* Person(const std::string& name, Vector3 at, const Color& color) const {
        return StageKit::Actor(root, name, at, color);
    }
};

// The environment of the kit; `groundFrom`..`groundTo` along x stays solid ground (the pool
// leaves a gap for its water).
Scenery Frame(Transform* holder, const std::string& name, const Color& ground, const Color& back, RoomCameraPivot** pivotOut,
              float groundFrom = -6.75f, float groundTo = 6.75f) {
    // The kit lays the floor and back first; the floor is then found by name and resized, so the
    // name "Floor" has to match the kit's.
    StageKit::Env env = StageKit::Environment(holder, name, ground, back);
    Scenery s{env.root->transform(), env.speed};
    if (Transform* floor = s.root->Find("Floor")) {
        // The half-unit slab is centred 0.25 below the ground, which puts its top exactly at
        // kGround. For the pool, -6.75 to 1 gives a centre of -2.875 and a width of 7.75; the
        // defaults give 0 and 13.5.
        floor->SetLocalPosition({0.5f * (groundFrom + groundTo), kGround - 0.25f, 0.0f});
        floor->SetLocalScale({groundTo - groundFrom, 0.5f, 6.0f});
    }
    // Callers that leave the camera alone pass null, as the street does. Otherwise the result is
    // written in every case, as null when the environment has no "Pivot" child.
    if (pivotOut) {
        Transform* pivot = s.root->Find("Pivot");
        *pivotOut = pivot ? pivot->GetComponent<RoomCameraPivot>() : nullptr;
    }
    return s;
}

// --- Pool --------------------------------------------------------------------------------------

const Color kWater = Rgb(0.25f, 0.62f, 0.86f);
const Color kTiles = Rgb(0.88f, 0.9f, 0.92f);

// Scenery comes first, then the stage and camera, then the woman, and after her the friend and the
// waiter, since both are linked to her. The guitar player depends on none of them.
SceneObject* Pool(Transform* holder) {
    RoomCameraPivot* pivot = nullptr;
    // The basin from x 1 to 6 between the decks: the water's top sits a little below them.
    Scenery s = Frame(holder, "Woman/Health/Env4", kTiles, Rgb(0.72f, 0.88f, 0.96f), &pivot, -6.75f, 1.0f);
    // Has to agree with the water block below: its centre at -0.6 plus half its height of 0.5
    // gives the same -0.35. The diving points and the splash are measured from it.
    const float surface = kGround - 0.35f;
    // Covers x 6 to 6.75, closing the ground on the far side of the basin, at the same top height
    // as the left deck.
    s.Block("Deck Right", {6.375f, kGround - 0.25f, 0.0f}, {0.75f, 0.5f, 6.0f}, kTiles);
    s.Block("Water", {3.5f, kGround - 0.6f, 0.0f}, {5.0f, 0.5f, 6.0f}, kWater);
    // Its top at -0.85 meets the underside of the water, so no gap shows between the two.
    s.Block("Basin", {3.5f, kGround - 1.1f, 0.0f}, {5.0f, 0.5f, 6.0f}, Palette::Darker(kWater, 0.3f));
    s.Block("Ladder", {1.25f, kGround + 0.3f, -0.4f}, {0.1f, 1.0f, 0.5f}, Rgb(0.6f, 0.62f, 0.66f));
    s.Block("Lounger", {-3.6f, kGround + 0.35f, 0.2f}, {2.0f, 0.3f, 0.9f}, Rgb(0.95f, 0.95f, 0.95f));
    s.Block("Parasol Pole", {-4.8f, kGround + 1.6f, 0.6f}, {0.1f, 3.2f, 0.1f}, Rgb(0.9f, 0.9f, 0.9f));
    s.Block("Parasol", {-4.8f, kGround + 3.2f, 0.6f}, {2.4f, 0.3f, 1.2f}, Palette::Social);
    s.Block("Bar Counter", {-6.0f, kGround + 0.8f, 1.4f}, {1.2f, 1.6f, 0.8f}, Rgb(0.55f, 0.4f, 0.26f));

    SceneObject* stageObject = s.Node("Stage", Vector3::zero());
    auto* stage = stageObject->AddComponent<WomanPoolStageController>();
    // The stage's own listener tells the time scale and the swimming switch the room's speed.
    auto* speed = stageObject->AddComponent<RoomSpeedUpListener>();
    // The member is bound by its name as text, so renaming it in the stage class means changing
    // the string here too. The same event gets a second receiver further down, the woman's "Swim".
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(stage), "timeScale");

    // The camera glides from the deck view to the water and back.
    SceneObject* target = s.Node("Camera Target", {0.0f, kGround + 2.0f, 0.0f});
    // The room's pivot is given this moving target, so moving the target is what moves the view.
    pivot->dynamicPivot = Ref<Transform>(target->transform());
    auto* camera = stageObject->AddComponent<WomanPoolCameraController>();
    camera->mover = s.Walks(target, 1.5f);
    // A mover normally serves a walking figure; with turning and facing both off, the target
    // slides along its path without rotating.
    camera->mover->SetSelfRotate(false);
    camera->mover->faceForward = false;
    // Starts exactly where the target was placed, so the first glide has no jump. The whole move
    // is small: 0.4 to the right and 0.15 down.
    camera->cameraPath = s.Route("Camera Glide", {{0.0f, kGround + 2.0f, 0.0f}, {0.4f, kGround + 1.85f, 0.0f}});
    stage->cameraController = camera;

    // She starts on the lounger. The same point is the start of her path to the edge and her chair
    // point, so all three must move together.
    SceneObject* womanObject = StageKit::Player(s.root, RoomType::Health, AvatarBuilder::Figure::Woman, {-3.6f, kGround, -0.4f});
    auto* woman = womanObject->AddComponent<WomanPoolMainCharacter>();
    woman->mover = s.Walks(womanObject, 2.0f);
    // Same value as the mover's starting speed above; swimming has its own, slower one.
    woman->walkSpeed = 2.0f;
    woman->swimSpeed = 1.6f;
    woman->animator = s.Play(womanObject, "PoolWoman");
    // Stops at x 0.6, still on the deck, whose edge is at x 1. The jump point at 0.8 is also on
    // the deck, and the next point, at 1.8, is in the water.
    woman->poolPath = s.Route("To The Edge", {{-3.6f, kGround, -0.4f}, {-1.0f, kGround, -1.0f}, {0.6f, kGround, -1.0f}});
    woman->jumpPoint = s.Spot("Jump", {0.8f, kGround, -1.0f});
    // 0.3 lower than the surfacing point at the same x and z, so she comes straight up between the
    // two.
    woman->submergePoint = s.Spot("Under Water", {1.8f, surface - 1.2f, -1.0f});
    woman->emergePoint = s.Spot("Surface", {1.8f, surface - 0.9f, -1.0f});
    // A closed rectangle: the last point repeats the first, so laps can follow one another without
    // a jump. Its x range of 1.8 to 5.4 stays inside the basin's 1 to 6.
    woman->swimPath = s.Route("Lap", {{1.8f, 0.0f, -1.3f}, {5.4f, 0.0f, -1.3f}, {5.4f, 0.0f, -0.6f}, {1.8f, 0.0f, -0.6f}, {1.8f, 0.0f, -1.3f}});
    // This point and the next lie on either side of the deck edge at the same depth, so the climb
    // runs straight across it, beside the ladder block at x 1.25.
    woman->climbUpPoint = s.Spot("Ladder In The Water", {1.5f, surface - 0.9f, -0.6f});
    woman->climbOutPoint = s.Spot("Out Of The Water", {0.6f, kGround, -0.6f});
    woman->chairPoint = s.Spot("Chair", {-3.6f, kGround, -0.4f});
    woman->actionTime = {4.0f, 7.0f};
    EmojiSpawner* herBubble = s.Anchor(womanObject, "Talk", 4.9f);
    woman->autoSpawner = s.Chatter(herBubble, 0.6f, 1.4f);
    SceneObject* glass = s.Node("Glass", {0.45f, 1.2f, -0.5f}, womanObject->transform());
    s.Block("Cocktail", Vector3::zero(), {0.2f, 0.35f, 0.2f}, Rgb(0.95f, 0.45f, 0.55f), glass->transform());
    // Hidden from the start, while the waiter's tray carries a cocktail of the same size and
    // colour that starts visible.
    glass->SetActive(false);
    woman->drink = glass;
    // A child of hers, so the ripples travel with her as she swims. The splash below belongs to
    // the environment and stays at the jump point, at water height.
    woman->particles = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Ripples", Vector3::zero(), true, womanObject->transform()));
    woman->splashParticles = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Splash", {0.8f, surface, -1.0f}, false));
    woman->leftParticles = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Splash Left", {-0.4f, 0.2f, 0.0f}, false, womanObject->transform()));
    woman->rightParticles = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Splash Right", {0.4f, 0.2f, 0.0f}, false, womanObject->transform()));
    // These go to the stage's own listener, not to the room's one held by the scenery.
    for (auto* system : {woman->particles.Get(), woman->splashParticles.Get()}) speed->targetParticles.emplace_back(system);
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(woman), "Swim");
    stage->woman = woman;

    SceneObject* friendObject = s.Person("Friend", {-2.2f, kGround, 0.4f}, Rgb(0.95f, 0.55f, 0.7f));
    auto* buddy = friendObject->AddComponent<WomanPoolFriend>();
    buddy->mover = s.Walks(friendObject, 1.8f);
    buddy->animator = s.Play(friendObject, "PoolFriend");
    buddy->poolPath = s.Route("Friend To The Edge", {{-2.2f, kGround, 0.4f}, {-0.6f, kGround, -0.2f}, {0.3f, kGround, 0.2f}});
    // Both spots are children of the friend and move along with her; the clap spot is 0.4 higher
    // than the talk spot.
    buddy->talkEmojiPoint = s.Spot("Talk Bubble", {0.0f, 3.2f, -0.6f}, friendObject->transform());
    buddy->clapEmojiPoint = s.Spot("Clap Bubble", {0.0f, 3.6f, -0.6f}, friendObject->transform());
    EmojiSpawner* friendBubble = s.Anchor(friendObject, "Like", 3.2f);
    // The anchor is made on the friend and then hung under the talk spot. Its old local offset is
    // kept by this call, so it must be zeroed next, or the bubble would sit about twice as high.
    friendBubble->transform()->SetParent(buddy->talkEmojiPoint.Get(), false);
    friendBubble->transform()->SetLocalPosition(Vector3::zero());
    buddy->autoSpawner = s.Chatter(friendBubble, 0.4f, 0.9f);
    woman->friend_ = buddy;

    SceneObject* waiterObject = s.Person("Waiter", {-6.0f, kGround, 0.6f}, Rgb(0.2f, 0.22f, 0.26f));
    auto* waiter = waiterObject->AddComponent<WomanPoolWaiter>();
    waiter->mover = s.Walks(waiterObject, 1.6f);
    waiter->animator = s.Play(waiterObject, "PoolWaiter");
    // Ends at x -4.4, just under one unit from her chair at -3.6, which is near enough to serve
    // her without standing on her spot.
    waiter->path = s.Route("Waiter Round", {{-6.0f, kGround, 0.6f}, {-5.0f, kGround, -0.2f}, {-4.4f, kGround, -0.9f}});
    waiter->woman = woman;
    waiter->workInterval = {6.0f, 10.0f};
    waiter->drinkActiveTime = {5.0f, 8.0f};
    SceneObject* tray = s.Node("Tray Glass", {0.45f, 1.6f, -0.5f}, waiterObject->transform());
    s.Block("Cocktail", Vector3::zero(), {0.2f, 0.35f, 0.2f}, Rgb(0.95f, 0.45f, 0.55f), tray->transform());
    waiter->drinkObj = tray;
    stage->waitress = waiter;

    SceneObject* guitarObject = s.Person("Guitar Player", {-1.2f, kGround, 1.6f}, Rgb(0.4f, 0.6f, 0.35f));
    auto* guitar = guitarObject->AddComponent<WomanPoolGuitarMan>();
    guitar->animator = s.Play(guitarObject, "PoolGuitarMan");
    SceneObject* instrument = s.Node("Guitar", {0.3f, 1.1f, -0.5f}, guitarObject->transform());
    // One block drawn as the whole guitar (a block named "Body" would draw a pet's body).
    s.Block("Guitar", {0.25f, 0.05f, 0.0f}, {0.9f, 0.35f, 0.12f}, Rgb(0.7f, 0.42f, 0.2f), instrument->transform());
    // He starts without the guitar in view. The block hangs under this node, so switching the node
    // shows or hides the whole instrument.
    instrument->SetActive(false);
    guitar->guitare = instrument;
    guitar->playInterval = {5.0f, 9.0f};
    stage->guitarMan = guitar;
    return s.root->sceneObject();
}


// --- Shopping street ---------------------------------------------------------------------------

const Color kPavement = Rgb(0.7f, 0.7f, 0.72f);

// Gives the woman and the companions the same walking set-up; they differ just in speed, 2.2 for
// her and 2.0 for a companion.
Engine::Navigation::NavMeshAgent* Pedestrian(SceneObject* actor, float speed) {
    auto* agent = actor->AddComponent<Engine::Navigation::NavMeshAgent>();
    agent->speed = speed;
    agent->angularSpeed = 300.0f;
    agent->acceleration = 12.0f;
    // The crowd keeps walkers apart while they slow down near their spots: a spot counts as
    // reached a little early, before that push can hold anyone short of it.
    agent->stoppingDistance = 0.4f;
    // Two walkers touch at 0.5 apart, so waiting and counter spots need to lie further from each
    // other than that.
    agent->radius = 0.25f;
    agent->height = 2.0f;
    return agent;
}

// Walkable floor: a box whose top is the ground, under the stage's floor source.
void Pavement(Scenery& s, Transform* floor, const std::string& name, Vector3 centre, Vector3 size) {
    // The heights in `centre` and `size` are ignored: the slab is always 0.2 thick and centred 0.1
    // below the ground, so its top is at kGround. It has a collider and no visible block; what is
    // seen is the environment's floor.
    SceneObject* slab = s.Node(name, {centre.x, kGround - 0.1f, centre.z}, floor);
    slab->AddComponent<Engine::Physics::BoxCollider>()->size = {size.x, 0.2f, size.z};
}

struct ShopLook {
    const char* name;
    // Centre of the shop along the street. The step of walkable floor in front of it uses the same
    // value.
    float x;
    Color front;
    // Number of blocks put in the window, and with that the length of the shop's item list.
    int goods;
};

ShoppingShop* Shopfront(Scenery& s, const ShopLook& look, int index) {
    // The shop's node stands on the ground, so the heights of its parts are counted from the
    // pavement and not from kGround.
    SceneObject* shopObject = s.Node(look.name, {look.x, kGround, 0.0f});
    Transform* shop = shopObject->transform();
    s.Block("Front", {0.0f, 2.2f, 2.3f}, {3.6f, 4.4f, 0.4f}, look.front, shop);
    s.Block("Awning", {0.0f, 4.2f, 1.6f}, {3.8f, 0.3f, 1.2f}, Palette::Darker(look.front, 0.25f), shop);
    s.Block("Window", {0.0f, 2.4f, 2.05f}, {2.6f, 1.6f, 0.1f}, Rgb(0.8f, 0.9f, 0.95f), shop);
    s.Block("Counter", {0.0f, 0.55f, 1.4f}, {2.2f, 1.1f, 0.6f}, Rgb(0.55f, 0.4f, 0.26f), shop);
    auto* counter = shopObject->AddComponent<ShoppingShop>();
    // Follows the order of the table in Shopping, which runs left to right: 0, 1, 2.
    counter->circularIndex = index;
    // The counter's front face is at z 1.1 and the step reaches from 0.25 to 1.25, so this spot
    // and the side spots at 0.3 are all on walkable floor. Moving them off the step would leave
    // them away from the walkable surface.
    counter->mainLoc = Ref<Transform>(s.Spot("Counter Spot", {0.0f, 0.0f, 0.7f}, shop));
    counter->sideLocs = {Ref<Transform>(s.Spot("Side Spot Left", {-1.3f, 0.0f, 0.3f}, shop)),
                         Ref<Transform>(s.Spot("Side Spot Right", {1.3f, 0.0f, 0.3f}, shop))};
    // The goods in the window: only their count matters to a visit.
    for (int g = 0; g < look.goods; ++g) {
        // Spreads the goods evenly from -1 to 1: four of them land at -1, -0.33, 0.33 and 1. The
        // lower limit of 1 avoids a division by zero for a single item, which then sits at -1.
        const float gx = -1.0f + 2.0f * static_cast<float>(g) / static_cast<float>(std::max(1, look.goods - 1));
        counter->items.emplace_back(s.Block("Goods", {gx, 2.0f, 1.95f}, {0.35f, 0.5f, 0.1f}, Palette::Darker(look.front, -0.3f), shop)->sceneObject());
    }
    SceneObject* clerkObject = s.Person(std::string(look.name) + " Clerk", Vector3::zero(), Rgb(0.3f, 0.3f, 0.38f));
    // Person always builds under the root, so the clerk is moved into the shop here and then
    // placed locally at z 1.9, between the counter and the window.
    clerkObject->transform()->SetParent(shop, false);
    clerkObject->transform()->SetLocalPosition({0.0f, 0.0f, 1.9f});
    auto* clerk = clerkObject->AddComponent<ShoppingShopClerk>();
    clerk->animator = s.Play(clerkObject, "ShopClerk");
    return counter;
}

// A companion's body: a figure with two hands; the stage gives it the controller of its kind.
ShoppingSideAvatar* CompanionBody(Transform* pool, const std::string& name, const Color& color, bool female) {
    SceneObject* body = EnvironmentBuilders::PlaceActor(pool, name, Vector3::zero(), color,
                                                        female ? EnvironmentBuilders::ActorRole::Partner
                                                               : EnvironmentBuilders::ActorRole::Visitor);
    body->AddComponent<Animator>();
    // One pass for each hand, mirrored at 0.5 to either side and slightly towards the viewer.
    for (float side : {-1.0f, 1.0f}) {
        SceneObject* hand = SceneObject::Create(side < 0 ? "Left Hand" : "Right Hand", body->transform());
        hand->transform()->SetLocalPosition({0.5f * side, 0.9f, -0.35f});
        hand->AddComponent<ShoppingSideHandLoc>();
    }
    auto* avatar = body->AddComponent<ShoppingSideAvatar>();
    avatar->isFemale = female;
    return avatar;
}

// Makes a walker without a body: an agent, two groups of bags and no figure. The figures are
// separate templates from CompanionBody, so one walker template can serve with several looks.
ShoppingSide* CompanionTemplate(Transform* pool) {
    // Rooted in the pool and without a listener, so Node and Block can be used here, but nothing
    // that needs the room's speed.
    Scenery t;
    t.root = pool;
    SceneObject* companion = t.Node("Companion", Vector3::zero());
    auto* side = companion->AddComponent<ShoppingSide>();
    side->navAgent = Pedestrian(companion, 2.0f);
    const Color bags[] = {Rgb(0.9f, 0.3f, 0.45f), Rgb(0.3f, 0.55f, 0.9f)};
    for (int b = 0; b < 2; ++b) {
        auto* holder = t.Node(b == 0 ? "Left Bags" : "Right Bags", Vector3::zero(), companion->transform())->AddComponent<ShoppingSideBoughts>();
        for (int i = 0; i < 2; ++i) {
            // The second bag hangs 0.45 lower and 0.1 nearer the viewer than the first. The index
            // swaps the colours between the sides: pink then blue on the left, blue then pink on
            // the right.
            auto* bag = t.Block("Bag", {0.0f, -0.25f - 0.45f * static_cast<float>(i), -0.1f * static_cast<float>(i)},
                                {0.45f, 0.4f, 0.2f}, bags[(b + i) % 2], holder->transform());
            // Each bag starts hidden but is still listed, in order from the upper to the lower, so
            // that it can be shown later.
            bag->sceneObject()->SetActive(false);
            holder->items.emplace_back(bag->sceneObject());
        }
        side->boughts.emplace_back(holder);
    }
    return side;
}

SceneObject* Shopping(Transform* holder, Transform* pool) {
    Scenery s = Frame(holder, "Woman/Social/Env4", kPavement, Rgb(0.85f, 0.82f, 0.9f), nullptr);
    // The stage sits on the environment itself: its shops, floor and walkers are all below it.
    SceneObject* stageObject = s.root->sceneObject();
    auto* stage = stageObject->AddComponent<ShoppingStage>();
    // The room's listener drives this stage directly, whereas the pool stage adds a listener of
    // its own.
    s.speed->onSpeedChanged.Bind(Ref<Engine::Object>(stage), "TimeScale");

    // The walkable floor: the pavement along the street and a step in front of each counter.
    SceneObject* floor = s.Node("Walkable Floor", Vector3::zero(), stageObject->transform());
    floor->AddComponent<Tolvane::NavSource>();
    // Covers x -6.7 to 6.7 and z -2.5 to 0.5. The waiting spots and the way out further down must
    // stay within it.
    Pavement(s, floor->transform(), "Pavement", {0.0f, 0.0f, -1.0f}, {13.4f, 0.0f, 3.0f});
    const ShopLook looks[] = {{"Boutique", -4.3f, Rgb(0.93f, 0.55f, 0.7f), 4},
                              {"Shoe Shop", 0.0f, Rgb(0.45f, 0.65f, 0.9f), 5},
                              {"Jeweller", 4.3f, Rgb(0.95f, 0.8f, 0.35f), 3}};
    for (int i = 0; i < 3; ++i) {
        Shopfront(s, looks[i], i);
        // Reaches from z 0.25 to 1.25, overlapping the pavement by a quarter unit, so the two join
        // into one walkable surface. Between neighbouring steps a gap of 0.9 remains.
        Pavement(s, floor->transform(), std::string(looks[i].name) + " Step", {looks[i].x, 0.0f, 0.75f}, {3.4f, 0.0f, 1.0f});
    }

    stage->outsideLocator = Ref<Transform>(s.Spot("Way Out", {5.9f, kGround, -1.7f}));
    stage->mainWaitLocator = Ref<Transform>(s.Spot("Meeting Point", {-1.6f, kGround, -1.6f}));
    // Two places, matching the two side spots that every shop offers.
    stage->sideWaitLocators = {Ref<Transform>(s.Spot("Meeting Left", {-0.4f, kGround, -1.9f})),
                               Ref<Transform>(s.Spot("Meeting Right", {0.8f, kGround, -1.6f}))};
    stage->sidePrefab = CompanionTemplate(pool);
    const Color looksOfFriends[] = {Rgb(0.35f, 0.7f, 0.55f), Rgb(0.85f, 0.45f, 0.3f), Rgb(0.55f, 0.45f, 0.85f), Rgb(0.9f, 0.7f, 0.3f)};
    // Even numbers are female and odd ones male, giving two of each among the four bodies.
    for (int i = 0; i < 4; ++i)
        stage->avatarPrefabs.emplace_back(CompanionBody(pool, "Companion Body " + std::to_string(i), looksOfFriends[i], i % 2 == 0));
    using Controller = Engine::Animation::RuntimeAnimatorController;
    stage->sideAvatarAnimMale = Ref<Controller>(Engine::Resources::Load<Controller>("Stages/Woman/ShoppingCompanionMale"));
    stage->sideAvatarAnimFemale = Ref<Controller>(Engine::Resources::Load<Controller>("Stages/Woman/ShoppingCompanionFemale"));
    stage->boughtFX = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Bought Sparkle", Vector3::zero(), false));
    // Built under the pool through a short-lived Scenery, since this one is a template, unlike the
    // sparkle above, which sits in the street itself.
    auto* glitter = Scenery{pool, nullptr}.Sparkle("Bought Glitter", Vector3::zero(), false);
    // Lets a copy start by itself when it appears. Together with the rate and duration below, each
    // run gives about 11 particles: 14 per second for 0.8 seconds.
    glitter->playOnAwake = true;
    glitter->rateOverTime = 14.0f;
    glitter->duration = 0.8f;
    stage->boughtGlitterFX = Ref<Engine::Render::ParticleSystem>(glitter);

    // Starts on the meeting point, so she is already in place when the stage begins.
    SceneObject* womanObject = StageKit::Player(s.root, RoomType::Social, AvatarBuilder::Figure::Woman, {-1.6f, kGround, -1.6f});
    auto* shopper = womanObject->AddComponent<ShoppingMain>();
    shopper->navAgent = Pedestrian(womanObject, 2.2f);
    shopper->animator = s.Play(womanObject, "Shopper");
    auto* enters = womanObject->AddComponent<Tolvane::AnimationStateEnterListener>();
    // Passes the animator's state changes on to the shopper, again by method name as text, so the
    // string must follow any rename.
    enters->onEvent.Bind(Ref<Engine::Object>(shopper), "OnAnimationStateEnter");
    shopper->cashFX = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Cash", {0.0f, 1.6f, -0.5f}, true, womanObject->transform()));
    // Longer than the 0.7 set by Sparkle, so at 8 per second about eight notes are in view while
    // the stream runs.
    shopper->cashFX->startLifetime = 1.0f;
    stage->main = shopper;
    return s.root->sceneObject();
}

}  // namespace

// Builds the environment and hands it back without registering it, for callers that want the scene
// itself.
SceneObject* BuildPool(Transform* holder) { return Pool(holder); }

// Also leaves registration to the caller, who must supply the node that will hold the companion
// and glitter templates.
SceneObject* BuildShopping(Transform* holder, Transform* pool) { return Shopping(holder, pool); }

void BuildOutingStages(Transform* holder) {
    // Made before the street, which fills it with templates. It hangs beside the environments
    // under the holder, so those templates are not part of the registered room.
    Transform* pool = SceneObject::Create("Woman Outing Pool Templates", holder)->transform();
    RoomTemplates::Register("Woman/Health/Env4", Pool(holder));
    RoomTemplates::Register("Woman/Social/Env4", Shopping(holder, pool));
}

}  // namespace WomanOutingStageBuilders

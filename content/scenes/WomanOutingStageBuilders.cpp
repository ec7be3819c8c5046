#include "content/scenes/WomanOutingStageBuilders.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "components/animation/AnimationStateListeners.h"
#include "components/animation/AnimationStateTellers.h"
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

constexpr float kGround = -5.0f;

Color Rgb(float r, float g, float b) { return Color(r, g, b, 1.0f); }

// One unit cube, corners from the bits of their index, shared by every box of these scenes.
std::shared_ptr<Engine::Render::Mesh> UnitCube() {
    static const std::shared_ptr<Engine::Render::Mesh> mesh = [] {
        std::vector<Vector3> corners;
        for (int bits = 0; bits < 8; ++bits) {
            auto half = [bits](int bit) { return (bits >> bit) & 1 ? 0.5f : -0.5f; };
            corners.emplace_back(half(0), half(1), half(2));
        }
        const std::array<int, 36> faces{0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4,
                                        2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
        auto cube = std::make_shared<Engine::Render::Mesh>("Outing Cube");
        cube->SetVertices(corners);
        cube->SetTriangles(std::vector<int>(faces.begin(), faces.end()));
        cube->RecalculateBounds();
        return cube;
    }();
    return mesh;
}

// The scene under construction: where new objects go and the room's speed-up listener that
// hurries them.
struct Scenery {
    Transform* root = nullptr;
    RoomSpeedUpListener* speed = nullptr;

    SceneObject* Node(const std::string& name, Vector3 at, Transform* under = nullptr) const {
        SceneObject* object = SceneObject::Create(name, under ? under : root);
        object->transform()->SetLocalPosition(at);
        return object;
    }
    Transform* Spot(const std::string& name, Vector3 at, Transform* under = nullptr) const {
        return Node(name, at, under)->transform();
    }
    Engine::Render::MeshRenderer* Block(const std::string& name, Vector3 at, Vector3 size, const Color& color,
                                        Transform* under = nullptr) const {
        SceneObject* object = Node(name, at, under);
        object->transform()->SetLocalScale(size);
        object->AddComponent<Engine::Render::MeshFilter>()->SetSharedMesh(UnitCube());
        auto material = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Standard"));
        material->SetColor(color);
        auto* renderer = object->AddComponent<Engine::Render::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        return renderer;
    }
    SimplePath* Route(const std::string& name, std::vector<Vector3> points) const {
        auto* path = Node(name, Vector3::zero())->AddComponent<SimplePath>();
        path->label = name;
        path->path.points = std::move(points);
        return path;
    }
    // Plays a controller of content/resources/Stages/Woman at the room's speed.
    Animator* Play(SceneObject* actor, const std::string& controller) const {
        auto* animator = actor->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(
            Engine::Resources::Load<Engine::Animation::RuntimeAnimatorController>("Stages/Woman/" + controller));
        if (speed) speed->targetAnimators.emplace_back(animator);
        return animator;
    }
    // A path mover whose tweens take the room's speed through a tween speed-up of its own.
    SimplePathMover* Walks(SceneObject* actor, float moveSpeed) const {
        auto* mover = actor->AddComponent<SimplePathMover>();
        mover->moveSpeed = moveSpeed;
        auto* hurry = actor->AddComponent<TweenSpeedup>();
        hurry->tweenID = Ref<Engine::Object>(mover);
        if (speed) speed->targetTweenSpeedups.emplace_back(hurry);
        return mover;
    }
    EmojiSpawner* Anchor(SceneObject* actor, const std::string& category, float height) const {
        auto* anchor = Node("Bubble", {0.0f, height, -0.6f}, actor->transform())->AddComponent<EmojiSpawner>();
        anchor->category.name = category;
        anchor->lifespan = 1.5f;
        return anchor;
    }
    EmojiAutoSpawner* Chatter(EmojiSpawner* anchor, float from, float to) const {
        auto* loop = anchor->sceneObject()->AddComponent<EmojiAutoSpawner>();
        loop->emoji = Ref<EmojiSpawner>(anchor);
        loop->spawnInterval = {from, to};
        loop->playOnEnable = false;
        if (speed) speed->onSpeedChanged.Bind(Ref<Engine::Object>(loop), "timeScale");
        return loop;
    }
    Engine::Render::ParticleSystem* Sparkle(const std::string& name, Vector3 at, bool looping, Transform* under = nullptr) const {
        auto* system = Node(name, at, under)->AddComponent<Engine::Render::ParticleSystem>();
        system->playOnAwake = false;
        system->loop = looping;
        system->duration = looping ? 1.0f : 0.5f;
        system->startLifetime = 0.7f;
        system->rateOverTime = looping ? 8.0f : 0.0f;
        return system;
    }
    SceneObject* Person(const std::string& name, Vector3 at, const Color& color) const {
        return EnvironmentBuilders::PlaceActor(root, name, at, color, EnvironmentBuilders::ActorRole::Visitor);
    }
};

// The environment's frame: floor and back, the news banner, the speed-up listener and the camera
// pivot every environment carries.
// `groundFrom`..`groundTo` along x is solid ground (the pool leaves a gap for its water).
Scenery Frame(Transform* holder, const std::string& name, const Color& ground, const Color& back, RoomCameraPivot** pivotOut,
              float groundFrom = -6.75f, float groundTo = 6.75f) {
    Scenery s;
    SceneObject* env = SceneObject::Create(name, holder);
    env->AddComponent<AspectRoomEnvironment>();
    s.root = env->transform();
    s.Block("Ground", {0.5f * (groundFrom + groundTo), kGround - 0.25f, 0.0f}, {groundTo - groundFrom, 0.5f, 6.0f}, ground);
    s.Block("Backdrop", {0.0f, 2.0f, 3.2f}, {13.5f, 14.5f, 0.3f}, back);
    SceneObject* news = s.Node("News", {4.6f, 4.6f, 1.0f});
    news->AddComponent<AspectRoomNews>();
    s.Block("Banner", Vector3::zero(), {2.4f, 1.0f, 0.2f}, Palette::Gold, news->transform());
    s.speed = s.Node("Speed", Vector3::zero())->AddComponent<RoomSpeedUpListener>();
    auto* pivot = s.Node("Pivot", {0.0f, kGround + 2.0f, 0.0f})->AddComponent<RoomCameraPivot>();
    pivot->leftDollyIn = 1.0f;
    pivot->rightDollyIn = 1.0f;
    if (pivotOut) *pivotOut = pivot;
    return s;
}

// --- Pool --------------------------------------------------------------------------------------

const Color kWater = Rgb(0.25f, 0.62f, 0.86f);
const Color kTiles = Rgb(0.88f, 0.9f, 0.92f);

SceneObject* Pool(Transform* holder) {
    RoomCameraPivot* pivot = nullptr;
    // The basin from x 1 to 6 between the decks: the water's top sits a little below them.
    Scenery s = Frame(holder, "Woman/Health/Env4", kTiles, Rgb(0.72f, 0.88f, 0.96f), &pivot, -6.75f, 1.0f);
    const float surface = kGround - 0.35f;
    s.Block("Deck Right", {6.375f, kGround - 0.25f, 0.0f}, {0.75f, 0.5f, 6.0f}, kTiles);
    s.Block("Water", {3.5f, kGround - 0.6f, 0.0f}, {5.0f, 0.5f, 6.0f}, kWater);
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
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(stage), "timeScale");

    // The camera glides from the deck view to the water and back.
    SceneObject* target = s.Node("Camera Target", {0.0f, kGround + 2.0f, 0.0f});
    pivot->dynamicPivot = Ref<Transform>(target->transform());
    auto* camera = stageObject->AddComponent<WomanPoolCameraController>();
    camera->mover = s.Walks(target, 1.5f);
    camera->mover->SetSelfRotate(false);
    camera->mover->faceForward = false;
    camera->cameraPath = s.Route("Camera Glide", {{0.0f, kGround + 2.0f, 0.0f}, {0.4f, kGround + 1.85f, 0.0f}});
    stage->cameraController = camera;

    PlayerAvatar* avatar = AvatarBuilder::PlaceInEnvironment(s.root, RoomType::Health, AvatarBuilder::Figure::Woman);
    SceneObject* womanObject = avatar->sceneObject();
    womanObject->transform()->SetLocalPosition({-3.6f, kGround, -0.4f});
    auto* woman = womanObject->AddComponent<WomanPoolMainCharacter>();
    woman->mover = s.Walks(womanObject, 2.0f);
    woman->walkSpeed = 2.0f;
    woman->swimSpeed = 1.6f;
    woman->animator = s.Play(womanObject, "PoolWoman");
    woman->poolPath = s.Route("To The Edge", {{-3.6f, kGround, -0.4f}, {-1.0f, kGround, -1.0f}, {0.6f, kGround, -1.0f}});
    woman->jumpPoint = s.Spot("Jump", {0.8f, kGround, -1.0f});
    woman->submergePoint = s.Spot("Under Water", {1.8f, surface - 1.2f, -1.0f});
    woman->emergePoint = s.Spot("Surface", {1.8f, surface - 0.9f, -1.0f});
    woman->swimPath = s.Route("Lap", {{1.8f, 0.0f, -1.3f}, {5.4f, 0.0f, -1.3f}, {5.4f, 0.0f, -0.6f}, {1.8f, 0.0f, -0.6f}, {1.8f, 0.0f, -1.3f}});
    woman->climbUpPoint = s.Spot("Ladder In The Water", {1.5f, surface - 0.9f, -0.6f});
    woman->climbOutPoint = s.Spot("Out Of The Water", {0.6f, kGround, -0.6f});
    woman->chairPoint = s.Spot("Chair", {-3.6f, kGround, -0.4f});
    woman->actionTime = {4.0f, 7.0f};
    EmojiSpawner* herBubble = s.Anchor(womanObject, "Talk", 4.9f);
    woman->autoSpawner = s.Chatter(herBubble, 0.6f, 1.4f);
    SceneObject* glass = s.Node("Glass", {0.45f, 1.2f, -0.5f}, womanObject->transform());
    s.Block("Cocktail", Vector3::zero(), {0.2f, 0.35f, 0.2f}, Rgb(0.95f, 0.45f, 0.55f), glass->transform());
    glass->SetActive(false);
    woman->drink = glass;
    woman->particles = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Ripples", Vector3::zero(), true, womanObject->transform()));
    woman->splashParticles = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Splash", {0.8f, surface, -1.0f}, false));
    woman->leftParticles = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Splash Left", {-0.4f, 0.2f, 0.0f}, false, womanObject->transform()));
    woman->rightParticles = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Splash Right", {0.4f, 0.2f, 0.0f}, false, womanObject->transform()));
    for (auto* system : {woman->particles.Get(), woman->splashParticles.Get()}) speed->targetParticles.emplace_back(system);
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(woman), "Swim");
    stage->woman = woman;

    SceneObject* friendObject = s.Person("Friend", {-2.2f, kGround, 0.4f}, Rgb(0.95f, 0.55f, 0.7f));
    auto* buddy = friendObject->AddComponent<WomanPoolFriend>();
    buddy->mover = s.Walks(friendObject, 1.8f);
    buddy->animator = s.Play(friendObject, "PoolFriend");
    buddy->poolPath = s.Route("Friend To The Edge", {{-2.2f, kGround, 0.4f}, {-0.6f, kGround, -0.2f}, {0.3f, kGround, 0.2f}});
    buddy->talkEmojiPoint = s.Spot("Talk Bubble", {0.0f, 3.2f, -0.6f}, friendObject->transform());
    buddy->clapEmojiPoint = s.Spot("Clap Bubble", {0.0f, 3.6f, -0.6f}, friendObject->transform());
    EmojiSpawner* friendBubble = s.Anchor(friendObject, "Like", 3.2f);
    friendBubble->transform()->SetParent(buddy->talkEmojiPoint.Get(), false);
    friendBubble->transform()->SetLocalPosition(Vector3::zero());
    buddy->autoSpawner = s.Chatter(friendBubble, 0.4f, 0.9f);
    woman->friend_ = buddy;

    SceneObject* waiterObject = s.Person("Waiter", {-6.0f, kGround, 0.6f}, Rgb(0.2f, 0.22f, 0.26f));
    auto* waiter = waiterObject->AddComponent<WomanPoolWaiter>();
    waiter->mover = s.Walks(waiterObject, 1.6f);
    waiter->animator = s.Play(waiterObject, "PoolWaiter");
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
    s.Block("Body", Vector3::zero(), {0.6f, 0.4f, 0.15f}, Rgb(0.7f, 0.42f, 0.2f), instrument->transform());
    s.Block("Neck", {0.5f, 0.15f, 0.0f}, {0.6f, 0.08f, 0.08f}, Rgb(0.35f, 0.22f, 0.12f), instrument->transform());
    instrument->SetActive(false);
    guitar->guitare = instrument;
    guitar->playInterval = {5.0f, 9.0f};
    stage->guitarMan = guitar;
    return s.root->sceneObject();
}


// --- Shopping street ---------------------------------------------------------------------------

const Color kPavement = Rgb(0.7f, 0.7f, 0.72f);

Engine::Navigation::NavMeshAgent* Walker(SceneObject* actor, float speed) {
    auto* agent = actor->AddComponent<Engine::Navigation::NavMeshAgent>();
    agent->speed = speed;
    agent->angularSpeed = 300.0f;
    agent->acceleration = 12.0f;
    // The crowd keeps walkers apart while they slow down near their spots: a spot counts as
    // reached a little early, before that push can hold anyone short of it.
    agent->stoppingDistance = 0.4f;
    agent->radius = 0.25f;
    agent->height = 2.0f;
    return agent;
}

// Walkable floor: a box whose top is the ground, under the stage's floor source.
void Pavement(Scenery& s, Transform* floor, const std::string& name, Vector3 centre, Vector3 size) {
    SceneObject* slab = s.Node(name, {centre.x, kGround - 0.1f, centre.z}, floor);
    slab->AddComponent<Engine::Physics::BoxCollider>()->size = {size.x, 0.2f, size.z};
}

struct ShopLook {
    const char* name;
    float x;
    Color front;
    int goods;
};

ShoppingShop* Shopfront(Scenery& s, const ShopLook& look, int index) {
    SceneObject* shopObject = s.Node(look.name, {look.x, kGround, 0.0f});
    Transform* shop = shopObject->transform();
    s.Block("Front", {0.0f, 2.2f, 2.3f}, {3.6f, 4.4f, 0.4f}, look.front, shop);
    s.Block("Awning", {0.0f, 4.2f, 1.6f}, {3.8f, 0.3f, 1.2f}, Palette::Darker(look.front, 0.25f), shop);
    s.Block("Window", {0.0f, 2.4f, 2.05f}, {2.6f, 1.6f, 0.1f}, Rgb(0.8f, 0.9f, 0.95f), shop);
    s.Block("Counter", {0.0f, 0.55f, 1.4f}, {2.2f, 1.1f, 0.6f}, Rgb(0.55f, 0.4f, 0.26f), shop);
    auto* counter = shopObject->AddComponent<ShoppingShop>();
    counter->circularIndex = index;
    counter->mainLoc = Ref<Transform>(s.Spot("Counter Spot", {0.0f, 0.0f, 0.7f}, shop));
    counter->sideLocs = {Ref<Transform>(s.Spot("Side Spot Left", {-1.3f, 0.0f, 0.3f}, shop)),
                         Ref<Transform>(s.Spot("Side Spot Right", {1.3f, 0.0f, 0.3f}, shop))};
    // The goods in the window: only their count matters to a visit.
    for (int g = 0; g < look.goods; ++g) {
        const float gx = -1.0f + 2.0f * static_cast<float>(g) / static_cast<float>(std::max(1, look.goods - 1));
        counter->items.emplace_back(s.Block("Goods", {gx, 2.0f, 1.95f}, {0.35f, 0.5f, 0.1f}, Palette::Darker(look.front, -0.3f), shop)->sceneObject());
    }
    SceneObject* clerkObject = s.Person(std::string(look.name) + " Clerk", Vector3::zero(), Rgb(0.3f, 0.3f, 0.38f));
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
    for (float side : {-1.0f, 1.0f}) {
        SceneObject* hand = SceneObject::Create(side < 0 ? "Left Hand" : "Right Hand", body->transform());
        hand->transform()->SetLocalPosition({0.5f * side, 0.9f, -0.35f});
        hand->AddComponent<ShoppingSideHandLoc>();
    }
    auto* avatar = body->AddComponent<ShoppingSideAvatar>();
    avatar->isFemale = female;
    return avatar;
}

ShoppingSide* CompanionTemplate(Transform* pool) {
    Scenery t;
    t.root = pool;
    SceneObject* companion = t.Node("Companion", Vector3::zero());
    auto* side = companion->AddComponent<ShoppingSide>();
    side->navAgent = Walker(companion, 2.0f);
    const Color bags[] = {Rgb(0.9f, 0.3f, 0.45f), Rgb(0.3f, 0.55f, 0.9f)};
    for (int b = 0; b < 2; ++b) {
        auto* holder = t.Node(b == 0 ? "Left Bags" : "Right Bags", Vector3::zero(), companion->transform())->AddComponent<ShoppingSideBoughts>();
        for (int i = 0; i < 2; ++i) {
            auto* bag = t.Block("Bag", {0.0f, -0.25f - 0.45f * static_cast<float>(i), -0.1f * static_cast<float>(i)},
                                {0.45f, 0.4f, 0.2f}, bags[(b + i) % 2], holder->transform());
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
    s.speed->onSpeedChanged.Bind(Ref<Engine::Object>(stage), "TimeScale");

    // The walkable floor: the pavement along the street and a step in front of each counter.
    SceneObject* floor = s.Node("Walkable Floor", Vector3::zero(), stageObject->transform());
    floor->AddComponent<Tolvane::NavSource>();
    Pavement(s, floor->transform(), "Pavement", {0.0f, 0.0f, -1.0f}, {13.4f, 0.0f, 3.0f});
    const ShopLook looks[] = {{"Boutique", -4.3f, Rgb(0.93f, 0.55f, 0.7f), 4},
                              {"Shoe Shop", 0.0f, Rgb(0.45f, 0.65f, 0.9f), 5},
                              {"Jeweller", 4.3f, Rgb(0.95f, 0.8f, 0.35f), 3}};
    for (int i = 0; i < 3; ++i) {
        Shopfront(s, looks[i], i);
        Pavement(s, floor->transform(), std::string(looks[i].name) + " Step", {looks[i].x, 0.0f, 0.75f}, {3.4f, 0.0f, 1.0f});
    }

    stage->outsideLocator = Ref<Transform>(s.Spot("Way Out", {6.3f, kGround, -2.0f}));
    stage->mainWaitLocator = Ref<Transform>(s.Spot("Meeting Point", {-1.6f, kGround, -1.6f}));
    stage->sideWaitLocators = {Ref<Transform>(s.Spot("Meeting Left", {-0.4f, kGround, -1.9f})),
                               Ref<Transform>(s.Spot("Meeting Right", {0.8f, kGround, -1.6f}))};
    stage->sidePrefab = CompanionTemplate(pool);
    const Color looksOfFriends[] = {Rgb(0.35f, 0.7f, 0.55f), Rgb(0.85f, 0.45f, 0.3f), Rgb(0.55f, 0.45f, 0.85f), Rgb(0.9f, 0.7f, 0.3f)};
    for (int i = 0; i < 4; ++i)
        stage->avatarPrefabs.emplace_back(CompanionBody(pool, "Companion Body " + std::to_string(i), looksOfFriends[i], i % 2 == 0));
    using Controller = Engine::Animation::RuntimeAnimatorController;
    stage->sideAvatarAnimMale = Ref<Controller>(Engine::Resources::Load<Controller>("Stages/Woman/ShoppingCompanionMale"));
    stage->sideAvatarAnimFemale = Ref<Controller>(Engine::Resources::Load<Controller>("Stages/Woman/ShoppingCompanionFemale"));
    stage->boughtFX = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Bought Sparkle", Vector3::zero(), false));
    auto* glitter = Scenery{pool, nullptr}.Sparkle("Bought Glitter", Vector3::zero(), false);
    glitter->playOnAwake = true;
    glitter->rateOverTime = 14.0f;
    glitter->duration = 0.8f;
    stage->boughtGlitterFX = Ref<Engine::Render::ParticleSystem>(glitter);

    PlayerAvatar* avatar = AvatarBuilder::PlaceInEnvironment(s.root, RoomType::Social, AvatarBuilder::Figure::Woman);
    SceneObject* womanObject = avatar->sceneObject();
    womanObject->transform()->SetLocalPosition({-1.6f, kGround, -1.6f});
    auto* shopper = womanObject->AddComponent<ShoppingMain>();
    shopper->navAgent = Walker(womanObject, 2.2f);
    shopper->animator = s.Play(womanObject, "Shopper");
    auto* enters = womanObject->AddComponent<Tolvane::AnimationStateEnterListener>();
    enters->onEvent.Bind(Ref<Engine::Object>(shopper), "OnAnimationStateEnter");
    shopper->cashFX = Ref<Engine::Render::ParticleSystem>(s.Sparkle("Cash", {0.0f, 1.6f, -0.5f}, true, womanObject->transform()));
    shopper->cashFX->startLifetime = 1.0f;
    stage->main = shopper;
    return s.root->sceneObject();
}

}  // namespace

SceneObject* BuildPool(Transform* holder) { return Pool(holder); }

SceneObject* BuildShopping(Transform* holder, Transform* pool) { return Shopping(holder, pool); }

void BuildOutingStages(Transform* holder) {
    // The controllers name the state tellers by class; making one here links their registration.
    [[maybe_unused]] const Tolvane::AnimationStateEnterTeller enterTeller;
    Transform* pool = SceneObject::Create("Woman Outing Pool Templates", holder)->transform();
    RoomTemplates::Register("Woman/Health/Env4", Pool(holder));
    RoomTemplates::Register("Woman/Social/Env4", Shopping(holder, pool));
}

}  // namespace WomanOutingStageBuilders

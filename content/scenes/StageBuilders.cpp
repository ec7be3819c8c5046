/*
 * Builds six rooms as object trees (two idea rooms, a sushi kitchen, a shoe factory, an office and
 * a CEO office) and registers each root under its room's name. A room function starts from
 * Environment, hangs props and actors under the root, then adds the controllers and fills in their
 * references; the play itself is left to those controllers. Customers, visitors, products and
 * dishes are templates under a shared pool object, outside the room roots. Speed listeners collect
 * the animators, tweens, particles and time scales that follow the room, and path ends are typed
 * to match locators and starting spots.
 */
#include "content/scenes/StageBuilders.h"

#include <memory>
#include <string>
#include <vector>

#include "components/animation/AnimationStateListeners.h"
#include "components/animation/AnimationStateTellers.h"
#include "components/scene/TransformFollower.h"
#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/core/Camera.h"
#include "platform/physics/Collider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "economy/world/World.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/AnimatorComponents.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/man/CEOStage.h"
#include "stages/man/HomeOfficeStageController.h"
#include "stages/man/KitchenStage.h"
#include "stages/man/OfficeStage.h"
#include "stages/man/ShoeFactoryStage.h"
#include "stages/woman/WomanStudyStage.h"

namespace StageBuilders {
namespace {

using namespace Engine::Render;
using Engine::Animation::Animator;
using Engine::Animation::RuntimeAnimatorController;
using namespace StageKit;

// --- Home office and study ---------------------------------------------------------------------

template <class Stage>
SceneObject* IdeaStage(Transform* holder, const std::string& name, AvatarBuilder::Figure figure, const Color& wall) {
    // One body serves both idea rooms. Stage is the controller class and needs the members
    // animator and emojiSpawner plus the two handlers bound at the end. A missing member stops the
    // build, but the handlers are given as strings, so the compiler does not notice when one is
    // renamed.
    Env env = Environment(holder, name, wall);
    Transform* root = env.root->transform();
    Box("Desk", root, {0.8f, kFloor + 0.8f, -0.6f}, {3.6f, 1.6f, 1.4f}, kWood);
    Box("Monitor", root, {1.6f, kFloor + 2.2f, -0.6f}, {1.4f, 1.0f, 0.15f}, kDark);
    Box("Lamp", root, {-0.3f, kFloor + 2.0f, -0.6f}, {0.2f, 0.8f, 0.2f}, Palette::Gold);
    Box("Shelf", root, {-4.8f, kFloor + 2.5f, 2.6f}, {2.2f, 5.0f, 0.8f}, Palette::Darker(kWood, 0.2f));
    Box("Window", root, {3.5f, 1.0f, 3.0f}, {3.5f, 3.0f, 0.1f}, Color(0.7f, 0.87f, 0.98f, 1.0f));
    // The desk covers x -1.0 to 2.6 and is centred at z -0.6, so a figure at x -0.9, z -0.1 stands
    // at its left end and is drawn behind it.
    SceneObject* character = Player(root, RoomType::Career, figure, {-0.9f, kFloor, -0.1f});
    Animator* animator = Animate(character, "IdeaCharacter");
    auto* enter = character->AddComponent<Tolvane::AnimationStateEnterListener>();
    auto* update = character->AddComponent<Tolvane::AnimationStateUpdateListener>();
    // Animate was called without a listener, so the animator is put on the list by hand; otherwise
    // its pace would not follow the room's.
    env.speed->targetAnimators.emplace_back(animator);
    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<Stage>();
    stage->animator = animator;
    stage->emojiSpawner = Bubble(character, "Learning", 4.9f);
    // The binding comes last because it needs the stage component as its target. The listeners sit
    // on the character beside the animator, while the stage is on an object of its own, so these
    // two events are how it hears of animation states.
    enter->onEvent.Bind(Ref<Engine::Object>(stage), "OnMainCharAnimStateEnter");
    update->onEvent.Bind(Ref<Engine::Object>(stage), "OnMainCharAnimStateUpdate");
    return env.root;
}

// --- Kitchen and sushi bar ---------------------------------------------------------------------

SushiCustomer* CustomerTemplate(Transform* holder, const std::string& name, const Color& color) {
    // Makes one guest for the pool, at the pool's origin; where a guest walks comes from the paths
    // each seat holds. The room's own listener is out of reach here, which is why the speed wiring
    // below repeats on the actor what the rooms do for their fixed cast.
    SceneObject* actor = EnvironmentBuilders::PlaceActor(holder, name, Vector3::zero(), color, EnvironmentBuilders::ActorRole::Visitor);
    auto* mover = actor->AddComponent<SimplePathMover>();
    mover->moveSpeed = 2.5f;
    auto* customer = actor->AddComponent<SushiCustomer>();
    customer->mover = mover;
    customer->animator = Animate(actor, "SushiCustomer");
    customer->eatEmoji.name = "Eat";
    // A pooled template carries its own speed binding: its listener finds the room it lands in.
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    // The tweens to hurry are picked by an id, and the id is the mover component, not the actor.
    // With another object here the walk would keep its pace while the animation sped up.
    auto* hurry = actor->AddComponent<TweenSpeedup>();
    hurry->tweenID = Ref<Engine::Object>(mover);
    speed->targetTweenSpeedups.emplace_back(hurry);
    speed->targetAnimators.emplace_back(customer->animator);
    // Drives the customer's own timeScale, so that its timing keeps step with its animation and
    // its walk. The property is found by name and must stay a reflected float.
    BindScale(speed, customer);
    return customer;
}

// The stage controller is made first because the blocks below fill its lists as they go: dishes,
// customers, waiter, seats. Dish, guest and plate templates go to the pool, while paths and
// locators belong to the room's root.
SceneObject* Kitchen(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Man/Health/Env1", Color(0.93f, 0.86f, 0.74f, 1.0f));
    Transform* root = env.root->transform();
    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<KitchenStageController>();
    auto* chat = stageObject->AddComponent<SushiWaiterEmojiController>();
    chat->emoji.name = "Talk";
    stage->emojiController = chat;
    // The field has the same name as its type. This controller receives the listener itself, where
    // the factory, office and CEO stages only have their timeScale bound to it.
    stage->RoomSpeedUpListener = env.speed;
    stage->dishesParent = root;
    Box("Kitchen Counter", root, {-5.2f, kFloor + 1.0f, 0.6f}, {2.4f, 2.0f, 1.6f}, kMetal);
    Box("Noren", root, {-5.2f, kFloor + 4.2f, 1.6f}, {2.6f, 1.0f, 0.1f}, Color(0.2f, 0.3f, 0.55f, 1.0f));
    Box("Belt", root, {0.6f, kFloor + 2.2f, 2.4f}, {11.5f, 0.25f, 0.8f}, kDark);

    // The three dishes share one base colour and differ by shade: the food is darkened by 0, 0.15
    // and 0.3. The empty parent object keeps plate and food together, so a dish can be handled as
    // one thing.
    for (int i = 0; i < 3; ++i) {
        const Color colour = Palette::OfAspect(AspectType::Social);
        SceneObject* dish = Child("Dish " + std::to_string(i), pool);
        Box("Plate", dish->transform(), Vector3::zero(), {0.6f, 0.08f, 0.5f}, kWhite);
        Box("Food", dish->transform(), {0.0f, 0.12f, 0.0f}, {0.35f, 0.16f, 0.3f}, Palette::Darker(colour, 0.15f * static_cast<float>(i)));
        stage->dishesPrefab.emplace_back(dish);
    }
    const Color men[] = {Color(0.25f, 0.42f, 0.7f, 1.0f), Color(0.3f, 0.55f, 0.4f, 1.0f)};
    const Color women[] = {Color(0.82f, 0.35f, 0.5f, 1.0f), Color(0.75f, 0.55f, 0.2f, 1.0f)};
    // The loop bound must match both colour arrays, which hold two entries each; a higher count
    // needs more colours first, or it reads past their end.
    for (int i = 0; i < 2; ++i) {
        stage->malePrefabs.emplace_back(CustomerTemplate(pool, "Customer Man " + std::to_string(i), men[i]));
        stage->femalePrefabs.emplace_back(CustomerTemplate(pool, "Customer Woman " + std::to_string(i), women[i]));
    }
    // One bubble that is not fixed to an actor: the follower and the emoji spawner share this
    // object, and all three seats are given the same follower as their template.
    SceneObject* holderObject = Child("Customer Bubble Holder", pool);
    auto* follower = holderObject->AddComponent<Tolvane::TransformFollower>();
    Bubble(holderObject, "Default", 3.2f, 1.4f);

    // The waiter is part of the room and not spawned, so its mover can follow the room's listener
    // directly and needs none of its own. The 3.0 here is the mover's speed; the waiter's speed
    // field below is a separate value, so change the two together.
    SceneObject* waiterObject = Walker(root, "Waiter", {-3.2f, kFloor, -1.6f}, kWhite, env.speed, 3.0f);
    Box("Apron", waiterObject->transform(), {0.0f, 0.6f, -0.3f}, {0.82f, 0.8f, 0.1f}, kDark);
    auto* waiter = waiterObject->AddComponent<SushiWaiterController>();
    waiter->speed = 3.0f;
    waiter->talkingChance = 0.5f;
    waiter->mover = waiterObject->GetComponent<SimplePathMover>();
    waiter->animator = Animate(waiterObject, "SushiWaiter");
    env.speed->targetAnimators.emplace_back(waiter->animator);
    // The order is the chat controller at index 0 and the plain one at index 1. The plain one is
    // the controller the animator already starts with, so it is the way back after a chat.
    waiter->animatorOverrides.emplace_back(Engine::Resources::Load<RuntimeAnimatorController>("Stages/SushiWaiterChat"));
    waiter->animatorOverrides.emplace_back(Engine::Resources::Load<RuntimeAnimatorController>("Stages/SushiWaiter"));
    waiter->hand = Locator("Hand", waiterObject->transform(), {0.55f, 1.2f, -0.4f});
    // Repeats the position the waiter is built at, so going back to the start means going back to
    // where the room opened. Move both together.
    waiter->startLocator = Locator("Waiter Spot", root, {-3.2f, kFloor, -1.6f});
    waiter->dishLocator = Locator("Pass", root, {-4.4f, kFloor, -0.6f});
    waiter->emoji = Bubble(waiterObject, "Talk", 3.2f, 1.2f);
    stage->waiterController = waiter;

    for (int i = 0; i < 3; ++i) {
        // Seats stand at x -0.8, 1.6 and 4.0. Tables are 1.8 wide, so the step of 2.4 leaves a gap
        // of 0.6 between neighbours; a wider table or a smaller step eats into it.
        const float x = -0.8f + 2.4f * static_cast<float>(i);
        SceneObject* seatObject = Child("Seat " + std::to_string(i), root);
        auto* seat = seatObject->AddComponent<SushiCustomerController>();
        Box("Table", root, {x, kFloor + 0.7f, -0.9f}, {1.8f, 0.15f, 1.0f}, kWood);
        Box("Table Leg", root, {x, kFloor + 0.35f, -0.9f}, {0.2f, 0.7f, 0.2f}, kWood);
        // The table top is centred at 0.7 above the floor and 0.15 thick, so its surface is at
        // 0.775; food at 0.8 rests just above it.
        seat->tableFoodLocator = Locator("Food", root, {x, kFloor + 0.8f, -0.9f});
        // The table's left edge is at x - 0.9 and its front at z -1.4, so the serving spot at x -
        // 1.0, z -1.8 is clear of the table on both axes.
        seat->waiterServeLocator = Locator("Serve", root, {x - 1.0f, kFloor, -1.8f});
        seat->chair = Locator("Chair", root, {x, kFloor, -0.1f});
        Box("Chair", root, {x, kFloor + 0.3f, 0.1f}, {0.8f, 0.6f, 0.6f}, Palette::Darker(kWood, 0.3f));
        // Guests come from x 7.5, past the half width of 6.5 of a 13 unit view centred on 0. They
        // pass behind the chairs at z 0.9 and step forward into their own. The way out is the same
        // points reversed, and both meet the Chair locator; if one is moved alone, a guest jumps
        // on sitting down or getting up.
        seat->inPath = Path("In", root, {{7.5f, kFloor, 0.9f}, {x, kFloor, 0.9f}, {x, kFloor, -0.1f}});
        seat->outPath = Path("Out", root, {{x, kFloor, -0.1f}, {x, kFloor, 0.9f}, {7.5f, kFloor, 0.9f}});
        seat->eatingTime = {6.0f, 10.0f};
        // The upper limit grows with the seat: 1 to 4, 1 to 6 and 1 to 8. The wider spread helps
        // to keep the three seats from running in step.
        seat->waitingTime = {1.0f, 4.0f + 2.0f * static_cast<float>(i)};
        seat->spawnerPrefab = follower;
        BindScale(env.speed, seat);
        stage->customerControllers.emplace_back(seat);
    }

    auto* table = Child("Conveyor", root)->AddComponent<SushiTableController>();
    // The spawn point and the first point of the path are the same numbers and must stay so, or a
    // new plate jumps. The path runs from x -5.0 to 6.2, within the belt's -5.15 to 6.35, and its
    // height of 2.45 is just over the belt's top at 2.325.
    table->spawn = Locator("Plates", root, {-5.0f, kFloor + 2.45f, 2.3f});
    table->sushiPath = Path("Belt Path", root, {{-5.0f, kFloor + 2.45f, 2.3f}, {6.2f, kFloor + 2.45f, 2.3f}});
    table->speed = 1.2f;
    table->warmUpAmount = 3;
    table->spawnIntervals = {1.5f, 3.0f};
    for (int i = 0; i < 2; ++i) {
        SceneObject* plate = Child("Belt Plate " + std::to_string(i), pool);
        auto* mover = plate->AddComponent<SimplePathMover>();
        mover->faceForward = false;
        Box("Plate", plate->transform(), Vector3::zero(), {0.5f, 0.08f, 0.4f}, i == 0 ? Palette::Gold : kWhite);
        Box("Sushi", plate->transform(), {0.0f, 0.1f, 0.0f}, {0.3f, 0.14f, 0.2f}, Color(0.95f, 0.45f, 0.35f, 1.0f));
        // The list takes the mover and not the scene object, so each plate template must carry a
        // mover on its top object, with plate and sushi as its children.
        table->sushiPrefabs.emplace_back(mover);
    }
    BindScale(env.speed, table);

    SceneObject* chef = EnvironmentBuilders::PlaceActor(root, "Chef", {-5.6f, kFloor, 1.6f}, kWhite, EnvironmentBuilders::ActorRole::Partner);
    auto* popper = chef->AddComponent<KitchenStageEmojiController>();
    popper->emojiSpawner = Bubble(chef, "Eat", 3.1f, 1.4f);
    popper->normalRange = {-1.0f, 2.0f};
    popper->boostedRange = {0.0f, 2.0f};
    popper->randomizedInterval = {3.0f, 6.0f};
    // No part for the player here: the avatar stands by the door.
    Player(root, RoomType::Health, AvatarBuilder::Figure::Man, {5.4f, kFloor, -2.4f});
    return env.root;
}

// --- Shoe factory ------------------------------------------------------------------------------

ShoeFactoryProduct* ProductTemplate(Transform* pool) {
    // Builds two separate pool objects, the pair of shoes and the box that travels on the line.
    // The product refers to the shoes as a template and has an empty Shoes point for them, so the
    // box itself contains no shoes yet.
    SceneObject* shoesObject = Child("Shoe Pair", pool);
    auto* shoes = shoesObject->AddComponent<ShoeFactoryShoe>();
    shoes->left = Box("Left Shoe", shoesObject->transform(), {-0.18f, 0.1f, 0.0f}, {0.25f, 0.16f, 0.55f}, kMetal);
    shoes->right = Box("Right Shoe", shoesObject->transform(), {0.18f, 0.1f, 0.0f}, {0.25f, 0.16f, 0.55f}, kMetal);
    // The down points repeat the positions the shoes are built at, so a shoe put back down lands
    // exactly where it began. The up points are 0.2 higher and pitched by 60 degrees.
    shoes->leftLocDown = Locator("Left Down", shoesObject->transform(), {-0.18f, 0.1f, 0.0f});
    shoes->rightLocDown = Locator("Right Down", shoesObject->transform(), {0.18f, 0.1f, 0.0f});
    shoes->leftLocUp = Locator("Left Up", shoesObject->transform(), {-0.18f, 0.3f, 0.0f});
    shoes->rightLocUp = Locator("Right Up", shoesObject->transform(), {0.18f, 0.3f, 0.0f});
    shoes->leftLocUp->SetLocalRotation(Engine::Quaternion::Euler(-60.0f, 0.0f, 0.0f));
    shoes->rightLocUp->SetLocalRotation(Engine::Quaternion::Euler(-60.0f, 0.0f, 0.0f));

    SceneObject* object = Child("Shoe Box", pool);
    auto* product = object->AddComponent<ShoeFactoryProduct>();
    auto* mover = object->AddComponent<SimplePathMover>();
    mover->moveSpeed = 1.4f;
    mover->faceForward = false;
    product->mover = mover;
    // The tray is centred at 0.05 and 0.1 thick, so its underside is at the object's origin. That
    // lets the line's path run exactly at the height of the belt's surface.
    Box("Tray", object->transform(), {0.0f, 0.05f, 0.0f}, {0.9f, 0.1f, 0.8f}, Color(0.85f, 0.7f, 0.45f, 1.0f));
    product->box = Box("Closed Box", object->transform(), {0.0f, 0.35f, 0.0f}, {0.9f, 0.6f, 0.8f}, Color(0.8f, 0.6f, 0.35f, 1.0f));
    product->shoeParent = Locator("Shoes", object->transform(), {0.0f, 0.1f, 0.0f});
    // Kept as a scene object where the closed box is kept as a renderer, since the two fields
    // differ in type.
    product->twinkle = Box("Twinkle", object->transform(), {0.3f, 0.8f, -0.2f}, {0.18f, 0.18f, 0.18f}, Palette::Gold)->sceneObject();
    product->shoePrefabs.emplace_back(shoes);
    // The two materials are made once with the template. The shoes start with the metal colour of
    // their boxes and not with either of these.
    product->shoeGreyMat = Paint(Color(0.6f, 0.6f, 0.62f, 1.0f));
    product->shoeColorMat = Paint(Color(0.85f, 0.2f, 0.25f, 1.0f));
    return product;
}

// Everything on the line is placed from beltTop, and the layout follows the product's way from
// left to right: machine first, then workers A, B and C.
SceneObject* ShoeFactory(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Man/Career/Env2", Color(0.78f, 0.8f, 0.84f, 1.0f));
    Transform* root = env.root->transform();
    auto* stage = Child("Stage", root)->AddComponent<ShoeFactoryStageController>();
    BindScale(env.speed, stage);
    stage->productParent = Locator("Products", root, Vector3::zero());
    stage->productPrefab = ProductTemplate(pool);
    // Height of the belt's surface, -3.4. The belt is 0.3 thick and centred 0.15 lower, so its top
    // is exactly here; path, machine and worker reach points all rely on this value.
    const float beltTop = kFloor + 1.6f;
    Box("Belt", root, {0.0f, beltTop - 0.15f, 0.6f}, {13.0f, 0.3f, 1.2f}, kDark);
    Box("Belt Stand", root, {0.0f, kFloor + 0.7f, 0.6f}, {12.0f, 1.4f, 0.6f}, kMetal);
    // The belt ends at x -6.5 and 6.5 while the path goes on to 7.5 on both sides, so products
    // start and finish beyond the ends of the belt.
    stage->productPath = Path("Line", root, {{-7.5f, beltTop, 0.6f}, {7.5f, beltTop, 0.6f}});
    SceneObject* machine = Child("Machine", root, {-3.6f, beltTop + 0.8f, 0.6f});
    Box("Housing", machine->transform(), Vector3::zero(), {1.6f, 2.0f, 1.8f}, Color(0.3f, 0.5f, 0.75f, 1.0f));
    auto* collider = machine->AddComponent<Engine::Physics::BoxCollider>();
    // Same size as the housing, so the trigger area and the visible machine agree. It spans x -4.4
    // to -2.8 and encloses the path's height and depth; resize both together.
    collider->size = {1.6f, 2.0f, 1.8f};
    stage->machineCol = collider;
    using Kind = ShoeFactoryWorker::WorkerStage;
    const Kind kinds[] = {Kind::A, Kind::B, Kind::C};
    const Color shirts[] = {Color(0.9f, 0.6f, 0.2f, 1.0f), Color(0.3f, 0.65f, 0.45f, 1.0f), Color(0.55f, 0.35f, 0.7f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        // Workers stand at x -0.6, 2.0 and 4.6, all to the right of the machine. The kinds follow
        // the same order, so a product reaches A before B and B before C; kinds and shirts need
        // one entry for each worker.
        const float x = -0.6f + 2.6f * static_cast<float>(i);
        SceneObject* object = EnvironmentBuilders::PlaceActor(root, "Worker " + std::to_string(i), {x, kFloor, 1.9f}, shirts[i],
                                                              EnvironmentBuilders::ActorRole::Visitor);
        auto* worker = object->AddComponent<ShoeFactoryWorker>();
        worker->stage = kinds[i];
        // The reach point lies on the product path, not at the worker, who stands behind the belt
        // at z 1.9. With radius 0.4 the first covers x -1.0 to -0.2 and the second 1.6 to 2.4, so
        // no two workers' zones overlap.
        worker->alertLocator = Locator("Reach", root, {x, beltTop, 0.6f});
        worker->alertRadius = 0.4f;
        worker->workTime = 0.25f;
        worker->animator = Animate(object, "FactoryWorker");
        env.speed->targetAnimators.emplace_back(worker->animator);
        // From a worker at z 1.9 this offset gives z 0.9 and the height of beltTop, so the sparks
        // fly over the belt and not at the worker's body.
        SceneObject* sparks = Child("Sparks", object->transform(), {0.0f, 1.6f, -1.0f});
        worker->workParticles = sparks->AddComponent<ParticleSystem>();
        worker->workParticles->rateOverTime = 20.0f;
        worker->workParticles->startLifetime = 0.4f;
        env.speed->targetParticles.emplace_back(worker->workParticles);
        auto* hurry = object->AddComponent<TweenSpeedup>();
        // The id is the worker component this time, as workers have no mover.
        hurry->tweenID = Ref<Engine::Object>(worker);
        env.speed->targetTweenSpeedups.emplace_back(hurry);
    }
    SceneObject* bossObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Man, {-5.4f, kFloor, -1.8f});
    auto* boss = bossObject->AddComponent<ShoeFactoryBoss>();
    boss->animator = Animate(bossObject, "FactoryBoss");
    stage->boss = boss;
    stage->bossEmoji = Bubble(bossObject, "Talk", 4.9f);
    SceneObject* assistantObject = Walker(root, "Assistant", {7.5f, kFloor, -1.8f}, Color(0.75f, 0.3f, 0.3f, 1.0f), env.speed, 2.5f);
    auto* assistant = assistantObject->AddComponent<ShoeFactoryAssistant>();
    assistant->mover = assistantObject->GetComponent<SimplePathMover>();
    assistant->animator = Animate(assistantObject, "FactoryAssistant");
    Box("Clipboard", assistantObject->transform(), {0.5f, 1.1f, -0.35f}, {0.35f, 0.45f, 0.05f}, kWhite);
    stage->assistant = assistant;
    stage->assistantEmoji = Bubble(assistantObject, "Talk", 3.2f);
    // Starts where the assistant is built, at x 7.5, and ends at x -4.0 on the boss's own z, 1.4
    // short of the boss at -5.4, so the two stand face to face without overlapping.
    stage->assistantPath = Path("Assistant Way", root, {{7.5f, kFloor, -1.8f}, {-4.0f, kFloor, -1.8f}});
    stage->waitTimeRange = {2.0f, 6.0f};
    return env.root;
}

// --- Office ------------------------------------------------------------------------------------

Engine::UI::Image* WallScreen(Transform* root, const std::string& name, Vector3 at) {
    // Makes a screen of two layers, a dark frame and a picture inset in it, and returns only the
    // picture, as that is the part to be changed. Both objects are created with a RectTransform
    // from the start, which is what makes the static casts below valid.
    SceneObject* object = SceneObject::CreateWithTransform<Engine::UI::RectTransform>(name, root);
    object->transform()->SetLocalPosition(at);
    auto* canvas = object->AddComponent<Engine::UI::Canvas>();
    canvas->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
    // In world space the canvas size counts in scene units, so the screen is 2.2 by 1.4 units on
    // the wall.
    static_cast<Engine::UI::RectTransform*>(object->transform())->SetSizeDelta({2.2f, 1.4f});
    auto* frame = object->AddComponent<Engine::UI::Image>();
    frame->SetColor(kDark);
    frame->SetRaycastTarget(false);
    SceneObject* pictureObject = SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Picture", object->transform());
    auto* rect = static_cast<Engine::UI::RectTransform*>(pictureObject->transform());
    // Anchors from 0.1 to 0.9 with a size delta of zero make the picture 80 percent of the frame
    // on each axis: 1.76 by 1.12 units. The rest shows as the dark border, and the proportions
    // hold if the frame is resized.
    rect->SetAnchorMin({0.1f, 0.1f});
    rect->SetAnchorMax({0.9f, 0.9f});
    rect->SetSizeDelta({0.0f, 0.0f});
    auto* picture = pictureObject->AddComponent<Engine::UI::Image>();
    picture->SetColor(Color(0.55f, 0.85f, 1.0f, 1.0f));
    // The fill settings act on a sprite, so the picture is given one here; it is also the first in
    // the list the office hands to the screen.
    picture->SetType(Engine::UI::Image::Type::Filled);
    picture->SetFillMethod(Engine::UI::Image::FillMethod::Horizontal);
    picture->SetRaycastTarget(false);
    picture->SetSprite("icon:star");
    return picture;
}

// Two desk groups of two employees, each group with its own controller, plus the boss and two wall
// screens. The groups are handed to the stage one by one as they are finished.
SceneObject* Office(Transform* holder) {
    Env env = Environment(holder, "Man/Career/Env3", Color(0.86f, 0.89f, 0.9f, 1.0f));
    Transform* root = env.root->transform();
    auto* stage = Child("Stage", root)->AddComponent<OfficeStageController>();
    BindScale(env.speed, stage);
    stage->talkIntervals = {1.5f, 3.0f};
    stage->talkTime = {3.0f, 5.0f};
    Box("Boss Desk", root, {4.6f, kFloor + 0.8f, -0.2f}, {2.6f, 1.6f, 1.2f}, kWood);
    SceneObject* bossObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Man, {5.2f, kFloor, 0.8f});
    auto* boss = bossObject->AddComponent<OfficeMainManController>();
    boss->animator = Animate(bossObject, "OfficeBoss");
    env.speed->targetAnimators.emplace_back(boss->animator);
    boss->learningEmoji.name = "Learning";
    boss->emoji = Bubble(bossObject, "Talk", 4.9f, 1.3f);
    boss->ideaInterval = {3.0f, 6.0f};
    stage->man = boss;
    const Color shirts[] = {Color(0.3f, 0.45f, 0.75f, 1.0f), Color(0.75f, 0.45f, 0.3f, 1.0f), Color(0.35f, 0.65f, 0.5f, 1.0f),
                            Color(0.65f, 0.35f, 0.6f, 1.0f)};
    // Counts employees across both groups, since e starts again at 0 in each. It gives every
    // employee a distinct place, name and shirt; the shirts array must hold groups times
    // employees, here 4.
    int n = 0;
    for (int g = 0; g < 2; ++g) {
        auto* group = Child("Desk Group " + std::to_string(g), root)->AddComponent<OfficeEmployeeController>();
        for (int e = 0; e < 2; ++e, ++n) {
            // Desks stand at x -5.4, -3.4, -1.4 and 0.6. They are 1.6 wide, which leaves 0.4
            // between them.
            const float x = -5.4f + 2.0f * static_cast<float>(n);
            Box("Desk", root, {x, kFloor + 0.7f, 1.6f}, {1.6f, 0.2f, 0.9f}, kWood);
            Box("Desk Leg", root, {x, kFloor + 0.35f, 1.6f}, {0.15f, 0.7f, 0.15f}, kWood);
            Transform* monitor = Box("Monitor", root, {x, kFloor + 1.2f, 1.9f}, {0.9f, 0.6f, 0.1f}, kDark)->transform();
            SceneObject* object = Walker(root, "Employee " + std::to_string(n), {x, kFloor, 0.9f}, shirts[n], env.speed, 3.0f);
            auto* employee = object->AddComponent<OfficeEmployee>();
            employee->mover = object->GetComponent<SimplePathMover>();
            employee->animator = Animate(object, "OfficeEmployee");
            env.speed->targetAnimators.emplace_back(employee->animator);
            employee->emoji = Bubble(object, "Talk", 3.2f, 1.3f);
            // The screen is a prop of the room and stays at the desk, while the tablet is a child
            // of the employee and moves along.
            employee->screen = monitor;
            employee->tablet = Box("Tablet", object->transform(), {0.5f, 1.0f, -0.35f}, {0.4f, 0.3f, 0.05f}, kDark)->sceneObject();
            // The way to the boss is two paths joined at z -1.2: from the seat to the aisle, then
            // along it. The end of the first must equal the start of the second. All main paths
            // finish at x 3.0, just before the boss's desk, whose left edge is at 3.3.
            employee->sidePath = Path("Side", root, {{x, kFloor, 0.9f}, {x, kFloor, -1.2f}});
            employee->mainPath = Path("Main", root, {{x, kFloor, -1.2f}, {3.0f, kFloor, -1.2f}});
            group->employees.emplace_back(employee);
        }
        stage->employeeControllers.emplace_back(group);
    }
    for (int s = 0; s < 2; ++s) {
        SceneObject* screenObject = Child("Screen " + std::to_string(s), root);
        auto* screen = screenObject->AddComponent<OfficeScreen>();
        // The component sits on a plain object and only points to the picture; the visible screen
        // is a separate object beside it. The screens are centred at x -3.4 and 0.2.
        screen->image = WallScreen(root, "Wall Screen " + std::to_string(s), {-3.4f + 3.6f * static_cast<float>(s), 1.8f, 2.9f});
        screen->sprites = {"icon:star", "icon:check", "icon:users", "icon:heart"};
        screen->screenChangeTime = {3.0f, 6.0f};
    }
    return env.root;
}

// --- CEO office --------------------------------------------------------------------------------

CEOEmployee* VisitorTemplate(Transform* pool, const std::string& name, const Color& color) {
    // Makes one visitor for the pool with its luggage attached, so a spawned copy needs nothing
    // from the room but its paths. Like the sushi guests it brings its own speed listener, here
    // for the walk and the animation.
    SceneObject* actor = EnvironmentBuilders::PlaceActor(pool, name, Vector3::zero(), color, EnvironmentBuilders::ActorRole::Visitor);
    auto* visitor = actor->AddComponent<CEOEmployee>();
    auto* mover = actor->AddComponent<SimplePathMover>();
    visitor->mover = mover;
    visitor->animator = Animate(actor, "CEOVisitor");
    // The turns resume on show from the animator's "talk".
    actor->AddComponent<AnimatorMaintainState>();
    // The suitcase exists twice, once at the hand and once standing on the floor (centred at 0.3
    // and 0.6 tall, so its underside is at the feet). Both are separate scene objects, so each can
    // be shown or hidden alone.
    visitor->suitcase = Box("Suitcase", actor->transform(), {0.55f, 0.55f, -0.1f}, {0.2f, 0.6f, 0.8f}, Color(0.35f, 0.22f, 0.12f, 1.0f))->sceneObject();
    visitor->suitcaseGround = Box("Suitcase Down", actor->transform(), {0.7f, 0.3f, 0.2f}, {0.8f, 0.6f, 0.2f}, Color(0.35f, 0.22f, 0.12f, 1.0f))->sceneObject();
    visitor->ipad = Box("Tablet", actor->transform(), {0.5f, 1.0f, -0.35f}, {0.45f, 0.32f, 0.05f}, kDark)->sceneObject();
    // The move point equals the position the tablet is built at, so the visitor starts with it in
    // the walking pose; the idle point is higher and closer to the body.
    visitor->ipadMove = Locator("Tablet Move", actor->transform(), {0.5f, 1.0f, -0.35f});
    visitor->ipadIdle = Locator("Tablet Idle", actor->transform(), {0.3f, 1.3f, -0.45f});
    visitor->emoji = Bubble(actor, "CEOTALK", 3.2f, 1.1f);
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    auto* hurry = actor->AddComponent<TweenSpeedup>();
    hurry->tweenID = Ref<Engine::Object>(mover);
    speed->targetTweenSpeedups.emplace_back(hurry);
    speed->targetAnimators.emplace_back(visitor->animator);
    return visitor;
}

// Visitors come along the queue path, go to one of two places by the desk and leave by a common
// exit. The stage knows the CEO and the queue controller; paths and visitor templates belong to
// the queue.
SceneObject* CEOOffice(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Man/Career/Env4", Color(0.82f, 0.78f, 0.72f, 1.0f));
    Transform* root = env.root->transform();
    auto* stage = Child("Stage", root)->AddComponent<CEOStageController>();
    BindScale(env.speed, stage);
    stage->talkTime = {3.0f, 5.0f};
    Box("Big Desk", root, {-3.0f, kFloor + 0.8f, -0.4f}, {3.4f, 1.6f, 1.6f}, Palette::Darker(kWood, 0.25f));
    Box("Window", root, {-3.0f, 1.2f, 3.0f}, {5.0f, 4.0f, 0.1f}, Color(0.7f, 0.87f, 0.98f, 1.0f));
    SceneObject* ceoObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Man, {-4.0f, kFloor, 0.7f});
    auto* ceo = ceoObject->AddComponent<CEOMan>();
    ceo->animator = Animate(ceoObject, "CEO");
    ceoObject->AddComponent<AnimatorMaintainState>();
    env.speed->targetAnimators.emplace_back(ceo->animator);
    ceo->emoji = Bubble(ceoObject, "CEOTALK", 4.9f, 1.1f);
    stage->man = ceo;
    auto* queue = Child("Visitors", root)->AddComponent<CEOEmployeeController>();
    queue->speed = 2.5f;
    queue->queuePath = Path("Queue", root, {{7.5f, kFloor, -0.6f}, {3.6f, kFloor, -0.6f}});
    // Both ways begin at x 3.6, z -0.6, where the queue path ends, so a visitor can take either
    // without a jump. They stop at x -0.6 and -0.8, clear of the desk's right edge at -1.3. The
    // flag is true for the right place and false for the left, and must stay with its path.
    queue->mainPath.push_back({Ref<SimplePath>(Path("Right Place", root, {{3.6f, kFloor, -0.6f}, {-0.6f, kFloor, -2.2f}})), true});
    queue->mainPath.push_back({Ref<SimplePath>(Path("Left Place", root, {{3.6f, kFloor, -0.6f}, {-0.8f, kFloor, 0.6f}})), false});
    // One exit for both places: its z of -1.4 lies between theirs of -2.2 and 0.6, and it ends at
    // x 7.5, where the queue path begins.
    queue->outPath = Path("Exit", root, {{1.2f, kFloor, -1.4f}, {7.5f, kFloor, -1.4f}});
    const Color suits[] = {Color(0.25f, 0.3f, 0.45f, 1.0f), Color(0.45f, 0.45f, 0.48f, 1.0f), Color(0.5f, 0.3f, 0.3f, 1.0f)};
    for (int i = 0; i < 3; ++i) queue->employeePrefabs.emplace_back(VisitorTemplate(pool, "Visitor " + std::to_string(i), suits[i]));
    stage->employeeController = queue;
    return env.root;
}

}  // namespace

// Entry point of the group: builds all six rooms under holder and registers them. The state
// tellers are linked before any animator is made.
void BuildWorkStages(Transform* holder) {
    // The controllers name the state tellers by class: the call keeps their registration linked.
    Tolvane::LinkAnimationStateTellers();
    // The controllers keep references into this object, so it must live as long as the rooms do.
    // It is not part of any registered root, so the templates do not stand about in a room.
    SceneObject* pool = Child("Stage Pool Templates", holder);
    const Color study{0.93f, 0.88f, 0.9f, 1.0f};
    const Color home{0.88f, 0.9f, 0.84f, 1.0f};
    // The name is written twice, once as the registration key and once as the name of the
    // environment's root. Here the two agree, and a renamed room needs both changed.
    RoomTemplates::Register("Man/Career/Env1", IdeaStage<HomeOfficeStageController>(holder, "Man/Career/Env1",
                                                                                       AvatarBuilder::Figure::Man, home));
    RoomTemplates::Register("Man/Career/Env2", ShoeFactory(holder, pool->transform()));
    RoomTemplates::Register("Man/Career/Env3", Office(holder));
    RoomTemplates::Register("Man/Career/Env4", CEOOffice(holder, pool->transform()));
    RoomTemplates::Register("Man/Health/Env1", Kitchen(holder, pool->transform()));
    RoomTemplates::Register("Woman/Career/Env1",
                            IdeaStage<WomanStudyStage>(holder, "Woman/Career/Env1", AvatarBuilder::Figure::Woman, study));
}

}  // namespace StageBuilders

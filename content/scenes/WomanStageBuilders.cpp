/*
 * Builds the four rooms Woman/Career/Env2 to Env5 out of boxes, locators, paths and components,
 * and registers them as room templates. BuildWorkStages is the way in: it makes a shared pool
 * object, runs one builder per room and hands over the root that comes back. The builders follow
 * one course: Environment gives a root and the room's speed-up listener, then come the scenery, a
 * stage controller, and the actors, whose components are stored in the controller's fields.
 * Figures standing in the room are tied to the room's listener, while pooled ones carry their own.
 * Animator and event callbacks are bound by method name as strings, so renaming a bound method
 * means changing its string here too.
 */
#include "content/scenes/WomanStageBuilders.h"

#include <memory>
#include <string>
#include <vector>

#include "components/animation/AnimationStateListeners.h"
#include "components/animation/AnimationStateTellers.h"
#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/math/AnimationCurve.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/woman/DesignerStage.h"
#include "stages/woman/FashionStoreStage.h"
#include "stages/woman/JewelleryStage.h"
#include "stages/woman/SupermarketStage.h"

namespace WomanStageBuilders {
namespace {

using namespace Engine::Render;
using namespace StageKit;

// --- Supermarket -------------------------------------------------------------------------------

SupermarketCustomer* ShopperTemplate(Transform* pool, const std::string& name, const Color& color,
                                     const std::vector<Ref<SceneObject>>& items) {
    // Makes one customer under the pool and returns its component for the stage's customer list.
    // The stage holds the component, while the body, trolley, basket and anchors come along as
    // children of the actor.
    SceneObject* actor = Actor(pool, name, Vector3::zero(), color);
    // The template lies under the pool and not under a room's root, so it has a listener of its
    // own. The customer's mover, the trolley's mover and the animator all hang on this one;
    // env.speed has no part in them.
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    auto* customer = actor->AddComponent<SupermarketCustomer>();
    customer->mover = Mover(actor, speed, 2.5f);
    customer->animator = Animate(actor, "Woman/SupermarketCustomer");
    speed->targetAnimators.emplace_back(customer->animator);
    customer->emoji = Bubble(actor, "Talk", 3.2f, 1.2f);
    customer->itemPrefabs = items;
    // The trolley in front of the customer, with its own mover to roll off.
    SceneObject* trolleyObject = Child("Trolley", actor->transform());
    // The cart's boxes sit 0.9 along x from the trolley object's own origin, which is the
    // customer's. Turning the trolley object would therefore swing the cart round the customer and
    // not spin it on the spot.
    Box("Cart", trolleyObject->transform(), {0.9f, 0.8f, -0.2f}, {0.9f, 0.6f, 0.6f}, kMetal);
    Box("Handle", trolleyObject->transform(), {0.45f, 1.2f, -0.2f}, {0.1f, 0.5f, 0.6f}, kDark);
    auto* trolley = trolleyObject->AddComponent<SupermarketTrolley>();
    trolley->mover = Mover(trolleyObject, speed, 3.0f);
    trolley->mover->faceForward = false;
    customer->trolley = trolley;
    // The cart spans 0.5 to 1.1 in height, so this anchor at 1.2 is just above its rim. It is a
    // child of the trolley, so goods placed on it roll off together with the cart.
    customer->trolleyItem = Locator("Trolley Item", trolleyObject->transform(), {0.9f, 1.2f, -0.2f});
    customer->basketIdle = Locator("Basket Idle", actor->transform(), {0.45f, 0.6f, -0.4f});
    customer->basketWrapper = Locator("Basket Wrapper", actor->transform(), {0.45f, 0.9f, -0.4f});
    // The basket starts on the lower of two anchors: idle is at 0.6 and the wrapper 0.3 above it.
    // The item anchor made below is a child of the basket itself, so it follows whichever anchor
    // the basket hangs on.
    SceneObject* basket = Child("Basket", customer->basketIdle.Get());
    Box("Basket Box", basket->transform(), Vector3::zero(), {0.5f, 0.35f, 0.35f}, Color(0.85f, 0.2f, 0.2f, 1.0f));
    customer->basket = basket;
    customer->basketItem = Locator("Basket Item", basket->transform(), {0.0f, 0.3f, 0.0f});
    customer->bag = Locator("Bag Anchor", actor->transform(), {-0.5f, 0.8f, -0.4f});
    return customer;
}

// Returns the room's root with everything that stands in it. The shoppers, goods and bag go under
// the pool instead and are reached through the stage's fields, so the pool has to live as long as
// the room uses them.
SceneObject* Supermarket(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Woman/Career/Env2", Color(0.86f, 0.93f, 0.9f, 1.0f));
    Transform* root = env.root->transform();
    Box("Shelf Left", root, {-4.6f, kFloor + 2.0f, 2.5f}, {2.6f, 4.0f, 0.8f}, kWood);
    Box("Shelf Right", root, {-1.4f, kFloor + 2.0f, 2.5f}, {2.6f, 4.0f, 0.8f}, kWood);
    // Six goods at x from -5.5 to -0.25 in steps of 1.05, spread over both shelves. The shelf
    // fronts are at z 2.1 and the goods span 1.85 to 2.15, so they stick out far enough to be
    // seen.
    for (int i = 0; i < 6; ++i) {
        const float x = -5.5f + 1.05f * static_cast<float>(i);
        Box("Goods " + std::to_string(i), root, {x, kFloor + 2.6f, 2.0f}, {0.6f, 0.6f, 0.3f},
            i % 2 ? Palette::Social : Palette::Health);
    }
    Box("Counter", root, {0.8f, kFloor + 0.6f, -0.6f}, {2.0f, 1.2f, 1.2f}, kMetal);
    Box("Register", root, {-0.1f, kFloor + 1.45f, -0.4f}, {0.6f, 0.5f, 0.5f}, kDark);
    Box("Exit Door", root, {-6.2f, kFloor + 1.8f, 2.9f}, {1.0f, 3.6f, 0.1f}, Color(0.7f, 0.87f, 0.98f, 1.0f));

    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<SupermarketStageController>();
    BindScale(env.speed, stage);
    stage->talkInterval = 0.3f;
    // The counter ends at x 1.8, so the in point at 2.4 is just past its right end. The out point
    // shares the exit door's x of -6.2; move the door and this point together.
    stage->inPoint = Locator("In Point", root, {2.4f, kFloor, -1.0f});
    stage->outPoint = Locator("Out Point", root, {-6.2f, kFloor, 0.6f});
    // The counter's top is 1.2 above the floor, which puts goods at 1.3, just over it and near the
    // end where customers come in.
    stage->itemPos = Locator("Item Pos", root, {1.6f, kFloor + 1.3f, -0.1f});
    stage->other = root;
    // The places run away from the counter: 3.8, 5.1 and 6.4 on the in point's row. Index 0 is the
    // one nearest the counter, so the order of the list is the order of the queue.
    for (int i = 0; i < 3; ++i) stage->waitingPos.emplace_back(Locator("Waiting " + std::to_string(i), root, {3.8f + 1.3f * i, kFloor, -1.0f}));

    // This list must be full before the shoppers are built, because ShopperTemplate assigns it to
    // the customer as it stands then. The three shoppers refer to the same three goods templates.
    std::vector<Ref<SceneObject>> items;
    const Color goods[] = {Palette::Social, Palette::Health, Palette::Career};
    for (int i = 0; i < 3; ++i) {
        SceneObject* item = Child("Item " + std::to_string(i), pool);
        Box("Goods", item->transform(), Vector3::zero(), {0.35f, 0.35f, 0.3f}, goods[i]);
        items.emplace_back(item);
    }
    // The bag is a child of the pool, yet its position is written in the room's terms: x 0.6 and z
    // -0.6 are over the counter, and its height of 0.55 round 1.4 puts its foot about level with
    // the top.
    SceneObject* bag = Child("Shopping Bag", pool, {0.6f, kFloor + 1.4f, -0.6f});
    Box("Paper", bag->transform(), Vector3::zero(), {0.5f, 0.55f, 0.3f}, Color(0.8f, 0.65f, 0.45f, 1.0f));
    stage->bag = bag;
    const Color shoppers[] = {Color(0.25f, 0.42f, 0.7f, 1.0f), Color(0.82f, 0.35f, 0.5f, 1.0f), Color(0.3f, 0.55f, 0.4f, 1.0f)};
    for (int i = 0; i < 3; ++i)
        stage->customers.emplace_back(ShopperTemplate(pool, "Shopper " + std::to_string(i), shoppers[i], items));

    // The cashier: the player's figure behind the counter.
    SceneObject* cashierObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Woman, {0.6f, kFloor, 0.4f});
    auto* cashier = cashierObject->AddComponent<SupermarketMainWoman>();
    cashier->animator = Animate(cashierObject, "Woman/SupermarketCashier");
    env.speed->targetAnimators.emplace_back(cashier->animator);
    // The exit listener sits on the same object as the cashier's animator and calls the cashier by
    // method name. The compiler does not check that string against the class.
    auto* exits = cashierObject->AddComponent<Tolvane::AnimationStateExitListener>();
    exits->onEvent.Bind(Ref<Engine::Object>(cashier), "OnAnimatorWaveStateExit");
    cashier->emoji = Bubble(cashierObject, "Talk", 4.9f, 1.2f);
    cashier->keyboard = Locator("Keyboard", root, {-0.3f, kFloor + 1.3f, -0.1f});
    // The reader is a child of the cashier, so it moves with her, and it starts hidden. The field
    // keeps its transform, so showing it means going from there back to the object.
    SceneObject* reader = Child("Barcode Reader", cashierObject->transform(), {0.6f, 1.6f, -0.6f});
    Box("Scanner", reader->transform(), Vector3::zero(), {0.15f, 0.35f, 0.15f}, Color(0.9f, 0.2f, 0.2f, 1.0f));
    reader->SetActive(false);
    cashier->barcodeReader = reader->transform();
    // Both effects hang on the room's root and not on the cashier, so they stay over the counter
    // whatever her figure does.
    cashier->smokeFX = Effect("Scan Puff", root, {1.2f, kFloor + 1.5f, -0.8f});
    cashier->cashFX = Effect("Cash", root, {0.4f, kFloor + 2.0f, -0.8f});
    stage->woman = cashier;

    SceneObject* workerObject = Actor(root, "Shelf Worker", {-4.0f, kFloor, 1.2f}, Color(0.9f, 0.55f, 0.15f, 1.0f));
    auto* worker = workerObject->AddComponent<SupermarketEmployee>();
    worker->mover = Mover(workerObject, env.speed, 1.6f);
    worker->animator = Animate(workerObject, "Woman/SupermarketWorker");
    env.speed->targetAnimators.emplace_back(worker->animator);
    worker->workInterval = {2.0f, 5.0f};
    worker->lookDir = Vector3::forward();
    // The points lie on the worker's own row, z 1.2, so he only has to walk along x before the
    // shelves. All three locators have the same name; they can be told apart by their place in the
    // list but not by a search by name.
    for (float x : {-4.6f, -2.6f, -1.0f}) worker->workPoints.emplace_back(Locator("Work Point", root, {x, kFloor, 1.2f}));
    BindScale(env.speed, worker);

    SceneObject* collector = Actor(root, "Trolley Man", {-6.0f, kFloor, 1.8f}, Color(0.35f, 0.35f, 0.6f, 1.0f));
    auto* man = collector->AddComponent<SupermarketTrolleyMan>();
    man->mover = Mover(collector, env.speed, 2.0f);
    // The round is closed: it starts and ends at the man's own starting place, so it can be walked
    // again without a jump. Its second point is the stage's out point, where the customers leave.
    // Moving any of the three places means changing the others.
    man->path = Path("Trolley Round", root, {{-6.0f, kFloor, 1.8f}, {-6.2f, kFloor, 0.6f}, {-3.5f, kFloor, 1.8f}, {-6.0f, kFloor, 1.8f}});
    man->walkChance = 70.0f;
    stage->trolleyMan = man;

    SceneObject* signObject = Child("Sale Sign", root, {4.2f, kFloor + 5.6f, 1.8f});
    auto* sign = signObject->AddComponent<SupermarketSign>();
    // The board and the sparkle are siblings under the sign, so scaling the board leaves the glow
    // at its own size. The glow lies at z -0.3, in front of the board's face at -0.1, and starts
    // hidden.
    SceneObject* board = Child("Board", signObject->transform());
    Box("Sign Face", board->transform(), Vector3::zero(), {2.6f, 1.1f, 0.2f}, Color(0.95f, 0.25f, 0.3f, 1.0f));
    sign->sign = board->transform();
    SceneObject* sparkle = Child("Sign Sparkle", signObject->transform(), {0.0f, 0.0f, -0.3f});
    Box("Glow", sparkle->transform(), Vector3::zero(), {3.0f, 1.4f, 0.05f}, Palette::Gold);
    sparkle->SetActive(false);
    sign->fx = sparkle;
    // A pop that overshoots a little before it settles.
    sign->scaleCurve = Engine::AnimationCurve({{0.0f, 0.0f}, {0.7f, 1.15f}, {1.0f, 1.0f}});
    BindScale(env.speed, sign, "TimeScale");
    return env.root;
}


// --- Jewellery ---------------------------------------------------------------------------------

// A piece: its worn look (a small coloured prop) and its laid-out look (the same on a little box).
JewelleryItem* PieceTemplate(Transform* pool, const std::string& name, JewelleryType type, const Color& color) {
    SceneObject* object = Child(name, pool);
    auto* piece = object->AddComponent<JewelleryItem>();
    piece->jewelleryType = type;
    // A necklace is wide and flat and a bracelet shorter. The last size serves for both an earring
    // and a piece that is not wearable, and the same size is used for the worn and the laid-out
    // look.
    const Vector3 size = type == JewelleryType::Necklace ? Vector3(0.55f, 0.1f, 0.1f)
                         : type == JewelleryType::Bracelet ? Vector3(0.2f, 0.12f, 0.12f)
                                                            : Vector3(0.12f, 0.14f, 0.08f);
    // A piece that cannot be worn gets no worn look and its wearObject stays unset, so code that
    // reads the field has to allow for that.
    if (type != JewelleryType::NotWearable) {
        SceneObject* worn = Child("Worn", object->transform());
        Box("Piece", worn->transform(), Vector3::zero(), size, color);
        piece->wearObject = worn;
    }
    SceneObject* shown = Child("Shown", object->transform());
    // The box is 0.2 high, so its top is at 0.1. The piece's centre at 0.15 makes a necklace, 0.1
    // high, rest right on it; the taller pieces sink in by a hair.
    Box("Case Box", shown->transform(), Vector3::zero(), {0.4f, 0.2f, 0.3f}, kDark);
    Box("Piece", shown->transform(), {0.0f, 0.15f, 0.0f}, size, color);
    piece->displayObject = shown;
    // One short burst, played when code asks for it: it emits for 0.5 seconds, and with a lifetime
    // of 0.6 the last particles are gone about 1.1 seconds after the start. The list in the piece
    // is how callers reach it.
    auto* shine = Child("Shine", object->transform(), {0.0f, 0.2f, -0.2f})->AddComponent<ParticleSystem>();
    shine->playOnAwake = false;
    shine->loop = false;
    shine->duration = 0.5f;
    shine->startLifetime = 0.6f;
    piece->particles.emplace_back(shine);
    return piece;
}

// Built like the supermarket's shopper, with a listener of its own because it lives under the
// pool. The three wearing anchors are children of the actor, so a piece put on one of them walks
// out with the customer.
JewelleryCustomer* JewelleryShopperTemplate(Transform* pool, const std::string& name, const Color& color) {
    SceneObject* actor = Actor(pool, name, Vector3::zero(), color);
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    auto* customer = actor->AddComponent<JewelleryCustomer>();
    customer->mover = Mover(actor, speed, 2.2f);
    customer->animator = Animate(actor, "Woman/TalkWalk");
    speed->targetAnimators.emplace_back(customer->animator);
    customer->emoji = Bubble(actor, "Talk", 3.2f, 1.2f);
    // Ear, neck and wrist of the figure, in front of it.
    customer->earring = Locator("Ear", actor->transform(), {0.33f, 1.95f, -0.28f});
    customer->necklace = Locator("Neck", actor->transform(), {0.0f, 1.6f, -0.28f});
    customer->bracelet = Locator("Wrist", actor->transform(), {0.45f, 0.9f, -0.28f});
    SceneObject* bag = Child("Bag", actor->transform(), {-0.55f, 0.7f, -0.3f});
    Box("Paper", bag->transform(), Vector3::zero(), {0.35f, 0.4f, 0.2f}, Color(0.95f, 0.75f, 0.85f, 1.0f));
    customer->bag = bag;
    return customer;
}

// Staff and customers use opposite sides of the room: the assistant fetches pieces from the back
// door on the left, the customers come in from beyond the shop door on the right, and the two meet
// across the counter, which spans x -1.5 to 1.5.
SceneObject* Jewellery(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Woman/Career/Env3", Color(0.95f, 0.9f, 0.82f, 1.0f));
    Transform* root = env.root->transform();
    Box("Counter", root, {0.0f, kFloor + 0.6f, -0.4f}, {3.0f, 1.2f, 1.0f}, Color(0.35f, 0.25f, 0.4f, 1.0f));
    Box("Back Door", root, {-5.8f, kFloor + 1.8f, 2.9f}, {1.2f, 3.6f, 0.1f}, kWood);
    Box("Shop Door", root, {6.2f, kFloor + 1.8f, 2.9f}, {1.0f, 3.6f, 0.1f}, Color(0.7f, 0.87f, 0.98f, 1.0f));

    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<JewelleryStageController>();
    BindScale(env.speed, stage);
    stage->talkInterval = 0.4f;
    stage->companyChance = 35.0f;
    stage->specialEmoji.name = "Default";

    // Cases along the back wall, sparkling while boosted.
    for (int i = 0; i < 3; ++i) {
        SceneObject* caseObject = Child("Display Case " + std::to_string(i), root, {-3.6f + 2.2f * static_cast<float>(i), kFloor + 1.0f, 2.2f});
        Box("Glass", caseObject->transform(), Vector3::zero(), {1.6f, 2.0f, 0.8f}, Color(0.75f, 0.9f, 0.95f, 1.0f));
        Box("Gem", caseObject->transform(), {0.0f, 0.5f, -0.45f}, {0.3f, 0.3f, 0.1f}, i == 1 ? Palette::Diamond : Palette::Gold);
        auto* display = caseObject->AddComponent<JewelleryDisplayItem>();
        auto* sparkle = Child("Sparkle", caseObject->transform(), {0.0f, 1.2f, -0.5f})->AddComponent<ParticleSystem>();
        sparkle->playOnAwake = false;
        // Six particles a second, each living one second, keep about six in the air per case.
        // Unlike a piece's shine, the loop setting is left at its default here.
        sparkle->rateOverTime = 6.0f;
        sparkle->startLifetime = 1.0f;
        display->particles.emplace_back(sparkle);
        stage->displayItems.emplace_back(display);
    }

    // The two arrays are read with the same index: the first piece is a gold earring, the second a
    // diamond necklace, and the fourth is not wearable. A new piece needs an entry in both and a
    // higher bound in the loop below.
    const Color gems[] = {Palette::Gold, Palette::Diamond, Color(0.85f, 0.2f, 0.45f, 1.0f), Color(0.4f, 0.3f, 0.6f, 1.0f)};
    const JewelleryType types[] = {JewelleryType::Earring, JewelleryType::Necklace, JewelleryType::Bracelet, JewelleryType::NotWearable};
    SceneObject* employeeObject = Actor(root, "Assistant", {-5.6f, kFloor, 1.2f}, Color(0.25f, 0.25f, 0.3f, 1.0f));
    auto* employee = employeeObject->AddComponent<JewelleryEmployee>();
    employee->mover = Mover(employeeObject, env.speed, 2.0f);
    employee->animator = Animate(employeeObject, "Woman/Walker");
    env.speed->targetAnimators.emplace_back(employee->animator);
    for (int i = 0; i < 4; ++i)
        employee->itemPrefabs.emplace_back(PieceTemplate(pool, "Piece " + std::to_string(i), types[i], gems[i]));
    // The holder is at 1.0 and the pad's top at 0.98, straight below it, so a piece seems to lie
    // on the velvet. Only the pad is hidden at the start; the holder is a bare anchor. Move the
    // two together.
    employee->item = Locator("Piece Holder", employeeObject->transform(), {0.5f, 1.0f, -0.35f});
    SceneObject* pad = Child("Pad", employeeObject->transform(), {0.5f, 0.95f, -0.35f});
    Box("Velvet", pad->transform(), Vector3::zero(), {0.5f, 0.06f, 0.4f}, Color(0.5f, 0.1f, 0.2f, 1.0f));
    pad->SetActive(false);
    employee->pad = pad;
    stage->employee = employee;

    SceneObject* womanObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Woman, {-0.8f, kFloor, 0.5f});
    auto* woman = womanObject->AddComponent<JewelleryMainWoman>();
    woman->mover = Mover(womanObject, env.speed, 2.0f);
    woman->animator = Animate(womanObject, "Woman/TalkWalk");
    env.speed->targetAnimators.emplace_back(woman->animator);
    woman->emoji = Bubble(womanObject, "Talk", 4.9f, 1.2f);
    stage->woman = woman;

    // Two routes: the customer stops before the counter's left or right half.
    for (int i = 0; i < 2; ++i) {
        // Gives x -0.6 for the first route and 0.8 for the second, both within the counter's
        // width. The route's other points are reckoned from this x, so moving a stopping place
        // shifts its whole route.
        const float x = -0.6f + 1.4f * static_cast<float>(i);
        CustomerProperty route;
        // The way in ends exactly where the way out begins, at x and z -1.3, so the customer does
        // not jump between them. The two use different lanes, z -1.6 and -1.8, and both stay in
        // front of the counter's face at -0.9.
        route.inPath = Path("In " + std::to_string(i), root, {{7.2f, kFloor, -1.6f}, {x + 0.6f, kFloor, -1.6f}, {x, kFloor, -1.3f}});
        route.outPath = Path("Out " + std::to_string(i), root, {{x, kFloor, -1.3f}, {x + 0.6f, kFloor, -1.8f}, {7.2f, kFloor, -1.8f}});
        // Starts at the assistant's own starting place and ends behind the counter, 0.9 to the
        // left of where the player serves, so the two figures do not stand in each other. For the
        // first route that is x -1.5 beside -0.6.
        route.employeePath = Path("Fetch " + std::to_string(i), root, {{-5.6f, kFloor, 1.2f}, {x - 0.9f, kFloor, 1.0f}, {x - 0.9f, kFloor, 0.6f}});
        route.itemPosition = Locator("Lay Out " + std::to_string(i), root, {x, kFloor + 1.3f, -0.4f});
        // No field keeps this effect: it can be found only as a child of the lay-out anchor. The
        // anchor must therefore be made first, and the effect must stay under it.
        Effect("Glint", route.itemPosition.Get(), {0.0f, 0.3f, -0.2f});
        route.mainPosition = Locator("Serve " + std::to_string(i), root, {x, kFloor, 0.5f});
        // The companion walks a lane nearer the viewer, z -2.0, and stops 1.5 to the right of the
        // customer. The way out is the same two points in reverse, so it starts where the way in
        // ended.
        route.companyIn = Path("With In " + std::to_string(i), root, {{7.6f, kFloor, -2.0f}, {x + 1.5f, kFloor, -2.0f}});
        route.companyOut = Path("With Out " + std::to_string(i), root, {{x + 1.5f, kFloor, -2.0f}, {7.6f, kFloor, -2.0f}});
        // The route is copied into the list, so it has to be complete by now; changing the local
        // afterwards would not reach the stage.
        stage->properties.push_back(route);
    }
    const Color shoppers[] = {Color(0.82f, 0.35f, 0.5f, 1.0f), Color(0.3f, 0.5f, 0.75f, 1.0f)};
    for (int i = 0; i < 2; ++i)
        stage->customers.emplace_back(JewelleryShopperTemplate(pool, "Jewellery Shopper " + std::to_string(i), shoppers[i]));
    // The companion is a pool body too, hence its own listener. It gets a mover and an animator
    // but no speech bubble and no wearing anchors.
    SceneObject* companionObject = Actor(pool, "Companion", Vector3::zero(), Color(0.4f, 0.45f, 0.4f, 1.0f));
    auto* companionSpeed = companionObject->AddComponent<RoomSpeedUpListener>();
    auto* companion = companionObject->AddComponent<JewellerySideCustomer>();
    companion->mover = Mover(companionObject, companionSpeed, 2.2f);
    companion->animator = Animate(companionObject, "Woman/Walker");
    companionSpeed->targetAnimators.emplace_back(companion->animator);
    stage->sideCustomers.emplace_back(companion);
    return env.root;
}

// --- Fashion store -----------------------------------------------------------------------------

FashionStoreCustomer* FashionShopperTemplate(Transform* pool, const std::string& name, const Color& color) {
    SceneObject* actor = Actor(pool, name, Vector3::zero(), color);
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    auto* customer = actor->AddComponent<FashionStoreCustomer>();
    customer->mover = Mover(actor, speed, 2.2f);
    customer->animator = Animate(actor, "Woman/FashionCustomer");
    speed->targetAnimators.emplace_back(customer->animator);
    // Three separate props for three stages of a visit: the tote and the garment are on one side
    // of the body, the paper bag on the other. All of them are left active here, so which one
    // shows is decided by the code that uses the fields.
    SceneObject* inStore = Child("In Store Bag", actor->transform(), {0.5f, 0.7f, -0.3f});
    Box("Tote", inStore->transform(), Vector3::zero(), {0.3f, 0.35f, 0.15f}, Color(0.6f, 0.6f, 0.65f, 1.0f));
    SceneObject* bought = Child("Buy Bag", actor->transform(), {-0.5f, 0.7f, -0.3f});
    Box("Paper", bought->transform(), Vector3::zero(), {0.4f, 0.45f, 0.2f}, Color(0.95f, 0.5f, 0.7f, 1.0f));
    SceneObject* shopping = Child("Shop Bag", actor->transform(), {0.5f, 1.1f, -0.35f});
    Box("Garment", shopping->transform(), Vector3::zero(), {0.5f, 0.6f, 0.08f}, Palette::Social);
    customer->inStoreBag = inStore;
    customer->buyBag = bought;
    customer->shopBag = shopping;
    return customer;
}

// The traffic is laid out in lanes before the rails: customers come in and leave on the right, and
// the checkout desk is at the far left. The assistant and the owner have no mover and stay where
// they are placed.
SceneObject* FashionStore(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Woman/Career/Env4", Color(0.96f, 0.88f, 0.92f, 1.0f));
    Transform* root = env.root->transform();
    const Color rails[] = {Palette::Social, Palette::Career, Palette::Health, Color(0.7f, 0.3f, 0.6f, 1.0f)};
    for (int i = 0; i < 4; ++i) {
        const float x = -3.0f + 2.4f * static_cast<float>(i);
        Box("Rail " + std::to_string(i), root, {x, kFloor + 2.2f, 2.3f}, {1.8f, 0.08f, 0.1f}, kMetal);
        // Three garments per rail at 0.5 apart, with the shade growing by 0.12 each. They are 1.1
        // high round 1.6, so their tops at 2.15 end just below the bar, whose underside is at
        // 2.16.
        for (int j = 0; j < 3; ++j)
            Box("Garment", root, {x - 0.5f + 0.5f * static_cast<float>(j), kFloor + 1.6f, 2.3f}, {0.4f, 1.1f, 0.1f},
                Palette::Darker(rails[i], 0.12f * static_cast<float>(j)));
    }
    Box("Checkout Desk", root, {-5.2f, kFloor + 0.6f, -0.2f}, {1.8f, 1.2f, 1.0f}, kWood);
    Box("Door", root, {6.3f, kFloor + 1.8f, 2.9f}, {0.9f, 3.6f, 0.1f}, Color(0.7f, 0.87f, 0.98f, 1.0f));

    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<FashionStoreStageController>();
    BindScale(env.speed, stage);
    stage->shopInterval = {3.0f, 6.0f};
    stage->spawnInterval = {1.0f, 3.0f};
    stage->employeeTalkInterval = {3.0f, 5.0f};
    stage->employeeWaitInterval = {2.0f, 4.0f};
    stage->talkInterval = 0.4f;
    // Five browsing spots before the rails; the two nearest the desk lead to the checkout.
    for (int i = 0; i < 5; ++i) {
        // The spots are at x -3.0, -0.8, 1.4, 3.6 and 5.8, and every other one is set deeper, at z
        // 1.2 instead of 0.6, so neighbours do not stand in one row.
        const float x = -3.0f + 2.2f * static_cast<float>(i);
        const float z = i % 2 ? 1.2f : 0.6f;
        CustomerProperties route;
        route.inPath = Path("In " + std::to_string(i), root, {{6.8f, kFloor, -1.4f}, {x, kFloor, -1.4f}, {x, kFloor, z}});
        route.outPath = Path("Out " + std::to_string(i), root, {{x, kFloor, z}, {x, kFloor, -1.6f}, {6.8f, kFloor, -1.6f}});
        // Only the first two routes, at x -3.0 and -0.8, have a checkout path. For the other three
        // the field stays unset, and that is what tells them apart, so it has to be tested before
        // use.
        if (i < 2) route.checkoutPath = Path("To Checkout " + std::to_string(i), root, {{x, kFloor, z}, {x, kFloor, -1.2f}, {-4.2f, kFloor, -1.2f}});
        stage->properties.push_back(route);
    }
    // One way out shared by both checkout routes: it starts at x -4.2 and z -1.2, where each of
    // them ends, by the desk's right edge. Its lane at z -1.9 keeps clear of the way in at -1.4
    // and the plain way out at -1.6.
    stage->checkoutCompletePath = Path("Checkout Out", root, {{-4.2f, kFloor, -1.2f}, {-4.2f, kFloor, -1.9f}, {6.8f, kFloor, -1.9f}});
    const Color shoppers[] = {Color(0.82f, 0.35f, 0.5f, 1.0f), Color(0.3f, 0.5f, 0.75f, 1.0f), Color(0.85f, 0.65f, 0.2f, 1.0f)};
    for (int i = 0; i < 3; ++i)
        stage->customers.emplace_back(FashionShopperTemplate(pool, "Fashion Shopper " + std::to_string(i), shoppers[i]));

    SceneObject* assistantObject = Actor(root, "Checkout Assistant", {-5.6f, kFloor, 0.6f}, Color(0.25f, 0.25f, 0.3f, 1.0f));
    auto* assistant = assistantObject->AddComponent<FashionStoreEmployee>();
    assistant->animator = Animate(assistantObject, "Woman/FashionAssistant");
    env.speed->targetAnimators.emplace_back(assistant->animator);
    const Color shirtColours[] = {Palette::Career, Palette::Social, Color(0.9f, 0.9f, 0.3f, 1.0f)};
    // The shirts hang in the very same place before the assistant and all start hidden. Showing
    // two at once would draw them through each other.
    for (int i = 0; i < 3; ++i) {
        SceneObject* shirt = Child("Shirt " + std::to_string(i), assistantObject->transform(), {0.6f, 1.3f, -0.5f});
        Box("Cloth", shirt->transform(), Vector3::zero(), {0.7f, 0.8f, 0.06f}, shirtColours[i]);
        shirt->SetActive(false);
        assistant->shirts.emplace_back(shirt);
    }
    stage->employee = assistant;

    SceneObject* walkerObject = Actor(root, "Floor Employee", {-2.0f, kFloor, -0.4f}, Color(0.35f, 0.55f, 0.45f, 1.0f));
    auto* walker = walkerObject->AddComponent<FashionStoreWalkingEmployee>();
    walker->mover = Mover(walkerObject, env.speed, 1.5f);
    walker->animator = Animate(walkerObject, "Woman/TalkWalk");
    env.speed->targetAnimators.emplace_back(walker->animator);
    walker->emoji = Bubble(walkerObject, "Talk", 3.2f, 1.2f);
    // Begins at the employee's starting place and ends at x 4.6, level with the owner and 0.8 to
    // her left, so he stops beside her and not inside her. If the owner is moved, the last point
    // has to follow.
    walker->path = Path("Floor Round", root, {{-2.0f, kFloor, -0.4f}, {3.0f, kFloor, -0.4f}, {4.6f, kFloor, -0.9f}});
    walker->maxAngle = 40.0f;
    walker->maxDistance = 1.2f;
    stage->walkingEmployee = walker;

    SceneObject* ownerObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Woman, {5.4f, kFloor, -0.9f});
    auto* owner = ownerObject->AddComponent<FashionStoreWoman>();
    owner->animator = Animate(ownerObject, "Woman/FashionOwner");
    env.speed->targetAnimators.emplace_back(owner->animator);
    owner->emoji = Bubble(ownerObject, "Talk", 4.9f, 1.2f);
    owner->waveInterval = {5.0f, 9.0f};
    // As with the cashier, the listener is on the animator's object and finds the owner's method
    // by its name.
    auto* exits = ownerObject->AddComponent<Tolvane::AnimationStateExitListener>();
    exits->onEvent.Bind(Ref<Engine::Object>(owner), "OnAnimationStateExit");
    stage->woman = owner;
    return env.root;
}

// --- Designer studio ---------------------------------------------------------------------------

Destination Station(Transform* root, const std::string& name, Vector3 at, Vector3 facing) {
    // A station is two points: where to stand and where to look. Despite its name, forward holds a
    // place in the room and not a direction; the computer's, for one, has the same x as its
    // standing place and z 2.0 against -0.2, so she faces straight back to the desk.
    Destination station;
    station.destination = Locator(name, root, at);
    station.forward = Locator(name + " Facing", root, facing);
    return station;
}

// Takes no pool, unlike the other builders, because nothing here is a template for spawning: the
// props and dresses are made once under the room's root and are shown or hidden.
SceneObject* DesignerStudio(Transform* holder) {
    Env env = Environment(holder, "Woman/Career/Env5", Color(0.9f, 0.9f, 0.97f, 1.0f));
    Transform* root = env.root->transform();
    Box("Computer Desk", root, {-4.6f, kFloor + 0.8f, 1.0f}, {2.0f, 1.6f, 1.0f}, kWood);
    Box("Screen", root, {-4.6f, kFloor + 2.1f, 1.2f}, {1.2f, 0.8f, 0.1f}, kDark);
    Box("Drawing Table", root, {-1.8f, kFloor + 0.9f, 1.0f}, {1.8f, 0.12f, 1.0f}, kWhite);
    Box("Drawing Leg", root, {-1.8f, kFloor + 0.45f, 1.0f}, {0.15f, 0.9f, 0.15f}, kMetal);
    Box("Cutting Table", root, {1.2f, kFloor + 0.7f, 1.0f}, {2.2f, 1.4f, 1.0f}, Palette::Darker(kWood, 0.2f));
    Box("Fabric", root, {1.2f, kFloor + 1.45f, 0.9f}, {1.4f, 0.05f, 0.7f}, Palette::Social);
    Box("Stand Pole", root, {4.6f, kFloor + 1.0f, 1.0f}, {0.12f, 2.0f, 0.12f}, kMetal);
    Box("Stand Base", root, {4.6f, kFloor + 0.05f, 1.0f}, {0.8f, 0.1f, 0.8f}, kMetal);

    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<DesignerStageController>();
    BindScale(env.speed, stage);
    stage->workInterval = {2.5f, 4.0f};
    stage->pcChance = 50.0f;
    // The first three standing places share their x with the furniture drawn above: -4.6, -1.8 and
    // 1.2. The boxes and stations are not linked in code, so moving a table means changing its
    // station too.
    stage->pc = Station(root, "At Computer", {-4.6f, kFloor, -0.2f}, {-4.6f, kFloor, 2.0f});
    stage->paper = Station(root, "At Paper", {-1.8f, kFloor, -0.2f}, {-1.8f, kFloor, 2.0f});
    stage->cut = Station(root, "At Cutting Table", {1.2f, kFloor, -0.2f}, {1.2f, kFloor, 2.0f});
    // The stand's facing point at the dress's height: she turns on the ground plane all the same.
    stage->display = Station(root, "At Stand", {3.4f, kFloor, 0.2f}, {4.6f, kFloor + 1.5f, 1.0f});
    // The blades span 1.475 to 1.525 in height and the fabric's top is at 1.475, so they lie right
    // on the cloth. This pair starts visible while the pair in her hand starts hidden, so one pair
    // is seen at the outset.
    SceneObject* tableScissors = Child("Table Scissors", root, {1.7f, kFloor + 1.5f, 0.7f});
    Box("Blades", tableScissors->transform(), Vector3::zero(), {0.35f, 0.05f, 0.12f}, kMetal);
    stage->tableScissors = tableScissors;

    SceneObject* designerObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Woman, {0.0f, kFloor, -0.2f});
    auto* designer = designerObject->AddComponent<DesignerWoman>();
    designer->mover = Mover(designerObject, env.speed, 2.2f);
    designer->animator = Animate(designerObject, "Woman/Designer");
    env.speed->targetAnimators.emplace_back(designer->animator);
    designer->emoji = Bubble(designerObject, "Talk", 4.9f, 1.4f);
    designer->ideaEmoji.name = "Learning";
    designer->completeEmoji.name = "Default";
    SceneObject* scissors = Child("Scissors", designerObject->transform(), {0.45f, 1.1f, -0.4f});
    Box("Blades", scissors->transform(), Vector3::zero(), {0.3f, 0.05f, 0.1f}, kMetal);
    scissors->SetActive(false);
    designer->scissors = scissors;
    // The pen has the same place in her hand as the scissors, so the two are meant to be shown one
    // at a time; both start hidden.
    SceneObject* pen = Child("Pen", designerObject->transform(), {0.45f, 1.1f, -0.4f});
    Box("Pencil", pen->transform(), Vector3::zero(), {0.05f, 0.3f, 0.05f}, Palette::Gold);
    pen->SetActive(false);
    designer->pen = pen;
    stage->woman = designer;

    const Color fabrics[] = {Color(0.85f, 0.2f, 0.35f, 1.0f), Color(0.25f, 0.45f, 0.8f, 1.0f), Color(0.95f, 0.75f, 0.2f, 1.0f)};
    // Each dress exists twice in the same fabric: one copy on the stand, under the room's root,
    // and one under the designer, which moves with her. Both start hidden. Keeping the pair in one
    // record makes sure the dress carried and the dress displayed match.
    for (int i = 0; i < 3; ++i) {
        DesignerDress dress;
        SceneObject* onStand = Child("Dress On Stand " + std::to_string(i), root, {4.6f, kFloor + 1.3f, 0.85f});
        // On the stand the bodice spans 1.45 to 2.05 above the floor and the skirt 0.6 to 1.5. The
        // overlap of 0.05 keeps a gap from showing at the waist.
        Box("Bodice", onStand->transform(), {0.0f, 0.45f, 0.0f}, {0.6f, 0.6f, 0.3f}, fabrics[i]);
        Box("Skirt", onStand->transform(), {0.0f, -0.25f, 0.0f}, {0.9f, 0.9f, 0.35f}, Palette::Darker(fabrics[i], 0.15f));
        onStand->SetActive(false);
        dress.display = onStand;
        SceneObject* inHands = Child("Dress In Hands " + std::to_string(i), designerObject->transform(), {0.0f, 1.0f, -0.45f});
        Box("Folded", inHands->transform(), Vector3::zero(), {0.7f, 0.9f, 0.1f}, fabrics[i]);
        inHands->SetActive(false);
        dress.hand = inHands;
        stage->dresses.push_back(dress);
    }
    // These components sit on the designer's object, beside her animator, but report to the stage
    // and not to her, so the stage can move its sequence on when an animation reaches its mark.
    // The stage must already exist when they are bound.
    auto* events = designerObject->AddComponent<DesignerAnimEvent>();
    events->onHoldDress.Bind(Ref<Engine::Object>(stage), "OnHoldDress");
    events->onDoneDisplay.Bind(Ref<Engine::Object>(stage), "Displayed");
    auto* exits = designerObject->AddComponent<Tolvane::AnimationStateExitListener>();
    exits->onEvent.Bind(Ref<Engine::Object>(stage), "OnAnimStateExit");
    return env.root;
}

}  // namespace

// Builds the rooms once and registers each root under its key. The same key is also written in the
// builder's Environment call, so the two strings have to be changed together.
void BuildWorkStages(Transform* holder) {
    // The controllers name the state tellers by class: the call keeps their registration linked.
    Tolvane::LinkAnimationStateTellers();
    // Made before the rooms, since the builders put their templates under it. The three rooms that
    // spawn bodies share this one pool object, and the template names differ from room to room,
    // which keeps them distinct in it.
    SceneObject* pool = Child("Woman Stage Pool Templates", holder);
    RoomTemplates::Register("Woman/Career/Env2", Supermarket(holder, pool->transform()));
    RoomTemplates::Register("Woman/Career/Env3", Jewellery(holder, pool->transform()));
    RoomTemplates::Register("Woman/Career/Env4", FashionStore(holder, pool->transform()));
    RoomTemplates::Register("Woman/Career/Env5", DesignerStudio(holder));
}

}  // namespace WomanStageBuilders

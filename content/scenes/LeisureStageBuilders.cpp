/*
 * Builds the living room's stage and four alternative environments, park, beach, charity and
 * yacht, out of boxes, paths, locators and animated figures. The living room is changed in place
 * in a template that already exists; the other four are created under the holder and registered by
 * name. Inside an environment the scenery comes first, then the actors with mover and animator,
 * then the stage component that receives references to them. The environment's speed listener is
 * passed along so that boosts reach the moving parts.
 */
#include "content/scenes/LeisureStageBuilders.h"

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"
#include "economy/world/World.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/input/InteractiveTapTarget.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "components/animation/AnimationStateListeners.h"
#include "components/animation/AnimationStateTellers.h"
#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "platform/render/ParticleSystem.h"
#include "stages/man/LivingStage.h"
#include "stages/man/CharityStage.h"
#include "stages/man/ParkBeachStage.h"
#include "stages/man/YachtStage.h"

namespace LeisureStageBuilders {
namespace {

using namespace Engine::Render;
using Engine::Animation::Animator;
using namespace StageKit;

// The leisure rooms' own near-black, deeper than the kit's dark.
const Color kInk{0.16f, 0.16f, 0.2f, 1.0f};

// --- Living room -------------------------------------------------------------------------------

void LivingRoomStage(SceneObject* env) {
    // The order matters here: the figure and the tap targets must exist before the stage
    // controller takes references to them, and the taps are bound last, once the controller exists
    // to receive them.
    Transform* root = env->transform();
    // The search includes inactive children. Without an avatar the room is still built, with an
    // empty pose holder.
    PlayerAvatar* avatar = env->GetComponentInChildren<PlayerAvatar>(true);
    auto* speed = Child("Speed", root)->AddComponent<RoomSpeedUpListener>();

    // The character: mover and animator on "Man"; the clips turn and raise "Pose", the avatar's
    // holder, to lie on the sofa.
    const Vector3 slackAt{1.2f, kFloor, -1.2f};
    SceneObject* man = Child("Man", root, slackAt);
    SceneObject* pose = Child("Pose", man->transform());
    if (avatar) {
        // Reparenting with false keeps the local values, and the zero then drops the place the
        // avatar had in the room, so the figure stands exactly at the pose's origin.
        avatar->transform()->SetParent(pose->transform(), false);
        avatar->transform()->SetLocalPosition(Vector3::zero());
    }
    SimplePathMover* mover = Mover(man, speed, 2.5f);
    // The avatar is a flat figure facing the camera: walks slide it rather than turn it edge-on,
    // and the activity paths end towards the camera so that the walk back faces it too.
    mover->SetSelfRotate(false);
    auto* character = man->AddComponent<LivingCharacter>();
    character->mover = mover;
    Animate(man, "Man/LivingCharacter", speed);
    // The phone at his face while he lies (the pose's up is the lying figure's length).
    character->phone = Box("Phone", pose->transform(), {0.75f, 2.7f, -0.7f}, {0.18f, 0.55f, 0.08f}, kInk)->sceneObject();
    // The lying figure, tapped: from his feet to his head along the sofa.
    InteractiveTapTarget* layDown = TapTarget(Child("Lying Spot", root, slackAt + Vector3(-1.4f, 2.4f, 0.0f)),
                                              Vector3::zero(), {3.6f, 1.6f, 2.0f});

    // Piano on the right, easel on the left.
    SceneObject* piano = Child("Piano", root, {4.8f, kFloor, -0.2f});
    Box("Case", piano->transform(), {0.0f, 1.0f, 0.0f}, {2.4f, 2.0f, 1.0f}, kInk);
    Box("Keys", piano->transform(), {0.0f, 1.35f, -0.6f}, {2.2f, 0.2f, 0.4f}, kWhite);
    InteractiveTapTarget* pianoTap = TapTarget(piano, {0.0f, 1.0f, 0.0f}, {2.4f, 2.0f, 1.4f});
    SceneObject* easel = Child("Easel", root, {-4.6f, kFloor, -0.8f});
    Box("Leg", easel->transform(), {0.0f, 1.2f, 0.2f}, {0.15f, 2.4f, 0.15f}, kWood);
    Box("Canvas", easel->transform(), {0.0f, 2.1f, 0.0f}, {1.5f, 1.3f, 0.1f}, kWhite);
    // The canvas's front face is at z -0.05 and the picture reaches to -0.085, so it stands
    // slightly proud and the two faces do not fight for the same depth.
    Box("Picture", easel->transform(), {0.0f, 2.1f, -0.06f}, {1.1f, 0.9f, 0.05f}, Color(0.35f, 0.6f, 0.85f, 1.0f));
    // The tap box runs from the floor to 3.0 and so covers the whole easel, whose canvas ends at
    // 2.75.
    InteractiveTapTarget* artTap = TapTarget(easel, {0.0f, 1.5f, 0.0f}, {1.6f, 3.0f, 1.0f});

    auto* stage = Child("Stage", root)->AddComponent<LivingStageController>();
    stage->livingCharacter = character;
    // The same point is the character's starting place and the first point of both activity paths,
    // so a change to slackAt moves them all.
    stage->slackLocator = Locator("Slack Spot", root, slackAt);
    stage->situpEmoji = Bubble(root, slackAt + Vector3(-2.6f, 4.4f, -0.8f), "Living");
    // The wander route keeps to z -2.4 and nearer, in front of the piano seat and the easel spot,
    // so that he does not walk through the furniture.
    stage->wanderPath = Path("Wander", root, {{2.4f, kFloor, -2.4f}, {5.6f, kFloor, -2.6f}, {-5.6f, kFloor, -2.6f}, {-1.0f, kFloor, -2.4f}});
    stage->pianoActivityData.charState = CharState::Piano;
    stage->pianoActivityData.timeRange = {8.0f, 14.0f};
    stage->pianoActivityData.path = Path("To Piano", root, {slackAt, {4.6f, kFloor, -0.9f}, {4.6f, kFloor, -1.5f}});
    stage->pianoActivityData.smoothPath = true;
    // The locator repeats the last point of the path above, so that arriving and standing there
    // agree. Change both together; the easel's pair below follows the same rule.
    stage->pianoActivityData.locator = Locator("Piano Seat", root, {4.6f, kFloor, -1.5f});
    stage->pianoActivityData.emoji = Bubble(root, {4.6f, kFloor + 4.4f, -2.0f}, "Living");
    stage->artActivityData.charState = CharState::Art;
    stage->artActivityData.timeRange = {8.0f, 14.0f};
    stage->artActivityData.path = Path("To Easel", root, {slackAt, {-3.5f, kFloor, -0.8f}, {-3.5f, kFloor, -1.4f}});
    stage->artActivityData.smoothPath = false;
    stage->artActivityData.locator = Locator("Easel Spot", root, {-3.5f, kFloor, -1.4f});
    stage->artActivityData.emoji = Bubble(root, {-3.5f, kFloor + 4.4f, -2.0f}, "Living");
    BindScale(speed, stage, "TimeScale");
    // The handlers are bound by name, so renaming one in the controller has to be repeated here;
    // the compiler does not notice a mismatch.
    layDown->onTapped.Bind(Ref<Engine::Object>(stage), "OnLayDownTapped");
    pianoTap->onTapped.Bind(Ref<Engine::Object>(stage), "OnPianoTapped");
    artTap->onTapped.Bind(Ref<Engine::Object>(stage), "OnArtTapped");
}


// --- Aspect environments -----------------------------------------------------------------------

void Tree(Transform* root, float x, float z) {
    // The trunk ends at 2.4 above the floor and the crown starts at 2.2, so they overlap and show
    // no gap.
    Box("Trunk", root, {x, kFloor + 1.2f, z}, {0.4f, 2.4f, 0.4f}, Color(0.45f, 0.3f, 0.18f, 1.0f));
    Box("Crown", root, {x, kFloor + 3.2f, z}, {2.2f, 2.0f, 0.6f}, Color(0.2f, 0.42f, 0.2f, 1.0f));
}

// Joggers and the whistle effect go under the pool, as the stage uses them as prefabs; the dog and
// the character stand in the environment itself.
SceneObject* Park(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Man/Health/Env2", Color(0.45f, 0.66f, 0.35f, 1.0f), Color(0.72f, 0.86f, 0.95f, 1.0f));
    Transform* root = env.root->transform();
    // The room's own back wall stands in front of z 2: the scenery stays before it.
    Tree(root, -4.8f, 1.4f);
    // The farthest tree: its crown is 0.6 deep, so it ends at z 1.9, just short of the wall.
    Tree(root, 0.6f, 1.6f);
    Tree(root, 5.0f, 1.3f);
    Box("Track", root, {0.0f, kFloor + 0.02f, -0.4f}, {13.5f, 0.05f, 2.6f}, Color(0.78f, 0.6f, 0.45f, 1.0f));
    // The character's animator sits on the stage's object, so that the whistle clip's call
    // reaches the stage; its clips move the avatar below it.
    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<ParkStageController>();
    SceneObject* man = Player(stageObject->transform(), RoomType::Health, AvatarBuilder::Figure::Man, {-2.2f, kFloor, -2.4f});
    stage->mainCharAnimator = Animate(stageObject, "Man/ParkCharacter", env.speed);
    stage->emoji = Bubble(man->transform(), {0.0f, 4.9f, -0.6f}, "CallDoggo");
    stage->whistleEmoji.name = "CallDoggo";
    stage->normalEmoji.name = "Workout";
    stage->normalInterval = {6.0f, 10.0f};
    // The track is 13.5 wide and ends at x 6.75 on each side, so both lanes start and finish just
    // past its edges.
    stage->runPaths.emplace_back(Path("Lane 1", root, {{-6.8f, kFloor, 0.4f}, {6.8f, kFloor, 0.4f}}));
    stage->runPaths.emplace_back(Path("Lane 2", root, {{-6.8f, kFloor, -0.6f}, {6.8f, kFloor, -0.6f}}));
    const Color shirts[] = {Color(0.85f, 0.3f, 0.3f, 1.0f), Color(0.3f, 0.5f, 0.85f, 1.0f), Color(0.9f, 0.7f, 0.2f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        // The joggers' speeds are 3.0, 3.5 and 4.0, so they drift apart when they run together. No
        // listener is passed, because these are prefabs and not actors of this environment.
        SimplePathMover* runner = Mover(Actor(pool, "Jogger " + std::to_string(i), Vector3::zero(), shirts[i]), nullptr,
                                        3.0f + 0.5f * static_cast<float>(i));
        // Joggers spawned under the stage take the environment's speed through their own listener.
        auto* speed = runner->sceneObject()->AddComponent<RoomSpeedUpListener>();
        // This relies on Mover having put a TweenSpeedup on the same object.
        speed->targetTweenSpeedups.emplace_back(runner->GetComponent<TweenSpeedup>());
        stage->runnerPrefabs.emplace_back(runner);
    }
    SceneObject* fx = Child("Whistle FX", pool, {-2.2f, kFloor + 4.2f, -2.8f});
    auto* burst = fx->AddComponent<ParticleSystem>();
    burst->rateOverTime = 0.0f;
    burst->startLifetime = 0.8f;
    burst->Emit(12);
    stage->whistleFXPrefab = fx;
    SimplePathMover* dogMover = Mover(Actor(root, "Dog", {3.0f, kFloor, -1.6f}, Color(0.75f, 0.55f, 0.3f, 1.0f),
                                            EnvironmentBuilders::ActorRole::Partner),
                                      env.speed, 2.8f);
    // The flattening also applies to the dog's children: the bubble added below at height 4.6 ends
    // up about 2.1 above the dog's origin.
    dogMover->transform()->SetLocalScale({0.9f, 0.45f, 0.9f});
    auto* dog = dogMover->sceneObject()->AddComponent<ParkDog>();
    dog->mover = dogMover;
    // Both dog paths end on their first point, so a repeated lap continues without a jump.
    dog->normalPath = Path("Dog Circuit", root, {{1.0f, kFloor, -1.6f}, {5.5f, kFloor, -1.6f}, {5.5f, kFloor, -2.2f}, {1.0f, kFloor, -2.2f}, {1.0f, kFloor, -1.6f}});
    dog->happyPath = Path("Dog Happy", root, {{-1.2f, kFloor, -2.0f}, {-0.2f, kFloor, -2.8f}, {0.8f, kFloor, -2.0f}, {-0.2f, kFloor, -1.4f}, {-1.2f, kFloor, -2.0f}});
    dog->emoji = Bubble(dogMover->transform(), {0.0f, 4.6f, -0.6f}, "Doggo");
    stage->dog = dog;
    return env.root;
}

SceneObject* Beach(Transform* holder) {
    Env env = Environment(holder, "Man/Health/Env3", Color(0.93f, 0.85f, 0.62f, 1.0f), Color(0.55f, 0.78f, 0.93f, 1.0f));
    Transform* root = env.root->transform();
    // The room's own back wall stands in front of z 2: the sea stays before it.
    Box("Sea", root, {0.0f, kFloor + 1.0f, 1.6f}, {13.5f, 2.0f, 0.2f}, Color(0.2f, 0.5f, 0.78f, 1.0f));
    // The pole's top is at 3.0 above the floor, the middle of the umbrella, which hides it.
    Box("Umbrella Pole", root, {-5.2f, kFloor + 1.5f, 0.8f}, {0.12f, 3.0f, 0.12f}, kWhite);
    Box("Umbrella", root, {-5.2f, kFloor + 3.0f, 0.8f}, {2.6f, 0.35f, 1.2f}, Color(0.9f, 0.35f, 0.3f, 1.0f));
    SceneObject* manObject = Player(root, RoomType::Health, AvatarBuilder::Figure::Man, {-4.6f, kFloor, -2.2f});
    auto* man = manObject->AddComponent<BeachMan>();
    man->emoji = Bubble(manObject->transform(), {0.0f, 4.9f, -0.6f}, "Like");
    man->emojiInterval = {3.0f, 6.0f};
    SimplePathMover* girlMover = Mover(Actor(root, "Girlfriend", {-2.0f, kFloor, -1.6f}, Color(0.95f, 0.45f, 0.6f, 1.0f),
                                             EnvironmentBuilders::ActorRole::Partner),
                                       env.speed, 1.8f);
    // She is a flat figure like the living room's character, so she slides along the path and does
    // not turn edge-on.
    girlMover->SetSelfRotate(false);
    SceneObject* girlObject = girlMover->sceneObject();
    auto* girl = girlObject->AddComponent<BeachGirlfriend>();
    girl->mover = girlMover;
    girl->animator = Animate(girlObject, "Man/BeachGirlfriend", env.speed);
    girl->path = Path("Girlfriend Walk", root, {{-2.0f, kFloor, -1.6f}, {1.0f, kFloor, -1.0f}, {3.6f, kFloor, -1.2f}});
    // The target lies straight behind her starting point, at the depth of the sea.
    girl->lookTarget = Locator("Sea View", root, {-2.0f, kFloor, 1.6f});
    girl->emoji = Bubble(girlObject->transform(), {0.0f, 3.0f, -0.6f}, "TalkWithLove");
    // Her sequence takes its time scale from her own tween speed-up, which the room's speed sets.
    auto* hers = girlObject->AddComponent<TweenSpeedup>();
    hers->tweenID = Ref<Engine::Object>(girl);
    // Without this entry the room's listener would not know this speed-up, and her sequence would
    // keep its normal pace during a boost.
    env.speed->targetTweenSpeedups.emplace_back(hers);
    const Color guests[] = {Color(0.35f, 0.7f, 0.55f, 1.0f), Color(0.6f, 0.45f, 0.8f, 1.0f), Color(0.95f, 0.6f, 0.25f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        // The guests stand on a diagonal, at x 3.2, 4.5 and 5.8 and z 0.2, -0.3 and -0.8, so that
        // none hides another.
        SceneObject* guest = EnvironmentBuilders::PlaceActor(root, "Guest " + std::to_string(i),
                                                             {3.2f + 1.3f * static_cast<float>(i), kFloor, 0.2f - 0.5f * static_cast<float>(i)},
                                                             guests[i], EnvironmentBuilders::ActorRole::Visitor);
        Animate(guest, "Man/BeachGuest", env.speed);
        // Added ahead of BeachGuest, so the listener is already on the object when the guest
        // component arrives.
        guest->AddComponent<Tolvane::AnimationStateEnterListener>();
        guest->AddComponent<BeachGuest>();
    }
    return env.root;
}

SceneObject* Yacht(Transform* holder) {
    Env env = Environment(holder, "Man/Social/Env3", Color(0.2f, 0.45f, 0.72f, 1.0f), Color(0.62f, 0.82f, 0.95f, 1.0f));
    Transform* root = env.root->transform();
    Box("Sea", root, {0.0f, kFloor + 0.4f, 1.4f}, {13.5f, 0.8f, 0.2f}, Color(0.25f, 0.55f, 0.82f, 1.0f));
    // The boat: its own listener carries the room's speed to the reactions below it.
    SceneObject* boat = Child("Boat", root);
    // This listener is separate from the environment's own, which drives the animators, movers and
    // wake directly.
    auto* boatSpeed = boat->AddComponent<RoomSpeedUpListener>();
    SceneObject* model = Child("Model", boat->transform());
    SceneObject* hull = Child("Hull", model->transform());
    // The deck spans 0.65 to 1.15 above the floor, which is why the people on board are placed at
    // kFloor + 1.15. Changing its height or thickness means changing their positions and the
    // waitress's path too.
    Box("Deck", hull->transform(), {0.0f, kFloor + 0.9f, -0.2f}, {10.0f, 0.5f, 2.2f}, kWhite);
    Box("Keel", hull->transform(), {0.0f, kFloor + 0.35f, -0.2f}, {9.0f, 0.6f, 2.0f}, Color(0.15f, 0.25f, 0.45f, 1.0f));
    Box("Cabin", hull->transform(), {2.6f, kFloor + 2.1f, 0.2f}, {3.2f, 1.9f, 1.2f}, Color(0.88f, 0.9f, 0.92f, 1.0f));
    // The cabin's front face is at z -0.4 and the window fills -0.5 to -0.4, so it rests on the
    // face without sinking into it.
    Box("Window", hull->transform(), {2.6f, kFloor + 2.3f, -0.45f}, {2.6f, 0.6f, 0.1f}, kInk);
    Animator* boatAnimator = Animate(model, "Man/Yacht", env.speed);
    static_cast<void>(boatAnimator);
    model->AddComponent<YatchAnimatorWave>();
    auto* offset = boat->AddComponent<YatchOffset>();
    offset->target = model->transform();
    // Both poses hang under the boat and not under the model, so they stay put while the model is
    // moved between them.
    offset->normalLocator = Locator("Normal Pose", boat->transform(), Vector3::zero());
    offset->boostedLocator = Locator("Boosted Pose", boat->transform(), {0.6f, 0.15f, 0.0f});
    // The deck ends at x -5.0, so the wake starts just behind it. As a child of the model it
    // follows the boat's movement.
    SceneObject* wake = Child("Wake", model->transform(), {-5.2f, kFloor + 0.5f, -0.8f});
    auto* wakeParticles = wake->AddComponent<ParticleSystem>();
    wakeParticles->rateOverTime = 30.0f;
    wakeParticles->startLifetime = 0.6f;
    env.speed->targetParticles.emplace_back(wakeParticles);
    auto* emit = wake->AddComponent<YatchParticleEmit>();
    emit->target = wakeParticles;
    emit->onBoosted = true;
    SceneObject* spray = Box("Spray", model->transform(), {-4.6f, kFloor + 1.4f, -1.0f}, {1.2f, 0.6f, 0.2f}, kWhite)->sceneObject();
    // The switch has an object of its own beside the spray, so hiding the spray would not take the
    // switch down with it. The flag's switch is arranged the same way with the opposite setting,
    // so one belongs to the boosted state and the other to the calm one.
    auto* toggle = Child("Spray Switch", model->transform())->AddComponent<YatchToggle>();
    toggle->target = spray;
    toggle->onBoosted = true;
    SceneObject* flag = Box("Calm Flag", model->transform(), {4.4f, kFloor + 3.6f, 0.2f}, {0.8f, 0.5f, 0.1f}, Palette::Gold)->sceneObject();
    auto* calm = Child("Flag Switch", model->transform())->AddComponent<YatchToggle>();
    calm->target = flag;
    calm->onBoosted = false;
    static_cast<void>(boatSpeed);
    // The man on deck talking, and the waitress coming out of the cabin to him and back.
    SceneObject* manObject = Player(hull->transform(), RoomType::Social, AvatarBuilder::Figure::Man, {-2.2f, kFloor + 1.15f, -0.8f});
    // He is a child of the hull, as the waitress is, so both ride along with the boat.
    Animate(manObject, "Man/YachtMan", env.speed);
    manObject->AddComponent<YatchAnimationEvent>()->emoji = Bubble(manObject->transform(), {0.0f, 4.9f, -0.6f}, "SocialTalk");
    SimplePathMover* waitressMover = Mover(Actor(hull->transform(), "Waitress", {2.6f, kFloor + 1.15f, -1.0f},
                                                 Color(0.3f, 0.3f, 0.35f, 1.0f), EnvironmentBuilders::ActorRole::Partner),
                                           env.speed, 1.6f);
    waitressMover->SetSelfRotate(false);
    auto* waitress = waitressMover->sceneObject()->AddComponent<YatchWaitress>();
    waitress->mover = waitressMover;
    waitress->animator = Animate(waitressMover->sceneObject(), "Man/YachtWaitress", env.speed);
    // The path starts at her own starting point by the cabin and stops at x -0.8, 1.4 short of the
    // man. It hangs under the hull, so it moves with the boat as she does.
    waitress->path = Path("Waitress Walk", hull->transform(), {{2.6f, kFloor + 1.15f, -1.0f}, {-0.8f, kFloor + 1.15f, -1.0f}});
    waitress->waitTime = {3.0f, 5.0f};
    waitress->waitOutTime = {3.0f, 6.0f};
    BindScale(env.speed, waitress);
    return env.root;
}

SceneObject* Charity(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Man/Social/Env2", Color(0.62f, 0.6f, 0.56f, 1.0f), Color(0.9f, 0.85f, 0.75f, 1.0f));
    Transform* root = env.root->transform();
    // The platform's front edge is at z -0.8 and the character keeps to -1.6, so he walks on the
    // floor before it and not through it.
    Box("Stage Platform", root, {-3.2f, kFloor + 0.15f, 0.2f}, {5.0f, 0.3f, 2.0f}, Color(0.55f, 0.2f, 0.25f, 1.0f));
    Box("Banner", root, {-3.2f, kFloor + 5.2f, 1.4f}, {5.0f, 1.0f, 0.1f}, Palette::Gold);
    // The character on the left, standing or walking and talking along a loop.
    SceneObject* manObject = Player(root, RoomType::Social, AvatarBuilder::Figure::Man, {-3.8f, kFloor, -1.6f});
    SimplePathMover* mover = Mover(manObject, env.speed, 1.6f);
    mover->SetSelfRotate(false);
    auto* main = Child("Stage", root)->AddComponent<CharityMainController>();
    main->animator = Animate(manObject, "Man/CharityCharacter", env.speed);
    main->mover = mover;
    // Out and back in one path: it ends where it starts, at x -5.4. The idle spot at -3.8 lies
    // between its ends and matches the place where he is created.
    main->walkPath = Path("Walk Talk", root, {{-5.4f, kFloor, -1.6f}, {-1.2f, kFloor, -1.6f}, {-5.4f, kFloor, -1.6f}});
    main->idleLocator = Locator("Idle Spot", root, {-3.8f, kFloor, -1.6f});
    main->emojiSpawner = Bubble(manObject->transform(), {0.0f, 4.9f, -0.6f}, "SocialTalk");
    BindScale(env.speed, main);
    // The money man on the right, throwing suitcases towards the crowd on the left.
    SimplePathMover* moneyMover = Mover(Actor(root, "Money Man", {3.0f, kFloor, -1.2f}, Color(0.2f, 0.22f, 0.3f, 1.0f)), env.speed, 5.0f);
    moneyMover->SetSelfRotate(false);
    SceneObject* moneyObject = moneyMover->sceneObject();
    auto* moneyMan = moneyObject->AddComponent<CharityMoneyMan>();
    moneyMan->mover = moneyMover;
    moneyMan->speed = 3.0f;
    moneyMan->throwInterval = {1.5f, 3.0f};
    moneyMan->suitcaseLifespan = 3.0f;
    moneyMan->path = Path("Money Run", root, {{3.0f, kFloor, -1.2f}, {6.2f, kFloor, -1.2f}});
    // The hand is a child of the money man, so it follows his run. It sits on his left in x, the
    // side he throws to.
    moneyMan->hand = Locator("Hand", moneyObject->transform(), {-0.6f, 1.5f, -0.3f});
    moneyMan->animator = Animate(moneyObject, "Man/MoneyMan", env.speed);
    // On the same object as the animator, as a clip's calls go to the components beside it.
    moneyObject->AddComponent<CharityAnimEvent>();
    auto* exit = moneyObject->AddComponent<Tolvane::AnimationStateExitListener>();
    // Bound by name, so OnAnimatorExit has to keep its name in CharityMoneyMan.
    exit->onEvent.Bind(Ref<Engine::Object>(moneyMan), "OnAnimatorExit");
    BindScale(env.speed, moneyMan);
    // The suitcase template: its local pose in the hand comes from its own world pose.
    SceneObject* suitcase = Child("Suitcase", pool);
    Box("Case", suitcase->transform(), Vector3::zero(), {0.8f, 0.55f, 0.25f}, Color(0.35f, 0.22f, 0.12f, 1.0f));
    // The lid is an empty hinge at the case's upper left edge, and its board is shifted by half
    // its width of 0.8. Turning the hinge therefore swings the board open around that edge and not
    // around its middle.
    SceneObject* lid = Child("Lid", suitcase->transform(), {-0.4f, 0.28f, 0.0f});
    Box("Lid Board", lid->transform(), {0.4f, 0.04f, 0.0f}, {0.8f, 0.08f, 0.25f}, Color(0.45f, 0.3f, 0.16f, 1.0f));
    // The case's front face is at z -0.125 and the notes span -0.14 to -0.12, so they show just in
    // front of it.
    Box("Money", suitcase->transform(), {0.0f, 0.2f, -0.13f}, {0.6f, 0.2f, 0.02f}, Color(0.35f, 0.7f, 0.35f, 1.0f));
    auto* thrown = suitcase->AddComponent<CharityThrowingObject>();
    thrown->throwDir = {-1.0f, 0.0f, 0.0f};
    thrown->upSpeed = 9.0f;
    thrown->speed = 4.0f;
    thrown->forwardResistance = 0.6f;
    // Half the case's height is 0.275, so with its centre at 0.3 the underside rests just above
    // the floor.
    thrown->groundHeight = kFloor + 0.3f;
    Animate(suitcase, "Man/Suitcase", nullptr);
    // 720 degrees are two full turns about z, so the case ends in the orientation it started from.
    suitcase->AddComponent<CharitySuitcase>()->targetRotation = {0.0f, 0.0f, 720.0f};
    moneyMan->suitcase = thrown;
    return env.root;
}

}  // namespace

void BuildLeisureStages(Transform* holder) {
    // The controllers name the state tellers by class: the call keeps their registration linked.
    Tolvane::LinkAnimationStateTellers();
    if (SceneObject* living = RoomTemplates::Find("Man/Living/LivingRoom/Environment")) LivingRoomStage(living);
    // Park and Charity take this pool for what their stages use as prefabs, the joggers, the
    // whistle effect and the suitcase; Beach and Yacht have none.
    SceneObject* pool = Child("Leisure Pool Templates", holder);
    // Each name is written twice, here and in the builder's Environment call. Keep the two equal.
    RoomTemplates::Register("Man/Health/Env2", Park(holder, pool->transform()));
    RoomTemplates::Register("Man/Health/Env3", Beach(holder));
    RoomTemplates::Register("Man/Social/Env2", Charity(holder, pool->transform()));
    RoomTemplates::Register("Man/Social/Env3", Yacht(holder));
}

}  // namespace LeisureStageBuilders

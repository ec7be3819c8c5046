#include "content/scenes/WomanOfficeStageBuilders.h"

#include <string>
#include <vector>

#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "content/scenes/StageBuilderKit.h"
#include "economy/world/World.h"
#include "platform/animation/Animator.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/stage/AnimatorComponents.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/woman/FashionManagerStage.h"
#include "stages/woman/WomanCEOStage.h"

namespace WomanOfficeStageBuilders {
namespace {

using namespace StageKit;

const Color kGlass{0.7f, 0.87f, 0.98f, 1.0f};

// The loop that keeps a bubble anchor talking at the room's speed, started by the stage only.
EmojiAutoSpawner* BubbleLoop(SceneObject* actor, EmojiSpawner* anchor, RoomSpeedUpListener* speed) {
    auto* loop = actor->AddComponent<EmojiAutoSpawner>();
    loop->emoji = anchor;
    loop->playOnEnable = false;
    loop->spawnInterval = {0.4f, 1.0f};
    BindScale(speed, loop);
    return loop;
}

// --- Fashion manager's office ------------------------------------------------------------------

SceneObject* FashionManagerOffice(Transform* holder) {
    Env env = Environment(holder, "Woman/Career/Env6", Color(0.93f, 0.9f, 0.95f, 1.0f));
    Transform* root = env.root->transform();
    // The mood board and the sample rack behind the team.
    Box("Mood Board", root, {-2.0f, -0.4f, 2.9f}, {4.2f, 2.2f, 0.1f}, kWhite);
    const Color swatches[] = {Palette::Social, Color(0.85f, 0.3f, 0.55f, 1.0f), Palette::Career, Palette::Gold};
    for (int i = 0; i < 4; ++i)
        Box("Swatch " + std::to_string(i), root, {-3.5f + 1.0f * static_cast<float>(i), -0.4f, 2.8f}, {0.7f, 0.9f, 0.05f}, swatches[i]);
    Box("Rack", root, {4.8f, kFloor + 2.1f, 2.4f}, {2.4f, 0.08f, 0.1f}, kDark);
    for (int i = 0; i < 4; ++i)
        Box("Sample " + std::to_string(i), root, {3.9f + 0.6f * static_cast<float>(i), kFloor + 1.5f, 2.4f}, {0.45f, 1.1f, 0.1f},
            Palette::Darker(swatches[i], 0.1f));

    SceneObject* stageObject = Child("Stage", root);
    auto* stage = stageObject->AddComponent<FashionManagerStageController>();
    BindScale(env.speed, stage);
    stage->talkComplete.name = "Like";
    stage->talkInterval = {7.0f, 12.0f};

    // Her spot on the right, facing the team for a speech.
    SceneObject* managerObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Woman, {3.4f, kFloor, -0.8f});
    auto* manager = managerObject->AddComponent<FashionManagerWoman>();
    manager->mover = Mover(managerObject, env.speed, 2.2f);
    manager->animator = Animate(managerObject, "Woman/FashionManager", env.speed);
    managerObject->AddComponent<AnimatorMaintainState>();
    manager->emoji = Bubble(managerObject, "Talk", 4.9f, 1.2f);
    manager->autoSpawner = BubbleLoop(managerObject, manager->emoji.Get(), env.speed);
    manager->speechForward = Locator("Speech Forward", root, {-2.0f, kFloor, -0.8f});
    stage->woman = manager;

    // The team at their desks; her way to each ends in front of the desk's right side.
    const Color shirts[] = {Color(0.3f, 0.5f, 0.75f, 1.0f), Color(0.75f, 0.35f, 0.45f, 1.0f), Color(0.4f, 0.6f, 0.4f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        const float x = -4.6f + 2.5f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        Box("Desk " + n, root, {x, kFloor + 0.6f, 0.6f}, {1.6f, 1.2f, 0.8f}, kWood);
        Box("Sketch " + n, root, {x, kFloor + 1.23f, 0.5f}, {0.7f, 0.04f, 0.5f}, kWhite);
        SceneObject* employeeObject =
            Actor(root, "Designer " + n, {x, kFloor, 1.4f}, shirts[i]);
        auto* employee = employeeObject->AddComponent<FashionManagerEmployee>();
        employee->animator = Animate(employeeObject, "Woman/FashionManagerEmployee", env.speed);
        employeeObject->AddComponent<AnimatorMaintainState>();
        employee->emoji = Bubble(employeeObject, "Talk", 3.2f, 1.2f);
        const Vector3 desk{x + 1.2f, kFloor, -0.1f};
        SimplePath* way = Path("To Designer " + n, root, {{3.4f, kFloor, -0.8f}, {x + 1.2f, kFloor, -0.8f}, desk});
        manager->employeeProperties.push_back({Ref<FashionManagerEmployee>(employee), Ref<SimplePath>(way)});
    }
    return env.root;
}

// --- Woman CEO's office ------------------------------------------------------------------------

WomanCEOEmployee* VisitorTemplate(Transform* pool, const std::string& name, const Color& color) {
    SceneObject* actor = Actor(pool, name, Vector3::zero(), color);
    // Spawned from the pool, the visitor finds the room's speed through a listener of her own.
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    auto* visitor = actor->AddComponent<WomanCEOEmployee>();
    visitor->mover = Mover(actor, speed, 2.4f);
    visitor->animator = Animate(actor, "Woman/WomanCEOVisitor", speed);
    // Her props are restored on show from the animator's "talk".
    actor->AddComponent<AnimatorMaintainState>();
    const Color leather{0.35f, 0.22f, 0.12f, 1.0f};
    visitor->suitcaseGroup.suitcase = Box("Suitcase", actor->transform(), {0.55f, 0.55f, -0.1f}, {0.2f, 0.6f, 0.8f}, leather)->sceneObject();
    visitor->suitcaseGroup.suitcaseGround =
        Box("Suitcase Down", actor->transform(), {0.7f, 0.3f, 0.2f}, {0.8f, 0.6f, 0.2f}, leather)->sceneObject();
    visitor->ipadGroup.ipad = Box("Tablet", actor->transform(), {0.5f, 1.0f, -0.35f}, {0.45f, 0.32f, 0.05f}, kDark)->sceneObject();
    visitor->ipadGroup.ipadMove = Locator("Tablet Move", actor->transform(), {0.5f, 1.0f, -0.35f});
    visitor->ipadGroup.ipadIdle = Locator("Tablet Idle", actor->transform(), {0.3f, 1.35f, -0.45f});
    visitor->autoSpawner = BubbleLoop(actor, Bubble(actor, "CEOTALK", 3.2f, 1.1f), speed);
    return visitor;
}

SceneObject* WomanCEOOffice(Transform* holder, Transform* pool) {
    Env env = Environment(holder, "Woman/Career/Env9", Color(0.86f, 0.84f, 0.9f, 1.0f));
    Transform* root = env.root->transform();
    Box("Window", root, {-2.6f, 1.4f, 3.0f}, {6.0f, 4.2f, 0.1f}, kGlass);
    Box("Skyline", root, {-2.6f, 0.0f, 2.95f}, {5.6f, 1.2f, 0.05f}, Palette::Darker(kGlass, 0.3f));
    Box("Desk", root, {-2.6f, kFloor + 0.8f, 0.4f}, {3.0f, 1.6f, 1.4f}, Palette::Darker(kWood, 0.3f));
    Box("Desk Screen", root, {-3.2f, kFloor + 2.0f, 0.6f}, {1.0f, 0.7f, 0.08f}, kDark);
    Box("Plant", root, {5.8f, kFloor + 0.9f, 2.2f}, {0.7f, 1.8f, 0.7f}, Palette::Health);

    auto* stage = Child("Stage", root)->AddComponent<WomanCEOStageController>();
    BindScale(env.speed, stage);
    stage->talkTime = {4.0f, 6.0f};
    SceneObject* ceoObject = Player(root, RoomType::Career, AvatarBuilder::Figure::Woman, {-2.6f, kFloor, 1.4f});
    auto* ceo = ceoObject->AddComponent<WomanCEOMainCharacter>();
    ceo->animator = Animate(ceoObject, "Woman/WomanCEO", env.speed);
    ceoObject->AddComponent<AnimatorMaintainState>();
    stage->woman = ceo;

    // The waiting spot by the door on the right; a place on each side of the desk, each with its
    // way in from the waiting spot and its way out towards the shared exit along the front.
    auto* queue = Child("Visitors", root)->AddComponent<WomanCEOEmployeeController>();
    queue->queuePath = Path("Queue", root, {{7.2f, kFloor, -1.0f}, {3.6f, kFloor, -1.0f}});
    // The places stand at the CEO's depth, so that a visitor turned to her faces straight along
    // the view: her bubble anchor's own x is then the view's depth, and mirroring it (right side)
    // leaves the bubble whole instead of squeezing it at a slant.
    queue->mainPath.push_back({Ref<SimplePath>(Path("Right In", root, {{3.6f, kFloor, -1.0f}, {0.6f, kFloor, 1.4f}})),
                               Ref<SimplePath>(Path("Right Out", root, {{0.6f, kFloor, 1.4f}, {1.6f, kFloor, -2.0f}})), true});
    queue->mainPath.push_back(
        {Ref<SimplePath>(Path("Left In", root, {{3.6f, kFloor, -1.0f}, {0.2f, kFloor, -1.9f}, {-5.7f, kFloor, -1.9f}, {-5.7f, kFloor, 1.4f}})),
         Ref<SimplePath>(Path("Left Out", root, {{-5.7f, kFloor, 1.4f}, {-5.2f, kFloor, -2.4f}})), false});
    queue->outPath = Path("Exit", root, {{-5.2f, kFloor, -2.6f}, {7.4f, kFloor, -2.6f}});
    const Color suits[] = {Color(0.25f, 0.3f, 0.45f, 1.0f), Color(0.55f, 0.3f, 0.4f, 1.0f), Color(0.45f, 0.45f, 0.48f, 1.0f)};
    for (int i = 0; i < 3; ++i) queue->employeePrefabs.emplace_back(VisitorTemplate(pool, "Woman CEO Visitor " + std::to_string(i), suits[i]));
    stage->employeeController = queue;
    return env.root;
}

}  // namespace

void BuildOfficeStages(Transform* holder) {
    SceneObject* pool = Child("Woman Office Pool Templates", holder);
    RoomTemplates::Register("Woman/Career/Env6", FashionManagerOffice(holder));
    RoomTemplates::Register("Woman/Career/Env9", WomanCEOOffice(holder, pool->transform()));
}

}  // namespace WomanOfficeStageBuilders

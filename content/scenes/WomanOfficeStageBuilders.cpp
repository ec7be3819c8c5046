#include "content/scenes/WomanOfficeStageBuilders.h"

#include <memory>
#include <string>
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
#include "platform/render/Renderer.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/AnimatorComponents.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "stages/woman/FashionManagerStage.h"
#include "stages/woman/WomanCEOStage.h"

namespace WomanOfficeStageBuilders {
namespace {

using Engine::Color;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using Engine::Animation::Animator;

constexpr float kFloor = -5.0f;
const Color kWood{0.55f, 0.4f, 0.26f, 1.0f};
const Color kDark{0.2f, 0.22f, 0.26f, 1.0f};
const Color kGlass{0.7f, 0.87f, 0.98f, 1.0f};
const Color kWhite{0.95f, 0.95f, 0.95f, 1.0f};

// The scene words of these two rooms; the other stage builders speak the same ones.

SceneObject* Child(const std::string& name, Transform* parent, Vector3 at = Vector3::zero()) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

Engine::Render::MeshRenderer* Box(const std::string& name, Transform* parent, Vector3 at, Vector3 size, const Color& color) {
    static const std::shared_ptr<Engine::Render::Mesh> unit = [] {
        auto mesh = std::make_shared<Engine::Render::Mesh>("Woman Office Cube");
        std::vector<Vector3> corners;
        for (int i = 0; i < 8; ++i) corners.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        mesh->SetVertices(corners);
        mesh->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
        mesh->RecalculateBounds();
        return mesh;
    }();
    SceneObject* object = Child(name, parent, at);
    object->transform()->SetLocalScale(size);
    object->AddComponent<Engine::Render::MeshFilter>()->SetSharedMesh(unit);
    auto* renderer = object->AddComponent<Engine::Render::MeshRenderer>();
    auto paint = std::make_shared<Engine::Render::Material>(Engine::Render::Shader::Find("Standard"));
    paint->SetColor(color);
    renderer->SetSharedMaterial(paint);
    return renderer;
}

SimplePath* Path(const std::string& name, Transform* parent, std::vector<Vector3> points) {
    auto* path = Child(name, parent)->AddComponent<SimplePath>();
    path->label = name;
    path->path.points = std::move(points);
    return path;
}

Animator* Animate(SceneObject* actor, const std::string& controller, RoomSpeedUpListener* speed) {
    auto* animator = actor->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(
        Engine::Resources::Load<Engine::Animation::RuntimeAnimatorController>("Stages/Woman/" + controller));
    speed->targetAnimators.emplace_back(animator);
    return animator;
}

// A bubble over the head, and the loop that keeps it talking at the room's speed.
EmojiSpawner* Bubble(SceneObject* actor, const std::string& category, float height, float lifespan) {
    auto* anchor = Child("Bubble", actor->transform(), {0.0f, height, -0.6f})->AddComponent<EmojiSpawner>();
    anchor->category.name = category;
    anchor->lifespan = lifespan;
    return anchor;
}
EmojiAutoSpawner* BubbleLoop(SceneObject* actor, EmojiSpawner* anchor, RoomSpeedUpListener* speed) {
    auto* loop = actor->AddComponent<EmojiAutoSpawner>();
    loop->emoji = anchor;
    loop->playOnEnable = false;
    loop->spawnInterval = {0.4f, 1.0f};
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(loop), "timeScale");
    return loop;
}

SimplePathMover* Mover(SceneObject* actor, RoomSpeedUpListener* speed, float moveSpeed) {
    auto* mover = actor->AddComponent<SimplePathMover>();
    mover->moveSpeed = moveSpeed;
    auto* hurry = actor->AddComponent<TweenSpeedup>();
    hurry->tweenID = Ref<Engine::Object>(mover);
    speed->targetTweenSpeedups.emplace_back(hurry);
    return mover;
}

SceneObject* Player(Transform* env, Vector3 at) {
    SceneObject* object = AvatarBuilder::PlaceInEnvironment(env, RoomType::Career, AvatarBuilder::Figure::Woman)->sceneObject();
    object->transform()->SetLocalPosition(at);
    return object;
}

struct Env {
    SceneObject* root = nullptr;
    RoomSpeedUpListener* speed = nullptr;
};

Env Environment(Transform* holder, const std::string& name, const Color& wall) {
    Env env{Child(name, holder), nullptr};
    Transform* root = env.root->transform();
    env.root->AddComponent<AspectRoomEnvironment>();
    Box("Floor", root, {0.0f, kFloor - 0.25f, 0.0f}, {13.5f, 0.5f, 6.0f}, Palette::Darker(wall, 0.35f));
    Box("Wall", root, {0.0f, 2.0f, 3.2f}, {13.5f, 14.5f, 0.3f}, wall);
    SceneObject* news = Child("News", root, {4.6f, 4.6f, 1.0f});
    news->AddComponent<AspectRoomNews>();
    Box("Banner", news->transform(), Vector3::zero(), {2.4f, 1.0f, 0.2f}, Palette::Gold);
    env.speed = Child("Speed", root)->AddComponent<RoomSpeedUpListener>();
    auto* pivot = Child("Pivot", root, {0.0f, kFloor + 2.0f, 0.0f})->AddComponent<RoomCameraPivot>();
    pivot->leftDollyIn = 1.0f;
    pivot->rightDollyIn = 1.0f;
    return env;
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
    env.speed->onSpeedChanged.Bind(Ref<Engine::Object>(stage), "timeScale");
    stage->talkComplete.name = "Like";
    stage->talkInterval = {7.0f, 12.0f};

    // Her spot on the right, facing the team for a speech.
    SceneObject* managerObject = Player(root, {3.4f, kFloor, -0.8f});
    auto* manager = managerObject->AddComponent<FashionManagerWoman>();
    manager->mover = Mover(managerObject, env.speed, 2.2f);
    manager->animator = Animate(managerObject, "FashionManager", env.speed);
    managerObject->AddComponent<AnimatorMaintainState>();
    manager->emoji = Bubble(managerObject, "Talk", 4.9f, 1.2f);
    manager->autoSpawner = BubbleLoop(managerObject, manager->emoji.Get(), env.speed);
    manager->speechForward = Child("Speech Forward", root, {-2.0f, kFloor, -0.8f})->transform();
    stage->woman = manager;

    // The team at their desks; her way to each ends in front of the desk's right side.
    const Color shirts[] = {Color(0.3f, 0.5f, 0.75f, 1.0f), Color(0.75f, 0.35f, 0.45f, 1.0f), Color(0.4f, 0.6f, 0.4f, 1.0f)};
    for (int i = 0; i < 3; ++i) {
        const float x = -4.6f + 2.5f * static_cast<float>(i);
        const std::string n = std::to_string(i);
        Box("Desk " + n, root, {x, kFloor + 0.6f, 0.6f}, {1.6f, 1.2f, 0.8f}, kWood);
        Box("Sketch " + n, root, {x, kFloor + 1.23f, 0.5f}, {0.7f, 0.04f, 0.5f}, kWhite);
        SceneObject* employeeObject =
            EnvironmentBuilders::PlaceActor(root, "Designer " + n, {x, kFloor, 1.4f}, shirts[i], EnvironmentBuilders::ActorRole::Visitor);
        auto* employee = employeeObject->AddComponent<FashionManagerEmployee>();
        employee->animator = Animate(employeeObject, "FashionManagerEmployee", env.speed);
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
    SceneObject* actor = EnvironmentBuilders::PlaceActor(pool, name, Vector3::zero(), color, EnvironmentBuilders::ActorRole::Visitor);
    // Spawned from the pool, the visitor finds the room's speed through a listener of her own.
    auto* speed = actor->AddComponent<RoomSpeedUpListener>();
    auto* visitor = actor->AddComponent<WomanCEOEmployee>();
    visitor->mover = Mover(actor, speed, 2.4f);
    visitor->animator = Animate(actor, "WomanCEOVisitor", speed);
    // Her props are restored on show from the animator's "talk".
    actor->AddComponent<AnimatorMaintainState>();
    const Color leather{0.35f, 0.22f, 0.12f, 1.0f};
    visitor->suitcaseGroup.suitcase = Box("Suitcase", actor->transform(), {0.55f, 0.55f, -0.1f}, {0.2f, 0.6f, 0.8f}, leather)->sceneObject();
    visitor->suitcaseGroup.suitcaseGround =
        Box("Suitcase Down", actor->transform(), {0.7f, 0.3f, 0.2f}, {0.8f, 0.6f, 0.2f}, leather)->sceneObject();
    visitor->ipadGroup.ipad = Box("Tablet", actor->transform(), {0.5f, 1.0f, -0.35f}, {0.45f, 0.32f, 0.05f}, kDark)->sceneObject();
    visitor->ipadGroup.ipadMove = Child("Tablet Move", actor->transform(), {0.5f, 1.0f, -0.35f})->transform();
    visitor->ipadGroup.ipadIdle = Child("Tablet Idle", actor->transform(), {0.3f, 1.35f, -0.45f})->transform();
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
    env.speed->onSpeedChanged.Bind(Ref<Engine::Object>(stage), "timeScale");
    stage->talkTime = {4.0f, 6.0f};
    SceneObject* ceoObject = Player(root, {-2.6f, kFloor, 1.4f});
    auto* ceo = ceoObject->AddComponent<WomanCEOMainCharacter>();
    ceo->animator = Animate(ceoObject, "WomanCEO", env.speed);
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

#include "content/scenes/LeisureStageBuilders.h"

#include <memory>
#include <string>
#include <vector>

#include "content/scenes/Palette.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Quaternion.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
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
#include "stages/man/LivingStage.h"

namespace LeisureStageBuilders {
namespace {

using Engine::Color;
using Engine::Ref;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using namespace Engine::Render;
using Engine::Animation::Animator;
using Engine::Animation::RuntimeAnimatorController;

constexpr float kFloor = -5.0f;
const Color kWood{0.55f, 0.4f, 0.26f, 1.0f};
const Color kDark{0.16f, 0.16f, 0.2f, 1.0f};
const Color kWhite{0.95f, 0.95f, 0.95f, 1.0f};

std::shared_ptr<Mesh> Cube() {
    static const std::shared_ptr<Mesh> cube = [] {
        auto mesh = std::make_shared<Mesh>("Leisure Cube");
        std::vector<Vector3> v;
        for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        mesh->SetVertices(v);
        mesh->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
        mesh->RecalculateBounds();
        return mesh;
    }();
    return cube;
}

SceneObject* Child(const std::string& name, Transform* parent, Vector3 at = Vector3::zero()) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

MeshRenderer* Box(const std::string& name, Transform* parent, Vector3 at, Vector3 size, const Color& color) {
    SceneObject* object = Child(name, parent, at);
    object->transform()->SetLocalScale(size);
    object->AddComponent<MeshFilter>()->SetSharedMesh(Cube());
    auto* renderer = object->AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetColor(color);
    renderer->SetSharedMaterial(material);
    return renderer;
}

EmojiSpawner* Bubble(Transform* parent, Vector3 at, const std::string& category, float lifespan = 1.6f) {
    auto* anchor = Child("Bubble", parent, at)->AddComponent<EmojiSpawner>();
    anchor->category.name = category;
    anchor->lifespan = lifespan;
    return anchor;
}

SimplePath* Path(const std::string& name, Transform* parent, std::vector<Vector3> points) {
    auto* path = Child(name, parent)->AddComponent<SimplePath>();
    path->label = name;
    path->path.points = std::move(points);
    return path;
}

Transform* Locator(const std::string& name, Transform* parent, Vector3 at, Vector3 facing = Vector3::forward()) {
    Transform* t = Child(name, parent, at)->transform();
    t->SetLocalRotation(Engine::Quaternion::LookRotation(facing));
    return t;
}

// A tap target over a box of the scene (its collider has the box's bounds).
InteractiveTapTarget* TapTarget(SceneObject* object, Vector3 center, Vector3 size) {
    auto* collider = object->AddComponent<Engine::Physics::BoxCollider>();
    collider->center = center;
    collider->size = size;
    return object->AddComponent<InteractiveTapTarget>();
}

// --- Living room -------------------------------------------------------------------------------

void LivingRoomStage(SceneObject* env) {
    Transform* root = env->transform();
    PlayerAvatar* avatar = env->GetComponentInChildren<PlayerAvatar>(true);
    auto* speed = Child("Speed", root)->AddComponent<RoomSpeedUpListener>();

    // The character: mover and animator on "Man"; the clips turn and raise "Pose", the avatar's
    // holder, to lie on the sofa.
    const Vector3 slackAt{1.2f, kFloor, -1.2f};
    SceneObject* man = Child("Man", root, slackAt);
    SceneObject* pose = Child("Pose", man->transform());
    if (avatar) {
        avatar->transform()->SetParent(pose->transform(), false);
        avatar->transform()->SetLocalPosition(Vector3::zero());
    }
    auto* mover = man->AddComponent<SimplePathMover>();
    mover->moveSpeed = 2.5f;
    // The avatar is a flat figure facing the camera: walks slide it rather than turn it edge-on,
    // and the activity paths end towards the camera so that the walk back faces it too.
    mover->SetSelfRotate(false);
    auto* hurry = man->AddComponent<TweenSpeedup>();
    hurry->tweenID = Ref<Engine::Object>(mover);
    speed->targetTweenSpeedups.emplace_back(hurry);
    auto* character = man->AddComponent<LivingCharacter>();
    character->mover = mover;
    auto* animator = man->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(Engine::Resources::Load<RuntimeAnimatorController>("Stages/Man/LivingCharacter"));
    speed->targetAnimators.emplace_back(animator);
    // The phone at his face while he lies (the pose's up is the lying figure's length).
    character->phone = Box("Phone", pose->transform(), {0.75f, 2.7f, -0.7f}, {0.18f, 0.55f, 0.08f}, kDark)->sceneObject();
    // The lying figure, tapped: from his feet to his head along the sofa.
    InteractiveTapTarget* layDown = TapTarget(Child("Lying Spot", root, slackAt + Vector3(-1.4f, 2.4f, 0.0f)),
                                              Vector3::zero(), {3.6f, 1.6f, 2.0f});

    // Piano on the right, easel on the left.
    SceneObject* piano = Child("Piano", root, {4.8f, kFloor, -0.2f});
    Box("Case", piano->transform(), {0.0f, 1.0f, 0.0f}, {2.4f, 2.0f, 1.0f}, kDark);
    Box("Keys", piano->transform(), {0.0f, 1.35f, -0.6f}, {2.2f, 0.2f, 0.4f}, kWhite);
    InteractiveTapTarget* pianoTap = TapTarget(piano, {0.0f, 1.0f, 0.0f}, {2.4f, 2.0f, 1.4f});
    SceneObject* easel = Child("Easel", root, {-4.6f, kFloor, -0.8f});
    Box("Leg", easel->transform(), {0.0f, 1.2f, 0.2f}, {0.15f, 2.4f, 0.15f}, kWood);
    Box("Canvas", easel->transform(), {0.0f, 2.1f, 0.0f}, {1.5f, 1.3f, 0.1f}, kWhite);
    Box("Picture", easel->transform(), {0.0f, 2.1f, -0.06f}, {1.1f, 0.9f, 0.05f}, Color(0.35f, 0.6f, 0.85f, 1.0f));
    InteractiveTapTarget* artTap = TapTarget(easel, {0.0f, 1.5f, 0.0f}, {1.6f, 3.0f, 1.0f});

    auto* stage = Child("Stage", root)->AddComponent<LivingStageController>();
    stage->livingCharacter = character;
    stage->slackLocator = Locator("Slack Spot", root, slackAt);
    stage->situpEmoji = Bubble(root, slackAt + Vector3(-2.6f, 4.4f, -0.8f), "Living");
    stage->wanderPath = Path("Wander", root, {{2.4f, kFloor, -2.4f}, {5.6f, kFloor, -2.6f}, {-5.6f, kFloor, -2.6f}, {-1.0f, kFloor, -2.4f}});
    stage->pianoActivityData.charState = CharState::Piano;
    stage->pianoActivityData.timeRange = {8.0f, 14.0f};
    stage->pianoActivityData.path = Path("To Piano", root, {slackAt, {4.6f, kFloor, -0.9f}, {4.6f, kFloor, -1.5f}});
    stage->pianoActivityData.smoothPath = true;
    stage->pianoActivityData.locator = Locator("Piano Seat", root, {4.6f, kFloor, -1.5f});
    stage->pianoActivityData.emoji = Bubble(root, {4.6f, kFloor + 4.4f, -2.0f}, "Living");
    stage->artActivityData.charState = CharState::Art;
    stage->artActivityData.timeRange = {8.0f, 14.0f};
    stage->artActivityData.path = Path("To Easel", root, {slackAt, {-3.5f, kFloor, -0.8f}, {-3.5f, kFloor, -1.4f}});
    stage->artActivityData.smoothPath = false;
    stage->artActivityData.locator = Locator("Easel Spot", root, {-3.5f, kFloor, -1.4f});
    stage->artActivityData.emoji = Bubble(root, {-3.5f, kFloor + 4.4f, -2.0f}, "Living");
    speed->onSpeedChanged.Bind(Ref<Engine::Object>(stage), "TimeScale");
    layDown->onTapped.Bind(Ref<Engine::Object>(stage), "OnLayDownTapped");
    pianoTap->onTapped.Bind(Ref<Engine::Object>(stage), "OnPianoTapped");
    artTap->onTapped.Bind(Ref<Engine::Object>(stage), "OnArtTapped");
}

}  // namespace

void BuildLeisureStages(Transform*) {
    if (SceneObject* living = RoomTemplates::Find("Man/Living/LivingRoom/Environment")) LivingRoomStage(living);
}

}  // namespace LeisureStageBuilders

/*
 * Assembles the game scene's rooms as trees of scene objects. Both public builders go through
 * BuildRoom, which creates the room's object and component and then adds the shell, the camera
 * rig, the pivot with the cash anchor, and the props; an aspect room gets its stage slots after
 * that. Where a thing is illustrated, its box stays in the tree with its renderer off and gives
 * place, size and collider, while a separate picture gives the looks. Positions are local to the
 * parent, and the helpers share nothing but the transform they are handed.
 */
#include "content/scenes/RoomBuilders.h"

#include <memory>
#include <string>
#include <vector>

#include "components/quick/Pulser.h"
#include "components/quick/Spinner.h"
#include "components/quick/Tilter.h"
#include "components/quick/Zoomer.h"
#include "components/scene/CameraMaintainer.h"
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/Palette.h"
#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/cash/FlyingCashLocator.h"
#include "presentation/cash/TilterControl.h"
#include "presentation/input/InteractiveTapTarget.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/speedup/Activators.h"
#include "presentation/speedup/RoomSpeedUpListener.h"

namespace RoomBuilders {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using namespace Engine::Render;

// The room's extent in the side view: the camera frames 13 units across.
constexpr float kHalfWidth = 6.5f;
// The floor's walking surface. Things that stand on the floor are placed by adding to it, so a
// prop of height 3 centred at kFloorTop + 1.5 rests exactly on the floor.
constexpr float kFloorTop = -5.0f;

using EnvironmentBuilders::UnitCube;

SceneObject* Child(const std::string& name, Transform* parent, Vector3 at = Vector3::zero()) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

// A coloured box drawn with an outline by the back end.
SceneObject* Box(const std::string& name, Transform* parent, Vector3 at, Vector3 size, const Color& color,
                 bool collider = false) {
    SceneObject* object = Child(name, parent, at);
    // The size is the object's own local scale, so whatever is parented to a box is scaled along
    // with it. Offsets and sizes of such children are fractions of the box, not room units.
    object->transform()->SetLocalScale(size);
    object->AddComponent<MeshFilter>()->SetSharedMesh(UnitCube());
    // Each box gets its own material, because the colour is set on the material: a shared one
    // would repaint the other boxes too.
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetColor(color);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    if (collider) object->AddComponent<Engine::Physics::BoxCollider>();
    return object;
}

// The wall and the floor keep their boxes (colliders for taps); what the camera shows of them are
// the room's illustrations: a soft wall with a window on the city, and a wooden floor.
void BuildShell(Transform* room, const Color& color, const std::string& wallArt) {
    // Width 2 * 6.5 + 1 = 14, half a unit beyond the framed 13 on either side. A height of 19
    // centred at 4.5 runs from -5 to 14, so the wall's lower edge meets kFloorTop.
    SceneObject* wall = Box("Back Wall", room, {0.0f, 4.5f, 2.5f}, {2.0f * kHalfWidth + 1.0f, 19.0f, 0.5f}, color, true);
    wall->GetComponent<MeshRenderer>()->SetEnabled(false);
    // The picture lies at the depth of the box's centre, behind its front face at 2.25. It can be
    // seen only because the box's renderer is off.
    EnvironmentBuilders::Picture("Wall Art", room, {0.0f, 4.5f, 2.5f}, {2.0f * kHalfWidth + 1.0f, 19.0f}, "Rooms/" + wallArt);
    // Centred 2.5 below kFloorTop with a height of 5, the box reaches from -10 up to -5, which
    // puts its upper face at kFloorTop.
    SceneObject* floor = Box("Floor", room, {0.0f, kFloorTop - 2.5f, 0.0f}, {2.0f * kHalfWidth + 1.0f, 5.0f, 5.0f},
                             Palette::Darker(color, 0.35f), true);
    floor->GetComponent<MeshRenderer>()->SetEnabled(false);
    EnvironmentBuilders::Picture("Floor Art", room, {0.0f, kFloorTop - 2.5f, 0.0f}, {2.0f * kHalfWidth + 1.0f, 5.0f}, "Rooms/Floor");
}

// Nests one transform per kind of camera movement: rig, dynamicOffset, pivotTilter,
// viewportOffset, camera. Each can be moved without overwriting the others, and turning the tilter
// carries the viewport offset and the camera with it but leaves dynamicOffset alone, so the
// nesting order matters.
void BuildRig(Transform* room, const std::string& name) {
    SceneObject* rig = Child(name + " Camera Rig", room, {0.0f, 2.0f, -10.0f});
    SceneObject* dynamicOffset = Child("dynamicOffset", rig->transform());
    SceneObject* tilter = Child("pivotTilter", dynamicOffset->transform());
    SceneObject* viewport = Child("viewportOffset", tilter->transform());
    SceneObject* cameraObject = Child(name + " Camera", viewport->transform());
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 11.5f;
    camera->farClipPlane = 100.0f;
    camera->backgroundColor = Color(0.55f, 0.75f, 0.92f, 1.0f);
    auto* framing = cameraObject->AddComponent<Tolvane::CameraMaintainer>();
    // The room's width fits a portrait phone; taller screens see more wall and floor.
    framing->orthoSize = {kHalfWidth, 8.0f};
    // RoomCamera sits on the rig and gets the three inner transforms by reference. They are
    // assigned here instead of being looked up by name.
    auto* roomCamera = rig->AddComponent<RoomCamera>();
    roomCamera->dynamicOffset = dynamicOffset->transform();
    roomCamera->pivotTilter = tilter->transform();
    roomCamera->viewportOffset = viewport->transform();
}

// The pivot stands at the room's origin. The cash anchor is at z -1.5, in front of the wall, since
// the camera looks from negative z.
void BuildPivotAndAnchor(Transform* room) {
    SceneObject* pivot = Child("Room Pivot", room, {0.0f, 0.0f, 0.0f});
    auto* roomPivot = pivot->AddComponent<RoomCameraPivot>();
    roomPivot->leftDollyIn = 1.0f;
    roomPivot->rightDollyIn = 1.0f;
    Child("Cash Anchor", room, {0.0f, -1.0f, -1.5f})->AddComponent<FlyingCashLocator>();
}

// A box that keeps its place, extent and behaviour but shows a picture on its front instead.
void Illustrate(SceneObject* box, const std::string& art) {
    // The box must already have its MeshRenderer. The picture is a 1 by 1 child at z -0.5, the
    // front face of a unit cube, so the box's scale stretches it to the right size, and hiding or
    // animating the box does the same to the picture.
    box->GetComponent<MeshRenderer>()->SetEnabled(false);
    EnvironmentBuilders::Picture("Art", box->transform(), {0.0f, 0.0f, -0.5f}, {1.0f, 1.0f}, "Rooms/" + art);
}

// Props that follow the room's speed, and the bell.
void BuildProps(Transform* room, const Color& color) {
    SceneObject* props = Child("Props", room);
    // Created first, but its targets are filled in further down, once the animations and the smoke
    // exist.
    auto* listener = props->AddComponent<RoomSpeedUpListener>();
    listener->affectParticlesEmission = true;

    // The hub itself is not scaled, so the picture keeps its 3.2 by 3.2 shape. The spinner turns
    // the hub about z, the axis facing the camera, and takes blades and picture round together.
    SceneObject* fanHub = Child("Fan", props->transform(), {-4.5f, 11.0f, 1.5f});
    Box("Fan Blade", fanHub->transform(), Vector3::zero(), {3.0f, 0.35f, 0.2f}, Palette::Darker(color, 0.55f))
        ->GetComponent<MeshRenderer>()->SetEnabled(false);
    Box("Fan Blade Cross", fanHub->transform(), Vector3::zero(), {0.35f, 3.0f, 0.2f}, Palette::Darker(color, 0.55f))
        ->GetComponent<MeshRenderer>()->SetEnabled(false);
    EnvironmentBuilders::Picture("Fan Art", fanHub->transform(), {0.0f, 0.0f, -0.1f}, {3.2f, 3.2f}, "Rooms/CeilingFan");
    auto* spinner = fanHub->AddComponent<Tolvane::Spinner>();
    spinner->axis = Vector3::forward();
    spinner->speed = 120.0f;

    SceneObject* lamp = Box("Lamp", props->transform(), {4.5f, 11.0f, 1.5f}, {1.2f, 1.2f, 0.4f}, Color(1.0f, 0.95f, 0.7f, 1.0f));
    Illustrate(lamp, "PendantLamp");
    auto* pulser = lamp->AddComponent<Tolvane::Pulser>();
    // The z part is zero, so the pulse has no depth; the lamp's picture is a child and pulses with
    // it.
    pulser->scale = {0.3f, 0.3f, 0.0f};
    pulser->time = 1.2f;

    // The hanger is the point the sign swings about: the board hangs 1.2 below it, so tilting the
    // hanger moves the board along an arc instead of turning it on the spot.
    SceneObject* signHanger = Child("Sign", props->transform(), {0.0f, 12.5f, 1.5f});
    Illustrate(Box("Sign Board", signHanger->transform(), {0.0f, -1.2f, 0.0f}, {4.5f, 1.4f, 0.3f}, Color(0.97f, 0.95f, 0.9f, 1.0f)),
               "HangingSign");
    auto* tilter = signHanger->AddComponent<Tolvane::Tilter>();
    tilter->axis = Vector3::forward();
    tilter->range = 8.0f;
    tilter->speed = 90.0f;
    // The tilter starts switched off, so the sign hangs still at first; TilterControl holds the
    // reference to it.
    tilter->SetEnabled(false);
    auto* control = signHanger->AddComponent<TilterControl>();
    control->tilter = tilter;

    Illustrate(Box("Chimney", props->transform(), {5.85f, kFloorTop + 1.5f, 1.0f}, {0.9f, 3.0f, 0.6f}, Palette::Darker(color, 0.45f)),
               "Stove");
    // The chimney's top is at kFloorTop + 3, so the smoke begins 0.2 above it.
    SceneObject* smoke = Child("Smoke", props->transform(), {5.85f, kFloorTop + 3.2f, 1.0f});
    auto* particles = smoke->AddComponent<ParticleSystem>();
    particles->rateOverTime = 6.0f;
    particles->startLifetime = 1.5f;

    // Only what is listed here follows the room's speed. The bell's zoomer is left out, so its pop
    // keeps its own pace; a new animated prop has to be added to the list.
    listener->targetQuickAnims = {Engine::Ref<Tolvane::QuickAnimBase>(spinner), Engine::Ref<Tolvane::QuickAnimBase>(pulser),
                                  Engine::Ref<Tolvane::QuickAnimBase>(tilter)};
    listener->targetParticles = {Engine::Ref<ParticleSystem>(particles)};

    // The bell hangs on the wall by the door, on a dark bracket.
    Box("Bell Bracket", room, {-5.0f, 0.3f, 1.0f}, {0.2f, 2.0f, 0.2f}, Palette::Darker(color, 0.6f));
    // The collider is needed for the tap target added below to be hit by a tap.
    SceneObject* bell = Box("Bell", room, {-5.0f, -1.0f, -1.0f}, {1.1f, 1.3f, 1.1f}, Color(0.85f, 0.6f, 0.2f, 1.0f), true);
    Illustrate(bell, "Bell");
    auto* zoomer = bell->AddComponent<Tolvane::Zoomer>();
    zoomer->from = 0.6f;
    zoomer->time = 0.35f;
    auto* target = bell->AddComponent<InteractiveTapTarget>();
    target->blockFurtherTap = true;
    // The handler is bound by its name as a string, so renaming Begin in Zoomer means changing it
    // here too.
    target->onTapped.Bind(Engine::Ref<Engine::Object>(zoomer), "Begin");
}

// Shares out the 10 units from x -5.5 to 4.5 evenly. With four stages the step is 2.5 and the
// centres are -4.25, -1.75, 0.75 and 3.25. A type with no stages gives a count of 0, and the loop
// does not run.
void BuildStageSlots(Transform* room, AspectType type) {
    SceneObject* slots = Child("Stage Slots", room);
    auto* activator = slots->AddComponent<VisualBasedActivator>();
    activator->aspectType = type;
    const int count = StageCount(type);
    // Between the bell and the chimney.
    const float left = -kHalfWidth + 1.0f, right = 4.5f;
    const float step = (right - left) / static_cast<float>(count);
    for (int k = 1; k <= count; ++k) {
        const float x = left + step * (static_cast<float>(k) - 0.5f);
        const Vector3 at{x, kFloorTop + 0.2f, -1.8f};
        Illustrate(Box("Slot " + std::to_string(k), slots->transform(), at, {step * 0.7f, 0.3f, 0.6f}, Palette::Locked),
                   "StageSlot");
        // The pad is slightly wider and taller than its slot and 0.05 nearer the camera, so it
        // covers the slot when lit.
        SceneObject* lit = Box("Pad " + std::to_string(k), slots->transform(), at + Vector3(0.0f, 0.1f, -0.05f),
                               {step * 0.75f, 0.45f, 0.6f}, Palette::Gold);
        Illustrate(lit, "StagePad");
        lit->SetActive(false);
        // A child of the pad, so its numbers are multiplied by the pad's scale: 1.2 up becomes 1.2
        // * 0.45 = 0.54 units. Being inside the pad, it can show only while the pad is active.
        SceneObject* pop = Box("Pop " + std::to_string(k), lit->transform(), {0.0f, 1.2f, 0.0f}, {0.5f, 1.5f, 1.0f},
                               Color(1.0f, 0.97f, 0.75f, 1.0f));
        Illustrate(pop, "StagePop");
        auto* zoom = pop->AddComponent<Tolvane::Zoomer>();
        zoom->from = 0.0f;
        zoom->time = 0.45f;
        pop->SetActive(false);
        // Each state compares with its own k by greater-or-equal, so a visual level of 3 satisfies
        // pads 1, 2 and 3 together, not just the third.
        VisualBasedActivator::State state;
        state.condition.comp = Tolvane::NumericComparison::ComparisionType::GEqual;
        state.condition.b = static_cast<float>(k);
        state.gameObject = lit;
        state.animation = pop;
        activator->states.push_back(state);
    }
}

// Room must be a component type with a flyingCashIncomeParamSelect field. The component is added
// before the parts below it, and the caller does whatever only its own kind of room needs.
template <class Room>
Room* BuildRoom(Engine::Transform* parent, const std::string& name, const Color& color) {
    SceneObject* object = SceneObject::Create(name, parent);
    auto* room = object->AddComponent<Room>();
    room->flyingCashIncomeParamSelect.name = "IncomeFinal";
    // The first word of the room's name picks the wall picture: "Health Room" gives
    // "Rooms/HealthWall". Changing a room's name therefore also changes the art it asks for.
    BuildShell(object->transform(), color, name.substr(0, name.find(' ')) + "Wall");
    BuildRig(object->transform(), name);
    BuildPivotAndAnchor(object->transform());
    BuildProps(object->transform(), color);
    return room;
}

}  // namespace

// Any other type yields 0, which leaves the room without pads.
int StageCount(AspectType type) {
    switch (type) {
        case AspectType::Health: return 4;
        case AspectType::Career: return 9;
        case AspectType::Social: return 5;
        default: return 0;
    }
}

AspectRoom* BuildAspectRoom(Engine::Transform* parent, AspectType type) {
    const std::string name = std::string(type == AspectType::Health   ? "Health"
                                         : type == AspectType::Career ? "Career"
                                                                      : "Social") +
                             " Room";
    AspectRoom* room = BuildRoom<AspectRoom>(parent, name, Palette::OfAspect(type));
    // BuildRoom knows nothing of aspects, so the type and the slots are added afterwards.
    room->aspectType = type;
    BuildStageSlots(room->transform(), type);
    return room;
}

LivingRoom* BuildLivingRoom(Engine::Transform* parent) {
    // The furniture comes with the living environments (EnvironmentBuilders).
    return BuildRoom<LivingRoom>(parent, "Living Room", Palette::WarmGrey);
}

}  // namespace RoomBuilders

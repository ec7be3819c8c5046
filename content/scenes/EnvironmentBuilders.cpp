/*
 * Builds in code the objects that the rooms use as templates and registers them in RoomTemplates
 * under the names listed by each world's RoomResources. BuildRoomTemplates runs BuildWorld for two
 * worlds; it walks the aspect environments, the generator visuals and the living room environments
 * in turn and passes each to a builder that assembles boxes, pictures, labels and camera rigs
 * under the given holder. The builders share the floor and platform heights, which is what lines
 * up actors, props and furniture. The emoji bubble template and the holder for a room's generator
 * visuals are separate entry points, independent of that walk.
 */
#include "content/scenes/EnvironmentBuilders.h"
#include "content/scenes/UiBuilderKit.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "components/quick/Zoomer.h"
#include "components/scene/CameraMaintainer.h"
#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/Palette.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/items/LivingEnv.h"
#include "economy/items/LivingItem.h"
#include "economy/items/LivingLife.h"
#include "economy/world/World.h"
#include "platform/assets/Resources.h"
#include "platform/core/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "presentation/camera/RoomCamera.h"
#include "presentation/camera/RoomCameraPivot.h"
#include "presentation/camera/RoomCameraTemplate.h"
#include "presentation/emoji/Emoji.h"
#include "presentation/emoji/EmojiAutoSpawner.h"
#include "presentation/emoji/EmojiManager.h"
#include "presentation/emoji/EmojiSpawner.h"
#include "presentation/emoji/PrefabResources.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/GeneratorVisual.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/rooms/RoomResources.h"
#include "presentation/rooms/RoomTemplates.h"
#include "presentation/speedup/RoomSpeedUpListener.h"
#include "presentation/speedup/TweenSpeedup.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"

namespace EnvironmentBuilders {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using namespace Engine::Render;

// The rooms' side view (RoomBuilders): 13 units across, the floor's top at -5.
constexpr float kHalfWidth = 6.5f;
// Heights written as an offset from this value move with the floor: the platform top, for one,
// comes out at -5 + 1.2 = -3.8. Heights given as plain numbers, such as the sign board at 6.2 or
// the window at 4, do not follow and have to be changed by hand.
constexpr float kFloorTop = -5.0f;
// The stages stand on a platform above the room's progress pads.
constexpr float kPlatformTop = kFloorTop + 1.2f;
const Color kInk{0.15f, 0.15f, 0.18f, 1.0f};
const Color kPaper{0.97f, 0.95f, 0.9f, 1.0f};

SceneObject* Child(const std::string& name, Transform* parent, Vector3 at = Vector3::zero()) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

// The position is the centre of the box, because UnitCube spans -0.5 to 0.5: a box that stands on
// the floor is placed at the floor top plus half its height. The size goes into the transform's
// scale, so anything parented to a box is measured in fractions of that box. The material is made
// anew for each box, so recolouring one leaves the others alone.
SceneObject* Box(const std::string& name, Transform* parent, Vector3 at, Vector3 size, const Color& color) {
    SceneObject* object = Child(name, parent, at);
    object->transform()->SetLocalScale(size);
    object->AddComponent<MeshFilter>()->SetSharedMesh(UnitCube());
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetColor(color);
    object->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
    return object;
}

TextMesh* Label(const std::string& name, Transform* parent, Vector3 at, const std::string& text, const Color& color,
                float size = 0.14f) {
    SceneObject* object = Child(name, parent, at);
    auto* mesh = object->AddComponent<TextMesh>();
    mesh->SetText(text);
    mesh->SetFontSize(40);
    mesh->SetCharacterSize(size);
    mesh->SetColor(color);
    mesh->SetAnchor(TextAnchor::MiddleCenter);
    mesh->SetAlignment(TextAlignment::Center);
    return mesh;
}

// A camera pose: a rig like the room's own (RoomBuilders), framing `halfWidth` across.
void Pose(Transform* parent, Vector3 at, float halfWidth) {
    SceneObject* rig = Child("Pose", parent, at);
    SceneObject* dynamicOffset = Child("dynamicOffset", rig->transform());
    SceneObject* tilter = Child("pivotTilter", dynamicOffset->transform());
    SceneObject* viewport = Child("viewportOffset", tilter->transform());
    SceneObject* cameraObject = Child("Pose Camera", viewport->transform());
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 11.5f;
    camera->farClipPlane = 100.0f;
    camera->backgroundColor = Color(0.55f, 0.75f, 0.92f, 1.0f);
    auto* framing = cameraObject->AddComponent<Tolvane::CameraMaintainer>();
    // The vertical size keeps a fixed ratio to the width: a half width of 6.5 gives 8, and 3.25
    // would give 4.
    framing->orthoSize = {halfWidth, 8.0f * halfWidth / kHalfWidth};
    auto* roomCamera = rig->AddComponent<RoomCamera>();
    roomCamera->dynamicOffset = dynamicOffset->transform();
    roomCamera->pivotTilter = tilter->transform();
    roomCamera->viewportOffset = viewport->transform();
    rig->AddComponent<RoomCameraTemplate>();
}

void Pivot(Transform* parent, Vector3 at) {
    auto* pivot = Child("Pivot", parent, at)->AddComponent<RoomCameraPivot>();
    pivot->leftDollyIn = 1.0f;
    pivot->rightDollyIn = 1.0f;
}

// EmptyStage builds a picture name from this text, "Scenes/HealthStart" for Health, so changing a
// string here changes which picture is asked for.
const char* AspectName(AspectType type) {
    switch (type) {
        case AspectType::Health: return "Health";
        case AspectType::Career: return "Career";
        case AspectType::Social: return "Social";
        default: return "Living";
    }
}

// Falls back to the object's own name, so that a sign still has text when the generator has no
// display name.
std::string TitleOf(const Generator& g) {
    const std::string title = g.DisplayName();
    return title.empty() ? g.name() : title;
}

// An anchor for an actor's bubbles, above its head.
EmojiSpawner* BubbleAnchor(SceneObject* actor, const std::string& category) {
    // The offset is measured from the actor's feet. The drawn figures are 2.4 units tall (visitor)
    // and 2.2 (partner), so 3.2 leaves 0.8 to 1 unit free above the head. As a child of the actor
    // the anchor moves along with the walk.
    auto* anchor = Child("Bubble", actor->transform(), {0.0f, 3.2f, -0.5f})->AddComponent<EmojiSpawner>();
    anchor->category.name = category;
    anchor->lifespan = 2.0f;
    return anchor;
}

// Gives the emoji category of the first walker only; the second one uses "Talk" whatever the
// aspect. The categories are matched by name, so the spelling matters.
const char* TalkOf(AspectType type) {
    switch (type) {
        case AspectType::Health: return "Workout";
        case AspectType::Career: return "CEOTALK";
        default: return "SocialTalk";
    }
}

// The placeholder of one stage: the generator's name on a platform, two walkers that talk.
SceneObject* StagePlaceholder(Transform* holder, const std::string& name, AspectType type, const Generator& g, int stage) {
    const Color color = Palette::OfAspect(type);
    SceneObject* root = Child(name, holder);
    root->AddComponent<AspectRoomEnvironment>();
    // The centre lies 0.6 below the platform top and the box is 1.2 high, so it reaches from -5,
    // flush with the floor, up to -3.8, where the actors' feet are.
    Box("Platform", root->transform(), {0.0f, kPlatformTop - 0.6f, 0.5f}, {9.0f, 1.2f, 2.5f}, Palette::Darker(color, 0.2f));
    Box("Sign Board", root->transform(), {0.0f, 6.2f, 1.8f}, {7.0f, 2.2f, 0.3f}, kPaper);
    // The board is 0.3 deep around z 1.8, so its front face is at 1.65. The texts at 1.5 lie
    // nearer the camera, which looks from z -10; behind 1.65 the board would cover them.
    Label("Name", root->transform(), {0.0f, 6.6f, 1.5f}, TitleOf(g), kInk);
    Label("Stage", root->transform(), {0.0f, 5.6f, 1.5f}, "Stage " + std::to_string(stage), Palette::Darker(color, 0.3f), 0.09f);

    SceneObject* news = Child("News", root->transform(), {3.6f, 3.0f, 1.0f});
    news->AddComponent<AspectRoomNews>();
    Box("Banner", news->transform(), Vector3::zero(), {2.4f, 1.0f, 0.2f}, Palette::Gold);
    Label("New!", news->transform(), {0.0f, 0.0f, -0.2f}, "New!", kInk, 0.11f);

    auto* path = Child("Walk Path", root->transform())->AddComponent<SimplePath>();
    path->label = "walk";
    path->path.points = {{-3.5f, kPlatformTop, -0.2f}, {3.5f, kPlatformTop, -0.2f}};

    SceneObject* speed = Child("Speed", root->transform());
    auto* listener = speed->AddComponent<RoomSpeedUpListener>();
    auto* talk = speed->AddComponent<EmojiAutoSpawner>();
    talk->spawnType = EmojiAutoSpawner::SpawnType::Conversation;
    talk->spawnInterval = {1.0f, 2.5f};
    // The same speed change drives the talk through this binding and the walkers through
    // targetTweenSpeedups below. The field is named as text, so the compiler will not notice if
    // timeScale is renamed.
    listener->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(talk), "timeScale");

    const Color shades[2] = {Palette::Darker(color, 0.45f), Color(0.95f, 0.8f, 0.65f, 1.0f)};
    EmojiSpawner* anchors[2] = {nullptr, nullptr};
    for (int i = 0; i < 2; ++i) {
        SceneObject* actor = PlaceActor(root->transform(), i == 0 ? "Actor A" : "Actor B",
                                        {i == 0 ? -3.5f : 3.5f, kPlatformTop, -0.2f}, shades[i],
                                        i == 0 ? ActorRole::Visitor : ActorRole::Partner);
        // Both actors walk the same path, whose two points are their starting places: A stands at
        // the first point, B at the last, and B alone has flip set. Their speeds differ, 1.6 and 2
        // units, so that they do not move in step. If the path's ends are moved, the places given
        // to PlaceActor have to move too.
        auto* mover = actor->AddComponent<SimplePathMover>();
        mover->moveSpeed = 1.6f + 0.4f * static_cast<float>(i);
        mover->autoPath = path;
        mover->autoPathParams.repeats = -1;
        mover->autoPathParams.repeatType = Engine::Tween::LoopType::Yoyo;
        mover->autoPathParams.flip = i == 1;
        // The listener needs one speedup per walker, each pointing at that walker's own mover.
        auto* hurry = actor->AddComponent<TweenSpeedup>();
        hurry->tweenID = Engine::Ref<Engine::Object>(mover);
        listener->targetTweenSpeedups.emplace_back(hurry);
        anchors[i] = BubbleAnchor(actor, i == 0 ? TalkOf(type) : "Talk");
    }
    // Has to wait for the loop to finish, since both anchors are null until their actors are made.
    talk->emoji = anchors[0];
    talk->secondaryEmoji = anchors[1];

    Pose(root->transform(), {0.0f, 1.2f, -10.0f}, kHalfWidth);
    Pivot(root->transform(), {0.0f, kFloorTop + 2.0f, 0.0f});
    return root;
}

// Environment 0: the first scene of an aspect, before its first stage is bought.
SceneObject* EmptyStage(Transform* holder, const std::string& name, AspectType type) {
    // Unlike StagePlaceholder, this adds no camera pose, no pivot and no walkers, only the
    // environment component and the picture.
    SceneObject* root = Child(name, holder);
    root->AddComponent<AspectRoomEnvironment>();
    // 9 by 4.5 units standing on the floor, behind the actors that walk in front of it.
    Picture("Scene", root->transform(), {0.0f, kFloorTop + 2.25f, 1.2f}, {9.0f, 4.5f},
            std::string("Scenes/") + AspectName(type) + "Start");
    return root;
}

// The prop of one generator, on the right of the floor, with a pose that leans towards it: the
// generator's own picture (its icon), else a plain box.
SceneObject* Visual(Transform* holder, const std::string& name, AspectType type, Generator* g, int index) {
    SceneObject* root = Child(name, holder);
    root->AddComponent<GeneratorVisual>()->generator = g;
    // The generator may be null, since BuildWorld passes null when there are more visuals than
    // generators. The icon name is then empty and the plain box is used.
    const std::string icon = g ? g->icon.name : std::string();
    if (icon.rfind("art:", 0) == 0) {
        // Picture puts "art:" in front of the name itself, so the prefix is cut off here;
        // otherwise it would appear twice. The picture is 1.4 high and centred 0.7 above the
        // floor, so its lower edge rests on it.
        Picture("Prop", root->transform(), {4.7f, kFloorTop + 0.7f, -1.0f}, {1.4f, 1.4f}, icon.substr(4));
    } else {
        // The height grows with the index from 0.8 to 1.55 and starts again at index 6, while the
        // shade repeats after four. Neighbouring boxes thus differ in both, and the same pair
        // comes back only after twelve.
        const float height = 0.8f + 0.15f * static_cast<float>(index % 6);
        Box("Prop", root->transform(), {6.0f, kFloorTop + height * 0.5f, -1.0f}, {0.6f, height, 0.6f},
            Palette::Darker(Palette::OfAspect(type), 0.1f * static_cast<float>(index % 4)));
    }
    Pose(root->transform(), {0.3f, 1.6f, -10.0f}, kHalfWidth);
    return root;
}

// Where a piece of furniture goes: the centre of its box, its full size in units, and whether the
// camera tilts for it.
struct FurnitureLook {
    Vector3 at;
    Vector3 size;
    bool tilt;
};

// Standing pieces sit at the floor top plus half their height, for example the sofa, 1.8 high, at
// 0.9. A group without a case of its own gets a cube of one unit in the middle of the floor.
FurnitureLook LookOf(LivingItemGroup group) {
    switch (group) {
        case LivingItemGroup::Sofa: return {{-1.0f, kFloorTop + 0.9f, 0.2f}, {4.5f, 1.8f, 1.5f}, true};
        case LivingItemGroup::TV: return {{2.6f, kFloorTop + 4.2f, 1.8f}, {2.6f, 1.6f, 0.2f}, true};
        case LivingItemGroup::Table: return {{2.2f, kFloorTop + 0.5f, -1.2f}, {2.0f, 1.0f, 1.0f}, false};
        case LivingItemGroup::Window: return {{-1.5f, 4.0f, 2.1f}, {5.0f, 4.0f, 0.2f}, false};
        case LivingItemGroup::Bookshelf: return {{-3.6f, kFloorTop + 2.5f, 1.5f}, {1.6f, 5.0f, 0.8f}, false};
        case LivingItemGroup::Dresser: return {{-3.6f, kFloorTop + 1.2f, 1.5f}, {1.8f, 2.4f, 0.8f}, false};
        default: return {{0.0f, kFloorTop + 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, false};
    }
}

const Color kDefaultFurniture{0.6f, 0.58f, 0.55f, 1.0f};
const Color kFurniture[] = {{0.62f, 0.32f, 0.35f, 1.0f}, {0.33f, 0.42f, 0.62f, 1.0f}, {0.42f, 0.55f, 0.35f, 1.0f},
                            {0.55f, 0.4f, 0.25f, 1.0f}};

// The pictures of a furniture group: the piece in white that the item's colour tints, and what
// sits on or in it in its own colours (if anything), with that picture's extent above the piece
// (in units). Groups without pictures keep their box.
struct FurnitureArt {
    const char* piece = nullptr;
    const char* details = nullptr;
    float above = 0.0f;
};

FurnitureArt ArtOf(LivingItemGroup group) {
    switch (group) {
        case LivingItemGroup::Sofa: return {"Sofa", "SofaLegs", 0.0f};
        case LivingItemGroup::TV: return {"TV", "TVScreen", 0.0f};
        case LivingItemGroup::Table: return {"Table", "TableTop", 0.16f};
        case LivingItemGroup::Window: return {"Window", "WindowView", 0.0f};
        case LivingItemGroup::Bookshelf: return {"Bookshelf", "Books", 0.0f};
        case LivingItemGroup::Dresser: return {"Dresser", "DresserTop", 0.4f};
        case LivingItemGroup::Violin: return {"MusicStand", nullptr, 0.0f};
        case LivingItemGroup::Art: return {"Easel", nullptr, 0.0f};
        case LivingItemGroup::Piano: return {"GrandPiano", nullptr, 0.0f};
        case LivingItemGroup::Telescope: return {"Telescope", nullptr, 0.0f};
        case LivingItemGroup::Roomba: return {"RobotVacuum", nullptr, 0.0f};
        default: return {};
    }
}

LivingRoomObject* Furniture(Transform* parent, const std::string& name, LivingItemGroup group, const Color& color,
                            bool withPop) {
    const FurnitureLook look = LookOf(group);
    SceneObject* root = Child(name, parent);
    auto* object = root->AddComponent<LivingRoomObject>();
    SceneObject* shape = Box("Shape", root->transform(), look.at, look.size, color);
    if (const FurnitureArt art = ArtOf(group); art.piece) {
        // The box keeps the piece's place and extent (stages move and resize it); what is seen is
        // its illustration on the box's front, in the box's units.
        shape->GetComponent<MeshRenderer>()->SetEnabled(false);
        // As a child of the scaled box, a picture of 1 by 1 covers the whole front face, 4.5 by
        // 1.8 units for the sofa, and -0.5 is the depth of that face.
        Picture("Piece", shape->transform(), {0.0f, 0.0f, -0.5f}, {1.0f, 1.0f}, std::string("Furniture/") + art.piece)
            ->GetComponent<SpriteRenderer>()
            ->SetColor(color);
        // Turns units into fractions of the box height. For the dresser 0.4 / 2.4 is about 0.167:
        // the details become 1.167 high and their centre rises by half of the extra, so their
        // lower edge stays at -0.5, level with the piece, and only the top reaches higher.
        const float above = art.above / look.size.y;
        // Dividing by the depth cancels the box's scale, so the details lie 0.02 units in front of
        // the piece however deep the box is.
        if (art.details) Picture("Details", shape->transform(), {0.0f, above * 0.5f, -0.5f - 0.02f / look.size.z}, {1.0f, 1.0f + above},
                std::string("Furniture/") + art.details);
    }
    if (withPop) {
        // Hangs from the root and not from the box, so the box's scale does not stretch the
        // sparkle. It sits 0.6 units above the upper edge of the piece.
        SceneObject* pop = Child("Appear", root->transform(), look.at + Vector3(0.0f, look.size.y * 0.5f + 0.6f, -0.6f));
        pop->AddComponent<LivingRoomObjectAnimator>();
        Picture("Sparkle", pop->transform(), Vector3::zero(), {0.7f, 0.7f}, "Furniture/Sparkle");
        auto* zoom = pop->AddComponent<Tolvane::Zoomer>();
        zoom->from = 0.0f;
        zoom->time = 0.45f;
        // Left inactive, so nothing of the effect shows until the object is activated.
        pop->SetActive(false);
    }
    if (look.tilt) {
        object->needCameraTilt = true;
        object->cameraTiltX = 8.0f;
    }
    return object;
}

SceneObject* LivingEnvironment(Transform* holder, const std::string& name, LivingEnv* env) {
    SceneObject* root = Child(name, holder);
    root->AddComponent<LivingRoomEnvironment>()->env = env;
    Box("Rug", root->transform(), {0.0f, kFloorTop + 0.05f, -0.5f}, {7.0f, 0.1f, 2.5f}, Color(0.8f, 0.74f, 0.6f, 1.0f));
    std::map<LivingItemGroup, int> groups;
    for (const auto& itemRef : env->items) {
        LivingItem* item = itemRef.Get();
        if (!item) continue;
        // Counts the items of each group seen so far. The count picks the colour, so items of one
        // group differ until the fifth, which takes the first colour again. The keys then tell the
        // loop below which groups occur.
        const int n = groups[item->itemGroup]++;
        LivingRoomObject* object = Furniture(root->transform(), item->name(), item->itemGroup,
                                             kFurniture[static_cast<std::size_t>(n) % std::size(kFurniture)], true);
        object->item = item;
    }
    for (const auto& [group, count] : groups) {
        LivingRoomObject* standIn = Furniture(root->transform(), "Default " + std::to_string(static_cast<int>(group)), group,
                                              kDefaultFurniture, false);
        standIn->defaultItemGroup = group;
        standIn->defaultEnv = env;
        // Furniture has already switched the tilt on for the sofa and the TV, so this has to come
        // after that call.
        standIn->needCameraTilt = false;
    }
    Pivot(root->transform(), {0.0f, kFloorTop + 2.0f, 0.0f});
    return root;
}

void BuildWorld(Transform* holder, const std::string& worldName) {
    auto* world = Engine::Resources::Load<Vesk::World>(worldName);
    const AvatarBuilder::Figure figure =
        worldName.rfind("Woman/", 0) == 0 ? AvatarBuilder::Figure::Woman : AvatarBuilder::Figure::Man;
    RoomResources* resources = world ? world->RoomResources() : nullptr;
    // A world that failed to load also ends up here, because its resources are then null. From
    // this point on world can be used without another check.
    if (!resources) return;
    for (const RoomResources::AspectRoomEnvs& entry : resources->aspectRoomEnvs) {
        Aspect* aspect = world->GetAspect(entry.type);
        if (!aspect) continue;
        // Only generators that evolve the visual own a stage. They keep their order in the aspect,
        // and that order decides which environment each one gets.
        std::vector<const Generator*> visual;
        for (const auto& g : aspect->generators) {
            if (g && g->evolveVisual) visual.push_back(g.Get());
        }
        for (std::size_t k = 0; k < entry.envs.size(); ++k) {
            const std::string& name = entry.envs[k].name;
            // Environment k shows generator k - 1 of the filtered list, as environment 0 comes
            // before the first purchase. With three such generators, environments 1 to 3 are
            // stages, and any from 4 on are empty again. The test also keeps visual[k - 1] within
            // the list.
            SceneObject* env = k == 0 || k > visual.size()
                                   ? EmptyStage(holder, name, entry.type)
                                   : StagePlaceholder(holder, name, entry.type, *visual[k - 1], static_cast<int>(k));
            // The avatar stands in every environment; the woman's first Social stage shows a hologram.
            const bool hologram = figure == AvatarBuilder::Figure::Woman && entry.type == AspectType::Social && k == 1;
            // The cast relies on AspectType and RoomType giving the same number to the same room;
            // reordering one enum alone would place the avatar in the wrong kind of room.
            AvatarBuilder::PlaceInEnvironment(env->transform(), static_cast<RoomType>(entry.type), figure, hologram);
            RoomTemplates::Register(name, env);
        }
    }
    for (const RoomResources::GeneratorVisuals& entry : resources->generatorVisuals) {
        Aspect* aspect = world->GetAspect(entry.type);
        if (!aspect) continue;
        for (std::size_t i = 0; i < entry.vizs.size(); ++i) {
            // Here the index runs over all the aspect's generators, not just the filtered ones
            // above. An entry beyond the last generator is still built and registered, with a null
            // generator.
            Generator* g = i < aspect->generators.size() ? aspect->generators[i].Get() : nullptr;
            const std::string& name = entry.vizs[i].name;
            RoomTemplates::Register(name, Visual(holder, name, entry.type, g, static_cast<int>(i)));
        }
    }
    LivingLife* life = world->LivingLife();
    if (!life) return;
    // Names and environments are paired by position, and the shorter list ends the loop. An empty
    // environment reference is skipped without shifting the pairs after it, and its name is not
    // registered.
    for (std::size_t i = 0; i < resources->livingRoomEnvs.size() && i < life->livingEnvs.size(); ++i) {
        LivingEnv* env = life->livingEnvs[i].Get();
        if (!env) continue;
        const std::string& name = resources->livingRoomEnvs[i].name;
        SceneObject* living = LivingEnvironment(holder, name, env);
        AvatarBuilder::PlaceInEnvironment(living->transform(), RoomType::Living, figure);
        RoomTemplates::Register(name, living);
    }
}

}  // namespace

// Makes a sprite that is found by its "art:" name and sized in the parent's units: at 100 pixels
// per unit, a size of 9 by 4.5 becomes a rectangle of 900 by 450. Each call has a sprite of its
// own. Under a scaled parent the picture is stretched along with it.
SceneObject* Picture(const std::string& name, Transform* parent, Vector3 at, Engine::Vector2 size, const std::string& art) {
    SceneObject* object = Child(name, parent, at);
    auto sprite = std::make_shared<Sprite>();
    sprite->name = "art:" + art;
    sprite->rect = Engine::Rect(0.0f, 0.0f, size.x * 100.0f, size.y * 100.0f);
    sprite->pixelsPerUnit = 100.0f;
    object->AddComponent<SpriteRenderer>()->SetSprite(std::move(sprite));
    return object;
}

// The mesh is built on the first call and shared by every box after that, so changing it would
// change them all. A box gets its own size from its transform instead.
std::shared_ptr<Mesh> UnitCube() {
    static const std::shared_ptr<Mesh> cube = [] {
        auto mesh = std::make_shared<Mesh>("Cube");
        std::vector<Vector3> v;
        // The bits of the index choose the side on each axis, bit 0 for x, bit 1 for y and bit 2
        // for z: corner 5 is (0.5, -0.5, 0.5).
        for (int i = 0; i < 8; ++i) v.emplace_back((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
        mesh->SetVertices(v);
        // Two triangles per face, using the corner numbers from the loop above. The first six
        // entries form the face at z -0.5, the one turned to the room cameras. Changing the corner
        // order means rewriting this list.
        mesh->SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5});
        mesh->RecalculateBounds();
        return mesh;
    }();
    return cube;
}

// The position is where the feet stand. The role decides the height and the pair of pictures,
// while the colour tints only the clothes.
SceneObject* PlaceActor(Transform* parent, const std::string& name, Vector3 at, const Color& color, ActorRole role) {
    SceneObject* actor = Child(name, parent, at);
    const float height = role == ActorRole::Visitor ? 1.7f : 1.5f;
    // The boxes keep the figure's extent and colour for what measures it; what is seen is the
    // illustrated figure: clothes in the actor's colour under the person (skin, hair, face, shoes).
    SceneObject* body = Box("Body", actor->transform(), {0.0f, height * 0.5f, 0.0f}, {0.8f, height, 0.5f}, color);
    SceneObject* head = Box("Head", actor->transform(), {0.0f, height + 0.35f, 0.0f}, {0.6f, 0.6f, 0.5f}, Color(0.96f, 0.83f, 0.7f, 1.0f));
    body->GetComponent<MeshRenderer>()->SetEnabled(false);
    head->GetComponent<MeshRenderer>()->SetEnabled(false);
    // The head box ends 0.65 above the body, so 0.7 covers both. A visitor is 1.7 + 0.7 = 2.4 tall
    // and 0.8 wide, keeping the pictures at one to three.
    const float tall = height + 0.7f;
    const Engine::Vector2 size{tall / 3.0f, tall};
    const std::string figure = role == ActorRole::Visitor ? "Figures/Visitor" : "Figures/Partner";
    SceneObject* clothes = Picture("Clothes", actor->transform(), {0.0f, tall * 0.5f, 0.0f}, size, figure + "Clothes");
    auto* tinted = clothes->GetComponent<SpriteRenderer>();
    tinted->SetColor(color);
    SceneObject* person = Picture("Person", actor->transform(), {0.0f, tall * 0.5f, 0.0f}, size, figure + "Person");
    // Both pictures lie at the same place and depth, so only the sorting order puts the person
    // over the clothes.
    person->GetComponent<SpriteRenderer>()->SetSortingOrder(tinted->sortingOrder() + 1);
    // The clips pose an actor through its body (sitting lowers it, dancing sways it): the drawn
    // figure hangs from the body, kept where it stands, so that it takes every pose along.
    clothes->transform()->SetParent(body->transform(), true);
    // The second argument keeps the picture's place and size in the world. The body is scaled, to
    // 0.8 by 1.7 by 0.5 for a visitor, and its centre is above the feet; without the argument both
    // would distort and shift the figure.
    person->transform()->SetParent(body->transform(), true);
    return actor;
}

void BuildRoomTemplates(Transform* holder) {
    BuildWorld(holder, "Man/World");
    BuildWorld(holder, "Woman/World");
}

// Without a PrefabResources instance nothing is done at all, so the icon sprites at the end are
// not registered either.
void BuildEmojiTemplate(Transform* holder) {
    PrefabResources* resources = PrefabResources::Instance();
    if (!resources) return;
    const std::string name = resources->emojiPrefab.name.empty() ? "Emoji Bubble" : resources->emojiPrefab.name;
    SceneObject* bubble = Child(name, holder);
    auto* emoji = bubble->AddComponent<Emoji>();
    SceneObject* anim = SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Anim", bubble->transform());
    auto* canvas = anim->AddComponent<Engine::UI::Canvas>();
    canvas->SetRenderMode(Engine::UI::RenderMode::WorldSpace);
    canvas->SetSortingOrder(10);
    // The cast holds because the object was created with a RectTransform; an object made by Child
    // could not be cast this way.
    auto* rect = static_cast<Engine::UI::RectTransform*>(anim->transform());
    rect->SetSizeDelta({1.5f, 1.5f});
    // A round white bubble behind the picture, as the bubbles of the people talking are drawn.
    UiKit::EnsureSprites();
    auto* background = anim->AddComponent<Engine::UI::Image>();
    background->SetSprite(UiKit::CircleSprite);
    background->SetType(Engine::UI::Image::Type::Simple);
    background->SetColor(Color(1.0f, 1.0f, 1.0f, 0.95f));
    background->SetRaycastTarget(false);
    SceneObject* icon = SceneObject::CreateWithTransform<Engine::UI::RectTransform>("Picture", anim->transform());
    auto* iconRect = static_cast<Engine::UI::RectTransform*>(icon->transform());
    // The anchors leave a margin of 12 percent on every side and the size adds nothing to them, so
    // the picture fills 0.76 of the bubble, 1.14 of its 1.5 units, and follows if the bubble is
    // resized.
    iconRect->SetAnchorMin({0.12f, 0.12f});
    iconRect->SetAnchorMax({0.88f, 0.88f});
    iconRect->SetSizeDelta({0.0f, 0.0f});
    auto* picture = icon->AddComponent<Engine::UI::Image>();
    picture->SetColor(kInk);
    picture->SetRaycastTarget(false);
    emoji->animRoot = anim->transform();
    emoji->sr = picture;
    emoji->animTime = 0.3f;
    // A small overshoot, so that the bubble pops.
    emoji->animCurve = Engine::AnimationCurve({Engine::Keyframe(0.0f, 0.0f, 0.0f, 3.0f), Engine::Keyframe(0.7f, 1.15f, 0.0f, 0.0f),
                                               Engine::Keyframe(1.0f, 1.0f, 0.0f, 0.0f)});
    resources->SetEmojiTemplate(emoji);
    // Every picture a bubble may show, as icon sprites.
    if (EmojiManager* manager = EmojiManager::Instance()) {
        for (const auto& [id, category] : manager->Categories()) {
            for (const auto* list : {&category->positive, &category->negative}) {
                for (const std::string& sprite : *list) {
                    // Only names that start with "icon:" are turned into glyphs, and the five
                    // characters of the prefix are cut off first. The lookup skips a name that is
                    // already registered, which happens when several categories list the same
                    // picture.
                    if (sprite.rfind("icon:", 0) == 0 && !Engine::UI::Sprite::Find(sprite)) {
                        Engine::UI::Sprite::Register(sprite, Engine::UI::Sprite::Glyph(sprite.substr(5)));
                    }
                }
            }
        }
    }
}

// Each call adds another holder, so it is meant to be called once per room.
void AddGeneratorVisualHolder(AspectRoom* room) {
    SceneObject* holder = Child("Generator Visuals", room->transform());
    holder->AddComponent<SelectedGeneratorVisual>();
}

}  // namespace EnvironmentBuilders

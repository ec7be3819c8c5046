/*
 * Builds the illustrated player avatar in code, along with its face, hair and accessory templates,
 * workout gear and hologram. BuildMedia belongs first, since it registers with AvatarMedia the
 * skin materials that Build asks for by name. Build creates the bones and hangs flat picture quads
 * on them through Part, handing those that take skin or clothes colours to AvatarPaint.
 * PlaceInEnvironment calls Build, sets the avatar's scale and then adds the extras that the room
 * and the caller call for.
 */
#include "content/scenes/AvatarBuilder.h"

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "content/scenes/AvatarPaint.h"
#include "content/scenes/Palette.h"
#include "economy/world/World.h"
#include "foundation/scene/ObjectExtensions.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "presentation/avatar/AccessorySetObject.h"
#include "presentation/avatar/AvatarMedia.h"
#include "presentation/avatar/GlitchingHologramControl.h"
#include "presentation/avatar/PlayerAccessories.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/avatar/PlayerFace.h"
#include "presentation/avatar/PlayerHair.h"
#include "presentation/avatar/WorkoutClothesSwitcher.h"
#include "presentation/speedup/RoomSpeedUpListener.h"

namespace AvatarBuilder {
namespace {

using Engine::Color;
using Engine::SceneObject;
using Engine::Transform;
using Engine::Vector3;
using namespace Engine::Render;

// Makes a new material at each call, so two with the same name stay independent and can be
// recoloured separately.
MaterialPtr Paint(const std::string& name, const Color& color) {
    auto material = std::make_shared<Material>(Shader::Find("Standard"));
    material->SetName(name);
    material->SetColor(color);
    return material;
}

// `at` is relative to the parent, so the offsets throughout this code are in the units of the bone
// or root they hang from.
SceneObject* Child(const std::string& name, Transform* parent, Vector3 at = Vector3::zero()) {
    SceneObject* object = SceneObject::Create(name, parent);
    object->transform()->SetLocalPosition(at);
    return object;
}

// Rectangles (x0, y0, x1, y1) of each sub-mesh, in the avatar's own units (feet at 0).
struct Rect4 {
    float x0, y0, x1, y1;
};

// A part of the illustrated figure: a flat quad over `box` (in its bone's units) whose mesh is
// named after its picture, so the painter draws Art/Avatar/<picture>.svg there, tinted by the
// part's material (white keeps the picture's own colours). `z` orders the parts (smaller in front).
MeshRenderer* Part(const std::string& name, Transform* bone, const std::string& picture, const Rect4& box, float z,
                   MaterialPtr material, bool mirrored = false) {
    // One mesh per picture and box, kept for the life of the program and shared by the parts that
    // use it, so changing it through one part would change the others. The box belongs to the key
    // because the vertices are made from it: the same picture at another size needs its own mesh.
    static std::map<std::tuple<std::string, float, float, float, float>, std::shared_ptr<Mesh>> meshes;
    // A reference into the map: a new key gets a null pointer, and the assignment below fills the
    // stored entry itself.
    std::shared_ptr<Mesh>& mesh = meshes[{picture, box.x0, box.y0, box.x1, box.y1}];
    if (!mesh) {
        mesh = std::make_shared<Mesh>("art:Avatar/" + picture);
        // Corners run lower left, lower right, upper left, upper right. The two triangles share
        // the diagonal from corner 0 to corner 3 and wind the same way, so both face the same
        // side.
        mesh->SetVertices({{box.x0, box.y0, 0.0f}, {box.x1, box.y0, 0.0f}, {box.x0, box.y1, 0.0f}, {box.x1, box.y1, 0.0f}});
        mesh->SetTriangles({0, 2, 3, 0, 3, 1});
        mesh->RecalculateBounds();
    }
    SceneObject* object = Child(name, bone, {0.0f, 0.0f, z});
    if (mirrored) object->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
    object->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto* renderer = object->AddComponent<MeshRenderer>();
    renderer->SetSharedMaterial(std::move(material));
    return renderer;
}

// The pictures' own colours.
MaterialPtr Plain() {
    // One shared material for the untinted parts; recolouring it for one of them would tint them
    // all.
    static const MaterialPtr white = Paint("Avatar Picture", Color(1.0f, 1.0f, 1.0f, 1.0f));
    return white;
}

// The picture boxes of the parts (see the pictures' view boxes).
constexpr Rect4 kHead{-0.5f, -0.04f, 0.5f, 1.04f};
constexpr Rect4 kEar{-0.09f, -0.16f, 0.09f, 0.16f};
// The hair boxes reach past the head on all sides, a man's from -0.6 to 1.45 against the head's
// -0.04 to 1.04, which leaves room for hair above and beside it.
constexpr Rect4 kManHair{-0.62f, -0.6f, 0.62f, 1.45f};
constexpr Rect4 kWomanHair{-0.78f, -1.25f, 0.78f, 1.5f};

// Gathers the rectangles into one vertex list and two triangle lists, sub-mesh 0 for skin and 1
// for clothes. That order must match the two materials Build sets on the renderer. A man has 5
// skin and 5 clothes rectangles, which makes 40 vertices and 30 indices in each sub-mesh.
std::shared_ptr<Mesh> BodyMesh(AvatarBuilder::Figure figure) {
    const bool woman = figure == Figure::Woman;
    const std::vector<Rect4> skin = {{-0.15f, 3.25f, 0.15f, 3.6f},    // neck
                                     {-0.88f, 1.85f, -0.64f, 2.2f},  // hands
                                     {0.64f, 1.85f, 0.88f, 2.2f},
                                     {-0.4f, 0.0f, -0.1f, 0.25f},    // ankles
                                     {0.1f, 0.0f, 0.4f, 0.25f}};
    std::vector<Rect4> clothes = {{-0.6f, 1.7f, 0.6f, 3.3f},         // torso
                                  {-0.88f, 2.2f, -0.6f, 3.25f},      // sleeves
                                  {0.6f, 2.2f, 0.88f, 3.25f}};
    if (woman) {
        clothes.push_back({-0.75f, 0.9f, 0.75f, 1.75f});  // skirt
        clothes.push_back({-0.4f, 0.25f, -0.1f, 0.95f});
        clothes.push_back({0.1f, 0.25f, 0.4f, 0.95f});
    } else {
        clothes.push_back({-0.45f, 0.25f, -0.05f, 1.75f});  // trousers
        clothes.push_back({0.05f, 0.25f, 0.45f, 1.75f});
    }
    auto mesh = std::make_shared<Mesh>(woman ? "Woman Body" : "Man Body");
    std::vector<Vector3> vertices;
    std::vector<std::vector<int>> subs(2);
    const auto add = [&](const Rect4& r, int sub) {
        // Taken before the corners are added, since the indices count from there: the third
        // rectangle starts at 8 and adds 8, 10, 11, 8, 11, 9.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), {{r.x0, r.y0, 0.0f}, {r.x1, r.y0, 0.0f}, {r.x0, r.y1, 0.0f}, {r.x1, r.y1, 0.0f}});
        auto& tris = subs[static_cast<std::size_t>(sub)];
        tris.insert(tris.end(), {base, base + 2, base + 3, base, base + 3, base + 1});
    };
    for (const Rect4& r : skin) add(r, 0);
    for (const Rect4& r : clothes) add(r, 1);
    mesh->SetVertices(vertices);
    // Set before the triangles, so that sub-mesh 1 exists when it is filled.
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(subs[0], 0);
    mesh->SetTriangles(subs[1], 1);
    mesh->AddBlendShape("thin");
    mesh->RecalculateBounds();
    return mesh;
}

const Color kSkinWhite{0.96f, 0.80f, 0.69f, 1.0f};
const Color kSkinBlack{0.42f, 0.27f, 0.17f, 1.0f};

// Makes the template of one mood from two quads over the same box. Its name, such as
// "Man/Face/Happy", serves as object name, face id, picture path and AvatarMedia key alike, so
// these must change together.
void BuildFace(Transform* templates, const std::string& world, PlayerFaceObject::State state, const MaterialPtr& white,
               const MaterialPtr& black) {
    // Indexed by the numeric value of the state, so the names must stand in the order of the enum,
    // and a further state would need a further name.
    const char* names[] = {"Neutral", "Happy", "Sad", "WorkingOut"};
    const std::string mood = names[static_cast<int>(state)];
    const std::string name = world + "/Face/" + mood;
    SceneObject* root = Child(name, templates);
    // The head takes the skin; eyes, brows and the mouth of the mood are drawn over it.
    MeshRenderer* skin = Part("Skin", root->transform(), "Head", kHead, 0.0f, white);
    // The same box as the head keeps the features aligned with it, and the slightly smaller z puts
    // them in front.
    Part("Features", root->transform(), world + "/Face/" + mood, kHead, -0.01f, Plain());
    auto* face = root->AddComponent<PlayerFaceObject>();
    face->id = name;
    face->state = state;
    face->rend = Engine::Ref<Renderer>(skin);
    // The renderer starts with the white material; this table holds the one for each skin colour.
    face->skinMats = {{SkinColor::White, white}, {SkinColor::Black, black}};
    AvatarMedia::AddTemplate(name, root);
}

struct HairShape {
    std::string key;  // the style, and its picture "<World>/Hair/<key>"
    Color white;      // colour on a white skin
    Color black;      // colour on a black skin
};

// Makes a hair template of three quads: the piece in the style's own colour and two ears in the
// skin's. The ears belong to the hair and not to the face, and the two lists below keep apart what
// follows the skin material and what takes the custom one.
void BuildHair(Transform* templates, const std::string& world, const HairShape& shape, const MaterialPtr& white) {
    const std::string name = world + "/Hair/" + shape.key;
    SceneObject* root = Child(name, templates);
    // In front of the face: each style's picture leaves the face open.
    const Rect4& box = world == "Woman" ? kWomanHair : kManHair;
    MeshRenderer* piece = Part("Hair Piece", root->transform(), name, box, -0.02f, Paint(name + " White", shape.white));
    // Depths add up with the bone's: on the Hair object that Build places at -0.03, the ears come
    // to 0.01, just behind a head at 0, and the hair piece to -0.05, in front of features at
    // -0.01. Each ear box straddles the head's edge, the left one from -0.59 to -0.41 around -0.5.
    MeshRenderer* earL = Part("Ear.L", root->transform(), "Ear", {-0.59f, 0.36f, -0.41f, 0.68f}, 0.04f, white);
    MeshRenderer* earR = Part("Ear.R", root->transform(), "Ear", {0.41f, 0.36f, 0.59f, 0.68f}, 0.04f, white);
    auto* hair = root->AddComponent<PlayerHairObject>();
    hair->id = name;
    hair->mrWithSkinMaterial = {Engine::Ref<MeshRenderer>(earL), Engine::Ref<MeshRenderer>(earR)};
    hair->mrWithCustomMaterial = {Engine::Ref<MeshRenderer>(piece)};
    hair->customMaterials = {{SkinColor::White, Paint(name + " White", shape.white)},
                             {SkinColor::Black, Paint(name + " Black", shape.black)}};
    AvatarMedia::AddTemplate(name, root);
}

// Builds two levels: the root carries the set and is what gets registered, while the child model
// carries the accessory and its picture. The entry pairs that model with its location. The box is
// measured from the model's origin, so it decides how the picture sits around the point it hangs
// from.
void BuildAccessory(Transform* templates, const std::string& key, AccessoryLocation location, const Rect4& box) {
    const std::string name = "Avatar/Accessory/" + key;
    SceneObject* root = Child(name, templates);
    auto* set = root->AddComponent<AccessorySetObject>();
    SceneObject* model = Child(key + " Model", root->transform());
    Part(key, model->transform(), "Accessory/" + key, box, 0.0f, Plain());
    set->entries = {{location, Engine::Ref<AccessoryObject>(model->AddComponent<AccessoryObject>())}};
    AvatarMedia::AddTemplate(name, root);
}

}  // namespace

// The returned word starts the names of skin materials, templates and most pictures as well as the
// path of the appearance resource, so changing it means renaming all of these.
std::string WorldName(Figure figure) { return figure == Figure::Woman ? "Woman" : "Man"; }

// Accepts any index: 0 is the room's colour darkened, 1 to 3 are fixed tones, 4 is gold and the
// rest share a pale grey. The room therefore matters only for index 0.
Engine::Color ClothesColour(RoomType room, std::size_t index) {
    const Color base = room == RoomType::Health   ? Palette::Health
                       : room == RoomType::Career ? Palette::Career
                       : room == RoomType::Social ? Palette::Social
                                                  : Color(0.3f, 0.4f, 0.62f, 1.0f);  // denim against the warm walls
    switch (index) {
        case 0: return Palette::Darker(base, 0.3f);
        case 1: return Color(0.80f, 0.18f, 0.22f, 1.0f);
        case 2: return Color(0.45f, 0.25f, 0.70f, 1.0f);
        case 3: return Color(0.10f, 0.62f, 0.58f, 1.0f);
        case 4: return Palette::Gold;
        default: return Color(0.78f, 0.80f, 0.84f, 1.0f);
    }
}

// Registers 4 faces and 10 hairs for each figure and 3 accessories common to both, which makes 31
// templates under `templates`, besides two skin materials per figure.
void BuildMedia(Transform* templates) {
    for (Figure figure : {Figure::Man, Figure::Woman}) {
        const std::string world = WorldName(figure);
        // The name is also the key: Build looks up this same "/Skin/White" name. The faces and the
        // ears of one figure share these two materials instead of having copies.
        const MaterialPtr white = Paint(world + "/Skin/White", kSkinWhite);
        const MaterialPtr black = Paint(world + "/Skin/Black", kSkinBlack);
        AvatarMedia::AddMaterial(white->name(), white);
        AvatarMedia::AddMaterial(black->name(), black);
        for (auto state : {PlayerFaceObject::State::Neutral, PlayerFaceObject::State::Happy, PlayerFaceObject::State::Sad,
                           PlayerFaceObject::State::WorkingOut}) {
            BuildFace(templates, world, state, white, black);
        }
        const Color brown(0.45f, 0.28f, 0.14f, 1.0f), blond(0.93f, 0.79f, 0.42f, 1.0f), jet(0.08f, 0.06f, 0.05f, 1.0f);
        const bool woman = figure == Figure::Woman;
        (void)woman;
        // Each key becomes part of the template's id and of its picture's path, as in
        // "Man/Hair/Style40", so renaming one here affects both.
        const std::vector<HairShape> shapes = {{"Progress1", brown, jet},
                                               {"Progress2", brown, jet},
                                               {"Progress3", brown, jet},
                                               {"Default", brown, jet},
                                               {"Style40", blond, brown},
                                               {"Style80", Color(0.7f, 0.2f, 0.15f, 1.0f), Color(0.35f, 0.1f, 0.08f, 1.0f)},
                                               {"Style150", blond, jet},
                                               {"StyleVideo", brown, jet},
                                               {"Vip1", Palette::Gold, Palette::Darker(Palette::Gold, 0.3f)},
                                               {"Vip2", Color(0.8f, 0.82f, 0.86f, 1.0f), Color(0.6f, 0.62f, 0.66f, 1.0f)}};
        for (const HairShape& shape : shapes) BuildHair(templates, world, shape, white);
    }
    BuildAccessory(templates, "Glasses", AccessoryLocation::Glasses, {-0.42f, -0.18f, 0.42f, 0.04f});
    BuildAccessory(templates, "Necklace", AccessoryLocation::Necklace, {-0.2f, -0.26f, 0.2f, 0.06f});
    BuildAccessory(templates, "Watch", AccessoryLocation::WristLeft, {-0.15f, -0.08f, 0.15f, 0.08f});
}

// Prepares the skin and default clothes materials first, because both the hidden body and the
// visible parts start out with them, and then adds the bones with their parts. AvatarPaint
// receives references to the parts as they are made. The figure is built with its feet near the
// root's origin, so `at` is where it stands.
PlayerAvatar* Build(Transform* parent, RoomType room, Figure figure, const Vector3& at) {
    const std::string world = WorldName(figure);
    SceneObject* root = Child("Avatar", parent, at);
    auto* avatar = root->AddComponent<PlayerAvatar>();
    // Slot 0 of the body's materials is the skin, in step with sub-mesh 0 of BodyMesh and the
    // order given to SetSharedMaterials below.
    avatar->skinMatIndex = 0;

    const MaterialPtr skin = AvatarMedia::Material({world + "/Skin/White"});
    auto* body = Child("Body", root->transform())->AddComponent<SkinnedMeshRenderer>();
    body->SetSharedMesh(BodyMesh(figure));

    auto* pack = root->AddComponent<PlayerClothesPack>();
    const MaterialPtr fallback = Paint(world + " Clothes Default", ClothesColour(room, 0));
    // This entry stands for the default outfit, which is why the loop passes over customizations
    // marked isDefault. It is present even when the appearance resource or the room's manager is
    // not found.
    pack->materials.push_back({std::string(), fallback});
    auto* appearance = Engine::Resources::Load<PlayerAppearanceResource>(world + "/Appearance");
    if (CustomizationManager* manager = appearance ? appearance->GetClothesCustomization(room) : nullptr) {
        for (std::size_t i = 0; i < manager->customizations.size(); ++i) {
            const Customization* item = manager->customizations[i].Get();
            if (!item || item->isDefault) continue;
            // Ordinary items use their position in the list as tone, and VIP items take gold (4)
            // or pale grey (5) depending on their resource name. Skipped entries still count: with
            // the default at position 0, the next item gets tone 1.
            const std::size_t tone = item->isVip ? (item->resourceName().find("Style1") != std::string::npos ? 4 : 5) : i;
            pack->materials.push_back({item->guid, Paint(world + " Clothes " + item->guid, ClothesColour(room, tone))});
        }
    }
    // Skin first, then clothes, to match the sub-meshes.
    body->SetSharedMaterials({skin, fallback});

    // The body renderer is the model's: it keeps the skin and the clothes as its two materials
    // and is not drawn. What is seen are the parts on the bones, painted from those materials.
    body->SetEnabled(false);
    auto* paint = root->AddComponent<AvatarPaint>();
    paint->avatar = Engine::Ref<PlayerAvatar>(avatar);
    // The two helpers sort the parts into AvatarPaint's lists. A part passed through neither, such
    // as a shoe, keeps the colours of its picture.
    const auto skinPart = [&](MeshRenderer* part) { paint->skinParts.emplace_back(part); };
    const auto clothesPart = [&](MeshRenderer* part) { paint->clothesParts.emplace_back(part); };
    const bool woman = figure == Figure::Woman;
    const std::string kind = world + "/";

    SceneObject* armature = Child("Armature", root->transform());
    // The torso has a bone of its own, so moving or scaling it leaves the neck, head, arms and
    // legs where they are; those hang from the armature.
    SceneObject* torso = Child("Torso", armature->transform());
    paint->torso = Engine::Ref<Transform>(torso->transform());
    clothesPart(Part("Clothes", torso->transform(), kind + "Torso",
                     woman ? Rect4{-0.82f, 0.92f, 0.82f, 3.42f} : Rect4{-0.66f, 1.6f, 0.66f, 3.42f}, 0.0f, fallback));
    // The neck overlaps its neighbours: it spans 2.9 to 3.62, while the torso ends at 3.42 and the
    // head begins at 3.45 - 0.04 = 3.41. Its z of 0.02 is behind both, so its ends tuck in behind
    // them.
    skinPart(Part("Neck", armature->transform(), kind + "Neck",
                  woman ? Rect4{-0.25f, 2.9f, 0.25f, 3.62f} : Rect4{-0.18f, 2.9f, 0.18f, 3.62f}, 0.02f, skin));
    Child("Neck", armature->transform(), {0.0f, 3.35f, -0.05f});
    SceneObject* head = Child("Head", armature->transform(), {0.0f, 3.45f, -0.05f});
    Child("Ear.L", head->transform(), {-0.5f, 0.45f, 0.0f});
    Child("Ear.R", head->transform(), {0.5f, 0.45f, 0.0f});
    // No head picture is made here; the head, features, hair and ears are in the templates from
    // BuildMedia. The smaller z keeps hair in front of the face.
    Child("Hair", head->transform(), {0.0f, 0.0f, -0.03f})->AddComponent<PlayerHair>();
    Child("Face", head->transform(), {0.0f, 0.0f, 0.0f})->AddComponent<PlayerFace>();

    // Arms hang from the shoulders and legs from the hips, so that a pose turns them there; the
    // left ones are the right ones mirrored (the sleeve's seam and the shoe's toe face outwards).
    for (const float side : {-1.0f, 1.0f}) {
        const std::string tag = side < 0 ? ".L" : ".R";
        SceneObject* arm = Child("Arm" + tag, armature->transform(), {0.76f * side, woman ? 3.2f : 3.22f, -0.02f});
        // Arms are flipped on the right and legs on the left. The sleeve boxes reach further
        // towards +x, which is inwards on the unflipped left arm, and the shoe boxes do too, which
        // is outwards on the unflipped right leg. Whatever is hung on a flipped limb is mirrored
        // with it.
        if (side > 0) arm->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
        if (woman) {
            // A woman's bare arm begins at -0.36, under a short sleeve that ends at -0.52 and lies
            // 0.005 in front. A man's sleeve is long instead, and only the hand is skin, drawn in
            // front of the cuff.
            skinPart(Part("Arm", arm->transform(), "Woman/Arm", {-0.13f, -1.42f, 0.13f, -0.36f}, 0.0f, skin));
            clothesPart(Part("Sleeve", arm->transform(), "Woman/Sleeve", {-0.14f, -0.52f, 0.2f, 0.16f}, -0.005f, fallback));
        } else {
            clothesPart(Part("Sleeve", arm->transform(), "Man/Sleeve", {-0.14f, -1.1f, 0.18f, 0.16f}, 0.0f, fallback));
            skinPart(Part("Hand", arm->transform(), "Hand", {-0.16f, -1.42f, 0.16f, -1.0f}, -0.005f, skin));
        }
        Child("Wrist" + tag, arm->transform(), {0.0f, -0.98f, -0.03f});
        // Hip height and shoe box belong together: the soles end at 1.1 - 1.14 = -0.04 for a woman
        // and 1.7 - 1.74 = -0.04 for a man. Changing one without the other lifts or sinks the
        // figure.
        SceneObject* leg = Child("Leg" + tag, armature->transform(), {(woman ? 0.2f : 0.24f) * side, woman ? 1.1f : 1.7f, 0.03f});
        if (side < 0) leg->transform()->SetLocalScale({-1.0f, 1.0f, 1.0f});
        if (woman) {
            skinPart(Part("Leg", leg->transform(), "Woman/Leg", {-0.13f, -1.02f, 0.13f, 0.12f}, 0.0f, skin));
            Part("Shoe", leg->transform(), "Woman/Shoe", {-0.13f, -1.14f, 0.22f, -0.9f}, -0.005f, Plain());
        } else {
            clothesPart(Part("Leg", leg->transform(), "Man/Leg", {-0.21f, -1.52f, 0.21f, 0.08f}, 0.0f, fallback));
            Part("Shoe", leg->transform(), "Man/Shoe", {-0.2f, -1.74f, 0.3f, -1.44f}, -0.005f, Plain());
        }
    }
    root->AddComponent<PlayerAccessories>();
    return avatar;
}

PlayerAvatar* PlaceInEnvironment(Transform* environment, RoomType room, Figure figure, bool hologram) {
    // The rooms' floor top is at -5; the avatar stands at the left, in front of the stage and the
    // furniture, a little taller than the stage's walkers.
    PlayerAvatar* avatar = Build(environment, room, figure, {-4.3f, -5.0f, -2.6f});
    // Scales about the root's origin, so the feet stay at -5 while the top of the head, at 3.45 +
    // 1.04 = 4.49, comes down to about 3.59 above them. It has to precede AddHologram, which
    // copies this scale and position.
    avatar->transform()->SetLocalScale({0.8f, 0.8f, 0.8f});
    if (room == RoomType::Health) AddWorkoutClothes(avatar);
    if (hologram) AddHologram(avatar);
    return avatar;
}

// Searches the finished avatar for its bones by name, so it can run only after Build and depends
// on the names given there. Where a bone is not found, the gear hangs from the avatar's root
// instead, with the same offsets. The avatar must not be null.
WorkoutClothesSwitcher* AddWorkoutClothes(PlayerAvatar* avatar) {
    Transform* root = avatar->transform();
    // A headband whose colour tells the workout progress; the heaviest stage adds a dumbbell in
    // the right hand.
    Transform* head = Tolvane::ObjectExtensions::FindDeep(root, "Head");
    Transform* hand = Tolvane::ObjectExtensions::FindDeep(root, "Arm.R");
    // Built by hand because Part makes a MeshRenderer, while the switcher holds a
    // SkinnedMeshRenderer.
    auto mesh = std::make_shared<Mesh>("art:Avatar/Headband");
    mesh->SetVertices({{-0.5f, 0.6f, 0.0f}, {0.5f, 0.6f, 0.0f}, {-0.5f, 0.82f, 0.0f}, {0.5f, 0.82f, 0.0f}});
    mesh->SetTriangles({0, 2, 3, 0, 3, 1});
    mesh->RecalculateBounds();
    // A z of -0.07 puts the band in front of the hair, which comes to -0.05 on the same head.
    SceneObject* gear = Child("Workout Gear", head ? head : root, {0.0f, 0.0f, -0.07f});
    auto* renderer = gear->AddComponent<SkinnedMeshRenderer>();
    renderer->SetSharedMesh(mesh);
    renderer->SetSharedMaterials({Paint("Workout Light", Color(0.85f, 0.85f, 0.85f, 1.0f))});
    SceneObject* dumbbell = Child("Dumbbell", hand ? hand : root, {0.0f, -1.2f, -0.03f});
    // The right arm is flipped in x, so there this tilt appears turned the opposite way.
    dumbbell->transform()->SetLocalEulerAngles({0.0f, 0.0f, 80.0f});
    Part("Weights", dumbbell->transform(), "Dumbbell", {-0.4f, -0.22f, 0.4f, 0.22f}, 0.0f, Plain());
    // Starts hidden; of the switcher's entries, only the heaviest one refers to it.
    dumbbell->SetActive(false);
    auto* switcher = gear->AddComponent<WorkoutClothesSwitcher>();
    switcher->smr = Engine::Ref<SkinnedMeshRenderer>(renderer);
    switcher->materialIndex = 0;
    // Each entry joins a progress range, the band's material and an optional object, left empty
    // for the first two. The light material is a new one, separate from the equal-looking one the
    // renderer starts with.
    switcher->clothes = {{{0.0f, 0.33f}, Paint("Workout Light", Color(0.85f, 0.85f, 0.85f, 1.0f)), {}},
                         {{0.34f, 0.66f}, Paint("Workout Medium", Color(0.2f, 0.55f, 0.95f, 1.0f)), {}},
                         {{0.67f, 1.0f}, Paint("Workout Heavy", Color(0.9f, 0.15f, 0.2f, 1.0f)),
                          Engine::Ref<SceneObject>(dumbbell)}};
    return switcher;
}

// Makes the hologram a sibling of the avatar, not a child, so it takes over the avatar's scale and
// works out its own position from it. At a scale of 0.8 the offsets 1.9 and 0.3 become 1.52 and
// 0.24, which puts it at (-2.78, -4.76) for an avatar at (-4.3, -5). Later moves of the avatar do
// not carry it along.
GlitchingHologramControl* AddHologram(PlayerAvatar* avatar) {
    // Beside the avatar, at its scale.
    const Vector3 scale = avatar->transform()->localScale();
    SceneObject* hologram = Child("Hologram", avatar->transform()->parent(),
                                  avatar->transform()->localPosition() + Vector3(1.9f * scale.x, 0.3f * scale.y, 0.0f));
    hologram->transform()->SetLocalScale(scale);
    // Stays inactive until the dresses, settings and listener are in place, so the control does
    // not become active half filled.
    hologram->SetActive(false);
    auto* control = hologram->AddComponent<GlitchingHologramControl>();
    const Color tones[] = {Color(0.55f, 0.9f, 1.0f, 0.85f), Color(1.0f, 0.6f, 0.95f, 0.85f)};
    // The picture names count from 1 while the tones count from 0, and the limit must agree with
    // the number of tones.
    for (int i = 0; i < 2; ++i) {
        SceneObject* dress = Child("Dress " + std::to_string(i + 1), hologram->transform());
        Part("Dress", dress->transform(), "HologramDress" + std::to_string(i + 1), {-0.75f, 0.6f, 0.75f, 3.3f}, 0.0f,
             Paint("Hologram Dress", tones[i]));
        // Both dresses start hidden, and the control receives them in picture order.
        dress->SetActive(false);
        control->dresses.emplace_back(dress);
    }
    control->glitchTime = {0.3f, 0.6f};
    control->glitchProperties = {0.8f, 0.35f, {0.02f, 0.06f}, {8.0f, 14.0f}};
    // A sped-up room glitches faster.
    hologram->AddComponent<RoomSpeedUpListener>()->onSpeedChanged.Bind(Engine::Ref<Engine::Object>(control), "SetTimeScale");
    hologram->SetActive(true);
    return control;
}

}  // namespace AvatarBuilder

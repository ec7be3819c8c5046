// The avatar assembled from the current world: body, hair, face, accessories, the workout clothes
// and the hologram's dresses.
#include <gtest/gtest.h>

#include "components/lifecycle/LifecycleComponents.h"
#include "foundation/scene/ObjectExtensions.h"
#include "platform/runtime/GlobalState.h"
#include "presentation/avatar/GlitchingHologramControl.h"
#include "presentation/avatar/PlayerAccessories.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/avatar/PlayerFace.h"
#include "presentation/avatar/PlayerHair.h"
#include "presentation/avatar/WorkoutClothesSwitcher.h"
#include "presentation/rooms/AbstractRoom.h"
#include "tests/presentation/AppearanceFixture.h"

namespace AppearanceTests {
namespace {

using Engine::Render::SkinnedMeshRenderer;

// The room type is a plain field, so a test can choose which room the avatar belongs to.
// MakeAvatar sets it while the avatar is still inactive, before anything has asked for it.
class AvatarRoom : public AbstractRoom {
public:
    ::RoomType type = ::RoomType::Career;
    ::RoomType roomType() const override { return type; }
};

// Tests fill this by position, as in {RoomType::Career, 0, 2, true, false}, so reordering the
// fields or inserting one in the middle changes the meaning of those calls without always failing
// to compile.
struct AvatarOptions {
    RoomType room = RoomType::Career;
    // The slot of the body renderer that takes the skin material. The clothes go in the other one
    // of the two: skin 0 puts clothes in 1, skin 1 puts them in 0.
    int skinMatIndex = 0;
    // With 1 the list is cut after its first material, so there is no clothes slot. A value above
    // 2 would append null materials.
    int slots = 2;
    bool blendShape = true;
    // When false, the hair, face, neck bone and accessories are left out and their pointers in
    // Avatar stay null, so only body checks are possible.
    bool parts = true;
};

// A hand-built avatar: body renderer, clothes pack (one material per Career clothes item, a
// blank-id fallback), a head bone with hair and face, a neck bone and accessories.
struct Avatar {
    // The pointers refer to objects held by the scene. Copying an Avatar copies the pointers and
    // material handles, not the scene objects.
    AvatarRoom* room = nullptr;
    PlayerAvatar* avatar = nullptr;
    SkinnedMeshRenderer* body = nullptr;
    PlayerClothesPack* pack = nullptr;
    PlayerHair* hair = nullptr;
    PlayerFace* face = nullptr;
    PlayerAccessories* accessories = nullptr;
    // Materials that no world hands out. Finding one of them in a slot shows that the avatar kept,
    // or took from its pack, exactly that material, because the tests compare handles and not
    // colours.
    MaterialPtr authoredSkin = Coloured("authored-skin", Engine::Color::white());
    MaterialPtr authoredClothes = Coloured("authored-clothes", Engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
    MaterialPtr fallback = Coloured("fallback", Engine::Color(0.2f, 0.2f, 0.2f, 1.0f));
    MaterialPtr clothesA = Coloured("clothes-a", Engine::Color(0.9f, 0.1f, 0.1f, 1.0f));
    MaterialPtr clothesB = Coloured("clothes-b", Engine::Color(0.1f, 0.1f, 0.9f, 1.0f));

    // Reads the list from the renderer on every call, so it shows the present state. An index
    // outside the list throws instead of reading past the end.
    MaterialPtr Slot(int i) const { return body->sharedMaterials().at(static_cast<std::size_t>(i)); }
};

class AvatarTest : public AppearanceFixture {
protected:
    // Builds the hierarchy and returns with the avatar's root inactive. The caller can still
    // change fields, add listeners or remove the body before SetActive(true) lets the components
    // run for the first time. The room itself sits under parent, so switching the parent off and
    // on also switches the avatar.
    Avatar MakeAvatar(const Dressing& d, AvatarOptions o = {}, Engine::SceneObject* parent = nullptr) {
        Avatar a;
        a.room = MakeObjectWith<AvatarRoom>("Room", parent);
        a.room->type = o.room;
        Engine::SceneObject* root = MakeObject("Avatar", a.room->sceneObject());
        // The root has to be inactive before PlayerAvatar is added, because the mesh, the
        // materials and the clothes pack are only put in place further down.
        root->SetActive(false);
        a.avatar = root->AddComponent<PlayerAvatar>();
        a.avatar->skinMatIndex = o.skinMatIndex;
        a.body = MakeObject("Body", root)->AddComponent<SkinnedMeshRenderer>();
        auto mesh = std::make_shared<Engine::Render::Mesh>("Body");
        if (o.blendShape) mesh->AddBlendShape("thin");
        a.body->SetSharedMesh(mesh);
        std::vector<MaterialPtr> slots = {a.authoredSkin, a.authoredClothes};
        // The swap comes before the resize. For skin index 1 this puts the clothes first, so the
        // list is {authoredClothes, authoredSkin}, the layout the avatar is told to expect.
        if (o.skinMatIndex == 1) std::swap(slots[0], slots[1]);
        slots.resize(static_cast<std::size_t>(o.slots));
        a.body->SetSharedMaterials(slots);
        a.pack = root->AddComponent<PlayerClothesPack>();
        // The lookup throws for a room that has no clothes items, so a test of such a room must
        // build the avatar with another type and change the type afterwards.
        const auto& career = d.clothesItems.at(o.room);
        // The order matters to tests that reach into the list: index 1 belongs to clothes item 1
        // and index 2 to item 2. The last entry gives the authored material an id, which lets the
        // avatar name clothes that no manager chose.
        a.pack->materials = {{std::string(" "), a.fallback},
                             {career[1]->guid, a.clothesA},
                             {career[2]->guid, a.clothesB},
                             {std::string("authored-id"), a.authoredClothes}};
        if (o.parts) {
            Engine::SceneObject* head = MakeObject("Head", root);
            a.hair = MakeObject("Hair", head)->AddComponent<PlayerHair>();
            a.face = MakeObject("Face", head)->AddComponent<PlayerFace>();
            MakeObject("Neck", root);
            a.accessories = root->AddComponent<PlayerAccessories>();
        }
        return a;
    }

    // The hair colour sits on the hair object's own renderer, while the scalp's skin sits on the
    // renderers listed in mrWithSkinMaterial. Both helpers dereference the current hair, so one
    // must be worn.
    static MaterialPtr HairColour(const PlayerHair& hair) {
        return hair.CurrentHair()->GetComponent<Engine::Render::MeshRenderer>()->sharedMaterial();
    }
    static MaterialPtr ScalpSkin(const PlayerHair& hair) {
        return hair.CurrentHair()->mrWithSkinMaterial.front()->sharedMaterial();
    }
    // Faces are compared by colour, because the face renders with its own copy of the skin
    // material and a handle comparison would not match.
    static Engine::Color FaceColour(const PlayerFace& face) {
        return face.CurrentFace()->rend->material()->color();
    }
};

TEST_F(AvatarTest, ThinnessMapsThroughTheSizeRangeAndIsClampedBothWays) {
    Dressing& d = BootOneWorld();
    Avatar a = MakeAvatar(d, {RoomType::Career, 0, 2, true, false});
    a.avatar->sceneObject()->SetActive(true);
    struct Case {
        float a, b, thinness, weight;
    };
    const std::vector<Case> cases = {{0, 1, 0, 100},       {0, 1, 1, 0},         {0.2f, 0.6f, 0.5f, 40},
                                     {0, 1, -3, 100},      {0, 1, 4, 0},         {-0.5f, 2, 0, 100},
                                     {-0.5f, 2, 1, 0},     {0.2f, 0.6f, 0.25f, 50}};
    for (const Case& c : cases) {
        a.avatar->sizeRange = {c.a, c.b};
        // The first write makes sure that the second differs from the stored value, even when the
        // case repeats what the world already holds. sizeRange is a plain field, so the thinness
        // write is what brings the new range into use.
        W(0).DynamicData()->PlayerThinness().SetValue(c.thinness + 0.001f);  // a real change
        W(0).DynamicData()->PlayerThinness().SetValue(c.thinness);
        EXPECT_NEAR(a.body->GetBlendShapeWeight(0), c.weight, 1e-3) << c.a << ".." << c.b << " at " << c.thinness;
    }
    // A mesh without blend shapes: nothing happens.
    Avatar flat = MakeAvatar(d, {RoomType::Career, 0, 2, false, false});
    flat.avatar->sceneObject()->SetActive(true);
    W(0).DynamicData()->PlayerThinness().SetValue(0.3f);
    EXPECT_EQ(flat.body->blendShapeCount(), 0);
}

// With no skin colour in the world, the slot, the change event and the reported colour must all
// stay as they were, while the face still needs some colour and takes White.
TEST_F(AvatarTest, AWorldWithoutASkinColourKeepsTheAuthoredSkinAndTheFaceShowsWhite) {
    Dressing& d = BootOneWorld();
    Avatar a = MakeAvatar(d);
    int skinChanges = 0;
    // Added before the first activation, so a change raised during creation would be counted too.
    a.avatar->OnSkinChanged.Add(1, "count", [&] { ++skinChanges; });
    a.avatar->sceneObject()->SetActive(true);
    EXPECT_EQ(a.Slot(0), a.authoredSkin);
    EXPECT_EQ(skinChanges, 0);
    EXPECT_EQ(a.avatar->CurrentSkinColor(), SkinColor::None);
    ASSERT_NE(a.face->CurrentFace(), nullptr);
    EXPECT_EQ(FaceColour(*a.face), d.skinWhite->color());
    // The authored skin counts as the skin found at creation: the hair takes it.
    EXPECT_EQ(ScalpSkin(*a.hair), a.authoredSkin);
}

// Body, hair and face each start up on their own, so the result must not depend on which comes
// first. Each pass sets Black before activation and White afterwards, covering both the starting
// value and a live change.
TEST_F(AvatarTest, ASkinColourRecoloursBodyHairAndFaceWhicheverPartIsEnabledFirst) {
    for (const bool bodyFirst : {true, false}) {
        SCOPED_TRACE(bodyFirst ? "body first" : "parts first");
        // The first pass leaves its world set to White, so the second relaunches to start from a
        // new one.
        Dressing& d = bodyFirst ? BootOneWorld() : RelaunchOneWorld();
        W(0).PersistentData()->SetSkinColor(SkinColor::Black);
        Avatar a = MakeAvatar(d);
        // Disabling only the body component lets the hair and face start without it when the
        // object is activated. Enabling it later must then bring them up to date.
        if (!bodyFirst) a.avatar->SetEnabled(false);
        a.avatar->sceneObject()->SetActive(true);
        if (!bodyFirst) {
            // The hair has nothing newer to take while the body is disabled, even though the world
            // already says Black.
            EXPECT_EQ(ScalpSkin(*a.hair), a.authoredSkin);
            a.avatar->SetEnabled(true);
        }
        EXPECT_EQ(a.Slot(0), d.skinBlack);
        EXPECT_EQ(a.avatar->LastSetSkinMaterial(), d.skinBlack);
        EXPECT_EQ(ScalpSkin(*a.hair), d.skinBlack);
        EXPECT_EQ(HairColour(*a.hair), blackHair);
        EXPECT_EQ(FaceColour(*a.face), d.skinBlack->color());

        W(0).PersistentData()->SetSkinColor(SkinColor::White);
        EXPECT_EQ(a.Slot(0), d.skinWhite);
        EXPECT_EQ(ScalpSkin(*a.hair), d.skinWhite);
        EXPECT_EQ(HairColour(*a.hair), blackHair);  // no White colour: the hair keeps its own
        EXPECT_EQ(FaceColour(*a.face), d.skinWhite->color());
        // The face's material is its own copy: the shared skin is untouched.
        EXPECT_NE(a.face->CurrentFace()->rend->material(), d.skinWhite);
        // Puts this pass's avatar away before the next pass builds its own.
        a.room->sceneObject()->SetActive(false);
    }
}

// A request for a mood can end in three ways: no face fits and the worn one stays, the same face
// is found and its object is kept, or another face replaces it. Pointer comparison is what tells a
// kept face from a new copy of it.
TEST_F(AvatarTest, AFaceOfAMissingMoodKeepsTheWornFaceAndAnEqualOneIsKept) {
    Dressing& d = BootOneWorld();
    Avatar a = MakeAvatar(d);
    a.face->defaultState = PlayerFaceObject::State::Sad;
    a.avatar->sceneObject()->SetActive(true);
    PlayerFaceObject* sad = a.face->CurrentFace();
    ASSERT_NE(sad, nullptr);
    EXPECT_EQ(sad->id, "mface-sad");
    a.face->UpdateFace(PlayerFaceObject::State::WorkingOut);  // no such face
    EXPECT_EQ(a.face->CurrentFace(), sad);
    a.face->UpdateFace(PlayerFaceObject::State::Sad);  // the only sad face: the same one
    EXPECT_EQ(a.face->CurrentFace(), sad);
    a.face->UpdateFace(PlayerFaceObject::State::Happy);
    EXPECT_EQ(a.face->CurrentFace()->id, "mface-happy");
    // One child means the replaced face was removed and not merely hidden beside the new one.
    EXPECT_EQ(a.face->transform()->childCount(), 1);
    // Re-enabled while wearing a face: it keeps it.
    PlayerFaceObject* happy = a.face->CurrentFace();
    a.avatar->sceneObject()->SetActive(false);
    a.avatar->sceneObject()->SetActive(true);
    EXPECT_EQ(a.face->CurrentFace(), happy);
}

// A colour with no entry is different from no colour at all. The avatar reports Black and its slot
// becomes null, whereas SkinColor::None leaves the authored material in place.
TEST_F(AvatarTest, ASkinColourWithoutAnEntryEmptiesTheSlotAndTheHairKeepsItsColours) {
    Dressing& d = BootOneWorld();
    // The entry must go before the avatar is created and the colour is set, so that the lookup for
    // Black finds nothing.
    d.resource->skins.pop_back();  // no Black entry
    Avatar a = MakeAvatar(d);
    a.avatar->sceneObject()->SetActive(true);
    // Remembered before the change, because the hair has to ignore the null skin and keep this
    // very material.
    const MaterialPtr scalp = ScalpSkin(*a.hair);
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    EXPECT_EQ(a.Slot(0), nullptr);
    EXPECT_EQ(a.avatar->LastSetSkinMaterial(), nullptr);
    EXPECT_EQ(a.avatar->CurrentSkinColor(), SkinColor::Black);
    EXPECT_EQ(ScalpSkin(*a.hair), scalp);
}

// The steps walk down the order of choice and back: progress hair by index, then a bought style
// over it, then the default item, which gives the place back to the progress hair or to a fixed
// one.
TEST_F(AvatarTest, HairIsTheBoughtStyleElseTheFixedHairElseTheProgressHair) {
    Dressing& d = BootOneWorld();
    Avatar a = MakeAvatar(d);
    a.avatar->sceneObject()->SetActive(true);
    EXPECT_EQ(a.hair->CurrentHair()->id, "progress-0");
    W(0).DynamicData()->PlayerHairIndex().SetValue(2);
    EXPECT_EQ(a.hair->CurrentHair()->id, "progress-2");
    // No progress hair belongs to index 7, so the one for index 2 remains worn instead of the head
    // going bald.
    W(0).DynamicData()->PlayerHairIndex().SetValue(7);
    EXPECT_EQ(a.hair->CurrentHair()->id, "progress-2");

    d.hairItems[3]->SetIsBought(true);
    d.hairItems[3]->Select();
    EXPECT_EQ(a.hair->CurrentHair()->id, "style-3");
    EXPECT_EQ(a.hair->CurrentHair()->sceneObject()->transform()->parent(), a.hair->transform());
    EXPECT_EQ(a.hair->transform()->childCount(), 1);

    // Back to the default item: no style is worn, so the progress hair comes back.
    d.hairItems[0]->Select();
    EXPECT_EQ(a.hair->CurrentHair()->id, "progress-2");
    // With a fixed hair, the fixed one replaces the progress hair.
    a.hair->fixedHairPrefab = Engine::Ref<PlayerHairObject>(HairTemplate("fixed", "fixed"));
    // Assigning the prefab is a plain field write, so the hair has to be asked to choose again.
    a.hair->UpdateHair();
    EXPECT_EQ(a.hair->CurrentHair()->id, "fixed");
    EXPECT_EQ(a.hair->transform()->childCount(), 1);
}

// Hair objects are compared by id before a new one is made. The pointer checks would fail if a
// selection rebuilt the same hair.
TEST_F(AvatarTest, AnEqualHairIsNeverInstantiatedAgain) {
    Dressing& d = BootOneWorld();
    Avatar a = MakeAvatar(d);
    a.avatar->sceneObject()->SetActive(true);
    d.hairItems[1]->Select();
    PlayerHairObject* worn = a.hair->CurrentHair();
    d.hairItems[1]->Select();
    EXPECT_EQ(a.hair->CurrentHair(), worn);
    // Another item whose template has the same id counts as the same hair.
    AvatarMedia::Find<PlayerHairObject>(d.hairItems[2]->prefab)->id = worn->id;
    d.hairItems[2]->Select();
    EXPECT_EQ(a.hair->CurrentHair(), worn);
}

// Follows one avatar through the default item, two selections in its own room and one in another
// room, then tries a room that has no clothes manager.
TEST_F(AvatarTest, ClothesFollowTheRoomsManagerAndTheAuthoredOnesStayWithoutOne) {
    Dressing& d = BootOneWorld();
    Avatar a = MakeAvatar(d);
    a.avatar->sceneObject()->SetActive(true);
    // The default item's usage id "" has no entry of its own: the blank-id entry is the fallback.
    EXPECT_EQ(a.Slot(1), a.fallback);
    EXPECT_EQ(a.avatar->CurrentClothesID(), std::optional<std::string>(""));
    d.clothesItems[RoomType::Career][1]->Select();
    EXPECT_EQ(a.Slot(1), a.clothesA);
    EXPECT_EQ(a.avatar->CurrentClothesID(), std::optional<std::string>(d.clothesItems[RoomType::Career][1]->guid));
    // Each room has its own selection. The Health item must leave the Career avatar's slot alone.
    d.clothesItems[RoomType::Health][2]->Select();  // another room
    EXPECT_EQ(a.Slot(1), a.clothesA);
    d.clothesItems[RoomType::Career][2]->Select();
    EXPECT_EQ(a.Slot(1), a.clothesB);

    // A room without a clothes manager: the authored clothes are kept.
    Avatar living = MakeAvatar(d, {RoomType::Career, 0, 2, true, false});
    // The avatar was built as Career because MakeAvatar looks up that room's items for the pack.
    // The type is changed before the first activation, so the avatar only ever sees None.
    living.room->type = RoomType::None;
    living.avatar->sceneObject()->SetActive(true);
    EXPECT_EQ(living.Slot(1), living.authoredClothes);
    // No manager supplied this id. It was read back from the authored material through the pack's
    // last entry.
    EXPECT_EQ(living.avatar->CurrentClothesID(), std::optional<std::string>("authored-id"));
}

TEST_F(AvatarTest, CreationReadsTheAuthoredClothesIdSoAnEqualSelectionChangesNothing) {
    Dressing& d = BootOneWorld();
    Avatar a = MakeAvatar(d);
    int changes = 0;
    a.avatar->OnClothesChanged.Add(1, "count", [&] { ++changes; });
    // The authored material now stands in the pack under two ids, that of career item 1 and
    // "authored-id".
    a.pack->materials[1].mat = a.authoredClothes;  // the authored material is the first item's
    a.avatar->sceneObject()->SetActive(true);
    EXPECT_EQ(changes, 2);  // creation read the first item's id, then the default's "" differed
    d.clothesItems[RoomType::Career][1]->Select();
    // Item 1 maps to the authored material here, so selecting it replaces the fallback that the
    // default item had put in the slot.
    EXPECT_EQ(a.Slot(1), a.authoredClothes);
}

// The avatar works out the clothes slot from the skin slot, and has to cope when that slot does
// not exist.
TEST_F(AvatarTest, SkinSlotOneSwapsTheSlotsAndASingleMaterialSkipsTheClothes) {
    Dressing& d = BootOneWorld();
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    Avatar swapped = MakeAvatar(d, {RoomType::Career, 1, 2, true, false});
    swapped.avatar->sceneObject()->SetActive(true);
    d.clothesItems[RoomType::Career][1]->Select();
    EXPECT_EQ(swapped.Slot(1), d.skinBlack);
    EXPECT_EQ(swapped.Slot(0), swapped.clothesA);

    Avatar single = MakeAvatar(d, {RoomType::Career, 0, 1, true, false});
    single.avatar->sceneObject()->SetActive(true);
    d.clothesItems[RoomType::Career][2]->Select();
    // The clothes slot would be index 1. The list must not grow to make room for it, and the skin
    // in slot 0 must not be overwritten by the clothes.
    ASSERT_EQ(single.body->sharedMaterials().size(), 1u);
    EXPECT_EQ(single.Slot(0), d.skinBlack);
}

// Covers two missing partners: a body renderer destroyed before the first activation, and no
// current world at all.
TEST_F(AvatarTest, UpdatesWithoutASkinnedRendererOrWithoutAWorldDoNothing) {
    Dressing& d = BootOneWorld();
    Avatar a = MakeAvatar(d, {RoomType::Career, 0, 2, true, false});
    Engine::Object::DestroyImmediate(a.body->sceneObject());
    a.avatar->sceneObject()->SetActive(true);
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    d.clothesItems[RoomType::Career][1]->Select();
    EXPECT_EQ(a.avatar->LastSetSkinMaterial(), nullptr);
    // The colour is recorded even though there is no renderer to put it on.
    EXPECT_EQ(a.avatar->CurrentSkinColor(), SkinColor::Black);
    // Activation returns nothing that could be checked, so errors naming either callback are
    // looked for in the log instead.
    for (const auto& line : Logs().Messages(Engine::LogLevel::Error)) {
        EXPECT_EQ(line.find("OnEnable"), std::string::npos) << line;
        EXPECT_EQ(line.find("Awake"), std::string::npos) << line;
    }
    // Without a current world nothing changes at all.
    universe.reset();
    // Both steps come before the new avatar is built, and the assertion below confirms that no
    // current world is left for it to find.
    Engine::GlobalState::ClearGame();
    ASSERT_EQ(Vesk::World::Current(), nullptr);
    Avatar alone = MakeAvatar(d);
    alone.avatar->sceneObject()->SetActive(true);
    EXPECT_EQ(alone.Slot(0), alone.authoredSkin);
    EXPECT_EQ(alone.Slot(1), alone.authoredClothes);
    EXPECT_EQ(alone.hair->CurrentHair(), nullptr);
    EXPECT_EQ(alone.face->CurrentFace(), nullptr);
}

// Each configured location with a matching bone gets one locator under that bone. The locators
// stay for the avatar's life, and only the object held by each changes with the selected set.
TEST_F(AvatarTest, AccessoryLocatorsAreMadeOnceAndShowTheWornSet) {
    Dressing& d = BootOneWorld();
    AccessoryConfig config;
    // Of these three locations only two have a bone in the test avatar, which is why two locators
    // are expected. They come in the order of this list, so index 0 is the glasses and index 1 the
    // necklace.
    config.locationDatas = {{AccessoryLocation::Glasses, "Head", {0, 0.2f, -0.3f}, {0, 0, 0}, {1, 1, 1}},
                            {AccessoryLocation::Necklace, "Neck", {0, -0.1f, 0}, {0, 0, 90}, {2, 2, 2}},
                            {AccessoryLocation::WristLeft, "NoSuchBone", {}, {}, {1, 1, 1}}};
    // Set before the avatar is activated, because that is when the locators are made from it.
    AccessoryConfig::SetInstance(&config);
    Engine::SceneObject* setObject = Template("glasses-set");
    auto* set = setObject->AddComponent<AccessorySetObject>();
    auto* lenses = MakeObject("Lenses", setObject)->AddComponent<AccessoryObject>();
    set->entries = {{AccessoryLocation::Glasses, Engine::Ref<AccessoryObject>(lenses)}};
    d.accessoryItems[1]->accessorySet = {"glasses-set"};

    Avatar a = MakeAvatar(d);
    a.avatar->sceneObject()->SetActive(true);
    ASSERT_EQ(a.accessories->Locators.size(), 2u);
    AccessoryLocator* glasses = a.accessories->Locators[0].Get();
    AccessoryLocator* necklace = a.accessories->Locators[1].Get();
    EXPECT_EQ(glasses->sceneObject()->name(), "loc-Glasses");
    EXPECT_EQ(glasses->transform()->parent()->sceneObject()->name(), "Head");
    EXPECT_EQ(necklace->sceneObject()->name(), "loc-Necklace");
    EXPECT_EQ(necklace->transform()->localScale(), Engine::Vector3(2, 2, 2));
    EXPECT_EQ(glasses->CurrentObject(), nullptr);

    d.accessories->SetSelected(d.accessoryItems[1]);
    ASSERT_NE(glasses->CurrentObject(), nullptr);
    EXPECT_EQ(glasses->CurrentObject()->transform()->parent(), glasses->transform());
    EXPECT_EQ(necklace->CurrentObject(), nullptr);  // the set has nothing for the neck
    EXPECT_EQ(a.avatar->CurrentAccessoryID(), std::optional<std::string>(d.accessoryItems[1]->guid));

    // Switches the component alone and then the whole avatar. Creating locators on each enable
    // would give more than two, and a further child under the head.
    a.accessories->SetEnabled(false);
    a.accessories->SetEnabled(true);
    a.avatar->sceneObject()->SetActive(false);
    a.avatar->sceneObject()->SetActive(true);
    EXPECT_EQ(a.accessories->Locators.size(), 2u);
    EXPECT_EQ(Tolvane::ObjectExtensions::FindDeep(a.avatar->transform(), "Head")->childCount(), 3);  // hair, face, glasses

    d.accessories->SetSelected(d.accessoryItems[0]);  // the default has no set
    EXPECT_EQ(glasses->CurrentObject(), nullptr);
    EXPECT_EQ(glasses->transform()->childCount(), 0);
}

// The avatar takes its world when it is enabled. Changing the current world detaches it from the
// old one without attaching it to the new one, and that happens when its environment is switched
// off and on.
TEST_F(AvatarTest, AnAvatarInsideAnEnvironmentFollowsTheNewWorldOnceTheEnvironmentIsRebuilt) {
    AddWorld("man.dat");
    AddWorld("woman.dat");
    Dressing& man = Dress(W(0), "m");
    Dressing& woman = Dress(W(1), "w");
    MakeUniverse();
    Boot();
    ASSERT_EQ(Vesk::World::Current(), &W(0));
    Engine::SceneObject* environment = MakeObject("Environment");
    // Placed under the environment object so that toggling it reaches the avatar, as a room does
    // when it changes environments.
    Avatar a = MakeAvatar(man, {}, environment);
    a.avatar->sceneObject()->SetActive(true);
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    EXPECT_EQ(a.Slot(0), man.skinBlack);

    universe->SetWorld(&W(1));
    // Detached from the old world; an avatar kept enabled across the switch hears neither world.
    W(0).PersistentData()->SetSkinColor(SkinColor::White);
    W(1).PersistentData()->SetSkinColor(SkinColor::White);
    EXPECT_EQ(a.Slot(0), man.skinBlack);

    // The room switches its environment: the avatar is enabled again and wears the new world.
    environment->SetActive(false);
    environment->SetActive(true);
    EXPECT_EQ(a.Slot(0), woman.skinWhite);
    EXPECT_EQ(a.face->CurrentFace()->rend->material()->color(), man.skinWhite->color());
    W(1).PersistentData()->SetSkinColor(SkinColor::Black);
    EXPECT_EQ(a.Slot(0), woman.skinBlack);
    // Checks the other direction: after the switch the old world may still change, and the avatar
    // must not react.
    W(0).PersistentData()->SetSkinColor(SkinColor::Black);
    EXPECT_EQ(a.Slot(0), woman.skinBlack);
    woman.hairItems[2]->Select();
    EXPECT_EQ(a.hair->CurrentHair()->id, "style-2");
}

// Each entry pairs a factor range with a material and an optional extra object, which is active
// only while its entry is worn.
TEST_F(AvatarTest, WorkoutClothesFollowTheFactorRanges) {
    BootOneWorld();
    auto* body = MakeObjectWith<SkinnedMeshRenderer>("Workout Body");
    body->SetSharedMaterials({Coloured("skin", Engine::Color::white()), Coloured("clothes", Engine::Color::white())});
    auto* switcher = body->sceneObject()->AddComponent<WorkoutClothesSwitcher>();
    // The body object is already active, so the component is disabled at once and enabled only
    // when its fields are filled.
    switcher->SetEnabled(false);
    switcher->smr = Engine::Ref<SkinnedMeshRenderer>(body);
    switcher->materialIndex = 1;
    const MaterialPtr light = Coloured("light", Engine::Color::white());
    const MaterialPtr medium = Coloured("medium", Engine::Color::white());
    const MaterialPtr heavy = Coloured("heavy", Engine::Color::white());
    Engine::SceneObject* dumbbell = MakeObject("Dumbbell");
    // The medium range is written from high to low on purpose of the case at 0.45, which must
    // still fall between 0.31 and 0.6.
    switcher->clothes = {{{0.0f, 0.3f}, light, {}},
                         {{0.6f, 0.31f}, medium, Engine::Ref<Engine::SceneObject>(dumbbell)},
                         {{0.61f, 1.0f}, heavy, {}}};
    switcher->SetEnabled(true);
    struct Case {
        float factor;
        MaterialPtr worn;
        bool dumbbell;
    };
    // The cases build on each other. 1.5 lies outside all three ranges and must still show heavy,
    // which the 0.9 before it had put on. The last case returns to light, the state the check
    // after the loop starts from.
    for (const Case& c : {Case{0.0f, light, false}, Case{0.45f, medium, true}, Case{0.6f, medium, true},
                          Case{0.9f, heavy, false}, Case{1.5f, heavy, false}, Case{0.3f, light, false}}) {
        W(0).DynamicData()->PlayerWorkoutClothesFactor().SetValue(c.factor);
        EXPECT_EQ(body->sharedMaterials()[1], c.worn) << c.factor;
        EXPECT_EQ(dumbbell->activeSelf(), c.dumbbell) << c.factor;
    }
    // Keeps the choice of entry apart from the writing of the material: the third entry becomes
    // current, while slot 1 still holds light from the last case.
    switcher->materialIndex = 5;  // beyond the slots: the entry is still worn
    W(0).DynamicData()->PlayerWorkoutClothesFactor().SetValue(0.9f);
    EXPECT_EQ(switcher->CurrentClothes(), &switcher->clothes[2]);
    EXPECT_EQ(body->sharedMaterials()[1], light);
}

class HologramTest : public AvatarTest {
protected:
    // The object stays inactive until every dress is listed, because the first dress is picked on
    // activation. All dresses start hidden, so an active one was shown by the control.
    GlitchingHologramControl* MakeHologram(int dressCount) {
        Engine::SceneObject* object = MakeObject("Hologram");
        object->SetActive(false);
        auto* control = object->AddComponent<GlitchingHologramControl>();
        for (int i = 0; i < dressCount; ++i) {
            Engine::SceneObject* dress = MakeObject("Dress " + std::to_string(i), object);
            dress->AddComponent<Engine::Render::MeshRenderer>();
            dress->SetActive(false);
            control->dresses.emplace_back(dress);
        }
        // Equal lower and upper bounds take the chance out of the random choices, so each glitch
        // lasts 0.5 s, with amplitude 2 and speed 5.
        control->glitchTime = {0.5f, 0.5f};
        control->glitchProperties = {0.7f, 0.3f, {2.0f, 2.0f}, {5.0f, 5.0f}};
        object->SetActive(true);
        return control;
    }
    // The glitch values are set per renderer through a property block, so they are read from there
    // and not from the material.
    static float Float(Engine::SceneObject* dress, const char* name) {
        Engine::Render::MaterialPropertyBlock block;
        dress->GetComponent<Engine::Render::MeshRenderer>()->GetPropertyBlock(block);
        return block.GetFloat(name);
    }
};

// With two dresses, each glitch has to pick the other one, so four rounds show both directions
// twice. After 0.6 s the 0.5 s glitch is over: amount and cutout return to 0, while the speed
// keeps its value of 5.
TEST_F(HologramTest, TwoDressesAlternateAndEachSwitchGlitchesForItsTime) {
    Engine::Random::InitState(11);
    GlitchingHologramControl* control = MakeHologram(2);
    Engine::SceneObject* first = control->currentDress.Get();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->activeSelf());
    EXPECT_FALSE(control->IsGlitching());  // the first pick is no switch
    for (int i = 0; i < 4; ++i) {
        Engine::SceneObject* before = control->currentDress.Get();
        control->Glitch();
        Engine::SceneObject* now = control->currentDress.Get();
        EXPECT_NE(now, before);
        EXPECT_FALSE(before->activeSelf());
        EXPECT_TRUE(now->activeSelf());
        EXPECT_TRUE(control->IsGlitching());
        EXPECT_FLOAT_EQ(Float(now, "_Amount"), 0.7f);
        EXPECT_FLOAT_EQ(Float(now, "_Amplitude"), 2.0f);
        RunSeconds(0.6);
        EXPECT_FALSE(control->IsGlitching());
        EXPECT_FLOAT_EQ(Float(now, "_Amount"), 0.0f);
        EXPECT_FLOAT_EQ(Float(now, "_CutoutThreshold"), 0.0f);
        EXPECT_FLOAT_EQ(Float(now, "_Speed"), 5.0f);
    }
}

// The second glitch starts at 0.3 s and runs to 0.8 s. At 0.6 s the first routine's end at 0.5 s
// has passed and must not have stopped it; at 0.9 s it is done. At time scale 0.5 a glitch takes
// 0.5 / 0.5 = 1 s, so it is still on at 0.7 s and off at 1.1 s.
TEST_F(HologramTest, ANewGlitchIsNeverCutShortByTheOldRoutineAndTheTimeScaleStretchesIt) {
    GlitchingHologramControl* control = MakeHologram(2);
    control->Glitch();
    RunSeconds(0.3);
    control->Glitch();  // the first routine had 0.2 s left
    RunSeconds(0.3);
    EXPECT_TRUE(control->IsGlitching());
    RunSeconds(0.3);
    EXPECT_FALSE(control->IsGlitching());

    control->SetTimeScale(0.5f);
    control->Glitch();
    RunSeconds(0.7);
    EXPECT_TRUE(control->IsGlitching());
    RunSeconds(0.4);
    EXPECT_FALSE(control->IsGlitching());
}

// An empty list leaves no current dress and must not fail. A single dress stays visible and no
// glitch starts, since there is nothing to switch to.
TEST_F(HologramTest, WithoutASecondDressThereIsNothingToGlitch) {
    GlitchingHologramControl* none = MakeHologram(0);
    none->Glitch();
    EXPECT_EQ(none->currentDress.Get(), nullptr);
    GlitchingHologramControl* one = MakeHologram(1);
    Engine::SceneObject* only = one->currentDress.Get();
    ASSERT_NE(only, nullptr);
    one->Glitch();
    EXPECT_EQ(one->currentDress.Get(), only);
    EXPECT_TRUE(only->activeSelf());
    EXPECT_FALSE(one->IsGlitching());
}

// The flag is needed because the loop's own check runs only for a matching type. Without it, a
// list that lacks PlayerHairObject would pass.
TEST_F(AvatarTest, TheHairsIdentifierIsListedForTheEditorTooling) {
    bool listed = false;
    PlayerHairObject* hair = HairTemplate("probe", "probe-id");
    for (const auto* access : Tolvane::AppConsts::GUIDImplementations()) {
        if (access->GetImplementerType() == typeid(PlayerHairObject)) {
            listed = true;
            EXPECT_EQ(access->Get(hair), std::optional<std::string>("probe-id"));
        }
    }
    EXPECT_TRUE(listed);
}

}  // namespace
}  // namespace AppearanceTests

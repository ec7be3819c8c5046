// The avatars of the game scene as the app starts it: one in every room, inside the room's
// environment, wearing that room's clothes of the current world, with the health progress's hair,
// recoloured by the skin colour, and following a world switch; and the content rules the avatars
// keep (their clothes packs know exactly the clothes of their room, the media the appearance
// names exist).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "content/scenes/AvatarBuilder.h"
#include "content/scenes/AvatarPaint.h"
#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/settings/Settings.h"
#include "economy/storage/SaveWriter.h"
#include "economy/world/Configuration.h"
#include "economy/world/Universe.h"
#include "economy/world/UniverseController.h"
#include "economy/world/World.h"
#include "presentation/avatar/AccessorySetObject.h"
#include "presentation/avatar/AvatarMedia.h"
#include "presentation/avatar/PlayerAppearanceResource.h"
#include "presentation/avatar/PlayerAvatar.h"
#include "presentation/avatar/PlayerHair.h"
#include "presentation/custom/Customization.h"
#include "presentation/rooms/AspectRoom.h"
#include "presentation/rooms/AspectRoomEnvironment.h"
#include "presentation/rooms/LivingRoom.h"
#include "presentation/rooms/LivingRoomEnvironment.h"
#include "presentation/world/RoomController.h"
#include "presentation/world/VisualWorld.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameSceneStart.h"
#include "ui/main/MainGameTabs.h"

namespace {

// Keeps the controller and its rooms for the whole test, across world switches. The world is not
// stored, because a switch replaces it; Current() fetches it at each call.
class GameSceneAvatarTest : public TestSupport::GameSceneFixture {
protected:
    // The base set-up comes first because it starts the scene that the controller belongs to. A
    // fatal failure here makes the test framework skip the test body, so tests use both pointers
    // unchecked.
    void SetUp() override {
        GameSceneFixture::SetUp();
        controller = UniverseController::Current();
        ASSERT_NE(controller, nullptr);
        rooms = controller->visualWorld()->rooms();
        ASSERT_NE(rooms, nullptr);
    }

    static Vesk::World* Current() { return Universe::Instance()->World(); }

    // The avatars the room shows now (active ones).
    static std::vector<PlayerAvatar*> Shown(AbstractRoom* room) {
        // The false leaves out inactive avatars, so avatars in environments that are switched off
        // do not count towards the one expected.
        return room->GetComponentsInChildren<PlayerAvatar>(false);
    }

    // Shows each room in turn and hands over the one avatar it shows.
    template <class F>
    void EachRoomsAvatar(F&& check) {
        // The assertion on the count returns from this function only: the remaining rooms are
        // skipped, but the calling test goes on. An assertion inside check ends that one call, and
        // the next room is still visited.
        for (AbstractRoom* room : rooms->AllRooms()) {
            SCOPED_TRACE(room->sceneObject()->name());
            // The room is activated and a frame is stepped before the lookup, so the check sees
            // the avatar as that room shows it.
            rooms->ActivateRoom(room);
            Step();
            const auto shown = Shown(room);
            ASSERT_EQ(shown.size(), 1u);
            check(room, *shown.front());
        }
    }

    static Engine::Color ClothesColour(PlayerAvatar& avatar) {
        // The index comes from the avatar itself. at() throws if it lies outside the material
        // list, and a negative index, turned into a huge unsigned value, is caught the same way.
        return avatar.SMR()->sharedMaterials().at(static_cast<std::size_t>(avatar.ClothesMaterialIndex()))->color();
    }

    UniverseController* controller = nullptr;
    RoomController* rooms = nullptr;
};

TEST_F(GameSceneAvatarTest, EveryRoomShowsOneAvatarInsideItsEnvironmentDressedForTheRoom) {
    // The first pass covers the start world and the second the world reached by the switch at the
    // end of the first.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(Current()->dataName);
        EachRoomsAvatar([&](AbstractRoom* room, PlayerAvatar& avatar) {
            EXPECT_EQ(avatar.Room(), room);
            const bool inEnvironment = avatar.GetComponentInParent<AspectRoomEnvironment>(true) != nullptr ||
                                       avatar.GetComponentInParent<LivingRoomEnvironment>(true) != nullptr;
            EXPECT_TRUE(inEnvironment) << "an avatar outside an environment stays detached after a world switch";
            // Tone 0 is what a room wears before anything has been bought in it; the test on
            // bought clothes expects tone 1 after a purchase.
            EXPECT_EQ(ClothesColour(avatar), AvatarBuilder::ClothesColour(room->roomType(), 0));
            ASSERT_NE(avatar.GetComponentInChildren<PlayerHair>(true)->CurrentHair(), nullptr);
        });
        controller->SwitchWorld();
        Step();
    }
}

// Builds two sets of ids for each room, one from the customizations on offer and one from the
// materials in the avatar's pack, and requires them to be equal.
TEST_F(GameSceneAvatarTest, EveryAvatarsClothesPackKnowsExactlyTheClothesOfItsRoom) {
    for (int pass = 0; pass < 2; ++pass) {
        // Fetched again in each pass, since the appearance belongs to the world and the switch
        // below changes which world is current.
        PlayerAppearanceResource* appearance = Current()->PlayerAppearanceResource();
        ASSERT_NE(appearance, nullptr);
        EachRoomsAvatar([&](AbstractRoom* room, PlayerAvatar& avatar) {
            CustomizationManager* manager = appearance->GetClothesCustomization(room->roomType());
            ASSERT_NE(manager, nullptr);
            std::set<std::string> usage, pack;
            for (const auto& item : manager->customizations) usage.insert(item->UsageID());
            bool fallback = false;
            for (const auto& entry : avatar.ClothesPack()->materials) {
                const std::string id = entry.id.value_or("");
                EXPECT_NE(entry.mat, nullptr) << id;
                // An id made only of spaces has no character for the search to find. It marks the
                // fallback entry and stays out of the set of named clothes.
                if (id.find_first_not_of(' ') == std::string::npos) {
                    fallback = true;
                    continue;
                }
                pack.insert(id);
            }
            EXPECT_TRUE(fallback) << "the default clothes come from the blank-id entry";
            usage.erase("");
            // Equality works both ways: a customization without a material fails, and so does a
            // material that no customization uses.
            EXPECT_EQ(pack, usage);
        });
        controller->SwitchWorld();
        Step();
    }
}

TEST_F(GameSceneAvatarTest, EveryTemplateTheAppearanceNamesExists) {
    // Goes through the worlds' data directly, so no switch or shown room is needed.
    for (const auto& worldRef : Universe::Instance()->allWorlds) {
        const PlayerAppearanceResource* appearance = worldRef->PlayerAppearanceResource();
        ASSERT_NE(appearance, nullptr);
        SCOPED_TRACE(worldRef->dataName);
        EXPECT_EQ(appearance->FaceObjects().size(), appearance->faceObjects.size());
        EXPECT_EQ(appearance->HairObjects().size(), appearance->hairObjects.size());
        for (SkinColor color : {SkinColor::White, SkinColor::Black}) EXPECT_NE(appearance->GetSkinMaterial(color), nullptr);
        for (const CustomizationManager* manager : appearance->AllCustomizations()) {
            for (const auto& item : manager->customizations) {
                // The managers hold items of several kinds. The casts pick out hair and
                // accessories, and items of other kinds pass unchecked.
                if (const auto* hair = dynamic_cast<const CustomHair*>(item.Get())) {
                    EXPECT_NE(hair->Prefab(), nullptr) << hair->resourceName();
                }
                if (const auto* accessory = dynamic_cast<const CustomAccessory*>(item.Get())) {
                    // Compares two yes-or-no answers: a default accessory must have no set, and
                    // any other must have one. A default with a set gives true against false and
                    // fails.
                    EXPECT_EQ(accessory->AccessorySet() != nullptr, !accessory->isDefault) << accessory->resourceName();
                }
            }
        }
    }
}

TEST_F(GameSceneAvatarTest, BoughtClothesDressOnlyTheirRoomAndTheSkinColourEveryRoom) {
    Vesk::World* world = Current();
    PlayerAppearanceResource* appearance = world->PlayerAppearanceResource();
    CustomizationManager* career = appearance->GetClothesCustomization(RoomType::Career);
    // Entry 1 of the career clothes corresponds to tone 1 expected below. at() throws if the
    // career room offers fewer than two entries.
    Customization* suit = career->customizations.at(1).Get();
    suit->SetIsBought(true);
    suit->Select();
    world->PersistentData()->SetSkinColor(SkinColor::Black);
    const Engine::Render::MaterialPtr black = appearance->GetSkinMaterial(SkinColor::Black);
    EachRoomsAvatar([&](AbstractRoom* room, PlayerAvatar& avatar) {
        // Only the career room should show the purchase. The skin colour is stored for the world,
        // so the check after next expects it in each room.
        const std::size_t tone = room->roomType() == RoomType::Career ? 1 : 0;
        EXPECT_EQ(ClothesColour(avatar), AvatarBuilder::ClothesColour(room->roomType(), tone));
        EXPECT_EQ(avatar.SMR()->sharedMaterials().at(0), black);
        // What is drawn are the illustrated parts, and they wear what the model put on the body.
        EXPECT_FALSE(avatar.SMR()->enabled()) << "the model's body is not drawn over its parts";
        // Slot 0 of the body's materials holds the skin and slot 1 the clothes. The body itself is
        // hidden, so the visible parts must carry those same material objects.
        const AvatarPaint* paint = avatar.GetComponent<AvatarPaint>();
        ASSERT_NE(paint, nullptr);
        // Without these two assertions, an avatar with no parts at all would pass both loops.
        ASSERT_FALSE(paint->skinParts.empty());
        ASSERT_FALSE(paint->clothesParts.empty());
        const auto& worn = avatar.SMR()->sharedMaterials();
        for (const auto& part : paint->skinParts) {
            ASSERT_NE(part.Get(), nullptr);
            EXPECT_EQ(part->sharedMaterial(), black) << part->sceneObject()->name();
        }
        for (const auto& part : paint->clothesParts) {
            ASSERT_NE(part.Get(), nullptr);
            EXPECT_EQ(part->sharedMaterial(), worn.at(1)) << part->sceneObject()->name();
        }
    });
    // A change while the room is shown repaints at once.
    AbstractRoom* shownRoom = rooms->CurrentRoom();
    ASSERT_NE(shownRoom, nullptr);
    // The room shown last by the walk is still active and is not activated again, so a single
    // frame must be enough for the new colour to reach the parts.
    world->PersistentData()->SetSkinColor(SkinColor::White);
    Step();
    const auto shown = Shown(shownRoom);
    ASSERT_EQ(shown.size(), 1u);
    for (const auto& part : shown.front()->GetComponent<AvatarPaint>()->skinParts) {
        EXPECT_EQ(part->sharedMaterial(), appearance->GetSkinMaterial(SkinColor::White)) << part->sceneObject()->name();
    }
}

TEST_F(GameSceneAvatarTest, TheHairGrowsAsTheHealthGeneratorsAreBought) {
    Vesk::World* world = Current();
    // Index 0 is the health room, the one whose generators drive the hair.
    AbstractRoom* health = rooms->aspectRooms.at(0).Get();
    rooms->ActivateRoom(health);
    Step();
    // Looks the avatar up afresh on each call, because a new stage brings a new avatar and a kept
    // pointer would show the old one's hair. front() is reached only when exactly one avatar is
    // shown.
    const auto hairOf = [&] {
        const auto shown = Shown(health);
        return shown.size() == 1 ? shown.front()->GetComponentInChildren<PlayerHair>(true)->CurrentHair()->id : "";
    };
    EXPECT_EQ(hairOf(), AvatarBuilder::WorldName(AvatarBuilder::Figure::Man) + "/Hair/Progress1");
    const auto generators = world->DynamicData()->HairGenerators();
    // The loop below indexes the first two generators without a check of its own.
    ASSERT_GE(generators.size(), 2u);
    // Each bought generator opens a new stage (a new environment with its own avatar) and the
    // next hair.
    for (std::size_t i = 0; i < 2; ++i) {
        generators[i]->BulkUpgrades(1);
        // Gives the new environment a few frames to replace the old one before the hair is read.
        RunFrames(3);
        EXPECT_EQ(world->DynamicData()->PlayerHairIndex().value(), static_cast<std::int32_t>(i + 1));
        // Starting from Progress1, i = 0 gives index 1 and Progress2, and i = 1 gives index 2 and
        // Progress3. The minimum caps the name at Progress3, the last one expected.
        EXPECT_EQ(hairOf(), "Man/Hair/Progress" + std::to_string(std::min<std::size_t>(i + 2, 3)));
    }
}

}  // namespace

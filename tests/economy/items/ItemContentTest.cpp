/*
 * Checks two ways item state comes into memory: definitions read from JSON content, and progress
 * written to a save file and read back. The fixture points the resource root at a temporary
 * directory, so a test writes its JSON there first and then loads by name, without the extension.
 * Loading one aspect also gives access to the generators it refers to. The save test needs no
 * JSON: it stores objects built in code and binds the records to fresh ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "economy/items/Aspect.h"
#include "economy/items/Generator.h"
#include "economy/storage/BinaryDataStorage.h"
#include "economy/storage/FileUtils.h"
#include "platform/assets/Resources.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

class ItemContentTest : public TestSupport::EngineFixture {
protected:
    // The base fixture comes up before the root is set, and TearDown undoes the two in reverse
    // order.
    void SetUp() override {
        EngineFixture::SetUp();
        Engine::Resources::SetRoot(resources.Path());
    }
    void TearDown() override {
        Engine::Resources::ResetForTests();
        EngineFixture::TearDown();
    }
    // Names may hold slashes: Man/Gym becomes Man/Gym.json, so the parent directory has to be made
    // first. The stream is a temporary and closes at the end of its statement, before a load can
    // read the file.
    void Write(const std::string& name, const std::string& json) {
        const auto path = resources.Path() / (name + ".json");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << json;
    }

    TestSupport::TempDir resources;
};

TEST_F(ItemContentTest, GeneratorAndAspectReadFromContent) {
    Write("Man/Gym", R"({"type": "Generator", "fields": {
        "id": "0b6f9d7e-2c1a-4e55-9d0a-5c3b2a1f0e01", "nameKey": "Generators/Gym", "maxLevel": 50,
        "c0": 12.5, "c1": 4, "v0": 1, "v1": 0.5, "evolveVisual": true,
        "availableConditions": {"type": "Generators", "generators": [{"generator": "Man/Walk", "level": 5}]}}})");
    Write("Man/Walk", R"({"type": "Generator", "fields": {"id": "walk", "c0": 1, "c1": 1}})");
    Write("Man/Health", R"({"type": "Aspect", "fields": {"guid": "health", "unlockCost": 0,
        "incomeParamSelector": {"name": "HealthIncome"}, "generators": ["Man/Gym", "Man/Walk"]}})");

    Aspect* aspect = Engine::Resources::Load<Aspect>("Man/Health");
    ASSERT_NE(aspect, nullptr);
    EXPECT_EQ(aspect->incomeParamSelector.name, "HealthIncome");
    ASSERT_EQ(aspect->generators.size(), 2u);
    Generator* gym = aspect->generators[0].Get();
    ASSERT_NE(gym, nullptr);
    EXPECT_EQ(gym->maxLevel.Value(), 50);
    // Linear cost: 12.5 + 4 * 2 = 20.5.
    EXPECT_DOUBLE_EQ(gym->GetCost(2).Value(), 20.5);
    EXPECT_TRUE(gym->evolveVisual);
    EXPECT_EQ(gym->availableConditions.type, AvailableConditions::Type::Generators);
    ASSERT_EQ(gym->availableConditions.generators.size(), 1u);
    // Man/Walk is named by two files, yet both references must give the same object.
    EXPECT_EQ(gym->availableConditions.generators[0].generator.Get(), aspect->generators[1].Get());
    EXPECT_EQ(gym->availableConditions.generators[0].level, 5);
    // Levels left out keep their defaults.
    EXPECT_EQ(aspect->generators[1]->maxLevel.Value(), 100);
    EXPECT_EQ(aspect->generators[1]->availableConditions.type, AvailableConditions::Type::None);
}

TEST_F(ItemContentTest, RecordsSurviveTheSaveFile) {
    Generator generator;
    generator.id = "gen";
    generator.SetCurrentLevel(23);
    Aspect aspect;
    aspect.guid = "asp";
    aspect.generators = {&generator};
    aspect.IsUnlocked().SilentSet(true);
    aspect.SelectedGenerator().SilentSet(&generator);
    {
        // This storage ends with the block, before the second one opens the same path.
        BinaryDataStorage file(FileUtils::GetDocumentPath("items.dat"));
        file.Store(generator);
        file.Store(aspect);
        file.Save();
    }
    BinaryDataStorage file(FileUtils::GetDocumentPath("items.dat"));
    Generator loaded;
    loaded.BindPersistentData(file.GetData("gen").get());
    EXPECT_EQ(loaded.CurrentLevel(), 23);
    EXPECT_NE(dynamic_cast<const Generator::Data*>(file.GetData("gen").get()), nullptr);

    Aspect other;
    // The list is filled before the bind, and the selected generator comes back as the very object
    // in it.
    other.generators = {&generator};
    other.BindPersistentData(file.GetData("asp").get());
    EXPECT_TRUE(other.IsUnlocked().value());
    EXPECT_EQ(other.SelectedGenerator().value().Get(), &generator);
}

}  // namespace

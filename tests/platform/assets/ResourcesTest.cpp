// Loading data assets by resource name: caching, types, references between assets, broken files
// and names that try to leave the resources folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/platform/assets/TestAssets.h"

namespace AssetFixtures {
namespace {

using Engine::LogLevel;
using Engine::Resources;

// Adds nothing to the base; it only gives these tests a suite name of their own.
class ResourcesTest : public ResourcesFixture {};

TEST_F(ResourcesTest, LoadGivesTheSameLiveAssetEveryTime) {
    // The content names no type, so the asset is made as the class that Load asks for.
    Write("Localization/Keys", R"({"fields": {"title": "keys"}})");
    Config* first = Resources::Load<Config>("Localization/Keys");
    ASSERT_NE(first, nullptr);
    // The file changes on disk, but the loaded asset stays the one of the process.
    Write("Localization/Keys", R"({"fields": {"title": "changed"}})");
    Config* second = Resources::Load<Config>("Localization/Keys");
    EXPECT_EQ(first, second);
    // The old title shows that the second Load did not read the file again.
    EXPECT_EQ(second->title, "keys");
    EXPECT_TRUE(first->IsAlive());
    EXPECT_EQ(first->name(), "Keys");
    // The resource name keeps the folder, while name() is just the last part.
    EXPECT_EQ(first->resourceName(), "Localization/Keys");
    EXPECT_EQ(first->LogContextText(), "Keys (AssetFixtures.Config)");
}

TEST_F(ResourcesTest, AMissingFileGivesNullWithoutAnError) {
    EXPECT_EQ(Resources::Load<Config>("Nothing/Here"), nullptr);
    EXPECT_FALSE(Resources::Exists("Nothing/Here"));
    // Absence counts as an ordinary answer, so callers can probe for optional content without
    // filling the log.
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
    // A file written afterwards is found: a miss is not remembered.
    Write("Nothing/Here", "{}");
    EXPECT_TRUE(Resources::Exists("Nothing/Here"));
    // An empty object is valid content: no type means the requested class, and no fields means
    // defaults.
    EXPECT_NE(Resources::Load<Config>("Nothing/Here"), nullptr);
}

// Unlike a bad field, a type that cannot be used gives no asset at all, since there is no object
// to hold defaults.
TEST_F(ResourcesTest, TheContentsTypeDecidesTheClassAndMustFitTheRequest) {
    struct Case {
        const char* content;
        bool loads;
        const char* error;
    };
    // Abstract has no factory, so it fails both when it is named and when it is the fallback.
    // Other can be made but does not fit the request. Bonus is registered, yet it is a record and
    // not an asset.
    const std::vector<Case> cases = {
        {R"({"type": "AssetFixtures.Derived", "fields": {"level": 4}})", true, ""},
        {R"({"type": "AssetFixtures.DerivedMore"})", true, ""},
        {R"({"fields": {"guid": "x"}})", false,
         "Typed.json: names no type, and AssetFixtures.Abstract cannot be made (it has no factory)"},
        {R"({"type": "AssetFixtures.Abstract"})", false, "Typed.json: AssetFixtures.Abstract cannot be made (it has no factory)"},
        {R"({"type": "AssetFixtures.Other"})", false, "\"Typed\" is a AssetFixtures.Other, not a AssetFixtures.Abstract"},
        {R"({"type": "AssetFixtures.Bonus"})", false, "Typed.json: the type \"AssetFixtures.Bonus\" is not a data asset class"},
        {R"({"type": "Nobody.Knows"})", false, "Typed.json: the type \"Nobody.Knows\" is not a registered class"},
        {R"({"type": 3})", false, "Typed.json: \"type\" must be the text of a class name"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        // All cases share the name "Typed", so without the reset a case after a successful load
        // would get the earlier asset back. The reset also restores the default root, which is why
        // SetRoot follows.
        Resources::ResetForTests();
        Resources::SetRoot(Root().Path());
        Logs().Clear();
        Write("Typed", c.content);
        Abstract* asset = Resources::Load<Abstract>("Typed");
        if (c.loads) {
            ASSERT_NE(asset, nullptr);
            // Holds for both accepted types, because DerivedMore is a Derived as well.
            EXPECT_NE(dynamic_cast<Derived*>(asset), nullptr);
            EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
        } else {
            EXPECT_EQ(asset, nullptr);
            EXPECT_TRUE(Logs().Contains(LogLevel::Error, c.error)) << testing::PrintToString(Logs().Messages(LogLevel::Error));
        }
    }
}

TEST_F(ResourcesTest, AskingForALoadedAssetAsAnotherClassGivesNullAndAnError) {
    Write("Shared", R"({"type": "AssetFixtures.Other", "fields": {"value": 2}})");
    ASSERT_NE(Resources::Load<Other>("Shared"), nullptr);
    // The asset is already loaded, so the type check must cover cached assets too, not just
    // freshly read ones.
    EXPECT_EQ(Resources::Load<Config>("Shared"), nullptr);
    EXPECT_TRUE(Logs().Contains(LogLevel::Error, "\"Shared\" is a AssetFixtures.Other, not a AssetFixtures.Config"));
    // A request for a base class fits, and the refused request before it did not unload the asset.
    EXPECT_NE(Resources::Load<Engine::Asset>("Shared"), nullptr);
}

// Reading A leads to B, which names A again while A is still being read. A must therefore be
// findable before its fields are filled, or the loads would call each other without end.
TEST_F(ResourcesTest, ReferenceCyclesResolveToTheSameObjects) {
    Write("Ring/A", R"({"fields": {"title": "a", "next": "Ring/B", "links": ["Ring/A", "Ring/B"]}})");
    Write("Ring/B", R"({"fields": {"title": "b", "next": "Ring/A"}})");
    Config* a = Resources::Load<Config>("Ring/A");
    ASSERT_NE(a, nullptr);
    Config* b = Resources::Load<Config>("Ring/B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->next.Get(), b);
    EXPECT_EQ(b->next.Get(), a);
    ASSERT_EQ(a->links.size(), 2u);
    // A links to itself and gets its own object, not a second one.
    EXPECT_EQ(a->links[0].Get(), a);
    EXPECT_EQ(a->links[1].Get(), b);
    EXPECT_EQ(b->title, "b");
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

// Content that cannot be used still gives a non-null asset, so callers of an existing file keep
// working with defaults. A missing file or an unusable type gives null instead.
TEST_F(ResourcesTest, ABrokenFileGivesADefaultAssetAndNamesTheFile) {
    struct Case {
        const char* content;
        const char* error;
    };
    // The cases go from text that does not parse (a trailing comma, an empty file) to valid JSON
    // of the wrong shape.
    const std::vector<Case> cases = {
        {R"({"fields": {"count": 3,}})", "not valid JSON"},
        {"", "not valid JSON"},
        {"[1, 2]", "the content must be a JSON object"},
        {R"({"fields": {"count": 3}, "extra": 1})", "unknown top-level key \"extra\""},
        {R"({"fields": [1]})", "expected an object of fields, got an array"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        Resources::ResetForTests();
        Resources::SetRoot(Root().Path());
        Logs().Clear();
        Write("Broken", c.content);
        Config* config = Resources::Load<Config>("Broken");
        ASSERT_NE(config, nullptr);
        // The message carries the full path on disk, not just the resource name.
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, (Root().Path() / "Broken.json").string()));
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, c.error)) << testing::PrintToString(Logs().Messages(LogLevel::Error));
        // No case sets the title, so it must hold its default however much of the file was read.
        EXPECT_EQ(config->title, "Untitled");
    }
}

TEST_F(ResourcesTest, NamesThatWouldLeaveTheResourcesFolderAreRefused) {
    // A file right outside the root that each name below would otherwise reach.
    const auto outside = Root().Path().parent_path() / (Root().Path().filename().string() + "-outside");
    std::filesystem::create_directories(outside);
    std::ofstream(outside / "Secret.json") << "{}";
    // Through this link, "Link/Secret" reaches the outside folder with no forbidden part in the
    // name, so only resolving the real location can catch it.
    std::filesystem::create_symlink(outside, Root().Path() / "Link");
    Write("Sub/Ok", "{}");

    struct Case {
        // A std::string rather than a C string, because one name contains a NUL and some are built
        // at run time.
        std::string name;
        const char* error;
    };
    // "Sub/../../" climbs back to the root and then one level above it. "./Sub/Ok" would lead to a
    // valid file and is refused all the same. The length 8 keeps the NUL and the x after it; read
    // as a C string, that name would end at "Sub/Ok" and find the good file.
    const std::vector<Case> cases = {
        {"../" + outside.filename().string() + "/Secret", "\".\" and \"..\" are not allowed"},
        {"Sub/../../" + outside.filename().string() + "/Secret", "\".\" and \"..\" are not allowed"},
        {"./Sub/Ok", "\".\" and \"..\" are not allowed"},
        {(outside / "Secret").string(), "absolute names are not allowed"},
        {"Sub//Ok", "empty name parts are not allowed"},
        {"Sub/", "empty name parts are not allowed"},
        {"", "the name is empty"},
        {"Sub\\Ok", "backslashes are not allowed"},
        {std::string("Sub/Ok\0x", 8), "NUL characters are not allowed"},
        {"Link/Secret", "the file lies outside the resources folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Logs().Clear();
        EXPECT_EQ(Resources::Load<Config>(c.name), nullptr);
        // Exists applies the same rules as Load, so it cannot be used to probe for files outside
        // the root.
        EXPECT_FALSE(Resources::Exists(c.name));
        EXPECT_TRUE(Logs().Contains(LogLevel::Error, c.error)) << testing::PrintToString(Logs().Messages(LogLevel::Error));
    }
    // The plain name loads, so the variants of it above were refused for their form and not for a
    // missing file.
    EXPECT_NE(Resources::Load<Config>("Sub/Ok"), nullptr);
    // The folder lies beside the root, not in it, so the test removes it itself.
    std::filesystem::remove_all(outside);
}

TEST_F(ResourcesTest, LinksAreJudgedByWhereTheyLead) {
    namespace fs = std::filesystem;
    const fs::path outside = Root().Path().parent_path() / (Root().Path().filename().string() + "-elsewhere");
    fs::create_directories(outside);
    std::ofstream(outside / "Secret.json") << R"({"fields": {"title": "secret"}})";
    Write("Real/Inside", R"({"fields": {"title": "inside"}})");
    // Two links stay inside the root, one to a folder and one to a file, and the third leads out.
    // Only the last may be refused.
    fs::create_symlink(Root().Path() / "Real", Root().Path() / "Alias");
    fs::create_symlink(Root().Path() / "Real" / "Inside.json", Root().Path() / "Shortcut.json");
    fs::create_symlink(outside / "Secret.json", Root().Path() / "Leak.json");
    // The root itself may be reached through a link: only where a name leads inside it counts.
    const fs::path linkedRoot = outside / "root-link";
    fs::create_symlink(Root().Path(), linkedRoot);
    // Both the root and the file have to be resolved before they are compared. Against the
    // unresolved link path, even Real/Inside would seem to lie outside.
    Resources::SetRoot(linkedRoot);

    struct Case {
        const char* name;
        const char* title;  // null: refused as leaving the folder
    };
    const std::vector<Case> cases = {
        {"Real/Inside", "inside"},
        {"Alias/Inside", "inside"},
        {"Shortcut", "inside"},
        {"Leak", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Logs().Clear();
        Config* config = Resources::Load<Config>(c.name);
        if (c.title) {
            ASSERT_NE(config, nullptr);
            // The title shows which file was reached, so a link leading to the wrong content would
            // not pass.
            EXPECT_EQ(config->title, c.title);
            EXPECT_TRUE(Resources::Exists(c.name));
        } else {
            EXPECT_EQ(config, nullptr);
            EXPECT_FALSE(Resources::Exists(c.name));
            EXPECT_TRUE(Logs().Contains(LogLevel::Error, "the file lies outside the resources folder"));
        }
    }
    // remove_all deletes symbolic links without following them, so root-link goes but the root it
    // points to stays.
    fs::remove_all(outside);
}

TEST_F(ResourcesTest, ResetForTestsEndsTheLoadedAssetsAndRestoresTheDefaultRoot) {
    Write("Config", R"({"fields": {"count": 1}})");
    Engine::Ref<Config> old = Resources::Load<Config>("Config");
    ASSERT_TRUE(old);
    Resources::ResetForTests();
    // The Ref does not keep its asset alive: once the reset ends the asset, it tests false.
    EXPECT_FALSE(old);
    EXPECT_EQ(Resources::Root(), std::filesystem::path("content/resources"));
    // Needed again because the reset put the default root back.
    Resources::SetRoot(Root().Path());
    Config* fresh = Resources::Load<Config>("Config");
    ASSERT_NE(fresh, nullptr);
    // The ended reference still knows its id. The reloaded asset has a different one, so an old
    // Ref cannot be mistaken for a reference to the new object.
    EXPECT_NE(fresh->GetInstanceID(), old.id());
}

}  // namespace
}  // namespace AssetFixtures

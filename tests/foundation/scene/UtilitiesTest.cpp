/*
 * Covers small helpers for clearing stored files, for editor-only calls and for keyed values of
 * mixed type. The clearing test builds a real folder tree with a link leading outside it, then
 * checks both the disk and the log. The editor helpers are called outside an editor to show which
 * of them stay silent.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/containers/DataObject.h"
#include "foundation/utils/EditorUtilities.h"
#include "foundation/utils/StorageUtils.h"
#include "platform/storage/DocumentFolder.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Engine::LogLevel;

class UtilitiesTest : public TestSupport::EngineFixture {};

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// the next step.
void Touch(const fs::path& path) { std::ofstream(path) << "x"; }

TEST_F(UtilitiesTest, ClearPersistentDataPathEmptiesOnlyTheDocumentFolder) {
    const auto root = Engine::DocumentFolder::Path();
    ASSERT_TRUE(root.has_value());
    // Reached only through the link made below; its file would vanish if clearing followed links.
    TestSupport::TempDir outside;
    Touch(outside / "keep.txt");

    fs::create_directories(*root / "worlds" / "man");
    Touch(*root / "worlds" / "man" / "man.dat");
    Touch(*root / "universe.dat");
    Touch(*root / "universe.dat-bak");
    fs::create_directory_symlink(outside.Path(), *root / "link");

    Tolvane::StorageUtils::ClearPersistentDataPath();

    EXPECT_TRUE(fs::is_empty(*root));
    EXPECT_TRUE(fs::exists(outside / "keep.txt"));  // a link is removed, not followed
    auto lines = Logs().Messages(LogLevel::Info);
    // One line per top-level entry: worlds, link and the two universe files. The nested man.dat
    // goes with its folder and gets no line.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Clear persistent: " + (*root / "worlds").string());  // folders first
    // Directory iteration has no fixed order, so everything after the folder line is sorted before
    // comparing.
    std::vector<std::string> rest(lines.begin() + 1, lines.end());
    std::sort(rest.begin(), rest.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"Clear persistent: " + (*root / "link").string(),
                                              "Clear persistent: " + (*root / "universe.dat").string(),
                                              "Clear persistent: " + (*root / "universe.dat-bak").string()}));
    EXPECT_EQ(Logs().Count(LogLevel::Error), 0u);
}

TEST_F(UtilitiesTest, EditorOnlyHelpersAreQuietExceptTheClipboard) {
    Tolvane::Initialization::OnBeforeSceneLoadRuntimeMethod();
    Tolvane::Initialization::OnAfterSceneLoadRuntimeMethod();
    Tolvane::ProfilerUtils::BeginSample("tick");
    Tolvane::ProfilerUtils::EndSample();
    Tolvane::AssetUtils::SetDirty(nullptr);
    EXPECT_TRUE(Logs().Entries().empty());
    Tolvane::ClipboardUtils::CopyImage(nullptr);
    EXPECT_EQ(Logs().Messages(LogLevel::Info), std::vector<std::string>{"Only works in Editor"});
}

TEST(DataObject, GivesStoredValuesOfTheAskedTypeElseTheDefault) {
    Tolvane::DataObject data;
    data.SetObject("gold", Engine::Any(5));
    data.SetObject("name", Engine::Any("ann"));
    // Setting a key again replaces its value, even though 5 was stored first.
    data.SetObject("gold", Engine::Any(7));
    EXPECT_EQ(data.GetObject<int>("gold"), 7);
    EXPECT_EQ(data.GetObject<std::string>("name"), "ann");
    // An int is not converted to long. Without a default the result is an empty optional; with
    // one, the default itself comes back.
    EXPECT_FALSE(data.GetObject<long>("gold").has_value());  // exact type only
    EXPECT_EQ(data.GetObject<long>("gold", 3L), 3L);
    EXPECT_EQ(data.GetObject<int>("missing", -1), -1);
    EXPECT_FALSE(data.GetObject<int>("missing").has_value());
}

}  // namespace

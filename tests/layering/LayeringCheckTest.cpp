// The folder layering of the real tree, and the check itself on small fixture trees.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/layering/LayeringCheck.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using LayeringCheck::Check;
using LayeringCheck::ParseRules;
using Files = std::vector<std::pair<std::string, std::string>>;

void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(LayeringTest, TheSourceTreeKeepsItsLayers) {
    const fs::path tree = IDLE_SOURCE_DIR;
    const auto rules = LayeringCheck::LoadRules(tree / "tests/layering/layers.txt");
    std::string report;
    for (const std::string& fault : Check(tree, rules)) report += fault + "\n";
    EXPECT_EQ(report, "") << "move the include down, or add an allow line with its reason to tests/layering/layers.txt";
}

const char* const kRules = R"(# lowest first
layer platform
layer foundation
layer economy
layer ui
free tests
free fuzz
root economy/world/Controller. wires the interface at start-up
allow economy/Rating.cpp ui/popups/ the rating trigger opens its popup
)";

// A small tree that keeps to kRules; each case adds files and names the faults it must give.
const Files kCleanTree = {
    {"platform/core/Object.h", "#pragma once\n#include <vector>\n"},
    {"platform/newmodule/Thing.cpp", "#include \"platform/core/Object.h\"\n"},
    {"foundation/Bus.h", "#pragma once\n#include \"platform/core/Object.h\"\n#include \"Bus.h\"\n"},
    {"economy/World.cpp", "  #  include <economy/World.h>\n#include \"foundation/Bus.h\"\n"},
    {"economy/world/Controller.cpp", "#include \"ui/main/Views.h\"\n"},
    {"economy/Rating.cpp", "#include \"ui/popups/RatingPopup.h\"\n"},
    {"ui/main/Views.h", "#include \"economy/World.h\"\n"},
    {"tests/economy/WorldTest.cpp", "#include \"ui/main/Views.h\"\n#include \"tests/support/Fixture.h\"\n"},
    {"fuzz/WorldFuzz.cpp", "#include \"ui/main/Views.h\"\n"},
    {"tools/Gen.cpp", "#include \"ui/main/Views.h\"\n"},
    {"economy/Notes.txt", "#include \"ui/main/Views.h\"\n"},
};

TEST(LayeringCheckTest, OnlyTheIncludesAgainstTheOrderFail) {
    struct Case {
        const char* name;
        Files added;
        std::vector<std::string> faults;
    };
    const std::vector<Case> cases = {
        {"the clean tree", {}, {}},
        {"a deliberately added upward include",
         {{"foundation/Converter.cpp", "#include \"foundation/Bus.h\"\n\n#include \"economy/World.h\"\n"}},
         {"foundation/Converter.cpp:3: includes economy/World.h (economy is above foundation)"}},
        {"platform reaching the game, angled",
         {{"platform/core/Scene.cpp", "#include <foundation/Bus.h>\n"}},
         {"platform/core/Scene.cpp:1: includes foundation/Bus.h (foundation is above platform)"}},
        {"an allowed file including another upward folder",
         {{"economy/Rating.h", "#include \"ui/popups/RatingPopup.h\"\n"},
          {"economy/Rating.cpp", "#include \"ui/popups/RatingPopup.h\"\n#include \"ui/main/Views.h\"\n"}},
         {"economy/Rating.cpp:2: includes ui/main/Views.h (ui is above economy)",
          "economy/Rating.h:1: includes ui/popups/RatingPopup.h (ui is above economy)"}},
        {"game code including test code",
         {{"economy/Debug.cpp", "#include \"tests/support/Fixture.h\"\n"}},
         {"economy/Debug.cpp:1: includes tests/support/Fixture.h (tests is above economy)"}},
        {"a root prefix is not a folder prefix",
         {{"economy/world/ControllerView.cpp", "#include \"ui/main/Views.h\"\n"}},
         {"economy/world/ControllerView.cpp:1: includes ui/main/Views.h (ui is above economy)"}},
        {"a root's header is a root too, but no root reaches test code",
         {{"economy/world/Controller.h", "#include \"ui/main/Views.h\"\n#include \"tests/support/Fixture.h\"\n"}},
         {"economy/world/Controller.h:2: includes tests/support/Fixture.h (tests is above economy)"}},
        {"a commented-out include",
         {{"foundation/Old.cpp", "// #include \"economy/World.h\"\n/* #include \"ui/main/Views.h\" */\n"}},
         {}},
        {"an allowance no include uses any more",
         {{"economy/Rating.cpp", "#include \"foundation/Bus.h\"\n"}},
         {"allow economy/Rating.cpp ui/popups/ is not used"}},
    };
    const auto rules = ParseRules(kRules);
    for (const Case& c : cases) {
        TestSupport::TempDir tree;
        for (const auto& [file, text] : kCleanTree) Write(tree / file, text);
        for (const auto& [file, text] : c.added) Write(tree / file, text);
        EXPECT_EQ(Check(tree.Path(), rules), c.faults) << c.name;
    }
}

TEST(LayeringCheckTest, RulesWithoutReasonsOrWithUnknownLinesAreRefused) {
    const std::vector<std::string> bad = {
        "layer platform\nroot app/main.cpp\n",
        "layer platform\nallow a/b.cpp c/\n",
        "layer platform\nallow a/b.cpp\n",
        "layer platform\nlayer platform\n",
        "layer platform\nfree platform\n",
        "layer platform/core\n",
        "layer platform foundation\n",
        "layer platform\nexcept a/b.cpp c/ why\n",
        "# no layer at all\nfree tests\n",
    };
    for (const std::string& text : bad) EXPECT_THROW(ParseRules(text), std::invalid_argument) << text;
    const auto rules = ParseRules("layer platform\n  # note\n\nroot app/   wires  everything \n");
    ASSERT_EQ(rules.roots.size(), 1u);
    EXPECT_EQ(rules.roots[0].prefix, "app/");
    EXPECT_EQ(rules.roots[0].reason, "wires  everything");
}

}  // namespace

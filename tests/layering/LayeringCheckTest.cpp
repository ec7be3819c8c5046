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

// Opening the stream empties an existing file, so a second Write to the same path replaces the
// text. A case uses this to change a file of the clean tree.
void Write(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // check reads it.
    std::ofstream(file) << text;
}

// The upward includes and declarations that the roots and allow lines of layers.txt excuse. The
// figure may only go down: an include moved down lowers it, and then it is written lower here.
constexpr std::size_t kExcusedUpward = 44;

TEST(LayeringTest, TheSourceTreeKeepsItsLayers) {
    const fs::path tree = IDLE_SOURCE_DIR;
    const auto rules = LayeringCheck::LoadRules(tree / "tests/layering/layers.txt");
    // One run serves both expectations, the faults and the count of excused includes.
    const LayeringCheck::Result result = LayeringCheck::Run(tree, rules);
    std::string report;
    // Joining the faults into one text makes a failure print the complete list, each on its own
    // line.
    for (const std::string& fault : result.faults) report += fault + "\n";
    EXPECT_EQ(report, "") << "move the include down, or add an allow line with its reason to tests/layering/layers.txt";
    std::string excused;
    for (const std::string& line : result.excused) excused += line + "\n";
    // Equality holds the figure from both sides: a new excused include fails, and so does a
    // removed one until the constant is lowered. The message names the direction and lists the
    // excused lines.
    EXPECT_EQ(result.excused.size(), kExcusedUpward)
        << (result.excused.size() > kExcusedUpward ? "more upward includes than before: move the new ones down"
                                                   : "fewer upward includes: write the lower figure in kExcusedUpward")
        << "\n" << excused;
}

// Ranks run from platform 0 to ui 3, with tests and fuzz both at 4. The text ends with a line
// break, so a case can append rule lines of its own. Its root, allow and cycle lines must each be
// used by the clean tree, or every case would report them.
const char* const kRules = R"(# lowest first
layer platform
layer foundation
layer economy
layer ui
free tests
free fuzz
root economy/world/Controller. wires the interface at start-up
allow economy/Rating.cpp ui/popups/RatingPopup.h the rating trigger opens its popup
cycle economy/world economy/items items grant their income to the world that holds them
)";

// A small tree that keeps to kRules; each case adds files and names the faults it must give.
const Files kCleanTree = {
    {"platform/core/Object.h", "#pragma once\n#include <vector>\nclass Object {};\n"},
    {"platform/newmodule/Thing.cpp", "#include \"platform/core/Object.h\"\n"},
    {"foundation/Bus.h", "#pragma once\n#include \"platform/core/Object.h\"\n#include \"Bus.h\"\n"},
    {"economy/World.cpp", "  #  include <economy/World.h>\n#include \"foundation/Bus.h\"\n"},
    {"economy/world/Controller.cpp", "#include \"ui/main/Views.h\"\n"},
    {"economy/Rating.cpp", "#include \"ui/popups/RatingPopup.h\"\n"},
    {"ui/main/Views.h", "#include \"economy/World.h\"\nclass Object {\n};\nclass Views : public Object\n{\n};\n"},
    {"ui/popups/RatingPopup.h", "#pragma once\n"},
    {"economy/items/Item.h", "#include \"economy/world/Holder.h\"\n"},
    {"economy/world/Holder.h", "#include \"../items/Item.h\"\n"},
    {"tests/economy/WorldTest.cpp", "#include \"ui/main/Views.h\"\n#include \"tests/support/Fixture.h\"\n"},
    {"fuzz/WorldFuzz.cpp", "#include \"ui/main/Views.h\"\n"},
    {"tools/Gen.cpp", "#include \"ui/main/Views.h\"\n"},
    {"economy/Notes.txt", "#include \"ui/main/Views.h\"\n"},
};

// The clean tree already holds what must stay silent: a root and an allowed file reaching up to
// ui, the known cycle between economy/items and economy/world, an unlisted folder (tools), a file
// that is no source (Notes.txt) and two free folders that include downward.
TEST(LayeringCheckTest, OnlyTheIncludesAgainstTheOrderFail) {
    // The faults are the complete expected list in Run's order, and moreRules is appended to
    // kRules for the cases that test the rules themselves.
    struct Case {
        const char* name;
        Files added;
        std::vector<std::string> faults;
        std::string moreRules = "";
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
         {"allow economy/Rating.cpp ui/popups/RatingPopup.h is not used"}},
        {"an upward include written relative to the file",
         {{"foundation/binding/Converter.cpp", "#include \"../../ui/main/Views.h\"\n#include \"../Bus.h\"\n"}},
         {"foundation/binding/Converter.cpp:1: includes ui/main/Views.h (ui is above foundation)"}},
        {"an upward include through a macro",
         {{"foundation/Converter.cpp", "#define VIEWS_HEADER \"ui/main/Views.h\"\n#include VIEWS_HEADER\n"}},
         {"foundation/Converter.cpp:2: includes ui/main/Views.h (ui is above foundation)"}},
        {"an include through a macro of another file, which could name anything",
         {{"foundation/Converter.cpp", "#include \"foundation/Bus.h\"\n#include VIEWS_HEADER\n"}},
         {"foundation/Converter.cpp:2: includes through the macro VIEWS_HEADER, which is not defined in this file as a path"}},
        {"a forward declaration of a class only a higher layer defines",
         {{"foundation/Handle.h", "#pragma once\nclass Object;\nstruct Views;  // the views\nenum class Views;\n"}},
         {"foundation/Handle.h:3: declares class Views of ui/main/Views.h (ui is above foundation)"}},
        {"forward declarations inside a namespace line, after a template head, several on a line",
         {{"foundation/Handle.h", "#pragma once\nnamespace Ui { class Views; }\ntemplate <typename T> struct Views;\n"
                                  "class Object; class Views;  // class RatingPopup;\nfriend class Views;\n"}},
         {"foundation/Handle.h:2: declares class Views of ui/main/Views.h (ui is above foundation)",
          "foundation/Handle.h:3: declares class Views of ui/main/Views.h (ui is above foundation)",
          "foundation/Handle.h:4: declares class Views of ui/main/Views.h (ui is above foundation)"}},
        {"a cycle between two subfolders of one top folder",
         {{"foundation/a/A.h", "#include \"foundation/b/B.h\"\n"}, {"foundation/b/B.h", "#include \"foundation/a/A.h\"\n"}},
         {"cycle in foundation among foundation/a foundation/b: foundation/a -> foundation/b -> foundation/a "
          "(foundation/a/A.h:1, foundation/b/B.h:1)"}},
        {"a new include of an allowed file's folder",
         {{"ui/popups/OtherPopup.h", "#pragma once\n"},
          {"economy/Rating.cpp", "#include \"ui/popups/RatingPopup.h\"\n#include \"ui/popups/OtherPopup.h\"\n"}},
         {"economy/Rating.cpp:2: includes ui/popups/OtherPopup.h (ui is above economy)"}},
        {"a known cycle that is gone", {{"economy/world/Holder.h", "#pragma once\n"}}, {"cycle economy/items economy/world is not used"}},
        {"a known cycle that grew",
         {{"economy/items/Item.h", "#include \"economy/world/Holder.h\"\n#include \"economy/time/Clock.h\"\n"},
          {"economy/time/Clock.h", "#include \"economy/world/Holder.h\"\n"},
          {"economy/world/Holder.h", "#include \"economy/items/Item.h\"\n#include \"economy/time/Clock.h\"\n"}},
         {"cycle in economy among economy/items economy/time economy/world: economy/items -> economy/world -> "
          "economy/items (economy/items/Item.h:1, economy/world/Holder.h:1)",
          "cycle economy/items economy/world is not used"}},
        {"an allow line a root already covers",
         {},
         {"allow economy/world/Controller.cpp ui/main/Views.h is not used",
          "allow economy/world/Controller.cpp ui/main/Views.h is shadowed by root economy/world/Controller."},
         "allow economy/world/Controller.cpp ui/main/Views.h wires the views\n"},
        {"an allow line written twice",
         {},
         {"allow economy/Rating.cpp ui/popups/RatingPopup.h is shadowed by an earlier allow line"},
         "allow economy/Rating.cpp ui/popups/RatingPopup.h once more\n"},
        {"a root that no file reaches up from any more",
         {{"economy/world/Controller.cpp", "#include \"economy/World.h\"\n"}},
         {"root economy/world/Controller. is not used"}},
        {"an allow line whose including file is not there",
         {},
         {"allow economy/Gone.cpp ui/popups/RatingPopup.h is not used",
          "allow economy/Gone.cpp ui/popups/RatingPopup.h: economy/Gone.cpp is not a file of the tree"},
         "allow economy/Gone.cpp ui/popups/RatingPopup.h it went\n"},
        {"an allow line naming a file that is not there",
         {},
         {"allow economy/Rating.cpp ui/popups/Gone.h is not used",
          "allow economy/Rating.cpp ui/popups/Gone.h: ui/popups/Gone.h is not a file of the tree"},
         "allow economy/Rating.cpp ui/popups/Gone.h it went\n"},
    };
    for (const Case& c : cases) {
        // A new directory for each case keeps the files added by one from causing faults in the
        // next.
        TestSupport::TempDir tree;
        for (const auto& [file, text] : kCleanTree) Write(tree / file, text);
        // Written after the clean tree, so a file of the same path replaces the clean one. The
        // case of the unused allowance depends on this: its Rating.cpp no longer includes the
        // popup.
        for (const auto& [file, text] : c.added) Write(tree / file, text);
        // The vectors are compared as a whole, so a surplus fault or a different order fails the
        // case just as a missing one does.
        EXPECT_EQ(Check(tree.Path(), ParseRules(kRules + c.moreRules)), c.faults) << c.name;
    }
}

// Excused references leave no trace in the faults, so the count that guards the real tree is
// tested here by itself.
TEST(LayeringCheckTest, RootsAndAllowLinesCountTheUpwardIncludesTheyExcuse) {
    TestSupport::TempDir tree;
    for (const auto& [file, text] : kCleanTree) Write(tree / file, text);
    EXPECT_EQ(LayeringCheck::Run(tree.Path(), ParseRules(kRules)).excused.size(), 2u) << "the root's and the rating's include";
    // Replaces the controller's single upward include with two. The root excuses both and the
    // allow line still excuses the rating's, which makes 3: includes are counted, not rules.
    Write(tree / "economy/world/Controller.cpp", "#include \"ui/main/Views.h\"\n#include \"ui/popups/RatingPopup.h\"\n");
    EXPECT_EQ(LayeringCheck::Run(tree.Path(), ParseRules(kRules)).excused.size(), 3u);
}

TEST(LayeringCheckTest, RulesWithoutReasonsOrWithUnknownLinesAreRefused) {
    // One mistake for each refusal: missing reasons, a missing included file, a folder in an allow
    // line, a cycle over two top folders or with a single one, a repeated folder, a folder listed
    // as both layer and free, a nested layer, two folders on one line, an unknown keyword and no
    // layer. Most start with a valid layer line, so the refusal comes from the line after it and
    // not from the final check for layers.
    const std::vector<std::string> bad = {
        "layer platform\nroot app/main.cpp\n",
        "layer platform\nallow a/b.cpp c/\n",
        "layer platform\nallow a/b.cpp\n",
        "layer platform\nallow a/b.cpp c/ a whole folder\n",
        "layer platform\ncycle a/b c/d two top folders\n",
        "layer platform\ncycle a/b one folder\n",
        "layer platform\ncycle a/b a/c\n",
        "layer platform\nlayer platform\n",
        "layer platform\nfree platform\n",
        "layer platform/core\n",
        "layer platform foundation\n",
        "layer platform\nexcept a/b.cpp c/ why\n",
        "# no layer at all\nfree tests\n",
    };
    // The rule text is the failure message, as the loop alone would not tell which entry was
    // accepted.
    for (const std::string& text : bad) EXPECT_THROW(ParseRules(text), std::invalid_argument) << text;
    // An indented comment and a blank line are skipped. The reason loses its outer blanks but
    // keeps the two spaces inside.
    const auto rules = ParseRules("layer platform\n  # note\n\nroot app/   wires  everything \n");
    // An assertion that stops the test, because the next lines index the first root and would read
    // past an empty list.
    ASSERT_EQ(rules.roots.size(), 1u);
    EXPECT_EQ(rules.roots[0].prefix, "app/");
    EXPECT_EQ(rules.roots[0].reason, "wires  everything");
    const auto cycles = ParseRules("layer platform\ncycle platform/time platform/core one library\n").cycles;
    ASSERT_EQ(cycles.size(), 1u);
    // The folders come back sorted although the line names platform/time first; Run relies on that
    // order when it compares them with a found cycle.
    EXPECT_EQ(cycles[0].folders, (std::vector<std::string>{"platform/core", "platform/time"}));
    EXPECT_EQ(cycles[0].reason, "one library");
}

}  // namespace

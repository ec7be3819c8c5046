#pragma once
// The folder layering of the source tree, checked from the include lines of every file.
//
// The rules file lists, one per line ('#' starts a comment line):
//   layer <folder>              the top folders of the game, lowest first; a file may include its
//                               own folder and those listed before it. A graph whose every edge
//                               points to an earlier folder has no cycle, so keeping to the order
//                               keeps the folder graph acyclic.
//   free <folder>               folders outside the layers (tests, benchmarks) that may include
//                               anything; no layered file may include them.
//   root <path prefix> <why>    the composition roots: files that wire the whole game and may
//                               include every layer (not the free folders).
//   allow <file> <included path prefix> <why>
//                               one upward include that a design asks for: the including file
//                               (its path from the tree's top) and what it may include.
// A root or allow line without its reason, an unknown keyword or a folder named twice makes the
// rules invalid (std::invalid_argument).
//
// Check(tree, rules) reads every C++ file (.h .hpp .cpp .cc .inl .ipp) below the layered folders
// and looks at its #include lines (quoted or angled) whose path starts with a layered or free
// folder; other includes (libraries, the file's own folder) do not concern the layering. It
// answers one text per fault, in file and line order: an upward include not allowed, as
// "<file>:<line>: includes <path> (<to> is above <from>)"; then each allow line that no include
// uses any more, as "allow <file> <prefix> is not used", so the list shrinks as code moves down.
// Folders that are not listed (a new module below platform/, a new top folder) are not an error.
#include <filesystem>
#include <string>
#include <vector>

namespace LayeringCheck {

struct Root {
    std::string prefix;
    std::string reason;
};

struct Allowance {
    std::string file;
    std::string prefix;
    std::string reason;
};

struct Rules {
    std::vector<std::string> layers;
    std::vector<std::string> free;
    std::vector<Root> roots;
    std::vector<Allowance> allowed;
};

Rules ParseRules(const std::string& text);
Rules LoadRules(const std::filesystem::path& file);

std::vector<std::string> Check(const std::filesystem::path& tree, const Rules& rules);

}  // namespace LayeringCheck

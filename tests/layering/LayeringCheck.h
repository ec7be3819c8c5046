#pragma once
// The folder layering of the source tree, checked from the include lines and the forward
// declarations of every file.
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
//   allow <file> <included file> <why>
//                               one upward include that a design asks for: the including file and
//                               the one file it may include (or whose class it may declare), both
//                               paths from the tree's top. A folder in place of the included file
//                               makes the rules invalid: each new upward include needs its own line.
//   cycle <folder> <folder>... <why>
//                               subfolders of one top folder (platform/core; devtools/ stands for
//                               the files directly in devtools/) that depend on each other, as one
//                               known cycle.
// A root, allow or cycle line without its reason, an unknown keyword or a folder named twice makes
// the rules invalid (std::invalid_argument).
//
// Run(tree, rules) reads every C++ file (.h .hpp .cpp .cc .inl .ipp) below the layered folders. An
// include line (quoted, angled, or through a macro #defined in the same file as a quoted or angled
// path) names a file; a quoted path is first looked up beside the including file, as the compiler
// does, and "../" is resolved. An include through a macro that the file does not #define as a path
// is a fault: the check cannot see what it names. A forward declaration (`class Name;`,
// `struct Name;`, also inside a one-line namespace or after a template head) names the header that
// defines the class when no header of the file's own layer or one below defines a class of that
// name. Only names in layered or free folders concern the layering.
// The faults, one text each, in this order:
//   - an upward include or declaration that no root or allow line excuses, in file and line order:
//     "<file>:<line>: includes <path> (<to> is above <from>)" or
//     "<file>:<line>: declares class <Name> of <path> (<to> is above <from>)"; before them, each
//     include the check cannot follow: "<file>:<line>: includes through the macro <NAME>, which is
//     not defined in this file as a path";
//   - each cycle between subfolders of one top folder (from include lines) that no cycle line
//     names exactly: "cycle in <top> among <folders>: <a> -> <b> -> <a> (<file>:<line>, ...)",
//     one way round the cycle with an include line for each step;
//   - each rule that excuses nothing: "allow <file> <included> is not used", "root <prefix> is not
//     used", "cycle <folders> is not used", so the lists shrink as code moves down;
//   - each allow line that another rule makes pointless: "allow <file> <included> is shadowed by
//     root <prefix>" or "... is shadowed by an earlier allow line";
//   - each allow line whose including or included file is not a file of the tree.
// Folders that are not listed (a new module below platform/, a new top folder) are not an error.
#include <cstddef>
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
    std::string included;
    std::string reason;
};

struct KnownCycle {
    std::vector<std::string> folders;  // sorted
    std::string reason;
};

struct Rules {
    std::vector<std::string> layers;
    std::vector<std::string> free;
    std::vector<Root> roots;
    std::vector<Allowance> allowed;
    std::vector<KnownCycle> cycles;
};

Rules ParseRules(const std::string& text);
Rules LoadRules(const std::filesystem::path& file);

struct Result {
    std::vector<std::string> faults;
    // The upward includes and declarations that roots and allow lines excuse, in the form of the
    // first fault text ("<file>:<line>: includes <path>").
    std::vector<std::string> excused;
};

Result Run(const std::filesystem::path& tree, const Rules& rules);
// Run's faults.
std::vector<std::string> Check(const std::filesystem::path& tree, const Rules& rules);

}  // namespace LayeringCheck

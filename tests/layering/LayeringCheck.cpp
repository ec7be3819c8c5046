/*
 * Ranks the top folders by a rules text and reports source lines that reach from a lower folder
 * into a higher one, along with subfolder cycles and rules that excuse nothing. ParseRules yields
 * the Rules; Run lists the files, lets Read extract their includes, declarations and class
 * definitions, then judges the references by rank. Reading has to finish before judging starts,
 * because a forward declaration is traced to its header through an index over the whole set of
 * files. Includes between subfolders of one top folder feed a graph, which Cycles and CycleText
 * turn into fault texts.
 */
#include "tests/layering/LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace LayeringCheck {

namespace fs = std::filesystem;

namespace {

// The carriage return is stripped too, since getline leaves it on lines with Windows line ends. A
// text of nothing but blanks gives "", which ParseRules skips like an empty line.
std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    // Without this return substr would get npos as its start and throw std::out_of_range.
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// A text shorter than the prefix simply compares unequal. The match is by characters, not by whole
// folder names, which lets a root prefix end in the middle of a file name.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

// "economy/world/World.h" gives "economy". A bare name such as "vector" gives "", which ParseRules
// refuses as a folder, so standard headers find no rank in Run.
std::string TopFolder(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The extension is compared with its dot and in lower case only, so "Notes.txt" and "Main.CPP" are
// both passed over.
bool IsSource(const fs::path& file) {
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
    return extensions.count(file.extension().string()) > 0;
}

// A quoted or angled include path of a line, or of a macro the file #defines as one.
const std::regex& IncludeLine() {
    // Group 1 is the opening quote or bracket, group 2 the path, group 3 a macro name; group 2
    // stays unmatched when group 3 matches. The anchor at the line start keeps "// #include" from
    // counting.
    static const std::regex line(R"(^\s*#\s*include\s*(?:([<"])([^">]+)[">]|([A-Za-z_]\w*)))");
    return line;
}

const std::regex& DefineLine() {
    // Group 1 is the macro's name, group 2 the quote or bracket, group 3 the path. A macro defined
    // as anything else does not match and stays unknown to Read.
    static const std::regex line(R"(^\s*#\s*define\s+([A-Za-z_]\w*)\s+([<"])([^">]+)[">])");
    return line;
}

// `class Name;` or `struct Name;` anywhere on a line (inside a one-line namespace, after a template
// head, several on one line); the word before it tells `friend class` and `enum class` apart.
const std::regex& DeclarationLine() {
    // Group 1 is the word before the keyword, group 2 the class name. The semicolon has to follow
    // the name, so `class Object {};` is left to DefinitionLine.
    static const std::regex line(R"((?:(\w+)\s+)?\b(?:class|struct)\s+([A-Za-z_]\w*)\s*;)");
    return line;
}

// A class defined on this line: `class Name {`, `struct Name : Base`, `class Name final` (a line
// without ';' or with the opening brace).
const std::regex& DefinitionLine() {
    // Group 1 is the name and group 2 the rest of the line, which Read inspects to tell a
    // definition from other uses of the keyword.
    static const std::regex line(R"(^\s*(?:template\s*<.*>\s*)?(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\b(.*)$)");
    return line;
}

// One dependency of a file. The line counts from 1, and the path runs from the tree's top whether
// it came from an include or from the header that defines a declared class.
struct Reference {
    int line = 0;
    std::string path;
    std::string declared;  // the class name of a forward declaration; empty for an include
};

// What one reading of a file yields. Declarations stay bare names here, because the header behind
// a name is known only after the other files are read.
struct SourceFile {
    std::vector<Reference> includes;
    std::vector<std::pair<int, std::string>> declarations;  // line, class name
    std::vector<std::string> definitions;                    // class names (headers only)
    std::vector<std::pair<int, std::string>> hidden;         // line, macro of an include it cannot follow
};

// "a/b/../c.h" -> "a/c.h"; empty when the path leaves the tree.
std::string Normal(const fs::path& path) {
    // Normalising works on the text alone and does not ask the disk:
    // "foundation/binding/../../ui/main/Views.h" becomes "ui/main/Views.h".
    const std::string text = path.lexically_normal().generic_string();
    if (text.empty() || StartsWith(text, "../") || text == ".." || path.is_absolute()) return "";
    return text;
}

// Adds the forward declarations of a line (its comment left out); false when it has none.
bool Declarations(const std::string& line, int number, std::vector<std::pair<int, std::string>>& declarations) {
    // Without a comment find gives npos, and substr then keeps the whole line.
    const std::string code = line.substr(0, line.find("//"));
    if (code.find(';') == std::string::npos) return false;
    bool found = false;
    for (auto it = std::sregex_iterator(code.begin(), code.end(), DeclarationLine()); it != std::sregex_iterator(); ++it) {
        const std::string before = (*it)[1].str();
        // `friend class Views;` and `enum class Views;` match the expression as well, but neither
        // counts as a forward declaration of a class here.
        if (before == "friend" || before == "enum") continue;
        declarations.emplace_back(number, (*it)[2].str());
        found = true;
    }
    // Read tries DefinitionLine only after a false, so a line with a counted declaration adds no
    // definition.
    return found;
}

SourceFile Read(const fs::path& tree, const std::string& file) {
    SourceFile source;
    std::ifstream in(tree / file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::map<std::string, std::pair<bool, std::string>> macros;  // name -> quoted, path
    std::smatch match;
    for (const std::string& line : lines) {
        // Macros are gathered in a pass of their own, so a #define counts wherever it stands in
        // the file, and a later one of the same name replaces the earlier. The find spares most
        // lines the slow expression.
        if (line.find("define") != std::string::npos && std::regex_search(line, match, DefineLine())) macros[match[1].str()] = {match[2].str() == "\"", match[3].str()};
    }
    // Only .h and .hpp files offer definitions; a class local to a .cpp file must not become the
    // target of another file's declaration.
    const bool header = fs::path(file).extension() == ".h" || fs::path(file).extension() == ".hpp";
    const fs::path folder = fs::path(file).parent_path();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int number = static_cast<int>(i) + 1;
        // The expressions are slow; most lines are none of the three.
        if (line.find('#') == std::string::npos && line.find("class") == std::string::npos &&
            line.find("struct") == std::string::npos) {
            continue;
        }
        if (std::regex_search(line, match, IncludeLine())) {
            std::string path = match[2].str();
            bool quoted = match[1].str() == "\"";
            // An unmatched path group means the include names a macro, so both the path and the
            // quoting come from the #define.
            if (!match[2].matched) {
                const auto macro = macros.find(match[3].str());
                if (macro == macros.end()) {
                    // Defined elsewhere (another header, the build): the check cannot tell what it names.
                    source.hidden.emplace_back(number, match[3].str());
                    continue;
                }
                quoted = macro->second.first;
                path = macro->second.second;
            }
            // As the compiler looks: beside the including file first, then from the tree's top.
            std::string resolved;
            // Angled includes skip the folder of the including file. "Bus.h" in foundation/Bus.h
            // resolves to "foundation/Bus.h" because that file exists beside it.
            if (quoted) {
                const std::string beside = Normal(folder / path);
                if (!beside.empty() && fs::is_regular_file(tree / beside)) resolved = beside;
            }
            // No existence test here: a path into a ranked folder counts even when the tree has no
            // such file. A path that leaves the tree gives "" and is dropped below.
            if (resolved.empty()) resolved = Normal(path);
            if (!resolved.empty()) source.includes.push_back({number, resolved, ""});
        } else if (Declarations(line, number, source.declarations)) {
        } else if (header && std::regex_match(line, match, DefinitionLine())) {
            const std::string rest = match[2].str();
            // `class Views : public Object` has no semicolon and counts, its brace being on the
            // next line; `class Object {};` counts through its brace. `class Object* next;` has a
            // semicolon but no brace and does not.
            if (rest.find(';') == std::string::npos || rest.find('{') != std::string::npos) {
                source.definitions.push_back(match[1].str());
            }
        }
    }
    return source;
}

// The node of a file in its top folder's graph: "economy/world" for economy/world/World.h,
// "economy/" for a file directly in economy/.
std::string Subfolder(const std::string& path) {
    // Deeper folders fold into the second level: "economy/world/a/B.h" belongs to "economy/world".
    const auto first = path.find('/');
    if (first == std::string::npos) return path;
    const auto second = path.find('/', first + 1);
    // The slash is kept, so both kinds of node hold exactly one slash, the form ParseRules demands
    // of a cycle's folders.
    if (second == std::string::npos) return path.substr(0, first + 1);
    return path.substr(0, second);
}

// An empty list gives "", which ParseRules uses to notice a cycle line without a reason.
std::string Joined(const std::vector<std::string>& items, const std::string& separator) {
    std::string text;
    for (const std::string& item : items) text += (text.empty() ? "" : separator) + item;
    return text;
}

// A Graph maps the including subfolder to the included one and then to this. Ordered maps make the
// walks, and so the fault texts, the same on every run.
struct Edge {
    std::string evidence;  // file:line of the first include along it
};

using Graph = std::map<std::string, std::map<std::string, Edge>>;

// The strongly connected components of more than one node (Tarjan), each sorted.
std::vector<std::vector<std::string>> Cycles(const Graph& graph) {
    // index is the order of first visit; low is the smallest index a node is known to reach among
    // nodes still on the stack.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<std::vector<std::string>> found;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& node) {
        index[node] = low[node] = next++;
        stack.push_back(node);
        onStack.insert(node);
        // A subfolder that includes no other one is not a key of the graph, so it has to be looked
        // up with find.
        const auto edges = graph.find(node);
        if (edges != graph.end()) {
            for (const auto& [to, edge] : edges->second) {
                if (!index.count(to)) {
                    visit(to);
                    low[node] = std::min(low[node], low[to]);
                } else if (onStack.count(to)) {
                    // A visited node that has left the stack belongs to a finished component and
                    // must not lower this one, or separate components would merge.
                    low[node] = std::min(low[node], index[to]);
                }
            }
        }
        // A smaller low means the node belongs to a component whose first node is still being
        // visited; it stays on the stack for that one to collect.
        if (low[node] != index[node]) return;
        std::vector<std::string> component;
        std::string member;
        // Everything above node on the stack is in its component. For a -> b -> a, b gets low 0
        // from a's index and stays, then a pops b and itself.
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            component.push_back(member);
        } while (member != node);
        // A node alone is no cycle, as Run adds no edge from a subfolder to itself. The sorting
        // lets Run compare the component directly with a cycle rule's sorted folders.
        if (component.size() > 1) {
            std::sort(component.begin(), component.end());
            found.push_back(component);
        }
    };
    // Starting from every unvisited key reaches parts of the graph that no earlier start led to.
    for (const auto& [node, edges] : graph) {
        if (!index.count(node)) visit(node);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// One way round a component, from its first node back to it, with the evidence of each step.
std::string CycleText(const Graph& graph, const std::vector<std::string>& component) {
    // Breadth-first search from the first node, kept inside the component, so the way found is a
    // shortest one through that node. Strong connection guarantees that it comes back.
    const std::set<std::string> members(component.begin(), component.end());
    const std::string& start = component.front();
    std::map<std::string, std::string> cameFrom;
    std::vector<std::string> queue{start};
    std::string last;
    for (std::size_t i = 0; i < queue.size() && last.empty(); ++i) {
        // at() cannot throw here: a member of a component of two or more nodes has an edge to
        // another member.
        for (const auto& [to, edge] : graph.at(queue[i])) {
            if (!members.count(to)) continue;
            if (to == start) {
                last = queue[i];
                break;
            }
            // The first way to a node wins, and a node is queued once. The start never enters
            // cameFrom, which lets the walk back below stop at it.
            if (cameFrom.emplace(to, queue[i]).second) queue.push_back(to);
        }
    }
    std::vector<std::string> path{start};
    // Walks back from the last node and inserts behind the start, so the path ends up in forward
    // order. With start a, last c and c reached from b, it grows from a to a c to a b c.
    for (std::string node = last; node != start; node = cameFrom.at(node)) path.insert(path.begin() + 1, node);
    std::vector<std::string> evidence;
    for (std::size_t i = 0; i < path.size(); ++i) {
        // The modulo closes the ring: the last node's evidence is its include of the first.
        evidence.push_back(graph.at(path[i]).at(path[(i + 1) % path.size()]).evidence);
    }
    path.push_back(start);
    return Joined(path, " -> ") + " (" + Joined(evidence, ", ") + ")";
}

}  // namespace

Rules ParseRules(const std::string& text) {
    Rules rules;
    std::set<std::string> folders;
    auto addFolder = [&folders](const std::string& folder, int number) {
        // One set serves both layer and free lines, so a folder cannot be listed as both. A slash
        // is refused because Run ranks top folders only.
        if (folder.empty() || folder.find('/') != std::string::npos || !folders.insert(folder).second) {
            throw std::invalid_argument("layering rules line " + std::to_string(number) + ": bad or repeated folder '" +
                                        folder + "'");
        }
    };
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Blank and comment lines are counted too, so the number in an error matches the rules
        // file.
        ++number;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        // Reads what the >> calls before it have left, so it has to be called after them. It keeps
        // the spacing inside a reason and trims only its ends.
        auto rest = [&words] {
            std::string remainder;
            std::getline(words, remainder);
            return Trimmed(remainder);
        };
        auto missing = [number](const char* what) {
            return std::invalid_argument("layering rules line " + std::to_string(number) + ": missing " + what);
        };
        if (keyword == "layer" || keyword == "free") {
            std::string folder;
            words >> folder;
            // "layer platform foundation" is refused rather than read as one folder with a reason.
            // A missing folder passes here and fails in addFolder as an empty one.
            if (!rest().empty()) throw std::invalid_argument("layering rules line " + std::to_string(number) + ": one folder per line");
            addFolder(folder, number);
            (keyword == "layer" ? rules.layers : rules.free).push_back(folder);
        } else if (keyword == "root") {
            Root root;
            words >> root.prefix;
            root.reason = rest();
            if (root.prefix.empty()) throw missing("the root's path");
            // The path check comes first, so "root app/main.cpp" is reported for its reason and a
            // bare "root" for its path.
            if (root.reason.empty()) throw missing("the reason");
            rules.roots.push_back(root);
        } else if (keyword == "allow") {
            Allowance allowance;
            words >> allowance.file >> allowance.included;
            allowance.reason = rest();
            if (allowance.file.empty() || allowance.included.empty()) throw missing("the file or the included file");
            if (allowance.reason.empty()) throw missing("the reason");
            // back() needs the emptiness check above. Run compares allow paths for equality, so a
            // folder could never match an include.
            if (allowance.included.back() == '/' || allowance.file.back() == '/') {
                throw std::invalid_argument("layering rules line " + std::to_string(number) +
                                            ": an allow line names one file and one included file, not a folder");
            }
            rules.allowed.push_back(allowance);
        } else if (keyword == "cycle") {
            KnownCycle cycle;
            std::string word;
            std::vector<std::string> reason;
            while (words >> word) {
                // Words with a slash are folders until the first word without one; from there on
                // everything is reason, slashes included. In "cycle economy/world economy/items
                // items grant", the reason starts at the second "items".
                if (reason.empty() && word.find('/') != std::string::npos) {
                    cycle.folders.push_back(word);
                } else {
                    reason.push_back(word);
                }
            }
            cycle.reason = Joined(reason, " ");
            if (cycle.folders.size() < 2) throw missing("two folders or more");
            if (cycle.reason.empty()) throw missing("the reason");
            for (const std::string& folder : cycle.folders) {
                // Both must hold because the graph links only subfolders of one top folder: "a/b
                // c/d" fails on the top folder, "a/b/c" on its two slashes.
                if (TopFolder(folder) != TopFolder(cycle.folders.front()) ||
                    std::count(folder.begin(), folder.end(), '/') != 1) {
                    throw std::invalid_argument("layering rules line " + std::to_string(number) +
                                                ": a cycle's folders are subfolders of one top folder");
                }
            }
            // Cycles returns sorted components, so the order written in the rules file must not
            // matter to the comparison in Run.
            std::sort(cycle.folders.begin(), cycle.folders.end());
            rules.cycles.push_back(cycle);
        } else {
            throw std::invalid_argument("layering rules line " + std::to_string(number) + ": unknown keyword '" +
                                        keyword + "'");
        }
    }
    if (rules.layers.empty()) throw std::invalid_argument("layering rules: no layer");
    return rules;
}

Rules LoadRules(const fs::path& file) {
    std::ifstream in(file);
    // An unreadable file throws the same exception type as a bad rule. An empty one gets through
    // and is refused by ParseRules for having no layer.
    if (!in) throw std::invalid_argument("layering rules: cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRules(text.str());
}

Result Run(const fs::path& tree, const Rules& rules) {
    // Free folders sit above every layer: anything may include downward into the game, nothing
    // in the game may reach them.
    std::map<std::string, std::size_t> rank;
    // The rank is the position in the list: with platform, foundation, economy and ui they are 0
    // to 3, and the free folders share 4.
    for (std::size_t i = 0; i < rules.layers.size(); ++i) rank[rules.layers[i]] = i;
    for (const std::string& folder : rules.free) rank[folder] = rules.layers.size();

    std::vector<std::string> files;
    // Free folders are not walked: nothing they include can be a fault.
    for (const std::string& layer : rules.layers) {
        const fs::path folder = tree / layer;
        // A layer may be listed without existing in the tree; walking it would throw.
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                // Relative paths with forward slashes compare as text with the paths of the rules
                // on each platform.
                files.push_back(entry.path().lexically_relative(tree).generic_string());
            }
        }
    }
    // The directory walk has no fixed order; sorting gives the faults a stable one and also orders
    // the headers in definedIn.
    std::sort(files.begin(), files.end());
    std::map<std::string, SourceFile> sources;
    std::map<std::string, std::vector<std::string>> definedIn;  // class name -> headers, sorted
    for (const std::string& file : files) {
        SourceFile& source = sources[file] = Read(tree, file);
        for (const std::string& name : source.definitions) definedIn[name].push_back(file);
    }

    Result result;
    std::vector<bool> used(rules.allowed.size(), false);
    std::set<std::string> rootUsed;
    Graph graph;
    for (const std::string& file : files) {
        const SourceFile& source = sources.at(file);
        const std::string from = TopFolder(file);
        // A copy, because the declarations that point upward are added to it.
        std::vector<Reference> references = source.includes;
        // A declared class counts as an include of its header when no header of this layer or a
        // lower one defines a class of that name.
        for (const auto& [line, name] : source.declarations) {
            const auto defined = definedIn.find(name);
            if (defined == definedIn.end()) continue;
            const std::string* lowest = nullptr;
            for (const std::string& header : defined->second) {
                // The strict comparison keeps the first header by path among equal ranks. With
                // Object defined in both platform and ui, platform is the lowest, so declaring it
                // in foundation adds no reference.
                if (!lowest || rank.at(TopFolder(header)) < rank.at(TopFolder(*lowest))) lowest = &header;
            }
            if (rank.at(TopFolder(*lowest)) > rank.at(from)) references.push_back({line, *lowest, name});
        }
        std::sort(references.begin(), references.end(),
                  [](const Reference& a, const Reference& b) { return a.line < b.line; });
        for (const auto& [line, macro] : source.hidden) {
            // Reported for root files as well, since the target is unknown and no rule can excuse
            // it.
            result.faults.push_back(file + ":" + std::to_string(line) + ": includes through the macro " + macro +
                                    ", which is not defined in this file as a path");
        }
        const Root* root = nullptr;
        for (const Root& candidate : rules.roots) {
            // The last matching root line wins, and only that one is marked as used.
            // "economy/world/Controller." covers Controller.cpp and Controller.h but not
            // ControllerView.cpp.
            if (StartsWith(file, candidate.prefix)) root = &candidate;
        }
        for (const Reference& reference : references) {
            const std::string to = TopFolder(reference.path);
            // This comes before the rank test, which skips references within one top folder.
            // Declarations are left out, so they cannot form a cycle.
            if (reference.declared.empty() && to == from && Subfolder(reference.path) != Subfolder(file)) {
                // emplace keeps the edge already there; files and references come in order, so the
                // evidence is the first include.
                graph[Subfolder(file)].emplace(Subfolder(reference.path), Edge{file + ":" + std::to_string(reference.line)});
            }
            const auto target = rank.find(to);
            // Unlisted folders have no rank and are ignored; an equal or lower rank is a permitted
            // direction.
            if (target == rank.end() || target->second <= rank.at(from)) continue;
            // A root wires every layer of the game, never the tests.
            const std::string what = reference.declared.empty() ? "includes " + reference.path
                                                                : "declares class " + reference.declared + " of " + reference.path;
            const std::string where = file + ":" + std::to_string(reference.line) + ": " + what;
            // Free folders have the rank layers.size(), so this bound keeps a root from excusing
            // an include of test code.
            if (root && target->second < rules.layers.size()) {
                rootUsed.insert(root->prefix);
                result.excused.push_back(where);
                continue;
            }
            bool allowed = false;
            // The loop runs on after a match, so a repeated allow line is marked used as well and
            // is reported only as shadowed.
            for (std::size_t i = 0; i < rules.allowed.size(); ++i) {
                if (rules.allowed[i].file == file && rules.allowed[i].included == reference.path) {
                    used[i] = true;
                    allowed = true;
                }
            }
            if (allowed) {
                result.excused.push_back(where);
                continue;
            }
            result.faults.push_back(where + " (" + to + " is above " + from + ")");
        }
    }

    std::vector<bool> cycleUsed(rules.cycles.size(), false);
    for (const std::vector<std::string>& component : Cycles(graph)) {
        bool known = false;
        for (std::size_t i = 0; i < rules.cycles.size(); ++i) {
            // Only the exact set of folders matches. A known cycle that gained a folder is
            // reported as a new cycle, and its rule as unused.
            if (rules.cycles[i].folders == component) known = cycleUsed[i] = true;
        }
        if (!known) result.faults.push_back("cycle in " + TopFolder(component.front()) + " among " + Joined(component, " ") + ": " +
                                                CycleText(graph, component));
    }

    for (std::size_t i = 0; i < rules.allowed.size(); ++i) {
        if (!used[i]) result.faults.push_back("allow " + rules.allowed[i].file + " " + rules.allowed[i].included + " is not used");
    }
    for (const Root& root : rules.roots) {
        if (!rootUsed.count(root.prefix)) result.faults.push_back("root " + root.prefix + " is not used");
    }
    for (std::size_t i = 0; i < rules.cycles.size(); ++i) {
        if (!cycleUsed[i]) result.faults.push_back("cycle " + Joined(rules.cycles[i].folders, " ") + " is not used");
    }
    for (std::size_t i = 0; i < rules.allowed.size(); ++i) {
        const Allowance& allowance = rules.allowed[i];
        const std::string line = "allow " + allowance.file + " " + allowance.included;
        for (const Root& root : rules.roots) {
            // A root is tried before the allow lines, so an upward include between layers in such
            // a file never reaches its allow line, which then also shows up as not used.
            if (StartsWith(allowance.file, root.prefix)) result.faults.push_back(line + " is shadowed by root " + root.prefix);
        }
        // Looking only at earlier lines reports the repeat and not the first, and the break limits
        // it to one fault for each repeated line.
        for (std::size_t j = 0; j < i; ++j) {
            if (rules.allowed[j].file == allowance.file && rules.allowed[j].included == allowance.included) {
                result.faults.push_back(line + " is shadowed by an earlier allow line");
                break;
            }
        }
    }
    for (const Allowance& allowance : rules.allowed) {
        // Both names are tested, so one allow line can give two faults here, besides the one for
        // not being used.
        for (const std::string& named : {allowance.file, allowance.included}) {
            if (!fs::is_regular_file(tree / named)) {
                result.faults.push_back("allow " + allowance.file + " " + allowance.included + ": " + named +
                                        " is not a file of the tree");
            }
        }
    }
    return result;
}

std::vector<std::string> Check(const fs::path& tree, const Rules& rules) { return Run(tree, rules).faults; }

}  // namespace LayeringCheck

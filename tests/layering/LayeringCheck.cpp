#include "tests/layering/LayeringCheck.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>

namespace LayeringCheck {

namespace fs = std::filesystem;

namespace {

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string TopFolder(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

bool IsSource(const fs::path& file) {
    static const std::set<std::string> extensions{".h", ".hpp", ".cpp", ".cc", ".inl", ".ipp"};
    return extensions.count(file.extension().string()) > 0;
}

struct Include {
    int line = 0;
    std::string path;
};

std::vector<Include> IncludesOf(const fs::path& file) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*[<"]([^">]+)[">])");
    std::vector<Include> found;
    std::ifstream in(file);
    std::string line;
    int number = 0;
    std::smatch match;
    while (std::getline(in, line)) {
        ++number;
        if (std::regex_search(line, match, includeLine)) found.push_back({number, match[1].str()});
    }
    return found;
}

}  // namespace

Rules ParseRules(const std::string& text) {
    Rules rules;
    std::set<std::string> folders;
    auto addFolder = [&folders](const std::string& folder, int number) {
        if (folder.empty() || folder.find('/') != std::string::npos || !folders.insert(folder).second) {
            throw std::invalid_argument("layering rules line " + std::to_string(number) + ": bad or repeated folder '" +
                                        folder + "'");
        }
    };
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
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
            if (!rest().empty()) throw std::invalid_argument("layering rules line " + std::to_string(number) + ": one folder per line");
            addFolder(folder, number);
            (keyword == "layer" ? rules.layers : rules.free).push_back(folder);
        } else if (keyword == "root") {
            Root root;
            words >> root.prefix;
            root.reason = rest();
            if (root.prefix.empty()) throw missing("the root's path");
            if (root.reason.empty()) throw missing("the reason");
            rules.roots.push_back(root);
        } else if (keyword == "allow") {
            Allowance allowance;
            words >> allowance.file >> allowance.prefix;
            allowance.reason = rest();
            if (allowance.file.empty() || allowance.prefix.empty()) throw missing("the file or the included path");
            if (allowance.reason.empty()) throw missing("the reason");
            rules.allowed.push_back(allowance);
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
    if (!in) throw std::invalid_argument("layering rules: cannot read " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    return ParseRules(text.str());
}

std::vector<std::string> Check(const fs::path& tree, const Rules& rules) {
    // Free folders sit above every layer: anything may include downward into the game, nothing
    // in the game may reach them.
    std::map<std::string, std::size_t> rank;
    for (std::size_t i = 0; i < rules.layers.size(); ++i) rank[rules.layers[i]] = i;
    for (const std::string& folder : rules.free) rank[folder] = rules.layers.size();

    std::vector<std::string> files;
    for (const std::string& layer : rules.layers) {
        const fs::path folder = tree / layer;
        if (!fs::is_directory(folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file() && IsSource(entry.path())) {
                files.push_back(entry.path().lexically_relative(tree).generic_string());
            }
        }
    }
    std::sort(files.begin(), files.end());

    std::vector<std::string> faults;
    std::vector<bool> used(rules.allowed.size(), false);
    for (const std::string& file : files) {
        const bool isRoot = std::any_of(rules.roots.begin(), rules.roots.end(),
                                        [&file](const Root& root) { return StartsWith(file, root.prefix); });
        const std::string from = TopFolder(file);
        for (const Include& include : IncludesOf(tree / file)) {
            const std::string to = TopFolder(include.path);
            const auto target = rank.find(to);
            if (target == rank.end() || target->second <= rank.at(from)) continue;
            // A root wires every layer of the game, never the tests.
            if (isRoot && target->second < rules.layers.size()) continue;
            bool allowed = false;
            for (std::size_t i = 0; i < rules.allowed.size(); ++i) {
                if (rules.allowed[i].file == file && StartsWith(include.path, rules.allowed[i].prefix)) {
                    used[i] = true;
                    allowed = true;
                }
            }
            if (!allowed) {
                faults.push_back(file + ":" + std::to_string(include.line) + ": includes " + include.path + " (" + to +
                                 " is above " + from + ")");
            }
        }
    }
    for (std::size_t i = 0; i < rules.allowed.size(); ++i) {
        if (!used[i]) faults.push_back("allow " + rules.allowed[i].file + " " + rules.allowed[i].prefix + " is not used");
    }
    return faults;
}

}  // namespace LayeringCheck

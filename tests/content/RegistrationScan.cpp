/*
 * Finds ENGINE_REFLECT blocks by reading source text and compares their types with a list of
 * registered spellings. Blocks() collects the files, and FileBlocks() takes each one as a list of
 * lines with the comments cut out and matches them against patterns. A #define whose body holds a
 * block is remembered, and a later line that uses it gives the block's type with the arguments put
 * in. Unregistered() then compares both sides after Normalised() has evened out the spelling.
 */
#include "tests/content/RegistrationScan.h"

#include "platform/runtime/Reflection.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace RegistrationScan {

namespace {

// A file that cannot be opened gives an empty text, and so no blocks. Binary mode leaves a \r
// before a line break as it is; Trim() takes it off the pieces it gets.
std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Comments become spaces (line breaks kept); string and character literals are kept whole.
std::string WithoutComments(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const std::size_t start = i;
            for (++i; i < text.size() && text[i] != c; ++i) {
                if (text[i] == '\\') ++i;
            }
            // The inner loop stops on the closing quote, hence the + 1: a literal from index 5 to
            // 8 is 4 characters long. For a literal that is never closed, append() stops at the
            // end of the text.
            out.append(text, start, i - start + 1);
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The inner loop stopped on the line break, so it is put back here. Without it the
            // next line would be joined to this one, and the patterns, which are anchored to the
            // line start, would miss a block there.
            if (i < text.size()) out.push_back('\n');
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            for (i += 2; i + 1 < text.size() && !(text[i] == '*' && text[i + 1] == '/'); ++i) {
                if (text[i] == '\n') out.push_back('\n');
            }
            ++i;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r\\");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\\");
    return text.substr(first, last - first + 1);
}

// Splits macro arguments at the commas outside brackets.
std::vector<std::string> Arguments(const std::string& text) {
    // Arguments are later matched to parameters by position, so a comma inside brackets must not
    // split: "Row<int, float>, Base" gives "Row<int, float>" and "Base". An empty last piece is
    // dropped, which makes an empty text give no arguments at all.
    std::vector<std::string> args;
    std::string current;
    int depth = 0;
    for (char c : text) {
        if (c == '<' || c == '(' || c == '[') ++depth;
        if (c == '>' || c == ')' || c == ']') --depth;
        if (c == ',' && depth == 0) {
            args.push_back(Trim(current));
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    if (!Trim(current).empty()) args.push_back(Trim(current));
    return args;
}

const std::regex kBlock(R"(^\s*ENGINE_REFLECT\((.*)\)\s*\{)");
const std::regex kDefine(R"(^\s*#\s*define\s+(\w+)\(([^)]*)\))");

struct Macro {
    std::vector<std::string> parameters;
    std::vector<std::string> types;  // block types, in terms of the parameters
};

std::vector<std::string> FileBlocks(const std::string& source) {
    const std::vector<std::string> lines = Lines(WithoutComments(source));
    std::vector<std::string> types;
    std::map<std::string, Macro> macros;
    std::smatch match;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        // Most lines hold neither a block, a #define nor a use of a helper macro.
        if (macros.empty() && line.find("ENGINE_REFLECT") == std::string::npos && line.find('#') == std::string::npos) {
            continue;
        }
        if (std::regex_search(line, match, kDefine)) {
            const std::string name = match[1];
            Macro macro;
            macro.parameters = Arguments(match[2]);
            // The body: the rest of the #define line and its continuation lines.
            std::string body = match.suffix();
            // This loop moves the outer index on, so the lines of the macro's body are not read
            // again as blocks of their own. Otherwise "Shop::T", with the parameter still in it,
            // would be listed as a type.
            for (;;) {
                std::smatch inner;
                if (std::regex_search(body, inner, kBlock)) macro.types.push_back(Trim(inner[1]));
                const std::string& current = lines[i];
                if (current.empty() || current.back() != '\\' || i + 1 >= lines.size()) break;
                body = lines[++i];
            }
            if (!macro.types.empty()) macros[name] = macro;
            continue;
        }
        if (std::regex_search(line, match, kBlock)) {
            types.push_back(Trim(match[1]));
            continue;
        }
        for (const auto& [name, macro] : macros) {
            const std::regex use("^\\s*" + name + "\\((.*)\\)\\s*;?\\s*$");
            std::smatch call;
            if (!std::regex_search(line, call, use)) continue;
            const std::vector<std::string> args = Arguments(call[1]);
            for (std::string type : macro.types) {
                for (std::size_t p = 0; p < macro.parameters.size() && p < args.size(); ++p) {
                    // The word boundaries keep a parameter from matching inside a longer name.
                    // With the parameters T and Base, TELLER(EnterTeller, Teller) turns "Shop::T"
                    // into "Shop::EnterTeller".
                    type = std::regex_replace(type, std::regex("\\b" + macro.parameters[p] + "\\b"), args[p]);
                }
                types.push_back(type);
            }
        }
    }
    return types;
}

}  // namespace

std::vector<Block> Blocks(const std::filesystem::path& root, const std::vector<std::string>& folders) {
    std::vector<Block> blocks;
    for (const std::string& folder : folders) {
        std::vector<std::filesystem::path> files;
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        for (const auto& path : files) {
            const std::string rel = std::filesystem::relative(path, root).generic_string();
            for (std::string& type : FileBlocks(Read(path))) blocks.push_back(Block{rel, std::move(type)});
        }
    }
    return blocks;
}

std::string Normalised(std::string spelling) {
    // White space goes first, so that a "::" behind leading blanks is still found at the start.
    // "::Shop::Row<int, float>" becomes "Shop::Row<int,float>". The unsigned char matters because
    // isspace() is not defined for negative values.
    std::erase_if(spelling, [](unsigned char c) { return std::isspace(c); });
    if (spelling.starts_with("::")) spelling.erase(0, 2);
    return spelling;
}

std::vector<std::string> Unregistered(const std::vector<Block>& blocks, const std::vector<std::string>& registered) {
    std::set<std::string> known;
    for (const std::string& spelling : registered) known.insert(Normalised(spelling));
    std::vector<std::string> missing;
    for (const Block& block : blocks) {
        if (!known.count(Normalised(block.type))) {
            missing.push_back(block.file + ": ENGINE_REFLECT(" + block.type +
                              ") is registered by no registration function (add ENGINE_REGISTER to its folder's)");
        }
    }
    return missing;
}

}  // namespace RegistrationScan

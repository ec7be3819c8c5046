/*
 * Turns std::type_index values into dotted, readable names and remembers them. A query looks for a
 * registered override first, then for a cached name, and otherwise demangles the compiler's name
 * and rewrites it by text replacement. One mutex guards both maps and stays held while a name is
 * derived. Registering an override leaves the cached name in place, which is harmless because
 * overrides are consulted first.
 */
#include "platform/runtime/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace Engine {

namespace {

struct TypeNameTable {
    std::mutex mutex;
    std::unordered_map<std::type_index, std::string> overrides;
    std::unordered_map<std::type_index, std::string> derived;
};

TypeNameTable& Table() {
    static TypeNameTable table;
    return table;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    // __cxa_demangle hands back a malloc'ed buffer, hence std::free as the deleter; on failure the
    // mangled name is returned as it is.
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    if (status != 0 || !text) return mangled;
    return text.get();
}

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    std::size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains `from` cannot loop
        // forever.
        at += to.size();
    }
}

}  // namespace

std::string DottedTypeName(std::string_view demangled) {
    std::string text(demangled);
    // The library's string types spell out their traits and allocator; nobody wants to read that
    // in a log tag.
    ReplaceAll(text, "std::__cxx11::basic_string<char, std::char_traits<char>, std::allocator<char> >",
               "std::string");
    ReplaceAll(text, "std::basic_string<char, std::char_traits<char>, std::allocator<char> >", "std::string");
    ReplaceAll(text, "std::basic_string_view<char, std::char_traits<char> >", "std::string_view");
    ReplaceAll(text, "(anonymous namespace)::", "");
    ReplaceAll(text, "std::__cxx11::", "std::");
    ReplaceAll(text, "std::__1::", "std::");
    // Has to follow the replacements above, whose patterns still contain "::".
    ReplaceAll(text, "::", ".");
    ReplaceAll(text, " >", ">");
    return text;
}

// The result is a view into `fullName`, which must outlive it. In
// "Tolvane.SingletonMono<Vesk.World>" the first dot sets start to 8; the second lies at depth 1
// and is ignored.
std::string_view ShortNameOf(std::string_view fullName) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<' || c == '(' || c == '[') {
            ++depth;
        } else if (c == '>' || c == ')' || c == ']') {
            if (depth > 0) --depth;
        } else if (c == '.' && depth == 0) {
            start = i + 1;
        }
    }
    return fullName.substr(start);
}

std::string TypeNameOf(std::type_index type) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    if (auto found = table.overrides.find(type); found != table.overrides.end()) return found->second;
    if (auto found = table.derived.find(type); found != table.derived.end()) return found->second;
    std::string name = DottedTypeName(Demangle(type.name()));
    table.derived.emplace(type, name);
    return name;
}

std::string ShortTypeNameOf(std::type_index type) {
    return std::string(ShortNameOf(TypeNameOf(type)));
}

void RegisterTypeName(std::type_index type, std::string fullName) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.overrides[type] = std::move(fullName);
}

}  // namespace Engine

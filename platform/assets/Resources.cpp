/*
 * Turns resource names into live data assets. A load checks the name, maps it to a JSON file below
 * the root, picks a class, creates the object, enters it in the asset table and only then fills
 * its fields. Reading a field can call LoadAsset again for a referenced asset, so loads nest, and
 * the table entry made beforehand is what ends a cycle. The root and the table sit in one
 * process-wide state, and changing the root affects only names that are not loaded yet.
 */
#include "platform/assets/Resources.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/runtime/TypeName.h"

namespace Engine {

namespace {

const std::filesystem::path kDefaultRoot = "content/resources";

struct ResourceState {
    std::filesystem::path root = kDefaultRoot;
    // The root with its links resolved, worked out once per root (it costs a system call for
    // every part of the absolute path); empty until a file is first checked.
    std::filesystem::path realRoot;
    // The table owns the assets, and callers hold plain pointers into it. The transparent
    // comparator lets a string_view be looked up without building a string first.
    std::map<std::string, std::unique_ptr<Asset>, std::less<>> assets;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

// Why the name cannot be used, or empty when it can.
std::string NameProblem(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.front() == '/') return "absolute names are not allowed";
    if (name.find('\\') != std::string_view::npos) return "backslashes are not allowed";
    if (name.find('\0') != std::string_view::npos) return "NUL characters are not allowed";
    std::size_t start = 0;
    // The <= gives a trailing slash one more round: for "Man/" the first part ends at 3, start
    // becomes 4, which equals the size, and the empty part found there is refused. For "Man" start
    // also becomes 4, but that is past the size of 3 and the loop ends.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty()) return "empty name parts are not allowed";
        if (part == "." || part == "..") return "\".\" and \"..\" are not allowed";
        start = end + 1;
    }
    return {};
}

// Compares whole path parts rather than characters, so "/a/resources2" is not within
// "/a/resources". A path equal to the root counts as within it.
bool Within(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}

const std::filesystem::path& RealRoot(ResourceState& state) {
    if (state.realRoot.empty()) {
        std::error_code error;
        state.realRoot = std::filesystem::weakly_canonical(state.root, error);
        // When the links cannot be resolved, the plain absolute form stands in, so the later
        // comparison still has a root to work with.
        if (error) state.realRoot = std::filesystem::absolute(state.root, error).lexically_normal();
    }
    return state.realRoot;
}

// Whether a part of the name below the root is a symbolic link (only then can it lead outside).
bool PassesThroughALink(const std::filesystem::path& root, std::string_view name) {
    // Links in the root itself are not looked at, because they are part of where the root is. For
    // "Man/Boosters" the paths tested are <root>/Man and <root>/Man/Boosters.json.
    std::filesystem::path path = root;
    std::size_t start = 0;
    while (start < name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string part(name.substr(start, end - start));
        // The last part names the file, so the extension must be added before asking whether it is
        // a link.
        if (end == name.size()) part += ".json";
        path /= part;
        std::error_code error;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return true;
        start = end + 1;
    }
    return false;
}

// The file of a valid name; `escapes` tells whether it leaves the root through a link.
std::filesystem::path FileOf(std::string_view name, bool& escapes) {
    ResourceState& state = State();
    std::filesystem::path file = state.root / (std::string(name) + ".json");
    escapes = false;
    std::error_code error;
    // A missing file leaves `escapes` false; both callers then find no regular file there. The
    // costly resolving of the real path is left for names that do contain a link.
    if (!std::filesystem::exists(file, error)) return file;
    if (!PassesThroughALink(state.root, name)) return file;
    const auto realFile = std::filesystem::weakly_canonical(file, error);
    // A path that cannot be resolved is treated as leaving the root.
    if (error || !Within(realFile, RealRoot(state))) escapes = true;
    return file;
}

// Picks the class to create, or logs the reason and gives null. Null content stands for an
// unreadable file and takes the same path as content without a "type": the requested class is
// used. A named type wins over the requested one and is not compared with it here; Load<T> does
// that with its cast.
const ClassInfo* AssetClass(const nlohmann::json* content, std::type_index requested, const std::string& file) {
    const ClassInfo* info = nullptr;
    if (content && content->is_object() && content->contains("type")) {
        const nlohmann::json& type = (*content)["type"];
        if (!type.is_string()) {
            Log::Error(fmt::format("{}: \"type\" must be the text of a class name", file));
            return nullptr;
        }
        const auto name = type.get<std::string>();
        info = Reflection::FindByName(name);
        if (!info) {
            Log::Error(fmt::format("{}: the type \"{}\" is not a registered class", file, name));
            return nullptr;
        }
        if (!info->IsAssignableTo(typeid(Asset))) {
            Log::Error(fmt::format("{}: the type \"{}\" is not a data asset class", file, name));
            return nullptr;
        }
    } else {
        info = Reflection::Find(requested);
        if (!info || !info->IsAssignableTo(typeid(Asset))) {
            Log::Error(fmt::format("{}: names no type, and {} is not a registered data asset class", file,
                                   TypeNameOf(requested)));
            return nullptr;
        }
        if (!info->CanCreate()) {
            Log::Error(fmt::format("{}: names no type, and {} cannot be made (it has no factory)", file,
                                   info->FullName()));
            return nullptr;
        }
        return info;
    }
    if (!info->CanCreate()) {
        Log::Error(fmt::format("{}: {} cannot be made (it has no factory)", file, info->FullName()));
        return nullptr;
    }
    return info;
}

std::string LastPart(std::string_view name) {
    const auto slash = name.rfind('/');
    return std::string(slash == std::string_view::npos ? name : name.substr(slash + 1));
}

}  // namespace

Asset* Resources::LoadAsset(std::string_view name, std::type_index requested) {
    ResourceState& state = State();
    // Only names that passed the checks below get into the table, so a hit needs neither the
    // checks nor the disk. The requested type plays no part in a hit.
    if (auto found = state.assets.find(name); found != state.assets.end()) return found->second.get();

    if (const std::string problem = NameProblem(name); !problem.empty()) {
        Log::Error(fmt::format("Resources: cannot load \"{}\": {}", name, problem));
        return nullptr;
    }
    bool escapes = false;
    const std::filesystem::path path = FileOf(name, escapes);
    const std::string file = path.string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
    if (escapes) {
        Log::Error(fmt::format("Resources: cannot load \"{}\": the file lies outside the resources folder", name));
        return nullptr;
    }

    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json content;
    bool readable = true;
    // This catches a file that could not be opened. An empty file gets past it and is reported by
    // the parser as invalid JSON.
    if (!in) {
        Log::Error(fmt::format("{}: the file cannot be read", file));
        readable = false;
    } else {
        try {
            content = nlohmann::json::parse(text.str());
        } catch (const nlohmann::json::exception& e) {
            Log::Error(fmt::format("{}: not valid JSON: {}", file, e.what()));
            readable = false;
        }
    }
    if (readable && !content.is_object()) {
        Log::Error(fmt::format("{}: the content must be a JSON object", file));
        readable = false;
    }

    // Unreadable content is passed as null, so the asset is still made, with its defaults, if the
    // requested class allows it.
    const ClassInfo* info = AssetClass(readable ? &content : nullptr, requested, file);
    if (!info) return nullptr;
    std::unique_ptr<Asset> owned;
    try {
        owned = info->Create<Asset>();
    } catch (const std::exception& e) {
        Log::Error(fmt::format("{}: {} cannot be made: {}", file, info->FullName(), e.what()));
        return nullptr;
    }
    Asset* asset = owned.get();
    asset->SetName(LastPart(name));
    Detail::AssetAccess::SetResourceName(*asset, std::string(name));
    // Registered before its fields are read, so that references back to it (cycles) find it.
    state.assets.emplace(std::string(name), std::move(owned));

    if (readable) {
        // References found in the fields come back through LoadAsset, each file being read with a
        // context of its own so that errors name the right file.
        AssetReadContext context(file, [](const std::string& other, std::type_index type) {
            return LoadAsset(other, type);
        });
        for (const auto& [key, value] : content.items()) {
            if (key == "type") continue;
            if (key == "fields") {
                AssetValues::ReadFields(value, InstancePtr(asset), *info, context);
            } else {
                context.Error(fmt::format("unknown top-level key \"{}\" (expected \"type\" and \"fields\")", key));
            }
        }
    }
    // Enabled only after the fields are set, also when the file was unreadable. If A refers to B
    // and B back to A, B is enabled first, while A is still being filled.
    asset->Enable();
    return asset;
}

// Logs nothing and does not open the file, so a true result does not promise that the content will
// load.
bool Resources::Exists(std::string_view name) {
    if (!NameProblem(name).empty()) return false;
    bool escapes = false;
    const std::filesystem::path path = FileOf(name, escapes);
    std::error_code error;
    return !escapes && std::filesystem::is_regular_file(path, error);
}

void Resources::SetRoot(const std::filesystem::path& root) {
    State().root = root;
    // Without this, links would go on being checked against the previous root.
    State().realRoot.clear();
}

const std::filesystem::path& Resources::Root() { return State().root; }

void Resources::ResetForTests() {
    ResourceState& state = State();
    // Separate passes, so that every asset is disabled before the first one is killed, and all are
    // killed before the memory goes. Pointers handed out by earlier loads are dangling afterwards.
    for (auto& [name, asset] : state.assets) asset->Disable();
    for (auto& [name, asset] : state.assets) Engine::Detail::ObjectAccess::Kill(*asset);
    state.assets.clear();
    state.root = kDefaultRoot;
    state.realRoot.clear();
}

void Resources::ReportWrongType(std::string_view name, const Asset& asset, std::type_index wanted) {
    Log::Error(fmt::format("Resources: \"{}\" is a {}, not a {}", name, asset.TypeFullName(), TypeNameOf(wanted)));
}

}  // namespace Engine

#pragma once
// Resources: data assets loaded by resource name from the resources folder.
//
// The resource name "Localization/Keys" is the file <root>/Localization/Keys.json. Its content:
//
//     {"type": "Vesk.World", "fields": {"dataName": "man.dat", "boosterManager": "Man/Boosters"}}
//
// - "type" (optional) is the full dotted name of the asset's class (platform/runtime/TypeName.h);
//   without it the asset is of the class that Load<T> asks for. Either way the class must be
//   registered in the reflection registry as an Engine::Asset with a factory (Asset.h). A named
//   class that is not a T still loads (other assets may refer to it), but Load<T> gives null.
// - "fields" (optional) sets fields by name; see AssetValues.h for what each kind of field takes.
//   Fields the content leaves out keep the defaults of the class's constructor.
//
// Contract:
// - Load<T>(name) loads the asset on first use and returns the same object on every later call,
//   until ResetForTests: the registry owns assets for the whole process. Null when the file does
//   not exist (nothing is logged: callers decide whether that is an error) or when the name or
//   the content's type is unusable (logged on the error channel); null with an error when the
//   asset loaded under that name is not a T.
// - References between assets are resource names resolved while loading; the referenced assets
//   are loaded too. An asset is registered before its fields are read, so cycles resolve to the
//   very same objects.
// - Malformed content is reported on the error channel naming the file and the field, and the
//   game goes on: a field that cannot be read keeps its default; a file that is not valid JSON
//   (or whose top level is not an object) gives an asset of the requested class with all its
//   defaults, when that class can be made.
// - Resource names are confined to the root: absolute names, empty names or parts, "." and ".."
//   parts, backslashes and NUL characters are refused with an error, and so is a name that leaves
//   the root through a symbolic link.
// - The root defaults to "content/resources" below the working directory (the source tree, where
//   the tests and the run script start); the app and tests set it with SetRoot.
// - Main thread only.
#include <filesystem>
#include <string>
#include <string_view>
#include <typeindex>

#include "platform/assets/Asset.h"
#include "platform/assets/AssetValues.h"

namespace Engine {

class Resources {
public:
    Resources() = delete;

    template <class T>
    static T* Load(std::string_view name) {
        static_assert(std::is_base_of_v<Asset, T>, "Resources::Load loads data assets");
        Asset* asset = LoadAsset(name, typeid(T));
        if (!asset) return nullptr;
        T* typed = dynamic_cast<T*>(asset);
        if (!typed) ReportWrongType(name, *asset, typeid(T));
        return typed;
    }

    // The untyped form: the asset is made as `requested` when the content names no type, and is
    // of whatever asset class the content names otherwise.
    static Asset* LoadAsset(std::string_view name, std::type_index requested);

    // True when the name is acceptable and its file exists.
    static bool Exists(std::string_view name);

    static void SetRoot(const std::filesystem::path& root);
    static const std::filesystem::path& Root();

    // Forgets (and ends the liveness of) every loaded asset and restores the default root.
    static void ResetForTests();

private:
    static void ReportWrongType(std::string_view name, const Asset& asset, std::type_index wanted);
};

}  // namespace Engine

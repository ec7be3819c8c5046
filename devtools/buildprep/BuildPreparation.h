#pragma once
// The two build-preparation components and the post-build settings.
// - DisableForBuild: deactivates its own object, so that it is saved inactive into the build.
// - NullifyForBuild: when `target` names an object, resolves the member and writes none into it.
// - PostBuildSettings (data asset "PostBuildSettings"): the iOS entries and the selected one.
//   Select(index) outside the list is refused with the error "Invalid index {0}" (tagged with the
//   class) and keeps the selection. DoPostBuildAndroid(pathToBuiltProject) logs
//   "DoPostBuildAndroid " + the path and "Replace engine classes in vesk.plugin", then moves
//   "<path>/game-library/libs/engine-classes.jar" to
//   "<path>/vesk.plugin/libs/engine-classes.jar", replacing a
//   file there; a missing source logs the error "<source> not exists" and moves nothing. The iOS
//   steps do nothing in this Android build.
#include <filesystem>
#include <typeindex>
#include <optional>
#include <string>
#include <vector>

#include "devtools/buildprep/IBuildPreparation.h"
#include "foundation/binding/DataBinder.h"
#include "platform/assets/Asset.h"
#include "platform/core/Behaviour.h"

class DisableForBuild : public Engine::Behaviour, public IBuildPreparation {
public:
    void PrepareForBuild() override;
};

// "None" of a member's type: an empty value where the type takes one, else the value registered
// for it (RegisterNone<T> for an object reference type Engine::Ref<T>; the engine's scene objects,
// components, images and texts are registered). A member of another type cannot hold none: the
// reflection error reaches the caller and nothing is written.
class NullifyForBuild : public Engine::Behaviour, public IBuildPreparation {
public:
    DataBinder::Member target;
    void PrepareForBuild() override;

    template <class T>
    static void RegisterNone() {
        RegisterNone(typeid(Engine::Ref<T>), Engine::Any(Engine::Ref<T>()));
    }

private:
    static void RegisterNone(std::type_index type, Engine::Any none);
};

class PostBuildSettings : public Engine::Asset {
public:
    struct SettingsIOS {
        std::string name;
        std::string projectPath = "iOS";
        std::string plistOverridesPath = "Assets/Vesk/PostBuild/Info-overrides.plist";
        bool bitcode = false;
        bool objcException = true;
    };
    struct SettingsAndroid {};

    std::vector<SettingsIOS> IOSSettings;
    int selected = 0;

    static PostBuildSettings* Instance();

    const SettingsIOS* Selected() const { return Item(selected); }
    const SettingsIOS* Item(int index) const;
    std::vector<std::string> SettingNames() const;
    void Select(int index);
    void DoPostBuildAndroid(const std::filesystem::path& pathToBuiltProject);
    void OverridePlist(const std::filesystem::path&) {}
    void ProcessXcodeProject(const std::filesystem::path&) {}
    // The folder that holds the game's data folder (content/): the working folder of the tools.
    static std::filesystem::path ProjectPath();
};

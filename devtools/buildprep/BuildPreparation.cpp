/*
 * Carries out steps around a build: components that change their own object or a bound member
 * beforehand, and an asset that holds the post-build settings and moves a library inside the
 * exported Android project. Clearing a member draws on a shared table of empty references keyed by
 * the member's value type, because the boxed value has to match that type.
 */
#include "devtools/buildprep/BuildPreparation.h"

#include <map>
#include <mutex>
#include <system_error>

#include "foundation/logging/Logger.h"
#include "platform/assets/Resources.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

ENGINE_REFLECT(DisableForBuild) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IBuildPreparation>();
}
ENGINE_REFLECT(NullifyForBuild) {
    reflect.Base<Engine::Behaviour>();
    reflect.Implements<IBuildPreparation>();
}
ENGINE_REFLECT(PostBuildSettings) {
    reflect.Base<Engine::Asset>();
    ENGINE_FIELD(selected);
    ENGINE_METHOD(Select);
    reflect.Factory();
}

void DisableForBuild::PrepareForBuild() { sceneObject()->SetActive(false); }

namespace {

std::mutex& NoneMutex() {
    static std::mutex mutex;
    return mutex;
}

// Callers hold NoneMutex for as long as they use the returned map or an iterator into it.
std::map<std::type_index, Engine::Any>& NoneValues() {
    static std::map<std::type_index, Engine::Any> values{
        {typeid(Engine::Ref<Engine::Object>), Engine::Any(Engine::Ref<Engine::Object>())},
        {typeid(Engine::Ref<Engine::SceneObject>), Engine::Any(Engine::Ref<Engine::SceneObject>())},
        {typeid(Engine::Ref<Engine::Component>), Engine::Any(Engine::Ref<Engine::Component>())},
        {typeid(Engine::Ref<Engine::UI::Image>), Engine::Any(Engine::Ref<Engine::UI::Image>())},
        {typeid(Engine::Ref<Engine::UI::Text>), Engine::Any(Engine::Ref<Engine::UI::Text>())},
    };
    return values;
}

}  // namespace

void NullifyForBuild::RegisterNone(std::type_index type, Engine::Any none) {
    std::lock_guard lock(NoneMutex());
    NoneValues()[type] = std::move(none);
}

void NullifyForBuild::PrepareForBuild() {
    if (!target.target) return;
    // Init comes first because the validity check and the type query below ask about the resolved
    // member.
    target.Init();
    if (!target.IsValid()) return;
    Engine::Any none;
    const std::optional<std::type_index> owner = target.TargetType();
    const Engine::ClassInfo* info = owner ? Engine::Reflection::Find(*owner) : nullptr;
    const Engine::MemberInfo* member = info ? info->FindMember(target.member) : nullptr;
    if (member) {
        // The lock ends with this block, so the setter called by SetValue runs without it. A type
        // that is not in the table leaves `none` an empty Any, which is passed on as it is.
        std::lock_guard lock(NoneMutex());
        auto it = NoneValues().find(member->ValueType());
        if (it != NoneValues().end()) none = it->second;
    }
    target.SetValue(none);
}

PostBuildSettings* PostBuildSettings::Instance() {
    return Engine::Resources::Load<PostBuildSettings>("PostBuildSettings");
}

// With two entries, 0 and 1 are accepted while -1 and 2 give null; an empty list gives null even
// for the default selection 0. The pointer refers into IOSSettings, so adding or removing entries
// can invalidate it.
const PostBuildSettings::SettingsIOS* PostBuildSettings::Item(int index) const {
    if (index < 0 || index >= static_cast<int>(IOSSettings.size())) return nullptr;
    return &IOSSettings[static_cast<std::size_t>(index)];
}

std::vector<std::string> PostBuildSettings::SettingNames() const {
    std::vector<std::string> names;
    for (const SettingsIOS& s : IOSSettings) names.push_back(s.name);
    return names;
}

void PostBuildSettings::Select(int index) {
    if (!Item(index)) {
        Logger::Error<PostBuildSettings>("Invalid index {0}", index);
        return;
    }
    selected = index;
}

void PostBuildSettings::DoPostBuildAndroid(const std::filesystem::path& pathToBuiltProject) {
    Logger::Log<PostBuildSettings>("DoPostBuildAndroid {0}", pathToBuiltProject.string());
    Logger::Log<PostBuildSettings>("Replace engine classes in vesk.plugin");
    const std::filesystem::path source = pathToBuiltProject / "game-library" / "libs" / "engine-classes.jar";
    const std::filesystem::path destination = pathToBuiltProject / "vesk.plugin" / "libs" / "engine-classes.jar";
    std::error_code error;
    // Checked before the destination is touched, so a missing source leaves an existing jar in
    // place.
    if (!std::filesystem::is_regular_file(source, error)) {
        Engine::Log::Error(source.string() + " not exists");
        return;
    }
    // These overloads report through `error` instead of throwing, and each call overwrites it. The
    // check at the end therefore sees the result of the rename, which also fails when the folder
    // could not be created.
    std::filesystem::create_directories(destination.parent_path(), error);
    std::filesystem::remove(destination, error);
    std::filesystem::rename(source, destination, error);
    if (error) Engine::Log::Error("DoPostBuildAndroid: " + error.message());
}

std::filesystem::path PostBuildSettings::ProjectPath() {
    return std::filesystem::current_path();
}

/*
 * Turns class names found in JSON assets and on live animators into lines of text for those that
 * cannot be used. Files() walks the resources on disk and Scenes() the animators of the loaded
 * scenes; both have Unfit() look a name up through the caller's `known` and test it against the
 * base class wanted there. Files() checks the asset's own class first and goes on to
 * CheckController() only when that class has passed and is an animator controller. The functions
 * keep no state between calls.
 */
#include "tests/content/ReferenceCheck.h"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/animation/StateMachineBehaviour.h"
#include "platform/assets/Asset.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/runtime/Reflection.h"

namespace ReferenceCheck {

namespace {

using Json = nlohmann::json;

// Why the class cannot serve, or empty when it can.
std::string Unfit(const KnownClass& known, const std::string& type, std::type_index base, const char* role) {
    // The order of the tests matters: the later two use the ClassInfo, so a name without one has
    // to return first. The result starts with the type so that callers can put their own words in
    // front: for an unknown GlobalConfig it is "GlobalConfig, which is not a registered class".
    const Engine::ClassInfo* info = known(type);
    if (!info) return type + ", which is not a registered class";
    if (!info->IsAssignableTo(base)) return type + ", which is not " + std::string(role);
    if (!info->CanCreate()) return type + ", which has no factory";
    return {};
}

void CheckController(const std::string& file, const Json& fields, const KnownClass& known,
                     std::vector<std::string>& errors) {
    const auto layers = fields.find("layers");
    // A controller without a list of layers names no behaviours, so it passes without a line.
    if (layers == fields.end() || !layers->is_array()) return;
    for (const Json& layer : *layers) {
        const std::string layerName = layer.value("name", std::string("?"));
        const auto states = layer.find("states");
        if (states == layer.end() || !states->is_array()) continue;
        for (const Json& state : *states) {
            const auto behaviours = state.find("behaviours");
            if (behaviours == state.end() || !behaviours->is_array()) continue;
            const std::string where = "state '" + layerName + "/" + state.value("name", std::string("?")) + "'";
            for (const Json& behaviour : *behaviours) {
                std::string type;
                if (behaviour.is_string()) type = behaviour.get<std::string>();
                if (behaviour.is_object()) type = behaviour.value("type", std::string());
                const std::string why = Unfit(known, type, typeid(Engine::Animation::StateMachineBehaviour),
                                              "a state machine behaviour");
                if (!why.empty()) errors.push_back(file + ": " + where + " names the state behaviour " + why);
            }
        }
    }
}

std::string PathOf(Engine::Transform* transform) {
    // The walk goes from the object up to the root, so each parent is put in front: Coin, then
    // Row, then Shop gives "Shop/Row/Coin". The slash is left out while the path is still empty,
    // or the result would end in one.
    std::string path;
    for (; transform; transform = transform->parent()) {
        path = transform->sceneObject()->name() + (path.empty() ? "" : "/" + path);
    }
    return path;
}

}  // namespace

std::vector<std::string> Scenes(const KnownClass& known) {
    std::vector<std::string> errors;
    for (Engine::Animation::Animator* animator : Engine::Object::FindObjectsOfType<Engine::Animation::Animator>(true)) {
        const Engine::Animation::RuntimeAnimatorController* controller = animator->runtimeAnimatorController();
        if (!controller) continue;
        const std::string file = controller->resourceName().empty() ? std::string("made by code")
                                                                    : controller->resourceName() + ".json";
        // The layers are read from Source(), while the report names the file of the controller
        // that the animator itself holds.
        const Engine::Animation::RuntimeAnimatorController* source = controller->Source();
        if (!source) continue;
        for (const auto& layer : source->layers) {
            for (const auto& state : layer.states) {
                for (const auto& behaviour : state.behaviours) {
                    const std::string why = Unfit(known, behaviour.type,
                                                  typeid(Engine::Animation::StateMachineBehaviour),
                                                  "a state machine behaviour");
                    if (why.empty()) continue;
                    errors.push_back(PathOf(animator->transform()) + ": state '" + layer.name + "/" + state.name +
                                     "' names the state behaviour " + why + " (controller " + file + ")");
                }
            }
        }
    }
    return errors;
}

const Engine::ClassInfo* Registered(std::string_view fullName) { return Engine::Reflection::FindByName(fullName); }

std::vector<std::string> Files(const std::filesystem::path& root, const KnownClass& known) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting keeps the order of the report stable.
    std::sort(files.begin(), files.end());
    std::vector<std::string> errors;
    for (const auto& path : files) {
        const std::string file = std::filesystem::relative(path, root).generic_string();
        std::ifstream in(path);
        // With exceptions turned off, broken JSON gives a discarded value. That is not an object,
        // so the next test reports it with the same line as a missing "type".
        const Json json = Json::parse(in, nullptr, false);
        if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
            errors.push_back(file + ": no \"type\" names the asset's class");
            continue;
        }
        const std::string type = json["type"].get<std::string>();
        const std::string why = Unfit(known, type, typeid(Engine::Asset), "a data asset");
        if (!why.empty()) {
            errors.push_back(file + ": the asset's class " + why);
            continue;
        }
        const auto fields = json.find("fields");
        if (fields != json.end() && fields->is_object() &&
            known(type)->IsAssignableTo(typeid(Engine::Animation::RuntimeAnimatorController))) {
            CheckController(file, *fields, known, errors);
        }
    }
    return errors;
}

}  // namespace ReferenceCheck

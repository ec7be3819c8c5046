#pragma once
// ReferenceCheck: the classes that the resource files name by type, looked up as the game looks
// them up.
//
// Files() reads every JSON file below the resources root and gives one line per reference that
// does not resolve, naming the file, the object and the reference:
// - the file's "type": a class that is known, has a factory and is a data asset;
// - in an animator controller, every state behaviour of every state ("Base Layer/Idle"): a class
//   that is known, has a factory and is a state machine behaviour (given as a type text or as an
//   object with "type").
// Scenes() does the same for the state behaviours of every animator in the loaded scenes (inactive
// objects too), naming the object's path and its controller's resource file.
// Classes are looked up through `known` (Registered() asks the reflection registry), so that a
// test can leave a registration out on purpose and see the check name what then breaks.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class ClassInfo;
}

namespace ReferenceCheck {

using KnownClass = std::function<const Engine::ClassInfo*(std::string_view fullName)>;

const Engine::ClassInfo* Registered(std::string_view fullName);
std::vector<std::string> Files(const std::filesystem::path& root, const KnownClass& known = Registered);
std::vector<std::string> Scenes(const KnownClass& known = Registered);

}  // namespace ReferenceCheck

#pragma once
// Forward declarations of the input module's types (platform/input), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.
#include <cstdint>

namespace Engine::Input {

enum class KeyCode : std::uint16_t;
struct Finger;
class Touch;

}  // namespace Engine::Input

#pragma once
// Forward declarations of the core module's types (platform/core), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.
#include <cstdint>

namespace Engine {

enum class HideFlags : std::uint32_t;
enum class LoadSceneMode;
enum class ScreenOrientation;
enum class TextureFormat;
class AsyncOperation;
class Behaviour;
class Camera;
class Component;
class ExecutionOrder;
class Object;
template <class T> class Ref;
class RefBase;
struct RefRemap;
class RenderTexture;
class Scene;
struct SceneCall;
template <class... Args> class SceneEvent;
class SceneManager;
struct SceneMethodArguments;
class SceneObject;
class SceneRegistry;
class Screen;
class Texture2D;
class Transform;

}  // namespace Engine

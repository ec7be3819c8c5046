#pragma once
// Forward declarations of the tween module's types (platform/tween), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine::Tween {

enum class Ease;
enum class LoopType;
enum class RotateMode;
enum class UpdateType;
class Sequence;
class Tween;
class TweenId;
class TweenWait;
class Tweens;

}  // namespace Engine::Tween

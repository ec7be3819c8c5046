#pragma once
// Forward declarations of the math module's types (platform/math), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine {

enum class GradientMode;
enum class WeightedMode;
class AnimationCurve;
struct Bounds;
struct BoundsInt;
struct Color;
struct Color32;
struct ColorUtility;
class Gradient;
struct GradientAlphaKey;
struct GradientColorKey;
struct Keyframe;
struct Mathf;
struct Matrix4x4;
struct Plane;
struct Quaternion;
struct Random;
class RandomGenerator;
class Ray;
struct Rect;
struct RectInt;
struct Vector2;
struct Vector2Int;
struct Vector3;
struct Vector3Int;
struct Vector4;

}  // namespace Engine

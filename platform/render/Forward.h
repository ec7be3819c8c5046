#pragma once
// Forward declarations of the render module's types (platform/render), for headers that only name them
// (pointers, references, Ref<T>, return types) and need not compile their definitions.

namespace Engine::Render {

enum class LightRenderMode;
enum class LightShadowResolution;
enum class LightShadows;
enum class LightType;
enum class ParticleSystemStopBehavior;
enum class TextAlignment;
enum class TextAnchor;
class GL;
class Graphics;
class Light;
class Material;
class MaterialPropertyBlock;
class Mesh;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class QualitySettings;
class Renderer;
class Shader;
struct ShaderValues;
class SkinnedMeshRenderer;
struct Sprite;
class SpriteRenderer;
class TextMesh;

}  // namespace Engine::Render

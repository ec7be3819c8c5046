#pragma once
// Shaders, materials and material property blocks as plain data the back end reads.
//
// Shader: a name and the properties it declares with their defaults. Shader::Find(name) returns the
// one shader of that name, or null for a name nobody registered; built in are "Sprites/Default",
// "Standard", "Unlit/Color", "Unlit/Texture" and "UI/Default" (each with "_Color" white and
// "_MainTex"; "Standard" also "_Glossiness" 0.5 and "_Metallic" 0).
//
// Material: created from a shader it takes the shader's defaults; properties are looked up by name
// in four kinds (float, colour, vector, texture). Reading a property nobody set gives 0, clear
// black, the zero vector or no texture; HasProperty is true for declared and set names. Copying a
// material copies every value; the copy then changes on its own (the renderers' instance copies
// rely on this). color() and mainTexture() are "_Color" and "_MainTex".
//
// MaterialPropertyBlock: per-renderer overrides by name of the same four kinds, copied in and out
// of a renderer; the back end reads a block value before the material's.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Texture.h"
#include "platform/math/Color.h"
#include "platform/math/Vector4.h"

namespace Engine::Render {

using TexturePtr = std::shared_ptr<Texture2D>;

// Values by property name of the four kinds shaders know.
struct ShaderValues {
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, Color, std::less<>> colors;
    std::map<std::string, Vector4, std::less<>> vectors;
    std::map<std::string, TexturePtr, std::less<>> textures;

    bool Has(std::string_view name) const;
    bool empty() const { return floats.empty() && colors.empty() && vectors.empty() && textures.empty(); }
};

class Shader {
public:
    Shader(std::string name, ShaderValues defaults) : name_(std::move(name)), defaults_(std::move(defaults)) {}

    const std::string& name() const { return name_; }
    const ShaderValues& defaults() const { return defaults_; }

    static std::shared_ptr<Shader> Find(std::string_view name);
    // Registers (or replaces) a shader by name for Find.
    static std::shared_ptr<Shader> Register(std::string name, ShaderValues defaults);

private:
    std::string name_;
    ShaderValues defaults_;
};

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader);  // null shader: std::invalid_argument
    Material(const Material& other) = default;
    Material& operator=(const Material& other) = default;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::shared_ptr<Shader>& shader() const { return shader_; }
    // Keeps the values already set; adds the new shader's defaults for names not set yet.
    void SetShader(std::shared_ptr<Shader> shader);

    bool HasProperty(std::string_view name) const;
    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    TexturePtr GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, TexturePtr value);

    Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& value) { SetColor("_Color", value); }
    TexturePtr mainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(TexturePtr value) { SetTexture("_MainTex", std::move(value)); }
    const ShaderValues& values() const { return values_; }

private:
    std::string name_;
    std::shared_ptr<Shader> shader_;
    ShaderValues values_;
};

class MaterialPropertyBlock {
public:
    bool isEmpty() const { return values_.empty(); }
    void Clear() { values_ = ShaderValues{}; }
    bool HasProperty(std::string_view name) const { return values_.Has(name); }

    float GetFloat(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    Color GetColor(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Vector4 GetVector(std::string_view name) const;
    void SetVector(std::string_view name, const Vector4& value);
    TexturePtr GetTexture(std::string_view name) const;
    void SetTexture(std::string_view name, TexturePtr value);
    const ShaderValues& values() const { return values_; }

private:
    ShaderValues values_;
};

}  // namespace Engine::Render

/*
 * Keeps shader properties as named values in separate maps by kind, and serves materials and
 * property blocks through the same two helpers, Lookup and Store. A process-wide registry, filled
 * on first use, hands out shared shader objects by name. A new material passes through SetShader,
 * which merges the shader's defaults into the material's own maps; reads after that consult only
 * those maps and do not go back to the shader.
 */
#include "platform/render/Material.h"

#include <stdexcept>

namespace Engine::Render {

namespace {

// Uses find rather than operator[], so reading a missing name inserts nothing and HasProperty
// keeps its answer. The transparent comparator lets a string_view be searched without building a
// string.
template <class Map>
typename Map::mapped_type Lookup(const Map& map, std::string_view name) {
    auto it = map.find(name);
    return it == map.end() ? typename Map::mapped_type{} : it->second;
}

// Builds a std::string key only for a new name; a known name is overwritten in place. Each kind
// has its own map, so one name can hold, say, a float and a colour at once.
template <class Map, class V>
void Store(Map& map, std::string_view name, V value) {
    auto it = map.find(name);
    if (it == map.end()) {
        map.emplace(std::string(name), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

ShaderValues ColorAndTexture() {
    ShaderValues v;
    v.colors["_Color"] = Color::white();
    // The null entry is deliberate data: it makes HasProperty true for the name while GetTexture
    // still returns no texture.
    v.textures["_MainTex"] = nullptr;
    return v;
}

std::map<std::string, std::shared_ptr<Shader>, std::less<>>& Shaders() {
    // A function-local static is built on the first call, so Find and Register also work from
    // other static initialisers.
    static std::map<std::string, std::shared_ptr<Shader>, std::less<>> shaders = [] {
        std::map<std::string, std::shared_ptr<Shader>, std::less<>> built;
        for (const char* name : {"Sprites/Default", "Unlit/Color", "Unlit/Texture", "UI/Default"}) {
            built[name] = std::make_shared<Shader>(name, ColorAndTexture());
        }
        ShaderValues standard = ColorAndTexture();
        standard.floats["_Glossiness"] = 0.5f;
        standard.floats["_Metallic"] = 0.0f;
        built["Standard"] = std::make_shared<Shader>("Standard", standard);
        return built;
    }();
    return shaders;
}

}  // namespace

bool ShaderValues::Has(std::string_view name) const {
    return floats.contains(name) || colors.contains(name) || vectors.contains(name) || textures.contains(name);
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
    auto& shaders = Shaders();
    auto it = shaders.find(name);
    return it == shaders.end() ? nullptr : it->second;
}

std::shared_ptr<Shader> Shader::Register(std::string name, ShaderValues defaults) {
    // The name is copied here and moved only as the map key on the next line; the order matters
    // because both need it. Materials that hold a replaced shader keep the old object and its
    // defaults.
    auto shader = std::make_shared<Shader>(name, std::move(defaults));
    Shaders()[std::move(name)] = shader;
    return shader;
}

Material::Material(std::shared_ptr<Shader> shader) {
    if (!shader) throw std::invalid_argument("Material: a material needs a shader");
    SetShader(std::move(shader));
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
    if (!shader) throw std::invalid_argument("Material::SetShader: null shader");
    const ShaderValues& d = shader->defaults();
    // Map insert skips keys that exist, so present values win, including defaults taken from an
    // earlier shader. A material with "_Glossiness" 0.8 that changes to "Standard" keeps 0.8 and
    // gains "_Metallic" 0.
    values_.floats.insert(d.floats.begin(), d.floats.end());
    values_.colors.insert(d.colors.begin(), d.colors.end());
    values_.vectors.insert(d.vectors.begin(), d.vectors.end());
    values_.textures.insert(d.textures.begin(), d.textures.end());
    shader_ = std::move(shader);
}

bool Material::HasProperty(std::string_view name) const { return values_.Has(name); }
float Material::GetFloat(std::string_view name) const { return Lookup(values_.floats, name); }
void Material::SetFloat(std::string_view name, float value) { Store(values_.floats, name, value); }
Color Material::GetColor(std::string_view name) const { return Lookup(values_.colors, name); }
void Material::SetColor(std::string_view name, const Color& value) { Store(values_.colors, name, value); }
Vector4 Material::GetVector(std::string_view name) const { return Lookup(values_.vectors, name); }
void Material::SetVector(std::string_view name, const Vector4& value) { Store(values_.vectors, name, value); }
TexturePtr Material::GetTexture(std::string_view name) const { return Lookup(values_.textures, name); }
void Material::SetTexture(std::string_view name, TexturePtr value) { Store(values_.textures, name, std::move(value)); }

// A block starts with no defaults, so a 0 read here can mean "not set"; HasProperty tells the two
// apart.
float MaterialPropertyBlock::GetFloat(std::string_view name) const { return Lookup(values_.floats, name); }
void MaterialPropertyBlock::SetFloat(std::string_view name, float value) { Store(values_.floats, name, value); }
Color MaterialPropertyBlock::GetColor(std::string_view name) const { return Lookup(values_.colors, name); }
void MaterialPropertyBlock::SetColor(std::string_view name, const Color& value) { Store(values_.colors, name, value); }
Vector4 MaterialPropertyBlock::GetVector(std::string_view name) const { return Lookup(values_.vectors, name); }
void MaterialPropertyBlock::SetVector(std::string_view name, const Vector4& value) {
    Store(values_.vectors, name, value);
}
TexturePtr MaterialPropertyBlock::GetTexture(std::string_view name) const { return Lookup(values_.textures, name); }
void MaterialPropertyBlock::SetTexture(std::string_view name, TexturePtr value) {
    Store(values_.textures, name, std::move(value));
}

}  // namespace Engine::Render

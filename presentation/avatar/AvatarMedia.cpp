/*
 * Keeps two process-wide maps, from names to scene templates and to render materials, which the
 * Add calls fill and the lookups read when an asset's reference is resolved.
 */
#include "presentation/avatar/AvatarMedia.h"

void AvatarMedia::AddTemplate(const std::string& name, Engine::SceneObject* templateObject) {
    templates[name] = Engine::Ref<Engine::SceneObject>(templateObject);
}

Engine::SceneObject* AvatarMedia::Template(std::string_view name) {
    // The maps compare with std::less<>, so find takes the string_view as it is, without building
    // a std::string.
    auto found = templates.find(name);
    return found == templates.end() ? nullptr : found->second.Get();
}

void AvatarMedia::AddMaterial(const std::string& name, Engine::Render::MaterialPtr material) {
    materials[name] = std::move(material);
}

Engine::Render::MaterialPtr AvatarMedia::Material(const Engine::MediaRef& ref) {
    if (!ref) return nullptr;
    auto found = materials.find(ref.name);
    return found == materials.end() ? nullptr : found->second;
}

const Engine::StaticState AvatarMedia::staticState{"AvatarMedia", [] {
    templates.clear();
    materials.clear();
}};

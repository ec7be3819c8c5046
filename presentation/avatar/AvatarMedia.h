#pragma once
// AvatarMedia: the templates and materials that the avatar's data assets name.
//
// The appearance resources and the customisation items are data assets: they name their hair,
// face and accessory templates and their skin materials (MediaRef), and the scene builders that
// make those templates register them here under the same names. A name nobody registered, or a
// template that has been destroyed since, reads as none. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/assets/MediaRef.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/GlobalState.h"

class AvatarMedia {
public:
    AvatarMedia() = delete;

    // Registering a name again replaces the entry.
    static void AddTemplate(const std::string& name, Engine::SceneObject* templateObject);
    static Engine::SceneObject* Template(std::string_view name);
    template <class T>
    static T* Find(const Engine::MediaRef& ref) {
        Engine::SceneObject* object = ref ? Template(ref.name) : nullptr;
        return object ? object->GetComponent<T>() : nullptr;
    }

    static void AddMaterial(const std::string& name, Engine::Render::MaterialPtr material);
    static Engine::Render::MaterialPtr Material(const Engine::MediaRef& ref);

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static inline std::map<std::string, Engine::Ref<Engine::SceneObject>, std::less<>> templates;
    static inline std::map<std::string, Engine::Render::MaterialPtr, std::less<>> materials;
};

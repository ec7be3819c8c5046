/*
 * Registers the inspector classes with reflection and supplies the table that turns a filter name
 * into an engine type.
 */
#include "devtools/buildprep/Inspectors.h"

#include "platform/core/Texture.h"
#include "platform/render/Material.h"
#include "platform/runtime/Reflection.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

ENGINE_REFLECT(DependencyInspector) { reflect.Base<Engine::Behaviour>(); }
ENGINE_REFLECT(ObjectInspector) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_FIELD(target);
}
ENGINE_REFLECT(IDChecker) {
    reflect.Base<Engine::Asset>();
    ENGINE_METHOD(Verify);
    reflect.Factory();
}

// Built once on the first call, then shared. A nullopt value means no restriction by type, which
// differs from a name that is absent, so look a name up with find before reading its value. The
// map sorts its keys, so iteration does not follow the order written here.
const std::map<std::string, std::optional<std::type_index>>& DependencyInspector::FilterTypes() {
    static const std::map<std::string, std::optional<std::type_index>> types{
        {"All", std::nullopt},
        {"SceneObject", typeid(Engine::SceneObject)},
        {"Component", typeid(Engine::Component)},
        {"Behaviour", typeid(Engine::Behaviour)},
        {"Image", typeid(Engine::UI::Image)},
        {"Text", typeid(Engine::UI::Text)},
        {"Sprite", typeid(Engine::UI::Sprite)},
        {"Texture", typeid(Engine::Texture2D)},
        {"Material", typeid(Engine::Render::Material)},
        {"Font", typeid(Engine::UI::FontRequest)},
    };
    return types;
}

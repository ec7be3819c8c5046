/*
 * Registers the text setters for reflection and writes the scene setter's text into a mesh.
 */
#include "ui/widgets/AbstractTextSetter.h"

#include "platform/assets/AssetValues.h"
#include "platform/core/SceneObject.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(AbstractTextSetter) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_SERIALIZE_FIELD(replaceTemplate);
}

ENGINE_REFLECT(SceneTextSetter) {
    reflect.Base<AbstractTextSetter>();
    reflect.Factory();
}

void SceneTextSetter::SetText(const std::string& text) {
    Engine::Render::TextMesh* mesh = target.Get();
    // The mesh found here is not stored in target, so it is looked up again on each write.
    if (!mesh) mesh = GetComponent<Engine::Render::TextMesh>();
    if (mesh) mesh->SetText(text);
}

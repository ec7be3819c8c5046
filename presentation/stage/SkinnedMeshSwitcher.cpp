/*
 * Swaps the mesh on a renderer that smr() looks up and keeps in _smr, so later switches reuse the
 * one already found.
 */
#include "presentation/stage/SkinnedMeshSwitcher.h"

#include "foundation/scene/ObjectExtensions.h"
#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SkinnedMeshSwitcher) {
    reflect.Base<Engine::Behaviour>();
    ENGINE_METHOD(Switch);
}
Engine::Render::SkinnedMeshRenderer* SkinnedMeshSwitcher::smr() {
    return Tolvane::ObjectExtensions::AutoGetAndCache(this, _smr);
}

void SkinnedMeshSwitcher::Switch() {
    if (Engine::Render::SkinnedMeshRenderer* r = smr()) r->SetSharedMesh(mesh);
}

#pragma once
// SkinnedMeshSwitcher: Switch() makes the skinned mesh renderer on its object (or an active
// child, found once and kept) show `mesh`; nothing without a renderer.
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

class SkinnedMeshSwitcher : public Engine::Behaviour {
public:
    SkinnedMeshSwitcher() = default;
    SkinnedMeshSwitcher(const SkinnedMeshSwitcher& other) : Engine::Behaviour(other), mesh(other.mesh) {}

    Engine::Render::MeshPtr mesh;

    Engine::Render::SkinnedMeshRenderer* smr();
    void Switch();

private:
    Engine::Ref<Engine::Render::SkinnedMeshRenderer> _smr;
};

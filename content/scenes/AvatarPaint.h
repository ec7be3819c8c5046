#pragma once
// AvatarPaint: the illustrated parts of an avatar wear what its model puts on the body. The
// model (PlayerAvatar) keeps the skin and the clothes as the materials of its body renderer's two
// slots; the body itself is not drawn. Every skin part (neck, hands, bare arms and legs; the head
// and the ears belong to the face and the hair, which the model colours itself) takes the skin
// slot's material, every clothes part the clothes slot's, so that the painter tints each part's
// picture with it.
//
// - Repaint(): copies the two slots' materials onto the parts (a missing slot leaves the parts as
//   they are).
// - When enabled it listens to the avatar's OnSkinChanged and OnClothesChanged, which raise a
//   repaint, and repaints once; when disabled it stops listening.
// - thinWidth: how much wider the torso is drawn at the full weight of the body's "thin" blend
//   shape (the health progress thins the avatar); read at every repaint and once a second.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderer.h"

class PlayerAvatar;

class AvatarPaint : public Engine::Behaviour {
public:
    Engine::Ref<PlayerAvatar> avatar;
    std::vector<Engine::Ref<Engine::Render::MeshRenderer>> skinParts;
    std::vector<Engine::Ref<Engine::Render::MeshRenderer>> clothesParts;
    // The torso, widened with the body's weight (none: no widening).
    Engine::Ref<Engine::Transform> torso;
    float thinWidth = 0.18f;

    void Repaint();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void FollowWeight();

    Engine::Ref<PlayerAvatar> listened;
    float sinceWeight = 0.0f;
};

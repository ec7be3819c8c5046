/*
 * Works out the boxes, visibility and per-renderer copies that drawing a scene object rests on.
 * Subclasses override localBounds(), bounds() carries that box into world space, and isVisible()
 * tests the result against the cameras. Material slots and their ownership flags sit in two
 * parallel vectors that must change size together, because OwnCopy indexes both with one slot
 * number.
 */
#include "platform/render/Renderer.h"

#include <stdexcept>

#include "platform/core/Camera.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace Engine::Render {

Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld) {
    const Vector3 lo = local.min();
    const Vector3 hi = local.max();
    // Seeded with a real corner at zero size, so the box covers nothing but the transformed
    // corners.
    Bounds world(localToWorld.MultiplyPoint3x4(lo), Vector3::zero());
    for (int i = 1; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the high x, y and z: i = 5 gives (hi.x, lo.y, hi.z). Corner
        // 0, all low, is the seed above.
        const Vector3 corner{(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        world.Encapsulate(localToWorld.MultiplyPoint3x4(corner));
    }
    return world;
}

// The clone points at the same materials but owns none, so its first material() call copies them
// instead of changing the source's instance.
Renderer::Renderer(const Renderer& other)
    : Component(other),
      enabled_(other.enabled_),
      localBounds_(other.localBounds_),
      sortingLayerName_(other.sortingLayerName_),
      sortingOrder_(other.sortingOrder_),
      materials_(other.materials_),
      own_(other.materials_.size(), false),
      block_(other.block_) {}

Bounds Renderer::bounds() const { return TransformBounds(localBounds(), transform()->localToWorldMatrix()); }

bool Renderer::isVisible() const {
    if (!enabled_ || !sceneObject()->activeInHierarchy()) return false;
    const std::vector<Camera*> cameras = Camera::allCameras();
    if (cameras.empty()) return false;
    // The box does not depend on the camera, so it is computed once, after the cheaper rejections.
    const Bounds box = bounds();
    const int layer = sceneObject()->layer();
    for (const Camera* camera : cameras) {
        if (!camera->ShowsLayer(layer)) continue;
        if (TestPlanesAABB(camera->CalculateFrustumPlanes(), box.center, box.extents)) return true;
    }
    return false;
}

MaterialPtr Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

void Renderer::SetSharedMaterial(MaterialPtr material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        own_.push_back(false);
    } else {
        materials_.front() = std::move(material);
        own_.front() = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    own_.assign(materials_.size(), false);
}

// A null slot stays null, and an owned slot is returned as it is, so repeated calls give the same
// object. The copy replaces the pointer in the slot, so sharedMaterial() returns it too from then
// on.
MaterialPtr Renderer::OwnCopy(std::size_t slot) {
    if (!materials_[slot] || own_[slot]) return materials_[slot];
    auto copy = std::make_shared<Material>(*materials_[slot]);
    copy->SetName(materials_[slot]->name() + " (Instance)");
    materials_[slot] = copy;
    own_[slot] = true;
    return copy;
}

MaterialPtr Renderer::material() { return materials_.empty() ? nullptr : OwnCopy(0); }

void Renderer::SetMaterial(MaterialPtr material) {
    SetSharedMaterial(std::move(material));
    // Must come after the call above, which clears the flag and makes sure slot 0 exists. With the
    // flag set, material() returns this very object without copying.
    own_.front() = true;
}

std::vector<MaterialPtr> Renderer::materials() {
    for (std::size_t i = 0; i < materials_.size(); ++i) OwnCopy(i);
    return materials_;
}

MeshPtr MeshFilter::mesh() {
    if (!own_) {
        auto copy = sharedMesh_ ? std::make_shared<Mesh>(*sharedMesh_) : std::make_shared<Mesh>();
        if (sharedMesh_) copy->SetName(sharedMesh_->name() + " Instance");
        sharedMesh_ = std::move(copy);
        own_ = true;
    }
    return sharedMesh_;
}

Bounds MeshRenderer::localBounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (!filter || !filter->sharedMesh()) return Bounds();
    return filter->sharedMesh()->bounds();
}

// Weights restart at zero on every assignment, even of the same mesh; a null mesh leaves none.
void SkinnedMeshRenderer::SetSharedMesh(MeshPtr mesh) {
    sharedMesh_ = std::move(mesh);
    weights_.assign(static_cast<std::size_t>(sharedMesh_ ? sharedMesh_->blendShapeCount() : 0), 0.0f);
}

Bounds SkinnedMeshRenderer::localBounds() const {
    if (ownBounds_ || !sharedMesh_) return Renderer::localBounds();
    return sharedMesh_->bounds();
}

int SkinnedMeshRenderer::blendShapeCount() const { return sharedMesh_ ? sharedMesh_->blendShapeCount() : 0; }

void SkinnedMeshRenderer::CheckShape(int index) const {
    if (index < 0 || index >= blendShapeCount()) {
        throw std::out_of_range("SkinnedMeshRenderer: no blend shape " + std::to_string(index));
    }
}

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    CheckShape(index);
    // The mesh may have gained shapes after it was assigned.
    const auto i = static_cast<std::size_t>(index);
    return i < weights_.size() ? weights_[i] : 0.0f;
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    CheckShape(index);
    const auto i = static_cast<std::size_t>(index);
    // Growing keeps the weights already set: 2 stored weights and 5 shapes add three zeros.
    if (i >= weights_.size()) weights_.resize(static_cast<std::size_t>(blendShapeCount()), 0.0f);
    weights_[i] = weight;
}

std::shared_ptr<Sprite> Sprite::Create(TexturePtr texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit) {
    // Written as a negation so that NaN is rejected too; localBounds divides by this value.
    if (!(pixelsPerUnit > 0.0f)) throw std::invalid_argument("Sprite::Create: pixelsPerUnit must be positive");
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = rect;
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = pixelsPerUnit;
    sprite->texture = std::move(texture);
    return sprite;
}

Bounds SpriteRenderer::localBounds() const {
    if (!sprite_) return Bounds();
    const float w = sprite_->rect.width / sprite_->pixelsPerUnit;
    const float h = sprite_->rect.height / sprite_->pixelsPerUnit;
    // The box centre lies off the pivot by the pivot's distance from the middle. A 200 pixel width
    // at 100 per unit with pivot.x = 0 gives w = 2 and cx = 1, or -1 when flipped.
    const float cx = (0.5f - sprite_->pivot.x) * w * (flipX_ ? -1.0f : 1.0f);
    const float cy = (0.5f - sprite_->pivot.y) * h * (flipY_ ? -1.0f : 1.0f);
    return Bounds(Vector3(cx, cy, 0.0f), Vector3(w, h, 0.0f));
}

}  // namespace Engine::Render

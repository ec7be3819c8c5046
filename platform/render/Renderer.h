#pragma once
// Renderers: what the back end draws of a scene object, as plain data.
//
// Renderer (base):
// - enabled (own flag); bounds(): the world-space box around localBounds() under the object's
//   transform (the box of the eight transformed corners).
// - isVisible(): computed on each query: enabled, the object active in the hierarchy, and the
//   bounds inside the frustum of at least one enabled camera whose culling mask shows the object's
//   layer.
// - sortingLayerName ("Default") and sortingOrder (0) order 2D drawing.
// - Materials: sharedMaterials are the assets as assigned; material()/materials() give this
//   renderer's own copies, made on first use ("<name> (Instance)") and kept until another shared
//   material is assigned, so a change through material() never reaches other renderers while one
//   through sharedMaterial() reaches all of them. A cloned renderer (Instantiate) shares the shared
//   materials and makes its own copies. SetMaterial assigns a material as this renderer's own.
// - Property blocks: SetPropertyBlock copies the block in (an empty block removes it);
//   GetPropertyBlock copies it out (empty when none).
//
// MeshFilter: sharedMesh, and mesh() as the filter's own copy made on first use.
// MeshRenderer: local bounds of the MeshFilter's shared mesh on the same object (empty without).
// SkinnedMeshRenderer: its own sharedMesh, localBounds from it unless set, and one weight per blend
// shape of the mesh (0 by default); an index outside the mesh's shapes throws std::out_of_range.
// SpriteRenderer: sprite, colour (white), flipX, flipY; local bounds from the sprite's size in world
// units (pixels / pixelsPerUnit) around its pivot.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Engine::Render {

using MaterialPtr = std::shared_ptr<Material>;
using MeshPtr = std::shared_ptr<Mesh>;

class Renderer : public Component {
public:
    Renderer() = default;
    Renderer(const Renderer& other);

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

    Bounds bounds() const;
    virtual Bounds localBounds() const { return localBounds_; }
    void SetLocalBounds(const Bounds& bounds) { localBounds_ = bounds; }
    bool isVisible() const;

    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    MaterialPtr sharedMaterial() const;
    void SetSharedMaterial(MaterialPtr material);
    const std::vector<MaterialPtr>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<MaterialPtr> materials);
    MaterialPtr material();
    void SetMaterial(MaterialPtr material);
    std::vector<MaterialPtr> materials();

    bool HasPropertyBlock() const { return !block_.isEmpty(); }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = block_; }
    // The block itself, for readers that only look (no copy).
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

private:
    MaterialPtr OwnCopy(std::size_t slot);

    bool enabled_ = true;
    Bounds localBounds_;
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
    std::vector<MaterialPtr> materials_;
    std::vector<bool> own_;  // per slot: the material is this renderer's copy
    MaterialPropertyBlock block_;
};

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& other) : Component(other), sharedMesh_(other.sharedMesh_) {}

    const MeshPtr& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(MeshPtr mesh) {
        sharedMesh_ = std::move(mesh);
        own_ = false;
    }
    // The filter's own copy (an empty mesh when there is none to copy).
    MeshPtr mesh();
    void SetMesh(MeshPtr mesh) {
        sharedMesh_ = std::move(mesh);
        own_ = true;
    }

private:
    MeshPtr sharedMesh_;
    bool own_ = false;
};

class MeshRenderer : public Renderer {
public:
    Bounds localBounds() const override;
};

class SkinnedMeshRenderer : public Renderer {
public:
    const MeshPtr& sharedMesh() const { return sharedMesh_; }
    void SetSharedMesh(MeshPtr mesh);
    Bounds localBounds() const override;
    void SetSkinnedLocalBounds(const Bounds& bounds) {
        ownBounds_ = true;
        SetLocalBounds(bounds);
    }

    int blendShapeCount() const;
    float GetBlendShapeWeight(int index) const;
    void SetBlendShapeWeight(int index, float weight);

private:
    void CheckShape(int index) const;

    MeshPtr sharedMesh_;
    std::vector<float> weights_;
    bool ownBounds_ = false;
};

struct Sprite {
    std::string name;
    Rect rect;  // in pixels of the texture
    Vector2 pivot{0.5f, 0.5f};  // normalised within rect
    float pixelsPerUnit = 100.0f;
    TexturePtr texture;

    static std::shared_ptr<Sprite> Create(TexturePtr texture, const Rect& rect, const Vector2& pivot,
                                          float pixelsPerUnit = 100.0f);
};

class SpriteRenderer : public Renderer {
public:
    const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> sprite) { sprite_ = std::move(sprite); }
    const Color& color() const { return color_; }
    void SetColor(const Color& color) { color_ = color; }
    bool flipX() const { return flipX_; }
    void SetFlipX(bool flip) { flipX_ = flip; }
    bool flipY() const { return flipY_; }
    void SetFlipY(bool flip) { flipY_ = flip; }

    Bounds localBounds() const override;

private:
    std::shared_ptr<Sprite> sprite_;
    Color color_ = Color::white();
    bool flipX_ = false;
    bool flipY_ = false;
};

// The world box around a local box under a matrix.
Bounds TransformBounds(const Bounds& local, const Matrix4x4& localToWorld);

}  // namespace Engine::Render

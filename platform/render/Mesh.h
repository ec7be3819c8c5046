#pragma once
// Mesh: geometry as plain data (vertices, normals, UVs, triangles per sub-mesh), its local bounds
// and named blend shapes. Meshes are shared through std::shared_ptr; a copy is independent.
//
// - SetVertices replaces the vertices; the triangles must then still index them.
// - SetTriangles(indices, subMesh): a multiple of three indices, each within the vertices, else
//   std::invalid_argument; subMesh must be below subMeshCount (std::out_of_range).
//   triangles() / SetTriangles(indices) are sub-mesh 0. SetSubMeshCount keeps the first sub-meshes
//   and adds empty ones.
// - bounds(): as last set or recalculated; RecalculateBounds() encloses every vertex (zero-size at
//   the origin when there are none). RecalculateNormals(): area-weighted face normals per vertex.
// - Blend shapes: AddBlendShape(name) (a duplicate name: std::invalid_argument), blendShapeCount,
//   GetBlendShapeName(index) (std::out_of_range), GetBlendShapeIndex(name) (-1 when absent).
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine::Render {

class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }

    int subMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    void SetSubMeshCount(int count);
    const std::vector<int>& GetTriangles(int subMesh) const;
    void SetTriangles(std::vector<int> indices, int subMesh);
    const std::vector<int>& triangles() const { return GetTriangles(0); }
    void SetTriangles(std::vector<int> indices) { SetTriangles(std::move(indices), 0); }
    // Every sub-mesh's triangles in order.
    std::vector<int> AllTriangles() const;

    const Bounds& bounds() const { return bounds_; }
    void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
    void RecalculateBounds();
    void RecalculateNormals();

    int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    void AddBlendShape(std::string name);
    const std::string& GetBlendShapeName(int index) const;
    int GetBlendShapeIndex(std::string_view name) const;

    void Clear();

private:
    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uv_;
    std::vector<std::vector<int>> subMeshes_{std::vector<int>{}};
    Bounds bounds_;
    std::vector<std::string> blendShapes_;
};

}  // namespace Engine::Render

/*
 * Holds the checked edits and derived data of a mesh whose sub-meshes index one shared vertex
 * array. Triangle lists are validated when set, against the vertices present at that moment, so
 * vertices go in first. Bounds and normals are computed only on request and do not follow later
 * edits by themselves.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

namespace Engine::Render {

void Mesh::SetSubMeshCount(int count) {
    if (count < 0) throw std::invalid_argument("Mesh::SetSubMeshCount: negative count");
    // Shrinking drops the last sub-meshes with their indices. Zero is accepted, and then even
    // sub-mesh 0 is out of range for GetTriangles.
    subMeshes_.resize(static_cast<std::size_t>(count));
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    if (subMesh < 0 || subMesh >= subMeshCount()) throw std::out_of_range("Mesh::GetTriangles: no such sub-mesh");
    return subMeshes_[static_cast<std::size_t>(subMesh)];
}

void Mesh::SetTriangles(std::vector<int> indices, int subMesh) {
    if (subMesh < 0 || subMesh >= subMeshCount()) throw std::out_of_range("Mesh::SetTriangles: no such sub-mesh");
    if (indices.size() % 3 != 0) throw std::invalid_argument("Mesh::SetTriangles: not a whole number of triangles");
    // Every index is checked before anything is stored, so a throw leaves the old triangles in
    // place. An empty list passes.
    for (int index : indices) {
        if (index < 0 || index >= vertexCount()) {
            throw std::invalid_argument("Mesh::SetTriangles: an index is outside the vertices");
        }
    }
    subMeshes_[static_cast<std::size_t>(subMesh)] = std::move(indices);
}

std::vector<int> Mesh::AllTriangles() const {
    std::vector<int> all;
    // Indices are joined without an offset because the sub-meshes share the same vertices.
    for (const auto& sub : subMeshes_) all.insert(all.end(), sub.begin(), sub.end());
    return all;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 2 and 5 give 2 to 5,
    // not 0 to 5.
    Vector3 lo = vertices_.front();
    Vector3 hi = vertices_.front();
    for (const Vector3& v : vertices_) {
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    bounds_.SetMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> sums(vertices_.size(), Vector3::zero());
    for (const auto& sub : subMeshes_) {
        // Writing i + 2 < size avoids subtracting from an unsigned size, which would wrap for an
        // empty sub-mesh.
        for (std::size_t i = 0; i + 2 < sub.size(); i += 3) {
            const auto a = static_cast<std::size_t>(sub[i]);
            const auto b = static_cast<std::size_t>(sub[i + 1]);
            const auto c = static_cast<std::size_t>(sub[i + 2]);
            // The cross product is left unnormalised: its length is twice the triangle's area, so
            // larger faces weigh more in the sum. Legs of 1 and 2 at a right angle give length 2
            // for area 1. The indices must fit the current vertices.
            const Vector3 face = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
            sums[a] += face;
            sums[b] += face;
            sums[c] += face;
        }
    }
    for (Vector3& n : sums) n = n.normalized();
    normals_ = std::move(sums);
}

void Mesh::AddBlendShape(std::string name) {
    if (GetBlendShapeIndex(name) >= 0) throw std::invalid_argument("Mesh::AddBlendShape: the name is taken: " + name);
    blendShapes_.push_back(std::move(name));
}

const std::string& Mesh::GetBlendShapeName(int index) const {
    if (index < 0 || index >= blendShapeCount()) throw std::out_of_range("Mesh::GetBlendShapeName: no such shape");
    return blendShapes_[static_cast<std::size_t>(index)];
}

int Mesh::GetBlendShapeIndex(std::string_view name) const {
    // Exact, case-sensitive linear search; AddBlendShape relies on the -1 result to keep names
    // unique.
    auto it = std::find(blendShapes_.begin(), blendShapes_.end(), name);
    return it == blendShapes_.end() ? -1 : static_cast<int>(it - blendShapes_.begin());
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uv_.clear();
    // One empty sub-mesh remains, as in a new mesh, so triangles() still works. The name and the
    // blend shapes are kept.
    subMeshes_.assign(1, {});
    bounds_ = Bounds();
}

}  // namespace Engine::Render

/*
 * Collects a mesh as two lists: vertices, and indices that name them in threes, one triple per
 * triangle. Vertices go in first and triangles then refer to them by position, so shapes can be
 * appended one after another until Clear empties both lists.
 */
#pragma once
// Engine::UI::VertexHelper: the triangles a graphic draws, in its RectTransform's local units.
// Graphics fill one in OnPopulateMesh; the desktop back end draws the result.
#include <cstdint>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Engine::UI {

struct UIVertex {
    Vector3 position;
    Color color = Color::white();
    Vector2 uv;
};

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        indices_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int currentIndexCount() const { return static_cast<int>(indices_.size()); }
    void AddVert(const Vector3& position, const Color& color, const Vector2& uv) {
        vertices_.push_back({position, color, uv});
    }
    void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
    // The indices are stored unchecked; the caller makes sure that they name vertices in the list.
    void AddTriangle(int a, int b, int c) {
        indices_.push_back(a);
        indices_.push_back(b);
        indices_.push_back(c);
    }
    // Four vertices in order bottom-left, top-left, top-right, bottom-right: two triangles.
    void AddQuad(const Vector2& min, const Vector2& max, const Color& color, const Vector2& uvMin = {0.0f, 0.0f},
                 const Vector2& uvMax = {1.0f, 1.0f}) {
        // Read before the corners are added, so the indices fit whatever is already there. With 4
        // vertices present, start is 4 and the triangles are 4, 5, 6 and 6, 7, 4, sharing a
        // diagonal and turning the same way.
        const int start = currentVertCount();
        AddVert({min.x, min.y, 0.0f}, color, {uvMin.x, uvMin.y});
        AddVert({min.x, max.y, 0.0f}, color, {uvMin.x, uvMax.y});
        AddVert({max.x, max.y, 0.0f}, color, {uvMax.x, uvMax.y});
        AddVert({max.x, min.y, 0.0f}, color, {uvMax.x, uvMin.y});
        AddTriangle(start, start + 1, start + 2);
        AddTriangle(start + 2, start + 3, start);
    }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace Engine::UI

/*
 * Builds the mesh of a filled rectangle with an optional hole. UpdateVertices stores the hole and
 * marks the mesh dirty; OnPopulateMesh later reads both fields and lays down up to four quads.
 */
#include "ui/popups/SuperImage.h"

#include <algorithm>

#include "platform/runtime/Reflection.h"

ENGINE_REFLECT(SuperImage) { reflect.Base<Engine::UI::Graphic>(); }

void SuperImage::UpdateVertices(Engine::UI::RectTransform* newHole, const std::array<float, 4>& newMargin) {
    hole = newHole;
    margin = newMargin;
    SetVerticesDirty();
}

void SuperImage::OnPopulateMesh(Engine::UI::VertexHelper& vh) {
    vh.Clear();
    const Engine::Rect own = rectTransform()->rect();
    const Engine::Vector2 min{own.xMin(), own.yMin()};
    const Engine::Vector2 max{own.xMax(), own.yMax()};
    Engine::UI::RectTransform* cut = hole.Get();
    if (!cut) {
        vh.AddQuad(min, max, color());
        return;
    }
    // The hole in our own local units, widened by the margins and kept inside the rectangle.
    const auto corners = cut->GetWorldCorners();
    // Starts inside out, so that the first corner replaces both ends.
    Engine::Vector2 holeMin{max.x, max.y};
    Engine::Vector2 holeMax{min.x, min.y};
    for (const Engine::Vector3& corner : corners) {
        // Corners are converted one by one, so a rotated hole is cut as its bounding box in local
        // axes.
        const Engine::Vector3 local = transform()->InverseTransformPoint(corner);
        holeMin.x = std::min(holeMin.x, local.x);
        holeMin.y = std::min(holeMin.y, local.y);
        holeMax.x = std::max(holeMax.x, local.x);
        holeMax.y = std::max(holeMax.y, local.y);
    }
    // With our edges at -100 and 100, a hole from -20 to 20 and margins of 10 give -30 to 30. A
    // hole wholly outside collapses onto an edge and the bands fill everything.
    holeMin.x = std::clamp(holeMin.x - margin[0], min.x, max.x);
    holeMin.y = std::clamp(holeMin.y - margin[1], min.y, max.y);
    holeMax.x = std::clamp(holeMax.x + margin[2], min.x, max.x);
    holeMax.y = std::clamp(holeMax.y + margin[3], min.y, max.y);
    const Engine::Color tint = color();
    // Below, above, then the left and right of the hole's row.
    if (holeMin.y > min.y) vh.AddQuad(min, {max.x, holeMin.y}, tint);
    if (holeMax.y < max.y) vh.AddQuad({min.x, holeMax.y}, max, tint);
    // The side bands span the hole's height alone, since overlapping quads would blend a
    // translucent colour twice.
    if (holeMin.x > min.x) vh.AddQuad({min.x, holeMin.y}, {holeMin.x, holeMax.y}, tint);
    if (holeMax.x < max.x) vh.AddQuad({holeMax.x, holeMin.y}, {max.x, holeMax.y}, tint);
}

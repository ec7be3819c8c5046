#pragma once
// GraphDrawer::Draw(graph, rect): during a repaint only, the whole graph into `rect` (interface
// pixels, y down): black frame, background, title, corner, x and y axes with ticks and value
// texts, grid, then one polyline per channel clipped to the plot area. A channel leaving the plot
// through its top or bottom ends its polyline at the crossing; the next visible sample starts a
// new one. Quads and lines go through GL with the "Sprites/Default" material; a colour with alpha
// 0 or less draws nothing.
#include <memory>
#include <vector>

#include "components/graphing/Graph.h"
#include "platform/math/Vector2.h"
#include "platform/render/Material.h"

namespace Tolvane::Graphing {

class GraphDrawer {
public:
    static constexpr float DivDotSize = 3.0f;
    static constexpr float XPixelStep = 4.0f;

    GraphDrawer() = delete;

    static const Engine::Render::Material* Mat();
    static void Draw(const Graph& graph, const Engine::Rect& oriRect);

private:
    static void GLPrepare();
    static void GLQuad(const Engine::Rect& rect, const Engine::Color& color);
    static void GLLine(const Engine::Vector2& a, const Engine::Vector2& b, const Engine::Color& color);
    static void GLLines(const std::vector<Engine::Vector2>& pairs, const Engine::Color& color);
    static void GLLineStrip(const std::vector<Engine::Vector2>& points, const Engine::Color& color);

    static void DrawAxis(const Axis& axis, const GraphAxisStyle& style, const Engine::Rect& tickArea,
                         const Engine::Rect& labelArea, bool horizontal, bool skipMin);
    static void DrawGrid(const Graph& graph, const Engine::Rect& out, const Engine::Rect& in);
    static void DrawChannel(const Graph& graph, const IGraphChannel& channel, const Engine::Rect& out,
                            const Engine::Rect& in);
};

}  // namespace Tolvane::Graphing

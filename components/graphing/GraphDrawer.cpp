/*
 * Draws a complete graph into a rectangle during the interface's repaint event. Draw sets up the
 * group, matrix and material, then paints from back to front: frame, texts and axes, grid, and
 * finally the channels. Two rectangles steer the plot: the inner one is where the axis ranges map
 * to, and the outer one is where lines may still extend. Axes, grid and curves must share the
 * inner rectangle's edges, or tick marks, grid lines and samples drift apart.
 */
#include "components/graphing/GraphDrawer.h"

#include <algorithm>
#include <optional>

#include "foundation/math/Math2DUtils.h"
#include "foundation/text/StringUtils.h"
#include "platform/render/GL.h"
#include "platform/ui/ImmediateGUI.h"

namespace Tolvane::Graphing {

using Engine::Color;
using Engine::Rect;
using Engine::Vector2;
using Engine::Render::GL;
using Engine::UI::GUI;
using Engine::UI::GUIStyle;
using Engine::UI::TextAnchor;

namespace {

// One flag drives both clipping and wrapping: the title is confined to its box, while axis texts
// may spill over theirs.
GUIStyle Styled(const GraphTextStyle& text, TextAnchor alignment, bool clipAndWrap) {
    GUIStyle style = text.GUIStyle();
    style.alignment = alignment;
    style.clipping = clipAndWrap;
    style.wordWrap = clipAndWrap;
    return style;
}

// An axis with its own naming function bypasses the short number format entirely.
std::string ValueText(const Axis& axis, double value) {
    if (axis.displayValueNameFunc) return axis.displayValueNameFunc(value);
    return StringUtils::ShortFormat(value, 2, "{0}{1}");
}

// Unclamped: samples beyond the inner area map beyond its edges.
double ValueAt(float pixel, float from, float to, double min, double max) {
    // Pixel 150 between 100 and 300 on an axis from 0 to 10 gives 2.5.
    return min + (max - min) * (static_cast<double>(pixel) - from) / (static_cast<double>(to) - from);
}

// Inverse of ValueAt for the x axis; an axis of zero span puts each value at the left edge instead
// of dividing by zero.
float HorizontalPixel(double v, const Axis& axis, const Rect& in) {
    const double span = axis.max - axis.min;
    const double t = span != 0.0 ? (v - axis.min) / span : 0.0;
    return static_cast<float>(in.xMin() + (in.xMax() - in.xMin()) * t);
}

// Pixels grow downward while values grow upward, so the mapping starts at yMax: with yMin 20, yMax
// 220 and an axis from 0 to 10, the value 2.5 lands on 170.
float VerticalPixel(double v, const Axis& axis, const Rect& in) {
    const double span = axis.max - axis.min;
    const double t = span != 0.0 ? (v - axis.min) / span : 0.0;
    return static_cast<float>(in.yMax() + (in.yMin() - in.yMax()) * t);
}

}  // namespace

GUIStyle GraphTextStyle::GUIStyle() const {
    // The type needs its full name here because inside this struct GUIStyle means the method.
    Engine::UI::GUIStyle result;
    result.fontStyle = style;
    result.fontSize = size;
    result.normalTextColor = color;
    return result;
}

Engine::UI::GUIStyle GraphTextStyle::ViewStyle() { return Engine::UI::GUIStyle{}; }

// The material is created on the first call and shared by later ones, so callers must not delete
// the pointer.
const Engine::Render::Material* GraphDrawer::Mat() {
    static const Engine::Render::Material material(Engine::Render::Shader::Find("Sprites/Default"));
    return &material;
}

// Has to run before the shape methods below, which send only colours and vertices and rely on the
// material being active.
void GraphDrawer::GLPrepare() { GL::SetPass(Mat()); }

void GraphDrawer::GLQuad(const Rect& rect, const Color& color) {
    if (color.a <= 0.0f) return;
    GL::Begin(GL::Mode::Quads);
    GL::Color(color);
    // The corners follow the outline in order; swapping two of them would make the quad cross
    // itself.
    GL::Vertex3(rect.xMin(), rect.yMin(), 0.0f);
    GL::Vertex3(rect.xMax(), rect.yMin(), 0.0f);
    GL::Vertex3(rect.xMax(), rect.yMax(), 0.0f);
    GL::Vertex3(rect.xMin(), rect.yMax(), 0.0f);
    GL::End();
}

void GraphDrawer::GLLine(const Vector2& a, const Vector2& b, const Color& color) { GLLines({a, b}, color); }

// Each two points form a separate line, and a leftover point is ignored: five points draw two
// lines.
void GraphDrawer::GLLines(const std::vector<Vector2>& pairs, const Color& color) {
    if (color.a <= 0.0f || pairs.size() < 2) return;
    GL::Begin(GL::Mode::Lines);
    GL::Color(color);
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        GL::Vertex3(pairs[i].x, pairs[i].y, 0.0f);
        GL::Vertex3(pairs[i + 1].x, pairs[i + 1].y, 0.0f);
    }
    GL::End();
}

void GraphDrawer::GLLineStrip(const std::vector<Vector2>& points, const Color& color) {
    if (color.a <= 0.0f) return;
    GL::Begin(GL::Mode::LineStrip);
    GL::Color(color);
    for (const Vector2& p : points) GL::Vertex3(p.x, p.y, 0.0f);
    GL::End();
}

void GraphDrawer::Draw(const Graph& graph, const Rect& oriRect) {
    // Leaving before the group and matrix are opened keeps their begin and end calls balanced.
    if (!GUI::IsRepaint()) return;
    const GraphStyle& style = graph.style;
    const GraphAxisStyle& xs = style.sharedAxes ? style.axes : style.xAxis;
    const GraphAxisStyle& ys = style.sharedAxes ? style.axes : style.yAxis;

    GUI::BeginGroup(oriRect);
    GL::PushMatrix();
    GL::LoadPixelMatrix();
    GLPrepare();

    // Inside the group, coordinates are relative to its corner, so the area starts at (0, 0).
    Rect r(0.0f, 0.0f, oriRect.width, oriRect.height);
    GLQuad(r, Color(0.0f, 0.0f, 0.0f, 1.0f));
    // Shrinking by one pixel per side leaves the black fill visible as a thin frame.
    r = Rect::MinMaxRect(r.xMin() + 1, r.yMin() + 1, r.xMax() - 1, r.yMax() - 1);
    GLQuad(r, style.bgColor);

    if (!graph.label.empty()) {
        // The title goes below the x axis's tick texts. Its height is the band size minus the tick
        // text size minus 6: a band of 40 with text of 10 leaves 24, and a band too low leaves
        // nothing and skips the title.
        const Rect title = Rect::MinMaxRect(r.xMin() + 30, r.yMax() - xs.size + static_cast<float>(xs.divide.size) + 3 + 3,
                                            r.xMax() - 30, r.yMax());
        if (title.height > 0.0f) GUI::Label(title, graph.label, Styled(style.label, TextAnchor::LowerCenter, true));
    }

    const Rect corner(r.xMin(), r.yMax() - xs.size, ys.size, xs.size);
    // When both axes start at the same value, it is written once in the corner and both axes leave
    // out their own minimum.
    const bool sharedMin = graph.xAxis.min == graph.yAxis.min;
    if (sharedMin) {
        GUI::Label(corner, ValueText(graph.xAxis, graph.xAxis.min), Styled(xs.limit, TextAnchor::UpperRight, false));
    }

    const Rect xBand(r.xMin(), r.yMax() - xs.size, r.width, xs.size);
    // These insets, and those of the y ticks below, repeat the edges of the inner rectangle, which
    // is what lines the marks up with the grid.
    const Rect xTicks = Rect::MinMaxRect(xBand.xMin() + ys.size, xBand.yMin(), xBand.xMax() - 10, xBand.yMax());
    const Rect xLabel = Rect::MinMaxRect(xBand.xMin(), xBand.yMin() + static_cast<float>(xs.divide.size) + 3 + 2,
                                         xBand.xMax(), xBand.yMax());
    DrawAxis(graph.xAxis, xs, xTicks, xLabel, true, sharedMin);

    const Rect yBand(r.xMin(), r.yMin(), ys.size, r.height);
    const Rect yTicks = Rect::MinMaxRect(yBand.xMin(), yBand.yMin() + 20, yBand.xMax(), r.yMax() - xs.size);
    const Rect yLabel = Rect::MinMaxRect(yBand.xMin(), yBand.yMin(), yBand.xMax() - 3, yBand.yMin() + 20);
    DrawAxis(graph.yAxis, ys, yTicks, yLabel, false, sharedMin);

    const Rect out = Rect::MinMaxRect(r.xMin() + ys.size, r.yMin(), r.xMax(), r.yMax() - xs.size);
    // The free 20 pixels above and 10 to the right give curves and grid lines room to run past the
    // axis maximum.
    const Rect in = Rect::MinMaxRect(out.xMin(), out.yMin() + 20, out.xMax() - 10, out.yMax());
    DrawGrid(graph, out, in);
    // Holding the shared pointer keeps the data alive while its channels are drawn.
    if (const std::shared_ptr<IGraphData> data = graph.Data()) {
        for (const IGraphChannel* channel : data->Channels()) {
            if (channel) DrawChannel(graph, *channel, out, in);
        }
    }

    GL::PopMatrix();
    GUI::EndGroup();
}

void GraphDrawer::DrawAxis(const Axis& axis, const GraphAxisStyle& style, const Rect& tickArea, const Rect& labelArea,
                           bool horizontal, bool skipMin) {
    GUI::Label(labelArea, axis.label, Styled(style.label, TextAnchor::UpperRight, false));
    const GUIStyle divide = Styled(style.divide, horizontal ? TextAnchor::UpperCenter : TextAnchor::MiddleRight, false);
    for (const auto& [value, pixel] : axis.DoDivide(tickArea, horizontal)) {
        // Exact comparison works because DoDivide passes min through unchanged as the first tick.
        if (skipMin && value == axis.min) continue;
        if (horizontal) {
            // A tick at or past the far end gets neither mark nor text, so the axis maximum stays
            // unlabelled; the vertical branch does the same at the top.
            if (pixel >= tickArea.xMax()) continue;
            GLLine({pixel, tickArea.yMin()}, {pixel, tickArea.yMin() + DivDotSize}, style.lineColor);
            const float top = tickArea.yMin() + 4;
            // The text box is 100 pixels wide around the mark, so pixel 200 gives 149 to 249.
            // Taking the larger of the two bottoms prevents a negative height in a very low band.
            GUI::Label(Rect::MinMaxRect(pixel - 1 - 50, top, pixel - 1 + 50, std::max(top, tickArea.yMax())),
                       ValueText(axis, value), divide);
        } else {
            if (pixel <= tickArea.yMin()) continue;
            GLLine({tickArea.xMax(), pixel}, {tickArea.xMax() - DivDotSize, pixel}, style.lineColor);
            // A box two pixels high suffices to centre the text on the mark, since this style does
            // not clip.
            GUI::Label(Rect::MinMaxRect(tickArea.xMin(), pixel - 1, tickArea.xMax() - 4, pixel + 1),
                       ValueText(axis, value), divide);
        }
    }
}

void GraphDrawer::DrawGrid(const Graph& graph, const Rect& out, const Rect& in) {
    GLQuad(out, graph.style.grid.backColor);
    std::vector<Vector2> lines;
    // Ticks are placed by the inner rectangle but drawn across the outer one, so those slightly
    // past the maximum are kept. Both loops append two points per line, as GLLines expects.
    for (const auto& [value, pixel] : graph.xAxis.DoDivide(in, true)) {
        if (pixel > out.xMax()) continue;
        lines.emplace_back(pixel, out.yMin());
        lines.emplace_back(pixel, out.yMax());
    }
    for (const auto& [value, pixel] : graph.yAxis.DoDivide(in, false)) {
        if (pixel < out.yMin()) continue;
        lines.emplace_back(out.xMin(), pixel);
        lines.emplace_back(out.xMax(), pixel);
    }
    GLLines(lines, graph.style.grid.lineColor);
}

void GraphDrawer::DrawChannel(const Graph& graph, const IGraphChannel& channel, const Rect& out, const Rect& in) {
    const Axis& xa = graph.xAxis;
    const Axis& ya = graph.yAxis;
    std::vector<double> samples;
    if (graph.useNaturalStep) {
        // A step below 1 is raised to 1 so that x advances, and the sample cap bounds the loop on
        // a very long axis. Step 2 from 0 to 10 samples 0, 2, 4, 6, 8 and 10.
        const int step = std::max(1, graph.naturalStep);
        for (double x = xa.min; x <= xa.max && samples.size() < static_cast<std::size_t>(Axis::Divide::MaxTicks); x += step) {
            samples.push_back(x);
        }
    } else {
        for (float px = out.xMin(); px <= out.xMax(); px += XPixelStep) samples.push_back(ValueAt(px, in.xMin(), in.xMax(), xa.min, xa.max));
    }
    // A channel without its own limits is drawn across the full width of the outer rectangle.
    const double minX = channel.MinX().value_or(ValueAt(out.xMin(), in.xMin(), in.xMax(), xa.min, xa.max));
    const double maxX = channel.MaxX().value_or(ValueAt(out.xMax(), in.xMin(), in.xMax(), xa.min, xa.max));
    const Color color = channel.Color();

    std::vector<Vector2> strip;
    // Ends the current piece of the curve; a lone point makes no line and is dropped.
    const auto flush = [&] {
        if (strip.size() >= 2) GLLineStrip(strip, color);
        strip.clear();
    };
    for (double x : samples) {
        if (x < minX || x > maxX) continue;
        const Vector2 point(HorizontalPixel(x, xa, in), VerticalPixel(channel.GetValue(x), ya, in));
        if (point.y >= out.yMin() && point.y <= out.yMax()) {
            strip.push_back(point);
            continue;
        }
        // When the curve leaves the area, the piece is extended to where it crosses the top or
        // bottom edge, instead of stopping at the last inside sample. Later inside samples start a
        // new piece, so nothing is drawn across the gap.
        if (!strip.empty()) {
            const float edge = point.y < out.yMin() ? out.yMin() : out.yMax();
            std::optional<Vector2> crossing;
            bool overlap = false;
            Math2DUtils::SegmentsIntersect(strip.back(), point, {out.xMin(), edge}, {out.xMax(), edge}, crossing, overlap);
            if (crossing) strip.push_back(*crossing);
        }
        flush();
    }
    // Draws the piece still open when the samples run out.
    flush();
}

}  // namespace Tolvane::Graphing

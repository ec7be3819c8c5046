#pragma once
// GL: low-level immediate drawing (lines, line strips and quads in one colour at a time) kept as a
// recording that tests read; the headless engine draws nothing from it.
//
// - PushMatrix / PopMatrix / LoadPixelMatrix and SetPass(material) are recorded in order.
// - Begin(mode), then Color(c) and Vertex3(x, y, z) calls, then End() records one primitive with
//   its vertices and the colour that was current at each vertex (the colour stays current across
//   primitives, white at first). Vertices outside Begin/End are ignored.
// - PopMatrix without a matching PushMatrix is recorded and counted in unbalancedPops().
// - ClearRecording() forgets everything recorded and resets the current colour.
// Main thread only.
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/render/Material.h"

namespace Engine::Render {

class GL {
public:
    enum class Mode { Lines, LineStrip, Quads };
    enum class CommandKind { PushMatrix, PopMatrix, LoadPixelMatrix, SetPass, Primitive };

    struct Command {
        CommandKind kind = CommandKind::Primitive;
        Mode mode = Mode::Lines;
        std::vector<Vector3> vertices;
        std::vector<Color> colors;  // one per vertex
        const Material* material = nullptr;
    };

    GL() = delete;

    static void PushMatrix();
    static void PopMatrix();
    static void LoadPixelMatrix();
    static void SetPass(const Material* material);
    static void Begin(Mode mode);
    static void Color(const Engine::Color& color);
    static void Vertex3(float x, float y, float z);
    static void End();

    static const std::vector<Command>& Recording();
    static int matrixDepth();
    static int unbalancedPops();
    static void ClearRecording();
};

}  // namespace Engine::Render

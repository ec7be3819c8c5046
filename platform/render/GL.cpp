/*
 * Collects drawing calls in one static state as a list of commands. A primitive is built in a
 * separate slot between Begin and End and joins the list only at End, so a SetPass issued in
 * between is recorded ahead of it.
 */
#include "platform/render/GL.h"

#include <optional>

namespace Engine::Render {

namespace {

struct GLState {
    std::vector<GL::Command> commands;
    std::optional<GL::Command> open;
    Engine::Color color = Engine::Color::white();
    int depth = 0;
    int unbalanced = 0;
};

GLState& State() {
    static GLState state;
    return state;
}

void Record(GL::CommandKind kind, const Material* material = nullptr) {
    GL::Command command;
    command.kind = kind;
    command.material = material;
    State().commands.push_back(std::move(command));
}

}  // namespace

void GL::PushMatrix() {
    ++State().depth;
    Record(CommandKind::PushMatrix);
}

void GL::PopMatrix() {
    GLState& state = State();
    if (state.depth > 0) {
        --state.depth;
    } else {
        // Push, Pop, Pop ends with depth 0 and one unbalanced pop; the depth never goes negative.
        ++state.unbalanced;
    }
    Record(CommandKind::PopMatrix);
}

void GL::LoadPixelMatrix() { Record(CommandKind::LoadPixelMatrix); }
void GL::SetPass(const Material* material) { Record(CommandKind::SetPass, material); }

void GL::Begin(Mode mode) {
    Command command;
    command.kind = CommandKind::Primitive;
    command.mode = mode;
    // A Begin without an End before it replaces the open primitive, whose vertices are then
    // dropped.
    State().open = std::move(command);
}

void GL::Color(const Engine::Color& color) { State().color = color; }

void GL::Vertex3(float x, float y, float z) {
    GLState& state = State();
    if (!state.open) return;
    state.open->vertices.emplace_back(x, y, z);
    state.open->colors.push_back(state.color);
}

void GL::End() {
    GLState& state = State();
    if (!state.open) return;
    state.commands.push_back(std::move(*state.open));
    // A moved-from optional still holds a value, so without the reset later vertices would still
    // be accepted.
    state.open.reset();
}

const std::vector<GL::Command>& GL::Recording() { return State().commands; }
int GL::matrixDepth() { return State().depth; }
int GL::unbalancedPops() { return State().unbalanced; }

// Also drops an open primitive and zeroes the matrix depth and the unbalanced count.
void GL::ClearRecording() { State() = GLState{}; }

}  // namespace Engine::Render

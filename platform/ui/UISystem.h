#pragma once
// The UI toolkit's frame steps and process-wide state.
//
// The toolkit joins the frame loop on first use (a canvas, graphic, event system or layout
// component being enabled): before updates the event system delivers the pointer input injected
// since the last frame; after late updates the layouts marked for rebuild are rebuilt once and
// the draw list is built for the back end (platform/time/FrameLoop.h).
namespace Engine {
class Behaviour;
}

namespace Engine::UI {


namespace Detail {
void EnsureUISteps();
void LinkEngineMembers();
// Layout groups and size fitters whose inputs the frame step watches for changes.
void WatchLayout(Engine::Behaviour* component);
}  // namespace Detail

}  // namespace Engine::UI

/*
 * Polls the back key each frame and, on a press, walks the responder list until one of them uses
 * it. Propagate holds all the logic, so calling it directly acts like a press.
 */
#include "ui/popups/EscapePropagator.h"

#include "foundation/logging/Logger.h"
#include "platform/input/Input.h"
#include "platform/runtime/Reflection.h"
#include "ui/popups/IEscapeResponder.h"

ENGINE_REFLECT(EscapePropagator) { reflect.Base<Engine::Behaviour>(); }

void EscapePropagator::Update() {
    if (Engine::Input::GetKeyDown(Engine::Input::BackKey)) Propagate();
}

void EscapePropagator::Propagate() {
    // A copy: a responder may open or close what the list names.
    const std::vector<Engine::Ref<Engine::Component>> asked = responders;
    for (const Engine::Ref<Engine::Component>& entry : asked) {
        // An entry whose component no longer exists gives null and is passed over without a log
        // line.
        Engine::Component* component = entry.Get();
        if (!component) continue;
        auto* responder = dynamic_cast<IEscapeResponder*>(component);
        if (!responder) {
            Logger::Error<EscapePropagator>("{0} is not a IEscapeResponder", component->LogContextText());
            continue;
        }
        // The first responder to answer true ends the walk, so list order is priority order.
        if (responder->HandleEscape()) return;
    }
}

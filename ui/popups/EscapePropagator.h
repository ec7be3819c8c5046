#pragma once
// EscapePropagator: offers the back key (Escape), in the frame it went down, to each of
// `responders` in order until one uses it. An entry that is no IEscapeResponder is reported
// ("{0} is not a IEscapeResponder") and skipped.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class EscapePropagator : public Engine::Behaviour {
public:
    std::vector<Engine::Ref<Engine::Component>> responders;

    // One press of the key, as a frame in which it went down delivers it.
    void Propagate();

protected:
    void Update() override;
};

#pragma once
// Tolvane::DummyBehaviour: a labelled marker through which code finds scene objects by label
// (the interface's counters are "cashText" and "gemText").
//
// Search(label): the first marker whose label equals `label` exactly (case matters) among the
// active scene's objects, root by root, each with all its descendants, inactive ones included;
// null when none. SearchAll: every such marker in the same order. Add / Get / Create make
// markers (an absent label reads as empty).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"

namespace Tolvane {

class DummyBehaviour : public Engine::Behaviour {
public:
    ~DummyBehaviour() override;

    std::string label;

    const std::string& Label() const { return label; }
    bool IsLabel(std::string_view s) const { return label == s; }

    static DummyBehaviour* Add(Engine::SceneObject& go, std::string_view label = {});
    static DummyBehaviour* Get(Engine::SceneObject& go, std::string_view newLabel = {});
    static DummyBehaviour* Create(std::string name, std::string_view label = {});
    static DummyBehaviour* Search(std::string_view label);
    static std::vector<DummyBehaviour*> SearchAll(std::string_view label);
};

}  // namespace Tolvane

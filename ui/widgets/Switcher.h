#pragma once
// Switcher: shows an on or an off look. The virtual State() (true in the base) chooses the list
// of binders: onBinders for true, offBinders for false. When enabled with bindOnEnable set it
// applies the look for State(); Switch(state) applies the look for `state` on request.
// A binder sets an object's active flag, and a graphic's colour when it names one.
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

class Switcher : public Engine::Behaviour {
public:
    struct Binder {
        Engine::Ref<Engine::SceneObject> target;
        bool active = true;
        Engine::Ref<Engine::UI::Graphic> graphic;
        std::optional<Engine::Color> color;

        void Apply() const;
    };

    std::vector<Binder> onBinders;
    std::vector<Binder> offBinders;
    bool bindOnEnable = true;

    virtual bool State() { return true; }
    void Switch(bool state);

protected:
    void OnEnable() override;
};

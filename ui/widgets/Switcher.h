#pragma once
// Switcher: shows an on or an off look by writing bound values into members of scene components.
// Each Binder holds a value (`data`), its converter and a target member (an object and a member
// name resolved through the reflection registry, as a data binder's targets are). The virtual
// State() (true in the base) chooses the list: onStates for true, offStates for false.
// - InitIfNeeded(): once, resolves the target member of every binder of onStates, then offStates.
// - Switch(state): InitIfNeeded, then every binder of the chosen list writes its converted value.
// - Activate(binders): writes the given binders.
// - When enabled: InitIfNeeded, and with bindOnEnable, Switch(State()).
// A binder whose target object is gone or whose member did not resolve writes nothing; a write
// the member refuses (a value of the wrong type) is logged with the switcher and the others still
// run.
// Binder::Active(object, on) and Binder::Colour(graphic, colour) make the two binders the scenes
// use most: an object's SetActive and a graphic's "color".
#include <string>
#include <vector>

#include "foundation/binding/BindingData.h"
#include "foundation/binding/DataBinder.h"
#include "foundation/binding/DataConverter.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphic.h"

class Switcher : public Engine::Behaviour {
public:
    struct Binder {
        BindingData data;
        DataConverter converter;
        DataBinder::Member target;

        void Init() { target.Init(); }
        // Writes the converted value into the target member (exceptions reach the caller).
        void Apply() const;

        static Binder Of(Engine::Object* object, std::string member, BindingData value);
        static Binder Active(Engine::SceneObject* object, bool on);
        static Binder Colour(Engine::UI::Graphic* graphic, const Engine::Color& colour);
    };

    bool bindOnEnable = true;
    std::vector<Binder> onStates;
    std::vector<Binder> offStates;

    virtual bool State() { return true; }
    bool DidInit() const { return didInit; }
    void InitIfNeeded();
    void Switch(bool state);
    void Activate(const std::vector<Binder>& binders);

protected:
    void OnEnable() override;

private:
    bool didInit = false;
};

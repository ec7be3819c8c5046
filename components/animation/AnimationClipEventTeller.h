#pragma once
// Tolvane::AnimationClipEventTeller: receives the clip events of the clips on its object
// (OnEvent, OnFloat, OnInt, OnString, OnObject, in the clip-event name table) and raises its own
// events. None of the events exists until its owner creates it (a teller added at run time has
// none): a clip event for an absent one does nothing.
#include <optional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"

namespace Tolvane {

class AnimationClipEventTeller : public Engine::Behaviour {
public:
    class FloatEvent : public Engine::SceneEvent<float> {};
    class IntEvent : public Engine::SceneEvent<int> {};
    class StringEvent : public Engine::SceneEvent<std::string> {};
    class ObjectEvent : public Engine::SceneEvent<Engine::Object*> {};

    // Out of line, so that using the class keeps its clip-event receivers registered.
    ~AnimationClipEventTeller() override;

    std::optional<Engine::SceneEvent<>> onEvent;
    std::optional<FloatEvent> onFloatEvent;
    std::optional<IntEvent> onIntEvent;
    std::optional<StringEvent> onStringEvent;
    std::optional<ObjectEvent> onObjectEvent;

    void OnEvent();
    void OnFloat(float f);
    void OnInt(int i);
    void OnString(const std::string& s);
    void OnObject(Engine::Object* o);
};

}  // namespace Tolvane

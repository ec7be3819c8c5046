/*
 * Turns state callbacks and clip events into short text lines in one shared list, so that a test
 * can compare a whole run with a vector of strings. The receiver functions are registered by name
 * during static initialisation, and a clip's event picks its receiver by that name. The reflection
 * blocks at the end give the behaviours a factory, so that a state's data can ask for them by type
 * name, as in "AnimationTests.Recorder".
 */
#include "tests/platform/animation/AnimationFixture.h"

#include <fmt/format.h>

#include <stdexcept>

#include "platform/assets/AssetValues.h"
#include "platform/runtime/Reflection.h"
#include "tests/support/ReflectAtLoad.h"

namespace AnimationTests {

std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

namespace {
// Finds the name by asking for a match with each known one; a state called anything else is traced
// as "?", so a new name has to be added here.
std::string Name(const AnimatorStateInfo& info) {
    for (const char* n : {"A", "B", "C", "Idle", "Walk", "Dance"}) {
        if (info.IsName(n)) return n;
    }
    return "?";
}
}  // namespace

void Recorder::OnStateEnter(Animator&, const AnimatorStateInfo& info, int) { Trace().push_back(label + " enter " + Name(info)); }
void Recorder::OnStateUpdate(Animator&, const AnimatorStateInfo& info, int) { Trace().push_back(label + " update " + Name(info)); }
void Recorder::OnStateExit(Animator&, const AnimatorStateInfo& info, int) { Trace().push_back(label + " exit " + Name(info)); }
void Recorder::OnStateMove(Animator&, const AnimatorStateInfo& info, int) { Trace().push_back(label + " move " + Name(info)); }
void Thrower::OnStateEnter(Animator&, const AnimatorStateInfo&, int) { throw std::runtime_error("behaviour failed"); }

void Listener::Ping() { Trace().push_back("ping"); }
void Listener::Step(int foot) { Trace().push_back(fmt::format("step {}", foot)); }
void Listener::Say(const std::string& text) { Trace().push_back("say " + text); }
void Listener::Weigh(float amount) { Trace().push_back(fmt::format("weigh {}", amount)); }

namespace {
const bool receivers = [] {
    ClipEvents::Register<Listener>("Ping", &Listener::Ping);
    ClipEvents::Register<Listener>("Step", &Listener::Step);
    ClipEvents::Register<Listener>("Say", &Listener::Say);
    ClipEvents::Register<Listener>("Weigh", &Listener::Weigh);
    return true;
}();
}  // namespace

}  // namespace AnimationTests

TEST_REFLECT(AnimationTests::Recorder) {
    reflect.Base<Engine::Animation::StateMachineBehaviour>();
    ENGINE_SERIALIZE_FIELD(label);
    reflect.Factory();
}

TEST_REFLECT(AnimationTests::Thrower) {
    reflect.Base<Engine::Animation::StateMachineBehaviour>();
    reflect.Factory();
}

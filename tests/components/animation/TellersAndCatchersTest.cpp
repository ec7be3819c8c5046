/*
 * Sends animator state events, clip events, physics contacts and pointer input through the
 * components that turn them into subscribable events, and checks what the subscribers hear. A
 * state event goes from the animator to a teller behaviour, from there to a listener component on
 * the animator's own object, and then out through that listener's onEvent. Clip events and scene
 * bindings reach their methods by name instead. Handlers append short strings to a log local to
 * the test, so arguments and, where it matters, call order are compared as plain text.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "components/animation/AnimationClipEventTeller.h"
#include "components/animation/AnimationStateListeners.h"
#include "components/animation/AnimationStateRandomizer.h"
#include "components/animation/AnimationStateTellers.h"
#include "components/animation/EventCatchers.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RuntimeAnimatorController.h"
#include "platform/math/Random.h"
#include "platform/physics/Physics.h"
#include "platform/runtime/Reflection.h"
#include "tests/support/UIFixture.h"

namespace {

using namespace Engine::Animation;
using namespace Tolvane;

// Builds animators in code and owns their controllers, because each animator is handed only a raw
// pointer to its controller.
class TellersTest : public TestSupport::UIFixture {
protected:
    // An animator whose two states "Idle" and "Dance" carry the given behaviours.
    Animator* MakeAnimator(const std::string& name, std::vector<StateBehaviourEntry> behaviours) {
        auto controller = std::make_unique<RuntimeAnimatorController>();
        AnimatorControllerLayer layer;
        layer.name = "Base";
        // Both states get a copy of the same list, so one entry produces one behaviour per state.
        // The randomizer test counts on this when it expects two instances from a single entry.
        for (const char* state : {"Idle", "Dance"}) {
            AnimatorState s;
            s.name = state;
            s.behaviours = behaviours;
            layer.states.push_back(s);
        }
        // push_back copies the layer, so its states have to be complete before this point.
        controller->layers.push_back(layer);
        // Every animator made here has this Int parameter, which is the one the randomizer writes
        // when its data names no other.
        AnimatorControllerParameter rnd;
        rnd.name = "rnd";
        rnd.type = AnimatorControllerParameterType::Int;
        controller->parameters.push_back(rnd);
        auto* animator = MakeObject(name)->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
        // Moving the unique_ptr transfers ownership without moving the controller itself, so the
        // pointer given to the animator stays valid.
        controllers_.push_back(std::move(controller));
        return animator;
    }

    // Adds a listener of the given type to the animator's own object, the place where tellers
    // look, and logs each event as label, state, animator name and layer, such as "first Dance
    // Guest 0".
    template <class L>
    L* Listen(Animator* animator, std::vector<std::string>& log, const std::string& label) {
        auto* listener = animator->sceneObject()->AddComponent<L>();
        // The log is captured by reference and has to outlive the listener's last event. The label
        // is copied, since the parameter is gone once this function returns.
        listener->onEvent.AddListener(listener, "log", [&log, label](Animator* a, AnimatorStateInfo info, int layer) {
            // Whatever is not "Dance" is written as "Idle", and that includes a
            // default-constructed state info.
            log.push_back(label + (info.IsName("Dance") ? " Dance" : " Idle") + " " + a->name() + " " + std::to_string(layer));
        });
        return listener;
    }

    // Held until the fixture is destroyed, so a test may use its animators up to its last line.
    std::vector<std::unique_ptr<RuntimeAnimatorController>> controllers_;
};

TEST_F(TellersTest, TellersFindListenersAddedLaterOrReplaced) {
    Animator* animator = MakeAnimator("Guest", {{"Tolvane.AnimationStateEnterTeller", nullptr},
                                                {"Tolvane.AnimationStateExitTeller", nullptr},
                                                {"Tolvane.AnimationStateUpdateTeller", nullptr}});
    std::vector<std::string> log;
    // The teller finds no listener here. It must not settle on that answer, or the listener added
    // next would never hear anything.
    animator->RaiseStateEvent(0, "Dance", StateEvent::Enter);  // nobody listens yet
    EXPECT_TRUE(log.empty());

    auto* enter = Listen<AnimationStateEnterListener>(animator, log, "first");
    Listen<AnimationStateExitListener>(animator, log, "exit");
    // Enter and Exit are raised in turn, and each is logged once: a teller passes on its own kind
    // of event and leaves the other to its neighbour.
    animator->RaiseStateEvent(0, "Dance", StateEvent::Enter);
    animator->RaiseStateEvent(0, "Dance", StateEvent::Exit);
    EXPECT_EQ(log, (std::vector<std::string>{"first Dance Guest 0", "exit Dance Guest 0"}));

    // DestroyImmediate removes the listener at once, so the next raise has to look for a
    // replacement instead of using the one found before.
    Engine::Object::DestroyImmediate(enter);
    Listen<AnimationStateEnterListener>(animator, log, "second");
    log.clear();
    animator->RaiseStateEvent(0, "Idle", StateEvent::Enter);
    EXPECT_EQ(log, (std::vector<std::string>{"second Idle Guest 0"}));

    Listen<AnimationStateUpdateListener>(animator, log, "update");
    log.clear();
    // The events raised by hand above did not put the animator into a state, so Update still sends
    // its own Enter for Idle ahead of the update notification.
    animator->Update(0.1f);  // the first real update enters the default state, then updates it
    EXPECT_EQ(log, (std::vector<std::string>{"second Idle Guest 0", "update Idle Guest 0"}));
}

TEST_F(TellersTest, MoveAndIKTellersForwardTheirPasses) {
    Animator* animator = MakeAnimator("Walker", {});
    std::vector<std::string> log;
    Listen<AnimationStateMoveListener>(animator, log, "move");
    Listen<AnimationStateIKListener>(animator, log, "ik");
    // The tellers are called directly, without an animator dispatching to them. Each call uses its
    // own layer number, so the log shows which calls got through: 1 and 2 appear, 3 does not.
    AnimationStateMoveTeller move;
    AnimationStateIKTeller ik;
    AnimatorStateInfo info;
    move.OnStateMove(*animator, info, 1);
    ik.OnStateIK(*animator, info, 2);
    move.OnStateIK(*animator, info, 3);  // not its notification
    EXPECT_EQ(log, (std::vector<std::string>{"move Idle Walker 1", "ik Idle Walker 2"}));
}

TEST_F(TellersTest, ADestroyedAnimatorsEntryNeverAnswersForANewOne) {
    // One teller serves several animators in this test, so whatever it remembers about a receiver
    // has to be tied to the animator it was found for.
    AnimationStateEnterTeller teller;
    Animator* first = MakeAnimator("First", {});
    std::vector<std::string> log;
    auto* listener = Listen<AnimationStateEnterListener>(first, log, "old");
    EXPECT_EQ(teller.GetReceiver(*first), listener);
    // Destroying the scene object takes the animator and its listener with it. A later animator
    // could be allocated at the same address, so an address alone cannot identify the remembered
    // entry.
    Engine::Object::DestroyImmediate(first->sceneObject());

    Animator* second = MakeAnimator("Second", {});
    EXPECT_EQ(teller.GetReceiver(*second), nullptr);
    auto* fresh = Listen<AnimationStateEnterListener>(second, log, "new");
    // The null answer just given is not final either: the same animator is searched again and the
    // new listener is found.
    EXPECT_EQ(teller.GetReceiver(*second), fresh);

    // Only the animator's own object counts, not its children.
    Animator* parent = MakeAnimator("Parent", {});
    MakeObject("Child", parent->sceneObject())->AddComponent<AnimationStateEnterListener>();
    EXPECT_EQ(teller.GetReceiver(*parent), nullptr);
}

TEST_F(TellersTest, RandomizerSetsEveryValueOfItsRangeOnEnter) {
    // The data sets only the range, from a = 0 to b = 3. The parameter name is left out, so the
    // "rnd" checked below is the behaviour's default.
    Animator* animator = MakeAnimator("Dancer", {{"AnimationStateRandomizer", {{"valueRange", {{"a", 0}, {"b", 3}}}}}});
    auto behaviours = animator->GetBehaviours<AnimationStateRandomizer>();
    ASSERT_EQ(behaviours.size(), 2u);
    EXPECT_EQ(behaviours[0]->paramName, "rnd");
    EXPECT_EQ(behaviours[0]->valueRange.b, 3);
    // A fixed seed makes the sequence of draws the same on each run.
    Engine::Random::InitState(7);
    std::set<int> seen;
    // With four possible values, 200 draws leave practically no chance of missing one.
    for (int i = 0; i < 200; ++i) {
        animator->RaiseStateEvent(0, "Dance", StateEvent::Enter);
        seen.insert(animator->GetInteger("rnd"));
    }
    // Both ends belong to the range: 3 has to turn up, and 4 must not.
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3}));
}

TEST_F(TellersTest, ClipEventsReachATellerOnlyOnceItsEventExists) {
    Animator* animator = MakeAnimator("Bar", {});
    auto* teller = animator->sceneObject()->AddComponent<AnimationClipEventTeller>();
    // This event is dropped, not kept for later: "drink" is missing from the final list even
    // though a handler is attached afterwards.
    animator->RaiseClipEvent("OnString", std::string("drink"));  // no event yet: nothing happens
    std::vector<std::string> heard;
    // The events are optional values. emplace creates one, and only then is there something to
    // attach a handler to.
    teller->onStringEvent.emplace();
    teller->onStringEvent->AddListener(teller, "hear", [&](std::string s) { heard.push_back(s); });
    teller->onIntEvent.emplace();
    teller->onIntEvent->AddListener(teller, "hear", [&](int i) { heard.push_back(std::to_string(i)); });
    animator->RaiseClipEvent("OnString", std::string("order"));
    animator->RaiseClipEvent("OnInt", 4);
    animator->RaiseClipEvent("OnFloat", 1.5f);  // still absent
    EXPECT_EQ(heard, (std::vector<std::string>{"order", "4"}));
}

TEST_F(TellersTest, CatchersRaiseTheirEvents) {
    std::vector<std::string> heard;
    // Animation events by name.
    Animator* animator = MakeAnimator("Stage", {});
    auto* anim = animator->sceneObject()->AddComponent<EventCatcherAnimation>();
    anim->stringEvents.AddListener(anim, "s", [&](std::string s) { heard.push_back("s:" + s); });
    // The cast to int keeps the text short: to_string on the float would give "2.000000" instead
    // of "2".
    anim->floatEvents.AddListener(anim, "f", [&](float f) { heard.push_back("f:" + std::to_string(static_cast<int>(f))); });
    anim->stringFloatEvents.AddListener(anim, "sf", [&](std::string s, float f) {
        heard.push_back("sf:" + s + std::to_string(static_cast<int>(f)));
    });
    animator->RaiseClipEvent("AnimEventString", std::string("clap"));
    animator->RaiseClipEvent("AnimEventFloat", 2.0f);
    // The clip events raised above carry one value each, so the two-argument method is called
    // directly.
    anim->AnimEventStringFloat("hop", 3.0f);
    EXPECT_EQ(heard, (std::vector<std::string>{"s:clap", "f:2", "sf:hop3"}));

    // 3D and 2D contacts in a fixed step.
    heard.clear();
    // The ball and the wall stay at their default position and therefore overlap from the start.
    // The wall's collider is a trigger, so it reports through the trigger catcher and not as a
    // collision.
    auto* mover = MakeObject("Ball");
    mover->AddComponent<Engine::Physics::Rigidbody>();
    mover->AddComponent<Engine::Physics::SphereCollider>();
    auto* trigger = mover->AddComponent<EventCatcherTrigger>();
    trigger->onTriggerEnter.AddListener(trigger, "t", [&](Engine::Physics::Collider* c) { heard.push_back("trigger " + c->name()); });
    auto* wall = MakeObject("Wall");
    wall->AddComponent<Engine::Physics::BoxCollider>()->SetIsTrigger(true);
    auto* box = MakeObject("Box");
    // Shifted up by a quarter unit, so the box still overlaps the ball but their centres do not
    // coincide.
    box->transform()->SetPosition({0, 0.25f, 0});
    box->AddComponent<Engine::Physics::BoxCollider>();
    auto* collision = mover->AddComponent<EventCatcherCollision>();
    collision->onCollisionEnter.AddListener(collision, "c", [&](Engine::Physics::Collision c) {
        heard.push_back("collision " + c.collider->name());
    });
    // The 2D objects have bodies and colliders of their own kind. No 2D name is expected from the
    // 3D catchers, nor the reverse.
    auto* flat = MakeObject("Coin");
    flat->AddComponent<Engine::Physics::Rigidbody2D>();
    flat->AddComponent<Engine::Physics::CircleCollider2D>();
    auto* trigger2D = flat->AddComponent<EventCatcherTrigger2D>();
    trigger2D->onTriggerEnter2D.AddListener(trigger2D, "t", [&](Engine::Physics::Collider2D* c) { heard.push_back("trigger2D " + c->name()); });
    auto* collision2D = flat->AddComponent<EventCatcherCollision2D>();
    collision2D->onCollisionEnter2D.AddListener(collision2D, "c", [&](Engine::Physics::Collision2D c) {
        heard.push_back("collision2D " + c.collider->name());
    });
    auto* slot = MakeObject("Slot");
    slot->AddComponent<Engine::Physics::BoxCollider2D>()->SetIsTrigger(true);
    auto* table = MakeObject("Table");
    table->AddComponent<Engine::Physics::BoxCollider2D>();
    // A single call advances physics far enough for all four contacts to be reported.
    Step(0.05);
    // Contacts may be reported in different orders, so they are compared as a set. This also means
    // that a repeated contact would not be noticed.
    std::set<std::string> got(heard.begin(), heard.end());
    EXPECT_EQ(got, (std::set<std::string>{"trigger Wall", "collision Box", "trigger2D Slot", "collision2D Table"}));
}

TEST_F(TellersTest, PointerCatcherRaisesEnterDownUpClickAndExit) {
    auto* canvas = MakeCanvas("Main");
    auto* image = MakeElement<Engine::UI::Image>("Target", canvas, {200, 200});
    auto* catcher = image->sceneObject()->AddComponent<EventCatcherPointer>();
    std::vector<std::string> heard;
    // Subscribes one handler per pointer event. The name is copied into the handler, and it is
    // logged only when event data arrives, so a null argument would show up as a missing entry.
    auto hear = [&](EventCatcherPointer::PointerEvent& e, std::string what) {
        e.AddListener(catcher, what, [&heard, what](Engine::UI::PointerEventData* data) {
            if (data) heard.push_back(what);
        });
    };
    hear(catcher->pointerEnter, "enter");
    hear(catcher->pointerDown, "down");
    hear(catcher->pointerUp, "up");
    hear(catcher->pointerClick, "click");
    hear(catcher->pointerExit, "exit");
    // One click produces the first four events, since the pointer has to enter the image before it
    // can press and release on it.
    Click(image);
    MoveTo({5, 5});
    // The new pointer position takes effect when a frame is processed, and that frame raises the
    // exit.
    Frame();
    const std::vector<std::string> expected = {"enter", "down", "up", "click", "exit"};
    // Compared as a vector, because here the order matters: up has to come before click.
    EXPECT_EQ(heard, expected);
}

TEST_F(TellersTest, SceneWiringReachesTheRegisteredMethods) {
    // A stage binds a state event to a listener's Listen by name, and clip-event teller methods
    // and the catcher's two-argument method the same way.
    Animator* animator = MakeAnimator("Wired", {});
    std::vector<std::string> log;
    auto* listener = Listen<AnimationStateEnterListener>(animator, log, "bound");
    AnimationStateEvent relay;
    // The method is looked up by its registered name, so renaming or unregistering Listen would
    // break this at run time and not at compile time.
    relay.Bind(Engine::Ref<Engine::Object>(listener), "Listen");
    relay.Invoke(animator, AnimatorStateInfo{}, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"bound Idle Wired 2"}));

    auto* teller = animator->sceneObject()->AddComponent<AnimationClipEventTeller>();
    // OnInt needs this event to exist, otherwise the bound call would have nothing to raise.
    teller->onIntEvent.emplace();
    int got = 0;
    teller->onIntEvent->AddListener(teller, "got", [&](int i) { got = i; });
    Engine::SceneEvent<int> number;
    number.Bind(Engine::Ref<Engine::Object>(teller), "OnInt");
    number.Invoke(9);
    EXPECT_EQ(got, 9);

    auto* catcher = animator->sceneObject()->AddComponent<EventCatcherAnimation>();
    std::string heard;
    catcher->stringFloatEvents.AddListener(catcher, "h", [&](std::string s, float) { heard = s; });
    Engine::SceneEvent<std::string, float> pair;
    pair.Bind(Engine::Ref<Engine::Object>(catcher), "AnimEventStringFloat");
    pair.Invoke("spin", 1.0f);
    EXPECT_EQ(heard, "spin");
    // A failed lookup could go unnoticed by the caller, so the log is also checked for an error
    // that mentions the bound name.
    EXPECT_FALSE(Logs().Contains(Engine::LogLevel::Error, "Listen"));
}

}  // namespace

/*
 * Checks that a listener component passes dispatched events to its handler only while it is
 * enabled and its name matches an event type. Listen builds each listener and records its calls as
 * "label:event:data" strings in a vector owned by the test. The tests then send events through the
 * shared dispatcher and compare the recorded order and content.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/events/EventListener.h"
#include "tests/support/EngineFixture.h"

namespace {

using Engine::Any;
using Vesk::EventDispatcher;
using Vesk::EventListener;
using Vesk::EventType;

class EventListenerTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        MakeScene();
    }

    // A listener on an inactive object, configured, then switched on.
    EventListener* Listen(const std::string& name, int priority, std::vector<std::string>& calls,
                          const std::string& label) {
        Engine::SceneObject* object = MakeObject(label);
        // The object must be inactive before the component is added; otherwise the listener would
        // be enabled before its name and priority are set.
        object->SetActive(false);
        auto* listener = object->AddComponent<EventListener>();
        listener->eventName = name;
        listener->priority = priority;
        // The handler holds a reference to calls, so that vector must outlive any dispatch that
        // can reach this listener. The label is copied.
        listener->handler.Add(&calls, label, [&calls, label](EventType key, const Any& data) {
            calls.push_back(label + ":" + std::string(Engine::Enums::Text(key)) + ":" + data.ToString());
        });
        object->SetActive(true);
        return listener;
    }
};

TEST_F(EventListenerTest, RegistersByNameWithItsPriorityWhileEnabled) {
    std::vector<std::string> calls;
    // The listener with priority 100 is created first, so the expected order can come only from
    // the priorities: 0 runs before 100.
    auto* late = Listen("PurchaseSuccess", 100, calls, "Effects");
    auto* early = Listen("PurchaseSuccess", 0, calls, "Offers");
    EXPECT_EQ(late->eventType(), EventType::PurchaseSuccess);

    EventDispatcher::Instance().Dispatch(EventType::PurchaseSuccess, Any(std::string("tornel.pack")));
    EXPECT_EQ(calls, (std::vector<std::string>{"Offers:PurchaseSuccess:tornel.pack",
                                               "Effects:PurchaseSuccess:tornel.pack"}));

    calls.clear();
    early->SetEnabled(false);
    EventDispatcher::Instance().Dispatch(EventType::PurchaseSuccess, Any());
    // An empty Any turns into empty text, which leaves nothing after the second colon.
    EXPECT_EQ(calls, (std::vector<std::string>{"Effects:PurchaseSuccess:"}));

    calls.clear();
    Engine::Object::DestroyImmediate(late->sceneObject());
    EventDispatcher::Instance().Dispatch(EventType::PurchaseSuccess, Any());
    EXPECT_TRUE(calls.empty());
}

TEST_F(EventListenerTest, UnknownOrNoneNamesStayInert) {
    // Matching is exact: wrong case, an added space or a number written as text does not select an
    // event type.
    for (const char* name : {"None", "purchasesuccess", "Purchase Success", "", "9"}) {
        std::vector<std::string> calls;
        auto* listener = Listen(name, 0, calls, "Inert");
        EXPECT_EQ(listener->eventType(), EventType::None) << name;
        for (EventType key : Engine::Enums::Values<EventType>()) EventDispatcher::Instance().Dispatch(key, Any());
        EXPECT_TRUE(calls.empty()) << name;
        // Switching off a listener that never registered must not log a warning.
        listener->SetEnabled(false);
        EXPECT_EQ(Logs().Count(Engine::LogLevel::Warning), 0u) << name;
    }
}

}  // namespace

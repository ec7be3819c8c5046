#pragma once
// What the two worlds' CEO offices are checked for alike: three visitor templates "V1".."V3" sent
// along the queue path to two places and a waiting spot at (5, 0, 0), conversations that go on
// after the room was hidden, and no routine of a replaced environment running on. Each fixture
// builds its own office and fills env, stage and queue.
#include <gtest/gtest.h>

#include "platform/core/Object.h"
#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/StageHarness.h"

namespace TestSupport {

template <class Stage, class Queue, class Visitor>
class CEOQueueHarness : public StageHarness {
protected:
    int Present() { return SpawnedCopies("V1") + SpawnedCopies("V2") + SpawnedCopies("V3"); }

    // From the first visitor on the queue path: the second once the first is off it, the third
    // after; two at the places and the third waiting at the end of the queue path.
    void ExpectTheNextTwoVisitorsArrive() {
        ASSERT_TRUE(RunUntil([&] { return Present() == 2; }, 2.0));
        EXPECT_NEAR(Engine::Time::time(), 0.5f, 0.05f) << "the second once the first is off the queue path";
        ASSERT_TRUE(RunUntil([&] { return Present() == 3; }, 2.0));
        RunSeconds(5.0);
        EXPECT_EQ(Present(), 3);
        EXPECT_EQ(queue->goInNum, 2);
        ASSERT_TRUE(queue->waitingEmployee);
        EXPECT_LT((queue->waitingEmployee->transform()->position() - Engine::Vector3{5, 0, 0}).magnitude(), 1e-3f);
        EXPECT_EQ(queue->spawnLeft, 0);
    }

    // Shown with conversations of 3 s, hidden 1 s into the first for 10 s; `talking` is the
    // visitor of that conversation. The room stays hidden.
    void HideMidConversation(Visitor*& talking) {
        stage->talkTime = {3.0f, 3.0f};
        env->SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return queue->isTalking; }, 5.0));
        RunSeconds(1.0);
        talking = stage->employee.Get();
        ASSERT_NE(talking, nullptr);
        HideRoom();
        RunSeconds(10.0);
    }

    // Replaced mid-conversation with visitors walking: no routine, walk or callback of the old
    // stage reaches anything afterwards.
    void ExpectNothingRunsOnAfterTheEnvironmentIsReplaced() {
        stage->talkTime = {1.0f, 1.0f};
        env->SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return queue->isTalking && Present() == 3; }, 6.0));
        Engine::Object::DestroyImmediate(env);
        RunSeconds(0.1);
        const std::size_t errors = Logs().Count(Engine::LogLevel::Error);
        RunSeconds(10.0);
        EXPECT_EQ(Engine::Tween::Tweens::ActiveCount(), 0);
        EXPECT_EQ(Logs().Count(Engine::LogLevel::Error), errors);
        EXPECT_EQ(Present(), 0);
    }

    Engine::SceneObject* env = nullptr;
    Stage* stage = nullptr;
    Queue* queue = nullptr;
};

}  // namespace TestSupport

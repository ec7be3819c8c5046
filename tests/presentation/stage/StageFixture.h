#pragma once
// Builders of stage paths and movers for the stage component tests.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"
#include "platform/time/Routine.h"
#include "presentation/stage/SimplePath.h"
#include "presentation/stage/SimplePathMover.h"
#include "tests/support/EngineFixture.h"

namespace StageTests {

// Hosts a routine that notes when a mover has no move left.
class WaitProbe : public Engine::Behaviour {
public:
    bool done = false;
    void WaitFor(SimplePathMover* mover) { StartCoroutine(Wait(Engine::Ref<WaitProbe>(this), Engine::Ref<SimplePathMover>(mover))); }

private:
    static Engine::Routine Wait(Engine::Ref<WaitProbe> self, Engine::Ref<SimplePathMover> mover) {
        SimplePathMover::DoneMovingWait wait = mover->WaitUntilDoneMoving();
        co_await wait;
        if (self) self->done = true;
    }
};

class StageFixture : public TestSupport::EngineFixture {
protected:
    SimplePath* MakePath(const std::string& name, std::vector<Engine::Vector3> points, bool closed = false,
                         Engine::Vector3 position = Engine::Vector3::zero()) {
        auto* path = MakeObjectWith<SimplePath>(name);
        path->transform()->SetPosition(position);
        path->path.points = std::move(points);
        path->path.isClosed = closed;
        return path;
    }
    // Straight along +x from the origin, 10 long.
    SimplePath* Line() { return MakePath("Line", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}); }
    // A closed 4 x 1 rectangle, 10 around.
    SimplePath* Loop() { return MakePath("Loop", {{0, 0, 0}, {4, 0, 0}, {4, 0, 1}, {0, 0, 1}}, true); }

    SimplePathMover* MakeMover(const std::string& name = "Walker") { return MakeObjectWith<SimplePathMover>(name); }

    // Frames until the mover stops moving (at most `limit` seconds); the time it took.
    double RunUntilStopped(SimplePathMover* mover, double limit = 30.0) {
        double t = 0.0;
        while (mover->isMoving() && t < limit) {
            Step(kFrame);
            t += kFrame;
        }
        return t;
    }

    static float Distance(const Engine::Vector3& a, const Engine::Vector3& b) { return (a - b).magnitude(); }
};

}  // namespace StageTests

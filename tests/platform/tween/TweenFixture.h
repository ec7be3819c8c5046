#pragma once
#include <string>
#include <vector>

#include "platform/time/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

namespace TweenTests {

class TweenFixture : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Long frames are part of what is tested: let game time follow the delta in full.
        Engine::Time::SetMaximumDeltaTime(100.0f);
    }

    // A float tween on `value` (by reference: the fixture outlives every tween it makes).
    Engine::Tween::Tween FloatTween(float& value, float end, float duration) {
        return Engine::Tween::Tweens::To<float>([&value] { return value; }, [&value](const float& v) { value = v; },
                                                end, duration);
    }

    std::vector<std::string> log;
    auto Note(std::string text) {
        return [this, text] { log.push_back(text); };
    }
};

}  // namespace TweenTests

#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <exception>

#include "platform/core/Lifecycle.h"
#include "platform/time/EngineReset.h"
#include "platform/time/FrameLoop.h"
#include "platform/time/Time.h"

namespace Engine::Tween::Detail {

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    FrameLoop::AddPhaseHook(FramePhase::Update, "Tweens", [] { Instance().Update(UpdateType::Normal); });
    FrameLoop::AddPhaseHook(FramePhase::LateUpdate, "Tweens", [] { Instance().Update(UpdateType::Late); });
    FrameLoop::AddPhaseHook(FramePhase::FixedUpdate, "Tweens", [] { Instance().Update(UpdateType::Fixed); },
                            [] { return !Instance().fixedAdvanced_ && Instance().NoneToAdvance(UpdateType::Fixed); });
    AddResetHandler([] { Instance().Clear(); });
}

void TweenManager::Add(const std::shared_ptr<TweenCore>& core) { tweens_.push_back(core); }

void TweenManager::Update(UpdateType type) {
    if (type == UpdateType::Fixed) fixedAdvanced_ = false;
    if (tweens_.empty()) return;
    double scaled = 0.0;
    double unscaled = 0.0;
    if (type == UpdateType::Fixed) {
        scaled = unscaled = static_cast<double>(Time::fixedDeltaTime());
    } else {
        scaled = static_cast<double>(Time::deltaTime());
        unscaled = static_cast<double>(Time::unscaledDeltaTime());
    }
    Engine::Detail::CallbackScope scope;  // objects destroyed by callbacks stay in memory until we are done
    ++passDepth_;
    // Tweens created during the pass wait for the next one; the vector may grow meanwhile, but the
    // cores do not move and nothing is erased until the pass ends.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* core = tweens_[i].get();
        if (core->killed || core->nested || !core->playing || core->updateType != type) continue;
        if (type == UpdateType::Fixed) fixedAdvanced_ = true;
        if (core->TargetLost()) {
            core->Kill();
            continue;
        }
        const double dt = (core->unscaled ? unscaled : scaled) * core->timeScale;
        try {
            core->Advance(dt);
        } catch (...) {
            // A setter (or getter) that throws ends this tween, not the pass.
            Engine::Detail::LogCallbackFailure(core->target.GetObject(), "Tween", std::current_exception());
            core->Kill();
        }
    }
    --passDepth_;
    Compact();
}

bool TweenManager::NoneToAdvance(UpdateType type) const {
    return std::none_of(tweens_.begin(), tweens_.end(), [type](const std::shared_ptr<TweenCore>& core) {
        return !core->killed && !core->nested && core->playing && core->updateType == type;
    });
}

void TweenManager::Compact() {
    if (passDepth_ > 0) return;
    std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& core) { return core->killed || core->nested; });
}

void TweenManager::Clear() {
    // Dropped without callbacks: the scene objects they would touch are going too.
    auto dropped = std::move(tweens_);
    tweens_.clear();
    for (auto& core : dropped) {
        core->killed = true;
        core->playing = false;
    }
    passDepth_ = 0;
    fixedAdvanced_ = false;
}

std::size_t TweenManager::Count() const {
    return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& core) {
        return !core->killed && !core->nested && !core->complete;
    }));
}

}  // namespace Engine::Tween::Detail

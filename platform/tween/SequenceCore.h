#pragma once
// Engine-internal: a sequence, a timeline of tweens, nested sequences and callbacks.
//
// Items sit at start times on the sequence's own clock; one cycle lasts until the last item ends.
// Moving forward, items are driven in order of start time (insertion order among equal times), so
// the callbacks of a long frame come in timeline order; a child tween first runs (and reads its
// start value) when the clock reaches its start. A callback at time t fires when a forward move
// reaches t (a callback at 0 on the first move of each cycle). Backward moves (yoyo) rewind the
// children without callbacks. Each new cycle rewinds the children to their start (Restart), or
// shifts every child by its own change per cycle (Incremental).
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace Engine::Tween::Detail {

class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0.0;
        std::shared_ptr<TweenCore> tween;  // null for a callback
        Callback callback;
    };

    double Duration() const override { return duration_; }

    // `at` < 0: append at the end. Throws std::logic_error for a tween already running or nested.
    void Insert(double at, std::shared_ptr<TweenCore> tween);
    void Join(std::shared_ptr<TweenCore> tween);
    void InsertCallback(double at, Callback callback);
    void AppendInterval(double seconds);
    double LastStart() const { return lastStart_; }

    void Startup() override;
    void Render(double from, double to, bool reversed, bool fresh) override;
    void BeginCycle() override;
    void ResetToStart() override;
    void SetExternalRuns(double runs) override;

private:
    void CheckOpen() const;
    void PropagateRuns();

    std::vector<Item> items_;
    std::vector<std::size_t> order_;  // items by start time
    double duration_ = 0.0;
    double lastStart_ = 0.0;
};

}  // namespace Engine::Tween::Detail

/*
 * Turns one clock into the clocks of many children. Items are collected until the sequence first
 * runs; Startup then sorts their indices, and from there TweenCore's cycle loop calls Render with
 * a stretch of the current cycle, which is translated to each child's local time and passed on
 * through AdvanceTo or Seek. Between cycles and on a rewind, PropagateRuns tells the children how
 * far their values are shifted.
 */
#include "platform/tween/SequenceCore.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

namespace Engine::Tween::Detail {

// Startup builds order_ once, so an item added after it would never be driven.
void SequenceCore::CheckOpen() const {
    if (startupDone || started) throw std::logic_error("Sequence: items can only be added before it runs");
}

void SequenceCore::Insert(double at, std::shared_ptr<TweenCore> tween) {
    CheckOpen();
    if (!tween) throw std::invalid_argument("Sequence: no tween to add");
    if (tween.get() == this) throw std::logic_error("Sequence: a sequence cannot contain itself");
    if (tween->nested || tween->killed || !tween->Pristine()) {
        throw std::logic_error("Sequence: a tween that has run or sits in another sequence cannot be added");
    }
    if (at < 0.0) at = duration_;
    // From here on Finish leaves the child unkilled when it ends, so that a later cycle can rewind
    // it.
    tween->nested = true;
    // Nested tweens follow their parent's clock: a forever-looping child plays one cycle.
    if (tween->loops < 0) tween->loops = 1;
    // Taken after the loop count is made finite, or duration_ would become infinite. A child with
    // delay 0.5 and two cycles of 1 s, inserted at 1, ends at 3.5.
    const double full = tween->FullDuration();
    lastStart_ = at;
    duration_ = std::max(duration_, at + full);
    items_.push_back(Item{at, std::move(tween), nullptr});
}

void SequenceCore::Join(std::shared_ptr<TweenCore> tween) { Insert(lastStart_, std::move(tween)); }

void SequenceCore::InsertCallback(double at, Callback callback) {
    CheckOpen();
    if (at < 0.0) at = duration_;
    items_.push_back(Item{at, nullptr, std::move(callback)});
    duration_ = std::max(duration_, at);
}

void SequenceCore::AppendInterval(double seconds) {
    CheckOpen();
    if (seconds > 0.0) duration_ += seconds;
}

void SequenceCore::Startup() {
    order_.resize(items_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    std::stable_sort(order_.begin(), order_.end(),
                     [this](std::size_t a, std::size_t b) { return items_[a].start < items_[b].start; });
    PropagateRuns();
}

void SequenceCore::Render(double from, double to, bool reversed, bool fresh) {
    const double d = duration_;
    if (!reversed) {
        for (std::size_t index : order_) {
            if (killed) return;
            Item& item = items_[index];
            if (to < item.start) continue;
            if (item.tween) {
                const double local = std::min(to - item.start, item.tween->FullDuration());
                item.tween->suppress = suppress;
                if (local >= item.tween->elapsed || !item.tween->startupDone) {
                    item.tween->AdvanceTo(local);
                } else {
                    item.tween->Seek(local);
                }
            } else if (item.callback && !suppress) {
                // The lower bound counts only on a cycle's first move: going 0 to 0.5 and then 0.5
                // to 1, a callback at 0.5 fires in the first move and not again in the second.
                const bool due = fresh ? item.start >= from : item.start > from;
                if (due) {
                    // A copy: the callback may add items, which moves the others.
                    Callback callback = item.callback;
                    FireOne(callback, "SequenceCallback");
                }
            }
        }
        return;
    }
    // Backward: the mirrored clock runs from d - from down to d - to.
    const double mirrored = d - to;
    // Last item first, so where two children write the same property the earlier one has the last
    // word. With d = 3 and to = 1 the mirrored time is 2, local 1.5 for a child starting at 0.5.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        if (killed) return;
        Item& item = items_[*it];
        if (!item.tween || !item.tween->startupDone) continue;
        double local = mirrored - item.start;
        if (local < 0.0) local = 0.0;
        local = std::min(local, item.tween->FullDuration());
        if (local < item.tween->elapsed) item.tween->Seek(local);
    }
}

void SequenceCore::BeginCycle() {
    if (loopType == LoopType::Yoyo) return;  // the backward run brings the children home
    // The count goes out before the seeks, so that the children are rewound with the new shift.
    PropagateRuns();
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Item& item = items_[*it];
        if (item.tween && item.tween->startupDone) item.tween->Seek(0.0);
    }
}

void SequenceCore::ResetToStart() {
    PropagateRuns();
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        Item& item = items_[*it];
        if (item.tween && item.tween->startupDone) item.tween->Seek(0.0);
    }
}

void SequenceCore::SetExternalRuns(double runs) {
    externalRuns = runs;
    PropagateRuns();
}

void SequenceCore::PropagateRuns() {
    // One outer run counts as RunUnits() runs in here. Incremental with 3 loops, 2 outer runs and
    // 1 finished cycle gives 2 * 3 + 1 = 7.
    const double runs = externalRuns * RunUnits() +
                        (loopType == LoopType::Incremental ? static_cast<double>(completedLoops) : 0.0);
    for (Item& item : items_) {
        if (item.tween) item.tween->SetExternalRuns(runs);
    }
}

}  // namespace Engine::Tween::Detail

#pragma once
// Engine-internal: the list of top-level tweens and their per-phase update passes.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/tween/TweenCore.h"

namespace Engine::Tween::Detail {

class TweenManager {
public:
    static TweenManager& Instance();

    void Add(const std::shared_ptr<TweenCore>& core);
    void Update(UpdateType type);
    // Removes killed and nested tweens, unless a pass is running (then the pass does it).
    void Compact();
    void Clear();

    // Top-level tweens, killed ones included until the next compaction.
    const std::vector<std::shared_ptr<TweenCore>>& All() const { return tweens_; }
    std::size_t Count() const;
    // Whether a pass of that update type would advance no tween (none of that type is playing).
    bool NoneToAdvance(UpdateType type) const;

private:
    TweenManager();

    std::vector<std::shared_ptr<TweenCore>> tweens_;
    int passDepth_ = 0;
    bool fixedAdvanced_ = false;  // the last fixed pass advanced (or killed) a tween
};

}  // namespace Engine::Tween::Detail

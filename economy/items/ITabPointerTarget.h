#pragma once
// ITabPointerTarget: what a bottom tab shows about its target: its two icons, whether it is
// unlocked, whether it deserves a notice (locked but affordable), and the events that tell the
// tab to re-read those answers (a change of the unlocked state, and of what the notice depends
// on).
#include "platform/assets/MediaRef.h"
#include "platform/runtime/Event.h"

class ITabPointerTarget {
public:
    using Callback = Engine::Delegate<void()>;

    virtual ~ITabPointerTarget() = default;
    virtual Engine::MediaRef IconOn() const = 0;
    virtual Engine::MediaRef IconOff() const = 0;
    virtual bool IsTargetUnlocked() const = 0;
    virtual bool ShouldTargetBeNotified() const = 0;
    virtual void AddTargetChangeListener(Callback cb) = 0;
    virtual void RemoveTargetChangeListener(const Callback& cb) = 0;
    virtual void AddTargetNotifyListener(Callback cb) = 0;
    virtual void RemoveTargetNotifyListener(const Callback& cb) = 0;
};

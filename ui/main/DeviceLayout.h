#pragma once
// Device-dependent layout. This build targets Android only: the notch is never there.
//
// Vesk::Device: Aspect() (the smaller of the screen's sides over the larger), iPhoneX() false,
// IsAndroid() true, IsIPhone() false, IsTablet() asked once per process from the native plugin
// (logged "Device Detected: IsTablet ? {0}").
//
// Padinator::Conditions: the named device conditions, a fixed table of {name, getter, the
// positive and negative words} ("Is"/"Not"): Android, iOS, iPhoneX, Tablet, AspectBasedTablet
// (aspect above 0.7), LongDevice (aspect at most 0.5), BannerAds (adverts are shown).
// Padinator::ConditionInfo: a condition by name, negated or not; a name that is no condition
// has no value and is skipped by pads. Padinator::Pad: top and bottom insets that apply when all
// their known conditions hold.
// Padinator (on an element): Apply() moves (a point-anchored or part-height element) or insets (a
// full-height one) the element by the applying pads, from its first-seen layout, so applying
// again never accumulates; Restore() puts that layout back. The default: one pad of bottom 85
// under "iPhoneX", so nothing moves in this build. Applied when enabled.
// Haha(): logs the error "Ha ha {0}" with the object names of all data providers, one a line.
// DeviceHandler: raises `action` with its condition's value on its first frame.
// iPhoneX: switches its own object off whenever it is enabled.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/SceneEvent.h"
#include "platform/math/Vector2.h"
#include "platform/runtime/GlobalState.h"

namespace Vesk {

class Device {
public:
    Device() = delete;

    static float Aspect();
    static bool iPhoneX() { return false; }
    static bool IsAndroid() { return true; }
    static bool IsIPhone() { return false; }
    static bool IsTablet();
    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;
};

}  // namespace Vesk

class Padinator : public Engine::Behaviour {
public:
    struct Condition {
        std::string name;
        std::function<bool()> value;
        std::string positive = "Is";
        std::string negative = "Not";
    };

    class Conditions {
    public:
        Conditions() = delete;
        static const std::vector<Condition>& Table();
        static std::vector<std::string> Names();
        static const Condition* Property(const std::string& name);
    };

    struct ConditionInfo {
        bool negate = false;
        std::string propertyName;

        // None when the name is no condition.
        std::optional<bool> Value() const;
        std::string ToString() const;
    };

    struct Pad {
        float top = 0.0f;
        float bottom = 0.0f;
        std::vector<ConditionInfo> conditions;

        bool Applies() const;
        std::string ToString() const;
    };

    Padinator();
    Padinator(const Padinator& other) : Behaviour(other), pads(other.pads) {}

    std::vector<Pad> pads;

    void Apply();
    void Restore();
    void ApplyNewResolution() { Apply(); }
    // Developer aid: one error line "Ha ha {0}" naming the objects of every data provider.
    void Haha();

protected:
    void OnEnable() override { Apply(); }

private:
    void Capture();
    bool PointAnchored() const;

    bool captured = false;
    Engine::Vector2 anchoredPosition;
    Engine::Vector2 offsetMin;
    Engine::Vector2 offsetMax;
};

class DeviceHandler : public Engine::Behaviour {
public:
    Padinator::ConditionInfo condition;
    Engine::SceneEvent<bool> action;

protected:
    void Start() override;
};

class iPhoneX : public Engine::Behaviour {
protected:
    void OnEnable() override;
};

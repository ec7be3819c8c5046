#pragma once
// Vibrator: named haptic feedback, each one vibration of a fixed length (milliseconds) through
// the device's vibrator plugin: Tap 25, Upgrade 25, GearSuccess 45, GearIncredible 75, Select 50,
// Peek 45, Pop 75, Success 45, Cancel 60, Fail 75, PaintCube 25, DropCube 50. PaintCube and
// DropCube vibrate at most once per the global configuration's TapticRate seconds (real time
// since start-up), each kind counted on its own. The game calls only Tap (room taps).
#include <cstdint>

#include "platform/runtime/GlobalState.h"

class Vibrator {
public:
    Vibrator() = delete;

    static constexpr std::int64_t TapMilliseconds = 25;
    static inline double lastPaintTs = -1.0e9;
    static inline double lastDropTs = -1.0e9;
    static constexpr int SupportLevel() { return 0; }

    static void Tap();
    static void Upgrade();
    static void GearSuccess();
    static void GearIncredible();
    static void Select();
    static void Peek();
    static void Pop();
    static void Success();
    static void Cancel();
    static void Fail();
    static void PaintCube();
    static void DropCube();

    // Joins the process-wide registry, whose clear gives the statics their start values back.
    static const Engine::StaticState staticState;

private:
    static void Vibrate(std::int64_t milliseconds);
    static void Limited(double& last, std::int64_t milliseconds);
};

#pragma once
// VibratorAndroid: the plugin's vibrator class. Vibrate(milliseconds) passes a 64-bit length;
// the form with an amplitude adds a 32-bit strength. The handle is released after each call and
// plugin errors reach the caller (a haptic caller that must not fail catches them itself).
// Main thread only.
#include <cstdint>

namespace Vesk {

class VibratorAndroid {
public:
    VibratorAndroid() = delete;

    static constexpr const char* JavaClassName = "com.tarnwick.vesk.utils.Vibrator";

    static void Vibrate(std::int64_t milliseconds);
    static void Vibrate(std::int64_t milliseconds, std::int32_t amplitude);
};

}  // namespace Vesk

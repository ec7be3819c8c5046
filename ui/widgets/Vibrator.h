#pragma once
// Vibrator: the short haptic pulses of the interface.
// - Tap(): one vibration of 25 ms through the device's vibrator plugin.
#include <cstdint>

class Vibrator {
public:
    Vibrator() = delete;

    static constexpr std::int64_t TapMilliseconds = 25;
    static void Tap();
};

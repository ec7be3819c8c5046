/*
 * Maps named feedback to vibration lengths sent to the Android bridge. Most names go straight
 * there, while the two cube ones first pass a rate limit with a timestamp each.
 */
#include "ui/widgets/Vibrator.h"

#include "economy/world/GlobalConfig.h"
#include "platform/time/Time.h"
#include "services/bridge/VibratorAndroid.h"

void Vibrator::Vibrate(std::int64_t milliseconds) { Vesk::VibratorAndroid::Vibrate(milliseconds); }

void Vibrator::Tap() { Vibrate(TapMilliseconds); }
void Vibrator::Upgrade() { Vibrate(25); }
void Vibrator::GearSuccess() { Vibrate(45); }
void Vibrator::GearIncredible() { Vibrate(75); }
void Vibrator::Select() { Vibrate(50); }
void Vibrator::Peek() { Vibrate(45); }
void Vibrator::Pop() { Vibrate(75); }
void Vibrator::Success() { Vibrate(45); }
void Vibrator::Cancel() { Vibrate(60); }
void Vibrator::Fail() { Vibrate(75); }

void Vibrator::Limited(double& last, std::int64_t milliseconds) {
    const double now = Engine::Time::realtimeSinceStartupAsDouble();
    const GlobalConfig* config = GlobalConfig::Instance();
    // Without a configuration the rate is 0 and no call is held back.
    const double rate = config ? config->TapticRate : 0.0;
    // A refused call leaves `last` alone, so the wait counts from the last vibration made: at a
    // rate of 0.1, calls at 5.00, 5.06 and 5.12 vibrate at 5.00 and 5.12.
    if (now - last < rate) return;
    last = now;
    Vibrate(milliseconds);
}

void Vibrator::PaintCube() { Limited(lastPaintTs, 25); }
void Vibrator::DropCube() { Limited(lastDropTs, 50); }

const Engine::StaticState Vibrator::staticState{"Vibrator", [] {
    lastPaintTs = -1.0e9;
    lastDropTs = -1.0e9;
}};

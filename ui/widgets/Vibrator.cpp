#include "ui/widgets/Vibrator.h"

#include "services/bridge/VibratorAndroid.h"

void Vibrator::Tap() { Vesk::VibratorAndroid::Vibrate(TapMilliseconds); }

/*
 * Passes vibration requests to the plugin's Java class; both forms call the same Java method name
 * and differ only in their arguments.
 */
#include "services/bridge/VibratorAndroid.h"

#include "platform/native/NativeClass.h"

namespace Vesk {

void VibratorAndroid::Vibrate(std::int64_t milliseconds) {
    Engine::NativeClass(JavaClassName).CallStatic("vibrate", milliseconds);
}

void VibratorAndroid::Vibrate(std::int64_t milliseconds, std::int32_t amplitude) {
    Engine::NativeClass(JavaClassName).CallStatic("vibrate", milliseconds, amplitude);
}

}  // namespace Vesk

/*
 * Opens the share chooser through one static plugin call, message first, image path second.
 */
#include "services/bridge/TwitterAndroid.h"

#include "platform/native/NativeClass.h"

namespace Vesk {

void TwitterAndroid::tweet(const std::string& message, const std::string& imagePath) {
    Engine::NativeClass(JavaClassName).CallStatic("chooser", message, imagePath);
}

}  // namespace Vesk

/*
 * Forwards store requests to the plugin's Java store class, one static call each, with the app id
 * passed through unchanged.
 */
#include "services/bridge/StoreUtilsAndroid.h"

#include "platform/native/NativeClass.h"

namespace Vesk {

void StoreUtilsAndroid::OpenStore(const std::string& appId) {
    Engine::NativeClass(JavaClassName).CallStatic("openStore", appId);
}

void StoreUtilsAndroid::OpenAppOrInGameStore(const std::string& appId) {
    Engine::NativeClass(JavaClassName).CallStatic("openAppOrInGameStore", appId);
}

}  // namespace Vesk

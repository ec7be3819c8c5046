#pragma once
// StoreUtilsAndroid: the device half of StoreUtils, static calls on the plugin's store class.
// Handles are released after each call; plugin errors reach the caller. Main thread only.
#include <string>

namespace Vesk {

class StoreUtilsAndroid {
public:
    StoreUtilsAndroid() = delete;

    static constexpr const char* JavaClassName = "com.tarnwick.vesk.utils.StoreUtils";

    static void OpenStore(const std::string& appId);
    static void OpenAppOrInGameStore(const std::string& appId);
};

}  // namespace Vesk

#pragma once
// StoreUtils: opening the app store's pages. Every form shows the store page of an app id
// through the plugin's store class; OpenAppOrInGameStore does not pass its identifier on.
// Plugin errors reach the caller. Main thread only.
#include <string>

namespace Vesk {

class StoreUtils {
public:
    StoreUtils() = delete;

    static void OpenStore(const std::string& appId);
    static void OpenInGameStore(const std::string& appId);
    static void OpenAppOrInGameStore(const std::string& identifier, const std::string& appId);
};

}  // namespace Vesk

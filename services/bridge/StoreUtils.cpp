#include "services/bridge/StoreUtils.h"

#include "services/bridge/StoreUtilsAndroid.h"

namespace Vesk {

void StoreUtils::OpenStore(const std::string& appId) { StoreUtilsAndroid::OpenStore(appId); }

void StoreUtils::OpenInGameStore(const std::string& appId) { StoreUtilsAndroid::OpenStore(appId); }

void StoreUtils::OpenAppOrInGameStore(const std::string& identifier, const std::string& appId) {
    (void)identifier;  // the plugin decides by the store id alone
    StoreUtilsAndroid::OpenAppOrInGameStore(appId);
}

}  // namespace Vesk

#pragma once
// UtilsAndroid: the device half of Utils, one static plugin call per operation on the plugin's
// utilities class (JavaClassName) or store class (JavaStoreUtilsClassName).
//
// Each call opens the class, makes the call and releases the handle, also when the call throws;
// errors of the plugin (Engine::NativeError) reach the caller unchanged, with no default value.
// Texts that are absent pass as null. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

namespace Vesk {

class UtilsAndroid {
public:
    UtilsAndroid() = delete;

    static constexpr const char* JavaClassName = "com.tarnwick.vesk.utils.Utils";
    static constexpr const char* JavaStoreUtilsClassName = "com.tarnwick.vesk.utils.StoreUtils";

    static bool IsAppInstalled(const std::string& identifier);
    static void OpenApp(const std::string& identifier);
    static void OpenFacebook(const std::string& pageId);
    static void OpenTwitter(const std::string& username);
    static void FinishActivity();
    static void ShowToast(const std::string& message);
    static std::int32_t GetAppVersionCode();
    static std::string GetAppVersionName();
    static std::string GetPackageName();
    static std::string GetParameterDeeplink();
    static std::string GetAdvertisingId();
    static bool IsTablet();
    static std::string ScreenType();
    static void ShowAlertDialog(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                const std::optional<std::string>& okButton,
                                const std::optional<std::string>& cancelButton,
                                const std::optional<std::string>& moreButton);
    static void ShowRatePopup(const std::optional<std::string>& title, const std::optional<std::string>& message,
                              const std::optional<std::string>& rateButton,
                              const std::optional<std::string>& cancelButton);
    static void OpenStore(const std::string& appId);
    static void OpenDeveloperStore(const std::string& id);
};

}  // namespace Vesk

/*
 * Turns each operation into one static call on a Java class of the plugin, naming the Java method
 * by a string and giving the result type as the template argument where a value comes back. The
 * method names and the order of the arguments must agree with the Java side, because the C++
 * compiler cannot check them. Nothing is cached, so each query asks the plugin again.
 */
#include "services/bridge/UtilsAndroid.h"

#include "platform/native/NativeClass.h"

namespace Vesk {

bool UtilsAndroid::IsAppInstalled(const std::string& identifier) {
    return Engine::NativeClass(JavaClassName).CallStatic<bool>("isAppInstalled", identifier);
}

void UtilsAndroid::OpenApp(const std::string& identifier) {
    Engine::NativeClass(JavaClassName).CallStatic("openApp", identifier);
}

// Takes the bare page id, not a link. Utils::OpenFacebook does not come through here; it builds
// its own pair of links.
void UtilsAndroid::OpenFacebook(const std::string& pageId) {
    Engine::NativeClass(JavaClassName).CallStatic("openFacebook", pageId);
}

void UtilsAndroid::OpenTwitter(const std::string& username) {
    Engine::NativeClass(JavaClassName).CallStatic("openTwitter", username);
}

void UtilsAndroid::FinishActivity() { Engine::NativeClass(JavaClassName).CallStatic("finishActivity"); }

void UtilsAndroid::ShowToast(const std::string& message) {
    Engine::NativeClass(JavaClassName).CallStatic("showToast", message);
}

std::int32_t UtilsAndroid::GetAppVersionCode() {
    return Engine::NativeClass(JavaClassName).CallStatic<std::int32_t>("getAppVersionCode");
}

std::string UtilsAndroid::GetAppVersionName() {
    return Engine::NativeClass(JavaClassName).CallStatic<std::string>("getAppVersionName");
}

std::string UtilsAndroid::GetPackageName() {
    return Engine::NativeClass(JavaClassName).CallStatic<std::string>("getPackageName");
}

std::string UtilsAndroid::GetParameterDeeplink() {
    return Engine::NativeClass(JavaClassName).CallStatic<std::string>("getParameterDeeplink");
}

// Utils returns this one value for both Idfa and VendorIdentifier.
std::string UtilsAndroid::GetAdvertisingId() {
    return Engine::NativeClass(JavaClassName).CallStatic<std::string>("getAdvertisingId");
}

bool UtilsAndroid::IsTablet() { return Engine::NativeClass(JavaClassName).CallStatic<bool>("isTablet"); }

std::string UtilsAndroid::ScreenType() {
    return Engine::NativeClass(JavaClassName).CallStatic<std::string>("screenType");
}

void UtilsAndroid::ShowAlertDialog(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                   const std::optional<std::string>& okButton,
                                   const std::optional<std::string>& cancelButton,
                                   const std::optional<std::string>& moreButton) {
    // The texts go by position: title, message, ok, cancel, more. No callback crosses over; it
    // stays in Utils, which stores it before making this call.
    Engine::NativeClass(JavaClassName)
        .CallStatic("showAlertDialog", title, message, okButton, cancelButton, moreButton);
}

void UtilsAndroid::ShowRatePopup(const std::optional<std::string>& title, const std::optional<std::string>& message,
                                 const std::optional<std::string>& rateButton,
                                 const std::optional<std::string>& cancelButton) {
    // A rating dialog of the plugin's own. Utils::ShowRatePopup does not use it but goes through
    // ShowAlertDialog with the third button absent.
    Engine::NativeClass(JavaClassName).CallStatic("showRatePopup", title, message, rateButton, cancelButton);
}

void UtilsAndroid::OpenStore(const std::string& appId) {
    // Calls the store class instead of JavaClassName, reaching the same Java method as
    // StoreUtilsAndroid::OpenStore.
    Engine::NativeClass(JavaStoreUtilsClassName).CallStatic("openStore", appId);
}

void UtilsAndroid::OpenDeveloperStore(const std::string& id) {
    Engine::NativeClass(JavaStoreUtilsClassName).CallStatic("openDeveloperStore", id);
}

}  // namespace Vesk

/*
 * Routes the game's requests for app information, dialogs and store pages to the device calls in
 * UtilsAndroid. The state kept here is the stored alert callback: ShowSystemAlert fills it, and
 * OnNativeDialogClicked uses it up when the button number comes back. The rating popup takes the
 * same path with its own handler, so it shares that single slot with ordinary alerts. The social
 * link helpers only join strings and need no plugin call.
 */
#include "services/bridge/Utils.h"

#include "platform/runtime/Log.h"
#include "services/bridge/UtilsAndroid.h"

namespace Vesk {

bool Utils::IsAppInstalled(const std::string& identifier) { return UtilsAndroid::IsAppInstalled(identifier); }

void Utils::OpenApp(const std::string& identifier) { UtilsAndroid::OpenApp(identifier); }

void Utils::FinishActivity() { UtilsAndroid::FinishActivity(); }

void Utils::ShowToast(const std::string& message) { UtilsAndroid::ShowToast(message); }

std::int32_t Utils::GetAppVersionCode() { return UtilsAndroid::GetAppVersionCode(); }

std::string Utils::GetAppVersionName() { return UtilsAndroid::GetAppVersionName(); }

std::string Utils::GetPackageName() { return UtilsAndroid::GetPackageName(); }

std::string Utils::GetParameterDeeplink() { return UtilsAndroid::GetParameterDeeplink(); }

std::string Utils::Idfa() { return UtilsAndroid::GetAdvertisingId(); }

// Same source as Idfa: both return the advertising id, so the two values are not independent
// identifiers.
std::string Utils::VendorIdentifier() { return UtilsAndroid::GetAdvertisingId(); }

void Utils::OpenDeveloperStore(const std::string& id) { UtilsAndroid::OpenDeveloperStore(id); }

void Utils::ShowSystemAlert(const Text& title, const Text& message, const Text& okButton, const Text& cancelButton,
                            const Text& moreButton, AlertCallback callback) {
    if (alertCallback) Engine::Log::Error("Alert callback is not null");
    // The slot is filled before the dialog is requested, so the callback is already in place
    // whenever the answer arrives.
    alertCallback = std::move(callback);
    UtilsAndroid::ShowAlertDialog(title, message, okButton, cancelButton, moreButton);
}

void Utils::OnNativeDialogClicked(int button) {
    if (!alertCallback) return;
    // Run a copy: the callback may open another alert, which replaces the stored one while it runs.
    AlertCallback callback = alertCallback;
    callback(button);
    alertCallback = nullptr;
}

void Utils::ShowRatePopup(const Text& title, const Text& message, const Text& rateButton, const Text& cancelButton) {
    // std::nullopt leaves the third button's text absent. The answer comes back through the shared
    // callback slot to OnRateDialogClicked, which decides about the store.
    ShowSystemAlert(title, message, rateButton, cancelButton, std::nullopt, &Utils::OnRateDialogClicked);
}

void Utils::ShowRatePopupAndStore(const Text& title, const Text& message, const Text& rateButton,
                                  const Text& cancelButton) {
    (void)title;
    (void)message;
    (void)rateButton;
    (void)cancelButton;
    // Two plugin calls in a row: the package name is fetched first and then serves as the store
    // id.
    UtilsAndroid::OpenStore(GetPackageName());
}

void Utils::OnRateDialogClicked(int button) {
    // Button 0 is the rate button, which ShowRatePopup passes in the ok position; other numbers
    // leave the store closed.
    if (button == 0) UtilsAndroid::OpenStore(GetPackageName());
}

void Utils::Open(const std::string& uri, const std::string& fallbackUri) {
    // The device opens links through the plugin's own flows; there is no generic opener.
    (void)uri;
    (void)fallbackUri;
}

void Utils::RegisterNotifications() {}

void Utils::ClearAppBadge() {}

void Utils::OpenFacebook(const std::string& id) { Open(FacebookUri(id), FacebookFallbackUri(id)); }

// Pages and profiles differ only in the app link; both use the same web fallback.
void Utils::OpenFacebookPage(const std::string& id) { Open(FacebookPageUri(id), FacebookFallbackUri(id)); }

void Utils::OpenTwitter(const std::string& username) { Open(TwitterUri(username), TwitterFallbackUri(username)); }

void Utils::OpenInstagram(const std::string& username) {
    Open(InstagramUri(username), InstagramFallbackUri(username));
}

std::string Utils::FacebookUri(const std::string& id) { return "fb://profile/" + id; }

std::string Utils::FacebookPageUri(const std::string& id) { return "fb://page/" + id; }

std::string Utils::FacebookFallbackUri(const std::string& id) { return "https://www.facebook.com/" + id; }

std::string Utils::InstagramUri(const std::string& username) { return "instagram://user?username=" + username; }

std::string Utils::InstagramFallbackUri(const std::string& username) {
    return "https://www.instagram.com/" + username;
}

std::string Utils::TwitterUri(const std::string& username) { return "twitter://user?screen_name=" + username; }

std::string Utils::TwitterFallbackUri(const std::string& username) { return "https://twitter.com/" + username; }

std::string Utils::ToJsonString(const Engine::OrderedMap<std::string, std::string>& data) {
    std::string text = "{";
    bool first = true;
    for (const auto& [key, value] : data) {
        // The separator goes in front of each entry but the first, so no comma trails: a=1, b=2
        // gives {"a" : "1", "b" : "2"}, and an empty map gives {}.
        if (!first) text += ", ";
        first = false;
        text += "\"" + key + "\" : \"" + value + "\"";
    }
    return text + "}";
}

}  // namespace Vesk

#pragma once
// Utils: the game's facade over the device's system services (package information, toasts, the
// native alert, store pages, social links, advertising id). Calls go through UtilsAndroid to the
// native plugin; plugin errors reach the caller unchanged.
//
// Native alert: ShowSystemAlert stores its callback in alertCallback (one slot: an alert opened
// while another's callback is still stored logs the error "Alert callback is not null" and
// replaces it) and asks the plugin to show the dialog. The plugin answers later with
// "dialog:<button>" to the start-up object, which calls OnNativeDialogClicked(button): the stored
// callback, if any, runs with the button (ok is 0) and the slot is cleared after it returns. So a
// callback that throws stays stored, and an alert opened from inside a callback loses its own
// callback; an answer with no stored callback is ignored.
// Rating: ShowRatePopup is an alert whose ok button (0) opens the store page of the app's own
// package; ShowRatePopupAndStore opens that page at once and shows nothing.
// Social links: the Open* operations build an app link and a web link and hand both to Open,
// which does nothing on this platform; the *Uri builders return the links.
// ToJsonString writes {"k" : "v", ...} in the map's order, without escaping (log text only).
// Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/OrderedMap.h"

namespace Vesk {

class Utils {
public:
    Utils() = delete;

    using AlertCallback = std::function<void(int)>;
    using Text = std::optional<std::string>;

    static inline AlertCallback alertCallback;

    static bool IsAppInstalled(const std::string& identifier);
    static void OpenApp(const std::string& identifier);
    static void FinishActivity();
    static void ShowToast(const std::string& message);
    static std::int32_t GetAppVersionCode();
    static std::string GetAppVersionName();
    static std::string GetPackageName();
    static std::string GetParameterDeeplink();
    static std::string Idfa();
    static std::string VendorIdentifier();
    static void OpenDeveloperStore(const std::string& id);

    static void ShowSystemAlert(const Text& title, const Text& message, const Text& okButton,
                                const Text& cancelButton, const Text& moreButton, AlertCallback callback);
    static void OnNativeDialogClicked(int button);

    static void ShowRatePopup(const Text& title, const Text& message, const Text& rateButton,
                              const Text& cancelButton);
    static void ShowRatePopupAndStore(const Text& title, const Text& message, const Text& rateButton,
                                      const Text& cancelButton);

    static void Open(const std::string& uri, const std::string& fallbackUri);
    static void RegisterNotifications();
    static void ClearAppBadge();

    static void OpenFacebook(const std::string& id);
    static void OpenFacebookPage(const std::string& id);
    static void OpenTwitter(const std::string& username);
    static void OpenInstagram(const std::string& username);
    static std::string FacebookUri(const std::string& id);
    static std::string FacebookPageUri(const std::string& id);
    static std::string FacebookFallbackUri(const std::string& id);
    static std::string InstagramUri(const std::string& username);
    static std::string InstagramFallbackUri(const std::string& username);
    static std::string TwitterUri(const std::string& username);
    static std::string TwitterFallbackUri(const std::string& username);

    static std::string ToJsonString(const Engine::OrderedMap<std::string, std::string>& data);

private:
    static void OnRateDialogClicked(int button);
};

}  // namespace Vesk

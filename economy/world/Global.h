#pragma once
// Global: fixed switches of the build and the app's identity in the store.
// - AppID(): the app's package name, asked from the native utilities.
// - AppStoreLink(): the store's details page of that package
//   ("https://play.google.com/store/apps/details?id=<package>").
// - IsDebugMode(): always false in this build.
#include <cstdint>
#include <string>

class Global {
public:
    Global() = delete;

    static constexpr bool AbTest = false;
    static constexpr std::int32_t UserSegmentCount = 2;
    static constexpr std::int32_t DefaultSegment = 0;

    static std::string AppID();
    static std::string AppStoreLink();
    static bool IsDebugMode() { return false; }
};

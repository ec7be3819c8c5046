#pragma once
// The version of this build as the device's package manager would report it.
//
// The version code is an integer that must grow with every release (the preferences compare it
// with the one stored at the previous start); the name is what screens show. The build may pass
// IDLE_VERSION_CODE and IDLE_VERSION_NAME as compile definitions; otherwise these defaults hold.
#include <cstdint>

#ifndef IDLE_VERSION_CODE
#define IDLE_VERSION_CODE 1
#endif
#ifndef IDLE_VERSION_NAME
#define IDLE_VERSION_NAME "0.1.0"
#endif

namespace Engine::BuildInfo {

inline constexpr std::int32_t VersionCode = IDLE_VERSION_CODE;
inline constexpr const char* VersionName = IDLE_VERSION_NAME;

}  // namespace Engine::BuildInfo

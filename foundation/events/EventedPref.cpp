/*
 * Maps each preference kind onto typed PlayerPrefs calls; notifying is left to SetValue, so a
 * direct DoSetValue changes the store silently.
 */
#include "foundation/events/EventedPref.h"

#include "platform/storage/PlayerPrefs.h"

namespace Tolvane {

using Engine::PlayerPrefs;

std::int32_t EventedPrefInt::DoGetValue() const { return PlayerPrefs::GetInt(prefKey, defaultValue); }
void EventedPrefInt::DoSetValue(std::int32_t val) { PlayerPrefs::SetInt(prefKey, val); }

float EventedPrefFloat::DoGetValue() const { return PlayerPrefs::GetFloat(prefKey, defaultValue); }
void EventedPrefFloat::DoSetValue(float val) { PlayerPrefs::SetFloat(prefKey, val); }

std::string EventedPrefString::DoGetValue() const { return PlayerPrefs::GetString(prefKey, defaultValue); }
void EventedPrefString::DoSetValue(std::string val) { PlayerPrefs::SetString(prefKey, val); }

// The default goes through the same 1 or 0 encoding: an absent key with defaultValue true yields
// 1, hence true, while a stored -1 reads false.
bool EventedPrefBool::DoGetValue() const { return PlayerPrefs::GetInt(prefKey, defaultValue ? 1 : 0) > 0; }
void EventedPrefBool::DoSetValue(bool val) { PlayerPrefs::SetInt(prefKey, val ? 1 : 0); }

}  // namespace Tolvane

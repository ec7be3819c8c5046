/*
 * Still runs the completion after logging its error, so a caller waiting for this client is not
 * held up.
 */
#include "services/analytics/UnregisteredAnalytics.h"

#include "platform/runtime/Log.h"
#include "platform/storage/PlayerPrefs.h"

namespace Vesk {

void AdjustAnalytics::Initialize(OnComplete onComplete) {
    Engine::Log::Error("Adjust is not enabled");
    if (onComplete) onComplete(this);
}

// Only the key's presence counts; the stored number is not read.
bool AdjustAnalytics::DidSendFirstPurchaseEvent() { return Engine::PlayerPrefs::HasKey(DidSendFirstPurchaseEventKey); }

void AdjustAnalytics::SetDidSendFirstPurchaseEvent(bool) {
    Engine::PlayerPrefs::SetInt(DidSendFirstPurchaseEventKey, 1);
    Engine::PlayerPrefs::Save();
}

}  // namespace Vesk

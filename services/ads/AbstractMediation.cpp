/*
 * Carries ad notices from the thread a network calls on to the subscribers of the IMediation
 * events. A concrete adapter calls one of the protected On... methods; that method logs and then
 * passes a pointer to the matching event, with copies of the arguments, to DispatchMainThread.
 * What is queued holds no direct pointer to the adapter, just a weak reference to the shared cell
 * self_, which the destructor sets to null.
 */
#include "services/ads/AbstractMediation.h"

#include "platform/runtime/Format.h"
#include "platform/runtime/Log.h"
#include "platform/runtime/TypeName.h"
#include "services/executors/MainThreadExecutor.h"

AbstractMediation::AbstractMediation() : self_(std::make_shared<AbstractMediation*>(this)) {}

// A queued event that is running holds the cell locked, so the cell can outlive the adapter; the
// null tells that holder the adapter is gone.
AbstractMediation::~AbstractMediation() { *self_ = nullptr; }

// typeid on the object gives the concrete class, so log lines name the derived adapter. Inside
// this class's constructor or destructor it would give AbstractMediation.
std::string AbstractMediation::Name() const { return Engine::TypeNameOf(typeid(*this)); }

// For example, operation "Initialize" in IronSourceAds gives "IronSourceAds.Initialize:
// IronSourceAds starts initializing".
void AbstractMediation::Info(const std::string& operation, const std::string& message) const {
    Engine::Log::Info(Engine::Format("{0}.{1}: {2}", Name(), operation, message));
}

void AbstractMediation::Error(const std::string& operation, const std::string& message) const {
    Engine::Log::Error(Engine::Format("{0}.{1}: {2}", Name(), operation, message));
}

void AbstractMediation::ShowTestSuite() { Engine::Log::Info(Engine::Format("{0} No Test Suite", Name())); }

void AbstractMediation::OnApplicationPause(bool) {}

// Drops the placement and calls the virtual ShowRewarded(), so an adapter without placements
// implements just that one. IronSourceAds overrides both.
void AbstractMediation::ShowRewarded(const std::string&) { ShowRewarded(); }

// Takes the arguments by value, because the notice's own strings may be gone when the queue runs.
// The event is a pointer to member, looked up at that later time, so a subscriber added in between
// is called too.
template <class... Args>
void AbstractMediation::DispatchMainThread(Engine::Event<Args...> IMediation::*event, Args... args) {
    if (!MainThreadExecutor::Instance()) {
        Error("DispathMainThread", "No MainThreadExecutor Instance");
        return;
    }
    // A weak reference, so a waiting event does not keep the cell alive after the adapter.
    std::weak_ptr<AbstractMediation*> weak = self_;
    MainThreadExecutor::Queue([weak, event, args...] {
        const auto self = weak.lock();
        // The lock fails when the cell is gone; the second test covers a cell still held elsewhere
        // whose adapter was destroyed.
        if (!self || !*self) return;
        // A copy, so that a handler may destroy the adapter while the event runs.
        Engine::Event<Args...> raised = (*self)->*event;
        raised.Invoke(args...);
    });
}

namespace {
// Shared text for the failure log lines: unit "A" and error "x" give "A, error = x". Subscribers
// still get the two strings separately.
std::string Failure(const std::string& adUnit, const std::string& error) {
    return Engine::Format("{0}, error = {1}", adUnit, error);
}
}  // namespace

// This and the notices below are virtual: an override that does not call the base version loses
// both the log line and the event.
void AbstractMediation::OnInterstitialLoaded(const std::string& adUnit) {
    Info("OnInterstitialLoaded", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnInterstitialLoadedEvent, adUnit);
}

void AbstractMediation::OnInterstitialLoadFailed(const std::string& adUnit, const std::string& error) {
    Error("OnInterstitialLoadFailed", Failure(adUnit, error));
    DispatchMainThread<std::string, std::string>(&IMediation::OnInterstitialLoadFailedEvent, adUnit, error);
}

void AbstractMediation::OnInterstitialDisplayed(const std::string& adUnit) {
    Info("OnInterstitialDisplayed", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnInterstitialDisplayedEvent, adUnit);
}

void AbstractMediation::OnInterstitialDisplayFailed(const std::string& adUnit, const std::string& error) {
    Error("OnInterstitialDisplayFailed", Failure(adUnit, error));
    DispatchMainThread<std::string, std::string>(&IMediation::OnInterstitialDisplayFailedEvent, adUnit, error);
}

void AbstractMediation::OnInterstitialClicked(const std::string& adUnit) {
    Info("OnInterstitialClicked", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnInterstitialClickedEvent, adUnit);
}

void AbstractMediation::OnInterstitialDismissed(const std::string& adUnit) {
    Info("OnInterstitialDismissed", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnInterstitialDismissedEvent, adUnit);
}

// An expiry has no error text, so the event carries the unit alone although the line is logged as
// an error.
void AbstractMediation::OnInterstitialExpired(const std::string& adUnit) {
    Error("OnInterstitialExpired", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnInterstitialExpiredEvent, adUnit);
}

void AbstractMediation::OnRewardedAdLoaded(const std::string& adUnit) {
    Info("OnRewardedAdLoaded", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnRewardedAdLoadedEvent, adUnit);
}

void AbstractMediation::OnRewardedAdLoadFailed(const std::string& adUnit, const std::string& error) {
    Error("OnRewardedAdLoadFailed", Failure(adUnit, error));
    DispatchMainThread<std::string, std::string>(&IMediation::OnRewardedAdLoadFailedEvent, adUnit, error);
}

void AbstractMediation::OnRewardedAdDisplayed(const std::string& adUnit) {
    Info("OnRewardedAdDisplayed", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnRewardedAdDisplayedEvent, adUnit);
}

void AbstractMediation::OnRewardedAdDisplayFailed(const std::string& adUnit, const std::string& error) {
    Error("OnRewardedAdDisplayFailed", Failure(adUnit, error));
    DispatchMainThread<std::string, std::string>(&IMediation::OnRewardedAdDisplayFailedEvent, adUnit, error);
}

void AbstractMediation::OnRewardedAdClicked(const std::string& adUnit) {
    Info("OnRewardedAdClicked", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnRewardedAdClickedEvent, adUnit);
}

void AbstractMediation::OnRewardedAdDismissed(const std::string& adUnit) {
    Info("OnRewardedAdDismissed", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnRewardedAdDismissedEvent, adUnit);
}

// The reward is formatted for the log here, on the notice's thread, and copied into the queued
// event.
void AbstractMediation::OnRewardedAdReceivedReward(const std::string& adUnit, const Mediation::Reward& reward) {
    Info("OnRewardedAdReceivedReward", Engine::Format("{0}, reward = {1}", adUnit, reward.ToString()));
    DispatchMainThread<std::string, Mediation::Reward>(&IMediation::OnRewardedAdReceivedRewardEvent, adUnit, reward);
}

void AbstractMediation::OnRewardedAdExpired(const std::string& adUnit) {
    Error("OnRewardedAdExpired", adUnit);
    DispatchMainThread<std::string>(&IMediation::OnRewardedAdExpiredEvent, adUnit);
}

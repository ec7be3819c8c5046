/*
 * Imitates an advert network inside the process: adverts load after a random delay, play for a set
 * time and end with a configured outcome. Public calls change the shared state under its mutex and
 * queue timed tasks; one worker thread runs each task when due and sends the resulting notices to
 * subscribers after releasing that mutex. In scripted mode there is no worker and nothing is
 * queued, so notices come from Push. Where both locks are needed, `delivery` is taken before
 * `mutex`. Start and StartScripted stop a previous worker before setting up the new run.
 */
#include "platform/sdk/AdNetwork.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <random>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/runtime/DeviceClock.h"
#include "platform/runtime/Log.h"
#include "platform/storage/DocumentFolder.h"

namespace Engine::Sdk {

namespace {

// Time is the device clock's monotonic time in seconds: tests freeze and advance it.
double Now() { return DeviceClock::MonotonicSeconds(); }

// Reported when a load finds no advert and when a show is refused; kShowFailedCode is for an
// advert that had begun and ended in failure.
constexpr std::int32_t kNoFillCode = 509;
constexpr std::int32_t kShowFailedCode = 520;

AdNoticeData Notice(AdNotice notice) {
    AdNoticeData data;
    data.notice = notice;
    return data;
}

struct Subscription {
    AdNetwork::Token token = 0;
    AdNotice notice = AdNotice::RewardedOpened;
    const void* owner = nullptr;
    AdNetwork::Handler handler;
};

// Watch marks the task that ends the advert on screen, so that a pause or an early close can
// remove it without touching other tasks.
enum class TaskKind { Other, Watch };

struct Task {
    // Absolute time on the monotonic clock, in seconds; `sequence` settles the order of tasks with
    // equal times.
    double due = 0.0;
    std::uint64_t sequence = 0;
    TaskKind kind = TaskKind::Other;
    // Runs on the worker under the state lock; returns the notices to send once it is released.
    std::function<std::vector<AdNoticeData>()> action;
};

struct Showing {
    AdKind kind = AdKind::Rewarded;
    std::string placement;
    double watchedBefore = 0.0;  // seconds watched before the last resume
    // Clock time of the show's start or last resume; it has no meaning while the application is
    // paused.
    double watchStart = 0.0;
};

struct State {
    std::mutex mutex;
    // Held while notices are sent, so that batches from the worker and from Push do not
    // interleave. Recursive, so that a handler may unsubscribe or push from within a delivery.
    std::recursive_mutex delivery;
    std::condition_variable wake;
    // Told whenever the worker has run every task due at the clock's present moment.
    std::condition_variable idle;
    bool busy = false;  // the worker runs a task or delivers its notices
    std::thread worker;
    std::thread::id workerId;
    bool running = false;
    bool scripted = false;
    bool stopping = false;
    bool paused = false;
    AdNetworkSettings settings;
    std::mt19937_64 random{1};

    std::vector<Subscription> subscriptions;
    // Starts at 1 because Subscribe returns 0 for a refusal.
    AdNetwork::Token nextToken = 1;
    std::vector<Task> tasks;
    std::uint64_t nextSequence = 1;
    std::vector<AdCall> calls;

    bool rewardedAvailable = false;
    // True while a load attempt is queued; it keeps a second one from being queued beside it.
    bool rewardedLoading = false;
    // Failed load attempts in a row, from which the retry delay is computed.
    int rewardedFailures = 0;
    bool interstitialReady = false;
    std::optional<Showing> showing;
};

bool DueBy(const State& s, double moment) {
    return std::any_of(s.tasks.begin(), s.tasks.end(), [moment](const Task& t) { return t.due <= moment; });
}

// The frozen device clock was moved by hand (a test steps time): the worker runs what fell due,
// and the caller returns once it has, so that every notice due by the new moment has been sent.
// From the worker itself (a handler moving the clock) nothing waits.
void ClockMoved(State& s) {
    std::unique_lock lock(s.mutex);
    s.wake.notify_all();
    if (!s.running || s.scripted || !s.worker.joinable() || std::this_thread::get_id() == s.workerId) return;
    if (!DeviceClock::MonotonicFrozen()) return;
    const double moment = Now();
    // `busy` is checked as well as the task list, since a running task has already left the list
    // while its notices may still be on their way. Tasks that become due at the same moment
    // through earlier ones are waited for too. After ten seconds the caller goes on regardless.
    s.idle.wait_for(lock, std::chrono::seconds(10),
                    [&] { return !s.running || s.stopping || (!s.busy && !DueBy(s, moment)); });
}

// Never destroyed: the advert facade's adapter is a static of the game that unsubscribes in its
// destructor, and static destruction runs in no order we choose.
State& S() {
    // The initialiser runs once, so the clock listener is added once. It captures the new pointer
    // and so needs no call back into S() during initialisation.
    static State* const state = [] {
        auto* created = new State;
        DeviceClock::AddMonotonicListener([created] { ClockMoved(*created); });
        return created;
    }();
    return *state;
}

// --- under the state lock ---------------------------------------------------------------------

void Schedule(State& s, double delaySeconds, std::function<std::vector<AdNoticeData>()> action,
              TaskKind kind = TaskKind::Other) {
    // Without a running worker, or in scripted mode, the action is dropped and not kept for later.
    // Callers hold the state mutex, which protects the list and the sequence counter.
    if (!s.running || s.scripted) return;
    s.tasks.push_back(Task{Now() + std::max(0.0, delaySeconds), s.nextSequence++, kind, std::move(action)});
    s.wake.notify_all();
}

// A random delay between the two bounds. Negative bounds count as zero and reversed ones are
// swapped, because the distribution requires low <= high. Equal bounds return at once and use up
// no random number.
double Latency(State& s) {
    double low = std::max(0.0, s.settings.minLatency);
    double high = std::max(0.0, s.settings.maxLatency);
    if (high < low) std::swap(low, high);
    if (high == low) return low;
    return std::uniform_real_distribution<double>(low, high)(s.random);
}

bool Filled(State& s) {
    if (s.settings.fill >= 1.0) return true;
    if (s.settings.fill <= 0.0) return false;
    // The draw lies in [0, 1), so a fill of 0.8 succeeds for draws below 0.8. The two limits are
    // settled above without drawing.
    return std::uniform_real_distribution<double>(0.0, 1.0)(s.random) < s.settings.fill;
}

// Seconds of the current advert seen so far, pauses excluded. With 10 s before the last resume, a
// resume at 100 and the clock at 105, the result is 15. It is not capped at watchSeconds.
double Watched(const State& s) {
    if (!s.showing) return 0.0;
    double watched = s.showing->watchedBefore;
    if (!s.paused) watched += Now() - s.showing->watchStart;
    return watched;
}

// Declared ahead because loading and retrying call each other: the scheduled task runs the
// attempt, and a failed attempt schedules the next.
std::vector<AdNoticeData> RewardedLoadAttempt(State& s);

void ScheduleRewardedLoad(State& s, double delaySeconds) {
    if (!s.running || s.scripted || s.rewardedLoading || s.rewardedAvailable) return;
    s.rewardedLoading = true;
    Schedule(s, delaySeconds, [&s] { return RewardedLoadAttempt(s); });
}

std::vector<AdNoticeData> RewardedLoadAttempt(State& s) {
    // Cleared first, or ScheduleRewardedLoad would refuse the retry below.
    s.rewardedLoading = false;
    if (s.rewardedAvailable || s.showing) return {};
    if (Filled(s)) {
        s.rewardedAvailable = true;
        s.rewardedFailures = 0;
        AdNoticeData data = Notice(AdNotice::RewardedAvailabilityChanged);
        data.available = true;
        return {data};
    }
    ++s.rewardedFailures;
    // The wait doubles with each failure in a row up to retryMax: with a base of 2 and a maximum
    // of 30 it is 2, 4, 8, 16, then 30 seconds. A random latency is added on top.
    const double backOff =
        std::min(std::max(0.0, s.settings.retryBase) * std::pow(2.0, s.rewardedFailures - 1), s.settings.retryMax);
    ScheduleRewardedLoad(s, backOff + Latency(s));
    return {};
}

AdError Failure(std::int32_t code, std::string description) { return AdError{code, std::move(description)}; }

AdNoticeData ShowFailedNotice(AdKind kind, AdError error) {
    AdNoticeData data = Notice(kind == AdKind::Rewarded ? AdNotice::RewardedShowFailed : AdNotice::InterstitialShowFailed);
    data.error = std::move(error);
    return data;
}

// The end of the advert on screen: closed (with the reward when earned) or show failed.
std::vector<AdNoticeData> EndShow(State& s, bool earned) {
    if (!s.showing) return {};
    // Copied before the reset, since the kind and placement are still needed for the notices.
    const Showing ended = *s.showing;
    s.showing.reset();
    // An advert closed by hand may still have its end queued; left there, that task would end a
    // later advert too soon.
    s.tasks.erase(std::remove_if(s.tasks.begin(), s.tasks.end(), [](const Task& t) { return t.kind == TaskKind::Watch; }),
                  s.tasks.end());
    std::vector<AdNoticeData> notices;
    // `earned` says that the full time was watched; the configured outcome then decides. A Skip
    // outcome matches neither flag, so the advert just closes without a reward, as does one closed
    // early.
    const bool failed = earned && s.settings.outcome == WatchOutcome::Fail;
    const bool rewarded = earned && s.settings.outcome == WatchOutcome::Complete;
    if (ended.kind == AdKind::Rewarded) {
        if (failed) {
            notices.push_back(ShowFailedNotice(AdKind::Rewarded, Failure(kShowFailedCode, "Show failed")));
        } else {
            AdNoticeData closed = Notice(AdNotice::RewardedClosed);
            if (rewarded) {
                AdNoticeData reward = Notice(AdNotice::RewardedRewarded);
                reward.placement = AdPlacement{ended.placement, s.settings.rewardName, s.settings.rewardAmount};
                if (s.settings.order == RewardOrder::RewardThenClose) {
                    notices = {reward, closed};
                } else {
                    notices = {closed, reward};
                }
            } else {
                notices = {closed};
            }
        }
        // Showing used up the loaded advert, so the next one is requested as soon as this one
        // ends.
        ScheduleRewardedLoad(s, Latency(s));
    } else {
        notices.push_back(failed ? ShowFailedNotice(AdKind::Interstitial, Failure(kShowFailedCode, "Show failed"))
                                 : Notice(AdNotice::InterstitialClosed));
    }
    return notices;
}

void ScheduleWatchEnd(State& s) {
    if (!s.showing || !s.settings.autoClose || s.paused) return;
    // Only the time not yet watched remains: 30 s with 12 s seen before a pause leaves 18 s. While
    // paused nothing is queued, and the resume calls this again.
    const double left = s.settings.watchSeconds - s.showing->watchedBefore;
    Schedule(s, left, [&s] { return EndShow(s, true); }, TaskKind::Watch);
}

void BeginShow(State& s, AdKind kind, std::string placement) {
    // `showing` must be set before the end is scheduled, which reads it. If the application is
    // paused now, the watched time stays at zero until the resume sets a new start.
    s.showing = Showing{kind, std::move(placement), 0.0, Now()};
    ScheduleWatchEnd(s);
}

// --- outside the state lock -------------------------------------------------------------------

void Deliver(const std::vector<AdNoticeData>& notices) {
    if (notices.empty()) return;
    State& s = S();
    // Handlers run with this lock held but without the state mutex, so they can call back into
    // AdNetwork.
    std::lock_guard delivery(s.delivery);
    for (const AdNoticeData& data : notices) {
        // The receivers are copied anew for each notice. Someone who subscribes in a handler
        // misses the current notice but can receive the next one of the same batch.
        std::vector<Subscription> receivers;
        {
            std::lock_guard lock(s.mutex);
            for (const Subscription& sub : s.subscriptions) {
                if (sub.notice == data.notice) receivers.push_back(sub);
            }
        }
        for (const Subscription& sub : receivers) {
            // An owner that unsubscribed in an earlier handler of this notice is not called.
            bool stillThere = false;
            {
                std::lock_guard lock(s.mutex);
                stillThere = std::any_of(s.subscriptions.begin(), s.subscriptions.end(),
                                         [&](const Subscription& x) { return x.token == sub.token; });
            }
            if (!stillThere) continue;
            // A handler that throws a std::exception is logged, and the remaining receivers are
            // still called.
            try {
                sub.handler(data);
            } catch (const std::exception& e) {
                Log::Error(std::string("[AdNetwork] a notice handler failed: ") + e.what());
            }
        }
    }
}

void WorkerLoop() {
    State& s = S();
    std::unique_lock lock(s.mutex);
    while (!s.stopping) {
        const double now = Now();
        // Earliest due time first; for equal times the lower sequence number wins, so tasks due
        // together run in the order they were queued.
        auto next = std::min_element(s.tasks.begin(), s.tasks.end(), [](const Task& a, const Task& b) {
            return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
        });
        if (next == s.tasks.end() || now < next->due) {
            // Nothing is due at this moment, which is what ClockMoved waits to hear.
            s.idle.notify_all();
            // A frozen clock moves only by hand, and its listener wakes the worker; a running one
            // is waited for in real time.
            if (next == s.tasks.end() || DeviceClock::MonotonicFrozen()) {
                s.wake.wait(lock);
            } else {
                s.wake.wait_for(lock, std::chrono::duration<double>(next->due - now));
            }
            // Looks at everything afresh after a wake-up: it may be spurious, an earlier task may
            // have arrived, or a stop may have been requested.
            continue;
        }
        // Taken out of the list before it runs, because the action may add or remove tasks and so
        // invalidate the iterator.
        Task task = std::move(*next);
        s.tasks.erase(next);
        s.busy = true;
        std::vector<AdNoticeData> notices = task.action();
        // Released for the delivery, since Deliver locks this mutex itself and handlers may call
        // the public methods.
        lock.unlock();
        Deliver(notices);
        lock.lock();
        s.busy = false;
    }
    s.idle.notify_all();
}

// Ends the worker and discards its queued tasks; without a worker it just clears the queue and the
// running flag. On return no worker task or delivery is still in progress. It throws
// std::logic_error on the worker thread, because a thread cannot join itself.
void StopWorker(State& s) {
    std::thread worker;
    {
        std::lock_guard lock(s.mutex);
        if (s.worker.joinable() && std::this_thread::get_id() == s.workerId) {
            throw std::logic_error("AdNetwork::Stop called from a notice handler");
        }
        s.stopping = true;
        s.running = false;
        s.tasks.clear();
        // The handle is moved out so that the join happens without the mutex, which the worker
        // needs in order to finish.
        worker = std::move(s.worker);
        s.wake.notify_all();
    }
    if (worker.joinable()) worker.join();
    std::lock_guard lock(s.mutex);
    // Reset after the join; earlier, the old worker could miss the request, and if left set, the
    // next worker would leave its loop at once.
    s.stopping = false;
}

template <class T>
void Read(const nlohmann::json& json, const char* key, T& target, bool (*valid)(const T&)) {
    if (!json.contains(key)) return;
    try {
        // Converted and checked in a local first, so that a wrong type or a refused value leaves
        // `target` as it was. A missing key changes nothing and is not logged, and a null `valid`
        // accepts any value of the type.
        T value = json.at(key).get<T>();
        if (valid && !valid(value)) throw std::invalid_argument("out of range");
        target = value;
    } catch (const std::exception&) {
        Log::Warning(std::string("[AdNetwork] sdk.json: bad value for \"") + key + "\", kept the default");
    }
}

}  // namespace

// Starts from the defaults and replaces them one by one, so a single bad entry does not cost the
// others. A missing file quietly gives the defaults, while unreadable JSON or a non-object gives
// them with a warning.
AdNetworkSettings AdNetwork::LoadSettings() {
    AdNetworkSettings settings;
    const auto path = DocumentFolder::FilePath(SettingsFileName);
    if (!path) return settings;
    std::ifstream in(*path);
    if (!in) return settings;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(in);
    } catch (const std::exception& e) {
        Log::Warning(std::string("[AdNetwork] sdk.json is not readable JSON, the defaults stand: ") + e.what());
        return settings;
    }
    if (!json.is_object()) {
        Log::Warning("[AdNetwork] sdk.json is not an object, the defaults stand");
        return settings;
    }
    // The unary plus turns the lambda into a plain function pointer, the type that Read takes.
    auto nonNegative = +[](const double& v) { return std::isfinite(v) && v >= 0.0; };
    Read<double>(json, "fill", settings.fill, +[](const double& v) { return v >= 0.0 && v <= 1.0; });
    Read<double>(json, "minLatency", settings.minLatency, nonNegative);
    Read<double>(json, "maxLatency", settings.maxLatency, nonNegative);
    Read<double>(json, "retryBase", settings.retryBase, nonNegative);
    Read<double>(json, "retryMax", settings.retryMax, nonNegative);
    Read<double>(json, "watchSeconds", settings.watchSeconds, nonNegative);
    Read<std::string>(json, "rewardName", settings.rewardName, nullptr);
    Read<std::int32_t>(json, "rewardAmount", settings.rewardAmount, nullptr);
    Read<std::uint64_t>(json, "seed", settings.seed, nullptr);
    // Read into a local, because the settings hold an enumeration. If the key is missing or its
    // word unknown, none of the comparisons below match and the default outcome stays; `order`
    // works the same way.
    std::string outcome;
    Read<std::string>(json, "outcome", outcome, +[](const std::string& v) {
        return v == "complete" || v == "skip" || v == "fail";
    });
    if (outcome == "complete") settings.outcome = WatchOutcome::Complete;
    if (outcome == "skip") settings.outcome = WatchOutcome::Skip;
    if (outcome == "fail") settings.outcome = WatchOutcome::Fail;
    std::string order;
    Read<std::string>(json, "order", order, +[](const std::string& v) {
        return v == "reward-then-close" || v == "close-then-reward";
    });
    if (order == "reward-then-close") settings.order = RewardOrder::RewardThenClose;
    if (order == "close-then-reward") settings.order = RewardOrder::CloseThenReward;
    return settings;
}

// Begins a new run with no advert loaded or showing and requests the first rewarded one.
// Subscriptions, recorded calls and the pause state carry over. The same seed restarts the same
// sequence of random draws.
void AdNetwork::Start(const AdNetworkSettings& settings) {
    State& s = S();
    StopWorker(s);
    std::lock_guard lock(s.mutex);
    s.settings = settings;
    s.random.seed(settings.seed);
    s.scripted = false;
    s.running = true;
    s.rewardedAvailable = false;
    s.rewardedLoading = false;
    s.rewardedFailures = 0;
    s.interstitialReady = false;
    s.showing.reset();
    // Created while the mutex is held: the loop begins by locking it, so no task can run before
    // workerId and the first load are in place.
    s.worker = std::thread(&WorkerLoop);
    s.workerId = s.worker.get_id();
    ScheduleRewardedLoad(s, Latency(s));
}

// Starts no worker. Schedule drops tasks in this mode, so a show still changes the state, but its
// notices and its end have to come through Push.
void AdNetwork::StartScripted(const AdNetworkSettings& settings) {
    State& s = S();
    StopWorker(s);
    std::lock_guard lock(s.mutex);
    s.settings = settings;
    s.random.seed(settings.seed);
    s.scripted = true;
    s.running = true;
    s.rewardedAvailable = false;
    s.rewardedLoading = false;
    s.interstitialReady = false;
    s.showing.reset();
}

void AdNetwork::Stop() { StopWorker(S()); }

bool AdNetwork::Running() {
    std::lock_guard lock(S().mutex);
    return S().running;
}

bool AdNetwork::Scripted() {
    std::lock_guard lock(S().mutex);
    return S().scripted;
}

AdNetworkSettings AdNetwork::Settings() {
    std::lock_guard lock(S().mutex);
    return S().settings;
}

void AdNetwork::SetAutoClose(bool autoClose) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Read when an end is scheduled, at the start of a show or on resume; an end already queued is
    // not affected.
    s.settings.autoClose = autoClose;
}

AdNetwork::Token AdNetwork::Subscribe(AdNotice notice, const void* owner, Handler handler) {
    if (!handler) return 0;
    State& s = S();
    std::lock_guard lock(s.mutex);
    for (const Subscription& sub : s.subscriptions) {
        // One subscription per pair of notice and owner; the second is refused and the first
        // handler stays. Null counts as an owner like any other.
        if (sub.notice == notice && sub.owner == owner) return 0;
    }
    const Token token = s.nextToken++;
    s.subscriptions.push_back(Subscription{token, notice, owner, std::move(handler)});
    return token;
}

void AdNetwork::Unsubscribe(Token token) {
    State& s = S();
    // Waits for a delivery on another thread to finish, so the handler is not running there once
    // this returns. The caller must therefore hold no lock that a handler needs. Called from a
    // handler on the delivering thread it passes straight through.
    std::lock_guard delivery(s.delivery);
    std::lock_guard lock(s.mutex);
    std::erase_if(s.subscriptions, [token](const Subscription& sub) { return sub.token == token; });
}

bool AdNetwork::IsSubscribed(AdNotice notice, const void* owner) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return std::any_of(s.subscriptions.begin(), s.subscriptions.end(),
                       [&](const Subscription& sub) { return sub.notice == notice && sub.owner == owner; });
}

std::size_t AdNetwork::SubscriberCount(AdNotice notice) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return static_cast<std::size_t>(std::count_if(s.subscriptions.begin(), s.subscriptions.end(),
                                                  [&](const Subscription& sub) { return sub.notice == notice; }));
}

void AdNetwork::OnApplicationPause(bool paused) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    // Recorded even when the state does not change, so repeated calls show up in the list.
    s.calls.push_back({paused ? "Pause" : "Resume", std::nullopt});
    if (s.paused == paused) return;
    if (paused && s.showing) {
        // Must come before `paused` changes, because Watched adds the running stretch only while
        // not paused.
        s.showing->watchedBefore = Watched(s);
        std::erase_if(s.tasks, [](const Task& t) { return t.kind == TaskKind::Watch; });
    }
    s.paused = paused;
    if (!paused && s.showing) {
        // Restarts the stretch at the present moment, so the pause does not count as watched.
        // `paused` is already false here, or ScheduleWatchEnd would return without queueing the
        // end.
        s.showing->watchStart = Now();
        ScheduleWatchEnd(s);
    }
}

bool AdNetwork::IsRewardedVideoAvailable() {
    std::lock_guard lock(S().mutex);
    return S().rewardedAvailable;
}

namespace {

void ShowRewarded(std::optional<std::string> placement) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.push_back({"ShowRewardedVideo", placement});
    // A refused show is reported through a later notice, not to the caller. The two string
    // literals outlive the task, so capturing the pointer is enough.
    if (!s.rewardedAvailable || s.showing) {
        const char* why = s.showing ? "An advert is already showing" : "No ads to show";
        Schedule(s, 0.0, [why] { return std::vector<AdNoticeData>{ShowFailedNotice(AdKind::Rewarded, Failure(kNoFillCode, why))}; });
        return;
    }
    // Availability and the advert on screen change before the call returns, while the notices
    // follow from the worker. A caller can thus see the new state before any handler has run.
    s.rewardedAvailable = false;
    BeginShow(s, AdKind::Rewarded, placement.value_or(""));
    AdNoticeData unavailable = Notice(AdNotice::RewardedAvailabilityChanged);
    unavailable.available = false;
    Schedule(s, 0.0, [unavailable] { return std::vector<AdNoticeData>{unavailable, Notice(AdNotice::RewardedOpened)}; });
}

}  // namespace

void AdNetwork::ShowRewardedVideo() { ShowRewarded(std::nullopt); }

void AdNetwork::ShowRewardedVideo(const std::string& placement) { ShowRewarded(placement); }

bool AdNetwork::IsInterstitialReady() {
    std::lock_guard lock(S().mutex);
    return S().interstitialReady;
}

void AdNetwork::LoadInterstitial() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.push_back({"LoadInterstitial", std::nullopt});
    // The fill is drawn when the task runs, and `interstitialReady` changes then, under the lock.
    // Unlike a rewarded load, a failed one is not retried; the caller has to ask again.
    Schedule(s, Latency(s), [&s] {
        if (Filled(s)) {
            s.interstitialReady = true;
            return std::vector<AdNoticeData>{Notice(AdNotice::InterstitialReady)};
        }
        AdNoticeData failed = Notice(AdNotice::InterstitialLoadFailed);
        failed.error = Failure(kNoFillCode, "No Fill");
        return std::vector<AdNoticeData>{failed};
    });
}

void AdNetwork::ShowInterstitial() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.push_back({"ShowInterstitial", std::nullopt});
    if (!s.interstitialReady || s.showing) {
        const char* why = s.showing ? "An advert is already showing" : "No interstitial loaded";
        Schedule(s, 0.0, [why] {
            return std::vector<AdNoticeData>{ShowFailedNotice(AdKind::Interstitial, Failure(kNoFillCode, why))};
        });
        return;
    }
    // One load serves one show; the next interstitial needs another LoadInterstitial.
    s.interstitialReady = false;
    BeginShow(s, AdKind::Interstitial, "");
    Schedule(s, 0.0, [] { return std::vector<AdNoticeData>{Notice(AdNotice::InterstitialOpened)}; });
}

std::optional<ShownAd> AdNetwork::CurrentAd() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.showing) return std::nullopt;
    // The watched time is capped for display: 34 s into a 30 s advert that does not close by
    // itself reads as 30.
    ShownAd ad{s.showing->kind, s.showing->placement, std::min(Watched(s), s.settings.watchSeconds),
               s.settings.watchSeconds};
    return ad;
}

void AdNetwork::CloseAd() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.calls.push_back({"CloseAd", std::nullopt});
    // In scripted mode the call is just recorded; the advert stays until Push delivers its closing
    // or failure.
    if (!s.showing || s.scripted) return;
    // The show ends now, so that the overlay goes at once; its notices follow from the worker.
    const bool earned = Watched(s) >= s.settings.watchSeconds;
    // `earned` has to be computed before this, since EndShow clears `showing` and Watched would
    // then return zero.
    std::vector<AdNoticeData> notices = EndShow(s, earned);
    Schedule(s, 0.0, [notices] { return notices; });
}

// Sends a notice as if the network had raised it. The state is first brought in line with the
// notice, so that handlers which query it see the matching answer. Handlers run on the calling
// thread and have finished when this returns.
void AdNetwork::Push(const AdNoticeData& data) {
    State& s = S();
    {
        std::lock_guard lock(s.mutex);
        switch (data.notice) {
            case AdNotice::RewardedAvailabilityChanged:
                s.rewardedAvailable = data.available;
                break;
            case AdNotice::InterstitialReady:
                s.interstitialReady = true;
                break;
            case AdNotice::RewardedClosed:
            case AdNotice::RewardedShowFailed:
            case AdNotice::InterstitialClosed:
            case AdNotice::InterstitialShowFailed:
                s.showing.reset();
                break;
            default:
                break;
        }
    }
    Deliver({data});
}

std::vector<AdCall> AdNetwork::Calls() {
    std::lock_guard lock(S().mutex);
    return S().calls;
}

// Returns the shared state to its defaults. The worker is stopped before `delivery` is taken,
// because it may need that lock to finish and the join would then never end. The token counter
// keeps running, so a token from before the reset cannot remove a later subscription.
const Engine::StaticState AdNetwork::staticState{"AdNetwork", [] {
    State& s = S();
    StopWorker(s);
    std::lock_guard delivery(s.delivery);
    std::lock_guard lock(s.mutex);
    s.scripted = false;
    s.paused = false;
    s.settings = AdNetworkSettings{};
    s.random.seed(1);
    s.subscriptions.clear();
    s.calls.clear();
    s.rewardedAvailable = false;
    s.rewardedLoading = false;
    s.rewardedFailures = 0;
    s.interstitialReady = false;
    s.showing.reset();
}, Engine::StaticState::Owner::Engine};

}  // namespace Engine::Sdk

/*
 * Serves the wall-clock time, the local offset and a monotonic time, each either read from the
 * system or held at a value set by the caller. All three live in one ClockState behind one mutex;
 * the helpers ending in Locked expect the caller to hold it already. Changes made to the monotonic
 * time are also announced to listeners, which are kept under a second mutex and called with
 * neither lock held. UseSystemClock drops all the set values at once.
 */
#include "platform/runtime/DeviceClock.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Engine {

namespace {

struct ClockState {
    std::mutex mutex;
    // An empty optional means that the value follows the system.
    std::optional<std::int64_t> frozenUtcTicks;
    std::optional<TimeSpan> fixedOffset;
    std::optional<std::int64_t> frozenMonotonicTicks;
    // The origin of the monotonic clock: the first time anything reads the clock.
    std::chrono::steady_clock::time_point origin = std::chrono::steady_clock::now();
};

ClockState& State() {
    static ClockState state;
    return state;
}

// Apart from the clock's own lock: a listener reads the clock.
struct Listeners {
    std::mutex mutex;
    std::vector<std::pair<int, DeviceClock::MonotonicListener>> listeners;
    int nextId = 1;
};

Listeners& MonotonicListeners() {
    static Listeners listeners;
    return listeners;
}

void AnnounceMonotonicChange() {
    std::vector<std::pair<int, DeviceClock::MonotonicListener>> listeners;
    {
        // Copying the list and calling it after the lock is released lets a listener add or remove
        // listeners without deadlock. A listener removed during the round is still called in it.
        Listeners& all = MonotonicListeners();
        std::lock_guard lock(all.mutex);
        listeners = all.listeners;
    }
    for (const auto& entry : listeners) entry.second();
}

std::int64_t SystemUtcTicks() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    // One tick is 100 nanoseconds; UnixEpochTicks then moves the count from 1970 to DateTime's own
    // origin.
    const auto ticks = std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch);
    return DateTime::UnixEpochTicks + ticks.count();
}

std::int64_t SteadyTicks(const ClockState& state) {
    const auto elapsed = std::chrono::steady_clock::now() - state.origin;
    return std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(elapsed)
        .count();
}

// The system's offset from UTC at a Unix instant; nothing when the C library cannot say.
std::optional<TimeSpan> SystemOffsetAt(std::int64_t unixSeconds) {
    const auto t = static_cast<std::time_t>(unixSeconds);
    // A time_t narrower than 64 bits could not hold every instant; the round trip catches that.
    if (static_cast<std::int64_t>(t) != unixSeconds) return std::nullopt;
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) return std::nullopt;
    // tm_gmtoff is in seconds east of UTC, so 7200 becomes two hours of ticks.
    return TimeSpan(static_cast<std::int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

TimeSpan CurrentOffsetLocked(const ClockState& state, std::int64_t utcTicks) {
    // A set offset wins over the system's, and zero is the last resort, so callers get a value in
    // each case.
    if (state.fixedOffset) return *state.fixedOffset;
    const std::int64_t unixSeconds = (utcTicks - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    if (auto offset = SystemOffsetAt(unixSeconds)) return *offset;
    return TimeSpan::Zero();
}

std::int64_t UtcTicksLocked(const ClockState& state) {
    return state.frozenUtcTicks ? *state.frozenUtcTicks : SystemUtcTicks();
}

std::int64_t MonotonicTicksLocked(const ClockState& state) {
    return state.frozenMonotonicTicks ? *state.frozenMonotonicTicks : SteadyTicks(state);
}

}  // namespace

DateTime DeviceClock::UtcNow() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return DateTime(UtcTicksLocked(state), DateTimeKind::Utc);
}

DateTime DeviceClock::Now() {
    ClockState& state = State();
    std::int64_t utc = 0;
    TimeSpan offset;
    {
        // Read both under one lock so that a concurrent set cannot pair a new time with an old
        // offset.
        std::lock_guard lock(state.mutex);
        utc = UtcTicksLocked(state);
        offset = CurrentOffsetLocked(state, utc);
    }
    std::int64_t local = utc + offset.Ticks();
    // An offset applied near either end of the range can step outside it, as with a clock set to
    // MinTicks and a negative offset.
    if (local < DateTime::MinTicks) local = DateTime::MinTicks;
    if (local > DateTime::MaxTicks) local = DateTime::MaxTicks;
    return DateTime(local, DateTimeKind::Local);
}

TimeSpan DeviceClock::LocalOffset() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return CurrentOffsetLocked(state, UtcTicksLocked(state));
}

TimeSpan DeviceClock::LocalOffsetAt(DateTime utc) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    if (state.fixedOffset) return *state.fixedOffset;
    const std::int64_t unixSeconds =
        (utc.Ticks() - DateTime::UnixEpochTicks) / TimeSpan::TicksPerSecond;
    // Asks about the given instant, not the present one, so the daylight saving rule in force then
    // applies. If the system cannot answer, the offset at the clock's own time stands in.
    if (auto offset = SystemOffsetAt(unixSeconds)) return *offset;
    return CurrentOffsetLocked(state, UtcTicksLocked(state));
}

double DeviceClock::MonotonicSeconds() {
    return static_cast<double>(MonotonicTicks()) / TimeSpan::TicksPerSecond;
}

std::int64_t DeviceClock::MonotonicTicks() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return MonotonicTicksLocked(state);
}

// A Local moment is converted, while ticks of any other kind are taken as UTC. UtcNow then stands
// still until the next set, Advance or UseSystemClock; the monotonic time is untouched.
void DeviceClock::SetUtcNow(DateTime moment) {
    // Convert before taking the lock: the conversion asks for the offset itself.
    const DateTime utc = moment.Kind() == DateTimeKind::Local ? moment.ToUniversalTime() : moment;
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    state.frozenUtcTicks = utc.Ticks();
}

void DeviceClock::Advance(TimeSpan span) {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Validates the range before storing, so a failed advance leaves the clock as it was.
    const DateTime moved = DateTime(UtcTicksLocked(state), DateTimeKind::Utc).Add(span);
    // This also stops a running clock: it is now held at the moved moment.
    state.frozenUtcTicks = moved.Ticks();
}

void DeviceClock::SetLocalOffset(TimeSpan offset) {
    if (offset > TimeSpan(14, 0, 0) || offset < TimeSpan(-14, 0, 0)) {
        throw std::out_of_range("DeviceClock: the local offset must be within 14 hours of UTC");
    }
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    // Applies to every instant from now on, LocalOffsetAt included.
    state.fixedOffset = offset;
}

void DeviceClock::SetMonotonicSeconds(double seconds) {
    if (!std::isfinite(seconds)) {
        throw std::invalid_argument("DeviceClock: the monotonic time must be a finite number");
    }
    const double ticks = std::round(seconds * TimeSpan::TicksPerSecond);
    // The bound lies just under the int64 maximum of about 9.22e18, so the cast below cannot
    // overflow.
    if (ticks >= 9.2e18 || ticks <= -9.2e18) {
        throw std::out_of_range("DeviceClock: the monotonic time is out of range");
    }
    {
        ClockState& state = State();
        std::lock_guard lock(state.mutex);
        state.frozenMonotonicTicks = static_cast<std::int64_t>(ticks);
    }
    // Runs after the block has released the clock's mutex, since a listener that reads the clock
    // would otherwise deadlock on it.
    AnnounceMonotonicChange();
}

void DeviceClock::AdvanceMonotonic(TimeSpan span) {
    if (span < TimeSpan::Zero()) {
        throw std::invalid_argument("DeviceClock: the monotonic clock cannot run backwards");
    }
    {
        ClockState& state = State();
        std::lock_guard lock(state.mutex);
        std::int64_t moved = 0;
        // Throws before anything is stored, so an overflow leaves the clock unchanged.
        if (__builtin_add_overflow(MonotonicTicksLocked(state), span.Ticks(), &moved)) {
            throw std::out_of_range("DeviceClock: the monotonic time is out of range");
        }
        // Even a zero span stops a running clock at its current reading.
        state.frozenMonotonicTicks = moved;
    }
    AnnounceMonotonicChange();
}

bool DeviceClock::MonotonicFrozen() {
    ClockState& state = State();
    std::lock_guard lock(state.mutex);
    return state.frozenMonotonicTicks.has_value();
}

void DeviceClock::UseSystemClock() {
    bool wasFrozen = false;
    {
        ClockState& state = State();
        std::lock_guard lock(state.mutex);
        state.frozenUtcTicks.reset();
        state.fixedOffset.reset();
        // Must be read before the reset below. Afterwards the reading jumps to the steady time
        // since the origin, which kept counting while the value was held.
        wasFrozen = state.frozenMonotonicTicks.has_value();
        state.frozenMonotonicTicks.reset();
    }
    if (wasFrozen) AnnounceMonotonicChange();
}

int DeviceClock::AddMonotonicListener(MonotonicListener listener) {
    Listeners& all = MonotonicListeners();
    std::lock_guard lock(all.mutex);
    // Ids count up from 1, so a removed listener's id is not handed to the next one.
    const int id = all.nextId++;
    all.listeners.emplace_back(id, std::move(listener));
    return id;
}

void DeviceClock::RemoveMonotonicListener(int id) {
    Listeners& all = MonotonicListeners();
    std::lock_guard lock(all.mutex);
    // An unknown id removes nothing.
    std::erase_if(all.listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace Engine
